#pragma once
// A started program with the members, points and loss screens installed, a
// few builders for the rows the loss screens read, and the operator's ways
// into the screens.

#include "loss/install.h"
#include "loss/losshistory.h"
#include "loss/tguashi.h"
#include "loss/tkoutou.h"
#include "members/install.h"
#include "points/install.h"
#include "program_env.h"

#include <QStringList>
#include <optional>

struct LossEnv : testing_support::ProgramEnv {
    LossEnv() {
        members::install(program);
        points::install(program);
        loss::install(program);
        conn().exec(
            "insert into 卡类别 (卡类别, 积分比例, 允许兑换礼品, 允许返现金, 自动变卡下限, 自动变卡上限) "
            "values ('金卡', 1, 1, 1, 0, 0)");
    }

    // A member; points nullopt stores NULL.
    void member(const QString& card, const QString& name = "张三", std::optional<double> points = 120.5,
                bool verballyLost = false) {
        conn().exec(
            "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 性别, 身份证号, 会员生日, 积分, 地址, 固定电话, 手机, "
            "起用日期, 口头挂失标志) values (?, '金卡', ?, '女', '110101199003071234', '3-7', ?, '人民路1号', "
            "'010-1', '139', '2025-01-02', ?)",
            {card, name, points ? db::Value(*points) : db::Value(), verballyLost});
    }
    // An open verbal loss record.
    void openRecord(const QString& card, const QString& date = "2026-01-01") {
        conn().exec(
            "insert into 口头挂失记录 (会员卡号, 会员姓名, 口头挂失日期, 口头挂失时间, 挂失经手人) "
            "values (?, '张三', ?, '08:00:00', '0002')",
            {card, date});
    }

    // The screens, opened from the menu as the operator opens them.
    loss::Tkoutou& verbal() {
        main().menuItem("会员卡管理", "会员卡口头挂失及取消")->click();
        return dynamic_cast<loss::Tkoutou&>(*shell.childWindow("会员卡口头挂失及取消"));
    }
    loss::Tguashi& formal() {
        main().menuItem("会员卡管理", "会员卡正式挂失/换卡")->click();
        return dynamic_cast<loss::Tguashi&>(*shell.childWindow("会员卡正式挂失/换卡"));
    }

    // The operator swipes a card: the field's text is replaced, then Enter.
    static void lookUp(kit::Form& screen, loss::LossLookup& lookup, const QString& card) {
        screen.moveFocusTo(lookup.cardNumber);
        lookup.cardNumber.selectAll();
        screen.typeText(card.isEmpty() ? QStringLiteral("\b\r") : card + "\r");
    }
    // Looks the card up, chooses report or cancel and clicks "确定".
    void verbalLoss(loss::Tkoutou& s, const QString& card, int choice) {
        lookUp(s, s.lookup, card);
        s.choice.choose(choice);
        s.confirmButton.click();
    }
    // Looks the old card up, types the new number and clicks "确定".
    void replace(loss::Tguashi& s, const QString& oldCard, const QString& newCard) {
        lookUp(s, s.lookup, oldCard);
        s.moveFocusTo(s.newCardNumber);
        s.newCardNumber.selectAll();
        s.typeText(newCard.isEmpty() ? QStringLiteral("\b") : newCard);
        s.confirmButton.click();
    }

    // Every row of a statement, cells joined by "|".
    QStringList rows(const QString& sql, const db::Params& params = {}) {
        db::Result r = conn().select(sql, params);
        QStringList out;
        for (qsizetype i = 0; i < r.rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c) cells << r.text(i, c);
            out << cells.join('|');
        }
        return out;
    }
    // Every table the loss screens may change, whole, in a fixed order.
    QStringList everyTable() {
        QStringList all;
        for (const char* table : {"会员卡信息", "流水记录", "消费记录", "挂失记录", "口头挂失记录", "礼品使用记录"})
            all << QString::fromUtf8(table)
                << rows(QStringLiteral("select * from %1 order by rowid").arg(QString::fromUtf8(table)));
        return all;
    }
    std::vector<QString> openWindows() {
        std::vector<QString> out;
        for (kit::Form* f : shell.childWindows()) out.push_back(f->caption());
        return out;
    }
};
