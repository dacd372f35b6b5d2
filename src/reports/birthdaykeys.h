#pragma once
// The month-day keys under which the birthday reminder finds a member
// (会员卡信息.会员生日 holds "m-d" without leading zeros: of the solar date for
// a solar birthday, of the lunar date for a lunar one), and the cut-off date
// of the churn list.

#include <QDate>
#include <QString>
#include <QStringList>

namespace reports {

// "m-d" of the solar date: 12-31, 2-29.
QString solarDayKey(const QDate& date);
// "m-d" of the lunar date: a day of a leap month has the key of the same day
// of the ordinary month of its number ("4-5" for 闰四初五 and 四月初五).
// Empty outside the lunar table's years (1901-2050).
QString lunarDayKey(const QDate& date);

// The keys of `days` days from `first` on, each day converted by itself;
// days without a lunar key are left out of the lunar list.
struct BirthdayKeys {
    QStringList solar;
    QStringList lunar;
};
BirthdayKeys birthdayKeys(const QDate& first, int days);

// The date `months` calendar months before `today`: the same day of that
// month, or its last day when that month is shorter (31 March, 1 month: the
// last day of February).
QDate churnCutOff(const QDate& today, int months);

} // namespace reports
