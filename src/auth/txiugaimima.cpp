/*
 * Implements the password change for the logged-in operator. On each show, the number is taken
 * from the current login and the three password edits are emptied. confirm reads the stored hash
 * and checks the old password against it. It then requires the two new entries to match and writes
 * the new hash inside a transaction.
 */
#include "auth/txiugaimima.h"

#include "auth/password.h"
#include "kit/shell.h"

namespace auth {

Txiugaimima::Txiugaimima(kit::Shell& shell, db::TDM1& dm, const app::CurrentLogin& login)
    : kit::Form(shell, QStringLiteral("Txiugaimima"), QStringLiteral("修改操作人员密码"), Kind::Child),
      passwordGroup(*this, QStringLiteral("passwordGroup"), QStringLiteral("密码修改"), kit::Box::Kind::Fields),
      operatorNumber(*this, QStringLiteral("operatorNumber")),
      oldPassword(*this, QStringLiteral("oldPassword")),
      newPassword(*this, QStringLiteral("newPassword")),
      confirmPassword(*this, QStringLiteral("confirmPassword")),
      confirmButton(*this, QStringLiteral("confirmButton"), QStringLiteral("确认")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm),
      login_(login) {
    position = std::make_pair(330, 0);
    minimizeButton = true;
    passwordGroup.content()
        .add(operatorNumber, QStringLiteral("操作员编号"))
        .add(oldPassword, QStringLiteral("旧密码"))
        .add(newPassword, QStringLiteral("新密码"))
        .add(confirmPassword, QStringLiteral("确认新密码"));
    layout().add(passwordGroup);
    layout().box(kit::Box::Kind::Row).stretch().add(confirmButton).add(exitButton).stretch();
    // Disabled, so the number cannot be changed; the update always targets the operator who logged
    // in.
    operatorNumber.setEnabled(false);
    for (kit::Edit* e : {&oldPassword, &newPassword, &confirmPassword}) e->setMasked(true);
    // Enter moves through the three edits and then to 确认.
    setEnterOrder({&oldPassword, &newPassword, &confirmPassword, &confirmButton});

    onShow = [this] {
        operatorNumber.setText(login_.operatorNumber);
        oldPassword.setFocus();
        oldPassword.clear();
        newPassword.clear();
        confirmPassword.clear();
    };
    confirmButton.onClick = [this] { confirm(); };
    exitButton.onClick = [this] { close(); };
}

void Txiugaimima::refuse(const QString& text, kit::Edit& field) {
    shell().message(text, QStringLiteral("错误"), kit::Icon::Error);
    field.setFocus();
}

void Txiugaimima::confirm() {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select 密码 from 操作员 where 操作员=?"), {login_.operatorNumber});
    // An operator deleted during the run has no password left to match.
    const bool found = q.recordCount() > 0;
    // The value is read before the query is closed. When no row was found, the found flag already
    // leads to a refusal, so this value is not used.
    const QString stored = q.fieldByName(QStringLiteral("密码")).asString();
    q.close();
    // A missing operator and a wrong old password get the same message, and the focus returns to
    // the old password.
    if (!found || !exactPasswordMatches(oldPassword.text(), stored)) {
        refuse(QStringLiteral("旧密码不正确！"), oldPassword);
        return;
    }
    // An empty new password with an empty confirmation passes this check and is hashed like any
    // other.
    if (newPassword.text() != confirmPassword.text()) {
        refuse(QStringLiteral("两次密码不一致！"), newPassword);
        return;
    }
    // The confirmation is hashed; after the check above it equals the new password.
    const QString hash = hashPassword(confirmPassword.text());
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(QStringLiteral("update 操作员 set 密码=? where 操作员=?"),
                                {hash, login_.operatorNumber});
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("修改成功！"), QStringLiteral("提示"), kit::Icon::Information);
    // The window closes only after a successful write; a failed attempt leaves the edits as typed.
    close();
}

} // namespace auth
