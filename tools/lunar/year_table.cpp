#include "year_table.h"

#include "astronomy.h"

#include <cstdio>
#include <cstdlib>

namespace lunar {

std::array<std::uint8_t, 4> yearEntry(const Calendar& cal, int year, long coverageEnd) {
    const long jan1 = dayNumber(year, 1, 1);
    const long nextJan1 = dayNumber(year + 1, 1, 1);
    const int first = cal.monthOf(jan1);
    if (first < 0 || int(cal.months.size()) < first + 17) {
        std::fprintf(stderr, "%d: the calendar does not reach far enough\n", year);
        std::abort();
    }
    const Month& m = cal.months[first];
    if (m.number != 11 && m.number != 12) {
        std::fprintf(stderr, "%d: 1 January lies in month %d\n", year, m.number);
        std::abort();
    }
    const int startDay = int(jan1 - m.start + 1);
    const std::uint8_t byte0 = std::uint8_t((m.number == 12 ? 0x80 : 0) | startDay);

    // Sixteen months in a row: the months of the year and then those that
    // follow, which the published table carries on with too, up to the end
    // of what it covers.
    unsigned mask = 0;
    for (int k = 0; k < 16 && cal.months[first + k].start < coverageEnd; ++k) {
        const long length = cal.months[first + k + 1].start - cal.months[first + k].start;
        if (length != 29 && length != 30) {
            std::fprintf(stderr, "%d: a month of %ld days\n", year, length);
            std::abort();
        }
        if (length == 30) mask |= 1u << (15 - k);
    }

    int leap = 0;
    for (const Month& month : cal.months)
        if (month.leap && month.start >= jan1 && month.start < nextJan1) leap = month.number;
    return {byte0, std::uint8_t(mask >> 8), std::uint8_t(mask & 0xff), std::uint8_t(leap)};
}

} // namespace lunar
