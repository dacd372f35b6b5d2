#pragma once
// Writers that put a table of texts into a file: plain text, CSV, an HTML
// table, an RTF table or an Excel 97-2003 workbook. The table is read
// through callbacks, so a list of a million rows is written without a copy.
//
// Every writer writes to a temporary file beside the target and renames it
// at the end: on any failure (unwritable folder, disk full, an error while
// reading the rows) the target is left as it was.

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kit {

struct ExportTable {
    QStringList titles; // one per column
    qsizetype rows = 0;
    std::function<QString(qsizetype row, int col)> cell;
    // Whether a cell holds a number, its text being the number's decimal
    // text; none given: every cell is text. A workbook stores such a cell as
    // a number a spreadsheet can sum. A text that merely looks like a number
    // (a card number "000123") is not one.
    std::function<bool(qsizetype row, int col)> isNumber;
    // Whether a column holds dates and times as the program writes them
    // ("yyyy-MM-dd", "HH:mm:ss" or the two joined by a space); none given:
    // no column does. A workbook stores such a text as a date or time cell
    // shown in that form; any other text of the column stays text.
    std::function<bool(int col)> isDateColumn;
};

// In the order of the export dialog's file types.
enum class ExportFormat { Text, Csv, Html, Rtf, Xls };

// The file could not be written; the target is unchanged.
class ExportError : public std::runtime_error {
public:
    ExportError(const QString& path, const QString& reason)
        : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), path_(path), reason_(reason) {}
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    QString path_;
    QString reason_;
};

// In the text, CSV, HTML and RTF files a text cell starting with =, +, -, @
// or a tab gets a leading single quote, so that a spreadsheet opening the
// file never runs it as a formula, and one starting with a single quote gets
// a second, which the spreadsheet drops; number cells are written as they are.

// Tab-separated lines, UTF-8 with a byte order mark, CRLF line ends. Tabs and
// line breaks inside a cell become one space each, so a row stays one line.
void writeTextFile(const ExportTable& table, const QString& path);
// Comma-separated values (RFC 4180): a field holding a comma, a quote, CR or
// LF is quoted and its quotes doubled. UTF-8 with a byte order mark, CRLF.
void writeCsvFile(const ExportTable& table, const QString& path);
// One HTML table in UTF-8; line breaks inside a cell become <br>. Text cells
// are marked as text, so that a spreadsheet keeps "000123" as it is.
void writeHtmlFile(const ExportTable& table, const QString& path);
// One RTF table; every character outside ASCII is written as \uN?. The
// table fits an A4 page, turned to landscape when the columns need it; the
// columns share the width by their texts.
void writeRtfFile(const ExportTable& table, const QString& path);
// A BIFF8 workbook in an OLE2 compound file with a bold title row, frozen
// at the top, on each worksheet; number cells are numbers, the dates and
// times of date columns (from 1900-03-01 on) date cells, every other cell
// is text. A worksheet
// holds 65,536 rows; the rows that do not fit continue on further worksheets
// "Sheet2", "Sheet3", ... Texts longer than 32,767 characters (the cell
// limit of the format) are cut there.
void writeXlsFile(const ExportTable& table, const QString& path);

void writeExportFile(ExportFormat format, const ExportTable& table, const QString& path);

// The file type chosen in the export dialog (0..4); any other index is the
// workbook, the dialog's preselected type.
ExportFormat exportFormatForType(int typeIndex);
// "txt", "csv", "htm", "rtf" or "xls".
QString exportExtension(ExportFormat format);
// The chosen name with "." and the extension appended when its last three
// characters differ from the extension, compared without regard to case.
QString withExportExtension(const QString& name, int typeIndex);

} // namespace kit
