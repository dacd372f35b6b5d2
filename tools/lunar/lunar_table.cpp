// Writes the program's year table of the lunar calendar, 1901 to 2050,
// computed from the astronomy by the rules of the Chinese calendar.
// Usage: lunar_table > src/reports/lunaryears.cpp

#include "chinese_months.h"
#include "astronomy.h"
#include "year_table.h"

#include <cstdio>

int main() {
    constexpr int kFirst = 1901, kLast = 2050;
    // Two more years at the end: the last row reaches sixteen months on.
    const lunar::Calendar cal = lunar::buildCalendar(kFirst, kLast + 2);
    // The table covers the lunar years up to the one that begins in its last
    // Gregorian year: it ends where the next lunar year begins.
    long coverageEnd = 0;
    for (const lunar::Month& m : cal.months)
        if (!coverageEnd && m.number == 1 && !m.leap && m.start > lunar::dayNumber(kLast + 1, 1, 1))
            coverageEnd = m.start;

    std::printf(
        "// The year table of the lunar calendar, 1901 to 2050: written by\n"
        "// tools/lunar/lunar_table from new moons and solar terms computed in\n"
        "// China's standard time. Do not edit by hand; run the generator again.\n\n"
        "#include \"reports/lunaryears.h\"\n\n"
        "namespace reports::DateCn {\n\n"
        "const std::array<YearEntry, kYearCount> kYearTable = {{\n");
    for (int y = kFirst; y <= kLast; ++y) {
        const auto e = lunar::yearEntry(cal, y, coverageEnd);
        std::printf("    {0x%02x, 0x%02x, 0x%02x, 0x%02x},  // %d\n", e[0], e[1], e[2], e[3], y);
    }
    std::printf("}};\n\n}  // namespace reports::DateCn\n");
    return 0;
}
