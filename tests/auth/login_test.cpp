// The login dialog as the operator uses it.

#include "auth/password.h"
#include "login_fixture.h"

using auth::Tloginform;

// Each case hashes the stored password at the test cost and checks the typed one against it. ASCII
// letters match in any case ("aBc1" against "AbC1"), but a trailing blank, a missing character, a
// different CJK character or full-width letters make it fail. An empty stored password accepts
// only an empty entry.
TEST(LoginPassword, OnlyAsciiLettersFoldTheirCaseThroughTheStoredHash) {
    struct Case {
        QString typed, stored;
        bool match;
    } cases[] = {
        {"", "", true},         {"abc", "abc", true},    {"ABC", "abc", true},
        {"aBc1", "AbC1", true}, {"abc ", "abc", false},  {"ab", "abc", false},
        {"密码", "密码", true}, {"密碼", "密码", false}, {"Ａbc", "ａbc", false}, // full-width letters are not folded
        {"x", "", false},
    };
    // The streamed pair names the failing case, since every case reports under the one test.
    for (const Case& c : cases)
        EXPECT_EQ(auth::loginPasswordMatches(c.typed, testHash(c.stored)), c.match)
            << c.typed.toStdString() << " / " << c.stored.toStdString();
}

// A fresh installation holds only 0001, named 系统管理员. With 0002 added, the list shows both numbers
// and chooses the first. Its name fills edtname and the focus stays on the list. Leaving by 退出
// shows no message.
TEST_F(LoginFixture, ShowingListsOperatorsAndSelectsTheFirst) {
    addOperator("0002", "收银员", "abc");
    login([](Tloginform& f) {
        EXPECT_EQ(f.cbusername.items(), QStringList({"0001", "0002"}));
        EXPECT_EQ(f.cbusername.itemIndex(), 0);
        EXPECT_EQ(f.edtname.text(), "系统管理员");
        EXPECT_EQ(f.focused(), &f.cbusername);
        f.btnexit.click();
    });
    EXPECT_TRUE(shell.messages.empty());
}

// This is a plain TEST rather than the fixture, because every case builds its own LoginEnv so that
// the failure count and the message list start empty.
TEST(Login, Cases) {
    struct Case {
        const char* what;
        const char* op;        // chosen from the list
        QStringList passwords; // typed one after the other, each ended with Enter
        bool loggedIn;
        QStringList messages;
    };
    // Shown after each of the first four wrong passwords.
    const QString retry = "密码错误，请重新输入！";
    // Shown instead on the fifth wrong one, which also ends the dialog, so runLogin returns false.
    const QString closing = "密码错误超过五次，软件将被关闭！";
    const Case cases[] = {
        {"administrator without a password", "0001", {""}, true, {}},
        {"case-folded password", "0002", {"ABC"}, true, {}},
        {"trailing blank refused", "0002", {"abc "}, false, {retry}},
        {"four wrong then right", "0002", {"1", "2", "3", "4", "abc"}, true, {retry, retry, retry, retry}},
        {"five wrong ends", "0002", {"1", "2", "3", "4", "5", "abc"}, false, {retry, retry, retry, retry, closing}},
        {"missing stored password is empty", "0003", {""}, true, {}},
    };
    for (const Case& c : cases) {
        LoginEnv env;
        env.addOperator("0002", "收银员", "abc", {13});
        // A null password stores no hash, and the last case shows that such an operator logs in
        // with an empty entry.
        env.addOperator("0003", "无密码", QVariant());
        const bool ok = env.login([&](Tloginform& f) {
            // Choosing from the list moves the focus straight to the password edit, which the next
            // line checks.
            f.cbusername.choose(int(f.cbusername.items().indexOf(c.op)));
            EXPECT_EQ(f.focused(), &f.edtpassword) << c.what;
            for (const QString& pw : c.passwords) {
                // After the fifth wrong try the dialog is closing, so any remaining passwords are
                // never typed. The "abc" in "five wrong ends" cannot rescue the login.
                if (f.isClosing()) break;
                f.typeText(pw + "\r");
                if (!f.isClosing()) {
                    // While the dialog stays open, each wrong try empties the edit. The check is
                    // skipped once it closes.
                    EXPECT_EQ(f.edtpassword.text(), "") << c.what << ": cleared for the next try";
                }
            }
        });
        EXPECT_EQ(ok, c.loggedIn) << c.what;
        EXPECT_EQ(env.shell.messageTexts(), c.messages) << c.what;
        // Every message, retry or closing, uses the 提示 caption with the error icon.
        for (const auto& m : env.shell.messages) {
            EXPECT_EQ(m.caption, "提示");
            EXPECT_EQ(m.icon, kit::Icon::Error);
        }
    }
}

// The typed "AbC" logs in against the stored hash of "abc" and is kept in currentLogin as typed.
// The screen lock later compares against this typed form.
TEST_F(LoginFixture, SuccessRecordsTheOperatorAndTheTypedPassword) {
    addOperator("0002", "收银员", "abc");
    ASSERT_TRUE(login([](Tloginform& f) {
        f.cbusername.choose(1);
        f.typeText("AbC\r");
    }));
    const app::TMAIN& m = program.mainWindow();
    EXPECT_EQ(m.currentLogin.operatorNumber, "0002");
    EXPECT_EQ(m.currentLogin.typedPassword, "AbC") << "as typed, not as stored";
    EXPECT_EQ(m.operatorPane.text(), "当前用户为:0002");
}

// A number typed by hand is looked up only when Tab or Enter leaves the box. A known one, with
// letters in any case ("a01" finds A01), shows its name and moves to the password. An unknown one
// shows 不存在的用户！, keeps the focus and selects all of its text. With no leaving key ("000"), nothing
// is checked.
TEST_F(LoginFixture, ATypedNumberIsCheckedWhenEnterOrTabLeavesTheBox) {
    addOperator("0002", "收银员", "abc", {13});
    addOperator("A01", "甲班", "");
    struct Case {
        const char* what;
        QString keys; // typed into the emptied box, one key at a time
        QStringList messages;
        bool onPassword;
        QString name;
    } cases[] = {
        {"0, 0, 0, 2, Tab", "0002\t", {}, true, "收银员"},
        {"0, 0, 0, 2, Enter", "0002\r", {}, true, "收银员"},
        {"letters in any case", "a01\t", {}, true, "甲班"},
        {"an unknown number, Tab", "0009\t", {"不存在的用户！"}, false, ""},
        {"an unknown number, Enter", "0009\r", {"不存在的用户！"}, false, ""},
        {"no key leaves yet", "000", {}, false, ""},
    };
    for (const Case& c : cases) {
        login([&](Tloginform& f) {
            // The fixture's shell is shared by all cases, so earlier messages are dropped first.
            shell.messages.clear();
            f.cbusername.setText("");
            // Keys go in one at a time, so the check fires on the Tab or Enter key itself.
            for (QChar key : c.keys) f.typeText(QString(key)); // each key on its own
            EXPECT_EQ(shell.messageTexts(), c.messages) << c.what;
            EXPECT_EQ(f.focused(), c.onPassword ? static_cast<kit::Control*>(&f.edtpassword) : &f.cbusername)
                << c.what;
            EXPECT_EQ(f.edtname.text(), c.name) << c.what;
            // Only a refusal selects the text for retyping.
            if (!c.messages.isEmpty()) {
                EXPECT_TRUE(f.cbusername.allSelected()) << c.what;
            }
            f.btnexit.click();
        });
    }
    // The same steps then run end to end. Tab passes the check and moves to the password edit, so
    // "abc" and Enter log in as 0002.
    EXPECT_TRUE(login([](Tloginform& f) {
        f.cbusername.setText("");
        f.typeText("0002\tabc\r");
    })) << "typed number, Tab, password, Enter";
    EXPECT_EQ(main().currentLogin.operatorNumber, "0002");
}

// step moves the selection and updates the name without leaving the box, while choose leaves it at
// once for the password. A half-typed unknown number ("99") is not checked when 退出 is clicked; the
// dialog just closes.
TEST_F(LoginFixture, ANumberChosenFromTheListGoesStraightOnAndExitChecksNothing) {
    addOperator("0002", "收银员", "abc");
    login([this](Tloginform& f) {
        f.cbusername.step(+1); // Down on the closed box: the next number, the focus stays
        EXPECT_EQ(f.cbusername.text(), "0002");
        EXPECT_EQ(f.edtname.text(), "收银员");
        EXPECT_EQ(f.focused(), &f.cbusername);
        f.cbusername.choose(0);
        EXPECT_EQ(f.focused(), &f.edtpassword);
        EXPECT_EQ(f.edtname.text(), "系统管理员");

        f.cbusername.setFocus();
        f.cbusername.setText("");
        f.typeText("99");
        f.btnexit.click();
        EXPECT_TRUE(shell.messages.empty()) << "leaving for 退出 asks nothing";
        EXPECT_TRUE(f.isClosing());
    });
}

// With the list emptied, no operator is chosen, so each click on 登录 is refused as an unknown user
// and is not counted. Six clicks leave failedAttempts at 0 and the dialog open, unlike five wrong
// passwords.
TEST_F(LoginFixture, UnknownOperatorIsRefusedWithoutCountingAnAttempt) {
    login([this](Tloginform& f) {
        f.cbusername.setItems({});
        for (int i = 0; i < 6; ++i) f.btnlogin.click();
        EXPECT_EQ(f.failedAttempts(), 0);
        EXPECT_FALSE(f.isClosing());
        EXPECT_EQ(shell.messages.size(), 6u);
        EXPECT_EQ(shell.lastMessage(), "不存在的用户！");
        f.btnexit.click();
    });
}
