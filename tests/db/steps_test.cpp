// A query read in steps gives the rows a complete read gives, in the same
// order, and stays right when the data changes under its pending statement.

#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "db/schema.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Change = db::Query::Change;
using testing_support::TempHome;

constexpr int kRows = 7;

class StepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn.open(home.file(QStringLiteral("s.db")), db::databaseKey(), true);
        conn.execScript(QStringLiteral("CREATE TABLE m (卡号 TEXT, 积分 REAL)"));
        for (int i = 1; i <= kRows; ++i) insert(QStringLiteral("%1").arg(i * 10, 3, 10, QLatin1Char('0')), i);
        q.beginSteps(2);
        q.addListener([this](Change c) { heard.push_back(c); });
    }

    void insert(const QString& card, double points) {
        conn.exec(QStringLiteral("INSERT INTO m VALUES (?, ?)"), {card, points});
    }

    QStringList walk(db::Query& query) {
        QStringList cards;
        for (query.first(); !query.eof(); query.next()) cards << query.fieldByName(QStringLiteral("卡号")).asString();
        return cards;
    }
    QString card() const { return q.fieldByName(QStringLiteral("卡号")).asString(); }

    QStringList everyCard() {
        QStringList cards;
        const db::Result all = conn.select(QStringLiteral("SELECT 卡号 FROM m ORDER BY 卡号"));
        for (qsizetype r = 0; r < all.rowCount(); ++r) cards << all.text(r, 0);
        return cards;
    }

    TempHome home;
    db::Connection conn;
    db::Query q{conn, QStringLiteral("ADOQuery5")};
    std::vector<Change> heard;
};

TEST_F(StepsTest, StepsGiveTheRowsOfACompleteReadInTheirOrder) {
    const QString sql = QStringLiteral("SELECT * FROM m ORDER BY 积分 DESC");
    q.openWith(sql);
    EXPECT_EQ(q.fetchedCount(), 2);
    EXPECT_FALSE(q.complete());
    EXPECT_FALSE(q.isEmpty());

    db::Query whole(conn, QStringLiteral("ADOall"));
    whole.openWith(sql);
    QStringList expected = walk(whole);
    ASSERT_EQ(expected.size(), kRows);

    // Walking reads on as it goes.
    EXPECT_EQ(walk(q), expected);
    EXPECT_TRUE(q.complete());

    // Moving to a row not read yet reads up to it; last() and the count read all.
    struct Case {
        const char* what;
        std::function<void()> act;
        qsizetype row;
        qsizetype fetchedAtLeast;
    };
    const std::vector<Case> cases = {
        {"moveTo", [&] { q.moveTo(4); }, 4, 5},
        {"last", [&] { q.last(); }, kRows - 1, kRows},
        {"recordCount", [&] { EXPECT_EQ(q.recordCount(), kRows); }, 0, kRows},
        {"fetchMore", [&] { EXPECT_FALSE(q.fetchMore(1)); }, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        q.openWith(sql);
        c.act();
        EXPECT_EQ(q.recNo(), c.row);
        EXPECT_GE(q.fetchedCount(), c.fetchedAtLeast);
        EXPECT_EQ(card(), expected[c.row]);
    }

    // The listeners hear of the rows as they come.
    q.close();
    heard.clear();
    q.openWith(sql);
    q.fetchAll();
    EXPECT_EQ(heard, (std::vector<Change>{Change::Opened, Change::RowsFetched}));
}

TEST_F(StepsTest, SortingReadsEveryRowFirst) {
    q.openWith(QStringLiteral("SELECT * FROM m"));
    q.sortBy(1, false);
    EXPECT_TRUE(q.complete());
    EXPECT_EQ(q.fetchedCount(), kRows);
    EXPECT_EQ(card(), QStringLiteral("070"));
}

// A save on the same connection commits while a statement is still being
// read; the query notices the change, reads the new data from the start and
// keeps its current row.
TEST_F(StepsTest, ASaveCommitsUnderAPendingStatementAndTheQueryReopens) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        q.openWith(QStringLiteral("SELECT * FROM m ORDER BY 卡号"));
        q.moveTo(2);
        ASSERT_FALSE(q.complete());
        {
            db::Transaction tx(conn);
            insert(QStringLiteral("000"), 1);
            conn.exec(QStringLiteral("DELETE FROM m WHERE 卡号='070'"));
            if (commit) {
                EXPECT_NO_THROW(tx.commit());
            }
        }
        heard.clear();
        q.fetchMore(1);
        EXPECT_NE(std::find(heard.begin(), heard.end(), Change::Opened), heard.end());
        EXPECT_EQ(q.recNo(), 2);
        EXPECT_EQ(walk(q), everyCard());
    }
    // The other connection sees the committed save.
    db::Connection other;
    other.open(home.file(QStringLiteral("s.db")), db::databaseKey());
    EXPECT_EQ(other.select(QStringLiteral("SELECT * FROM m WHERE 卡号='000'")).rowCount(), 1);
}

// A search that scans the table in windows of rowids gives the rows of the
// plain scan, in its order, across windows with gaps between them; opened
// again, it reads the same way.
TEST_F(StepsTest, ASearchInWindowsGivesTheRowsOfTheScan) {
    for (const qint64 rowid : {5000, 9000, 20000, 20001, 100000})
        conn.exec(QStringLiteral("INSERT INTO m (rowid, 卡号, 积分) VALUES (?, ?, 1)"),
                  {rowid, QStringLiteral("9%1").arg(rowid)});
    const struct Case {
        QString pattern;
        qsizetype rows;
    } cases[] = {{"%0%", kRows + 5}, {"%9%", 5}, {"%20%", 3}, {"%x%", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        db::Query scan(conn, QStringLiteral("ADOall"));
        scan.openWith(QStringLiteral("SELECT * FROM m WHERE 卡号 LIKE ?"), {c.pattern});
        const QStringList expected = walk(scan);
        ASSERT_EQ(expected.size(), c.rows);

        q.openInWindows(QStringLiteral("SELECT * FROM m WHERE rowid BETWEEN ? AND ? AND (卡号 LIKE ?) ORDER BY rowid"),
                        QStringLiteral("m"), {c.pattern});
        EXPECT_EQ(q.result().columnNames(), scan.result().columnNames());
        EXPECT_LE(q.fetchedCount(), 2);
        EXPECT_EQ(walk(q), expected);
        q.open();
        EXPECT_EQ(q.recordCount(), c.rows);
    }
    conn.exec(QStringLiteral("DELETE FROM m"));
    q.open();
    EXPECT_TRUE(q.complete());
    EXPECT_TRUE(q.isEmpty());
}

TEST_F(StepsTest, TheLastGridGoneClosesAPendingQuery) {
    q.openWith(QStringLiteral("SELECT * FROM m"));
    q.endSteps();
    EXPECT_FALSE(q.active());
    // Read completely from now on.
    q.openWith(QStringLiteral("SELECT * FROM m"));
    EXPECT_TRUE(q.complete());
    EXPECT_EQ(q.fetchedCount(), kRows);
}

TEST_F(StepsTest, AClosedConnectionEndsThePendingRead) {
    q.openWith(QStringLiteral("SELECT * FROM m"));
    conn.close();
    EXPECT_NO_THROW(q.fetchMore(1));
    EXPECT_FALSE(q.active());
}

// Statements are prepared once per SQL text and reused with fresh bindings;
// one still being read is not handed out twice.
TEST_F(StepsTest, PreparedStatementsAreReusedWithFreshBindings) {
    const QString sql = QStringLiteral("SELECT 卡号 FROM m WHERE 积分 >= ? ORDER BY 卡号");
    sqlite3_stmt* first = nullptr;
    {
        db::Statement s = conn.prepare(sql, {6.0});
        first = s.get();
        ASSERT_EQ(sqlite3_step(s.get()), SQLITE_ROW);
    }
    {
        db::Statement again = conn.prepare(sql, {7.0});
        EXPECT_EQ(again.get(), first);
        ASSERT_EQ(sqlite3_step(again.get()), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(again.get(), 0)), "070");
        db::Statement meanwhile = conn.prepare(sql, {1.0});
        EXPECT_NE(meanwhile.get(), first);
    }
    EXPECT_EQ(conn.select(sql, {1.0}).rowCount(), kRows);
    EXPECT_THROW(conn.select(sql, {}), db::Error);
    EXPECT_EQ(conn.select(sql, {5.0}).rowCount(), 3);

    // Closing finalises them; the connection opens again as new.
    conn.close();
    conn.open(home.file(QStringLiteral("s.db")), db::databaseKey());
    EXPECT_EQ(conn.select(sql, {1.0}).rowCount(), kRows);
}

} // namespace
