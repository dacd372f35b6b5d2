// The redemption screen pays out what the points buy and never more than
// the stored balance: the cash follows the points, gift lines belong to gift
// mode, quantities are whole pieces, and the balance is checked inside the
// save against what is stored, whatever the screen showed.

#include "db/schema.h"
#include "points/journal.h"
#include "points/journalsave.h"
#include "redemption_fixture.h"

#include <functional>

using namespace points;

namespace {

// What the operator does after the card is looked up.
using Drive = std::function<void(RedemptionFixture&, Tduihuan&)>;

void typeInto(Tduihuan& s, kit::Edit& field, const QString& text) {
    s.moveFocusTo(field);
    field.selectAll();
    s.typeText(text);
}

} // namespace

TEST_F(RedemptionFixture, WhatTheClerkDoesIsWhatIsPaidOutAndWritten) {
    struct Case {
        const char* what;
        bool gifts, cash; // the category's permissions
        double balance;
        const char* ratio;
        int mode; // the mode chosen before the lookup
        Drive drive;
        const char* message;   // the last message after 保存
        QStringList journal;   // 兑换礼品|返现金|增减积分
        const char* balanceAfter;
        const char* stock;     // of 保温杯 (10 at start)
    } cases[] = {
        {"the cash follows the points typed after the lookup", false, true, 1000, "1", Tduihuan::Cash,
         [](RedemptionFixture&, Tduihuan& s) {
             EXPECT_EQ(s.cash.text(), "1000") << "the whole balance is proposed with its cash";
             typeInto(s, s.points, "200");
             EXPECT_EQ(s.cash.text(), "200");
         },
         "兑换积分成功！", {"|200|-200"}, "800", "10"},
        {"a cash typed by hand is kept until the points change", false, true, 1000, "1", Tduihuan::Cash,
         [](RedemptionFixture&, Tduihuan& s) {
             typeInto(s, s.cash, "50");
             EXPECT_EQ(s.cash.text(), "50");
             typeInto(s, s.points, "300");
             EXPECT_EQ(s.cash.text(), "300");
             typeInto(s, s.cash, "120.5");
         },
         "兑换积分成功！", {"|120.5|-300"}, "700", "10"},
        {"a cash above what the points buy is refused", false, true, 5000, "0.05", Tduihuan::Cash,
         [](RedemptionFixture&, Tduihuan& s) {
             EXPECT_TRUE(s.cash.focused());
             EXPECT_EQ(s.cash.text(), "250");
             s.typeText("1000"); // the proposal is selected: typing replaces it
         },
         "兑换现金1000元超过了5000积分可兑换的250元，不能保存！", {}, "5000", "10"},
        {"the ratio is read at save: the dialog changed it meanwhile", false, true, 100, "1", Tduihuan::Cash,
         [](RedemptionFixture& f, Tduihuan&) { f.cashRatio("0.5"); },
         "兑换现金100元超过了100积分可兑换的50元，不能保存！", {}, "100", "10"},
        {"the cash is rounded to the cent", false, true, 100, "0.333", Tduihuan::Cash,
         [](RedemptionFixture&, Tduihuan& s) {
             typeInto(s, s.points, "5");
             EXPECT_EQ(s.cash.text(), "1.67");
         },
         "兑换积分成功！", {"|1.67|-5"}, "95", "10"},
        {"a gift picked before a switch to cash is not written", false, true, 500, "1", Tduihuan::Gifts,
         [](RedemptionFixture& f, Tduihuan& s) {
             // Picked for a gift card, then the mode and the card change.
             f.categoryAllowing("礼品卡", true, true);
             f.member("G001", "礼品卡", 500);
             lookUp(s, "G001");
             f.pick(s, 1, 0);
             s.mode.choose(Tduihuan::Cash);
             EXPECT_TRUE(gridRow(s, 1).join("").isEmpty()) << "a mode change empties the grid";
             lookUp(s, "A001");
             typeInto(s, s.points, "100");
         },
         "兑换积分成功！", {"|100|-100"}, "400", "10"},
        {"the stored balance fell since the lookup", true, false, 500, "1", Tduihuan::Gifts,
         [](RedemptionFixture& f, Tduihuan& s) {
             f.pick(s, 1, 0);
             s.giftGrid.editCell(Col::Quantity, 1, "2");
             s.moveFocusTo(s.saveButton);
             EXPECT_EQ(s.points.text(), "240");
             // Another till redeems 400 of the 500 after this screen looked the card up.
             db::Connection other;
             other.open(db::databasePath(f.home.path()), db::databaseKey(), false, db::tableNames());
             other.exec("update 会员卡信息 set 积分=积分-400 where 会员卡号='A001'");
         },
         "兑换积分大于现有积分，不能保存！", {}, "100", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        conn().exec("delete from 卡类别");
        conn().exec("delete from 会员卡信息");
        conn().exec("delete from 礼品");
        conn().exec("delete from 流水记录");
        conn().exec("delete from 礼品使用记录");
        categoryAllowing("银卡", c.gifts, c.cash);
        member("A001", "银卡", c.balance);
        gift("保温杯", "个", 10, 120);
        cashRatio(c.ratio);
        Tduihuan& s = redemption();
        s.mode.choose(c.mode);
        lookUp(s, "A001");
        c.drive(*this, s);
        shell.messages.clear();
        s.saveButton.click();
        EXPECT_EQ(shell.lastMessage(), c.message);
        EXPECT_EQ(rows("select 兑换礼品, 返现金, 增减积分 from 流水记录"), c.journal);
        EXPECT_EQ(balanceOf("A001"), c.balanceAfter);
        EXPECT_EQ(stockOf("保温杯"), c.stock);
        EXPECT_EQ(count("select * from 礼品使用记录"), 0);
        if (c.journal.isEmpty()) EXPECT_EQ(s.lookup.cardNumber.text(), "A001") << "what was typed stays";
        s.close();
        shell.collectClosed();
    }
}

TEST_F(RedemptionFixture, OnlyAnOperatorWhoMaySetTheRulesMaySetTheValueOfAPoint) {
    conn().exec("insert into 操作员 (操作员, 姓名, 密码, \"18\", \"22\") values ('0002', '收银员', '', 1, 0)");
    conn().exec("insert into 操作员 (操作员, 姓名, 密码, \"18\", \"22\") values ('0003', '店长', '', 1, 1)");
    for (const auto& [op, allowed] : {std::pair{"0002", false}, std::pair{"0003", true}}) {
        main().currentLogin = {op, QString()};
        Tduihuan& s = redemption();
        EXPECT_EQ(s.cashRatioButton.enabled(), allowed) << op;
        s.close();
        shell.collectClosed();
    }
}

TEST_F(RedemptionFixture, TwoTillsSavingOnOneCardKeepBothChanges) {
    // A purchase on another till lands between this screen's lookup and its
    // return: the balance moves by both, whatever the screen showed.
    category("普通卡", 1);
    member("A001", "普通卡", 100);
    Ttuihuo& s = giveBack();
    ScreenFixture::lookUp(s, "A001");
    typeAmount(s, "30");
    db::TDM1 otherTill;
    otherTill.openDatabase(home.path());
    {
        JournalSave saving(otherTill);
        writeJournalRow(otherTill, {saving.number(), "A001", "张三", QDate::currentDate(), QTime::currentTime(), "0001"},
                        50, kPurchase);
        addToBalance(otherTill, "A001", 50);
        saving.commit();
    }
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "退货减积分成功！");
    EXPECT_EQ(balanceOf("A001"), "120");
    EXPECT_EQ(rows("select 编号, 增减积分 from 流水记录 order by 编号"), QStringList({"0000000001|50", "0000000002|-30"}));
}
