// Pages of 1 KB against pages of 4 KB for the same members: the time to read
// the whole member list (as a list does, every column of every row) and to
// copy the database page by page, each file made and read with its own page
// size in the same run. Decides the page size of new databases.
//   page_size_bench [members]   (default 300000)

#include "db/connection.h"
#include "db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Opens the file, applies the program's database key, then sets cipher_page_size before any
// statement touches the file's contents. fill and copyMs both depend on this order.
sqlite3* openWithPages(const QString& path, int pageSize) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray key = db::databaseKey();
    sqlite3_key(db, key.constData(), int(key.size()));
    const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    return db;
}

// One table shaped like the member list, filled in one transaction with one prepared insert that
// is rebound for every row.
void fill(sqlite3* db, int members) {
    sqlite3_exec(db,
                 "CREATE TABLE 会员 (会员卡号 TEXT PRIMARY KEY, 卡类别 TEXT, 会员姓名 TEXT, 身份证号 TEXT, "
                 "积分 REAL, 地址 TEXT, 手机 TEXT, 起用日期 TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO 会员 VALUES (?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < members; ++i) {
        const QByteArray card = QByteArray::number(80000000 + i);
        const QByteArray name = QStringLiteral("会员%1").arg(i).toUtf8();
        // i % 900000 + 100000 always has six digits, so each id has 18 characters; i = 5 gives
        // "110101199003100005".
        const QByteArray id = "110101199003" + QByteArray::number(100000 + i % 900000);
        const QByteArray address = QStringLiteral("北京市东城区和平里大街%1号").arg(i % 300).toUtf8();
        const QByteArray phone = "138" + QByteArray::number(10000000 + i);
        const QByteArray fields[] = {card, QByteArray("金卡"), name, id, {}, address, phone, "2025-01-02"};
        // Column 4 (points) is bound as a number, i % 5000 + 0.5; its empty entry in fields is
        // never bound.
        for (int c = 0; c < 8; ++c)
            if (c == 4)
                sqlite3_bind_double(insert, c + 1, i % 5000 + 0.5);
            else
                sqlite3_bind_text(insert, c + 1, fields[c].constData(), int(fields[c].size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

double readAllMs(sqlite3* db) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM 会员", -1, &stmt, nullptr);
    std::size_t bytes = 0;
    // Reading every column's size forces SQLite to produce each value, as a list read would.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) bytes += std::size_t(sqlite3_column_bytes(stmt, c));
    sqlite3_finalize(stmt);
    if (bytes == 0) std::printf("(no rows)\n");
    return double(t.nsecsElapsed()) / 1e6;
}

double copyMs(sqlite3* db, const QString& target, int pageSize) {
    // The target is removed first, so each run writes a new file with the given page size instead
    // of writing into the previous copy.
    QFile::remove(target);
    QElapsedTimer t;
    t.start();
    // The timed span includes opening and keying the target, not only copying the pages.
    sqlite3* dest = openWithPages(target, pageSize);
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db, "main");
    // A step of -1 copies every remaining page in one call.
    sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(dest);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::atoi(argv[1]) : 300000;
    QTemporaryDir folder;
    // Both start at 1e18, so the first run's time replaces them through std::min, and each keeps
    // the best of 3.
    double read[2] = {1e18, 1e18}, copy[2] = {1e18, 1e18};
    const int sizes[2] = {1024, 4096};
    for (int k = 0; k < 2; ++k) {
        const QString path = folder.filePath(QStringLiteral("pages%1.db").arg(sizes[k]));
        sqlite3* db = openWithPages(path, sizes[k]);
        fill(db, members);
        for (int run = 0; run < 3; ++run) {
            read[k] = std::min(read[k], readAllMs(db));
            // The copy is opened with the source's page size, so each column compares files with
            // the same size of page.
            copy[k] = std::min(copy[k], copyMs(db, path + QStringLiteral(".copy"), sizes[k]));
        }
        sqlite3_close(db);
    }
    std::printf("%d members, best of 3\n", members);
    std::printf("| action | 1 KB pages | 4 KB pages | 4 KB / 1 KB |\n|---|---|---|---|\n");
    // The last column is 4 KB over 1 KB: a value below 1.00 means the larger pages were faster.
    std::printf("| read the whole list | %.0f ms | %.0f ms | %.2f |\n", read[0], read[1], read[1] / read[0]);
    std::printf("| copy page by page | %.0f ms | %.0f ms | %.2f |\n", copy[0], copy[1], copy[1] / copy[0]);
    return 0;
}
