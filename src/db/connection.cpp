#include "db/connection.h"

#include "db/bytecopy.h"
#include "db/error.h"
#include "db/reentry.h"
#include "db/schemacheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace db {

namespace {

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Idle statements kept at most; beyond it a statement given back is finalised.
constexpr std::size_t kCachedStatements = 64;

QString engineText(sqlite3* db) { return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"); }

// The engine's last failure on the handle: its text and its codes. A
// failing write or open is told by the system's reason behind it (a full
// disk is often only "disk I/O error" to the engine).
Error engineError(sqlite3* db) {
    if (!db) return Error(engineText(db), SQLITE_NOMEM, SQLITE_NOMEM);
    int code = sqlite3_errcode(db);
    if (code == SQLITE_IOERR || code == SQLITE_CANTOPEN) {
        switch (sqlite3_system_errno(db)) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            code = SQLITE_FULL;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            code = SQLITE_READONLY;
            break;
        default:
            break;
        }
    }
    return Error(engineText(db), code, sqlite3_extended_errcode(db));
}

// Prepares the one statement of sql. Text after it other than blanks and
// comments is refused: each call runs exactly one statement.
Stmt prepareOne(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK) throw engineError(db);
    Stmt stmt(raw);
    if (!stmt) throw Error(QStringLiteral("没有要执行的 SQL 语句"));
    if (tail && *tail) {
        sqlite3_stmt* rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &rest, nullptr);
        sqlite3_finalize(rest);
        if (rc != SQLITE_OK || rest) throw Error(QStringLiteral("一次只能执行一条 SQL 语句"));
    }
    return stmt;
}

void bindAll(sqlite3* db, sqlite3_stmt* stmt, const Params& params) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != int(params.size()))
        throw Error(QStringLiteral("SQL 语句需要 %1 个参数，给出了 %2 个").arg(expected).arg(params.size()));
    for (int i = 0; i < expected; ++i) {
        const Value& p = params[std::size_t(i)];
        int rc = SQLITE_OK;
        if (std::holds_alternative<qint64>(p.v)) {
            rc = sqlite3_bind_int64(stmt, i + 1, std::get<qint64>(p.v));
        } else if (std::holds_alternative<double>(p.v)) {
            rc = sqlite3_bind_double(stmt, i + 1, std::get<double>(p.v));
        } else if (std::holds_alternative<QString>(p.v)) {
            const QByteArray utf8 = std::get<QString>(p.v).toUtf8();
            // An empty text is bound as '' (never as NULL).
            rc = sqlite3_bind_text(stmt, i + 1, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) throw engineError(db);
    }
}

// Pages of 4 KB for the files the program makes: a list read from end to
// end decrypts a quarter as many pages and runs about a third faster
// (bench/page_size_bench). Files made with SQLCipher's former default of
// 1 KB still open: the page size is part of the key's use, so both are tried.
constexpr int kPageSize = 4096;
constexpr int kOldPageSize = 1024;

sqlite3* openKeyedWithPageSize(const QString& path, const QByteArray& key, int flags, int pageSize) {
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK && !key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
        rc = SQLITE_ERROR;
    if (rc == SQLITE_OK && !key.isEmpty()) {
        const QByteArray pragma = "PRAGMA cipher_page_size=" + QByteArray::number(pageSize);
        rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const Error failure = engineError(db);
        sqlite3_close_v2(db);
        throw failure;
    }
    return db;
}

// Opens a raw handle with the key and proves the key by reading the schema;
// a new file gets pages of newPageSize. On failure the handle is closed and
// db::Error carries the engine's text.
sqlite3* openKeyed(const QString& path, const QByteArray& key, int flags, int newPageSize = kPageSize) {
    if (key.isEmpty()) return openKeyedWithPageSize(path, key, flags, 0);
    try {
        return openKeyedWithPageSize(path, key, flags, newPageSize);
    } catch (const Error& e) {
        if (e.code() != SQLITE_NOTADB) throw;
        const int other = newPageSize == kOldPageSize ? kPageSize : kOldPageSize;
        return openKeyedWithPageSize(path, key, flags & ~SQLITE_OPEN_CREATE, other);
    }
}

void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

} // namespace

namespace {
// Statements given back inside a callback, finalised once it is over.
std::map<const Connection*, std::vector<sqlite3_stmt*>>& releasedInside() {
    static std::map<const Connection*, std::vector<sqlite3_stmt*>> released;
    return released;
}

// guardEntry, and the statements given back inside a callback finalised.
void enter(const Connection& conn) {
    guardEntry(conn);
    auto& released = releasedInside();
    const auto it = released.find(&conn);
    if (it == released.end()) return;
    for (sqlite3_stmt* stmt : it->second) sqlite3_finalize(stmt);
    released.erase(it);
}
} // namespace

Connection::Connection() = default;

Connection::~Connection() { close(); }

void Connection::open(const QString& path, const QByteArray& key, bool create, const QStringList& requiredTables) {
    enter(*this);
    close();
    // A folder, a named pipe or a device under the database's name is never
    // opened: reading a pipe would wait for ever.
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        throw Error(QStringLiteral("“%1”不是数据库文件").arg(QDir::toNativeSeparators(path)), SQLITE_NOTADB,
                    SQLITE_NOTADB);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    db_ = openKeyed(path, key, flags);
    ++openSerial_;
    ++dataVersion_;
    path_ = path;
    keyed_ = !key.isEmpty();
    key_ = key;
    try {
        // Checked before anything is written: an empty or foreign file must
        // not become a database (the journal mode below writes its header).
        checkTables(requiredTables);
        sqlite3_busy_timeout(db_, 5000);
        execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::checkTables(const QStringList& tables) {
    for (const QString& table : tables) {
        if (select(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=?"), {table})
                .rowCount() == 0)
            throw Error(QStringLiteral("数据库文件不完整：缺少数据表“%1”").arg(table), SQLITE_NOTADB, SQLITE_NOTADB);
        // The first and the last row of each table: a quick look at the pages
        // on both edges of its tree (the backup makes the full check).
        const QString quoted = QStringLiteral("\"") + table + QStringLiteral("\"");
        try {
            select(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(quoted));
            select(QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(quoted));
        } catch (const Error& e) {
            // The key read the schema already: a page it cannot read now is
            // a damaged one.
            if (e.code() != SQLITE_NOTADB) throw;
            throw Error(QStringLiteral("数据库文件已损坏：%1").arg(e.message()), SQLITE_CORRUPT, SQLITE_CORRUPT);
        }
    }
}

bool Connection::inTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

void Connection::close() {
    enter(*this);
    clearCache();
    if (db_) {
        // Statements still borrowed are finalised by their holders; the
        // engine frees the handle after the last of them.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        ++dataVersion_;
    }
    ++openSerial_;
    path_.clear();
    keyed_ = false;
}

void Connection::clearCache() {
    for (auto& [sql, stmts] : cache_)
        for (sqlite3_stmt* stmt : stmts) sqlite3_finalize(stmt);
    cache_.clear();
    cached_ = 0;
}

Statement Connection::prepare(const QString& sql, const Params& params) {
    if (!db_) fail(QStringLiteral("数据库没有打开"));
    enter(*this);
    Statement out;
    out.conn_ = this;
    out.sql_ = sql;
    out.openSerial_ = openSerial_;
    auto it = cache_.find(sql);
    if (it != cache_.end() && !it->second.empty()) {
        out.stmt_ = it->second.back();
        it->second.pop_back();
        --cached_;
    } else {
        out.stmt_ = prepareOne(db_, sql).release();
    }
    bindAll(db_, out.stmt_, params); // on failure the statement goes back
    return out;
}

void Connection::giveBack(sqlite3_stmt* stmt, const QString& sql) {
    if (insideCallback(*this)) {
        if (reentryIsFault()) guardEntry(*this);
        releasedInside()[this].push_back(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cached_ >= kCachedStatements) {
        sqlite3_finalize(stmt);
        return;
    }
    cache_[sql].push_back(stmt);
    ++cached_;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        conn_ = other.conn_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        openSerial_ = other.openSerial_;
        other.conn_ = nullptr;
        other.stmt_ = nullptr;
    }
    return *this;
}

void Statement::release() {
    if (!stmt_) return;
    if (conn_ && conn_->db_ && conn_->openSerial_ == openSerial_)
        conn_->giveBack(stmt_, sql_);
    else
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    conn_ = nullptr;
}

void Connection::fail(const QString& what) const {
    if (db_) throw engineError(db_);
    throw Error(what);
}

qint64 Connection::exec(const QString& sql, const Params& params) {
    Statement stmt = prepare(sql, params);
    const int before = sqlite3_total_changes(db_);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    const qint64 changed = qint64(sqlite3_total_changes(db_) - before);
    if (changed != 0) ++dataVersion_;
    if (rc != SQLITE_DONE) fail(QString());
    return changed;
}

Result Connection::select(const QString& sql, const Params& params) {
    Statement stmt = prepare(sql, params);
    return Result::fetchAll(stmt.get());
}

void Connection::execScript(const QString& sql) {
    if (!db_) fail(QStringLiteral("数据库没有打开"));
    enter(*this);
    ++dataVersion_;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(db_));
        sqlite3_free(message);
        throw Error(text, sqlite3_errcode(db_), sqlite3_extended_errcode(db_));
    }
}

void Connection::backupTo(const QString& path, const QByteArray& key, const CopyProgress& progress) {
    if (!db_) fail(QStringLiteral("数据库没有打开"));
    enter(*this);
    // A plain source copied into a keyed file gives a corrupt copy without
    // any error from the engine, so the two sides must match.
    if (keyed_ != !key.isEmpty()) throw Error(QStringLiteral("备份的源库与目标库的加密方式不一致"));
    const QFileInfo target(path);
    if (target.exists() && target.canonicalFilePath() == QFileInfo(path_).canonicalFilePath())
        throw Error(QStringLiteral("不能备份到正在使用的数据库文件"));

    // Written beside the target and renamed over it once checked, so a
    // failed backup never leaves a partial or damaged file under the target
    // name, and an older backup there stays as it was.
    const QString temp = path + QStringLiteral(".part");
    removeDatabaseFiles(temp);
    qint64 copied = 0;
    const CopyProgress counting = [&](qint64 done, qint64 total) {
        copied = total;
        return !progress || progress(done, total);
    };
    try {
        const int pageSize = this->pageSize();
        if (key != key_ || !copyFiles(temp, counting)) {
            removeDatabaseFiles(temp);
            copyPageByPage(temp, key, pageSize, counting);
        }
        // The copy must open with the key (tried first with the page size it
        // has); it becomes one self-contained file, not a database in WAL
        // mode, and every page of it is checked before it counts.
        sqlite3* copy = openKeyed(temp, key, SQLITE_OPEN_READWRITE, pageSize);
        try {
            if (sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw engineError(copy);
            checkIntegrity(copy, [&] { return !progress || progress(copied, copied); });
        } catch (...) {
            sqlite3_close_v2(copy);
            throw;
        }
        sqlite3_close_v2(copy);
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(QStringLiteral("无法写入备份文件 %1").arg(QDir::toNativeSeparators(path)), SQLITE_CANTOPEN,
                        SQLITE_CANTOPEN);
    } catch (...) {
        removeDatabaseFiles(temp);
        throw;
    }
}

namespace {

// The engine's own open file of the database (op SQLITE_FCNTL_FILE_POINTER)
// or of its write-ahead log (SQLITE_FCNTL_JOURNAL_POINTER); nullptr when it
// has none open.
sqlite3_file* engineFile(sqlite3* db, int op) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", op, &file) != SQLITE_OK) return nullptr;
    return file && file->pMethods ? file : nullptr;
}

qint64 engineFileSize(sqlite3_file* file) {
    sqlite3_int64 size = 0;
    if (!file || file->pMethods->xFileSize(file, &size) != SQLITE_OK) return -1;
    return size;
}

ByteReader readerOf(sqlite3_file* file) {
    return [file](char* buffer, qint64 size, qint64 offset) {
        return file->pMethods->xRead(file, buffer, int(size), offset) == SQLITE_OK;
    };
}

} // namespace

bool Connection::copyFiles(const QString& target, const CopyProgress& progress) {
    if (inTransaction()) return false;
    // The write lock keeps every writer, and the checkpoint that follows a
    // commit, away from both files while they are copied; nothing is written
    // under it, so it ends with COMMIT, which leaves a list's open statement
    // reading (a ROLLBACK would abort it). The copy's own open then reads
    // the copied log, and its switch to journal mode DELETE folds it in.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    struct EndWrite {
        sqlite3* db;
        ~EndWrite() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } endWrite{db_};
    // Both files are read through the engine's own descriptors: opening and
    // closing another descriptor of the live file would drop every POSIX
    // lock this process holds on it, and another process could then delete
    // the live log under us.
    sqlite3_file* file = engineFile(db_, SQLITE_FCNTL_FILE_POINTER);
    sqlite3_file* log = engineFile(db_, SQLITE_FCNTL_JOURNAL_POINTER);
    const qint64 fileSize = engineFileSize(file);
    const qint64 logSize = log ? engineFileSize(log) : 0;
    if (fileSize < 0 || logSize < 0) return false;
    const qint64 total = fileSize + logSize;
    copyBytesChecked(readerOf(file), fileSize, target,
                     [&](qint64 done, qint64) { return !progress || progress(done, total); });
    if (logSize > 0)
        copyBytesChecked(readerOf(log), logSize, target + QStringLiteral("-wal"),
                         [&](qint64 done, qint64) { return !progress || progress(fileSize + done, total); });
    return true;
}

int Connection::pageSize() {
    Stmt stmt = prepareOne(db_, QStringLiteral("PRAGMA page_size"));
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) throw engineError(db_);
    return sqlite3_column_int(stmt.get(), 0);
}

void Connection::copyPageByPage(const QString& target, const QByteArray& key, int pageSize,
                                const CopyProgress& progress) {
    // An encrypted copy must have the source's page size.
    sqlite3* dest = openKeyed(target, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, pageSize);
    std::optional<Error> failure;
    bool cancelled = false;
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
    if (!backup) {
        failure = engineError(dest);
    } else {
        int rc;
        do {
            rc = sqlite3_backup_step(backup, 4096);
            const int pages = sqlite3_backup_pagecount(backup);
            if (progress && !progress(pages - sqlite3_backup_remaining(backup), pages)) {
                cancelled = true;
                break;
            }
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(10);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        if (sqlite3_backup_finish(backup) != SQLITE_OK || (!cancelled && rc != SQLITE_DONE)) failure = engineError(dest);
    }
    sqlite3_close_v2(dest);
    if (cancelled) throw Cancelled();
    if (failure) throw *failure;
}

Transaction::Transaction(Connection& conn) : conn_(conn) {
    conn_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    active_ = true;
}

Transaction::~Transaction() {
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; the engine rolls back on close anyway.
    }
}

void Transaction::commit() {
    if (!active_) return;
    conn_.exec(QStringLiteral("COMMIT"));
    active_ = false;
}

void Transaction::rollback() {
    if (!active_) return;
    active_ = false;
    // Some errors end the transaction inside the engine already.
    if (conn_.handle() && !sqlite3_get_autocommit(conn_.handle())) conn_.exec(QStringLiteral("ROLLBACK"));
    conn_.markChanged();
}

} // namespace db
