#pragma once
// The figures of the business charts: per month of a year the points that
// purchases added, returns took back and redemptions used, the purchase
// amounts and the new members; the members per card category; and one
// card's balance over time. Each statement reads an index in date order
// (or the card's index), so a year at a million members answers at once.

#include "db/connection.h"

#include <QString>
#include <array>
#include <vector>

namespace reports {

struct MonthlyFigures {
    int year = 0;
    // Index 0 is January. Points as the journal records them: a return and
    // a redemption take points away, so their sums are negative.
    std::array<double, 12> pointsAdded{};    // 购物消费
    std::array<double, 12> pointsReturned{}; // 退货减积分
    std::array<double, 12> pointsRedeemed{}; // 兑换积分
    std::array<double, 12> purchaseAmounts{}; // 消费金额 of the purchases (returns not subtracted)
    std::array<qint64, 12> newMembers{};      // by 起用日期
};

struct CategoryCount {
    QString category; // as the members hold it; empty for members without one
    qint64 members = 0;
};

struct BalancePoint {
    QString when; // "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss"
    double balance = 0;
};

MonthlyFigures monthlyFigures(db::Connection& conn, int year);

// Every category of the category list (with 0 when no member has it), then
// any other category the members hold, in text order.
std::vector<CategoryCount> membersPerCategory(db::Connection& conn);

// The card's balance after each journal row, oldest first. The line starts
// at the issue date (or the first row, if earlier) with the balance the
// card had before its recorded rows, so that it ends at the balance the
// card holds now: points given at registration, an import or a clearing
// without journal rows, and rows deleted from the history are not lost.
// Empty when the card is not there.
std::vector<BalancePoint> balanceHistory(db::Connection& conn, const QString& card);

// The years from the oldest record (journal, purchases, issue dates) to the
// newest, including thisYear; oldest first.
std::vector<int> yearsWithRecords(db::Connection& conn, int thisYear);

// The statements, for checking how the database answers them.
struct FigureStatements {
    QString pointsByDay;    // reason, from, to
    QString amountsByDay;   // reason, from, to
    QString membersByDay;   // from, to
    QString membersByCategory;
    QString cardJournal;    // card
};
const FigureStatements& figureStatements();

} // namespace reports
