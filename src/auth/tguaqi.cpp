#include "auth/tguaqi.h"

#include "kit/shell.h"

namespace auth {

namespace {
const QString kCaption = QStringLiteral("暂时离开");
const QString kLockedCaption = QStringLiteral("唤醒系统");
} // namespace

Tguaqi::Tguaqi(kit::Shell& shell, const app::CurrentLogin& login)
    : kit::Form(shell, QStringLiteral("Tguaqi"), kCaption, Kind::Dialog),
      lockGroup(*this, QStringLiteral("lockGroup"), kCaption),
      passwordEdit(*this, QStringLiteral("passwordEdit")),
      leaveButton(*this, QStringLiteral("leaveButton"), QStringLiteral("离开")),
      cancelButton(*this, QStringLiteral("cancelButton"), QStringLiteral("取消")),
      wakeButton(*this, QStringLiteral("wakeButton"), QStringLiteral("唤醒")),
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
    canClose = [this] { return !locked_; };
    leaveButton.onClick = [this] { leave(); };
    cancelButton.onClick = [this] { close(); };
    wakeButton.onClick = [this] { wake(); };
}

void Tguaqi::reset() {
    locked_ = false;
    setCaption(kCaption);
    lockGroup.setCaption(kCaption);
    leaveButton.setVisible(true);
    cancelButton.setVisible(true);
    wakeButton.setVisible(false);
    passwordEdit.clear();
    passwordEdit.setFocus();
}

bool Tguaqi::passwordRight() { return passwordEdit.text() == login_.typedPassword; }

void Tguaqi::refuseWrongPassword() {
    shell().message(QStringLiteral("对不起，密码错误！"), QStringLiteral("提示"), kit::Icon::Error);
    // Back in the edit with its text selected: the next try replaces it.
    passwordEdit.setFocus();
    passwordEdit.selectAll();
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
    passwordEdit.clear();
}

void Tguaqi::wake() {
    if (!passwordRight()) {
        refuseWrongPassword();
        return;
    }
    shell().message(QStringLiteral("系统已被成功唤醒！"), QStringLiteral("提示"), kit::Icon::Information);
    locked_ = false;
    modalResult = kit::ModalResult::Ok;
    close();
}

} // namespace auth
