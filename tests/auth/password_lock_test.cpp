// The password change and the screen lock, for the operator logged in.

#include "access_env.h"

using auth::Tguaqi;
using auth::Txiugaimima;

namespace {

// Fills the three password edits and presses 确认.
void change(Txiugaimima& screen, const QString& old, const QString& fresh, const QString& again) {
    retype(screen, screen.oldPassword, old);
    retype(screen, screen.newPassword, fresh);
    retype(screen, screen.confirmPassword, again);
    screen.confirmButton.click();
}

} // namespace

// The administrator logs in with the empty password, and the change screen shows the number
// disabled and starts on the old password. Enter on the empty old password moves on, "Admin9" goes
// in twice, and Enter on 确认 saves and closes the screen. The new hash then refuses the empty
// password at login and accepts "admin9", since login folds ASCII case.
TEST(PasswordChange, TheAdministratorsEmptyPasswordIsReplacedAndTheNextLoginWantsTheNewOne) {
    AccessEnv env;
    ASSERT_TRUE(env.loginAs("0001", ""));
    Txiugaimima& screen = env.openPasswordChange();
    EXPECT_EQ(screen.operatorNumber.text(), "0001");
    EXPECT_FALSE(screen.operatorNumber.enabled());
    EXPECT_EQ(screen.focused(), &screen.oldPassword);
    screen.typeText("\rAdmin9\rAdmin9\r");
    EXPECT_EQ(screen.focused(), &screen.confirmButton);
    screen.pressEnter();

    EXPECT_EQ(env.shell.messageTexts(), QStringList({"修改成功！"}));
    EXPECT_EQ(env.shell.messages.back().caption, "提示");
    EXPECT_EQ(env.shell.messages.back().icon, kit::Icon::Information);
    EXPECT_EQ(env.shell.childWindow("修改操作人员密码"), nullptr) << "the screen closed";
    EXPECT_FALSE(auth::loginPasswordMatches("", env.storedPassword("0001")));
    EXPECT_TRUE(auth::loginPasswordMatches("admin9", env.storedPassword("0001")));
}

// Each case logs 0002 in with "ABC" against the stored "abc". The old password is compared exactly
// with what is stored, so the login's "ABC" is refused like a wrong one. A wrong old password
// focuses its own edit, new passwords that differ focus the new edit, and the stored hash stays
// unchanged.
TEST(PasswordChange, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        QString old, fresh, again;
        QString message;
        const char* focusAfter;
    } cases[] = {
        {"old password in the case typed at login, not as stored", "ABC", "n", "n", "旧密码不正确！", "oldPassword"},
        {"old password wrong", "abd", "n", "n", "旧密码不正确！", "oldPassword"},
        {"new passwords differ", "abc", "new", "New", "两次密码不一致！", "newPassword"},
    };
    // A fresh environment per case, so each case sees one message and its own stored hash.
    for (const Case& c : cases) {
        AccessEnv env;
        env.addOperator("0002", "收银员", "abc");
        ASSERT_TRUE(env.loginAs("0002", "ABC"));
        const QString before = env.storedPassword("0002");
        Txiugaimima& screen = env.openPasswordChange();
        change(screen, c.old, c.fresh, c.again);
        EXPECT_EQ(env.shell.messageTexts(), QStringList({c.message})) << c.what;
        EXPECT_EQ(env.shell.messages.back().caption, "错误") << c.what;
        EXPECT_EQ(env.shell.messages.back().icon, kit::Icon::Error) << c.what;
        EXPECT_EQ(screen.focused()->name(), c.focusAfter) << c.what;
        EXPECT_EQ(env.storedPassword("0002"), before) << c.what;
    }
}

// The change checks the old password as stored ("abc"), not as typed at login ("ABC"). After the
// change, the new hash accepts "Neu" only in that exact case.
TEST(PasswordChange, AfterACaseFoldedLoginTheChangeWantsTheOldPasswordAsStored) {
    AccessEnv env;
    env.addOperator("0002", "收银员", "abc");
    ASSERT_TRUE(env.loginAs("0002", "ABC"));
    Txiugaimima& screen = env.openPasswordChange();
    change(screen, "ABC", "Neu", "Neu");
    EXPECT_EQ(env.shell.lastMessage(), "旧密码不正确！");
    change(screen, "abc", "Neu", "Neu");
    EXPECT_EQ(env.shell.lastMessage(), "修改成功！");
    EXPECT_TRUE(auth::exactPasswordMatches("Neu", env.storedPassword("0002")));
    EXPECT_FALSE(auth::exactPasswordMatches("abc", env.storedPassword("0002")));

    // The lock goes on wanting the password as typed at login.
    env.inLock([&](Tguaqi& lock) {
        // The lock was set with the login's "ABC", so neither the new password nor the old stored
        // one locks it.
        for (const QString tried : {"Neu", "abc"}) {
            lock.passwordEdit.setText(tried);
            lock.leaveButton.click();
            EXPECT_FALSE(lock.locked()) << tried.toStdString();
        }
        lock.passwordEdit.setText("ABC");
        lock.leaveButton.click();
        EXPECT_TRUE(lock.locked());
        // Waking wants the same "ABC".
        lock.passwordEdit.setText("ABC");
        lock.wakeButton.click();
    });
    EXPECT_EQ(env.shell.lastMessage(), "系统已被成功唤醒！");
}

// 0002 logs in with "aBc", and the lock compares exactly with that typed form. So "abc" is
// refused, although it matched the stored hash at login. Enter in the password edit moves to 离开,
// and a second Enter presses it.
TEST(ScreenLock, LocksOnTheLoginPasswordAndOnlyThatPasswordWakesIt) {
    AccessEnv env;
    env.addOperator("0002", "收银员", "abc");
    ASSERT_TRUE(env.loginAs("0002", "aBc"));
    const kit::ModalResult result = env.inLock([&](Tguaqi& lock) {
        EXPECT_EQ(lock.caption(), "暂时离开");
        EXPECT_FALSE(lock.closeButton) << "no buttons in the title bar";
        EXPECT_FALSE(lock.wakeButton.visible());
        EXPECT_EQ(lock.focused(), &lock.passwordEdit);

        // A wrong password leaves it open.
        lock.typeText("abc\r");
        EXPECT_EQ(lock.focused(), &lock.leaveButton);
        lock.pressEnter();
        EXPECT_EQ(env.shell.lastMessage(), "对不起，密码错误！");
        EXPECT_EQ(env.shell.messages.back().icon, kit::Icon::Error);
        EXPECT_FALSE(lock.locked());
        EXPECT_TRUE(lock.leaveButton.visible());
        EXPECT_TRUE(lock.cancelButton.visible());

        // The password as typed at login locks it.
        lock.typeText("aBc\r\r");
        EXPECT_TRUE(lock.locked());
        EXPECT_EQ(lock.caption(), "唤醒系统");
        EXPECT_EQ(lock.lockGroup.caption(), "唤醒系统");
        EXPECT_TRUE(lock.wakeButton.visible());
        EXPECT_FALSE(lock.leaveButton.visible());
        EXPECT_FALSE(lock.cancelButton.visible());
        EXPECT_EQ(lock.passwordEdit.text(), "");
        EXPECT_EQ(lock.focused(), &lock.passwordEdit);

        // Neither the window manager nor a wrong password gets past it.
        lock.requestClose();
        EXPECT_FALSE(lock.isClosing());
        for (const QString tried : {"", "abc", "ABC"}) {
            lock.passwordEdit.setText(tried);
            lock.wakeButton.click();
            EXPECT_TRUE(lock.locked()) << tried.toStdString();
            EXPECT_FALSE(lock.isClosing()) << tried.toStdString();
        }
        EXPECT_EQ(env.shell.lastMessage(), "对不起，密码错误！");

        lock.typeText("aBc\r\r");
        EXPECT_TRUE(lock.isClosing());
    });
    // Waking ends the modal with Ok.
    EXPECT_EQ(result, kit::ModalResult::Ok);
    EXPECT_EQ(env.shell.lastMessage(), "系统已被成功唤醒！");
    EXPECT_EQ(env.shell.messages.back().icon, kit::Icon::Information);
}

// Before it is locked, the dialog closes by Cancel or by the title bar, with no password and no
// message. Each inLock opens a new lock in the unlocked state.
TEST(ScreenLock, CancelOrTheTitleBarClosesAFreshLockWithoutAPassword) {
    AccessEnv env;
    ASSERT_TRUE(env.loginAs("0001", ""));
    env.inLock([](Tguaqi& lock) {
        lock.cancelButton.click();
        EXPECT_TRUE(lock.isClosing());
    });
    env.inLock([](Tguaqi& lock) {
        EXPECT_EQ(lock.caption(), "暂时离开") << "each lock starts open";
        lock.requestClose();
        EXPECT_TRUE(lock.isClosing());
    });
    EXPECT_TRUE(env.shell.messages.empty());
}

// From the fifth wrong password on, the lock takes no try (not even the right
// password) until a wait is over, each further wrong one doubling it up to
// an hour; the clerk is told how long. The lock's clock is the test's.
TEST(ScreenLock, WrongPasswordsMakeItWaitLongerEachTime) {
    AccessEnv env;
    env.addOperator("0002", "收银员", "abc");
    ASSERT_TRUE(env.loginAs("0002", "abc"));
    env.inLock([&](Tguaqi& lock) {
        qint64 now = 1'000'000;
        // The lock reads the time through this hook, so each step sets the time exactly.
        lock.clock = [&now] { return now; };
        lock.typeText("abc\r\r");
        ASSERT_TRUE(lock.locked());

        // The fifth wrong password starts a 30-second wait. Each wrong one after a wait doubles
        // it: 60, 120, and so on up to 1920, then 3840 is capped at 3600. Tries during a wait are
        // not counted, so the "abc" at the same moment and the "x" at 59,999 ms leave the count as
        // it was. The time left is rounded up, so 999 ms or 1 ms still reads 1秒. A try exactly
        // when a wait ends, such as 1 ms after 59,999, is already judged.
        const struct Step {
            qint64 laterMs; // since the step before
            QString typed;
            QString message;
        } steps[] = {
            {0, "x", "对不起，密码错误！"},
            {0, "x", "对不起，密码错误！"},
            {0, "x", "对不起，密码错误！"},
            {0, "x", "对不起，密码错误！"},
            {0, "x", "对不起，密码错误已达5次，请等待30秒后再试！"},
            {0, "abc", "密码错误次数过多，请等待30秒后再试！"},
            {29'001, "abc", "密码错误次数过多，请等待1秒后再试！"},
            {999, "x", "对不起，密码错误已达6次，请等待60秒后再试！"},
            {59'999, "x", "密码错误次数过多，请等待1秒后再试！"},
            {1, "x", "对不起，密码错误已达7次，请等待120秒后再试！"},
            {120'000, "x", "对不起，密码错误已达8次，请等待240秒后再试！"},
            {240'000, "x", "对不起，密码错误已达9次，请等待480秒后再试！"},
            {480'000, "x", "对不起，密码错误已达10次，请等待960秒后再试！"},
            {960'000, "x", "对不起，密码错误已达11次，请等待1920秒后再试！"},
            {1'920'000, "x", "对不起，密码错误已达12次，请等待3600秒后再试！"},
            {3'600'000, "x", "对不起，密码错误已达13次，请等待3600秒后再试！"},
            {3'599'000, "abc", "密码错误次数过多，请等待1秒后再试！"},
        };
        for (const Step& s : steps) {
            now += s.laterMs;
            env.shell.messages.clear();
            // Each try replaces the whole text, as a refused one leaves it selected.
            lock.passwordEdit.setFocus();
            lock.passwordEdit.selectAll();
            lock.typeText(s.typed + "\r\r");
            EXPECT_EQ(env.shell.messageTexts(), QStringList{s.message}) << s.message.toStdString();
            EXPECT_EQ(env.shell.messages.back().icon, kit::Icon::Error);
            EXPECT_TRUE(lock.locked());
            EXPECT_EQ(lock.focused(), &lock.passwordEdit);
            EXPECT_TRUE(lock.passwordEdit.allSelected()) << "the next try replaces it";
        }

        // Once the wait is over the right password wakes it.
        now += 1'000;
        // After the last 3,599,000 ms, one more second ends the 3600-second wait.
        lock.typeText("abc\r\r");
        EXPECT_TRUE(lock.isClosing());
    });
    EXPECT_EQ(env.shell.lastMessage(), "系统已被成功唤醒！");
}
