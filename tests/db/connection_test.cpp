/*
 * Tests db::Connection against an encrypted SQLite build that takes a key through sqlite3_key. The
 * fixture opens a fresh keyed database in a temporary home with a table t, and each test works on
 * it through the connection. Files on disk are checked with raw sqlite3 calls: the header of an
 * encrypted file, and the journal mode and page size of backups. The tests cover opening and
 * refusing files, bound parameters, row counts from exec, all-or-nothing transactions, and
 * backupTo with its progress callback, cancellation and the rule that a failed or cancelled copy
 * leaves no file behind.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/schema.h"
#include "temp_home.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using testing_support::TempHome;

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = home.file(QStringLiteral("test.db"));
        // The key passed here is db::databaseKey(), the same key the tests later use to reopen the
        // file and its backups.
        conn.open(path, db::databaseKey(), true);
        conn.exec(QStringLiteral("CREATE TABLE t (name TEXT, amount REAL)"));
    }

    qint64 count(db::Connection& c, const QString& table = QStringLiteral("t")) {
        // The table name is spliced into the text because identifiers cannot be bound. number()
        // gives a double, hence the cast.
        return qint64(c.select(QStringLiteral("SELECT count(*) FROM %1").arg(table)).number(0, 0));
    }

    TempHome home;
    QString path;
    db::Connection conn;
};

// Makes an unencrypted database file with the engine itself.
void writePlainDatabase(const QString& path) {
    // Opening without sqlite3_key writes an ordinary, unencrypted database. That is the file the
    // keyed connection must refuse.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE x (a); INSERT INTO x VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

// Returns the engine's message for a failed open, or "(opened)" if the open succeeded. It also
// checks that a failed open leaves the connection closed.
QString openError(const QString& path, const QByteArray& key) {
    db::Connection c;
    try {
        c.open(path, key);
    } catch (const db::Error& e) {
        EXPECT_FALSE(c.isOpen());
        return e.message();
    }
    return QStringLiteral("(opened)");
}

TEST_F(ConnectionTest, RefusesFilesItCannotReadWithTheEngineText) {
    conn.exec(QStringLiteral("INSERT INTO t VALUES ('a', 1)"));
    conn.close();
    const QString plain = home.file(QStringLiteral("plain.db"));
    writePlainDatabase(plain);

    // A wrong key and a plain file both give the same engine message, so the two cases cannot be
    // told apart from the error text.
    EXPECT_EQ(openError(path, "not-the-key"), QStringLiteral("file is encrypted or is not a database"));
    EXPECT_EQ(openError(plain, db::databaseKey()), QStringLiteral("file is encrypted or is not a database"));
    EXPECT_EQ(openError(home.file(QStringLiteral("missing.db")), db::databaseKey()),
              QStringLiteral("unable to open database file"));
    // Opening a missing path reports the engine error and does not create the file.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("missing.db"))));
}

TEST_F(ConnectionTest, FileIsEncryptedAndReopensWithTheKey) {
    conn.exec(QStringLiteral("INSERT INTO t VALUES ('a', 1)"));
    conn.close();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file starts with the 16-byte header "SQLite format 3\0". A different
    // start shows that the file on disk is encrypted.
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
    f.close();

    conn.open(path, db::databaseKey());
    EXPECT_EQ(count(conn), 1);
}

TEST_F(ConnectionTest, RunsInWalModeWithFullSync) {
    EXPECT_EQ(conn.select(QStringLiteral("PRAGMA journal_mode")).text(0, 0), QStringLiteral("wal"));
    EXPECT_EQ(conn.select(QStringLiteral("PRAGMA synchronous")).number(0, 0), 2); // FULL
}

TEST_F(ConnectionTest, BoundTextIsStoredAsTyped) {
    // The text holds quotes, a statement separator and a comment marker. Because it is bound as a
    // parameter, it is stored literally and the table survives.
    const QString typed = QStringLiteral("O'Brien \"x\" ; DROP TABLE t; --");
    EXPECT_EQ(conn.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {typed, 12.5}), 1);
    // QString() is bound as an empty text and nullptr as NULL; the select below tells the two
    // apart.
    conn.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {QString(), nullptr});

    const db::Result r = conn.select(QStringLiteral("SELECT name, amount FROM t WHERE name = ?"), {typed});
    ASSERT_EQ(r.rowCount(), 1);
    EXPECT_EQ(r.text(0, 0), typed);
    EXPECT_EQ(r.number(0, 1), 12.5);
    // An empty text stays an empty text, not NULL; nullptr is NULL.
    const db::Result e = conn.select(QStringLiteral("SELECT name, amount FROM t WHERE name = ''"));
    ASSERT_EQ(e.rowCount(), 1);
    EXPECT_TRUE(e.isNull(0, 1));
}

TEST_F(ConnectionTest, ExecReportsChangedRowsAndRefusesBadStatements) {
    for (int i = 0; i < 3; ++i) conn.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {QStringLiteral("n"), i});
    // The amounts are 0, 1 and 2, so the update with ">= 1" changes 2 rows. Exec of a select
    // reports 0 changed rows.
    EXPECT_EQ(conn.exec(QStringLiteral("UPDATE t SET amount = amount + 1 WHERE amount >= ?"), {1}), 2);
    EXPECT_EQ(conn.exec(QStringLiteral("SELECT * FROM t")), 0);

    const struct {
        const char* sql;
        db::Params params;
    } bad[] = {
        {"SELECT * FROM nowhere", {}},
        {"INSERT INTO t VALUES (?, ?)", {1}}, // too few parameters
        {"DELETE FROM t; DELETE FROM t", {}}, // two statements
        {"", {}},
    };
    // Every statement must throw. The count staying at 3 shows that the two-statement delete did
    // not run its first statement either.
    for (const auto& b : bad) EXPECT_THROW(conn.exec(QString::fromUtf8(b.sql), b.params), db::Error) << b.sql;
    EXPECT_EQ(count(conn), 3);
}

TEST_F(ConnectionTest, TransactionKeepsAllOrNothing) {
    try {
        // Leaving the scope by the exception, without commit, rolls both inserts back, as the
        // count of 0 below shows.
        db::Transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO t VALUES ('a', 1)"));
        conn.exec(QStringLiteral("INSERT INTO t VALUES ('b', 2)"));
        throw std::runtime_error("save failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(conn), 0);

    {
        db::Transaction tx(conn);
        conn.exec(QStringLiteral("INSERT INTO t VALUES ('a', 1)"));
        tx.commit();
    }
    EXPECT_EQ(count(conn), 1);
    // A new transaction can start once the previous one is over.
    db::Transaction again(conn);
    // An explicit rollback on a fresh transaction shows that the earlier committed one left the
    // connection free for another.
    again.rollback();
}

TEST_F(ConnectionTest, BackupIsAKeyedCopyWithTheSameRows) {
    // The amounts are 0, 0.5, …, 99.5, so their sum is 0.5 × (0 + … + 199) = 0.5 × 19900 = 9950,
    // as checked on the copy.
    for (int i = 0; i < 200; ++i)
        conn.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {QStringLiteral("会员%1").arg(i), i * 0.5});
    const QString target = home.file(QStringLiteral("copy.bak"));
    // An older file already at the target must be replaced by the backup, not appended to or
    // refused.
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older backup");
    old.close();

    conn.backupTo(target, db::databaseKey());
    // The live connection goes on working.
    conn.exec(QStringLiteral("INSERT INTO t VALUES ('after', 0)"));

    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
    f.close();
    // The copy is keyed: opening it with a wrong key throws like any other unreadable file.
    EXPECT_THROW(db::Connection().open(target, "wrong key"), db::Error);

    db::Connection copy;
    copy.open(target, db::databaseKey());
    EXPECT_EQ(count(copy), 200);
    EXPECT_EQ(copy.select(QStringLiteral("SELECT sum(amount) FROM t")).number(0, 0), 9950);
    EXPECT_EQ(copy.select(QStringLiteral("SELECT name FROM t WHERE amount = 99.5")).text(0, 0),
              QStringLiteral("会员199"));
    copy.close();
    // No temporary ".part" file remains next to the target after a successful backup.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
}

// The file copy (the connection's own key) and the page-by-page copy
// (another key) both give every committed row, even those still in the
// write-ahead log and while a statement is half-way through its rows, in a
// self-contained file; a cancelled copy leaves nothing.
TEST_F(ConnectionTest, BackupWhileReadingHoldsEveryCommitAndCancelLeavesNothing) {
    {
        // 3000 rows inserted in one transaction keep the setup fast.
        db::Transaction tx(conn);
        for (int i = 0; i < 3000; ++i)
            conn.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {QStringLiteral("n%1").arg(i), i});
        tx.commit();
    }
    // A truncating checkpoint moves everything into the main file. The next insert then exists
    // only in the write-ahead log, so the copy must pick it up from there.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(conn.handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    conn.exec(QStringLiteral("INSERT INTO t VALUES ('only in the log', -1)"));
    sqlite3_stmt* reading = nullptr;
    // A statement left on its first row keeps a read open on the connection while both backups
    // run.
    ASSERT_EQ(sqlite3_prepare_v2(conn.handle(), "SELECT name FROM t", -1, &reading, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);

    for (const QByteArray& key : {db::databaseKey(), QByteArray("another key")}) {
        SCOPED_TRACE(key.toStdString());
        const QString target = home.file(QStringLiteral("copy-%1.bak").arg(QString::fromLatin1(key.toHex())));
        // A progress callback that returns false cancels the copy with db::Cancelled, and neither
        // the target nor its ".part" file may remain.
        EXPECT_THROW(conn.backupTo(target, key, [](qint64, qint64) { return false; }), db::Cancelled);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));

        qint64 lastDone = 0, lastTotal = -1;
        conn.backupTo(target, key, [&](qint64 done, qint64 total) {
            lastDone = done;
            lastTotal = total;
            return true;
        });
        // The last progress call reports done equal to total.
        EXPECT_EQ(lastDone, lastTotal);
        // The own key copies the files (bytes), another key the pages.
        if (key == db::databaseKey())
            EXPECT_GE(lastTotal, QFileInfo(path).size());
        else
            EXPECT_EQ(lastTotal, conn.select(QStringLiteral("PRAGMA page_count")).number(0, 0));
        // One self-contained file, as a database at rest is.
        EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-wal")));
        sqlite3* raw = nullptr;
        // The copy is opened raw with the same key and a page size of 4096 so that it decrypts.
        // Its journal mode "delete" rather than wal shows a self-contained file.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(target).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_key(raw, key.constData(), int(key.size())), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA cipher_page_size=4096", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* mode = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "delete");
        sqlite3_finalize(mode);
        sqlite3_close(raw);
        db::Connection copy;
        copy.open(target, key);
        // 3001 is the 3000 committed rows plus the row that was only in the log.
        EXPECT_EQ(count(copy), 3001);
    }
    // The statement read on, and the live database still takes writes.
    EXPECT_EQ(sqlite3_step(reading), SQLITE_ROW);
    sqlite3_finalize(reading);
    conn.exec(QStringLiteral("INSERT INTO t VALUES ('after', 0)"));
    // 3002 adds the row inserted after both backups, which shows the live database still takes
    // writes.
    EXPECT_EQ(count(conn), 3002);
}

// New files get 4 KB pages; a file made with the former 1 KB pages opens,
// and its backups (by file or page by page) open too.
TEST_F(ConnectionTest, NewFilesHaveLargePagesAndSmallPageFilesStillOpen) {
    EXPECT_EQ(conn.select(QStringLiteral("PRAGMA page_size")).number(0, 0), 4096);
    const QString old = home.file(QStringLiteral("old.db"));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(old).constData(), &raw), SQLITE_OK);
        const QByteArray key = db::databaseKey();
        ASSERT_EQ(sqlite3_key(raw, key.constData(), int(key.size())), SQLITE_OK);
        // The file is built directly with 1024-byte pages, bypassing the connection, to stand for
        // a file from an older installation.
        ASSERT_EQ(sqlite3_exec(raw,
                               "PRAGMA cipher_page_size=1024; CREATE TABLE x (a); INSERT INTO x VALUES ('旧');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    db::Connection small;
    small.open(old, db::databaseKey());
    // The connection opens the small-page file and keeps its 1024-byte pages rather than
    // converting them.
    EXPECT_EQ(small.select(QStringLiteral("PRAGMA page_size")).number(0, 0), 1024);
    for (const QByteArray& key : {db::databaseKey(), QByteArray("another key")}) {
        const QString target = home.file(QStringLiteral("old-%1.bak").arg(QString::fromLatin1(key.toHex())));
        // Both backup paths, the file copy with the own key and the page copy with another key,
        // must produce copies that open and hold the old row.
        small.backupTo(target, key);
        db::Connection copy;
        copy.open(target, key);
        EXPECT_EQ(copy.select(QStringLiteral("SELECT a FROM x")).text(0, 0), QStringLiteral("旧"));
    }
}

TEST_F(ConnectionTest, FailedBackupLeavesNoFile) {
    const QString target = home.file(QStringLiteral("no-such-folder/copy.bak"));
    // The missing folder makes the copy fail, and nothing is left at the target or its ".part"
    // path.
    EXPECT_THROW(conn.backupTo(target, db::databaseKey()), db::Error);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));
    // Nor may a keyed database be copied into a plain file, or onto itself.
    EXPECT_THROW(conn.backupTo(home.file(QStringLiteral("plain.bak")), QByteArray()), db::Error);
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("plain.bak"))));
    // Backing up onto the live file is refused; the count of 0 shows the live database untouched.
    EXPECT_THROW(conn.backupTo(path, db::databaseKey()), db::Error);
    EXPECT_EQ(count(conn), 0);
}

} // namespace
