// The return screen: points taken back, negative rows, moves by upper bounds.

#include "screen_fixture.h"

using namespace points;

// With ratio 10 the amount 55.55 yields 5.555 points, shown rounded to 5.56; the balance then
// reads 100 − 5.56 = 94.44. The rounded figure, not 5.555, is what the journal row and the balance
// receive.
TEST_F(ScreenFixture, AReturnTakesBackRoundedPointsWithNegativeRows) {
    category("金卡", 10);
    member("A001", "金卡", 100);
    Ttuihuo& s = giveBack();
    lookUp(s, "A001");
    typeAmount(s, "55.55");
    EXPECT_EQ(s.points.text(), "5.56");
    EXPECT_EQ(s.balanceAfterSave.text(), "94.44");
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "退货减积分成功！");
    // The points are written negative, and the reason 退货减积分 marks the row as a return.
    EXPECT_EQ(rows("select 增减积分, 增减原因 from 流水记录"), QStringList({"-5.56|退货减积分"}));
    EXPECT_EQ(rows("select 商品, 消费金额, 增减原因 from 消费记录"), QStringList({"无商品|-55.55|退货减积分"}));
    EXPECT_EQ(balanceOf("A001"), "94.44");
    // The save took 0000000001, so the screen now offers the next ten-digit, zero-padded number.
    EXPECT_EQ(s.journalNumber(), "0000000002") << "the next number is shown after the save";
}

// One Ttuihuo window is used for two saves in a row, first with a goods line and then with an
// amount only. The second save records 无商品 and leaves nothing from the first save's grid behind.
// Ordering by rowid keeps the rows in the order they were inserted.
TEST_F(ScreenFixture, GoodsThenAmountOnlyOnTheSameScreen) {
    category("金卡", 10);
    member("A001", "金卡", 100);
    Ttuihuo& s = giveBack();
    lookUp(s, "A001");
    goods(s, {{"大衣", "30"}});
    s.saveButton.click();
    lookUp(s, "A001");
    typeAmount(s, "8");
    s.saveButton.click();
    EXPECT_EQ(rows("select 商品, 消费金额 from 消费记录 order by rowid"), QStringList({"大衣|-30", "无商品|-8"}));
}

// Ratio 1 turns 30 into 30 points taken from a balance of 10, and the balance is allowed to drop
// below zero: 10 − 30 = −20.
TEST_F(ScreenFixture, AReturnMayLeaveANegativeBalance) {
    category("金卡", 1);
    member("A001", "金卡", 10);
    Ttuihuo& s = giveBack();
    lookUp(s, "A001");
    typeAmount(s, "30");
    s.saveButton.click();
    EXPECT_EQ(balanceOf("A001"), "-20");
}

TEST_F(ScreenFixture, EnterInTheDatePickerSavesAtOnce) {
    category("金卡", 1);
    member("A001", "金卡", 10);
    Ttuihuo& s = giveBack();
    lookUp(s, "A001");
    typeAmount(s, "3");
    // Enter is pressed while the date picker holds the focus, which saves at once: 10 − 3 = 7.
    s.consumptionDate.setFocus();
    s.pressEnter();
    EXPECT_EQ(shell.lastMessage(), "退货减积分成功！");
    EXPECT_EQ(balanceOf("A001"), "7");
}

// A card moves to the category whose lower and upper bounds hold the new balance. The three cases
// are 1020 − 40 = 980, which falls in 500–999 (银卡); 100040 − 40 = 100000, which is above every
// upper bound so the card keeps 白金卡; and 300 − 40 = 260, which falls in 0–499 (普通卡).
TEST_F(ScreenFixture, TheCategoryFollowsTheUpperBounds) {
    struct Case {
        double balance, points;
        const char* expected;
    } cases[] = {
        {1020, 40, "银卡"},     // 980 fits under 999
        {100040, 40, "白金卡"}, // 100000 is above every upper bound: unchanged
        {300, 40, "普通卡"},
    };
    for (const Case& c : cases) {
        // Both tables are emptied on each pass; otherwise the category and member inserts below
        // would repeat rows that are already there.
        conn().exec("delete from 卡类别");
        conn().exec("delete from 会员卡信息");
        category("普通卡", 1, 0, 499);
        category("银卡", 1, 500, 999);
        category("金卡", 1, 1000, 99999);
        category("白金卡", 1, 0, 0); // reached by no positive balance
        // Automatic category changes are switched on with mode 1, and every case below depends on
        // them.
        rules("是", 1);
        member("A001", "白金卡", c.balance);
        Ttuihuo& s = giveBack();
        lookUp(s, "A001");
        // db::numberText turns 40.0 into the text the operator would type.
        typeAmount(s, db::numberText(c.points));
        s.saveButton.click();
        EXPECT_EQ(categoryOf("A001"), QString(c.expected)) << c.balance;
    }
}

// The save reads the upper bound as a number. The text 很多 makes it fail with a message naming that
// text, and the whole return is undone: the balance stays 50 and no journal row is written.
TEST_F(ScreenFixture, ANonNumberUpperBoundRollsTheReturnBack) {
    category("金卡", 1, 0, 100);
    conn().exec("update 卡类别 set 自动变卡上限='很多'");
    rules("是", 1);
    member("A001", "金卡", 50);
    Ttuihuo& s = giveBack();
    lookUp(s, "A001");
    typeAmount(s, "5");
    s.saveButton.click();
    EXPECT_TRUE(shell.lastMessage().contains("很多"));
    EXPECT_EQ(balanceOf("A001"), "50");
    EXPECT_EQ(count("select * from 流水记录"), 0);
}
