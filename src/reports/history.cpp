/*
 * Builds the two history screens on one base form. History owns the condition controls, the grid
 * over a query of DM1 and the footer, and each subclass passes in its table, columns, report
 * layout and left position as Texts. runQuery builds a select from the checkboxes and conditions
 * and reopens the shared query, and a listener on that query rebuilds the footer when its rows
 * change. Printing and export read the same query, so they show the rows as they are currently
 * filtered and sorted. Txiangxijilu adds a delete that takes a journal row's points back inside
 * one transaction.
 */
#include "reports/history.h"

#include "db/numtext.h"
#include "kit/gridexport.h"
#include "points/journal.h"

namespace reports {

namespace {
// Turns a UTF-8 literal into a QString, for the Chinese column names that are compared and listed
// below.
QString s(const char* text) { return QString::fromUtf8(text); }
} // namespace

History::History(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, db::Query& list, const QString& caption,
                 Texts texts, Clock clock)
    : kit::Form(shell, texts.className, caption, Kind::Child),
      dateBox(*this, QStringLiteral("dateBox"), QStringLiteral("日期条件"), kit::Box::Kind::Row),
      fromDate(*this, QStringLiteral("fromDate")),
      toDate(*this, QStringLiteral("toDate")),
      otherBox(*this, QStringLiteral("otherBox"), QStringLiteral("其他条件"), kit::Box::Kind::Row),
      conditionField(*this, QStringLiteral("conditionField")),
      conditionValue(*this, QStringLiteral("conditionValue")),
      allDates(*this, QStringLiteral("allDates"), QStringLiteral("查询全部日期")),
      allOther(*this, QStringLiteral("allOther"), QStringLiteral("查询全部其他条件")),
      queryButton(*this, QStringLiteral("queryButton"), QStringLiteral("开始查询")),
      printButton(*this, QStringLiteral("printButton"), QStringLiteral("打印")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      closeButton(*this, QStringLiteral("closeButton"), QStringLiteral("退出")),
      grid(*this, QStringLiteral("grid"), list),
      dm_(dm),
      main_(main),
      list_(list),
      texts_(std::move(texts)),
      clock_(std::move(clock)) {
    // The horizontal position comes from Texts.left: 0 for the points history and 100 for the
    // consumption records.
    position = std::make_pair(texts_.left, 0);
    minimumSize = std::make_pair(900, 0);
    minimizeButton = true;

    // The column's name goes into the statement: only the two listed ones.
    conditionField.setEditable(false);
    std::vector<kit::DataGrid::Column> columns;
    for (const QString& field : texts_.gridColumns) columns.push_back({field});
    grid.setColumns(std::move(columns));
    grid.rowSelect = true;
    grid.visibleRows = 20;
    grid.titleClick = kit::DataGrid::TitleClick::Sort;
    grid.setHint(QStringLiteral("单击列头可实现排序"));

    // The query is a reference into DM1 and lives longer than this form, so the destructor removes
    // this listener. A cursor move alone leaves the footer as it is; any other change rebuilds it.
    listenerId_ = list_.addListener([this](db::Query::Change change) {
        if (change != db::Query::Change::RowMoved) showFooter();
    });
    // Fills the footer once for whatever the query already holds when the form is built.
    showFooter();

    // Each showing resets the conditions to today and to everything. It queries the whole table
    // only when the window was opened with the menu caption. A window opened under another caption
    // keeps the rows its opener put into the query, as Tjifenchaxun's details button does.
    onShow = [this] {
        conditionField.setItems({QStringLiteral("会员卡号"), QStringLiteral("会员姓名")});
        conditionField.setItemIndex(0);
        conditionValue.clear();
        const QDate today = clock_().date();
        fromDate.setDate(today);
        toDate.setDate(today);
        allDates.setChecked(true);
        allOther.setChecked(true);
        if (this->caption() == texts_.menuCaption) runQuery();
    };
    queryButton.onClick = [this] { runQuery(); };
    printButton.onClick = [this] {
        if (!grid.readAllRows()) return; // a cancelled wait prints nothing
        QString failure;
        // A print failure is reported only when the shell gives a text with it; a false result
        // without text shows nothing.
        if (!this->shell().print(report(), true, &failure) && !failure.isEmpty())
            this->shell().message(failure, QStringLiteral("提示"), kit::Icon::Error);
    };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), grid, texts_.exportName); };
    closeButton.onClick = [this] { close(); };
}

History::~History() { list_.removeListener(listenerId_); }

void History::runQuery() {
    const QString field = conditionField.text();
    // The chosen field is matched against the two listed names before it is pasted into the
    // statement, so any other value simply drops the condition.
    const bool byField = !allOther.checked() && (field == s("会员卡号") || field == s("会员姓名"));
    const bool byDate = !allDates.checked();
    QString sql = QStringLiteral("select * from %1").arg(texts_.table);
    db::Params params;
    if (byField) {
        sql += QStringLiteral(" where (%1 = ?)").arg(field);
        params.push_back(conditionValue.text());
    }
    if (byDate) {
        // With 会员卡号 chosen and both dates set, the statement becomes "select * from T where (会员卡号
        // = ?)and(日期 between ? and ?)", with the card value, the start date and the end date bound
        // in that order.
        sql += byField ? QStringLiteral("and") : QStringLiteral(" where ");
        sql += QStringLiteral("(日期 between ? and ?)");
        // Both dates are bound as ISO yyyy-MM-dd text.
        params.push_back(fromDate.date().toString(Qt::ISODate));
        params.push_back(toDate.date().toString(Qt::ISODate));
    }
    // The shared query is reopened in place, and the grid over it and the footer listener follow
    // that change.
    run([&] { list_.openWith(sql, params); });
}

// Builds one footer cell per grid column: labels under the card, gift and goods columns, the row
// count under the name column, and sums under the money and points columns. Counts and sums appear
// only once the query reports itself complete, and a closed query sums to 0.
void History::showFooter() {
    QStringList footer;
    const db::Result& r = list_.result();
    for (const QString& column : texts_.gridColumns) {
        if (column == s("会员卡号"))
            footer << QStringLiteral("合计次数");
        else if (column == s("会员姓名"))
            footer << (list_.complete() ? QString::number(list_.fetchedCount()) : QString());
        else if (column == s("兑换礼品"))
            footer << QStringLiteral("合计");
        else if (column == s("商品"))
            footer << QStringLiteral("合计消费");
        else if (column == s("返现金") || column == s("增减积分") || column == s("消费金额"))
            footer << (list_.complete() ? db::numberText(list_.active() ? columnSum(r, column) : 0) : QString());
        else
            footer << QString();
    }
    grid.setFooter(footer);
}

// Each subclass constructor calls this after its own button exists, because History's constructor
// runs before that button is built.
void History::layOut(kit::Button* ownButton) {
    kit::Box& top = layout().box(kit::Box::Kind::Row);
    top.add(dateBox);
    dateBox.content().add(fromDate, QStringLiteral("日期从")).text(QStringLiteral("到")).add(toDate);
    top.add(otherBox);
    otherBox.content().add(conditionField).text(QStringLiteral("=")).add(conditionValue);
    top.box(kit::Box::Kind::Column).add(allDates).add(allOther);
    top.add(queryButton);
    if (ownButton) top.add(*ownButton);
    top.add(printButton).add(exportButton).add(closeButton).stretch();
    layout().add(grid);
}

// The printing date in the footer comes from the injected clock.
kit::ReportDocument History::report() const { return historyReport(texts_.report, list_, clock_()); }

// The points history: left position 0, and two sums in the printout, 返现金 on the left and 增减积分 on
// the right.
Txiangxijilu::Txiangxijilu(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, const QString& caption, Clock clock)
    : History(
          shell, dm, main, dm.ADOQuery8, caption,
          {QStringLiteral("Txiangxijilu"),
           QStringLiteral("流水记录"),
           QStringLiteral("会员积分增减历史记录"),
           {s("会员卡号"), s("会员姓名"), s("兑换礼品"), s("返现金"), s("增减积分"), s("增减原因"), s("日期"),
            s("时间"), s("经手人")},
           QStringLiteral("会员积分增减历史记录"),
           {QStringLiteral("会员积分增减历史记录"),
            {{s("序号"), {}, 8.5},
             {s("会员卡号"), s("会员卡号"), 27.5},
             {s("会员姓名"), s("会员姓名"), 18},
             {s("增减积分"), s("增减积分"), 15.9},
             {s("增减原因"), s("增减原因"), 16.9},
             {s("兑换礼品"), s("兑换礼品"), 18},
             {s("返现金"), s("返现金"), 14.3},
             {s("日期"), s("日期"), 19.6},
             {s("时间"), s("时间"), 20.1},
             {s("经手人"), s("经手人"), 14.8}},
            {{s("合计返现金："), s("返现金"), kit::Align::Left}, {s("合计积分："), s("增减积分"), kit::Align::Right}}},
           0},
          std::move(clock)),
      deleteButton(*this, QStringLiteral("deleteButton"), QStringLiteral("删除记录")) {
    layOut(&deleteButton);
    deleteButton.onClick = [this] { deleteSelected(); };
}

void Txiangxijilu::deleteSelected() {
    // Only the login whose operator number is 0001 may delete; any other login gets the message
    // and nothing changes.
    if (main_.currentLogin.operatorNumber != QStringLiteral("0001")) {
        shell().message(QStringLiteral("只有系统管理员有删除历史记录的权限！"), QStringLiteral("提示"),
                        kit::Icon::Error);
        return;
    }
    // Nothing happens without a current row: a closed or empty query, or a cursor past the last
    // row.
    if (!list_.active() || list_.isEmpty() || list_.eof()) return;
    if (shell().message(QStringLiteral("确实删除该历史记录？该操作不可恢复！请谨慎操作！"), QStringLiteral("提示"),
                        kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    // The selected row's values are read before anything changes: the points reversal uses 增减积分,
    // and the delete below matches the row on all five values.
    const double change = list_.fieldByName(s("增减积分")).asFloat();
    const QString card = list_.fieldByName(s("会员卡号")).asString();
    const QString number = list_.fieldByName(s("编号")).asString();
    const QString date = list_.fieldByName(s("日期")).asString();
    const QString time = list_.fieldByName(s("时间")).asString();
    // The balance, the consumption rows and the journal row change together.
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            points::reverseJournalPoints(dm_, card, change);
            // Every consumption row with the journal row's 编号 goes, not just one.
            dm_.ADOall.execWith(QStringLiteral("delete from 消费记录 where 编号=?"), {number});
            // Only the selected row, even if another row of the journal reads the same.
            dm_.ADOall.execWith(QStringLiteral("delete from 流水记录 where rowid in (select rowid from 流水记录 where "
                                               "编号=? and 会员卡号=? and 增减积分=? and coalesce(日期,'')=? and "
                                               "coalesce(时间,'')=? limit 1)"),
                                {number, card, change, date, time});
            tx.commit();
        }))
        return;
    // The list loses the row where it stands; nothing is read again.
    run([&] { list_.removeCurrentRow(); });
    shell().message(QStringLiteral("删除成功！如果是错误录入，请重新录入！"), QStringLiteral("提示"),
                    kit::Icon::Information);
}

// The consumption records have no button of their own and one right-aligned sum, so their printout
// gets an empty left cell before 合计金额.
Txiaofeijilu::Txiaofeijilu(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, const QString& caption, Clock clock)
    : History(
          shell, dm, main, dm.ADOQuery12, caption,
          {QStringLiteral("Txiaofeijilu"),
           QStringLiteral("消费记录"),
           QStringLiteral("查询会员消费记录"),
           {s("会员卡号"), s("会员姓名"), s("商品"), s("消费金额"), s("增减原因"), s("日期"), s("时间"), s("经手人")},
           QStringLiteral("会员消费记录"),
           {QStringLiteral("会员消费历史记录"),
            {{s("序号"), {}, 8.5},
             {s("会员卡号"), s("会员卡号"), 27.5},
             {s("会员姓名"), s("会员姓名"), 18},
             {s("商品"), s("商品"), 21.2},
             {s("消费金额"), s("消费金额"), 18},
             {s("增减原因"), s("增减原因"), 21.2},
             {s("日期"), s("日期"), 19},
             {s("时间"), s("时间"), 20.1},
             {s("经手人"), s("经手人"), 20.1}},
            {{s("合计金额："), s("消费金额"), kit::Align::Right}}},
           100},
          std::move(clock)) {
    layOut(nullptr);
}

} // namespace reports
