// A child process saves purchases, returns and member edits in a loop and
// is killed at random moments; the database must hold every committed save
// whole and nothing of an interrupted one.

#include "fault_env.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cmath>
#include <csignal>
#include <map>

using namespace testing_support;

TEST(CrashTest, KilledMidSaveTheDatabaseKeepsEveryCommittedSaveWhole) {
    TempHome home;
    makeShopHome(home.path());
    const QString log = home.file("committed.log");
    QRandomGenerator random(20261213);
    for (int kill = 0; kill < 30; ++kill) {
        QProcess child;
        child.start(QStringLiteral(FAULT_CHILD), {"crash", home.path(), log});
        ASSERT_TRUE(child.waitForStarted());
        // Killed while it saves, not while it starts (slow under sanitizers).
        ASSERT_TRUE(child.waitForReadyRead(30000)) << "the child did not get going";
        QThread::msleep(100 + random.bounded(250));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
    }

    db::Connection conn;
    conn.open(db::databasePath(home.path()), db::databaseKey(), false, db::tableNames());
    EXPECT_EQ(conn.select("pragma integrity_check").text(0, 0), "ok");
    EXPECT_EQ(conn.select("select 编号 from 流水记录 j where not exists "
                          "(select 1 from 消费记录 c where c.编号 = j.编号)")
                  .rowCount(),
              0)
        << "every journal row has its consumption rows";
    EXPECT_EQ(conn.select("select 编号 from 消费记录 c where not exists "
                          "(select 1 from 流水记录 j where j.编号 = c.编号)")
                  .rowCount(),
              0)
        << "every consumption row has its journal row";
    EXPECT_EQ(conn.select("select 编号 from 流水记录 group by 编号 having count(*) > 1").rowCount(), 0);

    db::Result balances = conn.select(
        "select m.会员卡号, m.积分, coalesce(sum(j.增减积分), 0) from 会员卡信息 m "
        "left join 流水记录 j on j.会员卡号 = m.会员卡号 group by m.会员卡号");
    for (qsizetype row = 0; row < balances.rowCount(); ++row)
        EXPECT_NEAR(balances.text(row, 1).toDouble(), kOpeningBalance + balances.text(row, 2).toDouble(), 1e-6)
            << balances.text(row, 0).toStdString();

    // Every number the child saw committed is there; a line cut by the kill
    // is no number.
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int committed = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.size() != 10) continue;
        ++committed;
        EXPECT_EQ(conn.select("select 编号 from 流水记录 where 编号 = ?", {QString::fromLatin1(line)}).rowCount(), 1)
            << line.constData();
    }
    EXPECT_GT(committed, 20) << "the child got saves done between the kills";
}
