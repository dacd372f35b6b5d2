// The operator list, the add screen, the modify dialog and delete, as the
// administrator uses them.

#include "access_env.h"

using auth::Tcaozuorenyuan;
using auth::Txinzengcaozuorenyuan;
using auth::Txiugaicaozuoyuan;

namespace {

// Each test starts with 0002 (flags 13 and 14) and 0003 (flags 1 to 3) beside the administrator,
// logged in as 0001 with its empty password.
struct OperatorsFixture : ::testing::Test, AccessEnv {
    OperatorsFixture() {
        addOperator("0002", "收银员", "abc", {13, 14});
        addOperator("0003", "店长", "xyz", {1, 2, 3});
        EXPECT_TRUE(loginAs("0001", ""));
    }
};

// Turns the 0-based box index into the 1-based flag number, so a ticked boxes[12] reports 13. The
// result comes out in ascending order, which lets tests compare it with QList literals.
QList<int> tickedBoxes(const auth::PermissionBoxes& boxes) {
    QList<int> ticked;
    for (int i = 0; i < auth::kFlagCount; ++i)
        if (boxes.boxes[i]->checked()) ticked << i + 1;
    return ticked;
}

// Lists 1 to kFlagCount, which is what an operator with every flag ticked reports.
QList<int> allFlags() {
    QList<int> all;
    for (int i = 1; i <= auth::kFlagCount; ++i) all << i;
    return all;
}

// Joins column 0 and column 1 of each row with "|", header row 0 included, so a single QStringList
// compares the whole grid.
QStringList gridRows(const kit::StringGrid& grid) {
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) rows << grid.cell(0, r) + "|" + grid.cell(1, r);
    return rows;
}

} // namespace

// Row 0 is the header, so row 1 is the first operator, 0001, whose flags all show ticked.
TEST_F(OperatorsFixture, TheListShowsTheFirstOperatorAgainWhenUncovered) {
    Tcaozuorenyuan& list = openOperators();
    EXPECT_EQ(gridRows(list.operatorGrid), QStringList({"编号|姓名", "0001|系统管理员", "0002|收银员", "0003|店长"}));
    EXPECT_EQ(list.operatorGrid.row(), 1);
    EXPECT_EQ(tickedBoxes(list.permissions), allFlags());
    EXPECT_EQ(list.permissions.box(1).caption(), "操作人员设置");
    EXPECT_EQ(list.permissions.box(27).caption(), "礼品库存警戒提醒");

    // Row 3 is 0003, and the double click shows its flags 1 to 3.
    list.operatorGrid.selectCell(0, 3);
    list.operatorGrid.doubleClick(0, 3);
    EXPECT_EQ(tickedBoxes(list.permissions), QList<int>({1, 2, 3}));

    // Ticking here changes nothing stored.
    list.permissions.box(27).click();
    // The list's boxes only display flags, so clicking box 27 leaves 0003's stored flags
    // unchanged.
    EXPECT_EQ(storedFlags("0003"), QList<int>({1, 2, 3}));

    // An operator added elsewhere shows when the list is uncovered again.
    addOperator("0004", "", "");
    // redrawn reads the table again. The 5 rows are the header and four operators, and the
    // selection returns to row 1 with the administrator's flags.
    list.redrawn();
    EXPECT_EQ(list.operatorGrid.rowCount(), 5);
    EXPECT_EQ(list.operatorGrid.row(), 1);
    EXPECT_EQ(tickedBoxes(list.permissions), allFlags());
}

// The number is trimmed before storing, so " \t0005  " is stored as 0005, while the name and the
// password keep their blanks. Enter steps from the number to the name, the password, the repeat
// and then the save button.
TEST_F(OperatorsFixture, AddStoresTheTrimmedNumberTheHashAndTheTickedFlags) {
    Txinzengcaozuorenyuan& add = openAdd(openOperators());
    EXPECT_EQ(add.focused(), &add.operatorNumber);
    // setText puts the Tab into the text; typing a Tab would move the focus instead.
    add.operatorNumber.setText(" \t0005  "); // pasted: a Tab typed moves the focus
    add.typeText("\r");
    EXPECT_EQ(add.focused(), &add.operatorName);
    add.typeText(" 新员工 \r");
    add.typeText("Pa ss \r");
    add.typeText("Pa ss \r");
    EXPECT_EQ(add.focused(), &add.saveButton);
    add.permissions.box(13).click();
    add.permissions.box(27).click();
    add.saveButton.click();

    EXPECT_EQ(shell.messageTexts(), QStringList({"新增操作人员成功！"}));
    EXPECT_EQ(shell.messages.back().caption, "提示");
    EXPECT_EQ(shell.messages.back().icon, kit::Icon::Information);
    EXPECT_EQ(stored("0005", "姓名"), " 新员工 ") << "the name as typed";
    // exactPasswordMatches is the case-sensitive check, so it confirms that "Pa ss " was hashed
    // unchanged.
    EXPECT_TRUE(auth::exactPasswordMatches("Pa ss ", storedPassword("0005"))) << "the password as typed";
    EXPECT_EQ(storedFlags("0005"), QList<int>({13, 27}));

    // Ready for the next one.
    for (kit::Edit* e : {&add.operatorNumber, &add.operatorName, &add.passwordEdit, &add.repeatPassword})
        EXPECT_EQ(e->text(), "") << e->name().toStdString();
    // After a save, the four edits are emptied, every box is cleared and the focus returns to the
    // number for the next operator.
    EXPECT_EQ(add.focused(), &add.operatorNumber);
    EXPECT_TRUE(tickedBoxes(add.permissions).isEmpty());
}

// Each refusal shows one error and leaves the table at two rows. A blank or already used number
// empties the number edit; " 0002 " is trimmed before the duplicate check. Passwords differing
// only in case empty both password edits and focus the first. A Tab inside, a direction-changing
// format character or more than 50 characters keep the number as typed for correction.
TEST_F(OperatorsFixture, AddRefusesWithoutWritingAnything) {
    struct Case {
        const char* what;
        QString number, password, repeat;
        QString message;
        QString numberAfter; // what the number edit holds afterwards
        const char* focusAfter;
        QString passwordsAfter; // what both password edits hold afterwards
    } cases[] = {
        {"blank number", " \t ", "a", "a", "编号不能为空！", "", "operatorNumber", "a"},
        {"existing number", " 0002 ", "a", "a", "此编号已经存在！", "", "operatorNumber", "a"},
        {"passwords differ in case", "0006", "abc", "ABC", "两次密码不一致！", "0006", "passwordEdit", ""},
        {"a tab inside", "00\t07", "a", "a", "编号不能包含换行、制表符等控制字符！", "00\t07", "operatorNumber", "a"},
        // Shown as "0001", the administrator's number.
        {"a right-to-left override", QString(QChar(0x202E)) + "1000", "a", "a",
         "编号不能包含改变文字方向等看不见的格式字符！", QString(QChar(0x202E)) + "1000", "operatorNumber", "a"},
        {"longer than 50 characters", QString(51, '7'), "a", "a", "编号不能超过50个字符！", QString(51, '7'),
         "operatorNumber", "a"},
    };
    for (const Case& c : cases) {
        // A fresh AccessEnv per case, so the message list holds only this case's message and the
        // row count starts at two (administrator and 0002).
        AccessEnv env;
        env.addOperator("0002", "收银员", "abc");
        Txinzengcaozuorenyuan& add = env.openAdd(env.openOperators());
        add.operatorNumber.setText(c.number);
        add.passwordEdit.setText(c.password);
        add.repeatPassword.setText(c.repeat);
        add.saveButton.click();
        EXPECT_EQ(env.shell.messageTexts(), QStringList({c.message})) << c.what;
        EXPECT_EQ(env.shell.messages.back().icon, kit::Icon::Error) << c.what;
        EXPECT_EQ(add.operatorNumber.text(), c.numberAfter) << c.what;
        EXPECT_EQ(add.focused()->name(), c.focusAfter) << c.what;
        EXPECT_EQ(add.passwordEdit.text(), c.passwordsAfter) << c.what;
        EXPECT_EQ(add.repeatPassword.text(), c.passwordsAfter) << c.what;
        // A count still at 2 shows that the refusal wrote nothing.
        EXPECT_EQ(env.operatorCount(), 2) << c.what;
    }
}

// The toggle's caption names what its next click does. A save clears the boxes but leaves the
// caption at 全清, so after saving 0007 with every flag, the next click would clear boxes that are
// already clear.
TEST_F(OperatorsFixture, TheToggleTicksAllThenClearsAllAndKeepsItsCaptionAfterASave) {
    Txinzengcaozuorenyuan& add = openAdd(openOperators());
    EXPECT_EQ(add.toggleButton.caption(), "全选");
    add.toggleButton.click();
    EXPECT_EQ(tickedBoxes(add.permissions), allFlags());
    EXPECT_EQ(add.toggleButton.caption(), "全清");
    add.toggleButton.click();
    EXPECT_TRUE(tickedBoxes(add.permissions).isEmpty());
    EXPECT_EQ(add.toggleButton.caption(), "全选");

    add.toggleButton.click();
    add.operatorNumber.setText("0007");
    add.saveButton.click();
    EXPECT_EQ(storedFlags("0007"), allFlags());
    EXPECT_TRUE(tickedBoxes(add.permissions).isEmpty());
    EXPECT_EQ(add.toggleButton.caption(), "全清");
}

// The trigger makes every insert into 操作员 fail. The error message carries the database's text, and
// everything typed and ticked stays for another try.
TEST_F(OperatorsFixture, AFailedAddKeepsWhatWasTyped) {
    conn().exec("create trigger refuse before insert on 操作员 begin select raise(abort, 'disk is full'); end");
    Txinzengcaozuorenyuan& add = openAdd(openOperators());
    // Each Enter moves on in turn: number, name, password, repeat.
    add.typeText("0008\r李四\rpw\rpw\r");
    add.permissions.box(5).click();
    add.saveButton.click();
    EXPECT_EQ(shell.messageTexts().size(), 1);
    EXPECT_TRUE(shell.lastMessage().contains("disk is full")) << shell.lastMessage().toStdString();
    EXPECT_EQ(add.operatorNumber.text(), "0008");
    EXPECT_EQ(add.operatorName.text(), "李四");
    EXPECT_EQ(add.passwordEdit.text(), "pw");
    EXPECT_EQ(tickedBoxes(add.permissions), QList<int>({5}));
    // Still 3: the administrator, 0002 and 0003.
    EXPECT_EQ(operatorCount(), 3);
}

// The list selects 0001 on opening, so 修改 refuses with a message before any dialog is shown.
TEST_F(OperatorsFixture, TheAdministratorCannotBeModified) {
    Tcaozuorenyuan& list = openOperators();
    inModifyDialog(list, [](Txiugaicaozuoyuan&) { ADD_FAILURE() << "the dialog opened"; });
    EXPECT_EQ(shell.messageTexts(),
              QStringList({"对不起！系统管理员的信息不能修改！如要修改密码，请点击“密码修改”！"}));
    EXPECT_EQ(shell.messages.back().icon, kit::Icon::Error);
    EXPECT_EQ(std::count(shell.modalShown.begin(), shell.modalShown.end(), "Txiugaicaozuoyuan"), 0);
    // The queued script was never taken by a dialog, so it is removed here.
    shell.modalScripts.clear();
}

// Row 2 is 0002. The dialog shows the number read-only and empty password edits, since only a hash
// is stored. With both password edits left empty, the save keeps that hash while the name and the
// flags change (14 off and 15 on, leaving 13 and 15).
TEST_F(OperatorsFixture, ModifyKeepsThePasswordWhenBothEditsStayEmpty) {
    Tcaozuorenyuan& list = openOperators();
    list.operatorGrid.selectCell(0, 2);
    const QString before = storedPassword("0002");
    inModifyDialog(list, [](Txiugaicaozuoyuan& d) {
        EXPECT_EQ(d.operatorNumber.text(), "0002");
        EXPECT_TRUE(d.operatorNumber.readOnly());
        EXPECT_EQ(d.operatorName.text(), "收银员");
        EXPECT_EQ(d.passwordEdit.text(), "") << "a hash cannot be shown";
        EXPECT_EQ(d.repeatPassword.text(), "");
        EXPECT_EQ(tickedBoxes(d.permissions), QList<int>({13, 14}));
        retype(d, d.operatorName, "夜班收银员");
        d.permissions.box(14).click();
        d.permissions.box(15).click();
        d.saveButton.click();
        EXPECT_TRUE(d.isClosing());
    });
    EXPECT_EQ(shell.messageTexts(), QStringList({"修改操作人员成功！请牢记编号和密码！"}));
    EXPECT_EQ(stored("0002", "姓名"), "夜班收银员");
    EXPECT_EQ(storedFlags("0002"), QList<int>({13, 15}));
    EXPECT_EQ(storedPassword("0002"), before);
}

// The number cannot be edited in the modify dialog: one stored before the
// check does not keep the operator from being modified.
TEST_F(OperatorsFixture, ModifyKeepsANumberStoredBeforeTheCheck) {
    // Added straight to the table, this number with a Tab never went through the add screen's
    // check. The modify dialog saves it unchanged because the number is not edited there.
    addOperator("00\t09", "旧导入", "abc");
    Tcaozuorenyuan& list = openOperators();
    for (int r = 0; r < list.operatorGrid.rowCount(); ++r)
        if (list.operatorGrid.cell(0, r) == "00\t09") list.operatorGrid.selectCell(0, r);
    inModifyDialog(list, [](Txiugaicaozuoyuan& d) {
        EXPECT_EQ(d.operatorNumber.text(), "00\t09");
        retype(d, d.operatorName, "夜班");
        d.saveButton.click();
    });
    EXPECT_EQ(shell.messageTexts(), QStringList({"修改操作人员成功！请牢记编号和密码！"}));
    EXPECT_EQ(stored("00\t09", "姓名"), "夜班");
}

// Row 3 is 0003. The first two Enters pass the read-only number and the name. "新Pw" and "new"
// differ, so Enter on save refuses and returns the focus to the first password edit. The matching
// pair is then saved, and the flags stay 1 to 3.
TEST_F(OperatorsFixture, ModifySetsANewPasswordTypedTwice) {
    Tcaozuorenyuan& list = openOperators();
    list.operatorGrid.selectCell(0, 3);
    inModifyDialog(list, [this](Txiugaicaozuoyuan& d) {
        d.typeText("\r\r新Pw\rnew\r");
        EXPECT_EQ(d.focused(), &d.saveButton);
        d.pressEnter();
        EXPECT_EQ(shell.lastMessage(), "两次密码不一致！");
        EXPECT_EQ(d.focused(), &d.passwordEdit);
        EXPECT_FALSE(d.isClosing());
        d.typeText("新Pw\r新Pw\r\r");
        EXPECT_TRUE(d.isClosing());
    });
    EXPECT_TRUE(auth::exactPasswordMatches("新Pw", storedPassword("0003")));
    // Login folds only ASCII letters, so "新PW" matches the stored "新Pw".
    EXPECT_TRUE(auth::loginPasswordMatches("新PW", storedPassword("0003")));
    EXPECT_EQ(storedFlags("0003"), QList<int>({1, 2, 3}));
}

// The administrator is protected by its name, not its number. As 系统管理员 it cannot be deleted. Once
// renamed 老板, the delete asks first, Cancel keeps the record, and a later click deletes 0001.
TEST_F(OperatorsFixture, DeleteKeepsTheAdministratorOnlyWhileSoNamed) {
    Tcaozuorenyuan& list = openOperators();
    list.deleteButton.click();
    EXPECT_EQ(shell.messageTexts(), QStringList({"对不起！系统管理员不能删除！"}));
    EXPECT_EQ(operatorCount(), 3);

    // Cancel at the question keeps the operator.
    conn().exec("update 操作员 set 姓名='老板' where 操作员='0001'");
    list.redrawn();
    shell.messages.clear();
    // Queues the reply to the next question.
    shell.answers = {kit::Answer::Cancel};
    list.deleteButton.click();
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "确实删除记录？该操作不可恢复！");
    EXPECT_EQ(shell.messages[0].caption, "删除记录");
    EXPECT_EQ(operatorCount(), 3);

    // This time the delete goes through.
    list.deleteButton.click();
    EXPECT_EQ(shell.lastMessage(), "删除操作人员成功！");
    // stored gives "" for a number no longer in the table.
    EXPECT_EQ(stored("0001", "姓名"), "");
    EXPECT_EQ(gridRows(list.operatorGrid), QStringList({"编号|姓名", "0002|收银员", "0003|店长"}));
    // After the delete, the list is read again, selects 0002 and shows its flags 13 and 14.
    EXPECT_EQ(tickedBoxes(list.permissions), QList<int>({13, 14}));
}

// Flags are read at login. Changing the logged-in 0002 from 1 and 13 to 1 and 14 leaves this run's
// menus as they were. Only a second Program started on the same home, with its own locks
// directory, gates the menus by the new flags.
TEST(OperatorPermissions, ChangedFlagsActOnlyFromTheNextStart) {
    AccessEnv env;
    env.addOperator("0002", "收银员", "abc", {1, 13});
    ASSERT_TRUE(env.loginAs("0002", "abc"));
    auth::Tcaozuorenyuan& list = env.openOperators();
    list.operatorGrid.selectCell(0, 2);
    env.inModifyDialog(list, [](Txiugaicaozuoyuan& d) {
        d.permissions.box(13).click();
        d.permissions.box(14).click();
        d.saveButton.click();
    });
    EXPECT_EQ(env.storedFlags("0002"), QList<int>({1, 14}));
    EXPECT_TRUE(env.main().menuItem("基本业务", "增加积分")->enabled()) << "this run keeps its gating";
    EXPECT_FALSE(env.main().menuItem("基本业务", "积分兑换")->enabled());

    testing_support::TempHome otherLocks;
    testing_support::FakeShell shell;
    app::Program next(shell, env.home.path(), otherLocks.path());
    ASSERT_EQ(next.start(), app::Program::Outcome::Running);
    shell.modalScripts.push_back([](kit::Form& f) {
        auto& login = static_cast<auth::Tloginform&>(f);
        login.cbusername.choose(int(login.cbusername.items().indexOf("0002")));
        login.typeText("abc\r");
    });
    ASSERT_TRUE(auth::runLogin(shell, next.DM1(), next.mainWindow()));
    EXPECT_FALSE(next.mainWindow().menuItem("基本业务", "增加积分")->enabled());
    EXPECT_TRUE(next.mainWindow().menuItem("基本业务", "积分兑换")->enabled());
}

// The list shows what is stored as soon as the add window or the modify
// dialog goes away, even while another window covers it (no redraw), and
// stays on the operator it showed.
TEST_F(OperatorsFixture, TheListIsReadAgainWhenTheAddWindowOrTheModifyDialogGoes) {
    // The list is read again once the add window is closed and collected, with no redraw. It keeps
    // 0003 selected although a row was added.
    Tcaozuorenyuan& list = openOperators();
    list.operatorGrid.selectCell(0, 3); // 0003
    Txinzengcaozuorenyuan& add = openAdd(list);
    // Enter past the name leaves both passwords empty.
    add.typeText("0009\r夜班\r\r\r");
    add.saveButton.click();
    ASSERT_EQ(shell.lastMessage(), "新增操作人员成功！");
    add.exitButton.click();
    shell.collectClosed();
    EXPECT_EQ(gridRows(list.operatorGrid),
              QStringList({"编号|姓名", "0001|系统管理员", "0002|收银员", "0003|店长", "0009|夜班"}));
    EXPECT_EQ(list.selectedNumber(), "0003");

    // The modify dialog also refreshes the list as it goes. The new name and the all-ticked flags
    // show at row 3, with 0003 still selected.
    inModifyDialog(list, [](Txiugaicaozuoyuan& d) {
        // The modify dialog has the add screen's toggle.
        d.toggleButton.click();
        EXPECT_EQ(tickedBoxes(d.permissions), allFlags());
        EXPECT_EQ(d.toggleButton.caption(), "全清");
        retype(d, d.operatorName, "值班店长");
        d.saveButton.click();
    });
    EXPECT_EQ(storedFlags("0003"), allFlags());
    EXPECT_EQ(gridRows(list.operatorGrid).at(3), "0003|值班店长");
    EXPECT_EQ(list.selectedNumber(), "0003");
    EXPECT_EQ(tickedBoxes(list.permissions), allFlags());
}
