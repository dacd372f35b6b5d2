// The business charts' figures over a large home: the first open (which
// adds the chart indexes to an older database), then each figure's time.
//   chart_figures_bench <home folder> [year] [card] [members] [history rows]
// A home without a database is generated first (see home_generator.h); an
// older one gets the chart indexes: run it on a copy.

#include "home_generator.h"
#include "timing.h"

#include "db/dm1.h"
#include "db/schema.h"
#include "reports/businessfigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: chart_figures_bench <home> [year] [card]\n");
        return 2;
    }
    const QString home = QString::fromLocal8Bit(argv[1]);
    const int year = argc > 2 ? std::atoi(argv[2]) : 2020;
    const QString card = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("8000000007");
    bench::HomeSize size;
    if (argc > 4) size.members = std::atoi(argv[4]);
    if (argc > 5) size.historyRows = std::atoll(argv[5]);
    const bool fresh = db::createInstallationIfMissing(home);
    db::TDM1 dm;
    QElapsedTimer t;
    if (fresh) {
        dm.openDatabase(home);
        t.start();
        bench::generateHome(dm.ADOConnection1, size);
        std::printf("generated in %.0f s\n", t.nsecsElapsed() / 1e9);
    }
    t.start();
    dm.openDatabase(home);
    std::printf("open (indexes made when missing): %.0f ms\n", t.nsecsElapsed() / 1e6);
    db::Connection& conn = dm.ADOConnection1;
    std::printf("members %s, journal rows %s, consumption rows %s\n",
                qPrintable(conn.select(QStringLiteral("select count(*) from 会员卡信息")).text(0, 0)),
                qPrintable(conn.select(QStringLiteral("select count(*) from 流水记录")).text(0, 0)),
                qPrintable(conn.select(QStringLiteral("select count(*) from 消费记录")).text(0, 0)));

    reports::MonthlyFigures f;
    std::printf("monthly figures of %d: %.1f ms\n", year, bench::bestMs(3, [&] { f = reports::monthlyFigures(conn, year); }));
    double added = 0, amount = 0;
    qint64 members = 0;
    for (int m = 0; m < 12; ++m) {
        added += f.pointsAdded[m];
        amount += f.purchaseAmounts[m];
        members += f.newMembers[m];
    }
    std::printf("  points added %.0f, purchase amounts %.0f, new members %lld\n", added, amount,
                static_cast<long long>(members));
    std::printf("members per category: %.1f ms\n", bench::bestMs(3, [&] { reports::membersPerCategory(conn); }));
    std::printf("years offered: %.1f ms\n", bench::bestMs(3, [&] { reports::yearsWithRecords(conn, 2026); }));
    std::size_t points = 0;
    const double lineMs = bench::bestMs(5, [&] { points = reports::balanceHistory(conn, card).size(); });
    std::printf("balance line of %s: %.2f ms (%zu points)\n", qPrintable(card), lineMs, points);
    return 0;
}
