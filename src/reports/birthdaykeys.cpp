#include "reports/birthdaykeys.h"

#include "reports/datecn.h"

#include <cstdlib>

namespace reports {

QString solarDayKey(const QDate& date) { return QStringLiteral("%1-%2").arg(date.month()).arg(date.day()); }

QString lunarDayKey(const QDate& date) {
    // The month and day numbers of the lunar date code, whose sign only marks
    // the leap month: the same numbers the month and day texts name.
    const int code = std::abs(DateCn::LunarDateCode(date));
    if (code == 0) return {};
    return QStringLiteral("%1-%2").arg(code / 100).arg(code % 100);
}

BirthdayKeys birthdayKeys(const QDate& first, int days) {
    BirthdayKeys keys;
    for (int i = 0; i < days; ++i) {
        const QDate day = first.addDays(i);
        keys.solar << solarDayKey(day);
        const QString lunar = lunarDayKey(day);
        if (!lunar.isEmpty()) keys.lunar << lunar;
    }
    return keys;
}

QDate churnCutOff(const QDate& today, int months) { return today.addMonths(-months); }

} // namespace reports
