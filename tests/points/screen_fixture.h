/*
 * Builds the rows the points screens read: categories in 卡类别, members in 会员卡信息 and the rules in
 * 自动变卡, all written with SQL on the program's connection. It opens the purchase and return screens
 * as child windows of the shell, the way the main window opens them. It then drives them as an
 * operator does, through focus, typed text and grid edits, and reads results back as text. A test
 * calls category and member first, then opens a screen, calls lookUp, then goods or typeAmount,
 * and then clicks save.
 */
#pragma once
// A started program with categories and members, and the purchase and
// return screens opened as the main window opens them.

#include "points/ttuihuo.h"
#include "points/tzengjiajifen.h"
#include "db/numtext.h"
#include "program_env.h"

struct ScreenFixture : ::testing::Test, testing_support::ProgramEnv {
    // The lower and upper bounds default to 0. The gift and cash flags are always set to 1.
    void category(const QString& name, double ratio, double lower = 0, double upper = 0) {
        conn().exec(
            "insert into 卡类别 (卡类别, 积分比例, 允许兑换礼品, 允许返现金, 自动变卡下限, 自动变卡上限) "
            "values (?, ?, 1, 1, ?, ?)",
            {name, ratio, lower, upper});
    }
    // Every member is named 张三 and has 口头挂失标志 set to 0.
    void member(const QString& card, const QString& category, double points) {
        conn().exec(
            "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 积分, 口头挂失标志) values (?, ?, '张三', ?, 0)",
            {card, category, points});
    }
    // This updates every row already in 自动变卡 and inserts none.
    void rules(const QString& automatic, int mode) {
        conn().exec("update 自动变卡 set 自动变卡=?, 方式=?", {automatic, mode});
    }

    template <class Screen>
    Screen& open(const QString& caption) {
        // The shell builds the screen from shell, dm() and main(). The result is cast to Screen
        // without a check, so the caption and the type given must belong together.
        return static_cast<Screen&>(
            shell.openChildWindow(caption, [this] { return std::make_unique<Screen>(shell, dm(), main()); }));
    }
    points::Tzengjiajifen& purchase() { return open<points::Tzengjiajifen>("购物或换货增加积分"); }
    points::Ttuihuo& giveBack() { return open<points::Ttuihuo>("退换货减积分"); }

    // The operator swipes the card.
    static void lookUp(points::GoodsScreen& s, const QString& card) {
        // The trailing "\r" is Enter in the card number field, and it starts the lookup.
        s.lookup.cardNumber.setFocus();
        s.typeText(card + "\r");
    }
    // The operator types goods lines into the grid and leaves it.
    static void goods(points::GoodsScreen& s, const std::vector<std::pair<QString, QString>>& lines) {
        s.goodsGrid.setFocus();
        // Goods lines start at grid row 1, with the name in column 1 and the amount in column 2.
        // An empty string leaves its cell untouched. Moving the focus to the amount field
        // afterwards is what leaves the grid.
        int row = 1;
        for (const auto& [name, amount] : lines) {
            if (!name.isEmpty()) s.goodsGrid.editCell(1, row, name);
            if (!amount.isEmpty()) s.goodsGrid.editCell(2, row, amount);
            ++row;
        }
        s.moveFocusTo(s.amount);
    }
    static void typeAmount(points::GoodsScreen& s, const QString& amount) {
        s.amount.setFocus();
        s.typeText(amount);
    }

    QString balanceOf(const QString& card) { return value("select 积分 from 会员卡信息 where 会员卡号=?", {card}); }
    QString categoryOf(const QString& card) { return value("select 卡类别 from 会员卡信息 where 会员卡号=?", {card}); }
    // Each result row becomes one string with its cells joined by '|', for example "-5.56|退货减积分".
    // That lets a whole table be compared with one QStringList.
    QStringList rows(const QString& sql) {
        db::Result r = conn().select(sql);
        QStringList out;
        for (qsizetype i = 0; i < r.rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c) cells << r.text(i, c);
            out << cells.join('|');
        }
        return out;
    }
};
