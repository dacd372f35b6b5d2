/*
 * Implements the modify dialog on top of OperatorForm. showFor stores the number and shows the
 * dialog modally. fill reads that operator's name and flags on each show. save writes one UPDATE,
 * keyed by the same number, inside a transaction and closes with Ok.
 */
#include "auth/txiugaicaozuoyuan.h"

#include "auth/password.h"
#include "kit/shell.h"

namespace auth {

Txiugaicaozuoyuan::Txiugaicaozuoyuan(kit::Shell& shell, db::TDM1& dm)
    : OperatorForm(shell, dm, QStringLiteral("Txiugaicaozuoyuan"), QStringLiteral("修改操作人员"), Kind::Dialog),
      passwordNote(*this, QStringLiteral("passwordNote"), QStringLiteral("密码不修改时两栏留空")) {
    basicGroup.content().add(passwordNote);
    passwordNote.setStyle({.color = QStringLiteral("blue")});
    // The number is shown read-only; it always comes from showFor.
    operatorNumber.setReadOnly(true);
    onShow = [this] { fill(); };
    saveButton.onClick = [this] { save(); };
}

kit::ModalResult Txiugaicaozuoyuan::showFor(const QString& number) {
    // Stored before the dialog is shown, because fill, which runs on show, reads it.
    handedOver_ = number;
    return shell().showModal(*this);
}

void Txiugaicaozuoyuan::fill() {
    operatorName.clear();
    passwordEdit.clear();
    repeatPassword.clear();
    operatorNumber.setText(handedOver_);
    operatorNumber.setFocus();
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 操作员 where 操作员=?"), {handedOver_});
    operatorName.setText(q.fieldByName(QStringLiteral("姓名")).asString());
    permissions.show(flagsOf(q));
    q.close();
}

void Txiugaicaozuoyuan::save() {
    // The number cannot be edited here: one stored before the checks stays.
    const std::optional<QString> number = checkedNumber(handedOver_);
    if (!number) return;
    if (!passwordsAgree()) return;

    // An empty password edit leaves 密码 out of the SET list, so the stored hash is kept.
    const bool newPassword = !passwordEdit.text().isEmpty();
    const Flags flags = permissions.flags();
    QString sets = QStringLiteral("操作员=?, 姓名=?");
    db::Params params{*number, operatorName.text()};
    if (newPassword) {
        sets += QStringLiteral(", 密码=?");
        params.emplace_back(hashPassword(passwordEdit.text()));
    }
    // The parameters follow the SET list in order: number, name, the hash if there is one, then
    // the 27 flags.
    for (int i = 0; i < kFlagCount; ++i) {
        sets += QStringLiteral(", \"%1\"=?").arg(i + 1);
        params.emplace_back(flags[i]);
    }
    // The last ? is the WHERE key, the number handed over by the list.
    params.emplace_back(handedOver_);
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(QStringLiteral("update 操作员 set %1 where 操作员=?").arg(sets), params);
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("修改操作人员成功！请牢记编号和密码！"), QStringLiteral("提示"),
                    kit::Icon::Information);
    // Ok tells showFor's caller that the operator was saved; the list reloads whatever the result.
    modalResult = kit::ModalResult::Ok;
    close();
}

} // namespace auth
