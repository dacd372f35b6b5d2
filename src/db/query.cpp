#include "db/query.h"

#include "db/reentry.h"

#include "db/error.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace db {

// ---- Field -------------------------------------------------------------

namespace {
// The row a field reads, or -1 when there is none (closed, empty, past the end).
qsizetype currentRow(const Query& q) {
    if (!q.active() || q.recNo() < 0 || q.recNo() >= q.fetchedCount()) return -1;
    return q.recNo();
}
} // namespace

bool Field::isNull() const {
    const qsizetype row = currentRow(*q_);
    return row < 0 || q_->result().isNull(row, col_);
}

QString Field::asString() const {
    const qsizetype row = currentRow(*q_);
    return row < 0 ? QString() : q_->result().text(row, col_);
}

double Field::asFloat() const {
    const qsizetype row = currentRow(*q_);
    return row < 0 ? 0.0 : q_->result().number(row, col_);
}

QDate Field::asDate() const {
    const qsizetype row = currentRow(*q_);
    return row < 0 ? QDate() : q_->result().date(row, col_);
}

bool Field::asBoolean() const {
    const qsizetype row = currentRow(*q_);
    return row >= 0 && q_->result().yesNo(row, col_);
}

// ---- Query -------------------------------------------------------------

Query::Query(Connection& conn, QString name, QString initialSql)
    : conn_(conn), name_(std::move(name)), sql_(std::move(initialSql)) {}

namespace {
// Rowids per window of a search, and the time a step of it may take.
constexpr qint64 kWindowRowids = 4096;
constexpr qint64 kStepBudgetMs = 20;
} // namespace

void Query::setSql(const QString& sql, Params params) {
    close();
    windowTable_.clear();
    sql_ = sql;
    params_ = std::move(params);
}

void Query::open() {
    close();
    if (sql_.trimmed().isEmpty()) throw Error(QStringLiteral("%1: 没有 SQL 语句").arg(name_));
    if (!windowTable_.isEmpty()) {
        // Each bound in its own subquery: one seek each (a single select of
        // both min and max would read every row).
        const Result bounds =
            conn_.select(QStringLiteral("select coalesce((select min(rowid) from \"%1\"), 0), "
                                        "coalesce((select max(rowid) from \"%1\"), -1)")
                             .arg(windowTable_));
        nextRowid_ = qint64(bounds.number(0, 0));
        lastRowid_ = qint64(bounds.number(0, 1));
        // The columns come from the statement itself, even with no window to read.
        Params none{Value(qint64(1)), Value(qint64(0))};
        none.insert(none.end(), params_.begin(), params_.end());
        Statement columns = conn_.prepare(sql_, none);
        result_ = Result::columnsOf(columns.get());
        dataVersion_ = conn_.dataVersion();
        read(firstRows_ > 0 ? firstRows_ : -1, firstRows_ > 0 ? kStepBudgetMs : -1);
    } else {
        Statement stmt = conn_.prepare(sql_, params_);
        Result result = Result::columnsOf(stmt.get());
        if (!result.fetch(stmt.get(), firstRows_ > 0 ? firstRows_ : -1)) pending_ = std::move(stmt);
        dataVersion_ = conn_.dataVersion();
        result_ = std::move(result);
    }
    active_ = true;
    row_ = 0;
    bof_ = true;
    // A search in windows may have read no row yet: eof() reads on to decide.
    eof_ = result_.rowCount() == 0 && complete();
    notify(Change::Opened);
}

qsizetype Query::recordCount() const {
    // Reading on changes what was read, not what the query is.
    if (!complete()) const_cast<Query*>(this)->fetchAll();
    return fetchedCount();
}

bool Query::isEmpty() const {
    // A search in windows may have read no row yet and still find some.
    if (!complete() && fetchedCount() == 0) const_cast<Query*>(this)->fetchUntil(1);
    return fetchedCount() == 0;
}

void Query::beginSteps(qsizetype firstRows) {
    ++stepUsers_;
    firstRows_ = firstRows_ > 0 ? std::min(firstRows_, firstRows) : firstRows;
}

void Query::endSteps() {
    if (stepUsers_ > 0 && --stepUsers_ > 0) return;
    firstRows_ = 0;
    // Nobody shows the rows any more: they go, with the statement still
    // being read (a closed history window would otherwise hold millions).
    close();
}

bool Query::fetchMore(qsizetype rows, qint64 budgetMs) {
    if (complete()) return true;
    if (conn_.dataVersion() != dataVersion_ || !conn_.isOpen()) {
        reopenKeepingRow();
        if (complete() || rows < 0) return fetchMore(rows, budgetMs);
        return false;
    }
    const qsizetype before = result_.rowCount();
    try {
        read(rows, rows < 0 ? -1 : budgetMs < 0 ? kStepBudgetMs : budgetMs);
    } catch (...) {
        pending_.release();
        nextRowid_ = lastRowid_ + 1; // no further window

        if (before != result_.rowCount()) notify(Change::RowsFetched);
        throw;
    }
    const bool done = complete();
    if (before != result_.rowCount() || done) notify(Change::RowsFetched);
    return done;
}

void Query::startWindow() {
    const qint64 from = nextRowid_;
    const qint64 to = from + kWindowRowids - 1;
    nextRowid_ = to + 1;
    Params params{Value(from), Value(to)};
    params.insert(params.end(), params_.begin(), params_.end());
    pending_ = conn_.prepare(sql_, params);
}

void Query::read(qsizetype rows, qint64 budgetMs) {
    guardEntry(conn_); // the pending statement steps on the connection too
    QElapsedTimer clock;
    clock.start();
    const qsizetype target = rows < 0 ? -1 : result_.rowCount() + rows;
    while (!complete()) {
        if (!pending_) startWindow();
        const qsizetype want = target < 0 ? -1 : target - result_.rowCount();
        if (result_.fetch(pending_.get(), want)) pending_.release();
        if (target >= 0 && result_.rowCount() >= target) break;
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs) break;
    }
}

void Query::fetchUntil(qsizetype rows) {
    while (!complete() && result_.rowCount() < rows)
        if (fetchMore(std::max<qsizetype>(rows - result_.rowCount(), 1))) break;
}

void Query::reopenKeepingRow() {
    const qsizetype row = row_;
    if (!conn_.isOpen()) {
        close();
        return;
    }
    open();
    if (row > 0) moveTo(row);
}

qint64 Query::execSql() {
    if (sql_.trimmed().isEmpty()) throw Error(QStringLiteral("%1: 没有 SQL 语句").arg(name_));
    return conn_.exec(sql_, params_);
}

void Query::close() {
    const bool wasActive = active_;
    active_ = false;
    pending_.release();
    nextRowid_ = 0;
    lastRowid_ = -1;
    result_ = Result();
    row_ = 0;
    bof_ = eof_ = true;
    if (wasActive) notify(Change::Closed);
}

void Query::openWith(const QString& sql, Params params) {
    setSql(sql, std::move(params));
    open();
}

void Query::openInWindows(const QString& sql, const QString& table, Params params) {
    setSql(sql, std::move(params));
    windowTable_ = table;
    open();
}

qint64 Query::execWith(const QString& sql, Params params) {
    setSql(sql, std::move(params));
    return execSql();
}

void Query::first() {
    if (!active_) return;
    fetchUntil(1);
    if (!active_) return;
    const qsizetype old = row_;
    row_ = 0;
    bof_ = true;
    eof_ = fetchedCount() == 0;
    if (row_ != old) notify(Change::RowMoved);
}

void Query::next() {
    if (!active_ || eof_) return;
    fetchUntil(row_ + 2);
    if (!active_) return;
    const qsizetype n = fetchedCount();
    if (row_ + 1 < n) {
        ++row_;
        bof_ = false;
    } else {
        row_ = n; // past the last row: eof, and fields read as NULL
        eof_ = true;
    }
    notify(Change::RowMoved);
}

void Query::prior() {
    if (!active_) return;
    const qsizetype n = fetchedCount();
    if (n == 0) return;
    if (row_ > 0) {
        row_ = std::min(row_ - 1, n - 1);
        eof_ = false;
        notify(Change::RowMoved);
    } else {
        bof_ = true;
    }
}

void Query::last() {
    if (!active_) return;
    const qsizetype n = recordCount();
    const qsizetype old = row_;
    row_ = n > 0 ? n - 1 : 0;
    // As in the form library: positioned on the last row with eof set.
    eof_ = true;
    bof_ = n == 0;
    if (row_ != old) notify(Change::RowMoved);
}

void Query::removeCurrentRow() {
    if (!active_ || row_ >= result_.rowCount()) return;
    result_.removeRow(row_);
    // The row after it takes its place; a list still being read reads it first.
    if (row_ >= result_.rowCount()) fetchUntil(row_ + 1);
    if (!active_) return;
    if (row_ >= result_.rowCount()) row_ = std::max<qsizetype>(0, result_.rowCount() - 1);
    eof_ = bof_ = result_.rowCount() == 0;
    notify(Change::RowRemoved);
}

void Query::moveTo(qsizetype row) {
    if (!active_) return;
    fetchUntil(row + 1);
    if (!active_) return;
    const qsizetype n = fetchedCount();
    if (n == 0) return;
    const qsizetype old = row_;
    row_ = std::clamp<qsizetype>(row, 0, n - 1);
    eof_ = bof_ = false;
    if (row_ != old) notify(Change::RowMoved);
}

bool Query::eof() const {
    if (!active_) return true;
    if (!eof_ && row_ >= fetchedCount()) {
        const_cast<Query*>(this)->fetchUntil(row_ + 1);
        if (row_ >= fetchedCount()) eof_ = true;
    }
    return !active_ || eof_;
}

bool Query::bof() const { return !active_ || bof_; }

Field Query::fieldByName(const QString& column) const {
    const int col = active_ ? result_.columnIndex(column) : -1;
    if (col < 0) throw Error(QStringLiteral("%1: 字段 '%2' 不存在").arg(name_, column));
    return Field(*this, col);
}

void Query::sortBy(int col, bool ascending) {
    if (!active_) return;
    fetchAll();
    if (!active_) return;
    result_.sortBy(col, ascending);
    row_ = 0;
    bof_ = true;
    eof_ = result_.rowCount() == 0;
    notify(Change::Sorted);
}

int Query::addListener(Listener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void Query::removeListener(int id) { listeners_.erase(id); }

void Query::notify(Change change) {
    if (listeners_.empty()) return;
    // A listener may remove itself (or another) while being told.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, fn] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end() || !it->second) continue;
        Listener fn = it->second; // survives its own removal
        fn(change);
    }
}

QStringList readColumn(Query& query, const QString& sql, const QString& column, Params params) {
    query.openWith(sql, std::move(params));
    QStringList values;
    for (query.first(); !query.eof(); query.next()) values << query.fieldByName(column).asString();
    query.close();
    return values;
}

QStringList readDistinct(Query& query, const QString& table, const QString& column, const QString& condition,
                         Params params) {
    // Each step of the recursion asks the index for the next larger value
    // ("order by ... limit 1": a min() with a condition would read the range).
    QString sql =
        QStringLiteral(
            "with recursive 取值(%2) as (select min(%2) from %1 union all "
            "select (select %2 from %1 where %2 > 取值.%2 order by %2 limit 1) from 取值 where 取值.%2 is not null) "
            "select %2 from 取值 where %2 is not null")
            .arg(table, column);
    if (!condition.isEmpty()) sql += QStringLiteral(" and (%1)").arg(condition);
    return readColumn(query, sql + QStringLiteral(" order by %1").arg(column), column, std::move(params));
}

} // namespace db
