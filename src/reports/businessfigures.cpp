/*
 * Computes report figures: monthly point, amount and new member totals for a year, member counts
 * per card category, one card's balance over time, and the span of years holding records. Dates
 * are text, so a year is selected as a text range and daily sums are folded into months here. All
 * statements sit in one static set built on first use.
 */
#include "reports/businessfigures.h"

#include <algorithm>
#include <map>

namespace reports {

namespace {

// Dates are text "yyyy-MM-dd...": a year is the range [from, to), compared
// as text, so the date index answers it.
QString yearStart(int year) { return QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0')); }

// 1 … 12 from a date text of the year asked for; 0 when it is none.
int monthOf(const QString& date) {
    // Characters 5 and 6 of "yyyy-MM-dd" are the month: "…-03-15" gives 3; a short or non-numeric
    // text gives 0.
    bool ok = false;
    const int month = date.mid(5, 2).toInt(&ok);
    return ok && month >= 1 && month <= 12 ? month : 0;
}

template <class T>
void addByMonth(const db::Result& rows, std::array<T, 12>& into) {
    // Column 0 is the day and column 1 its sum; rows with month 0 are dropped, the rest are added
    // into month - 1, converted to T.
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        if (const int month = monthOf(rows.text(row, 0))) into[std::size_t(month - 1)] += T(rows.number(row, 1));
}

int yearOf(const QString& date) {
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    // Only the first four characters are read, and a text shorter than four gives 0.
    return ok && date.size() >= 4 ? year : 0;
}

} // namespace

const FigureStatements& figureStatements() {
    // Grouped by the date itself: the index hands the rows over in that
    // order, so no sort is needed; the months are summed here.
    static const FigureStatements s{
        QStringLiteral("select 日期, sum(增减积分) from 流水记录 "
                       "where 增减原因 = ? and 日期 >= ? and 日期 < ? group by 日期"),
        QStringLiteral("select 日期, sum(消费金额) from 消费记录 "
                       "where 增减原因 = ? and 日期 >= ? and 日期 < ? group by 日期"),
        QStringLiteral("select 起用日期, count(*) from 会员卡信息 "
                       "where 起用日期 >= ? and 起用日期 < ? group by 起用日期"),
        QStringLiteral("select 卡类别, count(*) from 会员卡信息 group by 卡类别"),
        QStringLiteral("select 日期, 时间, 增减积分 from 流水记录 where 会员卡号 = ? order by 日期, 时间, 编号"),
    };
    return s;
}

MonthlyFigures monthlyFigures(db::Connection& conn, int year) {
    const FigureStatements& s = figureStatements();
    // The end bound is the next year's first day, exclusive, so every day of December is included.
    const QString from = yearStart(year), to = yearStart(year + 1);
    MonthlyFigures f;
    f.year = year;
    // The three point reasons share one statement, each summed into its own array.
    const std::pair<const char*, std::array<double, 12>*> points[] = {
        {"购物消费", &f.pointsAdded}, {"退货减积分", &f.pointsReturned}, {"兑换积分", &f.pointsRedeemed}};
    for (const auto& [reason, into] : points)
        addByMonth(conn.select(s.pointsByDay, {QString::fromUtf8(reason), from, to}), *into);
    addByMonth(conn.select(s.amountsByDay, {QStringLiteral("购物消费"), from, to}), f.purchaseAmounts);
    addByMonth(conn.select(s.membersByDay, {from, to}), f.newMembers);
    return f;
}

std::vector<CategoryCount> membersPerCategory(db::Connection& conn) {
    // Keyed by name, so repeated category names from the first query merge.
    std::map<QString, qint64> counts;
    const db::Result held = conn.select(figureStatements().membersByCategory);
    for (qsizetype row = 0; row < held.rowCount(); ++row) counts[held.text(row, 0)] += qint64(held.number(row, 1));
    std::vector<CategoryCount> out;
    // Categories come in the category table's order, with zero for any that hold no card.
    const db::Result listed = conn.select(QStringLiteral("select 卡类别 from 卡类别"));
    for (qsizetype row = 0; row < listed.rowCount(); ++row) {
        const QString name = listed.text(row, 0);
        // A name listed twice in the category table is emitted once.
        if (std::any_of(out.begin(), out.end(), [&](const CategoryCount& c) { return c.category == name; }))
            continue;
        auto it = counts.find(name);
        out.push_back({name, it == counts.end() ? 0 : it->second});
        // Erasing matched counts leaves only categories that cards hold but the table does not
        // list; those follow in name order.
        if (it != counts.end()) counts.erase(it);
    }
    for (const auto& [name, n] : counts) out.push_back({name, n});
    return out;
}

std::vector<BalancePoint> balanceHistory(db::Connection& conn, const QString& card) {
    const db::Result member =
        conn.select(QStringLiteral("select 积分, 起用日期 from 会员卡信息 where 会员卡号 = ?"), {card});
    // An unknown card gives an empty history.
    if (member.rowCount() == 0) return {};
    const double now = member.number(0, 0);
    const QString issued = member.text(0, 1);
    const db::Result rows = conn.select(figureStatements().cardJournal, {card});
    double recorded = 0;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) recorded += rows.number(row, 2);

    std::vector<BalancePoint> out;
    // The starting balance is worked backwards from the current one: balance 300 with changes +500
    // and -200 starts at 0, then steps to 500 and 300.
    double balance = now - recorded;
    const QString first = rows.rowCount() ? rows.text(0, 0) : QString();
    QString start = issued;
    // The first point is at the issue date, or the first journal date when that is earlier or the
    // issue date is empty; with neither, no starting point is added.
    if (start.isEmpty() || (!first.isEmpty() && first < start)) start = first;
    if (!start.isEmpty()) out.push_back({start.left(10), balance});
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        balance += rows.number(row, 2);
        const QString time = rows.text(row, 1);
        // Each journal row adds a point after its change, labelled with the date and, when
        // recorded, the time.
        out.push_back({rows.text(row, 0).left(10) + (time.isEmpty() ? QString() : QLatin1Char(' ') + time), balance});
    }
    return out;
}

std::vector<int> yearsWithRecords(db::Connection& conn, int thisYear) {
    // Both ends start at this year, so the list always includes it, even with no records.
    int oldest = thisYear, newest = thisYear;
    const std::pair<const char*, const char*> dated[] = {
        {"流水记录", "日期"}, {"消费记录", "日期"}, {"会员卡信息", "起用日期"}};
    for (const auto& [table, column] : dated) {
        // The first and last date by the column's index; texts that are
        // no date ("" and the like) sort before "1".
        for (const char* order : {"asc", "desc"}) {
            // Table and column names are formatted into the text, taken only from the fixed list
            // above.
            const db::Result r = conn.select(QStringLiteral("select %2 from %1 where %2 >= '1' order by %2 %3 limit 1")
                                                 .arg(QString::fromUtf8(table), QString::fromUtf8(column),
                                                      QString::fromLatin1(order)));
            if (r.rowCount() == 0) continue;
            const int year = yearOf(r.text(0, 0));
            // Years outside 1900–9998 are ignored, which keeps yearStart(year + 1) at four digits.
            if (year < 1900 || year > 9998) continue;
            oldest = std::min(oldest, year);
            newest = std::max(newest, year);
        }
    }
    std::vector<int> years;
    // Every year between the oldest and newest is listed, including years without records.
    for (int y = oldest; y <= newest; ++y) years.push_back(y);
    return years;
}

} // namespace reports
