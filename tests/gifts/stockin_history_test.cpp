// The stock-in history: all deliveries, a date range, one gift, the lists
// from the records, the export.

#include "gifts_env.h"

#include <QFile>

namespace {

// Writes delivery records straight into 礼品入库记录, so the 礼品 table is left untouched.
struct HistoryEnv : GiftsEnv {
    void delivered(const QString& name, const QString& unit, double quantity, const QString& date) {
        conn().exec(
            "insert into 礼品入库记录 (礼品名称, 单位, 数量, 备注, 日期, 需要积分, 经手人) values (?, ?, ?, '', ?, 100, '0001')",
            {name, unit, quantity, date});
    }
    // Dates are out of insertion order, so a date-sorted listing differs from the order the rows
    // were written.
    void threeDeliveries() {
        delivered("雨伞", "把", 3, "2026-03-05");
        delivered("保温杯", "个", 10, "2026-03-01");
        delivered("保温杯", "盒", 2, "2026-03-03");
    }
};

} // namespace

TEST_F(HistoryEnv, ShowingListsEveryDeliveryByDate) {
    threeDeliveries();
    inHistory([&](gifts::Trukujilu& h) {
        EXPECT_EQ(shownHistory(),
                  QStringList({"保温杯|个|10|2026-03-01", "保温杯|盒|2|2026-03-03", "雨伞|把|3|2026-03-05"}));
        EXPECT_EQ(h.dateFrom.date(), QDate::currentDate());
        EXPECT_EQ(h.dateTo.date(), QDate::currentDate());
        h.dateFrom.pick(QDate(2026, 3, 3));
        h.dateQueryButton.click();
        // After the date range narrowed the grid, showing all must bring back every delivery.
        h.showAllButton.click();
        EXPECT_EQ(shownHistory().size(), 3);
    });
}

TEST_F(HistoryEnv, TheDateQueryIncludesBothDaysAndAReversedRangeFindsNothing) {
    threeDeliveries();
    struct Case {
        QDate from, to;
        QStringList shown;
    } cases[] = {
        {{2026, 3, 3}, {2026, 3, 3}, {"保温杯|盒|2|2026-03-03"}},
        {{2026, 3, 1}, {2026, 3, 3}, {"保温杯|个|10|2026-03-01", "保温杯|盒|2|2026-03-03"}},
        {{2026, 3, 5}, {2026, 3, 1}, {}},
    };
    inHistory([&](gifts::Trukujilu& h) {
        for (const Case& c : cases) {
            h.dateFrom.pick(c.from);
            h.dateTo.pick(c.to);
            h.dateQueryButton.click();
            EXPECT_EQ(shownHistory(), c.shown) << c.from.toString().toStdString();
        }
    });
}

TEST_F(HistoryEnv, TheGiftQueryNeedsNameAndUnitFromListsOfTheRecords) {
    threeDeliveries();
    // A second 个 delivery of 保温杯, so the name-and-unit query has two rows to find.
    delivered("保温杯", "个", 5, "2026-03-02");
    // A gift no longer in store keeps its deliveries in the lists.
    conn().exec("delete from 礼品");
    struct Case {
        const char *name, *unit;
        QStringList shown;
    } cases[] = {
        {"保温杯", "个", {"保温杯|个|10|2026-03-01", "保温杯|个|5|2026-03-02"}},
        {"保温杯", "把", {}},
        {"保温杯", "", {}},
    };
    inHistory([&](gifts::Trukujilu& h) {
        h.giftName.dropDown();
        // The lists are built from the records: after every gift is deleted, they still hold the 2
        // names and 3 units delivered.
        EXPECT_EQ(h.giftName.items().size(), 2);
        EXPECT_TRUE(h.giftName.items().contains("雨伞"));
        h.unit.dropDown();
        EXPECT_EQ(h.unit.items().size(), 3);
        for (const Case& c : cases) {
            h.giftName.setText(c.name);
            h.unit.setText(c.unit);
            h.giftQueryButton.click();
            EXPECT_EQ(shownHistory(), c.shown) << c.unit;
        }
    });
}

TEST_F(HistoryEnv, ExcelWritesTheShownRowsUnderTheDefaultName) {
    threeDeliveries();
    const QString file = home.file("入库.csv");
    shell.fileChoices.push_back(kit::FileChoice{file, 1});
    inHistory([&](gifts::Trukujilu& h) {
        h.giftName.setText("雨伞");
        h.unit.setText("把");
        h.giftQueryButton.click();
        // The export takes what the grid shows after the gift query, so only the 雨伞 delivery is
        // written.
        h.exportButton.click();
    });
    ASSERT_EQ(shell.fileDialogs.size(), 1u);
    EXPECT_EQ(shell.fileDialogs[0].defaultName, "礼品入库历史记录");
    EXPECT_EQ(shell.lastMessage(), "导出数据成功！");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The header names the columns in this order and ends each line with CRLF.
    EXPECT_TRUE(text.contains("礼品名称,单位,数量,日期,需要积分,备注,经手人\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("雨伞"));
    EXPECT_FALSE(text.contains("保温杯"));
}
