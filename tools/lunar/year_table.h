#pragma once
// The four bytes per Gregorian year that the program's lunar conversion reads:
// byte 0: bit 7 set when the month in progress on 1 January is the 12th
//         (clear: the 11th), bits 0-6 the day of that month on 1 January;
// bytes 1-2: sixteen months from that one on, bit 15 first: 1 = 30 days;
// byte 3: the number of the leap month that begins in the year, 0 for none.
// Months that begin on or after `coverageEnd` (the first day of the lunar
// year after the table's last one) count as 29 days: the table describes
// nothing past its last lunar year, as the published table does.

#include "chinese_months.h"

#include <array>
#include <cstdint>

namespace lunar {

std::array<std::uint8_t, 4> yearEntry(const Calendar& cal, int year, long coverageEnd);

} // namespace lunar
