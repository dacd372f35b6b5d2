#pragma once
// A read-only grid over a query of the data module. It shows the query's
// current result in place (no copy), follows its current row, sorts by a
// click on a column title and shows a footer row.
//
// The query is read in steps while a grid shows it: the first screen of rows
// at once, the rest a step at a time on the window's timer. A sort, a find or
// an export that needs every row first reads the rest with a progress the
// operator may cancel.

#include "kit/control.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Query;
class Result;
}

namespace kit {

class DataGrid : public Control {
public:
    void accept(ControlVisitor& visitor) override { visitor.visit(*this); }
    struct Column {
        QString field; // column of the result
        QString title; // shown in the title row; empty = the field name
        int width = 0; // pixels; 0 = fitted
        Align align = Align::Center;
        bool yesNo = false; // shown as 是/否 (set for the schema's yes/no columns)
    };

    enum class TitleClick {
        None,     // nothing happens
        MarkOnly, // the column is marked, the rows keep their order
        Sort,     // sorts by the column; further titles add sort levels
    };

    // Rows read when the query opens, and read at most per step after that.
    static constexpr qsizetype kFirstScreenRows = 200;
    static constexpr qsizetype kStepRows = 2000;

    DataGrid(Form& form, QString name, db::Query& query);
    ~DataGrid() override;
    void formShown() override;

    db::Query& query() const { return query_; }

    // No columns given: every column of the result, titled by its name.
    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return columns_; }
    // The columns shown now (the given ones, or the result's own).
    std::vector<Column> shownColumns() const;
    // The text a cell shows: a yes/no column reads 是 or 否.
    static QString cellText(const db::Result& result, qsizetype row, int resultColumn, bool yesNo);

    bool rowSelect = false; // whole rows are selected
    int visibleRows = 0;    // rows the grid has room for at least (0: the layout decides)
    TitleClick titleClick = TitleClick::Sort;
    qsizetype stepRows = kStepRows; // rows read at a time after the first screen
    qint64 stepMs = 25;             // the time one step of reading may take

    // Footer row: one text per shown column (empty = blank); no footer when empty.
    void setFooter(QStringList texts);
    const QStringList& footer() const { return footer_; }
    // The footer's fill by name; empty: the desktop palette's highlight,
    // readable on light and dark themes alike.
    QString footerColor;

    // Sort levels, first = most significant: shown column index and direction.
    struct SortLevel {
        int column;
        bool ascending;
    };
    const std::vector<SortLevel>& sortLevels() const { return sortLevels_; }
    int markedColumn() const { return marked_; }

    // Operator actions.
    void clickTitle(int shownColumn); // a click on a column title
    void selectRow(qsizetype row);    // moves the query's current row
    void doubleClick(qsizetype row);
    // The find dialog: the first row at or after the current one (wrapping
    // round) whose cell in the given shown column contains the text
    // (case-insensitive); -1 searches every column. Returns the row or -1.
    qsizetype find(const QString& text, int shownColumn = -1);
    // The operator's find (the find dialog, or finding the same text again):
    // as find over every column, and when no row holds the text it says so.
    void findNext(const QString& text);

    // Reads the rows still pending, with a progress after a second. Returns
    // false when the operator cancelled it (the rows read so far stay).
    bool readAllRows() const;

    std::function<void()> onDoubleClick;
    std::function<void()> onRowChanged;

private:
    void applySort();
    void scheduleStep();
    void step();

    db::Query& query_;
    int listenerId_ = 0;
    std::vector<Column> columns_;
    QStringList footer_;
    std::vector<SortLevel> sortLevels_;
    int marked_ = -1;
    bool stepScheduled_ = false;
    std::shared_ptr<DataGrid*> self_; // lets a pending step know the grid is gone
};

} // namespace kit
