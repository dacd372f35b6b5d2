#include "gifts/tlipinjilu.h"

#include "kit/gridexport.h"

namespace gifts {

Tlipinjilu::Tlipinjilu(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Tlipinjilu"), QStringLiteral("礼品使用历史记录"), Kind::Dialog),
      dateGroup(*this, QStringLiteral("dateGroup"), QStringLiteral("按使用日期查询")),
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
      historyGrid(*this, QStringLiteral("historyGrid"), dm.ADOQuery19),
      dm_(dm) {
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

    // Widths that fit the dialog's width with room for a whole document number.
    const std::pair<const char*, int> columns[] = {{"单据号", 130},   {"会员卡号", 75}, {"会员姓名", 65},
                                                   {"礼品名称", 110}, {"单位", 40},     {"数量", 40},
                                                   {"日期", 85},      {"经手人", 55}};
    std::vector<kit::DataGrid::Column> shown;
    for (const auto& [field, width] : columns) shown.push_back({QString::fromUtf8(field), {}, width});
    historyGrid.setColumns(std::move(shown));
    historyGrid.titleClick = kit::DataGrid::TitleClick::Sort;
    historyGrid.setHint(QStringLiteral("单击列头可实现排序"));

    // The lists come from the records, so a gift no longer in store is still
    // offered while it has redemptions.
    giftName.onDropDown = [this] {
        giftName.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select distinct 礼品名称 from 礼品使用记录"),
                                         QStringLiteral("礼品名称")));
    };
    unit.onDropDown = [this] {
        unit.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select distinct 单位 from 礼品使用记录"),
                                     QStringLiteral("单位")));
    };

    onShow = [this] { show(); };
    dateQueryButton.onClick = [this] { queryByDate(); };
    giftQueryButton.onClick = [this] { queryByGift(); };
    showAllButton.onClick = [this] { showAll(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), historyGrid, QStringLiteral("礼品使用历史记录")); };
    exitButton.onClick = [this] { close(); };
}

void Tlipinjilu::show() {
    dateFrom.setDate(QDate::currentDate());
    dateTo.setDate(QDate::currentDate());
    giftName.setText(QString());
    unit.setText(QString());
    showAll();
}

void Tlipinjilu::showAll() { dm_.ADOQuery19.openWith(QStringLiteral("select * from 礼品使用记录 order by 日期")); }

void Tlipinjilu::queryByDate() {
    // Both days included; a start after the end finds nothing.
    dm_.ADOQuery19.openWith(QStringLiteral("select * from 礼品使用记录 where 日期 between ? and ? order by 日期"),
                            {dateFrom.date(), dateTo.date()});
}

void Tlipinjilu::queryByGift() {
    // Name and unit must both match; an empty field matches only an empty value.
    dm_.ADOQuery19.openWith(QStringLiteral("select * from 礼品使用记录 where 礼品名称=? and 单位=? order by 日期"),
                            {giftName.text(), unit.text()});
}

} // namespace gifts
