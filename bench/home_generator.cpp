/*
 * Fills an open connection with a generated shop: four card categories, size.members members, then
 * size.historyRows split into paired journal and consumption rows, all in one transaction. Each
 * table has one prepared Insert that is rebound for every row, so each statement is compiled only
 * once. Every value is worked out from the row's index, so the same sizes give the same rows.
 */
#include "home_generator.h"

#include "db/error.h"

#include <QByteArray>
#include <QDate>
#include <sqlite3.h>

namespace bench {

namespace {

// One prepared insert, reused for every row.
class Insert {
public:
    // A statement that does not compile throws db::Error with SQLite's message before any row of
    // that table is written.
    Insert(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert& text(int i, const QByteArray& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporary QByteArray from u8 may be
        // destroyed right after the call.
        sqlite3_bind_text(stmt_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(int i, double v) {
        sqlite3_bind_double(stmt_, i, v);
        return *this;
    }
    void run(sqlite3* db) {
        if (sqlite3_step(stmt_) != SQLITE_DONE) throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)));
        // The reset readies the statement for the next row. The bindings survive it, but each
        // caller rebinds every parameter for each row anyway.
        sqlite3_reset(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

QByteArray u8(const QString& s) { return s.toUtf8(); }

} // namespace

// For example, i = 7 gives "8000000007". Indexes up to 999,999,999 fit the nine padded digits.
QString cardNumberOf(int i) { return QStringLiteral("8%1").arg(i, 9, 10, QLatin1Char('0')); }

void generateHome(db::Connection& conn, const HomeSize& size) {
    sqlite3* db = conn.handle();
    // A large page cache while filling (the index inserts land all over their
    // trees), put back afterwards so that the measurements see the program's.
    const qint64 cachePages = conn.select(QStringLiteral("PRAGMA cache_size")).number(0, 0);
    // A negative cache_size counts kibibytes, so this asks for 512 MiB of cache.
    conn.execScript(QStringLiteral("PRAGMA cache_size=-524288;"));
    db::Transaction tx(conn);
    conn.exec(
        QStringLiteral("insert into 卡类别 (卡类别, 积分比例, 允许兑换礼品, 允许返现金) values ('普通卡', 1, 1, 1), "
                       "('银卡', 1, 1, 1), ('金卡', 1, 1, 1), ('钻石卡', 1, 1, 1)"));
    const QByteArray common[] = {u8(QStringLiteral("普通卡")), u8(QStringLiteral("银卡")), u8(QStringLiteral("金卡"))};
    const QByteArray rare = QByteArray(kRareCategory);
    const QDate firstDay(2015, 1, 1);

    Insert member(db,
                  "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 性别, 身份证号, 生日类型, 生日, 会员生日, 积分, "
                  "地址, 固定电话, 手机, 起用日期, 照片, 口头挂失标志) "
                  "values (?, ?, ?, ?, ?, '公历', '1990-03-07', '3-7', ?, ?, '010-12345678', ?, ?, '', 0)");
    for (int i = 0; i < size.members; ++i) {
        member.text(1, u8(cardNumberOf(i)))
            .text(2, i % 10000 == 9999 ? rare : common[i % 3])
            .text(3, u8(QStringLiteral("会员%1").arg((i * 7919LL) % size.members)))
            .text(4, u8(i % 2 ? QStringLiteral("男") : QStringLiteral("女")))
            .text(5, u8(QStringLiteral("1101011990%1").arg(i, 8, 10, QLatin1Char('0'))))
            .number(6, double(i % 100000) + 0.5)
            .text(7, u8(QStringLiteral("北京市东城区和平里大街%1号").arg(i % 300)))
            .text(8, u8(QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0'))))
            .text(9, u8(firstDay.addDays(i % 4000).toString(QStringLiteral("yyyy-MM-dd"))))
            .run(db);
    }

    Insert journal(
        db,
        "insert into 流水记录 (编号, 会员卡号, 会员姓名, 增减积分, 增减原因, 兑换礼品, 返现金, 日期, 时间, 经手人) "
        "values (?, ?, ?, ?, '购物消费', '', 0, ?, '10:00:00', '0001')");
    Insert consumption(db,
                       "insert into 消费记录 (编号, 会员卡号, 会员姓名, 商品, 消费金额, 增减原因, 日期, 时间, 经手人) "
                       "values (?, ?, ?, ?, ?, '购物消费', ?, '10:00:00', '0001')");
    // An odd total loses its last row: 5,000,001 gives 2,500,000 rows to each table.
    const qint64 each = size.historyRows / 2;
    for (qint64 n = 0; n < each && size.members > 0; ++n) {
        const int i = int((n * 7919) % size.members);
        // Row n of both tables shares this ten-digit number, so a journal row and its consumption
        // row pair up. For example, n = 0 gives "0000000001".
        const QByteArray number = u8(QStringLiteral("%1").arg(n + 1, 10, 10, QLatin1Char('0')));
        const QByteArray card = u8(cardNumberOf(i));
        // This uses the same name rule as the member rows, so each history row carries its card's
        // member name.
        const QByteArray name = u8(QStringLiteral("会员%1").arg((i * 7919LL) % size.members));
        const QByteArray day = u8(firstDay.addDays(int(n % 4000)).toString(QStringLiteral("yyyy-MM-dd")));
        journal.text(1, number).text(2, card).text(3, name).number(4, double(n % 50)).text(5, day).run(db);
        consumption.text(1, number)
            .text(2, card)
            .text(3, name)
            .text(4, u8(QStringLiteral("商品%1").arg(n % 200)))
            .number(5, double(n % 500))
            .text(6, day)
            .run(db);
    }
    tx.commit();
    conn.execScript(QStringLiteral("PRAGMA cache_size=%1;").arg(cachePages));
}

} // namespace bench
