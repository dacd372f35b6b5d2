#include "reports/datecn.h"

#include "reports/lunaryears.h"

#include <cstdlib>

namespace reports::DateCn {

namespace {

const char16_t* const kMonthNames[12] = {u"一", u"二", u"三", u"四", u"五", u"六",
                                         u"七", u"八", u"九", u"十", u"冬", u"蜡"};

const char16_t* const kDayNames[30] = {u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八",
                                       u"初九", u"初十", u"十一", u"十二", u"十三", u"十四", u"十五", u"十六",
                                       u"十七", u"十八", u"十九", u"二十", u"廿一", u"廿二", u"廿三", u"廿四",
                                       u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int monthLength(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

QString monthText(int code) {
    if (code == 0) return {};
    const int month = code / 100; // truncated toward zero: negative for a leap month
    if (month < 0) return QStringLiteral("闰") + QString::fromUtf16(kMonthNames[-month - 1]);
    return QString::fromUtf16(kMonthNames[month - 1]) + QStringLiteral("月");
}

QString dayText(int code) {
    if (code == 0) return {};
    return QString::fromUtf16(kDayNames[std::abs(code) % 100 - 1]);
}

} // namespace

int DayOfYearNumber(const QDate& date) {
    int days = date.day();
    for (int m = 1; m < date.month(); ++m) days += monthLength(date.year(), m);
    return days;
}

int LunarDateCode(const QDate& date) {
    const int year = date.year();
    if (year <= 1900 || year > kLastYear) return 0;

    const YearEntry& entry = kYearTable[year - kFirstYear];
    const int firstMonth = (entry[0] & 0x80) ? 12 : 11;
    const int startDay = entry[0] & 0x7f;
    const unsigned mask = entry[1] * 256u + entry[2];
    const int leap = entry[3];

    // The lengths and numbers of the months from the one in progress on
    // 1 January on; a leap month is numbered −m.
    int length[16];
    int number[16];
    number[0] = firstMonth;
    for (int k = 0; k < 16; ++k) {
        length[k] = (mask & (1u << (15 - k))) ? 30 : 29;
        if (k + 1 < 16) {
            int next;
            if (leap == number[k])
                next = -leap; // tested first: a leap month is never wrapped
            else if (number[k] < 0)
                next = -number[k] + 1;
            else
                next = number[k] + 1;
            number[k + 1] = next > 12 ? 1 : next;
        }
    }

    const int t = DayOfYearNumber(date) - 1;
    int month, day;
    if (t <= length[0] - startDay) {
        // Still the month in progress on 1 January; it may be a leap month
        // begun the year before, which the year before's last day tells.
        day = startDay + t;
        month = firstMonth;
        if (year > kFirstYear && LunarDateCode(QDate(year - 1, 12, 31)) < 0) month = -firstMonth;
    } else {
        int start = length[0] - startDay;
        int i = 1;
        while (i < 15 && t > start + length[i]) {
            start += length[i];
            ++i;
        }
        month = number[i];
        day = t - start;
    }
    return month > 0 ? month * 100 + day : month * 100 - day;
}

QString LunarMonthText(const QDate& date) { return monthText(LunarDateCode(date)); }

QString LunarDayText(const QDate& date) { return dayText(LunarDateCode(date)); }

QString LunarDateText(const QDate& date) {
    const int code = LunarDateCode(date);
    return monthText(code) + dayText(code);
}

} // namespace reports::DateCn
