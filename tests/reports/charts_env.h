#pragma once
// The reports program with builders for the rows the business charts read:
// journal rows, consumption rows and members with an issue date.

#include "reports/tjingyingtongji.h"
#include "reports_env.h"

struct ChartsEnv : ReportsEnv {
    void journal(const QString& card, const QString& reason, double points, const QString& date,
                 const QString& time = QStringLiteral("10:00:00")) {
        conn().exec("insert into 流水记录 (编号, 会员卡号, 会员姓名, 增减积分, 增减原因, 日期, 时间, 经手人) "
                    "values (?, ?, '会员', ?, ?, ?, ?, '0001')",
                    {QStringLiteral("%1").arg(++serial, 10, 10, QLatin1Char('0')), card, points, reason, date, time});
    }
    void consumption(const QString& reason, double amount, const QString& date) {
        conn().exec("insert into 消费记录 (编号, 会员卡号, 会员姓名, 商品, 消费金额, 增减原因, 日期, 时间, 经手人) "
                    "values ('0000000001', '1001', '会员', '咖啡', ?, ?, ?, '10:00:00', '0001')",
                    {amount, reason, date});
    }
    void member(const QString& card, const QString& category, const QString& issued, double points = 0) {
        conn().exec("insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 积分, 起用日期) values (?, ?, '会员', ?, ?)",
                    {card, category, points, issued});
    }
    void category(const QString& name) {
        conn().exec("insert into 卡类别 (卡类别, 积分比例) values (?, 1)", {name});
    }

    // Opened from the menu, as the operator does.
    reports::Tjingyingtongji& openCharts() {
        main().menuItem("查询报表", "经营统计图表")->click();
        return dynamic_cast<reports::Tjingyingtongji&>(*shell.childWindow("经营统计图表"));
    }

    int serial = 0;
};

// One row of a figures table from its first figure on: the twelve months
// and the total.
inline QStringList figuresRow(const kit::StringGrid& grid, int row) {
    QStringList cells;
    for (int col = 1; col < grid.colCount(); ++col) cells << grid.cell(col, row);
    return cells;
}

// Twelve months given as "month:value" pairs (the others "0") and the total.
inline QStringList months(std::initializer_list<std::pair<int, const char*>> given, const char* total) {
    QStringList cells(12, QStringLiteral("0"));
    for (const auto& [month, value] : given) cells[month - 1] = QString::fromUtf8(value);
    cells << QString::fromUtf8(total);
    return cells;
}
