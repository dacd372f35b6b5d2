// Checks the program's lunar conversion, day by day from 1901 to 2050:
//  1. against the calendar computed here from the astronomy (they must agree
//     on every day: the table encodes that calendar);
//  2. against ICU's Chinese calendar, listing each run of days on which ICU
//     differs, with the new moons and major solar terms nearby (UTC+8), so
//     that each difference can be explained in NOTES.md.
// Usage: lunar_check   (exit status 1 when the program and the computed
// calendar disagree anywhere)

#include "astronomy.h"
#include "chinese_months.h"
#include "reports/datecn.h"

#include <unicode/ucal.h>

#include <QDate>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

QDate toQDate(long jdn) { return QDate::fromJulianDay(jdn); }

std::string text(long jdn) { return toQDate(jdn).toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

std::string codeText(int code) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d-%d", code < 0 ? "闰" : "", std::abs(code) / 100, std::abs(code) % 100);
    return buf;
}

class IcuChinese {
public:
    IcuChinese() {
        UErrorCode status = U_ZERO_ERROR;
        static const UChar zone[] = u"GMT+08:00";
        cal_ = ucal_open(zone, -1, "zh@calendar=chinese", UCAL_DEFAULT, &status);
        if (U_FAILURE(status)) {
            std::fprintf(stderr, "ICU: %s\n", u_errorName(status));
            std::exit(2);
        }
    }
    ~IcuChinese() { ucal_close(cal_); }
    // The code of a civil day (Julian day number), taken at noon UTC+8.
    int code(long jdn) {
        UErrorCode status = U_ZERO_ERROR;
        const UDate noon = (double(jdn) - 2440588.0) * 86400000.0 + 4.0 * 3600000.0;
        ucal_setMillis(cal_, noon, &status);
        const int month = ucal_get(cal_, UCAL_MONTH, &status) + 1;
        const bool leap = ucal_get(cal_, UCAL_IS_LEAP_MONTH, &status) != 0;
        const int day = ucal_get(cal_, UCAL_DATE, &status);
        if (U_FAILURE(status)) std::exit(2);
        return leap ? -(month * 100 + day) : month * 100 + day;
    }

private:
    UCalendar* cal_;
};

// Minutes from the nearest midnight in UTC+8 (negative: before it).
double minutesFromMidnight(double jde) {
    const double local = lunar::toUt(jde) + 8.0 / 24.0 + 0.5;
    double frac = local - std::floor(local);
    if (frac > 0.5) frac -= 1.0;
    return frac * 1440.0;
}

} // namespace

int main() {
    const lunar::Calendar cal = lunar::buildCalendar(1901, 2051);
    IcuChinese icu;
    const long first = lunar::dayNumber(1901, 1, 1), last = lunar::dayNumber(2050, 12, 31);

    int mismatches = 0, icuDays = 0, runs = 0;
    long runStart = -1;
    for (long d = first; d <= last + 1; ++d) {
        const bool inRange = d <= last;
        const int program = inRange ? reports::DateCn::LunarDateCode(toQDate(d)) : 0;
        if (inRange && program != cal.code(d)) {
            ++mismatches;
            std::printf("MISMATCH %s: program %s, computed %s\n", text(d).c_str(), codeText(program).c_str(),
                        codeText(cal.code(d)).c_str());
        }
        const bool differs = inRange && icu.code(d) != program;
        if (differs) ++icuDays;
        if (differs && runStart < 0) runStart = d;
        if (!differs && runStart >= 0) {
            ++runs;
            const long runEnd = d - 1;
            std::printf("\n%s .. %s (%ld days): table %s .. %s, ICU %s .. %s\n", text(runStart).c_str(),
                        text(runEnd).c_str(), runEnd - runStart + 1, codeText(cal.code(runStart)).c_str(),
                        codeText(cal.code(runEnd)).c_str(), codeText(icu.code(runStart)).c_str(),
                        codeText(icu.code(runEnd)).c_str());
            // The new moons that begin or end the months concerned.
            for (const lunar::Month& m : cal.months)
                if (m.start >= runStart - 31 && m.start <= runEnd + 31)
                    std::printf("  new moon %s UTC+8 (%+.1f min from midnight) begins %s%d\n",
                                lunar::chinaTimeText(m.newMoon), minutesFromMidnight(m.newMoon), m.leap ? "leap " : "",
                                m.number);
            for (const lunar::Term& s : cal.majorTerms)
                if (s.day >= runStart - 62 && s.day <= runEnd + 62)
                    std::printf("  major term %3d° %s UTC+8 (%+.1f min from midnight)\n", s.longitude,
                                lunar::chinaTimeText(s.jde), minutesFromMidnight(s.jde));
            runStart = -1;
        }
    }
    std::printf("\n%d days differ from the computed calendar; ICU differs on %d days in %d runs.\n", mismatches,
                icuDays, runs);

    // Close calls: events within five minutes of midnight whose day decides
    // the table, where a small error in the astronomy or in ΔT would move a
    // day: every new moon; a major term just after the midnight that begins
    // a month, or just before the midnight that ends one.
    std::printf("\nClose calls (within 5 minutes of midnight, UTC+8):\n");
    for (std::size_t i = 0; i + 1 < cal.months.size(); ++i) {
        const lunar::Month& m = cal.months[i];
        if (m.start > last) break;
        if (std::fabs(minutesFromMidnight(m.newMoon)) < 5)
            std::printf("  new moon %s (%+.2f min) begins %s%d\n", lunar::chinaTimeText(m.newMoon),
                        minutesFromMidnight(m.newMoon), m.leap ? "leap " : "", m.number);
        for (const lunar::Term& s : cal.majorTerms)
            if (std::fabs(minutesFromMidnight(s.jde)) < 5 &&
                ((s.day == m.start && minutesFromMidnight(s.jde) > 0) ||
                 (s.day + 1 == cal.months[i + 1].start && minutesFromMidnight(s.jde) < 0)))
                std::printf("  major term %d° %s (%+.2f min) on the %s day of %s%d\n", s.longitude,
                            lunar::chinaTimeText(s.jde), minutesFromMidnight(s.jde),
                            s.day == m.start ? "first" : "last", m.leap ? "leap " : "", m.number);
    }
    return mismatches ? 1 : 0;
}
