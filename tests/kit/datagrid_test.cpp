// The list grid over a shared query: columns, title-click sorting, find.

#include "db/dm1.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kit;
using testing_support::FakeShell;
using testing_support::TempHome;

namespace {

// Each test gets a fresh installation in a temporary home with four members. They are inserted out
// of card order, with points 20, 5, 20 and 5.5, so a sort is visible and two rows tie on 20.
struct ListFixture : ::testing::Test {
    TempHome home;
    FakeShell shell;
    db::TDM1 dm;
    void SetUp() override {
        db::createInstallationIfMissing(home.path());
        dm.openDatabase(home.path());
        const std::tuple<const char*, const char*, double> rows[] = {
            {"A003", "王五", 20}, {"A001", "张三", 5}, {"A002", "李四", 20}, {"A004", "赵六", 5.5}};
        // The card, name and points are bound to the three placeholders of each insert.
        for (const auto& [card, name, points] : rows)
            dm.ADOConnection1.exec("insert into 会员卡信息 (会员卡号, 会员姓名, 积分) values (?, ?, ?)",
                                   {card, name, points});
    }
};

// A child window whose grid shows three columns of the given query. Only the card column gets a
// title of its own; the other two show their field names.
struct ListForm : Form {
    ListForm(Shell& s, db::Query& q) : Form(s, "Tlist", "列表", Kind::Child), grid(*this, "grid", q) {
        grid.setColumns({{"会员卡号", "卡号"}, {"会员姓名"}, {"积分"}});
    }
    DataGrid grid;
};

// Walks the query from its first row to eof and lists the card numbers in the query's current row
// order. It leaves the current row past the end.
QStringList cards(db::Query& q) {
    QStringList out;
    for (q.first(); !q.eof(); q.next()) out << q.fieldByName("会员卡号").asString();
    return out;
}

} // namespace

// Points ascending gives 5 A001, 5.5 A004, then the tie on 20 in query order, A002 and A003. The
// click on 会员卡号 adds a second level. The next click on 积分 flips the first level to descending and
// keeps the level order, giving 20 A002, A003, then 5.5 A004, then 5 A001.
TEST_F(ListFixture, TitleClicksSortAndAddLevels) {
    ListForm f(shell, dm.ADOQuery5);
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    EXPECT_EQ(f.grid.shownColumns()[1].title, "会员姓名") << "no title given: the field name";

    f.grid.clickTitle(2); // 积分 ascending
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A001", "A004", "A002", "A003"}));
    f.grid.clickTitle(0); // then 会员卡号 within equal points
    f.grid.clickTitle(2); // 积分 again: descending, 会员卡号 still ascending within
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A002", "A003", "A004", "A001"}));
    ASSERT_EQ(f.grid.sortLevels().size(), 2u);
    EXPECT_FALSE(f.grid.sortLevels()[0].ascending);

    // This result has no order by and uses a parameter. The grid still sorts it by its two levels,
    // and A001 (5 points) is filtered out.
    dm.ADOQuery5.openWith("select * from 会员卡信息 where 积分 > ?", {5});
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A002", "A003", "A004"})) << "a new result keeps the grid's order";
}

TEST_F(ListFixture, MarkOnlyGridsKeepTheDatabaseOrder) {
    ListForm f(shell, dm.ADOQuery3);
    // MarkOnly only records the clicked column as marked. The rows keep the descending card order
    // the statement gave.
    f.grid.titleClick = DataGrid::TitleClick::MarkOnly;
    dm.ADOQuery3.openWith("select * from 会员卡信息 order by 会员卡号 desc");
    f.grid.clickTitle(1);
    EXPECT_EQ(f.grid.markedColumn(), 1);
    EXPECT_EQ(cards(dm.ADOQuery3), QStringList({"A004", "A003", "A002", "A001"}));
}

TEST_F(ListFixture, FindMovesToTheNextMatchingRowAndWraps) {
    ListForm f(shell, dm.ADOQuery5);
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    int moves = 0;
    f.grid.onRowChanged = [&] { ++moves; };
    // The rows are A001 张三, A002 李四, A003 王五, A004 赵六, starting at row 0. "李" is found at row 1.
    // The search in column 0 starts after the current row, so "a00" matches row 2. "张" wraps round
    // to row 0. The failed find moves nothing, so moves stays at three.
    EXPECT_EQ(f.grid.find("李"), 1);
    EXPECT_EQ(dm.ADOQuery5.fieldByName("会员姓名").asString(), "李四");
    EXPECT_EQ(f.grid.find("a00", 0), 2) << "case-insensitive, in one column";
    EXPECT_EQ(f.grid.find("张"), 0) << "wraps round";
    EXPECT_EQ(f.grid.find("不存在"), -1);
    EXPECT_EQ(moves, 3);
    EXPECT_TRUE(shell.messages.empty());

    // findNext is the operator's find: on no match it shows a message, while find only returns -1.
    f.grid.findNext("不存在");
    EXPECT_EQ(shell.lastMessage(), "找不到“不存在”。") << "the operator's find with no match says so";
    EXPECT_EQ(dm.ADOQuery5.recNo(), 0) << "and stays where it was";
}

TEST_F(ListFixture, YesNoColumnsReadAsWords) {
    dm.ADOConnection1.exec("update 会员卡信息 set 口头挂失标志=1 where 会员卡号='A002'");
    ListForm f(shell, dm.ADOQuery5);
    f.grid.setColumns({{"会员卡号"}, {"口头挂失标志"}});
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    const auto cols = f.grid.shownColumns();
    EXPECT_FALSE(cols[0].yesNo);
    ASSERT_TRUE(cols[1].yesNo);
    const int col = dm.ADOQuery5.result().columnIndex("口头挂失标志");
    EXPECT_EQ(DataGrid::cellText(dm.ADOQuery5.result(), 0, col, true), "否");
    EXPECT_EQ(DataGrid::cellText(dm.ADOQuery5.result(), 1, col, true), "是");
}

// A grid reads its query in steps: one row at first here, the rest a row at
// a time on the window's timer.
struct SteppedListFixture : ListFixture {
    // The query reads one row when it is opened. The rest is left for whoever steps it, here the
    // grid's timer.
    void SetUp() override {
        ListFixture::SetUp();
        dm.ADOQuery5.beginSteps(1);
    }
    // Steps are ended after each test so that the query is not left stepping for the fixture's
    // teardown.
    void TearDown() override { dm.ADOQuery5.endSteps(); }
};

TEST_F(SteppedListFixture, TheRestArrivesOnTheTimerInTheDatabaseOrder) {
    ListForm f(shell, dm.ADOQuery5);
    // Each timer tick reads one more row.
    f.grid.stepRows = 1;
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    EXPECT_EQ(dm.ADOQuery5.fetchedCount(), 1);
    EXPECT_GT(shell.pendingTimers(), 0u);
    shell.runTimers();
    EXPECT_TRUE(dm.ADOQuery5.complete());
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A001", "A002", "A003", "A004"}));
    EXPECT_TRUE(shell.progress.empty()) << "no progress for the steps on the timer";

    // A grid that goes stops the steps: nothing is read after it.
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    { ListForm other(shell, dm.ADOQuery5); }
    auto gone = std::make_unique<ListForm>(shell, dm.ADOQuery3);
    dm.ADOQuery3.beginSteps(1);
    // The query is opened while steps are on, so only its first row is read. After endSteps, the
    // grid's timer is the only thing still reading it.
    dm.ADOQuery3.openWith("select * from 会员卡信息");
    dm.ADOQuery3.endSteps(); // the grid alone reads it now
    EXPECT_TRUE(dm.ADOQuery3.active());
    // Destroying the only grid on the query closes it. The timers left behind must then run
    // without touching it.
    gone.reset();
    EXPECT_FALSE(dm.ADOQuery3.active()) << "its pending query is closed";
    EXPECT_NO_THROW(shell.runTimers());
}

// A sort or a find waits for every row with a progress; cancelled, it
// leaves the rows, their order, the marks and the current row as they were.
TEST_F(SteppedListFixture, SortAndFindWaitForEveryRowAndACancelDoesNothing) {
    // One kind of operator action run twice: first cancelled, then to the end. Each case gives the
    // expected row order and current card afterwards.
    struct Case {
        const char* what;
        std::function<void(ListForm&)> act;
        QStringList order;
        QString current;
    };
    // The rows in rowid order are A003, A001, A002, A004. Points ascending gives A001 (5), A004
    // (5.5), then the tie on 20 in rowid order, A003 and A002. The find for 赵 moves to A004 and
    // leaves the rowid order as it was.
    const std::vector<Case> cases = {
        {"sort", [](ListForm& f) { f.grid.clickTitle(2); }, {"A001", "A004", "A003", "A002"}, "A001"},
        {"find", [](ListForm& f) { f.grid.findNext("赵"); }, {"A003", "A001", "A002", "A004"}, "A004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.progress.clear();
        ListForm f(shell, dm.ADOQuery5);
        f.grid.stepRows = 1;
        dm.ADOQuery5.openWith("select * from 会员卡信息 order by rowid");

        // With a count of zero the fake shell cancels the progress at once. The first action must
        // therefore leave no sort levels, keep row 0 current, show no message, and leave a single
        // progress that could be cancelled.
        shell.cancelProgressAfterSteps = 0;
        c.act(f);
        EXPECT_TRUE(f.grid.sortLevels().empty());
        EXPECT_EQ(dm.ADOQuery5.recNo(), 0);
        EXPECT_TRUE(shell.messages.empty());
        ASSERT_EQ(shell.progress.size(), 1u);
        EXPECT_TRUE(shell.progress[0].cancellable);

        // Run again, the action reads every row and completes. Then the current card and the row
        // order are as the case gives.
        c.act(f);
        EXPECT_TRUE(dm.ADOQuery5.complete());
        EXPECT_EQ(dm.ADOQuery5.fieldByName("会员卡号").asString(), c.current);
        EXPECT_EQ(cards(dm.ADOQuery5), c.order);
        EXPECT_TRUE(shell.messages.empty());
    }
}

TEST_F(SteppedListFixture, ASortedGridSortsEachNewResultOrDropsItsMarks) {
    ListForm f(shell, dm.ADOQuery5);
    dm.ADOQuery5.openWith("select * from 会员卡信息");
    f.grid.clickTitle(0);
    // The second click on the same column turns ascending into descending.
    f.grid.clickTitle(0); // 会员卡号 descending
    // Points of at least 5.5 keep A002, A003 and A004. The grid sorts them by card descending
    // without waiting, because stepping ends with the fixture's first row here.
    dm.ADOQuery5.openWith("select * from 会员卡信息 where 积分 >= ?", {5.5});
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A004", "A003", "A002"}));

    // The progress is cancelled at once, so the grid cannot wait for every row to sort them. It
    // drops its levels instead, and the rows arrive on the timer in rowid order.
    shell.cancelProgressAfterSteps = 0;
    f.grid.stepRows = 1;
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by rowid");
    EXPECT_TRUE(f.grid.sortLevels().empty()) << "unsorted rows show no sort mark";
    shell.runTimers();
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A003", "A001", "A002", "A004"}));
}

// A search in windows whose steps find nothing for a while keeps stepping
// until its last window (a window per step here).
TEST_F(SteppedListFixture, ASearchInWindowsStepsOnThroughWindowsWithoutMatches) {
    // The rowid 50000 lies far beyond the other rows, so the windows between them hold no match.
    dm.ADOConnection1.exec(
        "insert into 会员卡信息 (rowid, 会员卡号, 会员姓名, 积分) values (50000, 'A050', '张远', 1)");
    ListForm f(shell, dm.ADOQuery5);
    // A zero interval lets each timer step follow the last one at once.
    f.grid.stepMs = 0;
    // The two leading placeholders take each window's rowid bounds over the named table. The given
    // list binds the remaining one, the like pattern. Only A001 is found at first.
    dm.ADOQuery5.openInWindows(
        "select * from 会员卡信息 where rowid between ? and ? and (会员姓名 like ?) order by rowid", "会员卡信息",
        {"%张%"});
    EXPECT_EQ(dm.ADOQuery5.fetchedCount(), 1);
    shell.runTimers();
    EXPECT_TRUE(dm.ADOQuery5.complete());
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A001", "A050"}));
}

// A list lets go of its rows when nobody shows them: the last grid of a
// query that goes closes it, read to its end or not.
TEST_F(SteppedListFixture, TheLastGridToGoLetsGoOfTheRows) {
    // The first grid lets the timer read all four rows.
    auto window = std::make_unique<ListForm>(shell, dm.ADOQuery3);
    dm.ADOQuery3.openWith("select * from 会员卡信息");
    shell.runTimers();
    ASSERT_TRUE(dm.ADOQuery3.complete());
    // A second grid on the same query keeps the rows alive when the first grid goes.
    auto second = std::make_unique<ListForm>(shell, dm.ADOQuery3);
    window.reset();
    EXPECT_EQ(dm.ADOQuery3.fetchedCount(), 4) << "another grid still shows them";
    second.reset();
    EXPECT_FALSE(dm.ADOQuery3.active());
    EXPECT_EQ(dm.ADOQuery3.fetchedCount(), 0);
}

// A dialog kept for the whole run reads nothing while it is closed and goes
// on where it stopped when it is shown again.
TEST_F(SteppedListFixture, AClosedDialogReadsOnOnlyWhenShownAgain) {
    // The dialog outlives both showModal calls, as a window kept for the whole run would.
    struct KeptDialog : Form {
        KeptDialog(Shell& s, db::Query& q) : Form(s, "Tkept", "列表", Kind::Dialog), grid(*this, "grid", q) {}
        DataGrid grid;
    } dialog(shell, dm.ADOQuery5);
    dialog.grid.stepRows = 1;
    // The first show closes at once, after the query has read its first row.
    shell.modalScripts.push_back([&](Form& f) { f.close(); });
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    shell.showModal(dialog);
    ASSERT_EQ(dm.ADOQuery5.fetchedCount(), 1);
    // The timers run while the dialog is closed and read no further row.
    shell.runTimers();
    EXPECT_EQ(dm.ADOQuery5.fetchedCount(), 1) << "closed: nothing read";
    // The second show runs the timers from inside the modal loop. Reading resumes while the dialog
    // is shown and completes.
    shell.modalScripts.push_back([&](Form&) { shell.runTimers(); });
    shell.showModal(dialog);
    EXPECT_TRUE(dm.ADOQuery5.complete());
    EXPECT_EQ(cards(dm.ADOQuery5), QStringList({"A001", "A002", "A003", "A004"}));
}
