// The purchase screen, driven as the counter uses it.

#include "points/install.h"
#include "points/pointsrules.h"
#include "screen_fixture.h"

using namespace points;

TEST(RoundPointsHalfUp, DecidesOnTheFifteenDigitTextOfTheWholeValue) {
    // Each value is rounded from its 15-significant-digit text, not from its binary value. For
    // example, 10.05/10 is stored just below 1.005, but its text reads 1.00500000000000, so it
    // rounds up to 1.01.
    const std::pair<double, double> cases[] = {
        {2.675, 2.68},
        {12.345, 12.35},
        {0.995, 1},
        {0.125, 0.13},
        {0.005, 0.01},
        {10.0 / 3.0, 3.33},
        {12.3, 12.3},
        {7, 7},
        {0.004, 0},
        {99.999, 100},
        // Halves held just below themselves once the whole part is not zero.
        {10.05 / 10, 1.01},
        {1233.45 / 10, 123.35},
        {10.45 / 10, 1.05},
        {5555.55 / 10, 555.56},
        {1000000.005, 1000000.01},
    };
    for (const auto& [x, rounded] : cases) EXPECT_DOUBLE_EQ(RoundPointsHalfUp(x), rounded) << x;
}

// Points are the amount divided by the category's ratio. Mode 1 rounds half up to two decimals:
// 126.66/10 = 12.666 gives 12.67. Mode 2 turned 129.9/10 = 12.99 into 12. A ratio of 0.5 doubles
// the amount, so 3 gives 6.
TEST_F(ScreenFixture, PointsFollowTheAmountByRatioAndMode) {
    struct Case {
        double ratio;
        int mode;
        QString amount, points;
    } cases[] = {
        {10, 1, "125", "12.5"},  {10, 1, "126.66", "12.67"},
        {10, 2, "129.9", "12"},  {3, 1, "10", "3.33"},
        {0.5, 1, "3", "6"},      {10, 1, "10.05", "1.01"},
        {1, 1, "0.015", "0.02"}, {1, 1, "1000000.005", "1000000.01"},
    };
    for (const Case& c : cases) {
        // Categories and members are deleted first, so each case stores one category with its own
        // ratio.
        conn().exec("delete from 卡类别");
        conn().exec("delete from 会员卡信息");
        category("金卡", c.ratio);
        member("A001", "金卡", 100);
        rules("否", c.mode);
        Tzengjiajifen& s = purchase();
        lookUp(s, "A001");
        typeAmount(s, c.amount);
        EXPECT_EQ(s.points.text(), c.points) << c.ratio << " " << c.amount.toStdString();
        // The balance shown after the save is the stored 100 plus the points, formatted by
        // db::numberText.
        EXPECT_EQ(s.balanceAfterSave.text(), db::numberText(100 + c.points.toDouble()));
        // Closing and running timers ends the screen before the next case opens another one for
        // the new ratio and mode.
        s.close();
        shell.runTimers();
    }
}

TEST_F(ScreenFixture, WithoutARatioThePointsAreLeftAlone) {
    // The category named here is not stored, so there is no ratio and typed points are not
    // recomputed.
    member("A001", "不存在的类别", 0);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    s.points.setText("7");
    typeAmount(s, "100");
    EXPECT_EQ(s.points.text(), "7");
}

TEST_F(ScreenFixture, GoodsLinesMakeTheAmountAndTheirOwnRows) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    // The goods amounts add up to 30 + 20.5 = 50.5. At ratio 10 that gives 5.05 points.
    goods(s, {{"苹果", "30"}, {"香蕉", "20.5"}});
    EXPECT_EQ(s.amount.text(), "50.5");
    EXPECT_EQ(s.goodsSummary(), "苹果 香蕉");
    EXPECT_EQ(s.points.text(), "5.05");
    s.amount.setFocus();
    s.typeText("60"); // the amount can still be edited; the points follow it
    EXPECT_EQ(s.points.text(), "6");
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "增加积分成功！");
    // The save writes one consumption row per goods line but a single journal row, carrying the
    // points of the edited amount: 60/10 = 6.
    EXPECT_EQ(rows("select 商品, 消费金额, 增减原因 from 消费记录 order by rowid"),
              QStringList({"苹果|30|购物消费", "香蕉|20.5|购物消费"}));
    EXPECT_EQ(rows("select 编号, 会员卡号, 会员姓名, 增减积分, 增减原因, 经手人 from 流水记录"),
              QStringList({"0000000001|A001|张三|6|购物消费|0001"}));
    EXPECT_EQ(balanceOf("A001"), "6");
    // After a successful save, the card, the save button, the focus and the goods grid are all
    // reset for the next customer.
    EXPECT_EQ(s.lookup.cardNumber.text(), "") << "the screen is ready for the next card";
    EXPECT_FALSE(s.saveButton.enabled());
    EXPECT_EQ(s.focused(), &s.lookup.cardNumber);
    EXPECT_EQ(s.goodsGrid.cell(1, 1), "");
}

// The goods drop-down offers each earlier goods name once, in order, among
// those containing what the cell holds; rows without goods offer nothing.
TEST_F(ScreenFixture, TheGoodsDropDownOffersEarlierGoodsContainingTheCell) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    // The duplicate 苹果 and the later NULL row check that names are offered once and that missing
    // goods are skipped.
    for (const char* name : {"香蕉", "苹果", "青苹果", "苹果", "Apple"})
        conn().exec("insert into 消费记录 (编号, 会员卡号, 商品, 消费金额) values ('1', 'A001', ?, 1)",
                    {QString::fromUtf8(name)});
    conn().exec("insert into 消费记录 (编号, 会员卡号, 商品, 消费金额) values ('2', 'A001', NULL, 1)");
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    // Offers are sorted by code point: Apple, 苹果, 青苹果, 香蕉. Matching ignores case, so app finds
    // Apple.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {"Apple", "苹果", "青苹果", "香蕉"}},
        {"苹果", {"苹果", "青苹果"}},
        {"app", {"Apple"}},
        {"梨", {}},
    };
    for (const auto& [typed, offered] : cases) {
        s.goodsGrid.setCell(1, 1, QString::fromUtf8(typed));
        EXPECT_EQ(s.goodsGrid.comboList(1, 1), offered) << typed;
    }
}

TEST_F(ScreenFixture, AnIncompleteGoodsLineStopsTheSave) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    // An empty amount on a line is reported once entering the goods ends, and the grid is left on
    // row 2, the incomplete line.
    goods(s, {{"苹果", "30"}, {"香蕉", ""}});
    EXPECT_EQ(shell.lastMessage(), "请将所购商品表格填写完整！");
    EXPECT_EQ(s.goodsGrid.row(), 2);
    shell.messages.clear();
    // performClick repeats the same refusal at save time, and nothing is written.
    s.saveButton.performClick();
    EXPECT_EQ(shell.lastMessage(), "请将所购商品表格填写完整！");
    EXPECT_EQ(count("select * from 流水记录"), 0);
}

TEST_F(ScreenFixture, AnEmptyAmountSavesZeroPointsAndOneNoGoodsRow) {
    category("金卡", 10);
    member("A001", "金卡", 5);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    s.saveButton.click();
    // An empty amount is saved as 0 on a single 无商品 row, and the balance stays 5.
    EXPECT_EQ(rows("select 商品, 消费金额 from 消费记录"), QStringList({"无商品|0"}));
    EXPECT_EQ(rows("select 增减积分 from 流水记录"), QStringList({"0"}));
    EXPECT_EQ(balanceOf("A001"), "5");
}

TEST_F(ScreenFixture, TheCategoryFollowsTheLowerBounds) {
    struct Case {
        const char* automatic;
        const char* start;
        double balance;
        QString amount;
        const char* expected;
    } cases[] = {
        {"是", "普通卡", 480, "30", "银卡"},  // 510 reaches 500
        {"是", "钻石卡", 1170, "30", "金卡"}, // 1200 moves down from 5000 to 1000
        {"否", "普通卡", 480, "30", "普通卡"},
        {"是", "普通卡", -50, "10", "普通卡"}, // no lower bound reached
    };
    for (const Case& c : cases) {
        conn().exec("delete from 卡类别");
        conn().exec("delete from 会员卡信息");
        category("普通卡", 1, 0, 499);
        category("银卡", 1, 500, 999);
        category("金卡", 1, 1000, 4999);
        category("钻石卡", 1, 5000, 99999);
        rules(c.automatic, 1);
        member("A001", c.start, c.balance);
        // Raising every bound by one keeps -50 + 10 = -40 below all of them, so the start category
        // stays.
        if (c.balance < 0) conn().exec("update 卡类别 set 自动变卡下限=自动变卡下限+1");
        Tzengjiajifen& s = purchase();
        lookUp(s, "A001");
        typeAmount(s, c.amount);
        s.saveButton.click();
        EXPECT_EQ(categoryOf("A001"), QString(c.expected)) << c.automatic << " " << c.balance;
    }
}

TEST_F(ScreenFixture, NegativePointsAndNonNumbersAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        QString amount, points, cash, line;
        QString message;
    } cases[] = {
        {"1.2.3", "", "", "", "金额“1.2.3”不是有效的数字，请重新输入！"},
        {"10", "1..", "", "", "积分“1..”不是有效的数字，请重新输入！"},
        {"10", "", "5.5.", "", "现金收款“5.5.”不是有效的数字，请重新输入！"},
        {"", "", "", "3.3.3", "商品“苹果”的金额“3.3.3”不是有效的数字，请重新输入！"},
    };
    category("金卡", 10);
    member("A001", "金卡", 0);
    for (const Case& c : cases) {
        shell.messages.clear();
        Tzengjiajifen& s = purchase();
        lookUp(s, "A001");
        // The points are cleared, so a value computed in the previous case does not count.
        s.points.clear();
        if (!c.line.isEmpty()) {
            s.goodsGrid.editCell(1, 1, "苹果");
            s.goodsGrid.editCell(2, 1, c.line);
        }
        s.amount.setText(c.amount);
        if (!c.points.isEmpty()) s.points.setText(c.points);
        s.cashReceived.setText(c.cash);
        s.saveButton.performClick();
        EXPECT_EQ(shell.lastMessage(), c.message);
        EXPECT_EQ(count("select * from 流水记录"), 0);
        EXPECT_EQ(s.lookup.cardNumber.text(), "A001") << "what was typed stays";
        // Both goods columns are cleared, so the next case starts from an empty grid.
        s.goodsGrid.clearColumn(1);
        s.goodsGrid.clearColumn(2);
    }
    Tzengjiajifen& s = purchase();
    s.amount.setText("1");
    s.points.setText("-1");
    s.saveButton.performClick();
    // Negative points are refused with their own message.
    EXPECT_EQ(shell.lastMessage(), "积分增加小于零，不能保存！");
}

TEST_F(ScreenFixture, AStatementFailingMidSaveLeavesNothingAndKeepsTheScreen) {
    category("金卡", 10);
    member("A001", "金卡", 100);
    // The trigger fails the first consumption insert. The journal insert and balance change before
    // it must be rolled back.
    conn().exec("create trigger refuse before insert on 消费记录 begin select raise(abort, '磁盘已满'); end");
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    typeAmount(s, "50");
    s.saveButton.click();
    // The reason is the text given in the trigger's raise, after 原因：.
    EXPECT_EQ(shell.lastMessage(), "保存失败！\n原因：磁盘已满");
    EXPECT_EQ(count("select * from 流水记录"), 0);
    EXPECT_EQ(count("select * from 消费记录"), 0);
    EXPECT_EQ(balanceOf("A001"), "100");
    // On a failed save the card, amount and enabled save button remain, so the save can be
    // retried.
    EXPECT_EQ(s.lookup.cardNumber.text(), "A001");
    EXPECT_EQ(s.amount.text(), "50");
    EXPECT_TRUE(s.saveButton.enabled());
}

TEST_F(ScreenFixture, TwoOpenScreensSaveTwoNumbers) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    member("A002", "金卡", 0);
    Tzengjiajifen& buy = purchase();
    Ttuihuo& back = giveBack();
    // Both screens show 0000000001 before either one saves.
    EXPECT_EQ(buy.journalNumber(), back.journalNumber()) << "both showed the same number";
    lookUp(buy, "A001");
    lookUp(back, "A002");
    typeAmount(buy, "100");
    typeAmount(back, "10");
    buy.saveButton.click();
    back.saveButton.click();
    // Each save takes the next number inside its own transaction, so the two rows are numbered 1
    // and 2.
    EXPECT_EQ(rows("select 编号 from 流水记录 order by 编号"), QStringList({"0000000001", "0000000002"}));
}

TEST_F(ScreenFixture, TheDateStaysForTheNextPurchase) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    Tzengjiajifen& s = purchase();
    // The date is picked once and is not reset by a successful save.
    s.consumptionDate.pick(QDate(2026, 1, 31));
    for (int i = 0; i < 2; ++i) {
        lookUp(s, "A001");
        typeAmount(s, "10");
        s.saveButton.click();
    }
    EXPECT_EQ(rows("select distinct 日期 from 流水记录"), QStringList({"2026-01-31"}));
}

TEST_F(ScreenFixture, TheMenuItemsOpenThePurchaseAndReturnScreens) {
    // install() adds the toolbar button and menu entries used below, each opening its screen as a
    // child window.
    points::install(program);
    main().toolButton("刷卡消费/增加积分")->click();
    main().menuItem("基本业务", "退/换货减积分")->click();
    ASSERT_EQ(shell.childWindows().size(), 2u);
    EXPECT_EQ(shell.childWindows()[0]->className(), "Tzengjiajifen");
    EXPECT_EQ(shell.childWindows()[0]->caption(), "购物或换货增加积分");
    EXPECT_EQ(shell.childWindows()[1]->className(), "Ttuihuo");
    EXPECT_EQ(shell.childWindows()[1]->caption(), "退换货减积分");
}

TEST_F(ScreenFixture, TenPurchasesOfATenthStoreABalanceThatARangeOfOneFinds) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    Tzengjiajifen& s = purchase();
    for (int i = 0; i < 10; ++i) {
        lookUp(s, "A001");
        s.points.setFocus();
        // Ten typed points of 0.1 must add up to a balance of exactly 1. The range below from 1 to
        // 1 finds it only then.
        s.typeText("0.1"); // points typed by hand, no amount
        s.saveButton.click();
    }
    EXPECT_EQ(count("select * from 会员卡信息 where (积分>=1) and (积分<=1)"), 1);
    EXPECT_EQ(rows("select sum(消费金额) from 消费记录"), QStringList({"0"})) << "the empty amount is saved as 0";
}

TEST_F(ScreenFixture, AnEmptyGoodsGridKeepsTheTypedAmount) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    typeAmount(s, "88");
    // An empty goods list leaves the typed amount and its points alone.
    goods(s, {});
    EXPECT_EQ(s.amount.text(), "88");
    EXPECT_EQ(s.points.text(), "8.8");
    s.cashReceived.setText("100");
    // The change is cash minus amount: 100 - 88 = 12, and 1000 - 999.99 is shown as the money
    // figure 0.01.
    EXPECT_EQ(s.changeFigure.text(), "12");
    s.amount.setText("999.99");
    s.cashReceived.setText("1000");
    EXPECT_EQ(s.changeFigure.text(), "0.01") << "change shows as money";
}

TEST_F(ScreenFixture, TheSaveActsOnTheLookedUpCardOnly) {
    category("金卡", 10);
    category("银卡", 1);
    member("A001", "金卡", 100);
    conn().exec(
        "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 积分, 口头挂失标志) values ('B002', '银卡', '李四', 5, 0)");
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    typeAmount(s, "100");
    // Another card typed over the looked-up one, and 保存 clicked without Enter.
    s.lookup.cardNumber.setFocus();
    s.lookup.cardNumber.selectAll();
    // Typing a new card, without Enter, empties the panel and disables save. The following click
    // therefore writes nothing.
    s.typeText("B002");
    EXPECT_EQ(s.lookup.memberName.text(), "") << "the panel no longer shows A's member";
    EXPECT_FALSE(s.saveButton.enabled());
    s.saveButton.click();
    EXPECT_EQ(count("select * from 流水记录"), 0);
    EXPECT_EQ(balanceOf("B002"), "5");
    // A new lookup of A saves to A at A's ratio.
    s.lookup.cardNumber.selectAll();
    s.typeText("A001\r");
    // The amount of 100 is kept across the new lookup. At A001's ratio of 10 it earns 10 points,
    // so the balance becomes 110.
    EXPECT_EQ(s.points.text(), "10") << "the amount kept earns at A's ratio";
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "增加积分成功！");
    EXPECT_EQ(rows("select 会员卡号, 会员姓名, 增减积分 from 流水记录"), QStringList({"A001|张三|10"}));
    EXPECT_EQ(balanceOf("A001"), "110");
}

TEST_F(ScreenFixture, ARefusedCardIsSelectedForTheNextSwipe) {
    Tzengjiajifen& s = purchase();
    lookUp(s, "X999");
    EXPECT_EQ(shell.lastMessage(), "此卡号不存在！");
    // The refused text is left selected, so the next swipe replaces it.
    EXPECT_TRUE(s.lookup.cardNumber.allSelected());
}

TEST_F(ScreenFixture, SuccessIsSaidOnlyAfterTheCommitAndAFailedCategoryMoveSaysOnlyTheError) {
    category("金卡", 10, 0, 999);
    member("A001", "金卡", 0);
    rules("是", 1);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    typeAmount(s, "100");
    // The program environment checks at every message that no transaction is open.
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "增加积分成功！");

    // A lower bound that is not a number makes the category move fail inside the save.
    conn().exec("update 卡类别 set 自动变卡下限='低'");
    shell.messages.clear();
    lookUp(s, "A001");
    typeAmount(s, "100");
    s.saveButton.click();
    ASSERT_EQ(shell.messages.size(), 1u);
    // The failed move produces only its error, never the success message, and the second journal
    // row is rolled back.
    EXPECT_NE(shell.lastMessage(), "增加积分成功！");
    EXPECT_EQ(count("select * from 流水记录"), 1) << "rolled back";
}

TEST_F(ScreenFixture, LastGoodsIsTheLatestPurchase) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    // The rows share a date and are inserted out of order. 晚餐 has the latest time and the highest
    // number.
    conn().exec(
        "insert into 消费记录 (编号, 会员卡号, 商品, 增减原因, 日期, 时间) values "
        "('0000000001', 'A001', '早餐', '购物消费', '2026-03-01', '08:00:00'), "
        "('0000000003', 'A001', '晚餐', '购物消费', '2026-03-01', '19:00:00'), "
        "('0000000002', 'A001', '午餐', '购物消费', '2026-03-01', '12:00:00')");
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    EXPECT_EQ(s.lookup.lastGoods.text(), "晚餐");
}

TEST_F(ScreenFixture, TabAndEnterGoNameAmountNextNameAndLoseNothingTyped) {
    // Each line typed as "name, amount" with the key between the cells and
    // after the amount; Enter on the empty line after the last ends the goods.
    struct Case {
        const char* what;
        QString keys;
    } cases[] = {
        {"Tab", "苹果\t5\t梨\t7\t桃\t9\t\r"},
        {"Enter", "苹果\r5\r梨\r7\r桃\r9\r\r"},
        {"Tab and Enter mixed", "苹果\t5\r梨\r7\t桃\t9\r\r"},
    };
    for (const Case& c : cases) {
        conn().exec("delete from 卡类别");
        conn().exec("delete from 会员卡信息");
        category("金卡", 10);
        member("A001", "金卡", 0);
        Tzengjiajifen& s = purchase();
        lookUp(s, "A001");
        s.goodsGrid.clickCell(1, 1);
        s.typeText(c.keys);
        EXPECT_EQ(shell.messageTexts(), QStringList()) << c.what << ": no 请将所购商品表格填写完整！";
        QStringList lines;
        for (int row = 1; row <= 4; ++row) lines << s.goodsGrid.cell(1, row) + "|" + s.goodsGrid.cell(2, row);
        // All three key sequences give the same grid: 5 + 7 + 9 = 21, so at ratio 10 the points
        // are 2.1. The empty fourth line ends the goods without an incomplete-line message.
        EXPECT_EQ(lines, QStringList({"苹果|5", "梨|7", "桃|9", "|"})) << c.what;
        EXPECT_TRUE(s.amount.focused()) << c.what;
        EXPECT_EQ(s.amount.text(), "21") << c.what;
        EXPECT_EQ(s.points.text(), "2.1") << c.what;
        s.close();
        shell.runTimers();
        shell.messages.clear();
    }
}

TEST_F(ScreenFixture, AKeyReplacesTheCellItEntersAndTabFromTheLastCellLeavesTheGrid) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    Tzengjiajifen& s = purchase();
    lookUp(s, "A001");
    s.goodsGrid.clickCell(1, 1);
    s.typeText("苹果\t30\t");
    // Clicking a filled cell and typing replaces its text. A following backspace edits the new
    // text.
    s.goodsGrid.clickCell(2, 1); // back to the amount: the keys replace it
    s.typeText("45");
    EXPECT_EQ(s.goodsGrid.cell(2, 1), "45");
    s.typeText("\b6");
    EXPECT_EQ(s.goodsGrid.cell(2, 1), "46");

    // kGoodsRows is the last row, so a Tab from its amount cell leaves the grid.
    s.goodsGrid.clickCell(2, GoodsScreen::kGoodsRows);
    s.typeText("\t");
    EXPECT_EQ(s.focused(), &s.amount) << "the next control of the Tab order";
    EXPECT_EQ(shell.messageTexts(), QStringList());
    EXPECT_EQ(s.amount.text(), "46");
}

TEST_F(ScreenFixture, AHalfLineIsSaidOnlyWhenTheGridIsLeftOrSavedAndExitAlwaysCloses) {
    category("金卡", 10);
    member("A001", "金卡", 0);
    const struct {
        GoodsScreen& (*open)(ScreenFixture&);
        QString incomplete;
    } screens[] = {
        {+[](ScreenFixture& f) -> GoodsScreen& { return f.purchase(); }, "请将所购商品表格填写完整！"},
        {+[](ScreenFixture& f) -> GoodsScreen& { return f.giveBack(); }, "请将退/换货商品表格填写完整！"},
    };
    for (const auto& screen : screens) {
        GoodsScreen& s = screen.open(*this);
        lookUp(s, "A001");
        s.goodsGrid.clickCell(1, 1);
        // A name alone is a half line. While focus stays in the grid, no message appears.
        s.typeText("苹果\r");
        EXPECT_TRUE(s.goodsGrid.focused());
        EXPECT_EQ(s.goodsGrid.col(), 2) << "Enter after a name goes to its amount";
        EXPECT_EQ(shell.messageTexts(), QStringList());

        // Leaving the grid reports the half line with each screen's own text and returns focus to
        // the grid.
        s.moveFocusTo(s.amount); // a click on the amount field
        EXPECT_EQ(shell.messageTexts(), QStringList({screen.incomplete}));
        EXPECT_TRUE(s.goodsGrid.focused());
        s.saveButton.performClick();
        EXPECT_EQ(shell.messageTexts().size(), 2);
        EXPECT_EQ(shell.lastMessage(), screen.incomplete);

        shell.messages.clear();
        const QString caption = s.caption();
        // The exit button closes the screen without reporting the half line.
        s.exitButton.click();
        EXPECT_EQ(shell.messageTexts(), QStringList());
        EXPECT_EQ(shell.childWindow(caption), nullptr) << caption.toStdString();
        shell.runTimers();
    }
    EXPECT_EQ(count("select * from 流水记录"), 0);
}

TEST_F(ScreenFixture, ADateAfterTodayIsRefusedAndADateOtherThanTodayShowsHighlighted) {
    category("金卡", 10);
    member("A001", "金卡", 100);
    const QDate today = QDate::currentDate();
    for (auto* open : {+[](ScreenFixture& f) -> GoodsScreen& { return f.purchase(); },
                       +[](ScreenFixture& f) -> GoodsScreen& { return f.giveBack(); }}) {
        GoodsScreen& s = open(*this);
        EXPECT_TRUE(s.consumptionDate.style().background.isEmpty()) << "today: as any field";
        // Any date other than today is highlighted. A later date is refused at save, focus goes to
        // the date, and what was typed stays.
        s.consumptionDate.pick(today.addDays(1));
        EXPECT_FALSE(s.consumptionDate.style().background.isEmpty());
        lookUp(s, "A001");
        typeAmount(s, "10");
        s.saveButton.click();
        EXPECT_EQ(shell.lastMessage(),
                  QString("消费日期“%1”晚于今天，不能保存！").arg(today.addDays(1).toString("yyyy-MM-dd")));
        EXPECT_EQ(shell.messages.back().icon, kit::Icon::Error);
        EXPECT_TRUE(s.consumptionDate.focused());
        EXPECT_EQ(s.amount.text(), "10") << "nothing typed is lost";
        EXPECT_EQ(count("select * from 流水记录"), 0);

        // An earlier date stays highlighted and is saved as picked.
        s.consumptionDate.pick(today.addDays(-1));
        EXPECT_FALSE(s.consumptionDate.style().background.isEmpty()) << "an earlier day is kept: highlighted";
        s.saveButton.click();
        EXPECT_EQ(count("select * from 流水记录 where 日期=?", {today.addDays(-1).toString("yyyy-MM-dd")}), 1);
        s.consumptionDate.pick(today);
        EXPECT_TRUE(s.consumptionDate.style().background.isEmpty());
        conn().exec("delete from 流水记录");
        s.close();
        shell.runTimers();
        shell.messages.clear();
    }
}
