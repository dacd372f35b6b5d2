// The business charts: the monthly figures against rows counted by hand,
// the members per category, the statements' indexes, the years offered,
// and saving a chart as a file.

#include "charts_env.h"
#include "reports/businessfigures.h"
#include "reports/tjifenchaxun.h"

#include <QDir>
#include <QFile>

namespace {

// The fixture is the reports program with builders for rows; its today falls in 2026.
struct Charts : ChartsEnv, ::testing::Test {};

// A year's rows, with rows just outside it on both sides.
void fillYear2025(ChartsEnv& env) {
    // The first row and the last two journal rows sit one second outside 2025 on either side, so a
    // year boundary that slips shows up in the totals.
    env.journal("1001", "购物消费", 200, "2024-12-31", "23:59:59");
    env.journal("1001", "购物消费", 10, "2025-01-01", "00:00:00");
    env.journal("1001", "购物消费", 2.5, "2025-01-31");
    env.journal("1002", "退货减积分", -4, "2025-03-03");
    env.journal("1002", "退货减积分", -0.5, "2025-03-20");
    env.journal("1001", "兑换积分", -30, "2025-03-15");
    env.journal("1002", "兑换积分", -12, "2025-07-01");
    env.journal("1001", "购物消费", 7, "2025-12-31", "23:59:59");
    env.journal("1001", "购物消费", 300, "2026-01-01", "00:00:00");
    env.consumption("购物消费", 100, "2025-01-05");
    env.consumption("购物消费", 50.5, "2025-01-05");
    // This negative consumption row must not reduce the amount figures, which count purchases
    // only.
    env.consumption("退货减积分", -40, "2025-03-03"); // a return is no purchase
    env.consumption("购物消费", 70, "2025-12-31");
    env.consumption("购物消费", 999, "2026-01-01");
    // Members 2001 and 2005 fall outside 2025, and 2006 has no issue date, so only three members
    // are new in 2025.
    env.member("2001", "金卡", "2024-12-31");
    env.member("2002", "金卡", "2025-01-01");
    env.member("2003", "银卡", "2025-12-31");
    env.member("2004", "银卡", "2025-12-31");
    env.member("2005", "银卡", "2026-01-01");
    env.member("2006", "银卡", "");
}

// The expected 2025 figures are: purchase points 10 + 2.5 = 12.5 in January and 7 in December;
// returns −4 − 0.5 = −4.5 in March; redemptions −30 in March and −12 in July; amount 100 + 50.5 =
// 150.5 in January and 70 in December; members 1 in January and 2 in December.
TEST_F(Charts, MonthlyFiguresAreTheHandCountedRowsOfTheChosenYear) {
    fillYear2025(*this);
    auto& w = openCharts();
    ASSERT_EQ(w.year(), 2026) << "the window opens on this year";
    w.yearBox.setFocus();
    // The year is picked by finding "2025" in the offered items, so the test does not depend on
    // where it sits in the list.
    w.yearBox.choose(int(w.yearBox.items().indexOf("2025")));
    EXPECT_EQ(w.year(), 2025);

    EXPECT_EQ(figuresRow(w.pointsGrid, 1), months({{1, "12.5"}, {12, "7"}}, "19.5"));
    EXPECT_EQ(figuresRow(w.pointsGrid, 2), months({{3, "-4.5"}}, "-4.5")) << "returns stay negative";
    EXPECT_EQ(figuresRow(w.pointsGrid, 3), months({{3, "-30"}, {7, "-12"}}, "-42"));
    EXPECT_EQ(figuresRow(w.amountGrid, 1), months({{1, "150.5"}, {12, "70"}}, "220.5"));
    EXPECT_EQ(figuresRow(w.membersGrid, 1), months({{1, "1"}, {12, "2"}}, "3"));
    // Column 0 of each figures grid holds the row titles, in the order purchase, return,
    // redemption.
    EXPECT_EQ((QStringList{w.pointsGrid.cell(0, 1), w.pointsGrid.cell(0, 2), w.pointsGrid.cell(0, 3)}),
              (QStringList{"购物消费增加积分", "退货减积分", "兑换积分"}));

    // The charts carry the same figures, one per month.
    ASSERT_EQ(w.pointsChart.series().size(), 3u);
    EXPECT_EQ(w.pointsChart.categories().size(), 12);
    // Series 2 is the redemptions and value index 2 is March: −30.
    EXPECT_EQ(w.pointsChart.series()[2].values[2], -30);
    EXPECT_EQ(w.amountChart.series()[0].values[0], 150.5);
    EXPECT_EQ(w.membersChart.series()[0].values[11], 2);
    EXPECT_EQ(w.pointsChart.title(), "2025年各月积分增减");

    // The year after: only its own first-day rows.
    w.yearBox.step(+1);
    EXPECT_EQ(w.year(), 2026);
    EXPECT_EQ(figuresRow(w.pointsGrid, 1), months({{1, "300"}}, "300"));
    EXPECT_EQ(figuresRow(w.amountGrid, 1), months({{1, "999"}}, "999"));
    EXPECT_EQ(figuresRow(w.membersGrid, 1), months({{1, "1"}}, "1"));
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(Charts, AYearWithoutRowsShowsTwelveEmptyMonths) {
    fillYear2025(*this);
    // A single 2022 row stretches the years offered back to 2022. 2023 has no rows at all.
    journal("1001", "购物消费", 5, "2022-06-01");
    auto& w = openCharts();
    EXPECT_EQ(w.yearBox.items(), (QStringList{"2022", "2023", "2024", "2025", "2026"}))
        << "from the oldest record to this year";
    w.yearBox.choose(int(w.yearBox.items().indexOf("2023")));
    for (kit::StringGrid* grid : {&w.pointsGrid, &w.amountGrid, &w.membersGrid})
        for (int row = 1; row < grid->rowCount(); ++row) EXPECT_EQ(figuresRow(*grid, row), months({}, "0"));
    EXPECT_EQ(w.pointsChart.series()[0].values, std::vector<double>(12, 0.0));
}

TEST_F(Charts, AnEmptyDatabaseOffersThisYearOnly) {
    auto& w = openCharts();
    // With no rows, the year list falls back to the current year, and the category grid holds only
    // its title row and the total.
    EXPECT_EQ(w.yearBox.items(), QStringList{"2026"});
    EXPECT_EQ(w.yearBox.text(), "2026");
    EXPECT_EQ(w.categoryGrid.rowCount(), 2) << "only the total";
    EXPECT_EQ(w.categoryGrid.cell(1, 1), "0");
}

// The figures are read when the window opens; a row written later shows only after refresh reads
// them again.
TEST_F(Charts, NewRowsShowAfterRefresh) {
    auto& w = openCharts();
    journal("1001", "购物消费", 8, "2026-05-20");
    EXPECT_EQ(figuresRow(w.pointsGrid, 1), months({}, "0"));
    w.refreshButton.click();
    EXPECT_EQ(figuresRow(w.pointsGrid, 1), months({{5, "8"}}, "8"));
}

// Listed categories come first in table order, even with no members (钻石卡). An empty category
// follows as （无类别）, then a category missing from 卡类别. Shares are of 5 members (2 / 5 = 40.0%), and
// the total reads "100%". The chart leaves the total out.
TEST_F(Charts, MembersPerCategoryIncludeEmptyAndUnlistedCategories) {
    category("金卡");
    category("银卡");
    category("钻石卡");
    member("1", "金卡", "2025-01-01");
    member("2", "金卡", "2026-01-01");
    member("3", "银卡", "2026-02-01");
    member("4", "旧卡", "2026-02-01"); // its category was deleted
    member("5", "", "2026-02-01");
    auto& w = openCharts();
    const QStringList expected[] = {{"金卡", "2", "40.0%"},  {"银卡", "1", "20.0%"},     {"钻石卡", "0", "0.0%"},
                                    {"（无类别）", "1", "20.0%"}, {"旧卡", "1", "20.0%"}, {"合计", "5", "100%"}};
    ASSERT_EQ(w.categoryGrid.rowCount(), 1 + 6);
    for (int row = 1; row <= 6; ++row)
        EXPECT_EQ((QStringList{w.categoryGrid.cell(0, row), w.categoryGrid.cell(1, row), w.categoryGrid.cell(2, row)}),
                  expected[row - 1]);
    EXPECT_EQ(w.categoryChart.categories(), (QStringList{"金卡", "银卡", "钻石卡", "（无类别）", "旧卡"}));
    EXPECT_EQ(w.categoryChart.series()[0].values, (std::vector<double>{2, 1, 0, 1, 1}));
}

// Each statement reads one index in the order it needs: no table rows, no
// sort, whatever the number of members.
TEST_F(Charts, EveryStatementIsAnsweredFromAnIndex) {
    // Each statement gets as many "x" parameters as it binds. The plan text is in the last column
    // of each plan row.
    const reports::FigureStatements& s = reports::figureStatements();
    struct Case {
        QString sql;
        int params;
        QString index;
        bool sortAllowed; // one card's rows are few
    } cases[] = {
        {s.pointsByDay, 3, "COVERING INDEX 流水记录_增减原因_日期_增减积分", false},
        {s.amountsByDay, 3, "COVERING INDEX 消费记录_增减原因_日期_消费金额", false},
        {s.membersByDay, 2, "COVERING INDEX 会员卡信息_起用日期", false},
        {s.membersByCategory, 0, "COVERING INDEX 会员卡信息_卡类别", false},
        {s.cardJournal, 1, "INDEX 流水记录_会员卡号", true},
    };
    for (const Case& c : cases) {
        const db::Result plan =
            conn().select("explain query plan " + c.sql, db::Params(std::size_t(c.params), QStringLiteral("x")));
        QString details;
        for (qsizetype row = 0; row < plan.rowCount(); ++row) details += plan.text(row, plan.columnCount() - 1) + "\n";
        EXPECT_TRUE(details.contains(c.index)) << c.sql.toStdString() << "\n" << details.toStdString();
        if (!c.sortAllowed) {
            // In an SQLite query plan, TEMP B-TREE means a sort step.
            EXPECT_FALSE(details.contains("TEMP B-TREE")) << details.toStdString();
        }
    }
}

// --- the member's balance over time --------------------------------------------

TEST_F(Charts, TheBalanceLineEndsAtTheBalanceHeldNow) {
    // 100 points given at registration (no journal row), then a purchase,
    // a return and a redemption; two rows on one day keep their time order.
    member("3001", "金卡", "2025-01-01", 100 + 30 - 10 - 20 + 5);
    journal("3001", "购物消费", 30, "2025-02-01", "09:00:00");
    journal("3001", "兑换积分", -20, "2025-04-01", "08:00:00");
    journal("3001", "退货减积分", -10, "2025-03-01", "18:00:00");
    journal("3001", "购物消费", 5, "2025-03-01", "11:30:00");
    journal("3002", "购物消费", 999, "2025-03-01");
    const std::vector<reports::BalancePoint> line = reports::balanceHistory(conn(), "3001");
    const std::vector<std::pair<QString, double>> expected = {{"2025-01-01", 100},
                                                              {"2025-02-01 09:00:00", 130},
                                                              {"2025-03-01 11:30:00", 135},
                                                              {"2025-03-01 18:00:00", 125},
                                                              {"2025-04-01 08:00:00", 105}};
    ASSERT_EQ(line.size(), expected.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].when, expected[i].first);
        EXPECT_EQ(line[i].balance, expected[i].second) << line[i].when.toStdString();
    }
    // Rows older than the issue date (a card imported later) start the line.
    member("3003", "金卡", "2025-06-01", 4);
    journal("3003", "购物消费", 4, "2025-05-01");
    EXPECT_EQ(reports::balanceHistory(conn(), "3003").front().when, "2025-05-01");
    EXPECT_EQ(reports::balanceHistory(conn(), "3003").front().balance, 0);
    // An unknown card gives an empty line.
    EXPECT_TRUE(reports::balanceHistory(conn(), "9999").empty());
}

// A balance of 130 with +30 in the journal means the line starts at 100 on the issue date. The
// name search "会" matches other members and clears the chart.
TEST_F(Charts, TheMemberQueryDrawsTheLookedUpMembersBalance) {
    member("3001", "金卡", "2025-01-01", 130);
    journal("3001", "购物消费", 30, "2025-02-01", "09:00:00");
    main().menuItem("会员卡管理", "会员查询")->click();
    auto& q = dynamic_cast<reports::Tjifenchaxun&>(*shell.childWindow("会员查询"));
    EXPECT_TRUE(q.balanceChart.categories().isEmpty());
    q.cardNumber.setFocus();
    q.typeText("3001\r");
    EXPECT_EQ(q.balanceChart.categories(), (QStringList{"2025-01-01", "2025-02-01 09:00:00"}));
    ASSERT_EQ(q.balanceChart.series().size(), 1u);
    EXPECT_EQ(q.balanceChart.series()[0].values, (std::vector<double>{100, 130}));
    EXPECT_TRUE(q.balanceChart.timeAxis);
    // A search leaves no other member's line behind.
    q.memberName.setFocus();
    q.typeText("会\r");
    EXPECT_TRUE(q.balanceChart.categories().isEmpty());
}

// --- saving a chart -------------------------------------------------------------

TEST_F(Charts, AChartIsSavedAsAPngOrPdfFile) {
    fillYear2025(*this);
    QDir folder(home.path());
    const QString existing = folder.filePath("old.png");
    struct Case {
        const char* what;
        int page;
        std::vector<std::optional<kit::FileChoice>> choices;
        std::vector<kit::Answer> answers;
        bool rendered = true;
        QString written;   // the file looked at afterwards
        QByteArray starts; // its first bytes; empty: it must not exist
        QStringList messages;
    } cases[] = {
        {"png, extension added", 0, {kit::FileChoice{folder.filePath("积分"), 0}}, {}, true,
         folder.filePath("积分.png"), "\x89PNG", {"导出图表成功！"}},
        {"pdf of the pie, extension kept", 3, {kit::FileChoice{folder.filePath("pie.PDF"), 1}}, {}, true,
         folder.filePath("pie.PDF"), "%PDF", {"导出图表成功！"}},
        {"cancelled", 0, {std::nullopt}, {}, true, folder.filePath("积分.png"), {}, {}},
        {"existing file kept, then cancelled", 0, {kit::FileChoice{existing, 0}, std::nullopt}, {kit::Answer::No},
         true, existing, "old", {"old.png 已存在。\n要替换它吗？"}},
        {"existing file replaced", 1, {kit::FileChoice{existing, 0}}, {kit::Answer::Yes}, true, existing, "\x89PNG",
         {"old.png 已存在。\n要替换它吗？", "导出图表成功！"}},
        {"chart cannot be drawn", 0, {kit::FileChoice{folder.filePath("x.png"), 0}}, {}, false,
         folder.filePath("x.png"), {}, {"导出图表失败！\n文件：" + QDir::toNativeSeparators(folder.filePath("x.png")) +
                                        "\n原因：cannot draw"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts without 积分.png, with old.png holding "old" and a freshly opened
        // window.
        QFile::remove(folder.filePath("积分.png"));
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        shell.messages.clear();
        shell.chartsRender = c.rendered;
        shell.fileChoices.assign(c.choices.begin(), c.choices.end());
        shell.answers.assign(c.answers.begin(), c.answers.end());
        auto& w = openCharts();
        w.yearBox.choose(int(w.yearBox.items().indexOf("2025")));
        w.pages.setCurrentIndex(c.page);
        w.exportButton.click();
        EXPECT_EQ(shell.messageTexts(), c.messages);
        QFile f(c.written);
        if (c.starts.isEmpty()) {
            EXPECT_FALSE(f.exists());
        } else {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().startsWith(c.starts));
        }
        // Every queued file choice has been used up, so no more file dialogs opened than the case
        // expected.
        EXPECT_TRUE(shell.fileChoices.empty());
        w.closeButton.click();
        // The window is closed and collected so that the next case's openCharts opens a new one.
        shell.collectClosed();
    }
    // The dialog offers the two types, the page's name and the year.
    const kit::FileDialog& d = shell.fileDialogs.front();
    EXPECT_EQ(d.title, "导出图表");
    EXPECT_EQ(d.defaultName, "积分增减2025");
    ASSERT_EQ(d.filters.size(), 2u);
    EXPECT_EQ(d.filters[0].pattern, "*.PNG");
    EXPECT_EQ(d.filters[1].pattern, "*.PDF");
    // The pie went out under its own title.
    EXPECT_EQ(shell.renderedCharts[1].title, "各卡类别会员人数（当前）");
    EXPECT_EQ(shell.renderedCharts[1].format, kit::ChartFormat::Pdf);
}

// A path inside a missing folder gives an error message that starts with the native path. No file
// is left behind, at that path or anywhere in the home folder.
TEST_F(Charts, AFileThatCannotBeWrittenIsRefusedAndLeavesNothing) {
    auto& w = openCharts();
    const QString path = QDir(home.path()).filePath("no such folder/积分.png");
    shell.fileChoices.push_back(kit::FileChoice{path, 0});
    w.exportButton.click();
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_TRUE(shell.messages[0].text.startsWith("导出图表失败！\n文件：" + QDir::toNativeSeparators(path) + "\n原因："))
        << shell.messages[0].text.toStdString();
    EXPECT_EQ(shell.messages[0].icon, kit::Icon::Error);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(home.path()).entryList({"*.png"}).isEmpty());
}

} // namespace
