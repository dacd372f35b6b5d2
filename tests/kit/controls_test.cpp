// Which state changes fire handlers, as the screens rely on.

#include "fake_shell.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kit;
using testing_support::FakeShell;

namespace {
// A dialog with one control of each kind the tests below drive. Each control is built with the
// form as its owner and a name, and some also get a caption or items.
struct Screen : Form {
    explicit Screen(Shell& s) : Form(s, "Tscreen", "屏幕", Kind::Dialog) {}
    Edit edit{*this, "edit"};
    ComboBox combo{*this, "combo"};
    CheckBox check{*this, "check", "显示全部"};
    RadioGroup radio{*this, "radio", "方式", {"一", "二"}};
    DatePicker date{*this, "date"};
    PictureBox picture{*this, "picture"};
    Button ok{*this, "ok", "确定"};
};
} // namespace

// The edit counts two changes: the second setText("a") changes nothing, and clear() empties "a".
// Every control set from code fires its handler, except the combo box, which stays at zero.
TEST(Controls, ChangesFromCodeFireHandlersLikeTheOperatorsOwn) {
    FakeShell shell;
    Screen s(shell);
    int edits = 0, combos = 0, checks = 0, radios = 0, dates = 0;
    s.edit.onChange = [&] { ++edits; };
    s.combo.onChange = [&] { ++combos; };
    s.check.onClick = [&] { ++checks; };
    s.radio.onClick = [&] { ++radios; };
    s.date.onChange = [&] { ++dates; };

    s.edit.setText("a");
    s.edit.setText("a"); // unchanged: no event
    s.edit.clear();
    s.combo.setItems({"0001", "0002"});
    s.combo.setItemIndex(1); // a combo box set from code stays quiet
    s.combo.setText("0001");
    s.check.setChecked(true);
    s.radio.setItemIndex(1);
    s.date.setDate(QDate(2020, 1, 2));
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(combos, 0);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(radios, 1);
    EXPECT_EQ(dates, 1);
    // setText("0001") came after setItemIndex(1), and it moved the selection back to entry 0
    // because the text equals that item exactly.
    EXPECT_EQ(s.combo.itemIndex(), 0) << "an exact text selects its entry";

    int chosen = 0;
    s.combo.onSelect = [&] { ++chosen; };
    // choose, type and userEdited each fire onChange, which brings combos to three. Only choose
    // counts as a pick from the list for onSelect, so chosen stays at one.
    s.combo.choose(1);
    s.combo.type("x");
    s.combo.userEdited("0001"); // typed to match an item: not a choice from the list
    EXPECT_EQ(combos, 3);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(s.combo.itemIndex(), 0) << "a typed text that matches an item selects it";
    // After userEdited set the text to "0001", typing appends to it. "0001x" matches no item, so
    // the index drops to -1.
    s.combo.type("x");
    EXPECT_EQ(s.combo.text(), "0001x");
    EXPECT_EQ(s.combo.itemIndex(), -1);
}

TEST(Controls, DisabledControlsIgnoreTheOperator) {
    FakeShell shell;
    Screen s(shell);
    int clicks = 0;
    s.ok.onClick = [&] { ++clicks; };
    s.ok.setEnabled(false);
    // Neither click() nor performClick() reaches onClick while the button is disabled.
    s.ok.click();
    s.ok.performClick();
    s.edit.setEnabled(false);
    s.edit.type("1");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(s.edit.text(), "");
}

TEST(Controls, ADialogButtonEndsTheDialogWithItsResult) {
    FakeShell shell;
    Screen s(shell);
    s.ok.modalResult = ModalResult::Ok;
    // The script clicks ok while the dialog is shown, so the first showModal returns the button's
    // result. The second showModal has no script to run and ends with Cancel.
    shell.modalScripts.push_back([](Form& f) { static_cast<Screen&>(f).ok.click(); });
    EXPECT_EQ(shell.showModal(s), ModalResult::Ok);
    EXPECT_EQ(shell.showModal(s), ModalResult::Cancel) << "shown again without a click";
}

TEST(Controls, EscapeEndsADialogAsItsCancelButtonWould) {
    struct Dialog : Form {
        explicit Dialog(Shell& s) : Form(s, "Tdialog", "会员信息", Kind::Dialog) {
            card.onExit = [this] { ++exits; };
            quit.onClick = [this] {
                ++quits;
                close();
            };
            card.setFocus();
        }
        Edit card{*this, "card"};
        Button save{*this, "save", "保存"};
        Button quit{*this, "quit", "退出"};
        int exits = 0, quits = 0;
    };
    FakeShell shell;
    Dialog d(shell);
    // Escape finds the leaving button 退出 and clicks it. card's onExit does not run, and the close
    // that follows leaves modalResult at Cancel.
    d.pressEscape();
    EXPECT_EQ(d.quits, 1) << "退出 is clicked";
    EXPECT_EQ(d.exits, 0) << "without leaving the field first";
    EXPECT_TRUE(d.isClosing());
    EXPECT_EQ(d.modalResult, ModalResult::Cancel);

    Dialog disabled(shell);
    disabled.quit.setEnabled(false);
    disabled.pressEscape();
    EXPECT_FALSE(disabled.isClosing()) << "a dialog that may not be left now stays";

    Screen plain(shell); // no leaving button: as the title bar's close
    plain.pressEscape();
    EXPECT_TRUE(plain.isClosing());
}

TEST(Controls, ADialogShownAgainDoesNotRunTheExitOfItsLastField) {
    FakeShell shell;
    Screen s(shell);
    int exits = 0;
    s.edit.onExit = [&] { ++exits; };
    // onShow moves the focus to combo each time the dialog is shown. The script moves it to edit
    // during the first show only, so the second show must start on combo without running edit's
    // exit.
    s.onShow = [&] { s.combo.setFocus(); };
    shell.modalScripts.push_back([](Form& f) { static_cast<Screen&>(f).edit.setFocus(); });
    shell.showModal(s); // closed from the title bar while the edit has the focus
    shell.showModal(s);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(s.focused(), &s.combo);
}

TEST(Controls, APictureThatDoesNotLoadLeavesTheBoxHidden) {
    testing_support::TempHome home;
    FakeShell shell;
    Screen s(shell);
    // Both a missing file and an empty path return false and leave the box hidden. A file that
    // exists, even one holding a single byte, loads and shows the box. No message is shown in
    // either case.
    EXPECT_FALSE(s.picture.load(home.file("missing.jpg")));
    EXPECT_FALSE(s.picture.visible());
    EXPECT_FALSE(s.picture.load(""));
    QFile f(home.file("a.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(s.picture.load(home.file("a.jpg")));
    EXPECT_TRUE(s.picture.visible());
    EXPECT_TRUE(shell.messages.empty());
}
