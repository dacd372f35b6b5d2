/*
 * Tests the number-text helpers. numberText writes a double as the shortest plain decimal with at
 * most 15 significant digits and no exponent. parseNumber accepts only plain decimal text and
 * returns an empty optional otherwise. shownValue rounds a value to what a list shows. moneyText
 * rounds to cents. The round-trip test ties numberText and parseNumber together.
 */
#include "db/numtext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// -0 prints as 0, and 0.1 + 0.2 prints as 0.3. 1/3 stops at 15 digits, and 1234567890123456 rounds
// to 15 significant digits, giving 1234567890123460. Large and small values such as 1e20 and
// 1.5e-7 are written out in full, with no exponent.
TEST(NumberText, ShortestPlainDecimal) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {12.5, "12.5"},
        {12.50, "12.5"},
        {100.0, "100"},
        {-3.0, "-3"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1234567890123460"},
        {1e20, "100000000000000000000"},
        {1.5e-7, "0.00000015"},
        {-1.25e-5, "-0.0000125"},
        {0.000001, "0.000001"},
        {99.995, "99.995"},
        {19.99 * 3, "59.97"},
    };
    for (const auto& c : cases) EXPECT_EQ(db::numberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

// Accepted forms include a leading + or -, surrounding spaces, a point with no digits on one side,
// and leading zeros.
TEST(ParseNumber, AcceptsPlainDecimals) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0},  {"12.5", 12.5}, {"-3", -3}, {"+4", 4},          {" 7.25 ", 7.25},
        {"5.", 5}, {".5", 0.5},    {"007", 7}, {"-0.001", -0.001}, {"123456789012", 123456789012.0},
    };
    for (const auto& c : cases) {
        const auto v = db::parseNumber(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

// Refused forms include exponents, hex, inf and nan, decimal commas, inner spaces, doubled or
// misplaced signs, and text with no digit.
TEST(ParseNumber, RefusesEverythingElse) {
    const char* cases[] = {"",    " ",    ".",   "-",   "+.",  "1.2.3", "12a", "a12", "1e5",
                           "1E5", "0x10", "inf", "nan", "1,5", "1 2",   "--1", "+-1", "1-"};
    for (const char* c : cases) EXPECT_FALSE(db::parseNumber(QString::fromLatin1(c)).has_value()) << '"' << c << '"';
    // Full-width digits are not decimal text either.
    EXPECT_FALSE(db::parseNumber(QStringLiteral("１２")).has_value());
    // Beyond 15 significant digits a number could not be kept as typed.
    for (const QString& tooLong : {QStringLiteral("1234567890123456"), QStringLiteral("0.12345678901234567"),
                                   QStringLiteral("1000000000000000.5"), QStringLiteral("1") + QString(400, u'0')})
        EXPECT_FALSE(db::parseNumber(tooLong).has_value()) << tooLong.left(30).toStdString();
    // Leading zeros after the point and trailing zeros do not count as significant. That is why
    // 0.000000000000000000123 and 1e20 written out in full are accepted.
    for (const char* fits : {"123456789012345", "0.000000000000000000123", "12.5000000000000000000000",
                             "-999999999999999", "100000000000000000000"})
        EXPECT_TRUE(db::parseNumber(QString::fromLatin1(fits)).has_value()) << fits;
}

TEST(NumberText, RoundTripsThroughParse) {
    // For these values, 15 significant digits are enough for parseNumber to give back the same
    // double.
    for (double v : {0.1, 12.5, -7.75, 1e-9, 98765.4321, 1e15}) {
        const auto back = db::parseNumber(db::numberText(v));
        ASSERT_TRUE(back.has_value()) << v;
        EXPECT_DOUBLE_EQ(*back, v);
    }
}

} // namespace

TEST(ShownValue, StoresWhatTheListShows) {
    double balance = 0;
    // Adding 0.1 ten times in plain doubles gives 0.9999999999999999. Rounding each step to the
    // shown value keeps the running balance at exactly 1.0.
    for (int i = 0; i < 10; ++i) balance = db::shownValue(balance + 0.1);
    EXPECT_EQ(balance, 1.0);
    EXPECT_EQ(db::shownValue(0.1 + 0.2), 0.3);
}

TEST(MoneyText, RoundsToCents) {
    // 1000 - 999.99 is slightly above 0.01 in doubles and still prints "0.01". 1.005, whose double
    // lies just below 1.005, gives "1.01". -0.005 gives "-0.01", so halves round away from zero.
    // Trailing zeros are dropped, so 49.5 prints as "49.5".
    const std::pair<double, const char*> cases[] = {
        {1000 - 999.99, "0.01"}, {49.5, "49.5"}, {12, "12"}, {-0.005, "-0.01"}, {1.005, "1.01"}, {0.004, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(db::moneyText(value).toStdString(), text) << value;
}
