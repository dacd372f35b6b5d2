// Long work under a progress dialog holds the connection: the events the
// dialog handles meanwhile start no statement (a grid still reading waits).

#include "app/startup.h"
#include "app/tzhengli.h"
#include "db/reentry.h"
#include "members/install.h"
#include "ui_fixture.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Statements {
    db::Connection* conn = nullptr;
    int started = 0;
    int startedInside = 0; // while the engine was inside another statement's callback
};

int onTrace(unsigned, void* context, void*, void*) {
    auto* s = static_cast<Statements*>(context);
    ++s->started;
    if (db::insideCallback(*s->conn)) ++s->startedInside;
    return 0;
}

} // namespace

TEST(LongWork, HistoryClearingStartedWhileAGridStillReadsRunsNoOtherStatementInside) {
    testing_support::TempHome home, locks;
    ui_testing::RecordingShell shell;
    app::Program program{shell, home.path(), locks.path()};
    ASSERT_EQ(program.start(), app::Program::Outcome::Running);
    program.mainWindow().currentLogin = {QStringLiteral("0001"), QString()};
    members::install(program);

    db::Connection& conn = program.DM1().ADOConnection1;
    // Enough old journal rows that deleting them lasts beyond the second
    // after which the progress dialog shows and handles events.
    conn.exec(QStringLiteral(
        "with recursive n(x) as (select 1 union all select x + 1 from n where x < 150000) "
        "insert into 流水记录 (编号, 会员卡号, 会员姓名, 增减原因, 日期) "
        "select printf('%010d', x), 'M' || (x % 5000), '王', '消费', '2001-01-01' from n"));
    conn.exec(QStringLiteral(
        "with recursive n(x) as (select 1 union all select x + 1 from n where x < 5000) "
        "insert into 会员卡信息 (会员卡号, 会员姓名, 积分) select 'M' || x, '王', 1 from n"));

    // The member list opens and reads its first screen; the rest comes in
    // steps from timers.
    program.mainWindow().menuItem(QStringLiteral("会员卡管理"), QStringLiteral("新增修改会员信息"))->click();
    db::Query& members = program.DM1().ADOQuery5;
    ASSERT_FALSE(members.complete()) << "the list must still be reading";

    // Events handled inside the long statement: the probe sees them.
    bool eventsHandledInside = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { eventsHandledInside |= db::insideCallback(conn); });
    probe.start(5);

    Statements statements{&conn};
    sqlite3_trace_v2(conn.handle(), SQLITE_TRACE_STMT, &onTrace, &statements);
    program.mainWindow().menuItem(QStringLiteral("系统设置"), QStringLiteral("历史数据清除"))->click();
    app::Tzhengli* clearing = nullptr;
    for (kit::Form* f : shell.childWindows())
        if (auto* found = dynamic_cast<app::Tzhengli*>(f)) clearing = found;
    ASSERT_NE(clearing, nullptr);
    shell.answers = {kit::Answer::Ok};
    clearing->okButton.click();
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
    probe.stop();

    EXPECT_TRUE(shell.messages.back().startsWith(QStringLiteral("删除成功！"))) << shell.messages.back().toStdString();
    EXPECT_GT(statements.started, 0);
    EXPECT_EQ(statements.startedInside, 0);
    EXPECT_TRUE(eventsHandledInside) << "the delete ended before the dialog handled any event";
    EXPECT_EQ(conn.select(QStringLiteral("select count(*) from 流水记录")).number(0, 0), 0);

    // The grid's steps that waited run afterwards and read the whole list.
    for (int i = 0; i < 200 && !members.complete(); ++i) QTest::qWait(10);
    EXPECT_TRUE(members.complete());
    EXPECT_EQ(members.fetchedCount(), 5000);

    for (kit::Form* f : shell.childWindows()) f->close();
    QApplication::processEvents();
    shell.collectClosed();
}
