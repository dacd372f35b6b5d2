/*
 * Builds the gift picker over the shared query ADOQuery22 and shows it modally. pick reopens the
 * query and moves it to the asked gift. After an OK, the caller reads the chosen gift from the
 * query's current row; choose only sets OK and closes.
 */
#include "points/txuanzelipin.h"

#include "kit/shell.h"

namespace points {

Txuanzelipin::Txuanzelipin(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Txuanzelipin"), QStringLiteral("选择礼品"), Kind::Dialog),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("请双击选中的礼品")),
      giftList(*this, QStringLiteral("giftList"), dm.ADOQuery22),
      dm_(dm) {
    layout().add(listGroup);
    listGroup.content().add(giftList);
    giftList.rowSelect = true;
    // Title clicks do nothing, so the list keeps the name-then-unit order that pick's query sets.
    giftList.titleClick = kit::DataGrid::TitleClick::None;
    giftList.setColumns({{QStringLiteral("礼品名称"), QStringLiteral("礼品名称"), 200},
                         {QStringLiteral("单位"), QStringLiteral("单位"), 70},
                         {QStringLiteral("数量"), QStringLiteral("库存数量"), 70},
                         {QStringLiteral("需要积分"), QStringLiteral("需要积分"), 80}});
    onShow = [this] { giftList.setFocus(); };
    giftList.onDoubleClick = [this] { choose(); };
    giftList.onEnter = [this] { choose(); };
}

void Txuanzelipin::choose() {
    // An empty list has nothing to choose.
    if (dm_.ADOQuery22.recordCount() == 0) return;
    modalResult = kit::ModalResult::Ok;
    close();
}

bool Txuanzelipin::pick(const QString& name, const QString& unit) {
    db::Query& q = dm_.ADOQuery22;
    // Reopening on every pick brings in gifts and stock changed since the last one.
    q.openWith(QStringLiteral("select * from 礼品 order by 礼品名称,单位"));
    if (!name.isEmpty()) {
        // Scans in order and stops at the first row matching both name and unit, leaving it as the
        // current row.
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("礼品名称")).asString() == name &&
                q.fieldByName(QStringLiteral("单位")).asString() == unit)
                break;
        if (q.eof()) q.first(); // no longer in store
    }
    // Any close other than choose's OK counts as no choice, and the query then stays on whatever
    // row was last current.
    return shell().showModal(*this) == kit::ModalResult::Ok;
}

} // namespace points
