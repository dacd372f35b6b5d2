/*
 * Builds the history list windows: one LossHistory form with a quick-search row over a grid bound
 * to a shared query, set up by a Texts bundle that each subclass fills in. find and showAll reopen
 * that query with a statement built from Texts.table. The grid shows whatever the query holds, so
 * openLossRecordsOf and openAllLossRecords fill ADOQuery9 first and then open the window by kind
 * and caption. Showing the form only resets the search controls.
 */
#include "loss/losshistory.h"

#include "kit/gridexport.h"

namespace loss {

namespace {
// Both formal-history openers pass this one caption, so a second opening finds the window it
// opened before rather than adding another.
const QString kFormalCaption = QStringLiteral("全部挂失历史记录");
} // namespace

LossHistory::LossHistory(kit::Shell& shell, db::Query& list, const QString& caption, Texts texts)
    : kit::Form(shell, texts.className, caption, Kind::Child),
      quickSearch(*this, QStringLiteral("quickSearch"), QStringLiteral("快速查找"), kit::Box::Kind::Row),
      searchColumn(*this, QStringLiteral("searchColumn")),
      searchValue(*this, QStringLiteral("searchValue")),
      findButton(*this, QStringLiteral("findButton"), QStringLiteral("查找")),
      showAllButton(*this, QStringLiteral("showAllButton"), QStringLiteral("显示全部")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      closeButton(*this, QStringLiteral("closeButton"), QStringLiteral("退出")),
      listBox(*this, QStringLiteral("listBox"), QStringLiteral("全部挂失历史记录")),
      grid(*this, QStringLiteral("grid"), list),
      list_(list),
      texts_(std::move(texts)) {
    // Only the left edge and the least width vary by history: 100 and 880 for the verbal list, 180
    // and 640 for the formal one.
    position = std::make_pair(texts_.left, 0);
    minimumSize = std::make_pair(texts_.width, 0);
    minimizeButton = true;

    // The top row holds the quick-search group, then the three buttons and a stretch after them;
    // the list group with the grid goes below it.
    kit::Box& top = layout().box(kit::Box::Kind::Row);
    top.add(quickSearch);
    quickSearch.content().add(searchColumn).text(QStringLiteral("=")).add(searchValue).add(findButton);
    top.add(showAllButton).add(exportButton).add(closeButton).stretch();
    layout().add(listBox);
    listBox.content().add(grid);

    // The column's name goes into the statement: only the listed ones.
    searchColumn.setEditable(false);
    // The grid's columns are gridColumns in their given order, each named by its field alone.
    std::vector<kit::DataGrid::Column> columns;
    for (const QString& field : texts_.gridColumns) columns.push_back({field});
    grid.setColumns(std::move(columns));
    grid.rowSelect = true;
    grid.visibleRows = 20;
    grid.titleClick = kit::DataGrid::TitleClick::Sort;
    grid.setHint(QStringLiteral("单击列头可实现排序"));

    // Each showing resets the search to the first listed column with an empty value; the query is
    // left as the opener set it.
    onShow = [this] {
        searchColumn.setItems(texts_.searchColumns);
        searchColumn.setItemIndex(0);
        searchValue.clear();
    };
    searchValue.onEnter = [this] { find(); };
    findButton.onClick = [this] { find(); };
    showAllButton.onClick = [this] { showAll(); };
    // Exports the grid's current rows under the history's default file name, with the success
    // message and its caption.
    exportButton.onClick = [this] {
        kit::exportGrid(this->shell(), grid, texts_.exportName, QStringLiteral("倒出数据成功！"),
                        QStringLiteral("提示！"));
    };
    closeButton.onClick = [this] { close(); };
}

// The column name is spliced into the SQL text, so only a listed column is accepted; any other
// text, such as an empty one, makes this do nothing. The value is bound: column 会员卡号 and value
// 1001 give select * from 口头挂失记录 where 会员卡号 = ? with 1001 bound.
void LossHistory::find() {
    const QString column = searchColumn.text();
    if (!texts_.searchColumns.contains(column)) return;
    // An exact match: an empty value finds the records whose field is empty text.
    list_.openWith(QStringLiteral("select * from %1 where %2 = ?").arg(texts_.table, column), {searchValue.text()});
}

// Reopens the shared query over the whole table; the grid is bound to it, so the rows refresh and
// the caption stays as it was.
void LossHistory::showAll() { list_.openWith(QStringLiteral("select * from %1 ").arg(texts_.table)); }

// The verbal history reads ADOQuery10 and searches by card number or member name.
Tkoutoujilu::Tkoutoujilu(kit::Shell& shell, db::TDM1& dm, const QString& caption)
    : LossHistory(shell, dm.ADOQuery10, caption,
                  {QStringLiteral("Tkoutoujilu"),
                   QStringLiteral("口头挂失记录"),
                   {QStringLiteral("会员卡号"), QStringLiteral("会员姓名")},
                   {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("口头挂失日期"),
                    QStringLiteral("口头挂失时间"), QStringLiteral("挂失经手人"), QStringLiteral("取消挂失日期"),
                    QStringLiteral("取消挂失时间"), QStringLiteral("取消挂失经手人")},
                   QStringLiteral("会员卡口头挂失历史记录"),
                   100,
                   880}) {}

// The formal history reads ADOQuery9, the query the two functions below fill before opening it. It
// searches by old card, new card or name.
Tguashilishi::Tguashilishi(kit::Shell& shell, db::TDM1& dm, const QString& caption)
    : LossHistory(
          shell, dm.ADOQuery9, caption,
          {QStringLiteral("Tguashilishi"),
           QStringLiteral("挂失记录"),
           {QStringLiteral("旧卡号"), QStringLiteral("新卡号"), QStringLiteral("会员姓名")},
           {QStringLiteral("旧卡号"), QStringLiteral("新卡号"), QStringLiteral("会员姓名"), QStringLiteral("原有积分"),
            QStringLiteral("日期"), QStringLiteral("时间"), QStringLiteral("经手人")},
           // A file name cannot hold "/": the full-width slash reads the same.
           QStringLiteral("会员卡正式挂失／换卡历史记录"),
           180,
           640}) {}

// The query is set before the window opens, so a window that is already open shows this card's
// records too.
void openLossRecordsOf(db::TDM1& dm, app::TMAIN& main, const QString& oldCard) {
    dm.ADOQuery9.openWith(QStringLiteral("select * from 挂失记录 where 旧卡号=?"), {oldCard});
    main.openWindow(QStringLiteral("Tguashilishi"), kFormalCaption);
}

void openAllLossRecords(db::TDM1& dm, app::TMAIN& main) {
    dm.ADOQuery9.openWith(QStringLiteral("select * from 挂失记录 "));
    main.openWindow(QStringLiteral("Tguashilishi"), kFormalCaption);
}

} // namespace loss
