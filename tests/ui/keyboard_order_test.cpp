// Keys on the rendered widgets where Qt's own ways and the kit's meet: the
// Tab order of a choice whose buttons are made after the other widgets, and
// digits typed into a date after a click on one of its parts.

#include "kit/controls.h"
#include "rendered_fixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using Rendered = ui_testing::RenderedGiftScreen;

TEST_F(Rendered, DigitsTypedAfterAClickFillTheDateFromTheClickedPartOn) {
    struct Case {
        const char* what;
        int part; // 0 year, 1 month, 2 day: where the click lands
        const char* digits;
        QDate result;
    } cases[] = {
        {"from the year", 0, "19751105", QDate(1975, 11, 5)},
        {"from the month", 1, "0203", QDate(2026, 2, 3)},
        {"the day only", 2, "09", QDate(2026, 6, 9)},
    };
    auto* date = widget<QDateEdit>(screen.Day);
    QLineEdit* text = date->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    for (const Case& c : cases) {
        screen.Day.setDate(QDate(2026, 6, 12));
        focusOn(screen.CardNo);
        // The middle of the part's digits in "yyyy-MM-dd".
        const int middle[] = {2, 6, 9};
        const QFontMetrics metrics(text->font());
        const int x = metrics.horizontalAdvance(text->text().left(middle[c.part])) + 2;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        QTest::keyClicks(date, c.digits);
        QApplication::processEvents();
        EXPECT_EQ(screen.Day.date(), c.result) << c.what;
        EXPECT_EQ(date->date(), c.result) << c.what;
    }
}

namespace {

// A field, a choice of three and a button: the choice's buttons are made
// when the form is first shown, after every other widget.
class ChoiceScreen : public kit::Form {
public:
    explicit ChoiceScreen(kit::Shell& shell) : kit::Form(shell, "Tchoice", "选择", Kind::Child) {
        layout().add(before).add(choice).add(after).add(button);
    }
    kit::Edit before{*this, "before"};
    kit::RadioGroup choice{*this, "choice", "生日", {"不管理生日", "公历生日", "农历生日"}, 3};
    kit::Edit after{*this, "after"};
    kit::Button button{*this, "button", "保存"};
};

} // namespace

TEST(RenderedChoice, TabReachesTheChoiceInItsPlace) {
    ui_testing::RecordingShell shell;
    ChoiceScreen screen(shell);
    screen.choice.setItemIndex(1);
    ui::FormWidget view(screen);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.widgetFor(&screen.before)->setFocus(Qt::TabFocusReason);
    QStringList walk;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        walk << (screen.focused() ? screen.focused()->name() : QString());
    }
    EXPECT_EQ(walk, QStringList({"choice", "after", "button", "before"}));
    auto* checked = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    EXPECT_EQ(checked, nullptr) << "back on the first field";
}
