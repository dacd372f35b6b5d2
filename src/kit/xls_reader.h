#pragma once
// Reads the cells of an Excel 97-2003 workbook (BIFF8 in an OLE2 compound
// file): the sheet list, the shared string table with texts continued over
// any number of CONTINUE records, text, number and formula cells, and dates
// told apart by their cell's number format. Every length and offset read
// from the file is checked, so a damaged file ends in a ReadError with a
// message for the operator, never in a crash.

#include "kit/compound_file_reader.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kit {

// The file is whole but no Excel 97-2003 workbook: the text names what it
// is, when that is known, and what to do ("是Excel 2007或更新版本的工作簿
// （.xlsx），请另存为Excel 97-2003工作簿（.xls）").
class OtherFormatError : public ReadError {
public:
    using ReadError::ReadError;
};

// What a file that is no compound file is, by its first bytes, with what to
// do about it, as OtherFormatError says it.
QString otherFormat(const QByteArray& head);

struct XlsCell {
    enum class Kind : quint8 { Empty, Text, Number, Date, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0; // Number; Date: days since the workbook's epoch; Boolean: 0 or 1
    QString text;      // Text; Error: its name such as "#N/A"
};

// A worksheet's cells by row and column, both from 0.
class XlsSheet {
public:
    qsizetype rowCount() const { return qsizetype(rows_.size()); }
    // An empty cell outside what the sheet holds.
    const XlsCell& cell(qsizetype row, qsizetype col) const;
    void set(quint16 row, quint16 col, XlsCell cell);

private:
    std::vector<std::vector<XlsCell>> rows_;
};

class XlsWorkbook {
public:
    // Reads the workbook globals. Throws OtherFormatError for a file of
    // another kind, ReadError for a damaged one.
    static XlsWorkbook open(const QString& path);
    static XlsWorkbook fromBytes(const QByteArray& file);

    const QStringList& sheetNames() const { return sheetNames_; }
    // progress(done, total) is called now and then with bytes of the sheet
    // read; it returns false to stop, and readSheet then returns nothing.
    std::optional<XlsSheet> readSheet(qsizetype index,
                                      const std::function<bool(qint64, qint64)>& progress = {}) const;
    // The sheet's first row alone (its headings), read without the rest.
    XlsSheet readFirstRow(qsizetype index) const;
    // The day a date cell names (its time of day dropped); invalid when out of range.
    QDate dateOf(const XlsCell& cell) const;

private:
    XlsWorkbook() = default;
    void readGlobals();
    XlsCell numberCell(quint16 xf, double value) const;
    std::optional<XlsSheet> read(qsizetype index, const std::function<bool(qint64, qint64)>& progress,
                                 bool firstRowOnly) const;

    QByteArray stream_;
    QStringList sheetNames_;
    std::vector<quint32> sheetOffsets_;
    std::vector<QString> strings_;   // the shared string table
    std::vector<bool> xfIsDate_;     // by cell format index
    bool dates1904_ = false;
};

} // namespace kit
