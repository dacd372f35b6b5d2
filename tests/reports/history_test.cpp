// The points history and the consumption records: the four statements of
// the two boxes, the footer, the administrator's delete and the printout.

#include "history_env.h"

namespace {

// Two members with 10 points each and four journal rows over three days.
struct HistoryRows : HistoryEnv {
    // Totals the later tests rely on: points 10 + 20 - 5 + 7.5 = 32.5 and cash back 3 over four
    // rows; A1 alone has 10 - 5 = 5; consumption is 100 + 200 = 300 over two rows.
    HistoryRows() {
        addMember("A1", "公历", "1-1", "张伟");
        addMember("B2", "公历", "1-1", "李娜");
        addJournal("0000000001", "A1", "张伟", 10, "2026-05-18");
        addJournal("0000000002", "B2", "李娜", 20, "2026-05-19");
        addJournal("0000000003", "A1", "张伟", -5, "2026-05-20", "积分兑换", 0, "杯子");
        addJournal("0000000004", "B2", "李娜", 7.5, "2026-05-20", "返现", 3);
        addConsumption("0000000001", "A1", "张伟", 100, "2026-05-18");
        addConsumption("0000000002", "B2", "李娜", 200, "2026-05-19");
    }
};

// Joins gtest's Test with the row builders so that every TEST_F starts from these rows; the delete
// test builds its own HistoryRows for each case.
struct HistoryTest : ::testing::Test, HistoryRows {};

TEST_F(HistoryTest, TheTwoBoxesChooseTheStatement) {
    struct Case {
        const char* what;
        bool allDates, allOther;
        const char* field;
        const char* value;
        QDate from, to;
        QStringList numbers;
    };
    const QDate d18(2026, 5, 18), d19(2026, 5, 19), d20(2026, 5, 20);
    // The first case puts the start after the end (d20 to d18) and still expects all four rows,
    // which proves that ticking both boxes ignores both the dates and the value. Case two ticks
    // only the dates box, so d18 to d18 does not hide row 0000000003 of 2026-05-20.
    const Case cases[] = {
        {"both ticked ignore a typed value and dates",
         true,
         true,
         "会员姓名",
         "张伟",
         d20,
         d18,
         {"0000000001", "0000000002", "0000000003", "0000000004"}},
        {"exact name", true, false, "会员姓名", "张伟", d18, d18, {"0000000001", "0000000003"}},
        {"a partial name finds nothing", true, false, "会员姓名", "张", d18, d18, {}},
        {"one day", false, true, "会员卡号", "", d20, d20, {"0000000003", "0000000004"}},
        {"a start after the end finds nothing", false, true, "会员卡号", "", d20, d19, {}},
        {"card and dates together", false, false, "会员卡号", "B2", d18, d19, {"0000000002"}},
    };
    auto& screen = openPointsHistory();
    // All cases run on one screen in turn. Each case sets every control, so no case depends on
    // what the case before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.conditionField.setText(QString::fromUtf8(c.field));
        screen.conditionValue.setText(QString::fromUtf8(c.value));
        screen.fromDate.setDate(c.from);
        screen.toDate.setDate(c.to);
        screen.allDates.setChecked(c.allDates);
        screen.allOther.setChecked(c.allOther);
        screen.queryButton.click();
        // The result is sorted because this test checks which rows appear, not their order.
        EXPECT_EQ(sorted(shownColumn(screen.grid, "编号")), c.numbers);
    }
}

// The shared ADOQuery8 is first narrowed to card A1. Opening from the menu must still list all
// four rows and reset both boxes and the condition field.
TEST_F(HistoryTest, OpenedFromTheMenuListsEveryRowWhateverTheSharedQueryHeld) {
    dm().ADOQuery8.openWith("select * from 流水记录 where 会员卡号=?", {QStringLiteral("A1")});
    auto& screen = openPointsHistory();
    EXPECT_EQ(screen.grid.query().recordCount(), 4);
    EXPECT_TRUE(screen.allDates.checked());
    EXPECT_TRUE(screen.allOther.checked());
    EXPECT_EQ(screen.conditionField.text(), "会员卡号");
}

TEST_F(HistoryTest, TheFooterFollowsTheRows) {
    auto& points = openPointsHistory();
    // With every row shown, the footer holds the count 4, the cash total 3 and the points total
    // 32.5. After the filter to A1 it holds the count 2, cash 0 and points 10 - 5 = 5.
    EXPECT_EQ(points.grid.footer(), QStringList({"合计次数", "4", "合计", "3", "32.5", "", "", "", ""}));
    points.allOther.setChecked(false);
    points.conditionValue.setText("A1");
    points.queryButton.click();
    EXPECT_EQ(points.grid.footer(), QStringList({"合计次数", "2", "合计", "0", "5", "", "", "", ""}));

    auto& consumption = openConsumption();
    EXPECT_EQ(consumption.grid.footer(), QStringList({"合计次数", "2", "合计消费", "300", "", "", "", ""}));
}

TEST_F(HistoryTest, TheAdministratorsDeleteTakesTheRowsPointsBack) {
    struct Case {
        const char* what;
        int row; // in the list's order
        const char* card;
        double balanceAfter; // members start with 10
        qsizetype consumptionLeft;
    };
    // Rows 0 and 2 are A1's journal rows 0000000001 (+10) and 0000000003 (-5). Taking back the +10
    // gives 10 - 10 = 0 and removes A1's consumption row, leaving one. Taking back the -5
    // redemption gives 10 + 5 = 15 and leaves both consumption rows.
    const Case cases[] = {
        {"a purchase lowers the balance and takes its consumption row", 0, "A1", 0, 1},
        {"a redemption raises it", 2, "A1", 15, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment for each case keeps the first delete from changing the data of the
        // second.
        HistoryRows env;
        auto& screen = env.openPointsHistory();
        screen.grid.selectRow(c.row);
        const QString number = screen.grid.query().fieldByName("编号").asString();
        // The queued Ok answers the delete's confirmation question.
        env.shell.answers.push_back(kit::Answer::Ok);
        screen.deleteButton.click();
        EXPECT_EQ(env.shell.lastMessage(), "删除成功！如果是错误录入，请重新录入！");
        EXPECT_EQ(env.value("select 积分 from 会员卡信息 where 会员卡号=?", {QString::fromUtf8(c.card)}),
                  db::numberText(c.balanceAfter));
        EXPECT_EQ(env.count("select * from 消费记录"), c.consumptionLeft);
        EXPECT_EQ(env.count("select * from 流水记录 where 编号=?", {number}), 0);
        // The list is read again after the delete, so three of the four rows remain.
        EXPECT_EQ(screen.grid.query().recordCount(), 3);
    }
}

TEST_F(HistoryTest, OnlyTheAdministratorDeletesAndOnlyAfterOk) {
    auto& screen = openPointsHistory();
    // Cancel answers the confirmation, so nothing is deleted.
    shell.answers.push_back(kit::Answer::Cancel);
    screen.deleteButton.click();
    EXPECT_EQ(count("select * from 流水记录"), 4);

    // Login '0002' is not the administrator, so the delete must refuse with an error, and the rows
    // and A1's balance of 10 stay as they were.
    main().currentLogin = {QStringLiteral("0002"), QString()};
    screen.deleteButton.click();
    ASSERT_FALSE(shell.messages.empty());
    EXPECT_EQ(shell.messages.back().text, "只有系统管理员有删除历史记录的权限！");
    EXPECT_EQ(shell.messages.back().icon, kit::Icon::Error);
    EXPECT_EQ(count("select * from 流水记录"), 4);
    EXPECT_EQ(value("select 积分 from 会员卡信息 where 会员卡号='A1'"), "10");
}

TEST_F(HistoryTest, ThePrintoutFollowsTheSortedListNumberedFromOne) {
    auto& screen = openPointsHistory();
    // Sorting on 增减积分 ascending gives -5, 7.5, 10, 20. The printout must follow that order and
    // number its rows 1 to 4 in place of the journal numbers.
    screen.grid.clickTitle(4); // 增减积分, ascending
    screen.printButton.click();
    ASSERT_EQ(shell.printed.size(), 1u);
    const kit::ReportDocument& doc = shell.printed.back().doc;
    EXPECT_TRUE(shell.printed.back().preview);
    EXPECT_EQ(doc.paperWidthMm, 210);
    EXPECT_EQ(doc.paperHeightMm, 297);
    ASSERT_EQ(doc.lines.size(), 6u); // title, four rows, summary
    EXPECT_EQ(doc.lines[0].text, "会员积分增减历史记录");
    QStringList numbers, points;
    for (int i = 1; i <= 4; ++i) {
        numbers << doc.lines[i].cells[0].text;
        points << doc.lines[i].cells[3].text;
    }
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(points, QStringList({"-5", "7.5", "10", "20"}));
    // The summary line repeats the footer's totals: cash 3 and points 32.5.
    EXPECT_EQ(doc.lines[5].cells[0].text, "合计返现金：3");
    EXPECT_EQ(doc.lines[5].cells[1].text, "合计积分：32.5");
    EXPECT_TRUE(doc.pageFooter.startsWith("打印日期："));
    ASSERT_EQ(doc.pageHeader.size(), 1u);
    EXPECT_EQ(doc.pageHeader[0].cells.size(), 10u);
}

} // namespace

namespace {

// Each filtered statement of both lists searches through an index; only
// "every row" reads the whole table.
TEST_F(HistoryTest, EveryConditionIsServedByAnIndex) {
    auto& points = openPointsHistory();
    auto& consumption = openConsumption();
    // Both screens are driven through their shared History base, so one loop checks the same
    // conditions on each.
    for (reports::History* screen :
         {static_cast<reports::History*>(&points), static_cast<reports::History*>(&consumption)}) {
        for (const char* field : {"会员卡号", "会员姓名"}) {
            // These are the three combinations that leave a filter. Both boxes ticked means every
            // row, which may read the whole table.
            for (const auto& [allDates, allOther] : {std::pair{true, false}, {false, true}, {false, false}}) {
                SCOPED_TRACE(std::string(field) + (allDates ? " all dates" : "") + (allOther ? " all other" : ""));
                screen->conditionField.setText(QString::fromUtf8(field));
                screen->allDates.setChecked(allDates);
                screen->allOther.setChecked(allOther);
                screen->queryButton.click();
                const db::Query& q = screen->grid.query();
                // The grid's own SQL and parameters go through SQLite's explain query plan. The
                // detail text in the last column must mention USING INDEX on every step, so any
                // step that scans without an index fails.
                db::Result plan = conn().select("explain query plan " + q.sql(), q.params());
                ASSERT_GT(plan.rowCount(), 0);
                for (qsizetype row = 0; row < plan.rowCount(); ++row) {
                    const QString detail = plan.text(row, plan.columnCount() - 1);
                    EXPECT_TRUE(detail.contains("USING INDEX")) << detail.toStdString();
                }
            }
        }
    }
}

} // namespace
