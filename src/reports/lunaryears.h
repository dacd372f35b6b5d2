#pragma once
// The year table of the lunar calendar: four bytes for each Gregorian year
// from 1901 to 2050 (index = year − 1901).
//   byte 0: bit 7 set when the lunar month in progress on 1 January is the
//           12th month, clear when it is the 11th; bits 0-6 the lunar day of
//           1 January;
//   bytes 1 and 2 (byte 1 high): the lengths of sixteen successive lunar
//           months from that one on, bit 15 first; 1 = 30 days, 0 = 29;
//   byte 3: the leap month that begins in the year (1 to 12), 0 for none; it
//           follows the ordinary month of the same number.
// The table is derived from the astronomy by tools/lunar; see its notes.

#include <array>
#include <cstdint>

namespace reports::DateCn {

constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2050;
constexpr int kYearCount = kLastYear - kFirstYear + 1;

using YearEntry = std::array<std::uint8_t, 4>;
extern const std::array<YearEntry, kYearCount> kYearTable;

} // namespace reports::DateCn
