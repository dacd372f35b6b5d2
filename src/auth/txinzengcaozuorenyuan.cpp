/*
 * Implements the add screen on top of OperatorForm. save validates the number, refuses one that
 * already exists and checks that the two passwords agree. It then inserts the number, name,
 * password hash and 27 flags in one transaction, and on success empties the form for the next
 * operator.
 */
#include "auth/txinzengcaozuorenyuan.h"

#include "auth/password.h"
#include "kit/shell.h"

namespace auth {

Txinzengcaozuorenyuan::Txinzengcaozuorenyuan(kit::Shell& shell, db::TDM1& dm)
    : OperatorForm(shell, dm, QStringLiteral("Txinzengcaozuorenyuan"), QStringLiteral("新增操作人员"), Kind::Child) {
    position = std::make_pair(80, 0);
    minimizeButton = true;

    onShow = [this] { reset(); };
    saveButton.onClick = [this] { save(); };
}

// The toggle button keeps its caption.
void Txinzengcaozuorenyuan::reset() {
    operatorNumber.clear();
    operatorName.clear();
    passwordEdit.clear();
    repeatPassword.clear();
    operatorNumber.setFocus();
    // Every tick is cleared, so a new operator starts with no permissions.
    permissions.setAll(false);
}

bool Txinzengcaozuorenyuan::numberExists(const QString& number) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 操作员 where 操作员=?"), {number});
    // Any row with this number counts as taken, whatever its name.
    const bool found = q.recordCount() > 0;
    q.close();
    return found;
}

void Txinzengcaozuorenyuan::save() {
    const std::optional<QString> number = checkedNumber();
    if (!number) return;
    if (numberExists(*number)) {
        // The taken number is cleared before the refusal returns the focus to its edit.
        operatorNumber.clear();
        refuse(QStringLiteral("此编号已经存在！"), operatorNumber);
        return;
    }
    if (!passwordsAgree()) return;

    // The name and the password are kept as typed, without trimming.
    const QString hash = hashPassword(passwordEdit.text());
    const Flags flags = permissions.flags();
    QString columns = QStringLiteral("操作员, 姓名, 密码");
    QString marks = QStringLiteral("?, ?, ?");
    db::Params params{*number, operatorName.text(), hash};
    // Each flag adds a quoted column name and one more placeholder: i = 0 appends , "1" and , ?.
    // That gives 3 + 27 = 30 values for the 30 placeholders.
    for (int i = 0; i < kFlagCount; ++i) {
        columns += QStringLiteral(", \"%1\"").arg(i + 1);
        marks += QStringLiteral(", ?");
        params.emplace_back(flags[i]);
    }
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(QStringLiteral("insert into 操作员 (%1) values (%2)").arg(columns, marks), params);
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("新增操作人员成功！"), QStringLiteral("提示"), kit::Icon::Information);
    // The form is emptied only after a successful insert; a failed one keeps what was typed.
    reset();
}

} // namespace auth
