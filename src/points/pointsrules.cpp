/*
 * Points and card categories are derived from two tables: the single rules row of 自动变卡 (rounding
 * mode and the automatic-change switch) and the per-category rows of 卡类别 (point ratio and the two
 * bounds). Every read goes through dm.ADOall and closes it before returning, so the helpers can be
 * called one after another. moveCategory walks the categories sorted by one bound and rewrites the
 * card's category for each one the balance reaches.
 */
#include "points/pointsrules.h"

#include "db/error.h"
#include "db/numtext.h"

#include <cmath>

namespace points {

double RoundPointsHalfUp(double x) { return db::roundHalfUpToCents(x); }

// Only the first row of 自动变卡 is read, and its 方式 is cut to an int.
int pointsMode(db::TDM1& dm) {
    db::Query& q = dm.ADOall;
    q.openWith(QStringLiteral("select * from 自动变卡 "));
    const int mode = int(q.fieldByName(QStringLiteral("方式")).asFloat());
    q.close();
    return mode;
}

double categoryRatio(db::TDM1& dm, const QString& category) {
    db::Query& q = dm.ADOall;
    q.openWith(QStringLiteral("select 积分比例 from 卡类别 where 卡类别=?"), {category});
    const double ratio = q.fieldByName(QStringLiteral("积分比例")).asFloat();
    q.close();
    return ratio;
}

// Example: amount 105 at ratio 10 gives 10.5, which stays 10.5 in mode 1 and is cut to 10 in any
// other mode.
std::optional<double> pointsAtRatio(db::TDM1& dm, const QString& category, double amount) {
    const int mode = pointsMode(dm);
    const double ratio = categoryRatio(dm, category);
    if (ratio == 0) return std::nullopt;
    // The quotient is taken as it would be shown before it is rounded.
    const double quotient = db::parseNumber(db::numberText(amount / ratio)).value_or(0);
    return mode == 1 ? RoundPointsHalfUp(quotient) : std::trunc(quotient);
}

bool automaticCategoryChange(db::TDM1& dm) {
    db::Query& q = dm.ADOall;
    q.openWith(QStringLiteral("select 自动变卡 from 自动变卡"));
    const bool on = q.fieldByName(QStringLiteral("自动变卡")).asString() == QStringLiteral("是");
    q.close();
    return on;
}

namespace {

enum class Bound { Lower, Upper };

void moveCategory(db::TDM1& dm, const QString& card, double newBalance, Bound bound) {
    if (!automaticCategoryChange(dm)) return;
    const QString column = bound == Bound::Lower ? QStringLiteral("自动变卡下限") : QStringLiteral("自动变卡上限");
    // ADOall holds the category rows while they are walked, so each update goes through ADO123
    // instead.
    db::Query& q = dm.ADOall;
    q.openWith(bound == Bound::Lower ? QStringLiteral("select * from 卡类别 order by 自动变卡下限 asc")
                                     : QStringLiteral("select * from 卡类别 order by 自动变卡上限 desc"));
    // Every category the balance reaches is written in turn, so the last one
    // reached in this order is the card's category at the end.
    for (q.first(); !q.eof(); q.next()) {
        const QString text = q.fieldByName(column).asString();
        const auto value = db::parseNumber(text);
        if (!value)
            throw db::Error(QStringLiteral("卡类别“%1”的%2“%3”不是有效的数字")
                                .arg(q.fieldByName(QStringLiteral("卡类别")).asString(), column, text));
        // With lower bounds 0, 1000 and 5000 and a balance of 1200, the rows for 0 and 1000 are
        // written and 5000 is not, so the category of 1000 is the one that stays.
        const bool reached = bound == Bound::Lower ? *value <= newBalance : *value >= newBalance;
        if (reached)
            dm.ADO123.execWith(QStringLiteral("update 会员卡信息 set 卡类别=? where 会员卡号=?"),
                               {q.fieldByName(QStringLiteral("卡类别")).asString(), card});
    }
    q.close();
}

} // namespace

void CategoryByLowerBound(db::TDM1& dm, const QString& card, double newBalance) {
    moveCategory(dm, card, newBalance, Bound::Lower);
}

void CategoryByUpperBound(db::TDM1& dm, const QString& card, double newBalance) {
    moveCategory(dm, card, newBalance, Bound::Upper);
}

} // namespace points
