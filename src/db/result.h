#pragma once
// A result set, fetched completely at once or in steps (see Query).
// Cells are stored packed in blocks of bytes (no heap object per cell) so
// that a list of a million members stays compact; the blocks are never moved,
// so a growing result costs no copies of what it already holds.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace db {

enum class CellType : std::uint8_t { Null = 0, Integer = 1, Real = 2, Text = 3 };

class Result {
public:
    Result() = default;

    // Reads every row of a prepared, bound statement (used by Connection).
    static Result fetchAll(sqlite3_stmt* stmt);
    // A result with the statement's columns and no rows yet.
    static Result columnsOf(sqlite3_stmt* stmt);
    // Appends up to maxRows more rows of the statement (maxRows < 0: all of
    // them). Returns true once the statement has no more rows. Throws
    // db::Error with the engine's text and codes when a step fails.
    bool fetch(sqlite3_stmt* stmt, qsizetype maxRows);

    int columnCount() const { return int(columns_.size()); }
    const QStringList& columnNames() const { return columns_; }
    QString columnName(int col) const { return columns_.value(col); }
    // Index of a column by name, compared without regard to case; -1 if none.
    int columnIndex(const QString& name) const;

    qsizetype rowCount() const { return qsizetype(order_.size()); }

    // Cell readers follow the program's reading rules:
    // text: NULL reads as "", numbers as their shortest decimal text;
    // number: NULL reads as 0, a text that is not a number throws db::Error;
    // date: ISO text (a time part is ignored), NULL or empty is an invalid date;
    // yes/no: NULL or empty is no, numbers are yes when non-zero, texts
    //         "-1", "1", "true" (any case) are yes.
    CellType type(qsizetype row, int col) const;
    bool isNull(qsizetype row, int col) const { return type(row, col) == CellType::Null; }
    QString text(qsizetype row, int col) const;
    double number(qsizetype row, int col) const;
    QDate date(qsizetype row, int col) const;
    bool yesNo(qsizetype row, int col) const;

    // Reorders the rows (stable) by one column: numbers numerically before
    // texts, NULL first when ascending. Used by grids sorting on a title click.
    void sortBy(int col, bool ascending);
    // Takes one row out of the shown order (its cells stay in their block
    // until the result goes): a deleted row leaves the list without the
    // list being read again.
    void removeRow(qsizetype row);

    // Memory held by the cells, for benchmarks.
    std::size_t byteSize() const;

private:
    // Each row is encoded in a block as, per column: a type byte, then
    // Integer: 8 bytes, Real: 8 bytes, Text: its length (one byte up to 254,
    // else 255 and four bytes) + UTF-8 bytes.
    const char* cellPtr(qsizetype row, int col) const;
    // Room for one encoded row of n bytes in the last block (or a new one).
    char* allocate(std::size_t n);

    QStringList columns_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = 0;         // bytes used in the last block
    std::size_t blockCapacity_ = 0;     // size of the last block
    std::size_t bytes_ = 0;             // bytes of all blocks
    std::string row_;                   // the row being encoded
    std::vector<const char*> rowStart_; // start of each stored row
    std::vector<std::uint32_t> order_;  // display order -> stored row
};

} // namespace db
