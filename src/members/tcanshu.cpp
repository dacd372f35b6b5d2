/*
 * Dialog that edits the settings held in the 自动变卡 table: whether a card's category follows its
 * points, and which rounding rule points use. Each time it is shown it reads the table into two
 * radio groups. Save writes both choices back with one update and reports success; exit only
 * closes the dialog.
 */
#include "members/tcanshu.h"

#include "kit/shell.h"

namespace members {

Tcanshu::Tcanshu(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Tcanshu"), QStringLiteral("卡类别自动升级/积分规则设置"), Kind::Dialog),
      automaticChange(*this, QStringLiteral("automaticChange"), QStringLiteral("卡类别自动改变配置"),
                      {QStringLiteral("卡类别根据积分自动改变（会员卡自动升级）"),
                       QStringLiteral("卡类别不根据积分自动改变（手动改变卡类别）")}),
      roundingRule(*this, QStringLiteral("roundingRule"), QStringLiteral("积分计算规则配置"),
                   {QStringLiteral("四舍五入，保留两位小数"), QStringLiteral("舍弃小数，直接取整数")}),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm) {
    layout().add(automaticChange).add(roundingRule);
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(exitButton).stretch();

    onShow = [this] { load(); };
    saveButton.onClick = [this] { save(); };
    exitButton.onClick = [this] { close(); };
}

void Tcanshu::load() {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 自动变卡"));
    const bool automatic = q.fieldByName(QStringLiteral("自动变卡")).asString() == QStringLiteral("是");
    // A 方式 of 1 selects the first option, round half up; any other stored value shows the second
    // option, and save writes only 1 or 2.
    const bool roundHalfUp = q.fieldByName(QStringLiteral("方式")).asFloat() == 1; // any other value is 2
    q.close();
    automaticChange.setItemIndex(automatic ? 0 : 1);
    roundingRule.setItemIndex(roundHalfUp ? 0 : 1);
}

void Tcanshu::save() {
    const QString automatic = automaticChange.itemIndex() == 0 ? QStringLiteral("是") : QStringLiteral("否");
    const int rounding = roundingRule.itemIndex() == 0 ? 1 : 2;
    // The update has no where clause, so every row of 自动变卡 gets the same two values.
    dm_.ADOall.execWith(QStringLiteral("update 自动变卡 set 自动变卡=?,方式=?"), {automatic, rounding});
    shell().message(QStringLiteral("参数修改成功！"), QStringLiteral("提示"), kit::Icon::Information);
}

} // namespace members
