#pragma once
// Whether the logged-in operator holds one of the permission flags, for the
// buttons of the transaction screens that only some operators may use.

#include "db/dm1.h"

#include <QString>

namespace points {

// Flags are the columns "1" … "27" of 操作员; an unknown operator holds none.
bool operatorHoldsFlag(db::TDM1& dm, const QString& operatorNumber, int flag);

// The flag of the points-history window (the details buttons).
inline constexpr int kHistoryFlag = 16;
// The flag of the rules screen, which also sets the cash value of a point.
inline constexpr int kRulesFlag = 22;

} // namespace points
