/*
 * Lists rows of the 礼品 table through ADOQuery18, which the grid shows and StockFooter totals.
 * Opening the dialog clears both fields and lists every gift; 查询 lists one gift only when name and
 * unit are both filled in. 删除 deletes the current row's gift after a confirmation, then drops that
 * row from the list already read. The drop-down lists are read at each drop-down through the
 * separate ADOall query, so they leave the grid's rows as they are.
 */
#include "gifts/tkucunchaxun.h"

#include "kit/gridexport.h"

namespace gifts {

// footer_ is declared after stockGrid, so it is built once the grid exists and destroyed before
// it; its listener on the grid's query needs that order.
Tkucunchaxun::Tkucunchaxun(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Tkucunchaxun"), QStringLiteral("礼品库存查询"), Kind::Dialog),
      queryGroup(*this, QStringLiteral("queryGroup"), QStringLiteral("按礼品查询")),
      giftName(*this, QStringLiteral("giftName")),
      unit(*this, QStringLiteral("unit")),
      queryButton(*this, QStringLiteral("queryButton"), QStringLiteral("查询")),
      showAllButton(*this, QStringLiteral("showAllButton"), QStringLiteral("显示全部")),
      deleteButton(*this, QStringLiteral("deleteButton"), QStringLiteral("删除")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("全部库存礼品列表")),
      stockGrid(*this, QStringLiteral("stockGrid"), dm.ADOQuery18),
      dm_(dm),
      footer_(stockGrid) {
    queryGroup.content()
        .box(kit::Box::Kind::Row)
        .text(QStringLiteral("礼品名"))
        .add(giftName)
        .text(QStringLiteral("包装单位"))
        .add(unit);
    layout().add(queryGroup);
    layout()
        .box(kit::Box::Kind::Row)
        .stretch()
        .add(queryButton)
        .add(showAllButton)
        .add(deleteButton)
        .add(exportButton)
        .add(exitButton)
        .stretch();
    listGroup.content().add(stockGrid);
    layout().add(listGroup);
    stockGrid.visibleRows = 15;
    exportButton.setHint(QStringLiteral("将数据导出到EXCEL文件！"));

    giftName.onDropDown = [this] {
        giftName.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select distinct 礼品名称 from 礼品"),
                                         QStringLiteral("礼品名称")));
    };
    unit.onDropDown = [this] {
        unit.setItems(
            db::readColumn(dm_.ADOall, QStringLiteral("select distinct 单位 from 礼品"), QStringLiteral("单位")));
    };
    onShow = [this] { show(); };
    queryButton.onClick = [this] { query(); };
    showAllButton.onClick = [this] { showAll(); };
    deleteButton.onClick = [this] { deleteGift(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), stockGrid, QStringLiteral("礼品库存信息")); };
    exitButton.onClick = [this] { close(); };
}

void Tkucunchaxun::show() {
    giftName.setText(QString());
    unit.setText(QString());
    showAll();
}

// Sorted by name, then unit, as the query by gift is.
void Tkucunchaxun::showAll() { dm_.ADOQuery18.openWith(QStringLiteral("select * from 礼品 order by 礼品名称, 单位")); }

void Tkucunchaxun::query() {
    // The gift is matched on name and unit exactly, so an empty field would only match an empty
    // value.
    if (giftName.text().isEmpty() || unit.text().isEmpty()) {
        shell().message(QStringLiteral("请输入正确的礼品名称和包装单位！"), QStringLiteral("提示"), kit::Icon::Error);
        return;
    }
    dm_.ADOQuery18.openWith(QStringLiteral("select * from 礼品 where 礼品名称=? and 单位=? order by 礼品名称, 单位"),
                            {giftName.text(), unit.text()});
}

void Tkucunchaxun::deleteGift() {
    db::Query& q = dm_.ADOQuery18;
    // An empty list, or a cursor past the last row, leaves no gift to delete.
    if (q.isEmpty() || q.eof()) return;
    const QString name = q.fieldByName(QStringLiteral("礼品名称")).asString();
    const QString giftUnit = q.fieldByName(QStringLiteral("单位")).asString();
    if (shell().message(QStringLiteral("确实删除该礼品库存？该操作不可恢复！请谨慎操作！"), QStringLiteral("提示"),
                        kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    // The gift is one row per name and unit; its records stay.
    if (!attempt([&] {
            // Name and unit were read before the question, from the row under the cursor; when
            // attempt returns false, the list is left as it was.
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOConnection1.exec(QStringLiteral("delete from 礼品 where 礼品名称=? and 单位=?"), {name, giftUnit});
            tx.commit();
        }))
        return;
    q.removeCurrentRow(); // the same list without the gift, nothing read again
    shell().message(QStringLiteral("库存礼品删除成功！"), QStringLiteral("提示"), kit::Icon::Information);
}

} // namespace gifts
