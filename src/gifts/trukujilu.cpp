#include "gifts/trukujilu.h"

#include "kit/gridexport.h"

namespace gifts {

Trukujilu::Trukujilu(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Trukujilu"), QStringLiteral("礼品入库历史记录"), Kind::Dialog),
      dateGroup(*this, QStringLiteral("dateGroup"), QStringLiteral("按入库日期查询"), kit::Box::Kind::Row),
      dateFrom(*this, QStringLiteral("dateFrom")),
      dateTo(*this, QStringLiteral("dateTo")),
      dateQueryButton(*this, QStringLiteral("dateQueryButton"), QStringLiteral("查询")),
      giftGroup(*this, QStringLiteral("giftGroup"), QStringLiteral("按礼品查询"), kit::Box::Kind::Row),
      giftName(*this, QStringLiteral("giftName")),
      unit(*this, QStringLiteral("unit")),
      giftQueryButton(*this, QStringLiteral("giftQueryButton"), QStringLiteral("查询")),
      showAllButton(*this, QStringLiteral("showAllButton"), QStringLiteral("显示全部")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      historyGrid(*this, QStringLiteral("historyGrid"), dm.ADOQuery20),
      dm_(dm) {
    kit::Box& top = layout().box(kit::Box::Kind::Row);
    dateGroup.content()
        .text(QStringLiteral("日期从"))
        .add(dateFrom)
        .text(QStringLiteral("到"))
        .add(dateTo)
        .add(dateQueryButton);
    top.add(dateGroup);
    giftGroup.content()
        .text(QStringLiteral("礼品名称"))
        .add(giftName)
        .text(QStringLiteral("包装单位"))
        .add(unit)
        .add(giftQueryButton);
    top.add(giftGroup);
    layout().add(historyGrid);
    layout().box(kit::Box::Kind::Row).stretch().add(showAllButton).add(exportButton).add(exitButton).stretch();

    std::vector<kit::DataGrid::Column> columns;
    for (const char* field : {"礼品名称", "单位", "数量", "日期", "需要积分", "备注", "经手人"})
        columns.push_back({QString::fromUtf8(field)});
    historyGrid.setColumns(std::move(columns));
    historyGrid.titleClick = kit::DataGrid::TitleClick::Sort;
    historyGrid.setHint(QStringLiteral("单击列头可实现排序"));

    // The lists come from the records, so a gift no longer in store is still
    // offered while it has deliveries.
    giftName.onDropDown = [this] {
        giftName.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select distinct 礼品名称 from 礼品入库记录"),
                                         QStringLiteral("礼品名称")));
    };
    unit.onDropDown = [this] {
        unit.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select distinct 单位 from 礼品入库记录"),
                                     QStringLiteral("单位")));
    };

    onShow = [this] { show(); };
    dateQueryButton.onClick = [this] { queryByDate(); };
    giftQueryButton.onClick = [this] { queryByGift(); };
    showAllButton.onClick = [this] { showAll(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), historyGrid, QStringLiteral("礼品入库历史记录")); };
    exitButton.onClick = [this] { close(); };
}

void Trukujilu::show() {
    dateFrom.setDate(QDate::currentDate());
    dateTo.setDate(QDate::currentDate());
    giftName.setText(QString());
    unit.setText(QString());
    showAll();
}

void Trukujilu::showAll() { dm_.ADOQuery20.openWith(QStringLiteral("select * from 礼品入库记录 order by 日期")); }

void Trukujilu::queryByDate() {
    // Both days included; a start after the end finds nothing.
    dm_.ADOQuery20.openWith(QStringLiteral("select * from 礼品入库记录 where 日期 between ? and ? order by 日期"),
                            {dateFrom.date(), dateTo.date()});
}

void Trukujilu::queryByGift() {
    // Name and unit must both match; an empty field matches only an empty value.
    dm_.ADOQuery20.openWith(QStringLiteral("select * from 礼品入库记录 where 礼品名称=? and 单位=? order by 日期"),
                            {giftName.text(), unit.text()});
}

}  // namespace gifts
