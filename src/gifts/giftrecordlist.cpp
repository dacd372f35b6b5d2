#include "gifts/giftrecordlist.h"

#include "kit/gridexport.h"

namespace gifts {

GiftRecordList::GiftRecordList(kit::Shell& shell, db::TDM1& dm, Description d)
    : kit::Form(shell, d.className, d.caption, Kind::Dialog),
      dateGroup(*this, QStringLiteral("dateGroup"), d.dateGroup),
      dateFrom(*this, QStringLiteral("dateFrom")),
      dateTo(*this, QStringLiteral("dateTo")),
      dateQueryButton(*this, QStringLiteral("dateQueryButton"), QStringLiteral("查询")),
      giftGroup(*this, QStringLiteral("giftGroup"), QStringLiteral("按礼品查询")),
      giftName(*this, QStringLiteral("giftName")),
      unit(*this, QStringLiteral("unit")),
      giftQueryButton(*this, QStringLiteral("giftQueryButton"), QStringLiteral("查询")),
      showAllButton(*this, QStringLiteral("showAllButton"), QStringLiteral("显示全部")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      historyGrid(*this, QStringLiteral("historyGrid"), d.query),
      dm_(dm),
      table_(d.table),
      exportName_(d.caption) {
    // Each group: its two fields one under the other, wide enough for a
    // gift's name, and its query button below them.
    kit::Box& top = layout().box(kit::Box::Kind::Row);
    dateGroup.content()
        .box(kit::Box::Kind::Fields)
        .add(dateFrom, QStringLiteral("日期从"))
        .add(dateTo, QStringLiteral("到"));
    dateGroup.content().box(kit::Box::Kind::Row).stretch().add(dateQueryButton);
    top.add(dateGroup);
    giftGroup.content()
        .box(kit::Box::Kind::Fields)
        .add(giftName, QStringLiteral("礼品名称"))
        .add(unit, QStringLiteral("包装单位"));
    giftGroup.content().box(kit::Box::Kind::Row).stretch().add(giftQueryButton);
    top.add(giftGroup);
    layout().add(historyGrid);
    layout().box(kit::Box::Kind::Row).stretch().add(showAllButton).add(exportButton).add(exitButton).stretch();

    std::vector<kit::DataGrid::Column> shown;
    for (const auto& [field, width] : d.columns) shown.push_back({QString::fromUtf8(field), {}, width});
    historyGrid.setColumns(std::move(shown));
    historyGrid.titleClick = kit::DataGrid::TitleClick::Sort;
    historyGrid.setHint(QStringLiteral("单击列头可实现排序"));

    // The lists come from the records, so a gift no longer in store is still
    // offered while it has records.
    giftName.onDropDown = [this] { giftName.setItems(distinct(QStringLiteral("礼品名称"))); };
    unit.onDropDown = [this] { unit.setItems(distinct(QStringLiteral("单位"))); };

    onShow = [this] { show(); };
    dateQueryButton.onClick = [this] { queryByDate(); };
    giftQueryButton.onClick = [this] { queryByGift(); };
    showAllButton.onClick = [this] { showAll(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), historyGrid, exportName_); };
    exitButton.onClick = [this] { close(); };
}

QStringList GiftRecordList::distinct(const QString& column) {
    // One index seek per distinct value, not a read of every record: the
    // histories grow by a row per gift handed out. Table and column are the
    // program's own names, never typed text.
    return db::readDistinct(dm_.ADOall, table_, column);
}

void GiftRecordList::show() {
    dateFrom.setDate(QDate::currentDate());
    dateTo.setDate(QDate::currentDate());
    giftName.setText(QString());
    unit.setText(QString());
    showAll();
}

void GiftRecordList::showAll() {
    historyGrid.query().openWith(QStringLiteral("select * from %1 order by 日期").arg(table_));
}

void GiftRecordList::queryByDate() {
    // Both days included; a start after the end finds nothing.
    historyGrid.query().openWith(
        QStringLiteral("select * from %1 where 日期 between ? and ? order by 日期").arg(table_),
        {dateFrom.date(), dateTo.date()});
}

void GiftRecordList::queryByGift() {
    // Name and unit must both match; an empty field matches only an empty value.
    historyGrid.query().openWith(
        QStringLiteral("select * from %1 where 礼品名称=? and 单位=? order by 日期").arg(table_),
        {giftName.text(), unit.text()});
}

} // namespace gifts
