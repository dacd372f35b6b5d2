#pragma once
// The check of a short text that names something and is typed, swiped or
// read from a workbook: a card number, an operator number, a gift's name or
// unit. Such a text is compared and looked up as it stands, so a character
// nobody sees (a tab, a line break, a right-to-left override that shows
// the number 1000 as "0001", a zero-width space) would make a second, different
// text that looks like the first, and a text of thousands of characters is
// a paste gone wrong.

#include <QString>

namespace kit {

// No card or operator number, gift name or unit in a shop is longer.
constexpr int kMaxFieldTextLength = 50;

// Why the text cannot be kept, as a message naming the field ("会员卡号不能
// 包含换行、制表符等控制字符！"); empty when it can. Control characters,
// line and paragraph separators, invisible format characters (the
// direction marks, embeddings, overrides and isolates among them) and
// unpaired surrogates are refused, and so is a text over maxLength
// characters.
QString fieldTextProblem(const QString& field, const QString& text, int maxLength = kMaxFieldTextLength);

} // namespace kit
