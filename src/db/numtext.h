#pragma once
// Number texts as the program shows and stores them.

#include <QString>
#include <optional>

namespace db {

// Shortest decimal text with at most 15 significant digits, never in exponent
// form: 12.5 (not 12.50), 0.1+0.2 gives "0.3", -0 gives "0", 1e20 gives
// "100000000000000000000".
QString numberText(double value);

// The value that numberText shows: the number rounded to 15 significant
// digits. Balances and bounds are stored so, so that what the lists show is
// what a range compares (ten additions of 0.1 store 1, not 0.9999999999999999).
double shownValue(double value);

// Rounds half up (away from zero for negative values) to two decimals,
// deciding on the value's 15-significant-digit text, so that a half held
// just below itself in binary (2.675, 123.345) still rounds up.
double roundHalfUpToCents(double value);

// Money as shown on screen and on receipts: rounded to cents, shortest text
// (1000 - 999.99 shows "0.01", 49.50 shows "49.5").
QString moneyText(double value);

// Strict reading of a decimal text: optional sign, digits with at most one
// decimal point, surrounding blanks allowed. "1.2.3", "12a", "", "." and
// exponent or hex forms give nothing, and so does a number of more than 15
// significant digits ("12345678901234567", a 400-digit text that would be
// infinite): it could not be stored and shown as typed.
std::optional<double> parseNumber(const QString& text);

} // namespace db
