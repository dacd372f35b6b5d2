#pragma once
// A started program with the reports installed on a date the test chooses,
// and small builders for the members and purchases the reminder reads.

#include "program_env.h"
#include "reports/install.h"
#include "reports/tshengri.h"

#include <QStringList>

struct ReportsEnv : testing_support::ProgramEnv {
    QDate today{2026, 5, 20};

    ReportsEnv() {
        reports::install(program, [this] { return today; });
    }

    void addMember(const QString& card, const QString& birthdayType, const QString& monthDay,
                   const QString& name = QStringLiteral("会员")) {
        conn().exec(
            "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 生日类型, 会员生日, 积分, 固定电话, 手机) "
            "values (?, '金卡', ?, ?, ?, 10, '010-1', '139')",
            {card, name, birthdayType, monthDay});
    }
    void addPurchase(const QString& card, const QString& name, const QString& date,
                     const QString& reason = QStringLiteral("购物消费")) {
        conn().exec(
            "insert into 消费记录 (编号, 会员卡号, 会员姓名, 商品, 消费金额, 日期, 时间, 经手人, 增减原因) "
            "values ('0000000001', ?, ?, '咖啡', 10, ?, '10:00:00', '0001', ?)",
            {card, name, date, reason});
    }

    // Opened from the menu, as the operator does.
    reports::Tshengri& openReminder() {
        main().menuItem("查询报表", "会员生日提醒")->click();
        return dynamic_cast<reports::Tshengri&>(*shell.childWindow("会员生日提醒"));
    }
};

// One column of the rows a grid shows, in its order.
inline QStringList shownColumn(const kit::DataGrid& grid, const QString& column = QStringLiteral("会员卡号")) {
    QStringList cells;
    const db::Result& r = grid.query().result();
    const int col = r.columnIndex(column);
    for (qsizetype row = 0; row < grid.query().recordCount(); ++row) cells << r.text(row, col);
    return cells;
}

inline QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

inline QStringList titles(const kit::DataGrid& grid) {
    QStringList t;
    for (const auto& c : grid.shownColumns()) t << (c.title.isEmpty() ? c.field : c.title);
    return t;
}
