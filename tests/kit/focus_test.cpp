// Enter order, exit handlers that know where the focus goes, key filters and
// the general error handler, on a small form driven as an operator would.

#include "fake_shell.h"
#include "kit/controls.h"
#include "kit/form.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kit;
using testing_support::FakeShell;

namespace {

class SmallForm : public Form {
public:
    explicit SmallForm(Shell& shell) : Form(shell, "Tsmall", "小表单", Kind::Child) {
        layout().add(card, "卡号").add(Amount, "金额").add(note, "备注").add(Disabled, "停用").add(saveButton);
        Amount.setKeyFilter(KeyFilter::Numeric);
        note.setMultiLine(true);
        Disabled.setEnabled(false);
        // Note is laid out but left out of the Enter order, so Enter from Amount goes to Disabled;
        // since Disabled is switched off, it lands on saveButton.
        setEnterOrder({&card, &Amount, &Disabled, &saveButton});
        // Counts clicks so the tests can tell whether a click reached the button or was cancelled.
        saveButton.onClick = [this] { ++saves; };
    }
    Edit card{*this, "card"};
    Edit Amount{*this, "Amount"};
    Edit note{*this, "note"};
    Edit Disabled{*this, "Disabled"};
    Button saveButton{*this, "saveButton", "保存"};
    int saves = 0;
};

} // namespace

TEST(Focus, EnterFollowsTheOrderSkippingDisabledAndEndsOnTheButton) {
    FakeShell shell;
    SmallForm f(shell);
    f.setFocus(&f.card);
    // From card the first Enter reaches Amount; the second passes over Disabled to saveButton; the
    // third clicks the button, so saves goes from 0 to 1.
    f.pressEnter();
    EXPECT_EQ(f.focused(), &f.Amount);
    f.pressEnter();
    EXPECT_EQ(f.focused(), &f.saveButton) << "the disabled field is skipped";
    f.pressEnter();
    EXPECT_EQ(f.saves, 1) << "Enter on a button clicks it";
}

TEST(Focus, OwnEnterHandlerReplacesTheOrder) {
    FakeShell shell;
    SmallForm f(shell);
    int searched = 0;
    // With its own Enter handler, card runs that handler instead of following the Enter order, so
    // the focus stays on card.
    f.card.onEnter = [&] { ++searched; };
    f.setFocus(&f.card);
    f.pressEnter();
    EXPECT_EQ(searched, 1);
    EXPECT_EQ(f.focused(), &f.card);
}

TEST(Focus, EnterInAMemoTypesALineBreak) {
    FakeShell shell;
    SmallForm f(shell);
    f.setFocus(&f.note);
    // In a multi-line field a typed carriage return is stored as a line feed, giving two lines.
    f.typeText("甲\r乙");
    EXPECT_EQ(f.note.text(), "甲\n乙");
}

TEST(Focus, ExitHandlerSeesTheDestinationAndMayKeepTheFocus) {
    FakeShell shell;
    SmallForm f(shell);
    std::vector<Control*> destinations;
    // Records every destination and refuses only a move to Amount while card is empty. Calling
    // setFocus inside the exit handler keeps the focus on card and cancels the move.
    f.card.onExit = [&] {
        destinations.push_back(f.focusDestination());
        if (f.focusDestination() == &f.Amount && f.card.text().isEmpty()) {
            f.shell().message("不存在的用户！", "提示", Icon::Error);
            f.card.setFocus();
            f.card.selectAll();
        }
    };
    f.setFocus(&f.card);
    f.moveFocusTo(f.Amount);
    EXPECT_EQ(f.focused(), &f.card);
    EXPECT_TRUE(f.card.allSelected());
    EXPECT_EQ(shell.lastMessage(), "不存在的用户！");

    // The second move is not refused, so only one message is recorded in total.
    f.moveFocusTo(f.saveButton);
    EXPECT_EQ(f.focused(), &f.saveButton) << "going elsewhere is not stopped";
    ASSERT_EQ(destinations.size(), 2u);
    EXPECT_EQ(destinations[0], &f.Amount);
    EXPECT_EQ(destinations[1], &f.saveButton);
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST(Focus, ClickingAButtonRunsTheExitHandlerFirst) {
    FakeShell shell;
    SmallForm f(shell);
    QStringList order;
    f.card.onExit = [&] { order << "exit"; };
    f.saveButton.onClick = [&] { order << "click"; };
    f.setFocus(&f.card);
    // The click must first leave card, so the exit handler runs before the click handler.
    f.saveButton.click();
    EXPECT_EQ(order, QStringList({"exit", "click"}));
}

TEST(Focus, EnteringAOneLineFieldSelectsItsText) {
    FakeShell shell;
    SmallForm f(shell);
    f.Amount.setText("0");
    f.note.setText("备注");
    f.setFocus(&f.card);
    // Entering Amount by Enter selects its "0", so the typed "2" replaces it and the text becomes
    // "2" rather than "02".
    f.pressEnter();
    f.typeText("2");
    EXPECT_EQ(f.Amount.text(), "2") << "typing replaces what was there";
    // Note is focused directly, outside the Enter order; as a memo it gets no select-all.
    f.setFocus(&f.note);
    EXPECT_FALSE(f.note.allSelected()) << "a memo keeps its text";
}

TEST(Focus, AClickIsCancelledWhenTheFieldBeingLeftKeepsTheFocus) {
    FakeShell shell;
    SmallForm f(shell);
    // This handler always takes the focus back, so any click that would leave card is dropped.
    f.card.onExit = [&] {
        f.shell().message("该卡类别名称已经存在！", "提示", Icon::Error);
        f.card.setFocus();
    };
    f.setFocus(&f.card);
    f.saveButton.click();
    EXPECT_EQ(f.saves, 0);
    EXPECT_EQ(shell.messages.size(), 1u) << "one refusal, not a second one from the save";
    // With no exit handler set, nothing holds the focus and the click goes through.
    f.card.onExit = nullptr;
    f.saveButton.click();
    EXPECT_EQ(f.saves, 1);
}

TEST(Focus, CannotFocusDisabledOrHiddenControls) {
    FakeShell shell;
    SmallForm f(shell);
    f.setFocus(&f.card);
    // setFocus reports refusal with false and leaves the current focus where it was.
    EXPECT_FALSE(f.Disabled.setFocus());
    f.Amount.setVisible(false);
    EXPECT_FALSE(f.Amount.setFocus());
    EXPECT_EQ(f.focused(), &f.card);
}

TEST(KeyFilter, NumericFieldsDiscardOtherKeys) {
    struct Case {
        KeyFilter filter;
        QString typed;
        QString kept;
    } cases[] = {
        {KeyFilter::Numeric, "12a.5", "12.5"},
        {KeyFilter::Numeric, "1.2.3", "1.2.3"}, // several points get through
        {KeyFilter::Numeric, "-5", "5"},
        {KeyFilter::Numeric, "１２元", ""},  // full-width digits are not digits here
        {KeyFilter::Numeric, "12\b3", "13"}, // Backspace is a control key
        {KeyFilter::SignedNumeric, "-5x", "-5"},
        {KeyFilter::Any, "a'b", "a'b"},
    };
    for (const Case& c : cases) {
        FakeShell shell;
        SmallForm f(shell);
        // Overrides the Numeric filter set by the form, so each case tests its own filter.
        f.Amount.setKeyFilter(c.filter);
        f.setFocus(&f.Amount);
        f.typeText(c.typed);
        EXPECT_EQ(f.Amount.text(), c.kept) << c.typed.toStdString();
    }
}

TEST(KeyFilter, TypingReplacesASelectedTextAndFiresChangeEachKey) {
    FakeShell shell;
    SmallForm f(shell);
    QStringList seen;
    f.card.onChange = [&] { seen << f.card.text(); };
    // A text set by the program also fires onChange, which is why "old" is the first value seen.
    f.card.setText("old");
    f.card.selectAll();
    f.setFocus(&f.card);
    // The first key replaces the whole selection, giving "a" and not "olda".
    f.typeText("ab");
    EXPECT_EQ(seen, QStringList({"old", "a", "ab"}));
}

TEST(KeyFilter, KeysGoToWhereverAHandlerMovedTheFocus) {
    FakeShell shell;
    SmallForm f(shell);
    // After the first key, card's change handler moves the focus, so the rest of the keys go to
    // Amount.
    f.card.onChange = [&] { f.Amount.setFocus(); };
    f.setFocus(&f.card);
    f.typeText("x12");
    EXPECT_EQ(f.card.text(), "x");
    EXPECT_EQ(f.Amount.text(), "12");
}

TEST(Typing, KeysLandAtTheCaretAndReplaceTheSelection) {
    // Each case: the field's text, where the anchor and the caret stand
    // (-1: the program's setText alone), the keys, the text kept.
    struct Case {
        QString text;
        int anchor, cursor;
        QString keys;
        QString kept;
    } cases[] = {
        {"100", -1, -1, "0", "1000"},           // a text from the program: the caret at its end
        {"100", 1, 1, "5", "1500"},             // a click inside
        {"100", 1, 1, "\b", "00"},              // Backspace before the caret
        {"13800138000", 3, 7, "\b", "1388000"}, // a selection inside goes whole
        {"1", 0, 1, "1.5", "1.5"},              // the first key equal to the selected text replaces it
        {"1", 0, 1, "10", "10"},
        {"1", 1, 0, "2", "2"}, // selected backwards
    };
    for (const Case& c : cases) {
        FakeShell shell;
        SmallForm f(shell);
        f.Amount.setText(c.text);
        f.setFocus(&f.card);
        f.moveFocusTo(f.Amount);
        EXPECT_TRUE(f.Amount.allSelected()) << "entering from the keyboard selects the whole text";
        // Either an explicit selection or a fresh setText replaces the select-all that entering
        // from the keyboard made.
        if (c.anchor >= 0)
            f.Amount.select(c.anchor, c.cursor);
        else
            f.Amount.setText(c.text);
        f.typeText(c.keys);
        EXPECT_EQ(f.Amount.text(), c.kept) << c.text.toStdString() << " + " << c.keys.toStdString();
        // After typing, no selection is left in any case.
        EXPECT_EQ(f.Amount.selectionLength(), 0);
    }
}

TEST(Typing, PastedAndInputMethodTextPassesTheKeyFilter) {
    struct Case {
        QString before;
        QString after; // what the widget shows after the paste or the commit
        QString kept;
        int caret;
    } cases[] = {
        {"", "12三", "12", 2},
        {"100", "100三", "100", 3}, // an input method commits a Chinese character
        {"100", "1三00", "100", 1},
        {"100", "1２.5", "1.5", 3}, // the selection "00" replaced by a full-width 2 and ".5"
        {"100", "10", "10", 2},     // Delete
    };
    for (const Case& c : cases) {
        FakeShell shell;
        SmallForm f(shell);
        int changes = 0;
        f.Amount.setText(c.before);
        f.Amount.onChange = [&] { ++changes; };
        f.Amount.userEdited(c.after);
        EXPECT_EQ(f.Amount.text(), c.kept) << c.after.toStdString();
        EXPECT_EQ(f.Amount.cursorPosition(), c.caret) << c.after.toStdString();
        // onChange fires only when the filtered text differs from the text before. For "100三",
        // filtering gives back "100", so nothing fires.
        EXPECT_EQ(changes, c.kept != c.before ? 1 : 0) << c.after.toStdString();
    }
    FakeShell shell;
    SmallForm f(shell);
    // The memo drops the tab but keeps the line break.
    f.note.userEdited("第一行\n第二行\t");
    EXPECT_EQ(f.note.text(), "第一行\n第二行") << "a memo keeps its line breaks";
}

TEST(Typing, ArrowKeysStepThroughAListWithoutLeavingIt) {
    FakeShell shell;
    struct Dialog : Form {
        explicit Dialog(Shell& s) : Form(s, "Tdialog", "新增会员", Kind::Dialog) {
            Sex.setItems({"男", "女"});
            Sex.setEditable(false);
            setEnterOrder({&Sex, &Phone});
            // The steps below leave the focus on Sex even though this handler would move it to
            // Phone.
            Sex.onSelect = [this] { Phone.setFocus(); };
        }
        ComboBox Sex{*this, "sex"};
        Edit Phone{*this, "phone"};
    } d(shell);
    QStringList changes;
    d.Sex.onChange = [&] { changes << d.Sex.text(); };
    d.setFocus(&d.Sex);
    // From no choice, +1 gives the first item. The next +1, -1 and +1 then go to the second, the
    // first and the second again.
    for (int delta : {+1, +1, -1, +1}) d.Sex.step(delta);
    EXPECT_EQ(changes, QStringList({"男", "女", "男", "女"})) << "the first step from no choice is the first item";
    EXPECT_EQ(d.focused(), &d.Sex);
    // Stepping past the last item changes nothing, so no fifth change is recorded.
    d.Sex.step(+1);
    EXPECT_EQ(changes.size(), 4) << "the last item stays";
    d.pressEnter();
    EXPECT_EQ(d.focused(), &d.Phone) << "Enter leaves by the Enter order";
}

TEST(GeneralErrorHandler, ShowsTheErrorsOwnTextAndKeepsWhatWasDone) {
    FakeShell shell;
    SmallForm f(shell);
    int after = 0;
    // The exception thrown here is caught by the form. The text written before the throw stays,
    // and the increment after it never runs.
    f.saveButton.onClick = [&] {
        f.card.setText("written");
        throw std::runtime_error("no such table: 会员");
        ++after;
    };
    // The error appears as one message with the exception's own text, the fixed caption and the
    // error icon.
    f.saveButton.click();
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "no such table: 会员");
    EXPECT_EQ(shell.messages[0].caption, "Korvana");
    EXPECT_EQ(shell.messages[0].icon, Icon::Error);
    EXPECT_EQ(f.card.text(), "written") << "what ran before the error stays done";
    EXPECT_EQ(after, 0);

    // After an error, later clicks still run their handlers normally.
    f.saveButton.onClick = [&] { ++after; };
    f.saveButton.click();
    EXPECT_EQ(after, 1) << "the program goes on";
}
