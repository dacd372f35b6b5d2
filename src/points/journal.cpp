/*
 * Computes journal numbers from the stored maximum and writes transaction rows through the data
 * module's ADOall query with bound parameters. Balance changes run as update statements that
 * compute the new value inside the database. moveBalance and takeFromBalance read that value back,
 * while reverseJournalPoints does not. Failures throw db::Error or return nothing, so the
 * enclosing save can roll back.
 */
#include "points/journal.h"

#include "db/error.h"
#include "db/numtext.h"

#include <limits>

namespace points {

QString journalNumberAfter(const QString& maxText) {
    QString digits = maxText;
    // When there is no stored number, the first number given is "0000000001".
    if (digits.isEmpty() || digits == QStringLiteral(" ")) digits = QStringLiteral("0000000000");
    digits = digits.left(10);
    bool ok = false;
    const qlonglong current = digits.toLongLong(&ok);
    // Rejects digits that carry leading or trailing blanks.
    if (!ok || digits.trimmed() != digits) throw db::Error(QStringLiteral("流水号“%1”不是有效的整数").arg(digits));
    const qlonglong next = current + 1;
    // The limit is computed in 64 bits, so the test itself cannot overflow.
    if (next > std::numeric_limits<qint32>::max())
        throw db::Error(QStringLiteral("流水号已达到最大值 2147483647，不能再保存新的记录！"));
    // 43 becomes "0000000043".
    return QStringLiteral("%1").arg(next, 10, 10, QLatin1Char('0'));
}

QString NextJournalNumber(db::TDM1& dm) {
    db::Query& q = dm.ADOall;
    // max() compares text. Because every number journalNumberAfter gives is padded to ten digits,
    // the largest text is also the largest number.
    q.openWith(QStringLiteral("select max(编号) as 最大编号 from 流水记录"));
    const QString maxText = q.fieldByName(QStringLiteral("最大编号")).asString();
    q.close();
    return journalNumberAfter(maxText);
}

QString negatedText(const QString& numberText) {
    const auto value = db::parseNumber(numberText);
    if (!value) throw db::Error(QStringLiteral("“%1”不是有效的数值").arg(numberText));
    return db::numberText(-*value);
}

// 24-hour time, matching the [时间] column written by both journal writers and the consumption
// writer.
static QString timeText(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

void writeJournalRow(db::TDM1& dm, const TransactionRow& row, double points, const QString& reason) {
    dm.ADOall.execWith(
        QStringLiteral(
            "insert into 流水记录([编号],[会员卡号],[会员姓名],[增减积分],[增减原因],[日期],[时间],[经手人]) "
            "values (?,?,?,?,?,?,?,?)"),
        {row.number, row.card, row.memberName, points, reason, row.date, timeText(row.time), row.operatorNumber});
}

void writeRedemptionJournalRow(db::TDM1& dm, const TransactionRow& row, const QString& giftNames, double cash,
                               double negatedPoints) {
    dm.ADOall.execWith(
        QStringLiteral(
            "insert into 流水记录([编号],[会员卡号],[会员姓名],[兑换礼品],[返现金],[增减积分],[增减原因],[日期],[时间],[经手人]) "
            "values (?,?,?,?,?,?,?,?,?,?)"),
        {row.number, row.card, row.memberName, giftNames, cash, negatedPoints, kRedemption, row.date,
         timeText(row.time), row.operatorNumber});
}

void writeConsumptionRow(db::TDM1& dm, const TransactionRow& row, const QString& goods, double amount,
                         const QString& reason) {
    dm.ADOall.execWith(
        QStringLiteral(
            "insert into 消费记录([编号],[会员卡号],[会员姓名],[商品],[消费金额],[增减原因],[日期],[时间],[经手人]) "
            "values (?,?,?,?,?,?,?,?,?)"),
        {row.number, row.card, row.memberName, goods, amount, reason, row.date, timeText(row.time),
         row.operatorNumber});
}

// The journal number goes into 单据号.
void writeGiftUsageRow(db::TDM1& dm, const TransactionRow& row, const QString& giftName, const QString& unit,
                       double quantity) {
    dm.ADOall.execWith(
        QStringLiteral(
            "insert into 礼品使用记录([单据号],[会员卡号],[会员姓名],[礼品名称],[单位],[数量],[日期],[经手人]) "
            "values (?,?,?,?,?,?,?,?)"),
        {row.number, row.card, row.memberName, giftName, unit, quantity, row.date, row.operatorNumber});
}

namespace {

// The update leaves a balance that is never null; rounding happens in the
// statement itself, so no value read earlier is ever written back.
const QString kMoveBalance = QStringLiteral(
    "update 会员卡信息 set 积分=round(coalesce(积分,0)+?,9) where 会员卡号=?");
// points is bound twice. The row changes only when the stored balance covers it: with 30 stored,
// taking 50 changes no row.
const QString kTakeGuarded = QStringLiteral(
    "update 会员卡信息 set 积分=round(coalesce(积分,0)-?,9) where 会员卡号=? and coalesce(积分,0)>=?");

double storedBalance(db::TDM1& dm, const QString& card) {
    db::Query& q = dm.ADOall;
    q.openWith(QStringLiteral("select 积分 from 会员卡信息 where 会员卡号=?"), {card});
    const double balance = q.fieldByName(QStringLiteral("积分")).asFloat();
    q.close();
    return balance;
}

double moveBalance(db::TDM1& dm, const QString& card, double delta) {
    // Zero rows changed means no member holds the card.
    if (dm.ADOall.execWith(kMoveBalance, {delta, card}) == 0)
        throw db::Error(QStringLiteral("会员卡号“%1”不存在，不能保存！").arg(card));
    return storedBalance(dm, card);
}

} // namespace

double addToBalance(db::TDM1& dm, const QString& card, double points) { return moveBalance(dm, card, points); }

// Passes -points into the same "+?" statement.
double subtractFromBalance(db::TDM1& dm, const QString& card, double points) { return moveBalance(dm, card, -points); }

void reverseJournalPoints(db::TDM1& dm, const QString& card, double change) {
    // The row count is ignored, so a card no longer held updates nothing and raises no error.
    dm.ADOall.execWith(kMoveBalance, {-change, card});
}

std::optional<double> takeFromBalance(db::TDM1& dm, const QString& card, double points) {
    if (dm.ADOall.execWith(kTakeGuarded, {points, card, points}) == 0) return std::nullopt;
    return storedBalance(dm, card);
}

} // namespace points
