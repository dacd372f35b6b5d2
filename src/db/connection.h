#pragma once
// The one SQLCipher connection: opened with the built-in key, WAL journal,
// synchronous=FULL. Statements take bound parameters only.

#include "db/filecopy.h"
#include "db/result.h"
#include "db/value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

// A prepared statement with its parameters bound, borrowed from the
// connection's cache of statements: on destruction it is reset, its bindings
// cleared and given back for the next use of the same SQL text (or finalised
// when the connection has been closed meanwhile).
class Statement {
public:
    Statement() = default;
    ~Statement() { release(); }
    Statement(Statement&& other) noexcept { *this = std::move(other); }
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    // Gives the statement back now.
    void release();

private:
    friend class Connection;
    Connection* conn_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
    std::uint64_t openSerial_ = 0;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens (or creates, when create is true) the file with the key and
    // proves the key by reading the schema. Throws db::Error with the
    // engine's text ("file is encrypted or is not a database", ...).
    // Without create, a missing file is an error too. Every required table
    // must be there (and its first and last rows readable) before anything
    // is written to the file; else db::Error with code SQLITE_NOTADB or the
    // engine's code for a damaged page.
    void open(const QString& path, const QByteArray& key, bool create = false, const QStringList& requiredTables = {});
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Whether a transaction is open on the connection (no message box may
    // be shown then: the save is not yet committed).
    bool inTransaction() const;
    QString path() const { return path_; }

    // One statement with its parameters ('?' placeholders, in order).
    // Returns the number of rows changed.
    qint64 exec(const QString& sql, const Params& params = {});
    // One statement whose rows are fetched completely.
    Result select(const QString& sql, const Params& params = {});
    // Several statements without parameters (schema scripts).
    void execScript(const QString& sql);
    // One statement prepared (or taken from the cache) and bound, to be
    // stepped by the caller.
    Statement prepare(const QString& sql, const Params& params = {});

    // Grows whenever the data may have changed through this connection (a
    // statement that changed rows, a script, a rollback, opening or closing).
    // A result read in steps compares it to notice a change under it.
    std::uint64_t dataVersion() const { return dataVersion_; }
    void markChanged() { ++dataVersion_; }

    // Consistent snapshot of the live database into a new keyed file at
    // path (replaced if it exists), in journal mode DELETE. With the
    // connection's own key the file and its write-ahead log are copied as
    // they are, under the write lock; with another key (or inside a
    // transaction) page by page with SQLite's online backup API. progress
    // may cancel (db::Cancelled): no file is left then.
    void backupTo(const QString& path, const QByteArray& key, const CopyProgress& progress = {});

    sqlite3* handle() const { return db_; }

private:
    [[noreturn]] void fail(const QString& what) const;
    void checkTables(const QStringList& tables);
    bool copyFiles(const QString& target, const CopyProgress& progress);
    int pageSize();
    void copyPageByPage(const QString& target, const QByteArray& key, int pageSize, const CopyProgress& progress);

    friend class Statement;
    void giveBack(sqlite3_stmt* stmt, const QString& sql);
    void clearCache();

    sqlite3* db_ = nullptr;
    QString path_;
    bool keyed_ = false;
    QByteArray key_;
    std::uint64_t dataVersion_ = 0;
    std::uint64_t openSerial_ = 0; // grows with each open and close
    // Idle prepared statements by SQL text, and how many there are.
    std::unordered_map<QString, std::vector<sqlite3_stmt*>> cache_;
    std::size_t cached_ = 0;
};

// A transaction started with BEGIN IMMEDIATE. Rolled back on destruction
// unless committed, so an exception anywhere in a save leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Connection& conn_;
    bool active_ = false;
};

} // namespace db
