#pragma once
// A named query object of the data module. Its statement, result and
// current row are shared by every screen that uses it: whatever the last
// user left there. Grids bind to a query and follow its changes.
//
// A query shown in a grid is read in steps: open() fetches the first screen
// of rows and keeps its statement; the grid fetches the rest a step at a time
// while the window stays responsive. Moving past the rows read so far reads
// on, and recordCount() reads every row still pending. A change of the data
// through the connection before the last row is read re-opens the query,
// keeping its current row (the pending statement would otherwise mix old and
// new rows).

#include "db/connection.h"
#include "db/result.h"
#include "db/value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace db {

class Query;

// A column of the current row, read by name.
class Field {
public:
    Field(const Query& q, int col) : q_(&q), col_(col) {}
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    QDate asDate() const;
    bool asBoolean() const;

private:
    const Query* q_;
    int col_;
};

class Query {
public:
    // RowsFetched: more rows of the same result were read (appended at the end).
    enum class Change { Opened, Closed, RowMoved, Sorted, RowsFetched, RowRemoved };
    using Listener = std::function<void(Change)>;

    Query(Connection& conn, QString name, QString initialSql = {});
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& name() const { return name_; }

    // Setting the statement closes the query first.
    void setSql(const QString& sql, Params params = {});
    const QString& sql() const { return sql_; }
    const Params& params() const { return params_; }

    // Runs the statement and fetches every row (or the first screen of them,
    // when read in steps); current row = first.
    void open();
    qint64 execSql(); // runs the statement for its effect; returns rows changed
    void close();
    bool active() const { return active_; }

    // Convenience: close, set, open / execute.
    void openWith(const QString& sql, Params params = {});
    // A search that scans a whole table ("where 会员姓名 like '%王%'"), read
    // in windows of the table's rowids so that no step takes long, even when
    // few rows match: sql reads "... where rowid between ? and ? and (...)
    // order by rowid", its first two parameters are a window's bounds and
    // params the rest. The rows come in the table's order, as a scan gives
    // them. Opening it again (open()) reads it the same way; setSql ends it.
    void openInWindows(const QString& sql, const QString& table, Params params = {});
    qint64 execWith(const QString& sql, Params params = {});

    // Every row of the result: the rows still pending are read first.
    qsizetype recordCount() const;
    // The rows read so far, and whether that is all of them.
    qsizetype fetchedCount() const { return active_ ? result_.rowCount() : 0; }
    bool complete() const { return !pending_ && !windowsLeft(); }
    // Whether the result has no row (a search that has read nothing yet reads
    // on until its first row or its end).
    bool isEmpty() const;

    // Reading in steps: open() reads firstRows rows; 0 reads all at once.
    // Grids ask for it while they show the query; when the last one goes
    // the query is closed, its rows let go and no statement stays open
    // without a reader.
    void beginSteps(qsizetype firstRows);
    void endSteps();
    qsizetype firstRows() const { return firstRows_; }
    // Reads up to rows more rows (rows < 0: every row); returns complete().
    // A search in windows also stops after budgetMs (< 0: a step's usual
    // budget; 0: after one window) with fewer rows. Listeners hear RowsFetched (or Opened, when
    // the data changed and the query re-opened).
    bool fetchMore(qsizetype rows, qint64 budgetMs = -1);
    void fetchAll() { fetchMore(-1); }

    // first() sets bof; next() from the last row moves past the end, where
    // eof is set and every field reads as NULL; last() stays on the last row
    // and sets eof, as the form library's datasets do. A closed query is at
    // eof and bof.
    void first();
    void next();
    void prior();
    void last();
    void moveTo(qsizetype row);
    bool eof() const;
    bool bof() const;
    qsizetype recNo() const { return row_; } // 0-based current row

    // Throws db::Error "<query name>: 字段 '<name>' 不存在" when the column is
    // unknown or the query is closed. On an empty result every field is NULL.
    Field fieldByName(const QString& column) const;

    // The rows read so far.
    const Result& result() const { return result_; }
    // Reorders the rows (Result::sortBy, after reading every row) and goes to
    // the first row.
    void sortBy(int col, bool ascending);
    // The current row was deleted from its table: it leaves the rows read
    // and the row after it becomes current (the last row when it was the
    // last), without reading the list again, however long it is.
    void removeCurrentRow();

    int addListener(Listener listener);
    void removeListener(int id);

private:
    friend class Field;
    void notify(Change change);
    // Reads until the result holds at least rows rows (or every row).
    void fetchUntil(qsizetype rows);
    void reopenKeepingRow();
    bool windowsLeft() const { return !windowTable_.isEmpty() && nextRowid_ <= lastRowid_; }
    // Starts the statement of the next window of rowids.
    void startWindow();
    // Reads up to rows rows (< 0: all); a search in windows stops after
    // budgetMs with fewer rows when budgetMs >= 0.
    void read(qsizetype rows, qint64 budgetMs);

    Connection& conn_;
    QString name_;
    QString sql_;
    Params params_;
    Result result_;
    Statement pending_;             // the statement still being read, if any
    std::uint64_t dataVersion_ = 0; // of the connection when opened
    qsizetype firstRows_ = 0;
    QString windowTable_; // the table a search in windows scans
    qint64 nextRowid_ = 0;
    qint64 lastRowid_ = -1;
    int stepUsers_ = 0;
    bool active_ = false;
    qsizetype row_ = 0;
    mutable bool eof_ = true;
    bool bof_ = true;
    int nextListenerId_ = 1;
    std::map<int, Listener> listeners_;
};

// Runs a statement on the query and returns one column of every row as text,
// in the order the database returns them; the query is closed afterwards.
QStringList readColumn(Query& query, const QString& sql, const QString& column, Params params = {});

// The values "select distinct <column> from <table> where <condition>" gives,
// without NULL and in the column's order, found with one seek of an index on
// the column per distinct value instead of reading every row: a drop-down
// over millions of rows that repeat a few hundred names. The condition may
// use '?' for params; the query is closed afterwards.
QStringList readDistinct(Query& query, const QString& table, const QString& column, const QString& condition = {},
                         Params params = {});

} // namespace db
