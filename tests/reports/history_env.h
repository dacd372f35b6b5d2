/*
 * Extends the reports environment with builders that insert rows into the points journal (流水记录)
 * and the consumption records (消费记录), and with openers that click a 查询报表 menu item and return the
 * opened child window as its screen type. Both builders fix the time at 10:00:00 and the handler
 * at '0001'. A journal row defaults to a purchase with no cash back and no gift.
 */
#pragma once
// The reports installed, with builders for journal and consumption rows.

#include "reports/history.h"
#include "db/numtext.h"
#include "reports_env.h"

struct HistoryEnv : ReportsEnv {
    void addJournal(const QString& number, const QString& card, const QString& name, double points, const QString& date,
                    const QString& reason = QStringLiteral("购物消费"), double cash = 0, const QString& gift = {}) {
        conn().exec(
            "insert into 流水记录 (编号, 会员卡号, 会员姓名, 增减积分, 增减原因, 兑换礼品, 返现金, 日期, 时间, 经手人) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, '10:00:00', '0001')",
            {number, card, name, points, reason, gift, cash, date});
    }
    void addConsumption(const QString& number, const QString& card, const QString& name, double amount,
                        const QString& date) {
        conn().exec(
            "insert into 消费记录 (编号, 会员卡号, 会员姓名, 商品, 消费金额, 增减原因, 日期, 时间, 经手人) "
            "values (?, ?, ?, '咖啡', ?, '购物消费', ?, '10:00:00', '0001')",
            {number, card, name, amount, date});
    }
    reports::Txiangxijilu& openPointsHistory() {
        main().menuItem("查询报表", "会员积分增减历史记录")->click();
        // The reference form of dynamic_cast throws std::bad_cast when the window under this title
        // is another type, so a miswired menu item fails the test at once.
        return dynamic_cast<reports::Txiangxijilu&>(*shell.childWindow("会员积分增减历史记录"));
    }
    reports::Txiaofeijilu& openConsumption() {
        main().menuItem("查询报表", "会员消费记录")->click();
        return dynamic_cast<reports::Txiaofeijilu&>(*shell.childWindow("查询会员消费记录"));
    }
};
