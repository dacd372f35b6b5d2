// Every ordinary action at scale, each against its floor measured in the
// same run: a generated home (see home_generator.h), then for each action the
// program's figure (the statements its screen runs, through the shared query
// objects as the screen runs them), the floor (plain SQLite doing the least
// the answer needs, or a plain file copy) and the ratio.
//   scale_bench [members] [history rows] [home folder to keep or reuse]
// Defaults: 1000000 members, 5000000 journal and consumption rows, a
// temporary home. A kept home that already holds a database is reused.

#include "home_generator.h"
#include "result_export.h"
#include "timing.h"

#include "db/dm1.h"
#include "db/query.h"
#include "db/filecopy.h"
#include "db/membersearch.h"
#include "db/schema.h"
#include "kit/export.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace {


// Plain SQLite: prepare, bind text parameters, step through at most `limit`
// rows touching every column as a list would, finalize. Returns the rows.
qint64 rawRows(sqlite3* db, const char* sql, const QList<QByteArray>& params = {}, qint64 limit = -1) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::exit(1);
    }
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_text(stmt, i + 1, params[i].constData(), int(params[i].size()), SQLITE_STATIC);
    qint64 rows = 0;
    std::size_t bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while ((limit < 0 || rows < limit) && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) bytes += std::size_t(sqlite3_column_bytes(stmt, c));
        ++rows;
    }
    sqlite3_finalize(stmt);
    return bytes == std::size_t(-1) ? -1 : rows;
}

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void row(const char* action, double program, double floor, const char* unit = "ms") {
    if (floor > 0)
        std::printf("| %-44s | %10.3f %s | %10.3f %s | %7.2f× |\n", action, program, unit, floor, unit,
                    program / floor);
    else
        std::printf("| %-44s | %10.3f %s | %13s | %8s |\n", action, program, unit, "–", "–");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::HomeSize size;
    if (argc > 1) size.members = std::atoi(argv[1]);
    if (argc > 2) size.historyRows = std::atoll(argv[2]);
    QTemporaryDir temporary;
    const QString home = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temporary.path();
    QDir().mkpath(home);

    const bool fresh = db::createInstallationIfMissing(home);
    db::TDM1 dm;
    QElapsedTimer t;
    t.start();
    dm.openDatabase(home);
    const double openMs = t.nsecsElapsed() / 1e6;
    if (fresh) {
        t.restart();
        bench::generateHome(dm.ADOConnection1, size);
        std::printf("generated %d members and %lld journal and consumption rows in %.1f s\n", size.members,
                    static_cast<long long>(size.historyRows), t.nsecsElapsed() / 1e9);
    } else {
        std::printf("reusing the home in %s (opened in %.0f ms)\n", qPrintable(home), openMs);
    }
    sqlite3* raw = dm.ADOConnection1.handle();
    const qint64 members = dm.ADOConnection1.select(QStringLiteral("select count(*) from 会员卡信息")).number(0, 0);

    std::printf("\n%lld members\n\n", static_cast<long long>(members));
    std::printf("| %-44s | %13s | %13s | %8s |\n|---|---|---|---|\n", "action", "program", "floor", "ratio");

    // Member list / overview: the screen shows its first rows once the shared
    // query has read its first screen (as its grid asks); the floor reads the
    // first 40 rows. The rest is read in steps on the window's timer: the
    // longest step and the whole read are shown against a plain full read.
    db::Query& list = dm.ADOQuery5;
    list.beginSteps(200);
    // The peak counts from here: the generator's page cache is not the list's.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    clear.close();
    const double firstScreen = bench::bestMs(3, [&] { list.openWith(QStringLiteral("select * from 会员卡信息")); });
    const double firstRows = bench::bestMs(5, [&] { rawRows(raw, "select * from 会员卡信息", {}, 40); });
    row("member list / overview: first screen", firstScreen, firstRows);
    // The steps as a grid takes them: 2,000 rows or 25 ms, whichever first.
    const auto readInSteps = [&](db::Query& q) {
        double longest = 0;
        while (!q.complete()) {
            QElapsedTimer t;
            t.start();
            for (qint64 spent = 0; !q.complete() && spent < 25; spent = t.elapsed()) q.fetchMore(2000, 25 - spent);
            longest = std::max(longest, t.nsecsElapsed() / 1e6);
        }
        return longest;
    };
    double longestStep = 0;
    const double wholeList = bench::bestMs(1, [&] {
        list.openWith(QStringLiteral("select * from 会员卡信息"));
        longestStep = readInSteps(list);
    });
    const double fullScan = bench::bestMs(1, [&] { rawRows(raw, "select * from 会员卡信息"); });
    row("  longest step reading the rest", longestStep, 0);
    row("  every row read, in steps", wholeList, fullScan);
    std::printf("| %-44s | %10.1f MB | %13s | peak %.0f MB |\n", "member list held in memory",
                list.result().byteSize() / (1024.0 * 1024.0), "–", peakMegabytes());

    // Adding a member: the checks and the insert in its transaction (the add
    // dialog reads the list again only when it closes, measured on its own).
    int next = int(members) + 1;
    const auto addOne = [&] {
        const QString card = bench::cardNumberOf(next++);
        dm.ADOall.openWith(QStringLiteral("select * from 会员卡信息 where 会员卡号 =?"), {card});
        dm.ADOall.openWith(QStringLiteral("select * from 会员卡信息 where 身份证号 =?"), {QStringLiteral("ID") + card});
        dm.ADOall.close();
        db::Transaction tx(dm.ADOConnection1);
        dm.ADOall.execWith(
            QStringLiteral("insert into 会员卡信息 (会员卡号, 卡类别, 身份证号, 积分) values (?, '普通卡', ?, 0)"),
            {card, QStringLiteral("ID") + card});
        tx.commit();
    };
    const double save = bench::bestMs(5, addOne);
    const double insert = bench::bestMs(5, [&] {
        const QByteArray card = bench::cardNumberOf(next++).toUtf8();
        sqlite3_exec(raw, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, "insert into 会员卡信息 (会员卡号, 卡类别, 身份证号, 积分) values (?, '普通卡', ?, 0)",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, card.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, card.constData(), -1, SQLITE_STATIC);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        sqlite3_exec(raw, "commit", nullptr, nullptr, nullptr);
    });
    row("add a member (save)", save, insert);
    const double addClose = bench::bestMs(3, [&] { list.open(); });
    row("  add dialog closing: list read again", addClose, insert);
    // Modifying a member: the update, then the list read again (as its save
    // does: its first screen; the rest follows in steps).
    const double modify = bench::bestMs(3, [&] {
        db::Transaction tx(dm.ADOConnection1);
        dm.ADOall.execWith(QStringLiteral("update 会员卡信息 set 会员姓名=? where 会员卡号=?"),
                           {QStringLiteral("改名"), bench::cardNumberOf(0)});
        tx.commit();
        list.open();
    });
    row("modify a member (save)", modify, insert);

    // Quick search: the statement a pause in typing runs, read in windows of
    // the table; typing waits at most for its first step or one later step.
    // The results are complete once every step has run (against the scan).
    const auto quickSearch = [&](const QString& typed, double* longest) {
        const double opened = bench::bestMs(
            1, [&] { db::openMemberSearch(list, QStringLiteral("*"), QStringLiteral("会员姓名"), typed); });
        *longest = std::max(opened, readInSteps(list));
    };
    for (const auto& [label, typed] : {std::pair{"", "会员12345"}, std::pair{", all match", "会员"}}) {
        double longest = 0;
        const double whole = bench::bestMs(1, [&] { quickSearch(QString::fromUtf8(typed), &longest); });
        const QByteArray pattern = QByteArray("%") + typed + "%";
        const double scan = bench::bestMs(1, [&] {
            rawRows(raw, "select * from 会员卡信息 where 会员姓名 like ? escape '\\'", {pattern});
        });
        row(qPrintable(QStringLiteral("quick search%1: longest wait").arg(QString::fromUtf8(label))),
            longest, 0);
        row(qPrintable(QStringLiteral("quick search%1: every result").arg(QString::fromUtf8(label))), whole, scan);
    }

    // Drop-downs: the goods names offered on a goods line and the addresses.
    // The program's lists (through the index, one seek per name) and, for
    // comparison, the plain distinct statements they replaced.
    const double goods = bench::bestMs(3, [&] {
        db::readDistinct(dm.ADOall, QStringLiteral("消费记录"), QStringLiteral("商品"), QStringLiteral("商品 like ?"),
                         {QStringLiteral("%%")});
    });
    const double goodsScan = bench::bestMs(1, [&] {
        db::readColumn(dm.ADOall, QStringLiteral("select distinct 商品 from 消费记录 where 商品 like ? order by 商品 "),
                       QStringLiteral("商品"), {QStringLiteral("%%")});
    });
    row("goods drop-down, per goods line", goods, 0);
    row("  (the distinct scan it replaced)", goodsScan, 0);
    const double addresses = bench::bestMs(3, [&] {
        db::readDistinct(dm.ADOall, QStringLiteral("会员卡信息"), QStringLiteral("地址"), QStringLiteral("地址 <> ''"));
    });
    const double addressScan = bench::bestMs(1, [&] {
        db::readColumn(dm.ADOall, QStringLiteral("select distinct 地址 from 会员卡信息"), QStringLiteral("地址"));
    });
    row("address drop-down", addresses, 0);
    row("  (the distinct scan it replaced)", addressScan, 0);

    // The overview's filters, each with few answers.
    struct Filter {
        const char* action;
        const char* sql;
        QList<QByteArray> params;
    };
    const Filter filters[] = {
        {"overview by category (1 in 10,000)", "select * from 会员卡信息 where 卡类别 = ?", {bench::kRareCategory}},
        {"overview by points (1 in 100,000)",
         "select * from 会员卡信息 where (积分>=?) and (积分<=?)",
         {"100.5", "100.5"}},
        {"overview by issue date (1 in 4,000)",
         "select * from 会员卡信息 where (起用日期 between ? and ?)",
         {"2016-06-01", "2016-06-01"}},
    };
    for (const Filter& f : filters) {
        db::Params params;
        for (const QByteArray& p : f.params) params.emplace_back(QString::fromUtf8(p));
        // Points compare as numbers, as the overview binds them.
        if (QByteArray(f.sql).contains("积分")) params = {100.5, 100.5};
        const double program = bench::bestMs(3, [&] { list.openWith(QString::fromUtf8(f.sql), params); });
        const double floor = bench::bestMs(3, [&] {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(raw, f.sql, -1, &stmt, nullptr);
            for (int i = 0; i < f.params.size(); ++i) {
                if (QByteArray(f.sql).contains("积分"))
                    sqlite3_bind_double(stmt, i + 1, 100.5);
                else
                    sqlite3_bind_text(stmt, i + 1, f.params[i].constData(), -1, SQLITE_STATIC);
            }
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
        });
        row(f.action, program, floor);
    }

    // Card lookup with its history figures: the member, the replaced-card
    // check, the purchase count and points, the last goods; 1,000 cards.
    const int lookups = 1000;
    const char* lookupSql[] = {
        "select * from 会员卡信息 where 会员卡号 =?",
        "select 旧卡号 from 挂失记录 where 旧卡号 =?",
        "select count(*) as cishu, sum(增减积分) as zongjifen from 流水记录 where (会员卡号 =?)and "
        "((增减原因='购物消费') or (增减原因='退货减积分'))",
        "select 商品 from 消费记录 where (会员卡号 =?)and (增减原因='购物消费') "
        "order by 日期 desc, 时间 desc, 编号 desc, rowid desc limit 1",
    };
    const double lookup = bench::bestMs(3,
                                 [&] {
                                     for (int i = 0; i < lookups; ++i) {
                                         const QString card =
                                             bench::cardNumberOf(int((i * 104729LL) % std::max<qint64>(members, 1)));
                                         for (const char* sql : lookupSql) {
                                             dm.ADOQuery7.openWith(QString::fromUtf8(sql), {card});
                                             dm.ADOQuery7.fieldByName(dm.ADOQuery7.result().columnName(0)).asString();
                                             dm.ADOQuery7.close();
                                         }
                                     }
                                 }) *
                          1000.0 / lookups;
    const double lookupFloor =
        bench::bestMs(3,
               [&] {
                   for (int i = 0; i < lookups; ++i) {
                       const QByteArray card =
                           bench::cardNumberOf(int((i * 104729LL) % std::max<qint64>(members, 1))).toUtf8();
                       for (const char* sql : lookupSql) rawRows(raw, sql, {card});
                   }
               }) *
        1000.0 / lookups;
    row("card lookup incl. history figures (µs)", lookup, lookupFloor, "us");

    // The closing backup: a keyed copy of the live database against a plain
    // copy of the same file.
    sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    const QString target = QDir(home).filePath(QStringLiteral("backup/bench.bak"));
    const QString copy = QDir(home).filePath(QStringLiteral("backup/bench.copy"));
    const double backup = bench::bestMs(1, [&] { dm.ADOConnection1.backupTo(target, db::databaseKey()); });
    const double fileCopy = bench::bestMs(1, [&] {
        QFile::remove(copy);
        QFile::copy(db::databasePath(home), copy);
    });
    // A backup must reach the disk before it counts: the same copy, flushed.
    const double flushedCopy = bench::bestMs(1, [&] {
        QFile::remove(copy);
        db::copyFileChecked(db::databasePath(home), copy);
    });
    std::printf("| %-44s | %10.1f ms | %10.1f ms | %7.2f× | (%.0f MB)\n", "automatic backup at closing", backup,
                fileCopy, backup / fileCopy, QFileInfo(db::databasePath(home)).size() / (1024.0 * 1024.0));
    std::printf("| %-44s | %10.1f ms | %10.1f ms | %7.2f× |\n", "  against a copy flushed to disk", backup,
                flushedCopy, backup / flushedCopy);
    QFile::remove(target);
    QFile::remove(copy);

    // Export of the open list: every member, with the grid's columns, as a
    // workbook and as comma-separated text.
    list.openWith(QStringLiteral("select * from 会员卡信息"));
    list.fetchAll();
    const db::Result& all = list.result();
    const kit::ExportTable table = bench::exportTableOf(all);
    const QString exported = QDir(home).filePath(QStringLiteral("backup/bench-export"));
    const double xls = bench::bestMs(1, [&] { kit::writeExportFile(kit::ExportFormat::Xls, table, exported + ".xls"); });
    const double csv = bench::bestMs(1, [&] { kit::writeExportFile(kit::ExportFormat::Csv, table, exported + ".csv"); });
    row("XLS export of the open list (floor: CSV)", xls, csv);
    QFile::remove(exported + ".xls");
    QFile::remove(exported + ".csv");
    std::printf("\npeak memory of the run %.0f MB\n", peakMegabytes());
    return 0;
}
