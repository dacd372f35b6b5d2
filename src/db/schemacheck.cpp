#include "db/schemacheck.h"

#include "db/error.h"
#include "db/schema.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <map>
#include <set>
#include <utility>

namespace db {

namespace {

// The engine's check of a whole file: every page of every table and index
// read (and so decrypted and authenticated) and its tree's structure checked.
// The full integrity_check also matches every index entry against its row:
// on 300,000 members and 1,500,000 journal rows (394 MB) it took 60 s
// against 4.8 s for this check and 1.2 s for the flushed copy of the file.
const char* const kCheckStatement = "PRAGMA quick_check(1)";

// Indexes a backup may have or not: the one that keeps journal numbers
// unique (older databases get it at start when their numbers allow) and the
// plain one it replaced (dropped at start once the unique one is there).
const std::pair<const char*, const char*> kOptionalIndexes[] = {
    {"流水记录_编号_唯一", "CREATE UNIQUE INDEX 流水记录_编号_唯一 ON 流水记录(编号)"},
    {"流水记录_编号", "CREATE INDEX 流水记录_编号 ON 流水记录(编号)"},
};

struct Object {
    QString type; // table, index, trigger or view
    QString sql;  // its definition, with blanks and letter case made even
};
using Objects = std::map<QString, Object>;

// The definition as the engine keeps it, compared without regard to blanks
// and the case of keywords.
QString normalised(const QString& sql) {
    static const QRegularExpression aroundPunctuation(QStringLiteral(" ?([(),]) ?"));
    return sql.simplified().replace(aroundPunctuation, QStringLiteral("\\1")).toLower();
}

Objects objectsOf(Connection& conn) {
    Objects out;
    const Result r = conn.select(QStringLiteral("SELECT type, name, coalesce(sql, '') FROM sqlite_master"));
    for (qsizetype i = 0; i < r.rowCount(); ++i) out[r.text(i, 1)] = {r.text(i, 0), normalised(r.text(i, 2))};
    return out;
}

qint64 userVersion(Connection& conn) {
    return qint64(conn.select(QStringLiteral("PRAGMA user_version")).number(0, 0));
}

// The program's own schema, made in memory by the code that makes a new
// installation, and the indexes a start builds when a database lacks them.
struct Reference {
    Objects objects;
    std::set<QString> builtAtStart;
    qint64 version = 0;
};

const Reference& reference() {
    static const Reference ref = [] {
        Reference r;
        Connection memory;
        memory.open(QStringLiteral(":memory:"), QByteArray(), true);
        createSchema(memory);
        r.objects = objectsOf(memory);
        r.version = userVersion(memory);
        for (const auto& [name, object] : r.objects)
            if (object.type == QStringLiteral("index")) memory.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
        ensureIndexes(memory);
        for (const auto& [name, object] : objectsOf(memory))
            if (object.type == QStringLiteral("index")) r.builtAtStart.insert(name);
        for (const auto& [name, sql] : kOptionalIndexes) {
            const QString index = QString::fromUtf8(name);
            r.objects.emplace(index, Object{QStringLiteral("index"), normalised(QString::fromUtf8(sql))});
            r.builtAtStart.insert(index);
        }
        return r;
    }();
    return ref;
}

QString kindName(const QString& type) {
    if (type == QStringLiteral("table")) return QStringLiteral("数据表");
    if (type == QStringLiteral("index")) return QStringLiteral("索引");
    if (type == QStringLiteral("trigger")) return QStringLiteral("触发器");
    if (type == QStringLiteral("view")) return QStringLiteral("视图");
    return type;
}

int onSteps(void* goOn) { return (*static_cast<const std::function<bool()>*>(goOn))() ? 0 : 1; }

} // namespace

void checkIntegrity(sqlite3* db, const std::function<bool()>& goOn) {
    bool stopped = false;
    std::function<bool()> watch = [&] {
        if (!stopped && goOn && !goOn()) stopped = true;
        return !stopped;
    };
    sqlite3_progress_handler(db, 1000, &onSteps, &watch);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kCheckStatement, -1, &stmt, nullptr);
    QString finding;
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) finding = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    const Error failure(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db), sqlite3_extended_errcode(db));
    sqlite3_finalize(stmt);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (stopped) throw Cancelled();
    if (rc == SQLITE_ROW && finding == QStringLiteral("ok")) return;
    if (rc == SQLITE_ROW || failure.code() == SQLITE_CORRUPT || failure.code() == SQLITE_NOTADB)
        throw Error(QStringLiteral("数据库文件已损坏：%1").arg(rc == SQLITE_ROW ? finding : failure.message()),
                    SQLITE_CORRUPT, SQLITE_CORRUPT);
    throw failure;
}

void checkOwnSchema(Connection& conn) {
    const Reference& ref = reference();
    const qint64 version = userVersion(conn);
    if (version > ref.version)
        throw Error(QStringLiteral("该数据库由更新版本的本程序制作（数据库版本 %1，本程序只认识到版本 %2），"
                                   "请使用更新版本的程序")
                        .arg(version)
                        .arg(ref.version));
    const Objects found = objectsOf(conn);
    for (const auto& [name, object] : found) {
        const auto own = ref.objects.find(name);
        if (own == ref.objects.end() || own->second.type != object.type)
            throw Error(QStringLiteral("文件中有本程序不会建立的%1“%2”").arg(kindName(object.type), name));
        if (own->second.sql != object.sql)
            throw Error(QStringLiteral("%1“%2”的定义与本程序的不同").arg(kindName(object.type), name));
    }
    for (const auto& [name, object] : ref.objects)
        if (!found.count(name) && !ref.builtAtStart.count(name))
            throw Error(QStringLiteral("文件缺少本程序需要的%1“%2”").arg(kindName(object.type), name));
}

} // namespace db
