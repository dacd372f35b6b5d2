/*
 * Saves changes to an existing card category. The selected row's stored bounds are parsed as the
 * old bounds for CategoryForm's checkNumbers. The matching 卡类别 row is then updated in a
 * transaction, and ADOQuery4 is reopened so the category list shows the change.
 */
#include "members/tkaleibiexiugai.h"

#include "db/error.h"
#include "db/numtext.h"
#include "kit/shell.h"

namespace members {

Tkaleibiexiugai::Tkaleibiexiugai(kit::Shell& shell, db::TDM1& dm)
    : CategoryForm(shell, dm, QStringLiteral("Tkaleibiexiugai"), QStringLiteral("卡类别修改"), Kind::Dialog) {
    layout().add(detailsGroup);
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(exitButton).stretch();
    // The update finds the row by this name, so the name cannot be edited.
    categoryName.setReadOnly(true);

    onShow = [this] {
        readBoundsSwitch();
        ratio.setFocus();
    };
    saveButton.onClick = [this] { save(); };
    exitButton.onClick = [this] { close(); };
}

void Tkaleibiexiugai::save() {
    if (categoryName.text().isEmpty()) {
        refuse(QStringLiteral("卡类别名称不能为空！"), categoryName);
        return;
    }
    // Stored bounds are numbers; a missing one reads as 0.
    const OldBounds old{db::parseNumber(oldLower).value_or(0), db::parseNumber(oldUpper).value_or(0)};
    // Without checked values, nothing is written.
    const std::optional<CategoryValues> v = checkNumbers(old);
    if (!v) return;

    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(
                QStringLiteral("update 卡类别 set 自动变卡上限=?,积分比例=?,允许兑换礼品=?,允许返现金=?,"
                               "自动变卡下限=? where 卡类别=?"),
                {v->upper, v->ratio, v->gifts, v->cash, v->lower, v->name});
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("修改卡类别成功！"), kNoticeCaption, kit::Icon::Information);
    dm_.ADOQuery4.openWith(QStringLiteral("select * from 卡类别"));
    modalResult = kit::ModalResult::Ok;
    close();
}

} // namespace members
