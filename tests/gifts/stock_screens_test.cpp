// The stock query, the low-stock alert with its settings and its opening
// after start-up, and the gift usage history.

#include "auth/permissions.h"
#include "app/settings.h"
#include "gifts/tkucunchaxun.h"
#include "gifts/tkucuntixing.h"
#include "gifts/tlipinjilu.h"
#include "gifts_env.h"
#include "standin_windows.h"

using kit::Answer;

namespace {

// Writes gifts straight into the 礼品 table and opens the stock screens from the menu. No gift goes
// through the stock-in dialog.
struct StockEnv : GiftsEnv {
    void gift(const QString& name, const QString& unit, double stock, double points = 100) {
        conn().exec("insert into 礼品 (礼品名称, 单位, 数量, 需要积分) values (?, ?, ?, ?)",
                    {name, unit, stock, points});
    }
    // The stocks are 11, 10, 2 and -3. Two gifts share the name 保温杯 with different units, and one
    // is below zero.
    void fourGifts() {
        gift("雨伞", "把", 11);
        gift("保温杯", "个", 10);
        gift("保温杯", "盒", 2);
        gift("茶叶", "罐", -3);
    }
    // The rows a grid's query holds, "name|unit|stock".
    static QStringList shown(const kit::DataGrid& grid) {
        // Reads the grid's query, not the drawn cells, so the order and values are those the query
        // returned.
        const db::Query& q = grid.query();
        QStringList out;
        for (qsizetype i = 0; i < q.recordCount(); ++i) {
            const db::Result& r = q.result();
            out << QStringList{r.text(i, r.columnIndex("礼品名称")), r.text(i, r.columnIndex("单位")),
                               r.text(i, r.columnIndex("数量"))}
                       .join('|');
        }
        return out;
    }
    // The dialog is modal, so the script must be queued before the click that shows it.
    void inStock(const std::function<void(gifts::Tkucunchaxun&)>& script) {
        shell.modalScripts.push_back([script](kit::Form& f) { script(dynamic_cast<gifts::Tkucunchaxun&>(f)); });
        main().menuItem("礼品管理", "礼品库存查询")->click();
    }
    void inUsage(const std::function<void(gifts::Tlipinjilu&)>& script) {
        shell.modalScripts.push_back([script](kit::Form& f) { script(dynamic_cast<gifts::Tlipinjilu&>(f)); });
        main().menuItem("礼品管理", "礼品使用历史记录")->click();
    }
    // The alert is not modal. After the click it is looked up among the shell's child windows
    // instead of being handed to a script.
    gifts::Tkucuntixing* openAlert() {
        main().menuItem("礼品管理", "礼品库存警戒提醒")->click();
        return alert();
    }
    // Returns the first child window that is a Tkucuntixing, or null if none is open.
    gifts::Tkucuntixing* alert() {
        for (kit::Form* f : shell.childWindows())
            if (auto* a = dynamic_cast<gifts::Tkucuntixing*>(f)) return a;
        return nullptr;
    }
};

} // namespace

TEST_F(StockEnv, StockQueryListsEveryGiftFindsOneAndSumsTheStock) {
    fourGifts();
    inStock([&](gifts::Tkucunchaxun& d) {
        // The rows come out sorted by name and then unit, not in the order they were inserted: 雨伞
        // went in first and is listed last.
        EXPECT_EQ(shown(d.stockGrid), QStringList({"保温杯|个|10", "保温杯|盒|2", "茶叶|罐|-3", "雨伞|把|11"}));
        // The third footer cell sums every shown stock: 11 + 10 + 2 + (-3) = 20.
        EXPECT_EQ(d.stockGrid.footer(), QStringList({"", "合计数量", "20", ""}));
        d.giftName.dropDown();
        // Four gifts but only three distinct names, so the list holds each name once.
        EXPECT_EQ(d.giftName.items().size(), 3);
        d.giftName.setText("保温杯");
        d.unit.setText("盒");
        d.queryButton.click();
        EXPECT_EQ(shown(d.stockGrid), QStringList({"保温杯|盒|2"}));
        EXPECT_EQ(d.stockGrid.footer()[2], "2");
        // Only the name is given, so the query is refused with an error message.
        d.unit.setText("");
        d.queryButton.click();
        EXPECT_EQ(shell.lastMessage(), "请输入正确的礼品名称和包装单位！");
        EXPECT_EQ(shell.messages.back().icon, kit::Icon::Error);
        d.showAllButton.click();
        EXPECT_EQ(shown(d.stockGrid).size(), 4);
    });
    // Each showing starts afresh with empty fields and every gift.
    inStock([&](gifts::Tkucunchaxun& d) { EXPECT_TRUE(d.giftName.text().isEmpty()); });
}

TEST_F(StockEnv, DeletingAGiftAsksAndKeepsItsRecords) {
    fourGifts();
    conn().exec("insert into 礼品入库记录 (礼品名称, 单位, 数量, 日期) values ('保温杯', '盒', 2, '2026-03-01')");
    inStock([&](gifts::Tkucunchaxun& d) {
        // Row 1 in the sorted grid is 保温杯|盒, so the Ok answer removes that gift and keeps the
        // other three.
        d.stockGrid.selectRow(1);
        shell.answers = {Answer::Cancel};
        d.deleteButton.click();
        EXPECT_EQ(shown(d.stockGrid).size(), 4);
        shell.answers = {Answer::Ok};
        d.deleteButton.click();
        EXPECT_EQ(shown(d.stockGrid), QStringList({"保温杯|个|10", "茶叶|罐|-3", "雨伞|把|11"}));
    });
    EXPECT_EQ(shell.lastMessage(), "库存礼品删除成功！");
    EXPECT_EQ(count("select * from 礼品 where 单位='盒'"), 0);
    // The stock-in record of the deleted gift stays.
    EXPECT_EQ(count("select * from 礼品入库记录"), 1);
}

TEST_F(StockEnv, TheAlertListsGiftsAtOrBelowTheThresholdAndWritesItsSettingsOnClose) {
    fourGifts();
    gifts::Tkucuntixing* a = openAlert();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->threshold.text(), "10");
    EXPECT_TRUE(a->showAtStart.checked());
    // With the default threshold 10, a stock counts when it is at or below 10, so 11 is left out.
    // The footer is 10 + 2 + (-3) = 9.
    EXPECT_EQ(shown(a->lowStockGrid), QStringList({"保温杯|个|10", "保温杯|盒|2", "茶叶|罐|-3"}));
    EXPECT_EQ(a->lowStockGrid.footer()[2], "9");
    EXPECT_EQ(a->position, std::make_optional(std::make_pair(250, 0)));
    a->threshold.setFocus();
    a->threshold.selectAll();
    // After selectAll, typing replaces the whole value.
    a->typeText("2x"); // a letter is not taken
    EXPECT_EQ(a->threshold.text(), "2");
    a->showAtStart.click();
    a->exitButton.click();
    const app::Settings settings(home.path());
    EXPECT_EQ(settings.readText("警戒"), "2");
    // The default passed is true, so reading false proves the unchecked box was written on exit.
    EXPECT_FALSE(settings.readFlag("提醒1", true));

    a = openAlert();
    // Reopening reads the threshold 2, so the gift with stock 10 drops out and 2 and -3 remain.
    EXPECT_EQ(shown(a->lowStockGrid), QStringList({"保温杯|盒|2", "茶叶|罐|-3"}));
    EXPECT_FALSE(a->showAtStart.checked());
}

TEST_F(StockEnv, AThresholdThatIsNotANumberIsRefusedWithAClearMessage) {
    fourGifts();
    for (const char* stored : {"", "1.2.3"}) {
        app::Settings(home.path()).writeText("警戒", stored);
        // Cleared each round, so the check sees only the message from this opening.
        shell.messages.clear();
        gifts::Tkucuntixing* a = openAlert();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(shell.messageTexts(),
                  QStringList({QStringLiteral("库存警戒数量“%1”不是有效的数字，请输入一个数字！").arg(stored)}));
        EXPECT_EQ(a->lowStockGrid.query().recordCount(), 0);
        a->exitButton.click();
    }
}

TEST_F(StockEnv, AThresholdTypedAndEnterAppliesAtOnceAndABadOneIsNeitherTakenNorKept) {
    fourGifts();
    app::Settings(home.path()).writeText("警戒", "10");
    gifts::Tkucuntixing* a = openAlert();
    ASSERT_NE(a, nullptr);
    a->threshold.setFocus();
    // Enter applies the new threshold to the grid while the alert stays open.
    a->typeText("2\r");
    EXPECT_EQ(shown(a->lowStockGrid), QStringList({"保温杯|盒|2", "茶叶|罐|-3"})) << "at once, not at the next opening";
    for (const char* typed : {"1.2.3", "."}) {
        shell.messages.clear();
        // Selecting first makes the next typing replace the old value. This also shows the refusal
        // leaves the whole field selected again.
        a->threshold.selectAll();
        a->typeText(QString(typed) + "\r");
        EXPECT_EQ(shell.messageTexts(),
                  QStringList({QStringLiteral("库存警戒数量“%1”不是有效的数字，请输入一个数字！").arg(typed)}));
        EXPECT_TRUE(a->threshold.focused());
        EXPECT_TRUE(a->threshold.allSelected()) << "typing replaces it";
    }
    a->exitButton.click();
    // Because both bad values were refused, the 10 written before opening is still what exit
    // stores.
    EXPECT_EQ(app::Settings(home.path()).readText("警戒"), "10") << "the bad threshold is not written";
    a = openAlert();
    EXPECT_EQ(a->threshold.text(), "10");
}

TEST_F(StockEnv, TheAlertOpensAfterStartOnlyWhenSwitchedOnAndFlag27IsHeld) {
    struct Case {
        bool atStart, flag27, opens;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        // Each case builds its own home, locks and shell, so one case's settings and windows
        // cannot reach the next.
        testing_support::TempHome otherHome, otherLocks;
        testing_support::FakeShell otherShell;
        // Written before the Program is built, so start-up reads this case's value.
        app::Settings(otherHome.path()).writeFlag("提醒1", c.atStart);
        app::Program p(otherShell, otherHome.path(), otherLocks.path());
        ASSERT_EQ(p.start(), app::Program::Outcome::Running);
        gifts::install(p);
        testing_support::registerStandIns(p.mainWindow(), {"Tshengri"});
        auth::Flags flags;
        flags.fill(true);
        // Index 26 is the zero-based slot of the flag the test name counts as 27. Every other flag
        // is held.
        flags[26] = c.flag27;
        auth::gateMainWindow(p.mainWindow(), flags);
        p.mainWindow().shown(); // as the frame does when it first shows
        // The alert is opened from a timer started by shown(), so it can appear only once the
        // timers run.
        otherShell.runTimers();
        bool opened = false;
        for (kit::Form* f : otherShell.childWindows()) opened |= f->caption() == "礼品库存警戒提醒";
        EXPECT_EQ(opened, c.opens) << c.atStart << c.flag27;
    }
}

TEST_F(StockEnv, UsageHistoryListsRedemptionsByDateAndByGift) {
    const auto used = [&](const char* doc, const char* card, const char* name, const char* unit, const char* date) {
        conn().exec(
            "insert into 礼品使用记录 (单据号, 会员卡号, 会员姓名, 礼品名称, 单位, 数量, 日期, 经手人) "
            "values (?, ?, '王', ?, ?, 1, ?, '0001')",
            {doc, card, name, unit, date});
    };
    // Inserted out of date order: the history is expected in date order D1, D2, D3.
    used("D3", "A001", "雨伞", "把", "2026-03-05");
    used("D1", "A001", "保温杯", "个", "2026-03-01");
    used("D2", "B002", "保温杯", "盒", "2026-03-03");
    const auto documents = [&] {
        QStringList out;
        const db::Query& q = dm().ADOQuery19;
        for (qsizetype i = 0; i < q.recordCount(); ++i) out << q.result().text(i, q.result().columnIndex("单据号"));
        return out;
    };
    inUsage([&](gifts::Tlipinjilu& h) {
        EXPECT_EQ(documents(), QStringList({"D1", "D2", "D3"}));
        EXPECT_EQ(h.caption(), "礼品使用历史记录");
        h.dateFrom.pick(QDate(2026, 3, 1));
        // Both ends are included: 2026-03-01 to 2026-03-03 keeps D1 and D2 and leaves out D3 of
        // 2026-03-05.
        h.dateTo.pick(QDate(2026, 3, 3));
        h.dateQueryButton.click();
        EXPECT_EQ(documents(), QStringList({"D1", "D2"}));
        h.unit.dropDown();
        // Three distinct units (把, 个, 盒) across the three records.
        EXPECT_EQ(h.unit.items().size(), 3);
        h.giftName.setText("保温杯");
        h.unit.setText("盒");
        h.giftQueryButton.click();
        EXPECT_EQ(documents(), QStringList({"D2"}));
        h.unit.setText("");
        // An empty unit finds nothing, whatever name is given.
        h.giftQueryButton.click();
        EXPECT_TRUE(documents().isEmpty());
        h.showAllButton.click();
        EXPECT_EQ(documents().size(), 3);
    });
}
