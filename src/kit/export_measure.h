#pragma once
// How much room a cell's text takes, counted in character cells as a
// Chinese font sets it: a Chinese (wide) character takes two, a Latin letter
// or digit one. The workbook's column widths and row heights and the RTF
// table's column widths are made from it.

#include <QStringView>

namespace kit {

// The width of the text's widest line, in character cells; or, given the
// width of a narrow and of a wide character in some unit, in that unit.
int textWidth(QStringView text, int narrow = 1, int wide = 2);

// The width of the text's widest line, in character cells, and its number
// of lines (each line break starts one), in one reading.
struct TextExtent {
    int widest = 0;
    int lines = 1;
};
TextExtent textExtent(QStringView text);

// The lines the text takes in a column the given number of cells wide: each
// line break starts a new line and a line wider than the column wraps. At
// least one.
int wrappedLines(QStringView text, int width);

// Whether the text wraps gracefully in a narrow column: it holds Chinese
// (wide) characters, which may break anywhere, or spaces between words. A
// card number, a telephone or a date does not.
bool wrapsWell(QStringView text);

} // namespace kit
