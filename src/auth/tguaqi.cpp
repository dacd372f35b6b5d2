/*
 * Implements the lock dialog. reset puts it back into the unlocked layout on every show. leave
 * checks the login password and switches to the locked layout. wake sends each try through
 * refuseWakeTry and closes with Ok once a try is accepted. canClose is tied to locked_, so while
 * locked neither the program nor the window manager can close the dialog. Wrong wake passwords are
 * counted in wrongWakeTries_. From kFreeTries on, each one moves waitUntil_ forward on the clock
 * member. Both values are cleared only by reset.
 */
#include "auth/tguaqi.h"

#include "kit/shell.h"

#include <algorithm>
#include <chrono>

namespace auth {

namespace {
const QString kCaption = QStringLiteral("暂时离开");
const QString kLockedCaption = QStringLiteral("唤醒系统");
const QString kNote = QStringLiteral("提示");

// Milliseconds since the steady clock's own epoch. Only differences between readings are used, so
// the epoch does not matter.
qint64 steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The wait after the given number of wrong passwords (at least kFreeTries).
int waitSeconds(int wrong) {
    // The doublings past kFreeTries are capped at 16 before the shift, which keeps 30 << n inside
    // an int. The result is then capped at an hour. For example, 5 wrong passwords give 30 s, 6
    // give 60 s and 7 give 120 s. At 12 wrong, 30 << 7 = 3840, so the wait is 3600 s.
    const int doublings = std::min(wrong - Tguaqi::kFreeTries, 16);
    return std::min(Tguaqi::kFirstWaitSeconds << doublings, Tguaqi::kLongestWaitSeconds);
}
} // namespace

Tguaqi::Tguaqi(kit::Shell& shell, const app::CurrentLogin& login)
    : kit::Form(shell, QStringLiteral("Tguaqi"), kCaption, Kind::Dialog),
      lockGroup(*this, QStringLiteral("lockGroup"), kCaption),
      passwordEdit(*this, QStringLiteral("passwordEdit")),
      leaveButton(*this, QStringLiteral("leaveButton"), QStringLiteral("离开")),
      cancelButton(*this, QStringLiteral("cancelButton"), QStringLiteral("取消")),
      wakeButton(*this, QStringLiteral("wakeButton"), QStringLiteral("唤醒")),
      clock(steadyMilliseconds),
      login_(login) {
    closeButton = false;
    lockGroup.setStyle({.color = QStringLiteral("red")});
    lockGroup.content().box(kit::Box::Kind::Fields).add(passwordEdit, QStringLiteral("密码"));
    lockGroup.content().box(kit::Box::Kind::Row).stretch().add(leaveButton).add(cancelButton).add(wakeButton).stretch();
    layout().add(lockGroup);
    passwordEdit.setMasked(true);
    // Enter in the password goes to the button that is shown: 离开 or 唤醒.
    setEnterOrder({&passwordEdit, &leaveButton, &wakeButton});

    onShow = [this] { reset(); };
    // Closing is allowed only while unlocked, which is why wake clears locked_ before it calls
    // close.
    canClose = [this] { return !locked_; };
    leaveButton.onClick = [this] { leave(); };
    cancelButton.onClick = [this] { close(); };
    wakeButton.onClick = [this] { wake(); };
}

void Tguaqi::reset() {
    locked_ = false;
    wrongWakeTries_ = 0;
    waitUntil_ = 0;
    setCaption(kCaption);
    lockGroup.setCaption(kCaption);
    leaveButton.setVisible(true);
    cancelButton.setVisible(true);
    wakeButton.setVisible(false);
    passwordEdit.clear();
    passwordEdit.setFocus();
}

bool Tguaqi::passwordRight() { return passwordEdit.text() == login_.typedPassword; }

void Tguaqi::backToPassword() {
    // Back in the edit with its text selected: the next try replaces it.
    passwordEdit.setFocus();
    passwordEdit.selectAll();
}

void Tguaqi::refuseWrongPassword() {
    shell().message(QStringLiteral("对不起，密码错误！"), kNote, kit::Icon::Error);
    backToPassword();
}

bool Tguaqi::refuseWakeTry() {
    // This is zero or negative once the wait is over, and also while waitUntil_ is still 0.
    const qint64 left = waitUntil_ - clock();
    if (left > 0) {
        // Not even the right password is taken: the wait is what slows guessing down.
        const qint64 seconds = (left + 999) / 1000;
        shell().message(QStringLiteral("密码错误次数过多，请等待%1秒后再试！").arg(seconds), kNote, kit::Icon::Error);
        backToPassword();
        return true;
    }
    // Outside a wait, the right password is accepted whatever the count of wrong ones.
    if (passwordRight()) return false;
    ++wrongWakeTries_;
    // Wrong tries 1 to 4 get only the plain refusal; the fifth sets the first wait.
    if (wrongWakeTries_ < kFreeTries) {
        refuseWrongPassword();
        return true;
    }
    const int wait = waitSeconds(wrongWakeTries_);
    // The wait runs from this refusal. For example, with the clock at 10 000 ms and a wait of 30
    // s, waitUntil_ becomes 40 000 ms.
    waitUntil_ = clock() + qint64(wait) * 1000;
    shell().message(QStringLiteral("对不起，密码错误已达%1次，请等待%2秒后再试！").arg(wrongWakeTries_).arg(wait),
                    kNote, kit::Icon::Error);
    backToPassword();
    return true;
}

void Tguaqi::leave() {
    if (!passwordRight()) {
        refuseWrongPassword();
        return;
    }
    locked_ = true;
    wakeButton.setVisible(true);
    lockGroup.setCaption(kLockedCaption);
    setCaption(kLockedCaption);
    passwordEdit.setFocus(); // before the focused 离开 goes
    cancelButton.setVisible(false);
    leaveButton.setVisible(false);
    // The edit is emptied, so waking needs the password to be typed again.
    passwordEdit.clear();
}

void Tguaqi::wake() {
    if (refuseWakeTry()) return;
    shell().message(QStringLiteral("系统已被成功唤醒！"), kNote, kit::Icon::Information);
    // Cleared before close, because canClose refuses to close while locked_ is set.
    locked_ = false;
    modalResult = kit::ModalResult::Ok;
    close();
}

} // namespace auth
