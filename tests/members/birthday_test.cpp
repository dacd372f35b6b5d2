// Reading a birth date out of an identity number, and the month-day key.

#include "members/birthday.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace members;

// Each case passes the id through birthDateText: eighteen characters give the 8-digit date after
// the 6-digit prefix, fifteen give a 6-digit date with "19" put in front, and any other length
// gives no text.
TEST(BirthdayFromIdNumber, TakesTheDatePartByLength) {
    const struct Case {
        const char* id;
        std::optional<QString> text;
    } cases[] =
        {
            {"110105198503151234", "1985-03-15"},
            {"11010519850315123X", "1985-03-15"},
            {"110105850315123", "1985-03-15"},
            {"110105500315123", "1950-03-15"}, // fifteen digits: always born in the 1900s
            {"110105000101123", "1900-01-01"},
            {"11010519850230123X", "1985-02-30"}, // read as it stands; the date check comes later
            {"1101051985031512", std::nullopt},
            {"1101051985031512345", std::nullopt},
            {"", std::nullopt},
        };
    // The id is streamed after a failing check so the report names the case.
    for (const Case& c : cases) EXPECT_EQ(birthDateText(QString::fromUtf8(c.id)), c.text) << c.id;
}

TEST(BirthdayFromIdNumber, ReadsOnlyDaysThatExist) {
    EXPECT_EQ(readDate("1984-02-29"), QDate(1984, 2, 29));
    EXPECT_EQ(readDate("2075-03-15"), QDate(2075, 3, 15));
    // readDate must throw for each of these: 29 February in a non-leap year, month 13 or 0, year
    // 0, a letter in the year, and a text without a day.
    for (const char* text : {"1985-02-29", "1985-13-01", "1985-00-10", "0000-01-01", "19x5-03-15", "1985-3"}) {
        try {
            readDate(text);
            ADD_FAILURE() << text << " was read as a date";
        } catch (const std::runtime_error& e) {
            // The message quotes the whole input between full-width quotes.
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("“%1”不是有效的日期！").arg(text));
        }
    }
}

// The key is month and day without zero padding; 2001-01-09 gives "1-9".
TEST(BirthdayFromIdNumber, MonthDayKeyHasNoLeadingZeros) {
    EXPECT_EQ(monthDayKey(QDate(1985, 3, 15)), "3-15");
    EXPECT_EQ(monthDayKey(QDate(1990, 12, 1)), "12-1");
    EXPECT_EQ(monthDayKey(QDate(2001, 1, 9)), "1-9");
}
