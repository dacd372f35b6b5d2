/*
 * Manages card categories on one screen. The left form adds a category, and the grid on the right
 * lists every row of 卡类别 through the shared ADOQuery4. The buttons hand the selected row to the
 * modify dialog or delete it. Adding refuses an empty or existing name, lets CategoryForm's
 * checkNumbers validate the numbers with no old bounds, and inserts in a transaction; the form is
 * then reset and the list reread. Name lookups and writes go through the shared ADOall query.
 */
#include "members/tleibie.h"

#include "db/error.h"
#include "kit/shell.h"

namespace members {

namespace {
const QString kListSql = QStringLiteral("select * from 卡类别");
}

Tleibie::Tleibie(kit::Shell& shell, db::TDM1& dm, Tkaleibiexiugai& modifyDialog)
    : CategoryForm(shell, dm, QStringLiteral("Tleibie"), QStringLiteral("会员卡类别设置"), Kind::Child),
      modifyButton(*this, QStringLiteral("modifyButton"), QStringLiteral("修改卡类别")),
      deleteButton(*this, QStringLiteral("deleteButton"), QStringLiteral("删除卡类别")),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("卡类别列表")),
      categoryGrid(*this, QStringLiteral("categoryGrid"), dm.ADOQuery4),
      modifyDialog_(modifyDialog) {
    position = std::make_pair(20, 0);
    minimizeButton = true;

    kit::Box& row = layout().box(kit::Box::Kind::Row);
    kit::Box& left = row.box(kit::Box::Kind::Column);
    left.add(detailsGroup);
    left.box(kit::Box::Kind::Row).add(saveButton).add(exitButton).add(modifyButton).add(deleteButton);
    left.stretch();
    row.add(listGroup);
    listGroup.content().add(categoryGrid);
    categoryGrid.rowSelect = true;
    categoryGrid.titleClick = kit::DataGrid::TitleClick::None;

    // The form is reset and the list reread on each showing, so changes made while the screen was
    // hidden appear.
    onShow = [this] {
        resetFields();
        reloadList();
        categoryName.setFocus();
        readBoundsSwitch();
    };
    // Leaving the name field warns about a taken name at once; save repeats the test before
    // inserting.
    categoryName.onExit = [this] { nameExit(); };
    saveButton.onClick = [this] { save(); };
    exitButton.onClick = [this] { close(); };
    modifyButton.onClick = [this] { modifySelected(); };
    deleteButton.onClick = [this] { deleteSelected(); };
}

void Tleibie::resetFields() {
    categoryName.clear();
    lowerBound.clear();
    upperBound.clear();
    ratio.setText(QStringLiteral("1"));
    allowGifts.setChecked(true);
    allowCash.setChecked(true);
}

void Tleibie::reloadList() { dm_.ADOQuery4.openWith(kListSql); }

bool Tleibie::nameExists(const QString& name) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 卡类别 where 卡类别=?"), {name});
    const bool found = q.recordCount() > 0;
    // ADOall is shared, so it is closed as soon as the count is known.
    q.close();
    return found;
}

void Tleibie::refuseExistingName() {
    shell().message(QStringLiteral("该卡类别名称已经存在！请重新设定一个新的卡类别名称！"), kNoticeCaption,
                    kit::Icon::Error);
    categoryName.clear();
    categoryName.setFocus();
}

void Tleibie::nameExit() {
    if (nameExists(categoryName.text())) refuseExistingName();
}

void Tleibie::save() {
    if (categoryName.text().isEmpty()) {
        refuse(QStringLiteral("卡类别名称不能为空！"), categoryName);
        return;
    }
    // An empty ratio takes the default 1 before the numbers are checked.
    if (ratio.text().isEmpty()) ratio.setText(QStringLiteral("1"));
    if (nameExists(categoryName.text())) {
        refuseExistingName();
        return;
    }
    // A new category has no stored bounds of its own, so no old bounds are passed to the range
    // test.
    const std::optional<CategoryValues> v = checkNumbers(std::nullopt);
    if (!v) return;

    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(
                QStringLiteral("insert into 卡类别(卡类别,积分比例,允许兑换礼品,允许返现金,自动变卡下限,自动变卡上限) "
                               "values (?,?,?,?,?,?)"),
                {v->name, v->ratio, v->gifts, v->cash, v->lower, v->upper});
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("新增卡类别成功！"), kNoticeCaption, kit::Icon::Information);
    resetFields();
    reloadList();
    categoryName.setFocus();
}

void Tleibie::modifySelected() {
    db::Query& q = dm_.ADOQuery4;
    // An empty list has no selected row to hand over.
    if (q.recordCount() == 0) return;
    Tkaleibiexiugai& d = modifyDialog_;
    d.categoryName.setText(q.fieldByName(QStringLiteral("卡类别")).asString());
    d.ratio.setText(q.fieldByName(QStringLiteral("积分比例")).asString());
    d.allowGifts.setChecked(q.fieldByName(QStringLiteral("允许兑换礼品")).asBoolean());
    d.allowCash.setChecked(q.fieldByName(QStringLiteral("允许返现金")).asBoolean());
    // The stored bounds are kept twice: as the old bounds that the dialog's range test leaves out,
    // and as editable text.
    d.oldLower = q.fieldByName(QStringLiteral("自动变卡下限")).asString();
    d.oldUpper = q.fieldByName(QStringLiteral("自动变卡上限")).asString();
    d.lowerBound.setText(d.oldLower);
    d.upperBound.setText(d.oldUpper);
    // The dialog reopens ADOQuery4 itself after a successful save, so the list is not reread here.
    shell().showModal(d);
}

void Tleibie::deleteSelected() {
    db::Query& q = dm_.ADOQuery4;
    if (q.recordCount() == 0) return;
    if (shell().message(QStringLiteral("确实删除当前会员类别？该操作不可恢复！"), QStringLiteral("删除提示"),
                        kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    // Only the category row goes; members keep the name they hold.
    const QString name = q.fieldByName(QStringLiteral("卡类别")).asString();
    // The rowid subquery with limit 1 deletes a single row, even when several rows carry the same
    // name.
    dm_.ADOall.execWith(
        QStringLiteral("delete from 卡类别 where rowid=(select rowid from 卡类别 where 卡类别=? limit 1)"), {name});
    reloadList();
    shell().message(QStringLiteral("删除当前会员类别成功！"), kNoticeCaption, kit::Icon::Information);
}

} // namespace members
