// The lunar calendar conversion: the known dates and codes, the day of the
// year around 29 February, the rows of the year table that tell its encoding,
// and the whole range read day after day.

#include "reports/datecn.h"
#include "reports/lunaryears.h"

#include <gtest/gtest.h>

using namespace reports::DateCn;

namespace {

struct LunarCase {
    QDate date;
    int code;
    const char* text; // empty: no text outside 1901-2050
};

const LunarCase kLunarCases[] = {
    {QDate(1901, 1, 1), 1111, "冬月十一"}, // the first day: no look-back
    {QDate(1901, 2, 19), 101, "一月初一"},
    {QDate(2001, 1, 23), 1229, "蜡月廿九"},
    {QDate(2001, 1, 24), 101, "一月初一"},
    {QDate(2001, 5, 23), -401, "闰四初一"},
    {QDate(2001, 6, 21), 501, "五月初一"},
    {QDate(2033, 12, 21), 1130, "冬月三十"},
    {QDate(2033, 12, 22), -1101, "闰冬初一"},
    {QDate(2034, 1, 1), -1111, "闰冬十一"}, // a leap month continued from the year before
    {QDate(2034, 1, 20), 1201, "蜡月初一"},
    {QDate(2025, 7, 25), -601, "闰六初一"},
    {QDate(2050, 12, 31), 1118, "冬月十八"},
    {QDate(1900, 12, 31), 0, ""},
    {QDate(2051, 1, 1), 0, ""},
};

} // namespace

TEST(DateCn, KnownDatesGiveTheirCodesAndTexts) {
    for (const LunarCase& c : kLunarCases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(LunarDateCode(c.date), c.code);
        EXPECT_EQ(LunarDateText(c.date), text);
        // Every month and day text here is two characters long.
        EXPECT_EQ(LunarMonthText(c.date), text.left(2));
        EXPECT_EQ(LunarDayText(c.date), text.mid(2));
    }
}

TEST(DateCn, DayOfYearCountsTwentyNinthOfFebruaryOnlyInLeapYears) {
    const struct {
        QDate date;
        int day;
    } cases[] = {
        {QDate(2024, 1, 1), 1},   {QDate(2024, 2, 29), 60},   {QDate(2024, 3, 1), 61},
        {QDate(2023, 2, 28), 59}, {QDate(2023, 3, 1), 60},    {QDate(1900, 3, 1), 60}, // not divisible by 400
        {QDate(2000, 3, 1), 61},  {QDate(2024, 12, 31), 366}, {QDate(2023, 12, 31), 365},
    };
    for (const auto& c : cases) EXPECT_EQ(DayOfYearNumber(c.date), c.day) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(DateCn, TellingRowsOfTheYearTable) {
    const struct {
        int year;
        YearEntry bytes;
    } rows[] = {
        {1901, {0x0b, 0x52, 0xba, 0x00}}, // 1 January = day 11 of the 11th month, no leap month
        {2001, {0x87, 0x6a, 0x57, 0x04}}, // day 7 of the 12th month, leap 4th month
        {2033, {0x81, 0xa5, 0x75, 0x0b}}, // leap 11th month begins 22 December
        {2034, {0x0b, 0x52, 0xb6, 0x00}}, // 1 January in the leap 11th month begun in 2033
        {2050, {0x88, 0x2a, 0xd8, 0x03}}, // leap 3rd month
    };
    for (const auto& r : rows) EXPECT_EQ(kYearTable[r.year - kFirstYear], r.bytes) << r.year;
}

// Each day of 1901-2050 follows from the one before: the next day of a month
// of 29 or 30 days, or day 1 of the next month, a leap month following the
// ordinary month of its number. A wrong byte anywhere in the table breaks this.
TEST(DateCn, EveryDayFollowsFromTheDayBefore) {
    int previous = LunarDateCode(QDate(1901, 1, 1));
    for (QDate d(1901, 1, 2); d <= QDate(2050, 12, 31); d = d.addDays(1)) {
        const int code = LunarDateCode(d);
        const int day = std::abs(code) % 100, month = std::abs(code) / 100;
        const int prevDay = std::abs(previous) % 100, prevMonth = std::abs(previous) / 100;
        if (day != 1) {
            ASSERT_EQ(code, previous < 0 ? previous - 1 : previous + 1) << d.toString(Qt::ISODate).toStdString();
        } else {
            ASSERT_TRUE(prevDay == 29 || prevDay == 30) << d.toString(Qt::ISODate).toStdString();
            if (code < 0)
                ASSERT_EQ(month, prevMonth) << "a leap month follows its ordinary month";
            else
                ASSERT_EQ(month, prevMonth % 12 + 1) << d.toString(Qt::ISODate).toStdString();
        }
        previous = code;
    }
}
