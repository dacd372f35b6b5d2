#pragma once
// The lunar calendar (农历) for the Gregorian years 1901 to 2050: a date's
// lunar month and day as a code and as Chinese text. Only constant tables
// and pure functions; each call computes from the year table.
//
// Lunar date code: m×100+d for day d of the ordinary month m, −(m×100+d) for
// day d of the leap month m, 0 for a date outside 1901-2050.

#include <QDate>
#include <QString>

namespace reports::DateCn {

// The day of the Gregorian year: 1 for 1 January, up to 365 or 366.
int DayOfYearNumber(const QDate& date);

int LunarDateCode(const QDate& date);

// "一月" … "十月", "冬月", "蜡月"; a leap month "闰" and the name without "月"
// ("闰四"). Empty for a date outside 1901-2050.
QString LunarMonthText(const QDate& date);
// "初一" … "三十"; empty outside 1901-2050.
QString LunarDayText(const QDate& date);
// The two together: "一月初一", "闰四初五"; empty outside 1901-2050.
QString LunarDateText(const QDate& date);

} // namespace reports::DateCn
