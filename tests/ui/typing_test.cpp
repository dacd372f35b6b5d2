// Typing as a clerk types on the rendered widgets: the caret of a click, the
// selection of a field entered from the keyboard, keys equal to a selected
// text, input methods and pastes through the key filter, arrow keys in a
// drop-down list. The form's caret and selection always equal the widget's.

#include "rendered_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <functional>

using Typing = ui_testing::RenderedGiftScreen;

namespace {

// The widget's caret and selection against the form's.
void expectSameSelection(const QLineEdit* line, const kit::Edit& edit, const std::string& what) {
    // Text, caret position and selected text must all agree, since the form keeps its own copy of
    // each.
    EXPECT_EQ(line->text(), edit.text()) << what;
    EXPECT_EQ(line->cursorPosition(), edit.cursorPosition()) << what;
    EXPECT_EQ(line->selectedText(), edit.selectedText()) << what;
}

} // namespace

TEST_F(Typing, AClickPlacesTheCaretAndTabSelectsTheWholeText) {
    struct Case {
        const char* what;
        QString text;
        bool byMouse; // a click near the end of the text, else Tab from the field before
        std::function<void(QLineEdit*)> keys;
        QString kept;
    } cases[] = {
        {"click at the end, Backspace, a digit", "13800138000", true,
         [](QLineEdit* w) {
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClicks(w, "1");
         },
         "13800138001"},
        {"click at the end, a zero", "100", true, [](QLineEdit* w) { QTest::keyClicks(w, "0"); }, "1000"},
        {"Tab in, a key replaces", "100", false, [](QLineEdit* w) { QTest::keyClicks(w, "5"); }, "5"},
        {"a selected 1, then 1.5", "1", false, [](QLineEdit* w) { QTest::keyClicks(w, "1.5"); }, "1.5"},
        {"a selected 1, then 10", "1", false, [](QLineEdit* w) { QTest::keyClicks(w, "10"); }, "10"},
        {"Tab in, Home, a key goes first", "100", false,
         [](QLineEdit* w) {
             QTest::keyClick(w, Qt::Key_Home);
             QTest::keyClicks(w, "2");
         },
         "2100"},
    };
    // Each case starts with CardNo focused and Points holding the case's text, so every case
    // enters Points the same way.
    for (const Case& c : cases) {
        QLineEdit* points = line(screen.Points);
        focusOn(screen.CardNo);
        screen.Points.setText(c.text);
        if (c.byMouse) {
            // A click 4 pixels inside the right edge, half-way down, lands after the last
            // character, so the caret is at the end and nothing is selected.
            QTest::mouseClick(points, Qt::LeftButton, {}, QPoint(points->width() - 4, points->height() / 2));
            EXPECT_FALSE(screen.Points.allSelected()) << c.what << ": a click selects nothing";
        } else {
            // Tab from CardNo, the field before Points, enters Points with all of its text
            // selected.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(points->selectedText(), c.text) << c.what << ": Tab selects the whole text";
        }
        EXPECT_EQ(screen.focused(), &screen.Points) << c.what;
        expectSameSelection(points, screen.Points, std::string(c.what) + ", entered");
        // Only the first key replaces a selection: with 1 selected, typing 1.5 replaces it with 1,
        // then appends .5, giving 1.5.
        c.keys(points);
        EXPECT_EQ(screen.Points.text(), c.kept) << c.what;
        expectSameSelection(points, screen.Points, std::string(c.what) + ", typed");
    }
}

TEST_F(Typing, ASelectionMadeOnTheWidgetIsTheFormsToo) {
    screen.CardNo.setText(QStringLiteral("80012345"));
    focusOn(screen.CardNo);
    QLineEdit* card = line(screen.CardNo);
    // From 80012345 this selects 012; typing 9 replaces it, giving 80 + 9 + 345 = 809345 with the
    // caret at 3.
    card->setSelection(2, 3); // as a drag of the mouse does
    EXPECT_EQ(screen.CardNo.selectedText(), "012");
    QTest::keyClicks(card, "9");
    EXPECT_EQ(screen.CardNo.text(), "809345");
    // Left moves the caret from 3 to 2, and Shift+Left extends to 1, selecting the 0.
    QTest::keyClick(card, Qt::Key_Left);
    QTest::keyClick(card, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(screen.CardNo.selectedText(), "0");
    expectSameSelection(card, screen.CardNo, "shift+left");
}

// Points has the Numeric key filter, so the committed 三 is dropped and 100 stays, and a paste of
// 12三 keeps only 12, appended at the caret after the click to give 10012.
TEST_F(Typing, InputMethodsAndPastesPassTheKeyFilter) {
    struct Case {
        const char* what;
        std::function<void(QLineEdit*)> put;
        QString kept;
    } cases[] = {
        {"an input method commits 三",
         [](QLineEdit* w) {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("三"));
             QApplication::sendEvent(w, &commit);
         },
         "100"},
        {"a paste of 12三",
         [](QLineEdit* w) {
             QApplication::clipboard()->setText(QStringLiteral("12三"));
             QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
         },
         "10012"},
    };
    for (const Case& c : cases) {
        screen.Points.setText(QStringLiteral("100"));
        focusOn(screen.CardNo);
        QLineEdit* points = line(screen.Points);
        QTest::mouseClick(points, Qt::LeftButton, {}, QPoint(points->width() - 4, points->height() / 2));
        c.put(points);
        EXPECT_EQ(screen.Points.text(), c.kept) << c.what;
        EXPECT_EQ(points->text(), c.kept) << c.what;
    }
}

TEST_F(Typing, ArrowKeysStepThroughADropDownListAndEnterLeavesIt) {
    // A non-editable list makes the arrow keys step through the items instead of editing text.
    screen.Kind_.setEditable(false);
    screen.Kind_.setItems({QStringLiteral("普通卡"), QStringLiteral("银卡"), QStringLiteral("金卡")});
    screen.Kind_.setItemIndex(0);
    int chosen = 0;
    screen.Kind_.onSelect = [&] {
        ++chosen;
        screen.Save.setFocus(); // a choice from the list moves on
    };
    focusOn(screen.Kind_);
    auto* combo = widget<QComboBox>(screen.Kind_);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    // From 普通卡, Down, Down, Up passes 银卡 and 金卡 and returns to 银卡; the arrows alone do not fire
    // onSelect.
    QTest::keyClick(combo, Qt::Key_Up);
    EXPECT_EQ(screen.Kind_.text(), QStringLiteral("银卡"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("银卡"));
    EXPECT_EQ(screen.focused(), &screen.Kind_) << "the arrow keys do not leave the list";
    EXPECT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(chosen, 0);
    // Enter moves focus along the enter order, where Save follows Kind_.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(screen.focused(), &screen.Save) << "Enter leaves by the Enter order";
    EXPECT_EQ(QApplication::focusWidget(), widget<QPushButton>(screen.Save));
}
