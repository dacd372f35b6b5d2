/*
 * Tests db::Query, a named cursor over a db::Result, along with the Result's own reading and
 * sorting rules. The fixture fills table m with three cards whose points and loss flag include
 * NULLs. It opens one query whose name appears in error messages. walk steps through the rows with
 * first, eof and next. Further tests cover positioning past either end, reading fields by name,
 * listeners told of opens, moves, sorts, closes and removals, and in-place row removal without
 * reading again. They also check that Result sorting orders NULLs, then numbers, then texts,
 * stably and as QString compares. Finally, readDistinct must match a plain distinct statement.
 */
#include "db/connection.h"
#include "db/error.h"
#include "db/query.h"
#include "db/schema.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Change = db::Query::Change;
using testing_support::TempHome;

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        conn.open(home.file(QStringLiteral("q.db")), db::databaseKey(), true);
        conn.execScript(
            QStringLiteral("CREATE TABLE m (卡号 TEXT, 积分 REAL, 挂失 INTEGER);"
                           "INSERT INTO m VALUES ('001', 10, 1);"
                           "INSERT INTO m VALUES ('002', 2.5, NULL);"
                           "INSERT INTO m VALUES ('003', NULL, 0);"));
    }

    QStringList walk(db::Query& q) {
        QStringList cards;
        // walk leaves the query past its last row, so eof is true afterwards.
        for (q.first(); !q.eof(); q.next()) cards << q.fieldByName(QStringLiteral("卡号")).asString();
        return cards;
    }

    TempHome home;
    db::Connection conn;
    // The name given here prefixes error messages, as in "ADOall: 字段 '卡号' 不存在" below.
    db::Query q{conn, QStringLiteral("ADOall")};
};

TEST_F(QueryTest, WalksEveryRowOnce) {
    q.openWith(QStringLiteral("SELECT * FROM m ORDER BY 卡号"));
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(walk(q), (QStringList{"001", "002", "003"}));

    // Past the last row: eof, and fields read as NULL.
    EXPECT_TRUE(q.eof());
    // Past the last row, fields read as NULL, and prior steps back onto the last row rather than
    // off the end.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("卡号")).isNull());
    q.prior();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("卡号")).asString(), QStringLiteral("003"));

    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("卡号")).asString(), QStringLiteral("003"));
    q.first();
    EXPECT_TRUE(q.bof());
    // prior on the first row stays there with bof set.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("卡号")).asString(), QStringLiteral("001"));
    // Row numbers start at 0, so row 1 is card 002 with 2.5 points.
    q.moveTo(1);
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("积分")).asFloat(), 2.5);
}

TEST_F(QueryTest, EmptyResultsAndNullAggregatesReadAsNull) {
    // With no rows, eof and bof are both true, and a field reads as NULL with empty text, 0, false
    // and an invalid date.
    q.openWith(QStringLiteral("SELECT * FROM m WHERE 卡号 = ?"), {QStringLiteral("none")});
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    const db::Field f = q.fieldByName(QStringLiteral("积分"));
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(f.asString(), QString());
    EXPECT_EQ(f.asFloat(), 0);
    EXPECT_FALSE(f.asBoolean());
    EXPECT_FALSE(f.asDate().isValid());

    // The maximum over no rows is one NULL row: it reads as empty text.
    q.openWith(QStringLiteral("SELECT max(卡号) FROM m WHERE 积分 > 100"));
    // An aggregate over no rows still gives one row, whose NULL reads as empty text. Field names
    // match regardless of case.
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("max(卡号)")).asString(), QString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("MAX(卡号)")).asString(), QString());
}

TEST_F(QueryTest, CellsFollowTheReadingRules) {
    const db::Result r =
        conn.select(QStringLiteral("SELECT NULL, 12.5, 3, 0, '', '-1', 'True', '1', '0', 'yes', "
                                   "'2024-03-05', '2024-03-05 10:11:12', ' 7.5 ', 0.1 + 0.2"));
    // Reading rules by example. 'True' and 'yes' are not numbers, so number() throws. yesNo is
    // true for nonzero numbers, '-1', '1' and 'True', and false for 'yes', for ' 7.5 ' even though
    // it reads as 7.5, and for 0 or NULL. The text of 0.1 + 0.2 is "0.3".
    const struct {
        int col;
        const char* text;
        double number;
        bool yes;
    } cases[] = {
        {0, "", 0, false},      {1, "12.5", 12.5, true},   {2, "3", 3, true},      {3, "0", 0, false},
        {5, "-1", -1, true},    {6, "True", NAN, true},    {7, "1", 1, true},      {8, "0", 0, false},
        {9, "yes", NAN, false}, {12, " 7.5 ", 7.5, false}, {13, "0.3", 0.3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(r.text(0, c.col), QString::fromUtf8(c.text));
        EXPECT_EQ(r.yesNo(0, c.col), c.yes);
        if (std::isnan(c.number))
            EXPECT_THROW(r.number(0, c.col), db::Error);
        else
            EXPECT_DOUBLE_EQ(r.number(0, c.col), c.number);
    }
    // An empty yes/no is no; an empty text is not a number.
    EXPECT_FALSE(r.yesNo(0, 4));
    EXPECT_THROW(r.number(0, 4), db::Error);

    // A date-time text reads as its date, while NULL and empty text give an invalid date.
    EXPECT_EQ(r.date(0, 10), QDate(2024, 3, 5));
    EXPECT_EQ(r.date(0, 11), QDate(2024, 3, 5));
    EXPECT_FALSE(r.date(0, 0).isValid());
    EXPECT_FALSE(r.date(0, 4).isValid());
}

TEST_F(QueryTest, UnknownFieldOrClosedQueryIsAnError) {
    const auto message = [&](const QString& column) {
        try {
            q.fieldByName(column);
        } catch (const db::Error& e) {
            return e.message();
        }
        return QStringLiteral("(found)");
    };
    // Before any open, every field name is missing, and the message carries the query's name.
    EXPECT_EQ(message(QStringLiteral("卡号")), QStringLiteral("ADOall: 字段 '卡号' 不存在"));
    q.openWith(QStringLiteral("SELECT 卡号 FROM m"));
    EXPECT_EQ(message(QStringLiteral("积分")), QStringLiteral("ADOall: 字段 '积分' 不存在"));
    EXPECT_EQ(message(QStringLiteral("卡号")), QStringLiteral("(found)"));

    // Setting a statement closes the query; executing one leaves it closed.
    q.setSql(QStringLiteral("UPDATE m SET 积分 = 积分 + 1 WHERE 卡号 = ?"), {QStringLiteral("001")});
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_EQ(q.execSql(), 1);
    EXPECT_EQ(message(QStringLiteral("卡号")), QStringLiteral("ADOall: 字段 '卡号' 不存在"));
    q.openWith(QStringLiteral("SELECT 积分 FROM m WHERE 卡号 = '001'"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("积分")).asFloat(), 11);

    // A failing statement leaves the query closed.
    EXPECT_THROW(q.openWith(QStringLiteral("SELECT * FROM nowhere")), db::Error);
    EXPECT_FALSE(q.active());
    db::Query blank(conn, QStringLiteral("ADOQuery7"));
    EXPECT_THROW(blank.open(), db::Error);
}

TEST_F(QueryTest, ListenersHearOpenMoveSortAndClose) {
    std::vector<Change> heard;
    // addListener returns an id that removeListener takes.
    const int id = q.addListener([&](Change c) { heard.push_back(c); });

    q.openWith(QStringLiteral("SELECT * FROM m"));
    q.next();
    q.sortBy(0, false);
    q.setSql(QStringLiteral("SELECT 1"));
    q.setSql(QStringLiteral("SELECT 2")); // already closed: nothing to say
    q.open();
    q.open(); // reopening closes first
    // The second setSql adds nothing because the query was already closed. The second open reports
    // Closed then Opened, since reopening closes first.
    EXPECT_EQ(heard, (std::vector<Change>{Change::Opened, Change::RowMoved, Change::Sorted, Change::Closed,
                                          Change::Opened, Change::Closed, Change::Opened}));

    heard.clear();
    q.removeListener(id);
    q.close();
    EXPECT_TRUE(heard.empty());

    // A listener may remove itself while being told.
    int calls = 0;
    int self = 0;
    // The listener removes itself during the Opened notification, so it is not told of the close:
    // 1 call.
    self = q.addListener([&](Change) {
        ++calls;
        q.removeListener(self);
    });
    q.open();
    q.close();
    EXPECT_EQ(calls, 1);
}

// A deleted row leaves the rows read in their order, sorted or not; the row
// after it (or the new last row) is current; nothing is read again.
TEST_F(QueryTest, ADeletedRowLeavesTheRowsWithoutAReadAgain) {
    // Cases in the sorted run go by the descending order 003, 002, 001. Deleting 002 unsorted
    // makes 003 current. Deleting the last row makes the new last row current. Deleting sorted row
    // 0 (003) or sorted row 2 (001) leaves 002 current.
    struct Case {
        bool sorted; // descending by card before the delete
        int row;     // the row deleted
        QStringList left;
        const char* current;
    } cases[] = {
        {false, 1, {"001", "003"}, "003"},
        {false, 2, {"001", "002"}, "002"},
        {true, 0, {"002", "001"}, "002"},
        {true, 2, {"003", "002"}, "002"},
    };
    for (const Case& c : cases) {
        q.openWith(QStringLiteral("SELECT * FROM m"));
        if (c.sorted) q.sortBy(0, false);
        q.moveTo(c.row);
        std::vector<Change> heard;
        // Only RowRemoved is heard, with no Closed or Opened, which shows the rows are not read
        // again.
        const int id = q.addListener([&](Change change) { heard.push_back(change); });
        q.removeCurrentRow();
        q.removeListener(id);
        EXPECT_EQ(heard, std::vector<Change>{Change::RowRemoved});
        EXPECT_EQ(q.fieldByName(QStringLiteral("卡号")).asString(), c.current);
        EXPECT_EQ(walk(q), c.left);
    }
    q.openWith(QStringLiteral("SELECT * FROM m WHERE 卡号='001'"));
    q.removeCurrentRow();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    // Removing from an empty query does nothing, and the query stays active.
    q.removeCurrentRow(); // nothing left: nothing happens
    EXPECT_TRUE(q.active());
}

TEST_F(QueryTest, SortByColumnThroughTheQuery) {
    q.openWith(QStringLiteral("SELECT * FROM m"));
    q.next();
    // Sorting moves to row 0. Descending by points gives 10, 2.5, then NULL; ascending puts NULL
    // first.
    q.sortBy(q.result().columnIndex(QStringLiteral("积分")), false);
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(walk(q), (QStringList{"001", "002", "003"})); // 10, 2.5, NULL
    q.sortBy(1, true);
    EXPECT_EQ(walk(q), (QStringList{"003", "002", "001"}));
}

TEST_F(QueryTest, ResultSortIsStableWithNullsNumbersThenTexts) {
    conn.execScript(
        QStringLiteral("CREATE TABLE s (k, id INTEGER);"
                       "INSERT INTO s VALUES ('b', 1), (2, 2), (NULL, 3), ('a', 4), (10.5, 5), ('b', 6),"
                       "  (2.0, 7), (NULL, 8), ('B', 9), (-1, 10);"));
    db::Result r = conn.select(QStringLiteral("SELECT k, id FROM s ORDER BY id"));
    const auto ids = [&] {
        std::vector<int> out;
        for (qsizetype i = 0; i < r.rowCount(); ++i) out.push_back(int(r.number(i, 1)));
        return out;
    };
    // Ascending order is NULLs (3, 8), then numbers by value (-1, then 2 and 2.0 in their earlier
    // order, then 10.5), then texts by code ('B' before 'a' before 'b'). Descending reverses the
    // groups, but equal keys such as 1 and 6, or 2 and 7, keep their earlier order both ways.
    r.sortBy(0, true);
    EXPECT_EQ(ids(), (std::vector<int>{3, 8, 10, 2, 7, 5, 9, 4, 1, 6}));
    r.sortBy(0, false);
    EXPECT_EQ(ids(), (std::vector<int>{1, 6, 4, 9, 5, 2, 7, 10, 3, 8}));
    // Cells still read right after reordering.
    EXPECT_EQ(r.text(0, 0), QStringLiteral("b"));
    EXPECT_TRUE(r.isNull(r.rowCount() - 1, 0));
}

TEST_F(QueryTest, ResultSortsTextsAsQStringDoes) {
    // The expected order comes from QString::compare, which compares UTF-16 code units. A
    // character outside the basic plane, stored as surrogates, therefore sorts before a full-width
    // letter. The last two texts check the same ordering after a long shared beginning, and the
    // null QString sorts first.
    const QStringList texts = {QStringLiteral("张三"), QStringLiteral("\U0001F600"), QStringLiteral("Ａ"),
                               QStringLiteral("abc"), QStringLiteral("ab"), QStringLiteral("李四"), QStringLiteral("é"),
                               QString(),
                               // the same, after a long common beginning
                               QStringLiteral("会员会员会员\U0001F600"), QStringLiteral("会员会员会员Ａ")};
    conn.exec(QStringLiteral("CREATE TABLE u (t TEXT)"));
    for (const QString& t : texts) conn.exec(QStringLiteral("INSERT INTO u VALUES (?)"), {t});
    db::Result r = conn.select(QStringLiteral("SELECT t FROM u"));
    r.sortBy(0, true);

    QStringList expected = texts;
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    QStringList got;
    for (qsizetype i = 0; i < r.rowCount(); ++i) got << r.text(i, 0);
    EXPECT_EQ(got, expected);
}

// A result keeps a short text's length in one byte and a longer one's in
// five: texts either side of that boundary, and a cell after each, read
// back whole and sort by their content.
TEST_F(QueryTest, TextsOfEveryLengthReadBackAndSort) {
    // Lengths sit on both sides of the points where the stored length field changes size, plus one
    // long text.
    const qsizetype lengths[] = {0, 1, 127, 128, 254, 255, 256, 70000};
    conn.exec(QStringLiteral("CREATE TABLE t (v TEXT, after INTEGER)"));
    std::vector<QString> texts;
    for (const qsizetype n : lengths) {
        // Made of 'a', so that a longer text sorts after a shorter one.
        texts.push_back(QString(n, QLatin1Char('a')));
        conn.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {texts.back(), qint64(n)});
    }
    conn.exec(QStringLiteral("INSERT INTO t VALUES ('b', -1)"));
    // v is read twice with a number between, so a wrongly read length would shift every later
    // cell. Descending rowid makes the sort really reorder the rows.
    db::Result r = conn.select(QStringLiteral("SELECT v, after, v FROM t ORDER BY rowid DESC"));
    r.sortBy(0, true);
    ASSERT_EQ(r.rowCount(), qsizetype(std::size(lengths)) + 1);
    for (size_t i = 0; i < std::size(lengths); ++i) {
        SCOPED_TRACE(lengths[i]);
        EXPECT_EQ(r.text(qsizetype(i), 0), texts[i]);
        EXPECT_EQ(r.number(qsizetype(i), 1), double(lengths[i]));
        EXPECT_EQ(r.text(qsizetype(i), 2), texts[i]);
    }
    // The one-letter 'b' must sort after every run of 'a', whatever its length.
    EXPECT_EQ(r.text(r.rowCount() - 1, 0), QStringLiteral("b"));
}

// The drop-downs' distinct values give what the plain distinct statement gives
// in the column's order: repeated, empty, NULL, numeric and wildcard names.
TEST_F(QueryTest, DistinctValuesAsTheDistinctStatementGivesThem) {
    conn.execScript(QStringLiteral(
        "CREATE TABLE g (商品 TEXT);"
        "CREATE INDEX g_商品 ON g(商品);"
        "INSERT INTO g VALUES ('苹果'), ('Apple'), ('苹果'), (NULL), (''), ('apple pie'), ('50%'), (12), ('梨'), ('apple');"));
    struct Case {
        const char* condition;
        const char* param;
    };
    // The cases are no condition, a pattern matching every non-NULL value, a pattern matching
    // ASCII case variants, one matching '50%' by its digit, one matching nothing, and a condition
    // that drops only the empty text.
    const Case cases[] = {{"", nullptr},          {"商品 like ?", "%%"},     {"商品 like ?", "%app%"},
                          {"商品 like ?", "%5%"}, {"商品 like ?", "%没有%"}, {"商品 <> ''", nullptr}};
    for (const Case& c : cases) {
        const QString condition = QString::fromUtf8(c.condition);
        db::Params params;
        if (c.param) params.emplace_back(QString::fromUtf8(c.param));
        const QString plain = QStringLiteral("select distinct 商品 from g where 商品 is not null") +
                              (condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition) +
                              QStringLiteral(" order by 商品");
        // readDistinct must give exactly what the plain distinct statement gives, in the same
        // order, and must leave the query closed.
        EXPECT_EQ(db::readDistinct(q, QStringLiteral("g"), QStringLiteral("商品"), condition, params),
                  db::readColumn(q, plain, QStringLiteral("商品"), params))
            << c.condition << " " << (c.param ? c.param : "");
        EXPECT_FALSE(q.active());
    }
    conn.exec(QStringLiteral("DELETE FROM g"));
    // With no rows, readDistinct gives an empty list.
    EXPECT_TRUE(db::readDistinct(q, QStringLiteral("g"), QStringLiteral("商品")).isEmpty());
}

} // namespace
