// The stock-in dialog: deliveries recorded, gifts created or raised, prices
// replaced, refusals that write nothing.

#include "gifts_env.h"

using kit::Answer;
using kit::Icon;

namespace {
// Ordered by rowid, so the rows come in the order the gifts were created.
const QString kGifts = "select 礼品名称, 单位, 数量, 需要积分 from 礼品 order by rowid";
}

// Traced: 保温杯|个 gets 10 then 5, giving 15, and its price 120 is replaced by 150. 雨伞|个 gets 2.5,
// then -2.5 (giving 0, row kept), then 4, giving 4 at price 90. Every delivery, even one taken
// back, adds its own record, giving seven.
TEST_F(GiftsEnv, DeliveriesCreateGiftsRaiseTheirStockAndReplaceTheirPrice) {
    struct Delivery {
        const char *name, *unit, *quantity, *points;
    } deliveries[] = {
        {"保温杯", "个", "10", "120"},  {"保温杯", "个", "5", "150"}, // same gift: stock raised, price replaced
        {"保温杯", "盒", "2", "300"},                                 // same name, other unit: another gift
        {"雨伞", "个", "2.5", "80"},                                  // same unit, other name; a decimal as typed
        {"雨伞", "个", "-2.5", "90"},                                 // a delivery taken back: used up, the row stays
        {"雨伞", "个", "4", "90"},                                    // taken in again: added to 0
        {"O'Neil茶", "罐", "-3", "10"}, // a new gift may start below zero; a quote stored as typed
    };
    for (const Delivery& d : deliveries) {
        inStockIn([&](gifts::Truku& dialog) {
            type(dialog, d.name, d.unit, d.quantity, d.points);
            dialog.saveButton.click();
        });
        // ASSERT stops at the first delivery that is not saved, so later totals are not checked on
        // a broken state.
        ASSERT_EQ(shell.lastMessage(), "礼品入库成功！") << d.name << d.quantity;
    }
    EXPECT_EQ(rows(kGifts), QStringList({"保温杯|个|15|150", "保温杯|盒|2|300", "雨伞|个|4|90", "O'Neil茶|罐|-3|10"}));
    EXPECT_EQ(count("select * from 礼品入库记录"), 7);
    EXPECT_EQ(rows("select 数量, 需要积分, 经手人 from 礼品入库记录 where 礼品名称='雨伞' order by rowid"),
              QStringList({"2.5|80|0001", "-2.5|90|0001", "4|90|0001"}));
    // The last message is the success notice of the final delivery.
    const testing_support::ShownMessage done = shell.messages.back();
    EXPECT_EQ(done.caption, "提示");
    EXPECT_EQ(done.icon, Icon::Information);
}

// The picked date stays, while the other fields clear and the name field takes focus for the next
// entry. The \r typed in the notes is stored as a line break.
TEST_F(GiftsEnv, NotesKeepTheirLineBreaksAndTheDateStaysForTheNextDelivery) {
    inStockIn([&](gifts::Truku& d) {
        d.stockInDate.pick(QDate(2026, 3, 1));
        type(d, "保温杯", "个", "10", "120", "第一批\r供货商：华丰");
        d.saveButton.click();
        // The confirmation comes first among the messages, before the success notice.
        EXPECT_EQ(shell.messages.front().text, "请您认真检查核对数据！检查无误了吗？该操作不可恢复！");
        EXPECT_EQ(shell.messages.front().caption, "郑重提示");
        EXPECT_EQ(shell.messages.front().buttons, kit::Buttons::OkCancel);
        // Everything but the date is cleared for the next delivery of that day.
        for (const QString& text :
             {d.giftName.text(), d.unit.text(), d.quantity.text(), d.points.text(), d.notes.text()})
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        EXPECT_EQ(d.stockInDate.date(), QDate(2026, 3, 1));
        EXPECT_TRUE(d.giftName.focused());
        // Empty notes are accepted.
        type(d, "雨伞", "把", "3", "80");
        d.saveButton.click();
    });
    // The second delivery was saved with empty notes and still has the date picked for the first.
    EXPECT_EQ(rows("select 礼品名称, 备注, 日期 from 礼品入库记录 order by rowid"),
              QStringList({"保温杯|第一批\n供货商：华丰|2026-03-01", "雨伞||2026-03-01"}));
    // The next showing starts from today.
    inStockIn([&](gifts::Truku& d) { EXPECT_EQ(d.stockInDate.date(), QDate::currentDate()); });
}

// Cancel is queued for every case. Only the first, valid case reaches the confirmation and is
// cancelled there; every other case is refused before it. Incomplete forms leave focus on the save
// button, while a bad number moves it to the field at fault. A name of spaces counts as empty.
TEST_F(GiftsEnv, ARefusedDeliveryWritesNothingAndKeepsWhatWasTyped) {
    // The form is checked before the confirmation is asked: a refusal is the
    // only message.
    const QString confirm = "请您认真检查核对数据！检查无误了吗？该操作不可恢复！";
    struct Case {
        const char *name, *unit, *quantity, *points;
        QString message;
        const char* focus; // the field to mend
    } cases[] = {
        {"保温杯", "个", "10", "120", confirm, "saveButton"}, // answered 取消
        {"保温杯", "", "10", "120", "请将信息填写完整！", "saveButton"},
        {"  ", "个", "10", "120", "请将信息填写完整！", "saveButton"},
        {"保温杯", "个", "10", "", "请将信息填写完整！", "saveButton"},
        {"保温杯", "个", "1.2.3", "120", "入库数量“1.2.3”不是有效的数字，请重新输入！", "quantity"},
        {"保温杯", "个", "-", "120", "入库数量“-”不是有效的数字，请重新输入！", "quantity"},
        {"保温杯", "个", "10", ".", "兑换本礼品需要积分“.”不是有效的数字，请重新输入！", "points"},
        {"保温杯", "个", "10", "-5", "兑换本礼品需要积分“-5”不能小于0，请重新输入！", "points"},
    };
    for (const Case& c : cases) {
        shell.messages.clear();
        shell.answers = {Answer::Cancel};
        inStockIn([&](gifts::Truku& d) {
            type(d, c.name, c.unit, c.quantity, c.points);
            d.saveButton.click();
            // A refusal leaves the typed text in place, so the operator can correct it.
            EXPECT_EQ(d.quantity.text(), c.quantity);
            EXPECT_EQ(d.points.text(), c.points);
            EXPECT_EQ(d.focused()->name(), c.focus) << c.message.toStdString();
        });
        EXPECT_EQ(shell.messageTexts(), QStringList({c.message}));
        // The icon is checked only for refusals.
        if (c.message != confirm) {
            EXPECT_EQ(shell.messages.back().icon, Icon::Error);
        }
        EXPECT_EQ(count("select * from 礼品入库记录"), 0) << c.message.toStdString();
        EXPECT_EQ(count("select * from 礼品"), 0) << c.message.toStdString();
    }
}

// A gift is found by its name and unit as they stand: invisible characters
// would make a second gift that looks like the first.
TEST_F(GiftsEnv, NamesAndUnitsWithInvisibleCharactersOrTooLongAreRefused) {
    // Right-to-left override, right-to-left mark and line separator: they draw as nothing, or only
    // change layout.
    const QString rlo(QChar(0x202E)), rlm(QChar(0x200F)), lineSeparator(QChar(0x2028));
    const struct Case {
        QString name, unit;
        QString message;
        const char* focus;
    } cases[] = {
        {"保温" + QString(QChar(0x07)) + "杯", "个", "礼品名称不能包含换行、制表符等控制字符！", "giftName"},
        {rlo + "杯温保", "个", "礼品名称不能包含改变文字方向等看不见的格式字符！", "giftName"},
        {QString(51, QChar(0x676F)), "个", "礼品名称不能超过50个字符！", "giftName"},
        {"保温杯", "个" + rlm, "包装单位不能包含改变文字方向等看不见的格式字符！", "unit"},
        {"保温杯", "个" + lineSeparator + "盒", "包装单位不能包含换行、制表符等控制字符！", "unit"},
        {"保温杯", QString(51, QChar(0x76D2)), "包装单位不能超过50个字符！", "unit"},
    };
    for (const Case& c : cases) {
        shell.messages.clear();
        // Ok is queued, so a form that got past the checks would be saved. The zero counts show
        // each was stopped by the checks.
        shell.answers = {Answer::Ok};
        inStockIn([&](gifts::Truku& d) {
            type(d, c.name, c.unit, "10", "120");
            d.saveButton.click();
            EXPECT_EQ(d.focused()->name(), c.focus) << c.message.toStdString();
            EXPECT_EQ(d.giftName.text(), c.name);
            EXPECT_EQ(d.unit.text(), c.unit);
        });
        EXPECT_EQ(shell.lastMessage(), c.message);
        EXPECT_EQ(shell.messages.back().icon, Icon::Error);
        EXPECT_EQ(count("select * from 礼品入库记录"), 0) << c.message.toStdString();
        EXPECT_EQ(count("select * from 礼品"), 0) << c.message.toStdString();
    }
}

// Spaces, ASCII or full-width, around name and unit are dropped, so all three entries are the same
// gift 毛巾|条. Stock is 2 + 2 + 2 = 6 and the price is the last one, 8. The price 0 in the second
// entry is accepted.
TEST_F(GiftsEnv, NamesAndUnitsAreTrimmedAndAPriceOfZeroIsTaken) {
    const char* names[][3] = {{"毛巾 ", " 条", "5"}, {"毛巾", "条", "0"}, {"　毛巾", "条　", "8"}};
    for (const auto& n : names) {
        inStockIn([&](gifts::Truku& d) {
            type(d, n[0], n[1], "2", n[2]);
            d.saveButton.click();
        });
        ASSERT_EQ(shell.lastMessage(), "礼品入库成功！") << n[0];
    }
    EXPECT_EQ(rows(kGifts), QStringList({"毛巾|条|6|8"}));
    // The records keep the trimmed name and unit as well.
    EXPECT_EQ(rows("select distinct 礼品名称 || '/' || 单位 from 礼品入库记录"), QStringList({"毛巾/条"}));
}

TEST_F(GiftsEnv, AGiftChosenFromTheListBringsItsUnitAndPrice) {
    conn().exec(
        "insert into 礼品 (礼品名称, 单位, 数量, 需要积分) values ('保温杯', '个', 1, 100), ('雨伞', '把', 1, 80), "
        "('雨伞', '个', 1, 85.5)");
    inStockIn([&](gifts::Truku& d) {
        d.giftName.setFocus();
        d.giftName.dropDown();
        // The name list holds each name once (保温杯, 雨伞). Choosing 雨伞 fills the unit listed first
        // for it, 个, and that gift's price 85.5.
        d.giftName.choose(1); // 雨伞: its first unit
        EXPECT_EQ(d.unit.text(), "个");
        EXPECT_EQ(d.points.text(), "85.5");
        EXPECT_TRUE(d.unit.focused());
        d.unit.dropDown();
        d.unit.choose(int(d.unit.items().indexOf("把")));
        // Picking another unit replaces the price with that gift's 80.
        EXPECT_EQ(d.points.text(), "80");
        EXPECT_TRUE(d.quantity.focused());
        d.typeText("4\r");
        d.saveButton.click();
    });
    // The delivery of 4 joins 雨伞|把: 1 + 4 = 5. The other two gifts are unchanged.
    EXPECT_EQ(rows(kGifts), QStringList({"保温杯|个|1|100", "雨伞|把|5|80", "雨伞|个|1|85.5"}));
}

TEST_F(GiftsEnv, AFailingStatementKeepsNeitherTheRecordNorTheGift) {
    inStockIn([&](gifts::Truku& d) {
        type(d, "保温杯", "个", "10", "120");
        d.saveButton.click();
    });
    // The trigger fails any update of 礼品, so a second delivery of an existing gift fails when its
    // stock is raised.
    conn().exec("create trigger refuse before update on 礼品 begin select raise(abort, '磁盘已满'); end");
    inStockIn([&](gifts::Truku& d) {
        type(d, "保温杯", "个", "5", "150", "第二批");
        d.saveButton.click();
        EXPECT_EQ(shell.lastMessage(), "保存失败！\n原因：磁盘已满");
        EXPECT_EQ(d.notes.text(), "第二批");
    });
    // The stock and price stay at the first delivery, and the second delivery's record is not kept
    // either.
    EXPECT_EQ(rows(kGifts), QStringList({"保温杯|个|10|120"}));
    EXPECT_EQ(count("select * from 礼品入库记录"), 1);
}

TEST_F(GiftsEnv, EnterAndTheListsLeadThroughTheFields) {
    conn().exec(
        "insert into 礼品 (礼品名称, 单位, 数量, 需要积分) values ('保温杯', '个', 1, 100), ('雨伞', '把', 1, 80), "
        "('雨伞', '个', 1, 80)");
    inStockIn([&](gifts::Truku& d) {
        EXPECT_TRUE(d.stockInDate.focused());
        // Enter moves focus on from the date field.
        d.pressEnter();
        EXPECT_TRUE(d.giftName.focused());
        d.giftName.dropDown();
        EXPECT_EQ(d.giftName.items(), QStringList({"保温杯", "雨伞"}));
        // Choosing from a list moves focus on just as Enter does: name leads to unit, and unit
        // leads to quantity.
        d.giftName.choose(1);
        EXPECT_TRUE(d.unit.focused()) << "choosing a name moves on to the unit";
        d.unit.dropDown();
        EXPECT_EQ(d.unit.items(), QStringList({"个", "把"}));
        d.unit.choose(1);
        EXPECT_TRUE(d.quantity.focused());
        d.typeText("3\r");
        EXPECT_TRUE(d.points.focused());
        // The letter is dropped. The minus is taken even at the end, so the text becomes "80-";
        // the number is checked only when saving.
        d.typeText("8a0-\r");
        EXPECT_EQ(d.points.text(), "80-") << "digits, the point and the minus sign only";
        EXPECT_TRUE(d.notes.focused());
        d.typeText("\r");
        EXPECT_EQ(d.notes.text(), "\n") << "Enter in the notes is a line break";
    });
}
