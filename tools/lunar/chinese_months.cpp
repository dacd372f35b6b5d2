#include "chinese_months.h"

#include "astronomy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lunar {

namespace {

constexpr double kLunation = 29.530588861;

// JDE of about noon of a civil date (close enough to start a search).
double jdeOf(int year, int month, int day) { return toJde(double(dayNumber(year, month, day))); }

} // namespace

Calendar buildCalendar(int firstYear, int lastYear) {
    Calendar cal;

    // Winter solstices of firstYear − 1 .. lastYear.
    std::vector<long> solstice;
    for (int y = firstYear - 1; y <= lastYear; ++y)
        solstice.push_back(chinaDay(solarLongitudeTime(270, jdeOf(y, 12, 21))));

    // New moons from well before the first solstice to well after the last.
    std::vector<double> newMoons;
    double t = newMoonNear(jdeOf(firstYear - 1, 10, 15));
    const double end = jdeOf(lastYear + 1, 3, 1);
    while (t < end) {
        newMoons.push_back(t);
        t = newMoonNear(t + kLunation);
    }

    // Major solar terms over the same span.
    for (int y = firstYear - 1; y <= lastYear + 1; ++y) {
        for (int l = 0; l < 360; l += 30) {
            // The sun passes 0° about 20 March and gains a degree a day or so.
            const double jde = solarLongitudeTime(l, jdeOf(y, 3, 20) + l * 365.2422 / 360.0);
            cal.majorTerms.push_back({chinaDay(jde), l, jde});
        }
    }
    std::sort(cal.majorTerms.begin(), cal.majorTerms.end(), [](const Term& a, const Term& b) { return a.jde < b.jde; });

    auto hasMajorTerm = [&](long from, long to) {
        return std::any_of(cal.majorTerms.begin(), cal.majorTerms.end(),
                           [&](const Term& s) { return s.day >= from && s.day < to; });
    };
    auto monthHolding = [&](long day) {
        std::size_t i = 0;
        while (i + 1 < newMoons.size() && chinaDay(newMoons[i + 1]) <= day) ++i;
        return i;
    };

    for (std::size_t y = 0; y + 1 < solstice.size(); ++y) {
        const std::size_t first = monthHolding(solstice[y]);
        const std::size_t next = monthHolding(solstice[y + 1]);
        const std::size_t count = next - first;
        if (count != 12 && count != 13) {
            std::fprintf(stderr, "%zu months between two winter solstices\n", count);
            std::abort();
        }
        std::size_t leap = 0; // none
        if (count == 13) {
            for (std::size_t k = 1; k < count && leap == 0; ++k)
                if (!hasMajorTerm(chinaDay(newMoons[first + k]), chinaDay(newMoons[first + k + 1]))) leap = k;
        }
        int number = 11;
        for (std::size_t k = 0; k < count; ++k) {
            const bool isLeap = leap != 0 && k == leap;
            if (k > 0 && !isLeap) number = number % 12 + 1;
            cal.months.push_back({chinaDay(newMoons[first + k]), number, isLeap, newMoons[first + k]});
        }
        if (y + 2 == solstice.size()) cal.months.push_back({chinaDay(newMoons[next]), 11, false, newMoons[next]});
    }
    return cal;
}

int Calendar::monthOf(long day) const {
    // The last month's end is unknown: it holds no day.
    auto after =
        std::upper_bound(months.begin(), months.end(), day, [](long d, const Month& m) { return d < m.start; });
    if (after == months.begin() || after == months.end()) return -1;
    return int(after - months.begin()) - 1;
}

int Calendar::code(long day) const {
    const int i = monthOf(day);
    if (i < 0) return 0;
    const int c = months[i].number * 100 + int(day - months[i].start + 1);
    return months[i].leap ? -c : c;
}

} // namespace lunar
