// The redemption screen: gifts picked into the grid or cash at the ratio,
// the category's permissions, the refusals, and one transaction for the
// stock, the usage rows, the balance and the journal.

#include "redemption_fixture.h"

using namespace points;
using kit::Icon;

// Traces gift mode end to end. A balance of 500 and one 保温杯 at 120 with quantity 2 gives 2 × 120 =
// 240 line points and 500 − 240 = 260 after. The single save lowers stock from 10 to 8 and writes
// one usage row and one journal row of −240, both under the first journal number 0000000001.
TEST_F(RedemptionFixture, TwoOfAGiftAt120TakeTheirPointsStockAndJournalInOneSave) {
    categoryAllowing("金卡", true, false);
    member("A001", "金卡", 500);
    gift("保温杯", "个", 10, 120);
    Tduihuan& s = redemption();
    // The grid stays disabled until a card is looked up; the lookup enables it and leaves the cash
    // field disabled in gift mode.
    EXPECT_FALSE(s.giftGrid.enabled());
    lookUp(s, "A001");
    EXPECT_TRUE(s.giftGrid.enabled());
    EXPECT_FALSE(s.cash.enabled());
    EXPECT_TRUE(s.points.text().isEmpty()) << "gift mode starts from no points";
    EXPECT_TRUE(s.points.focused());

    // Grid row 1, picker row 0, the only gift in store; a pick fills quantity 1, so the total
    // shows the gift's own 120.
    pick(s, 1, 0);
    EXPECT_EQ(gridRow(s, 1), QStringList({"保温杯", "个", "1", "120", "120"}));
    EXPECT_EQ(s.points.text(), "120");
    s.giftGrid.editCell(Col::Quantity, 1, "2");
    // Moving to another cell ends the quantity edit; only after that are the line points and the
    // totals expected to show 240 and 260.
    s.giftGrid.selectCell(Col::Name, 2);
    EXPECT_EQ(s.giftGrid.cell(Col::LinePoints, 1), "240");
    EXPECT_EQ(s.points.text(), "240");
    EXPECT_EQ(s.balanceAfter.text(), "260");

    // The picked date is written to both the usage row and the journal row, and the screen keeps
    // it for the next card.
    s.date.pick(QDate(2026, 4, 1));
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "兑换积分成功！");
    // The success message is expected with the caption 系统提示 and a question icon, unlike refusals,
    // which use 提示 and an error icon.
    EXPECT_EQ(shell.messages.back().caption, "系统提示");
    EXPECT_EQ(shell.messages.back().icon, Icon::Question);
    EXPECT_EQ(stockOf("保温杯"), "8");
    EXPECT_EQ(rows("select 单据号, 会员卡号, 会员姓名, 礼品名称, 单位, 数量, 日期, 经手人 from 礼品使用记录"),
              QStringList({"0000000001|A001|张三|保温杯|个|2|2026-04-01|0001"}));
    EXPECT_EQ(rows("select 编号, 会员卡号, 兑换礼品, 返现金, 增减积分, 增减原因, 日期 from 流水记录"),
              QStringList({"0000000001|A001|保温杯|0|-240|兑换积分|2026-04-01"}));
    EXPECT_EQ(balanceOf("A001"), "260");

    // Ready for the next card: the same date, an empty grid, nothing to save.
    EXPECT_TRUE(s.lookup.cardNumber.text().isEmpty());
    // After a save the screen resets for the next card: card field empty and focused, grid empty
    // and disabled, save disabled, while the date stays and the remembered card is still A001.
    EXPECT_TRUE(s.lookup.cardNumber.focused());
    EXPECT_TRUE(gridRow(s, 1).join("").isEmpty());
    EXPECT_FALSE(s.saveButton.enabled());
    EXPECT_FALSE(s.giftGrid.enabled());
    EXPECT_EQ(s.date.date(), QDate(2026, 4, 1));
    // The number shown next is one past the 0000000001 just written.
    EXPECT_EQ(s.journalNumber(), "0000000002");
    EXPECT_EQ(s.lookup.rememberedCard(), "A001");
}

// Two lines add up: 100 + 250 = 350, and 1000 − 350 = 650. The journal's 兑换礼品 joins both names
// with a space in grid order, and each gift loses one from stock.
TEST_F(RedemptionFixture, TwoLinesAddUpAndTheJournalNamesBothGifts) {
    categoryAllowing("金卡", true, true);
    member("A001", "金卡", 1000);
    gift("毛巾", "条", 5, 100);
    gift("台灯", "个", 5, 250);
    // The print flag and width are written before the screen opens, so the save is expected to
    // print exactly one receipt.
    app::Settings(home.path()).writeFlag(kPrintKey, true);
    app::Settings(home.path()).writeText(kWidthKey, "76");
    Tduihuan& s = redemption();
    lookUp(s, "A001");
    // Picker row 1 is 毛巾 and row 0 is 台灯, so 毛巾 lands in grid row 1 and 台灯 in row 2.
    pick(s, 1, 1); // the list is in name order: 台灯 before 毛巾
    pick(s, 2, 0);
    EXPECT_EQ(gridRow(s, 1), QStringList({"毛巾", "条", "1", "100", "100"}));
    EXPECT_EQ(gridRow(s, 2), QStringList({"台灯", "个", "1", "250", "250"}));
    EXPECT_EQ(s.points.text(), "350");
    EXPECT_EQ(s.balanceAfter.text(), "650");
    s.saveButton.click();
    EXPECT_EQ(rows("select 兑换礼品, 增减积分 from 流水记录"), QStringList({"毛巾 台灯|-350"}));
    EXPECT_EQ(rows("select 礼品名称, 数量 from 礼品使用记录 order by rowid"), QStringList({"毛巾|1", "台灯|1"}));
    EXPECT_EQ(stockOf("毛巾"), "4");
    EXPECT_EQ(stockOf("台灯"), "4");
    // The receipt follows the commit and lists both gifts.
    ASSERT_EQ(shell.printed.size(), 1u);
    QStringList printed;
    for (const kit::ReportLine& line : shell.printed[0].doc.lines)
        for (const kit::ReportCell& cell : line.cells) printed << cell.text;
    EXPECT_TRUE(printed.contains("毛巾") && printed.contains("台灯")) << printed.join(' ').toStdString();
}

// Cash mode at ratio 0.1. The lookup proposes the whole 500 points, so 500 × 0.1 = 50 cash. Typing
// 200 with Enter gives 20 cash and 500 − 200 = 300 after, and no usage row is written.
TEST_F(RedemptionFixture, CashModePaysThePointsAtTheRatio) {
    categoryAllowing("金卡", false, true);
    member("A001", "金卡", 500);
    cashRatio("0.1");
    Tduihuan& s = redemption();
    s.mode.choose(Tduihuan::Cash);
    lookUp(s, "A001");
    EXPECT_TRUE(s.cash.focused());
    EXPECT_EQ(s.points.text(), "500") << "the whole balance is proposed";
    EXPECT_EQ(s.cash.text(), "50");
    EXPECT_FALSE(s.giftGrid.enabled());
    s.points.setFocus();
    s.typeText("200\r");
    EXPECT_TRUE(s.cash.focused());
    EXPECT_EQ(s.cash.text(), "20");
    EXPECT_EQ(s.balanceAfter.text(), "300");
    // Enter on the cash field moves focus to the save button, and Enter there saves.
    s.pressEnter();
    EXPECT_TRUE(s.saveButton.focused());
    s.pressEnter();
    EXPECT_EQ(shell.lastMessage(), "兑换积分成功！");
    EXPECT_EQ(rows("select 兑换礼品, 返现金, 增减积分 from 流水记录"), QStringList({"|20|-200"}));
    EXPECT_EQ(count("select * from 礼品使用记录"), 0);
    EXPECT_EQ(balanceOf("A001"), "300");
}

// Each case pairs the category's two permissions with the mode chosen before the lookup; the
// refusal arrives at the lookup, not at the save.
TEST_F(RedemptionFixture, TheCategoryDecidesWhichModeACardMayUse) {
    struct Case {
        bool gifts, cash;
        int mode;
        const char* refusal; // empty: accepted
    } cases[] = {
        {false, true, Tduihuan::Gifts, "对不起！此卡不允许兑换礼品！"},
        {false, true, Tduihuan::Cash, ""},
        {true, false, Tduihuan::Cash, "对不起！此卡不允许返现金！"},
        {true, false, Tduihuan::Gifts, ""},
    };
    for (const Case& c : cases) {
        conn().exec("delete from 卡类别");
        categoryAllowing("银卡", c.gifts, c.cash);
        // The pointer difference gives the case index, so the cards are A0 to A3; member rows are
        // not deleted in this loop, so each case needs its own card number.
        member("A" + QString::number(&c - cases), "银卡", 300);
        shell.messages.clear();
        Tduihuan& s = redemption();
        s.mode.choose(c.mode);
        lookUp(s, "A" + QString::number(&c - cases));
        // A refused card brings exactly one error message and clears the card, name, balance and
        // points fields, leaving save disabled.
        if (*c.refusal) {
            ASSERT_EQ(shell.messages.size(), 1u);
            EXPECT_EQ(shell.lastMessage(), c.refusal);
            EXPECT_EQ(shell.messages.back().caption, "提示");
            EXPECT_EQ(shell.messages.back().icon, Icon::Error);
            EXPECT_TRUE(s.lookup.cardNumber.text().isEmpty());
            EXPECT_TRUE(s.lookup.memberName.text().isEmpty());
            EXPECT_TRUE(s.lookup.balance.text().isEmpty());
            EXPECT_TRUE(s.points.text().isEmpty());
            EXPECT_FALSE(s.saveButton.enabled());
        } else {
            EXPECT_TRUE(shell.messages.empty()) << shell.lastMessage().toStdString();
            EXPECT_TRUE(s.saveButton.enabled());
            // An accepted card enables only the input of the chosen mode: the grid for gifts, the
            // cash field for cash.
            EXPECT_EQ(s.giftGrid.enabled(), c.mode == Tduihuan::Gifts);
            EXPECT_EQ(s.cash.enabled(), c.mode == Tduihuan::Cash);
        }
        s.close();
        shell.collectClosed();
    }
}

// The stocks are 3, 0 and 0.5. The list order (保温杯, 台灯, 雨伞) makes picker rows 1 and 2 the gifts
// with no whole piece in stock, and 0.5 gets the same refusal as 0.
TEST_F(RedemptionFixture, APickOutOfStockOrAbandonedLeavesTheGridAsItWas) {
    categoryAllowing("金卡", true, false);
    member("A001", "金卡", 500);
    gift("保温杯", "个", 3, 120);
    gift("台灯", "个", 0, 250);
    gift("雨伞", "把", 0.5, 80);
    Tduihuan& s = redemption();
    lookUp(s, "A001");
    pick(s, 1, 0); // 保温杯
    const QStringList filled = gridRow(s, 1);
    // A negative listRow closes the picker without a choice; an empty message means none is
    // expected.
    struct Case {
        int gridRow, listRow;
        const char* message; // empty: none
    } cases[] = {
        {1, -1, ""},                                                 // closed without a choice: the filled row stays
        {2, -1, ""},                                                 // and an empty row stays empty
        {2, 1, "该礼品的库存已经小于或等于0，因此无法兑换该礼品！"}, // 台灯, none in stock
        {2, 2, "该礼品的库存已经小于或等于0，因此无法兑换该礼品！"}, // 雨伞, less than one
        {1, 1, "该礼品的库存已经小于或等于0，因此无法兑换该礼品！"}, // over a filled row
    };
    for (const Case& c : cases) {
        shell.messages.clear();
        pick(s, c.gridRow, c.listRow);
        EXPECT_EQ(shell.lastMessage(), c.message);
        // Whatever the case, row 1 keeps the first 保温杯 pick, row 2 stays empty and the total stays
        // at 120.
        EXPECT_EQ(gridRow(s, 1), filled);
        EXPECT_TRUE(gridRow(s, 2).join("").isEmpty());
        EXPECT_EQ(s.points.text(), "120");
    }
}

// Each refusal comes from the save's checks. Three values fail to parse, three quantities are not
// whole numbers above zero, and two totals exceed the 300 balance: 301 typed, or 3 × 120 = 360 in
// gift lines.
TEST_F(RedemptionFixture, ARefusedRedemptionWritesNothing) {
    categoryAllowing("金卡", true, true);
    member("A001", "金卡", 300);
    gift("保温杯", "个", 10, 120);
    struct Case {
        int mode;
        const char* points;   // typed after the gift line, if any
        const char* quantity; // of the gift line; empty: no gift line
        const char* cash;     // typed into the cash field (cash mode)
        const char* message;
    } cases[] = {
        {Tduihuan::Cash, "301", "", "", "兑换积分大于现有积分，不能保存！"},
        {Tduihuan::Cash, "1.2.3", "", "", "兑换积分“1.2.3”不是有效的数字，请重新输入！"},
        {Tduihuan::Cash, "10", "", "1..5", "兑换现金“1..5”不是有效的数字，请重新输入！"},
        {Tduihuan::Gifts, "", "2-", "", "礼品“保温杯”的兑换数量“2-”不是有效的数字，请重新输入！"},
        {Tduihuan::Gifts, "", "-1", "", "第1行礼品“保温杯”的兑换数量“-1”必须是大于零的整数，请重新输入！"},
        {Tduihuan::Gifts, "", "1.5", "", "第1行礼品“保温杯”的兑换数量“1.5”必须是大于零的整数，请重新输入！"},
        {Tduihuan::Gifts, "", "0", "", "第1行礼品“保温杯”的兑换数量“0”必须是大于零的整数，请重新输入！"},
        {Tduihuan::Gifts, "", "3", "", "兑换积分大于现有积分，不能保存！"},
    };
    // Each case opens a fresh screen, so no entry carries over from the previous case.
    for (const Case& c : cases) {
        Tduihuan& s = redemption();
        s.mode.choose(c.mode);
        lookUp(s, "A001");
        // A gift line is picked only when the case gives a quantity; the cash cases save with an
        // empty grid.
        if (*c.quantity) {
            pick(s, 1, 0);
            s.giftGrid.editCell(Col::Quantity, 1, c.quantity);
        }
        if (*c.points) {
            s.points.setFocus();
            s.typeText(c.points);
        }
        if (*c.cash) {
            s.cash.setFocus();
            s.typeText(c.cash);
        }
        shell.messages.clear();
        s.saveButton.click();
        // Exactly one message, nothing in the journal or usage tables, stock and balance
        // unchanged, and the typed card kept.
        EXPECT_EQ(shell.lastMessage(), c.message);
        EXPECT_EQ(shell.messages.size(), 1u) << c.message;
        EXPECT_EQ(count("select * from 流水记录"), 0) << c.message;
        EXPECT_EQ(count("select * from 礼品使用记录"), 0) << c.message;
        EXPECT_EQ(stockOf("保温杯"), "10");
        EXPECT_EQ(balanceOf("A001"), "300");
        EXPECT_EQ(s.lookup.cardNumber.text(), "A001") << "what was typed stays";
        s.close();
        shell.collectClosed();
    }
}

// Each trigger aborts the save at a different point: at the second gift's usage row, or at the
// journal row after the gifts and the balance. Both expect every earlier write rolled back and the
// trigger's text shown after 原因.
TEST_F(RedemptionFixture, AStatementFailingMidSaveLeavesStockUsageBalanceAndJournal) {
    categoryAllowing("金卡", true, false);
    member("A001", "金卡", 1000);
    gift("毛巾", "条", 5, 100);
    gift("台灯", "个", 5, 250);
    const char* triggers[] = {
        // the second gift's usage row, after the first gift's stock and row
        "create trigger refuse before insert on 礼品使用记录 when new.礼品名称='台灯' "
        "begin select raise(abort, '磁盘已满'); end",
        // the journal row, after every gift and the balance
        "create trigger refuse before insert on 流水记录 begin select raise(abort, '磁盘已满'); end",
    };
    // Both triggers are named refuse, so the drop at the end of one pass must come before the next
    // create.
    for (const char* trigger : triggers) {
        conn().exec(trigger);
        Tduihuan& s = redemption();
        lookUp(s, "A001");
        // 毛巾 goes into row 1 and 台灯 into row 2, so 台灯's usage row is the second one inserted.
        pick(s, 1, 1);
        pick(s, 2, 0);
        s.saveButton.click();
        EXPECT_EQ(shell.lastMessage(), "保存失败！\n原因：磁盘已满");
        EXPECT_EQ(stockOf("毛巾"), "5");
        EXPECT_EQ(stockOf("台灯"), "5");
        EXPECT_EQ(count("select * from 礼品使用记录"), 0);
        EXPECT_EQ(balanceOf("A001"), "1000");
        EXPECT_EQ(count("select * from 流水记录"), 0);
        // The screen keeps what was entered, ready to save again.
        EXPECT_EQ(s.lookup.cardNumber.text(), "A001");
        EXPECT_EQ(s.giftGrid.cell(Col::Name, 2), "台灯");
        // The total 350 is kept, and save stays enabled so the same entry can be saved again.
        EXPECT_EQ(s.points.text(), "350");
        EXPECT_TRUE(s.saveButton.enabled());
        conn().exec("drop trigger refuse");
        s.close();
        shell.collectClosed();
    }
}

// The screen shows 0000000001 when opened. Another row then takes that number, so the save is
// expected to write 0000000002 rather than the shown value.
TEST_F(RedemptionFixture, TheSaveTakesItsNumberAndActsOnTheLookedUpCard) {
    categoryAllowing("金卡", true, true);
    member("A001", "金卡", 500);
    member("A002", "金卡", 80);
    gift("保温杯", "个", 10, 120);
    Tduihuan& s = redemption();
    EXPECT_EQ(s.journalNumber(), "0000000001");
    // Another till saves first with the number this screen showed.
    conn().exec(
        "insert into 流水记录 (编号, 会员卡号, 增减积分, 增减原因) values ('0000000001', 'A002', 5, '购物消费')");
    lookUp(s, "A001");
    pick(s, 1, 0);
    // Typing another card over the looked-up one locks the entry until it is looked up.
    s.lookup.cardNumber.setFocus();
    s.typeText("A002");
    EXPECT_FALSE(s.saveButton.enabled());
    EXPECT_FALSE(s.giftGrid.enabled());
    s.typeText("\r");
    EXPECT_TRUE(gridRow(s, 1).join("").isEmpty()) << "another card starts from no gift";
    EXPECT_TRUE(s.points.text().isEmpty());
    lookUp(s, "A001");
    pick(s, 1, 0);
    s.saveButton.click();
    EXPECT_EQ(rows("select 编号, 会员卡号, 增减积分 from 流水记录 order by 编号"),
              QStringList({"0000000001|A002|5", "0000000002|A001|-120"}));
    EXPECT_EQ(rows("select 单据号, 会员卡号 from 礼品使用记录"), QStringList({"0000000002|A001"}));
    // Only the card looked up last is charged: 500 − 120 = 380, and A002 keeps 80.
    EXPECT_EQ(balanceOf("A001"), "380");
    EXPECT_EQ(balanceOf("A002"), "80");
}

// The toolbar button and then the menu item still leave one child window open.
TEST_F(RedemptionFixture, TheMenuTheToolbarAndTheCashRatioButtonOpenTheirScreens) {
    main().toolButton("积分兑换")->click();
    main().menuItem("基本业务", "积分兑换")->click();
    ASSERT_EQ(shell.childWindows().size(), 1u);
    Tduihuan& s = dynamic_cast<Tduihuan&>(*shell.childWindows()[0]);
    EXPECT_EQ(s.caption(), "积分兑换");
    // The script sets 0.5 in the cash ratio dialog and saves it; the value is then read back from
    // the settings under members::kCashRatioKey.
    shell.modalScripts.push_back([](kit::Form& f) {
        auto& d = dynamic_cast<members::Txianjinbili&>(f);
        d.cashRatio.setText("0.5");
        d.saveButton.click();
    });
    s.cashRatioButton.click();
    EXPECT_EQ(shell.modalShown.back(), "Txianjinbili");
    EXPECT_EQ(app::Settings(home.path()).readText(members::kCashRatioKey), "0.5");
}

// From the keyboard, Enter after the lookup moves from the points to the grid. Enter on a gift
// name opens the picker with its list focused, and Enter there picks row 1, 台灯.
TEST_F(RedemptionFixture, FromTheKeyboardEnterLeadsFromThePointsToThePickerAndTheSave) {
    categoryAllowing("金卡", true, false);
    member("A001", "金卡", 500);
    gift("保温杯", "个", 10, 120);
    gift("台灯", "个", 5, 250);
    Tduihuan& s = redemption();
    lookUp(s, "A001");
    s.pressEnter();
    EXPECT_TRUE(s.giftGrid.focused());
    shell.modalScripts.push_back([](kit::Form& f) {
        auto& picker = dynamic_cast<Txuanzelipin&>(f);
        EXPECT_TRUE(picker.giftList.focused());
        picker.giftList.selectRow(1); // 台灯, after 保温杯 in name order
        picker.pressEnter();
    });
    s.pressEnter(); // on a gift name: the picker
    EXPECT_EQ(gridRow(s, 1), QStringList({"台灯", "个", "1", "250", "250"}));
    s.giftGrid.selectCell(Col::Quantity, 1);
    // Enter on any cell other than a gift name moves on to the save button.
    s.pressEnter(); // elsewhere: on to the save button
    EXPECT_TRUE(s.saveButton.focused());
    EXPECT_EQ(s.points.text(), "250");
}

// Entering a cell selects its text, so a typed key replaces it. Enter on a name cell that already
// holds a gift moves to the quantity instead of opening the picker.
TEST_F(RedemptionFixture, AGiftCellEnteredIsSelectedAndEnterOnAChosenGiftGoesToItsQuantity) {
    categoryAllowing("金卡", true, false);
    member("A001", "金卡", 1000);
    gift("保温杯", "个", 10, 120);
    gift("台灯", "个", 5, 250);
    Tduihuan& s = redemption();
    lookUp(s, "A001");
    pick(s, 1, 0);
    ASSERT_EQ(gridRow(s, 1), QStringList({"保温杯", "个", "1", "120", "120"}));
    // The number of modals shown so far, used to check that the click opens exactly one picker and
    // that Enter opens none.
    const std::size_t pickers = shell.modalShown.size();

    s.giftGrid.clickCell(Col::Quantity, 1);
    s.typeText("2");
    EXPECT_EQ(s.giftGrid.cell(Col::Quantity, 1), "2") << "the key replaces the 1, no 12";

    s.giftGrid.clickCell(Col::Name, 2); // the picker, closed without a choice
    s.giftGrid.selectCell(Col::Name, 1);
    const std::size_t afterClick = shell.modalShown.size();
    EXPECT_EQ(afterClick, pickers + 1);
    s.typeText("\r");
    EXPECT_EQ(shell.modalShown.size(), afterClick) << "no picker on a chosen gift";
    EXPECT_EQ(s.giftGrid.col(), Col::Quantity);
    s.typeText("3\r");
    // 3 × 120 = 360 line points, which also becomes the total.
    EXPECT_EQ(gridRow(s, 1), QStringList({"保温杯", "个", "3", "120", "360"}));
    EXPECT_EQ(s.points.text(), "360");
    EXPECT_TRUE(s.saveButton.focused());
    EXPECT_EQ(shell.messageTexts(), QStringList());
}

// The picker opens on the row's own gift. For a filled row that is 台灯 盏, matched by name and unit;
// for an empty row it is the first in order, 保温杯 个.
TEST_F(RedemptionFixture, ThePickerOpensOnTheRowsOwnGift) {
    categoryAllowing("金卡", true, false);
    member("A001", "金卡", 1000);
    gift("保温杯", "个", 10, 120);
    gift("台灯", "个", 5, 250);
    gift("台灯", "盏", 5, 300);
    Tduihuan& s = redemption();
    lookUp(s, "A001");
    pick(s, 1, 2); // 台灯 盏, the last in name and unit order
    ASSERT_EQ(gridRow(s, 1), QStringList({"台灯", "盏", "1", "300", "300"}));
    QStringList shownOn;
    auto note = [&](kit::Form&) {
        // The picker's current gift is read from dm().ADOQuery22 at the moment the dialog shows.
        db::Query& q = dm().ADOQuery22;
        shownOn << q.fieldByName("礼品名称").asString() + " " + q.fieldByName("单位").asString();
    };
    shell.modalScripts.push_back([&](kit::Form& f) {
        note(f);
        // Enter chooses the gift the picker opened on, so row 1 is expected unchanged.
        f.pressEnter(); // the gift it opened on is chosen again
    });
    s.giftGrid.clickCell(Col::Name, 1);
    shell.modalScripts.push_back(note); // closed without a choice
    s.giftGrid.clickCell(Col::Name, 2);
    EXPECT_EQ(shownOn, QStringList({"台灯 盏", "保温杯 个"}));
    EXPECT_EQ(gridRow(s, 1), QStringList({"台灯", "盏", "1", "300", "300"}));
    EXPECT_EQ(gridRow(s, 2), QStringList({"", "", "", "", ""}));
}

// Tomorrow's date highlights the field and is refused at save: the date is shown as yyyy-MM-dd,
// focus goes to the date, and nothing is written. Picking today clears the highlight, and the same
// entry then saves.
TEST_F(RedemptionFixture, ADateAfterTodayIsRefusedAndAnotherDayShowsHighlighted) {
    categoryAllowing("金卡", true, true);
    member("A001", "金卡", 1000);
    gift("保温杯", "个", 10, 120);
    Tduihuan& s = redemption();
    const QDate tomorrow = QDate::currentDate().addDays(1);
    lookUp(s, "A001");
    pick(s, 1, 0);
    s.date.pick(tomorrow);
    EXPECT_FALSE(s.date.style().background.isEmpty());
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), QString("消费日期“%1”晚于今天，不能保存！").arg(tomorrow.toString("yyyy-MM-dd")));
    EXPECT_TRUE(s.date.focused());
    EXPECT_EQ(stockOf("保温杯"), "10");
    EXPECT_EQ(count("select * from 流水记录"), 0);
    EXPECT_EQ(gridRow(s, 1), QStringList({"保温杯", "个", "1", "120", "120"}));
    s.date.pick(QDate::currentDate());
    EXPECT_TRUE(s.date.style().background.isEmpty());
    s.saveButton.click();
    EXPECT_EQ(shell.lastMessage(), "兑换积分成功！");
}
