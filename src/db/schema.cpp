#include "db/schema.h"

#include "db/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cstdio>

namespace db {

namespace {

const int kPermissionFlags = 27;

QString operatorTableSql() {
    QString sql = QStringLiteral(
        "CREATE TABLE 操作员 (\n"
        "  操作员 TEXT,\n"
        "  姓名 TEXT,\n"
        "  密码 TEXT");
    for (int i = 1; i <= kPermissionFlags; ++i) sql += QStringLiteral(",\n  \"%1\" INTEGER DEFAULT 0").arg(i);
    return sql + QStringLiteral("\n);\n");
}

// Yes/no columns hold 0/1; numbers are REAL; dates 'yyyy-MM-dd' and
// times 'HH:mm:ss' are TEXT, so text order is time order.
const char* const kTablesSql = R"sql(
CREATE TABLE 卡类别 (
  卡类别 TEXT,
  积分比例 REAL,
  允许兑换礼品 INTEGER DEFAULT 0,
  允许返现金 INTEGER DEFAULT 0,
  自动变卡下限 REAL,
  自动变卡上限 REAL
);
CREATE TABLE 自动变卡 (
  自动变卡 TEXT,
  方式 INTEGER
);
CREATE TABLE 会员卡信息 (
  会员卡号 TEXT,
  卡类别 TEXT,
  会员姓名 TEXT,
  性别 TEXT,
  身份证号 TEXT,
  生日类型 TEXT,
  生日 TEXT,
  会员生日 TEXT,
  积分 REAL,
  地址 TEXT,
  固定电话 TEXT,
  手机 TEXT,
  起用日期 TEXT,
  照片 TEXT,
  口头挂失标志 INTEGER DEFAULT 0
);
CREATE TABLE 流水记录 (
  编号 TEXT,
  会员卡号 TEXT,
  会员姓名 TEXT,
  增减积分 REAL,
  增减原因 TEXT,
  兑换礼品 TEXT,
  返现金 REAL,
  日期 TEXT,
  时间 TEXT,
  经手人 TEXT
);
CREATE TABLE 消费记录 (
  编号 TEXT,
  会员卡号 TEXT,
  会员姓名 TEXT,
  商品 TEXT,
  消费金额 REAL,
  增减原因 TEXT,
  日期 TEXT,
  时间 TEXT,
  经手人 TEXT
);
CREATE TABLE 挂失记录 (
  旧卡号 TEXT,
  新卡号 TEXT,
  会员姓名 TEXT,
  原有积分 REAL,
  日期 TEXT,
  时间 TEXT,
  经手人 TEXT
);
CREATE TABLE 口头挂失记录 (
  会员卡号 TEXT,
  会员姓名 TEXT,
  口头挂失日期 TEXT,
  口头挂失时间 TEXT,
  挂失经手人 TEXT,
  取消挂失日期 TEXT,
  取消挂失时间 TEXT,
  取消挂失经手人 TEXT
);
CREATE TABLE 礼品 (
  礼品名称 TEXT,
  单位 TEXT,
  数量 REAL,
  需要积分 REAL
);
CREATE TABLE 礼品入库记录 (
  礼品名称 TEXT,
  单位 TEXT,
  数量 REAL,
  备注 TEXT,
  日期 TEXT,
  需要积分 REAL,
  经手人 TEXT
);
CREATE TABLE 礼品使用记录 (
  单据号 TEXT,
  会员卡号 TEXT,
  会员姓名 TEXT,
  礼品名称 TEXT,
  单位 TEXT,
  数量 REAL,
  日期 TEXT,
  经手人 TEXT
);

CREATE UNIQUE INDEX 会员卡信息_会员卡号 ON 会员卡信息(会员卡号);
CREATE INDEX 会员卡信息_会员姓名 ON 会员卡信息(会员姓名);
CREATE INDEX 会员卡信息_会员生日 ON 会员卡信息(会员生日);
CREATE INDEX 流水记录_会员卡号 ON 流水记录(会员卡号);
CREATE UNIQUE INDEX 流水记录_编号_唯一 ON 流水记录(编号);
CREATE INDEX 流水记录_日期 ON 流水记录(日期);
CREATE INDEX 流水记录_会员姓名 ON 流水记录(会员姓名);
CREATE INDEX 消费记录_会员卡号 ON 消费记录(会员卡号);
CREATE INDEX 消费记录_编号 ON 消费记录(编号);
CREATE INDEX 消费记录_商品 ON 消费记录(商品);
CREATE INDEX 消费记录_日期 ON 消费记录(日期);
CREATE INDEX 消费记录_会员姓名 ON 消费记录(会员姓名);
CREATE INDEX 挂失记录_旧卡号 ON 挂失记录(旧卡号);
CREATE INDEX 挂失记录_新卡号 ON 挂失记录(新卡号);
CREATE INDEX 挂失记录_会员姓名 ON 挂失记录(会员姓名);
CREATE INDEX 口头挂失记录_会员卡号 ON 口头挂失记录(会员卡号);
CREATE INDEX 口头挂失记录_会员姓名 ON 口头挂失记录(会员姓名);
CREATE INDEX 礼品_礼品名称_单位 ON 礼品(礼品名称, 单位);
CREATE INDEX 礼品使用记录_单据号 ON 礼品使用记录(单据号);
CREATE INDEX 礼品使用记录_日期 ON 礼品使用记录(日期);
CREATE INDEX 礼品入库记录_日期 ON 礼品入库记录(日期);
CREATE INDEX 挂失记录_日期 ON 挂失记录(日期);
CREATE INDEX 口头挂失记录_口头挂失日期 ON 口头挂失记录(口头挂失日期);
CREATE INDEX 礼品使用记录_礼品名称_单位_日期 ON 礼品使用记录(礼品名称, 单位, 日期);
CREATE INDEX 礼品入库记录_礼品名称_单位_日期 ON 礼品入库记录(礼品名称, 单位, 日期);

PRAGMA user_version = 1;
)sql";

// Indexes added after the first databases were made: a new database gets them
// with the schema and an older one when it opens (ensureIndexes). They serve
// the duplicate identity number check, the member overview's filters, the
// address drop-down, the card lookup's history figures (which read their
// columns from the index alone), the monthly business figures (a year's
// rows of one reason read in date order from the index alone) and the
// birthday reminder's list of members who stopped buying (each member's last
// purchase read in the index's order, so its first rows come without sorting
// every purchase first), the unit drop-downs of the gift histories and the
// card replacement's check for gift usage under the new number.
const char* const kLaterIndexesSql = R"sql(
CREATE INDEX IF NOT EXISTS 会员卡信息_身份证号 ON 会员卡信息(身份证号);
CREATE INDEX IF NOT EXISTS 会员卡信息_卡类别 ON 会员卡信息(卡类别);
CREATE INDEX IF NOT EXISTS 会员卡信息_积分 ON 会员卡信息(积分);
CREATE INDEX IF NOT EXISTS 会员卡信息_起用日期 ON 会员卡信息(起用日期);
CREATE INDEX IF NOT EXISTS 会员卡信息_地址 ON 会员卡信息(地址);
CREATE INDEX IF NOT EXISTS 流水记录_会员卡号_增减原因_增减积分 ON 流水记录(会员卡号, 增减原因, 增减积分);
CREATE INDEX IF NOT EXISTS 消费记录_会员卡号_增减原因_日期_时间_编号_商品 ON 消费记录(会员卡号, 增减原因, 日期, 时间, 编号, 商品);
CREATE INDEX IF NOT EXISTS 流水记录_增减原因_日期_增减积分 ON 流水记录(增减原因, 日期, 增减积分);
CREATE INDEX IF NOT EXISTS 消费记录_增减原因_日期_消费金额 ON 消费记录(增减原因, 日期, 消费金额);
CREATE INDEX IF NOT EXISTS 消费记录_会员卡号_会员姓名_日期 ON 消费记录(会员卡号, 会员姓名, 日期);
CREATE INDEX IF NOT EXISTS 礼品使用记录_单位 ON 礼品使用记录(单位);
CREATE INDEX IF NOT EXISTS 礼品入库记录_单位 ON 礼品入库记录(单位);
CREATE INDEX IF NOT EXISTS 礼品使用记录_会员卡号 ON 礼品使用记录(会员卡号);
)sql";

// Looked for by preparing a statement that names the index: the schema read
// when the connection opened answers, so a plain start neither writes nor
// reads the file (nor makes its journal files).
bool indexExists(Connection& conn, const QString& table, const QString& index) {
    const QByteArray probe = QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2").arg(table, index).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const bool found = sqlite3_prepare_v2(conn.handle(), probe.constData(), -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return found;
}

void removeDatabaseFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

} // namespace

QByteArray databaseKey() { return QByteArrayLiteral("qorvexmundaplik"); }

QStringList tableNames() {
    return {
        QStringLiteral("操作员"),       QStringLiteral("卡类别"),       QStringLiteral("自动变卡"),
        QStringLiteral("会员卡信息"),   QStringLiteral("流水记录"),     QStringLiteral("消费记录"),
        QStringLiteral("挂失记录"),     QStringLiteral("口头挂失记录"), QStringLiteral("礼品"),
        QStringLiteral("礼品入库记录"), QStringLiteral("礼品使用记录"),
    };
}

void createSchema(Connection& conn) {
    const bool own = sqlite3_get_autocommit(conn.handle()) != 0;
    if (own) {
        Transaction tx(conn);
        conn.execScript(operatorTableSql() + QString::fromUtf8(kTablesSql) + QString::fromUtf8(kLaterIndexesSql));
        tx.commit();
    } else {
        conn.execScript(operatorTableSql() + QString::fromUtf8(kTablesSql) + QString::fromUtf8(kLaterIndexesSql));
    }
}

bool laterIndexesMissing(Connection& conn) {
    static const QRegularExpression line(QStringLiteral("EXISTS (\\S+) ON (\\S+)\\("));
    for (auto it = line.globalMatch(QString::fromUtf8(kLaterIndexesSql)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!indexExists(conn, m.captured(2), m.captured(1))) return true;
    }
    return false;
}

void ensureIndexes(Connection& conn) {
    if (!laterIndexesMissing(conn)) return;
    Transaction tx(conn);
    conn.execScript(QString::fromUtf8(kLaterIndexesSql));
    tx.commit();
}

bool uniqueJournalNumbersMissing(Connection& conn) {
    return !indexExists(conn, QStringLiteral("流水记录"), QStringLiteral("流水记录_编号_唯一"));
}

QStringList makeJournalNumbersUnique(Connection& conn) {
    Transaction tx(conn);
    const Result twice = conn.select(
        QStringLiteral("SELECT 编号 FROM 流水记录 GROUP BY 编号 HAVING count(*) > 1 ORDER BY 编号 LIMIT 21"));
    QStringList numbers;
    for (qsizetype i = 0; i < twice.rowCount(); ++i) numbers << twice.text(i, 0);
    if (!numbers.isEmpty()) return numbers; // rolled back: nothing changed
    // The unique index replaces the plain one of older databases.
    conn.execScript(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS 流水记录_编号_唯一 ON 流水记录(编号);\n"
                                   "DROP INDEX IF EXISTS 流水记录_编号;\n"));
    tx.commit();
    return {};
}

void initialiseData(Connection& conn) {
    auto fill = [&conn] {
        for (const QString& table : tableNames()) conn.exec(QStringLiteral("DELETE FROM %1").arg(table));

        QString columns = QStringLiteral("操作员, 姓名, 密码");
        QString marks = QStringLiteral("?, ?, ?");
        Params params{QStringLiteral("0001"), QStringLiteral("系统管理员"), QStringLiteral("")};
        for (int i = 1; i <= kPermissionFlags; ++i) {
            columns += QStringLiteral(", \"%1\"").arg(i);
            marks += QStringLiteral(", ?");
            params.emplace_back(true);
        }
        conn.exec(QStringLiteral("INSERT INTO 操作员 (%1) VALUES (%2)").arg(columns, marks), params);
        conn.exec(QStringLiteral("INSERT INTO 自动变卡 (自动变卡, 方式) VALUES (?, ?)"), {QStringLiteral("否"), 1});
    };
    if (sqlite3_get_autocommit(conn.handle()) != 0) {
        Transaction tx(conn);
        fill();
        tx.commit();
    } else {
        fill();
    }
}

QString databasePath(const QString& home) { return QDir(home).filePath(QStringLiteral("database/database.db")); }

bool createInstallationIfMissing(const QString& home) {
    const QString path = databasePath(home);
    if (QFileInfo::exists(path)) return false;

    QDir dir(home);
    for (const char* folder : {"database", "backup", "image"})
        if (!dir.mkpath(QLatin1String(folder)))
            throw Error(
                QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(dir.filePath(QLatin1String(folder)))));

    // Built under another name and renamed when complete, so an interrupted
    // creation never leaves a half database where the program looks for one.
    const QString temp = path + QStringLiteral(".new");
    removeDatabaseFiles(temp);
    try {
        Connection conn;
        conn.open(temp, databaseKey(), true);
        createSchema(conn);
        initialiseData(conn);
        // One self-contained file: fold the write-ahead log back in.
        conn.execScript(QStringLiteral("PRAGMA journal_mode=DELETE;"));
        conn.close();
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
            throw Error(QStringLiteral("无法创建数据库文件 %1").arg(QDir::toNativeSeparators(path)));
    } catch (...) {
        removeDatabaseFiles(temp);
        throw;
    }
    return true;
}

bool isUnfinishedInstallation(const QString& home) {
    const QDir folder(QFileInfo(databasePath(home)).absolutePath());
    if (!folder.exists()) return false;
    const QStringList leftovers = {QStringLiteral("database.db.new"), QStringLiteral("database.db.new-journal"),
                                   QStringLiteral("database.db.new-wal"), QStringLiteral("database.db.new-shm")};
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        if (!entry.isFile() || !leftovers.contains(entry.fileName())) return false;
    if (!entries.isEmpty()) return true;
    // An empty folder is an interrupted first start only in a home that was
    // never used: a home with backups had a database, moved away or lost,
    // which an empty new one must not hide.
    const QDir backups(QDir(home).filePath(QStringLiteral("backup")));
    return backups.entryList({QStringLiteral("*.bak"), QStringLiteral("*.BAK")}, QDir::Files).isEmpty();
}

bool isYesNoColumn(const QString& column) {
    if (column == QStringLiteral("允许兑换礼品") || column == QStringLiteral("允许返现金") ||
        column == QStringLiteral("口头挂失标志"))
        return true;
    bool isNumber = false;
    const int flag = column.toInt(&isNumber);
    return isNumber && flag >= 1 && flag <= 27 && QString::number(flag) == column; // the permission flags
}

} // namespace db
