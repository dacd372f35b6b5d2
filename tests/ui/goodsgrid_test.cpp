// The purchase screen's goods grid as a clerk fills it with the keyboard and
// the mouse: what the cell editor holds is the grid's before the screen
// reacts to Enter, to a click or to the focus leaving.

#include "app/startup.h"
#include "points/tzengjiajifen.h"
#include "ui/formwidget.h"
#include "ui_fixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct GoodsGrid : testing::Test {
    testing_support::TempHome home, locks;
    ui_testing::RecordingShell shell;
    app::Program program{shell, home.path(), locks.path()};
    points::Tzengjiajifen* screen = nullptr;
    ui::FormWidget* view = nullptr;

    void SetUp() override {
        ASSERT_EQ(program.start(), app::Program::Outcome::Running);
        program.mainWindow().currentLogin = {QStringLiteral("0001"), QString()};
        db::Connection& conn = program.DM1().ADOConnection1;
        conn.exec(QStringLiteral("insert into 卡类别 values ('银卡', 10, 1, 1, 0, 0)"));
        conn.exec(QStringLiteral("insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 积分, 口头挂失标志) "
                                 "values ('80012345', '银卡', '王小明', 100, 0)"));
        screen = &static_cast<points::Tzengjiajifen&>(shell.openChildWindow(
            QStringLiteral("购物或换货增加积分"),
            [this] { return std::make_unique<points::Tzengjiajifen>(shell, program.DM1(), program.mainWindow()); }));
        view = shell.childWidget(*screen);
        ASSERT_NE(view, nullptr);
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        screen->lookup.cardNumber.setFocus();
        screen->typeText(QStringLiteral("80012345\r"));
        ASSERT_TRUE(screen->Edit15.enabled());
    }

    QTableView* table() const { return view->widgetAs<QTableView>(screen->AdvStringGrid1); }
    QLineEdit* field(const kit::Edit& e) const { return view->widgetAs<QLineEdit>(e); }

    // Keys go where the focus is at each key, as they do from a keyboard.
    static void typeKeys(const QString& keys) {
        for (QChar ch : keys) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    // Clicks the first goods cell (the current one: its editor opens at the
    // click, so the keys typed at once are not lost), types the goods, Tab,
    // types the amount: the amount's editor is still open.
    void typeGoodsLine(const QString& goods, const QString& amount) {
        const QRect cell = table()->visualRect(table()->model()->index(1, 1));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
        typeKeys(goods);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeKeys(amount);
        ASSERT_TRUE(table()->isAncestorOf(QApplication::focusWidget())) << "the amount cell is being edited";
        ASSERT_EQ(screen->AdvStringGrid1.cell(2, 1), QString()) << "not yet committed";
    }
};

}  // namespace

TEST_F(GoodsGrid, EnterInTheAmountCellTotalsWithoutAFalseRefusal) {
    typeGoodsLine(QStringLiteral("Milk"), QStringLiteral("30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shell.messages, QStringList()) << "no 请将所购商品表格填写完整！";
    EXPECT_EQ(screen->AdvStringGrid1.cell(1, 1), QStringLiteral("Milk"));
    EXPECT_EQ(screen->AdvStringGrid1.cell(2, 1), QStringLiteral("30"));
    EXPECT_EQ(screen->Edit15.text(), QStringLiteral("30"));
    EXPECT_EQ(screen->Edit17.text(), QStringLiteral("3"));
    EXPECT_EQ(screen->focused(), &screen->Edit15);
    EXPECT_EQ(QApplication::focusWidget(), field(screen->Edit15));
}

TEST_F(GoodsGrid, AClickOnAFigureWhileACellIsEditedGoesThereAndTotals) {
    for (kit::Edit* target : {&screen->Edit15, &screen->Edit16}) {
        shell.messages.clear();
        screen->AdvStringGrid1.clearColumn(1);
        screen->AdvStringGrid1.clearColumn(2);
        typeGoodsLine(QStringLiteral("Tea"), QStringLiteral("12.5"));
        QLineEdit* w = field(*target);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(shell.messages, QStringList()) << target->name().toStdString();
        EXPECT_EQ(screen->focused(), target) << "the first click is not swallowed";
        EXPECT_EQ(QApplication::focusWidget(), w) << target->name().toStdString();
        EXPECT_EQ(screen->Edit15.text(), QStringLiteral("12.5")) << target->name().toStdString();
    }
}
