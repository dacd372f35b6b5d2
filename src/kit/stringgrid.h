#pragma once
// An editable grid of texts with fixed title rows/columns and a cell editor
// chosen per column: none, plain text, or a combo box whose list is refilled
// each time the editor opens.

#include "kit/control.h"
#include "kit/edittext.h"
#include "kit/types.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kit {

class StringGrid : public Control {
public:
    void accept(ControlVisitor& visitor) override { visitor.visit(*this); }
    enum class Editor { None, Text, Combo };

    StringGrid(Form& form, QString name, int cols, int rows);

    int colCount() const { return cols_; }
    int rowCount() const { return rows_; }
    void setColCount(int n);
    void setRowCount(int n);
    int fixedRows = 1;
    int fixedCols = 1;
    bool rowSelect = false;

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text); // no events
    void clearColumn(int col);                           // the data rows; the title rows stay

    void setColWidth(int col, int px);
    int colWidth(int col) const;
    int defaultRowHeight = 20;
    Align cellAlign = Align::Center;

    void setEditor(int col, Editor e);
    Editor editor(int col) const;
    KeyFilter keyFilter(int col) const;
    void setKeyFilter(int col, KeyFilter f);

    int col() const { return col_; }
    int row() const { return row_; }

    // Operator: selects a cell (onSelectCell may refuse by setting allow=false).
    bool selectCell(int col, int row);
    // Operator: opens the cell's editor (the combo list is refilled through
    // onComboList), replaces the cell's text by the typed one and closes the
    // editor (onCellEdited). Returns false when the cell is not editable.
    bool editCell(int col, int row, const QString& text);
    // The list the combo editor shows for a cell (refilled each time).
    QStringList comboList(int col, int row);
    void doubleClick(int col, int row);
    // Operator: a single click on a cell: the focus comes to the grid (exit
    // handlers as for any control), the cell is selected, then onClickCell.
    void clickCell(int col, int row);

    // The cell editor as the operator types. The first key opens it on the
    // current cell with the cell's text selected, as a field entered from
    // the keyboard is, so the key replaces what the cell held; the keys
    // pass the column's key filter and show in the cell at once. Closing it
    // (Tab, Enter, another cell, the focus leaving the grid) is the edit:
    // onCellEdited when the text differs from what the cell held.
    void type(const QString& chars); // "\b" is Backspace
    bool editing() const { return editing_; }
    void closeEditor();
    // Operator: Tab. The editor closes and the next cell with an editor,
    // along the row and then on the next rows, becomes current; false when
    // there is none after this one (the focus then leaves the grid).
    bool tab();

    std::function<void(int col, int row, bool& allow)> onSelectCell;
    std::function<void(int col, int row, QStringList& items)> onComboList;
    std::function<void(int col, int row)> onCellEdited;
    std::function<void(int col, int row)> onDoubleClick;
    std::function<void(int col, int row)> onClickCell;

private:
    int cols_;
    int rows_;
    std::vector<QString> cells_; // row-major
    std::vector<int> widths_;
    std::vector<Editor> editors_;
    std::vector<KeyFilter> filters_;
    int col_ = 1;
    int row_ = 1;
    bool editing_ = false;
    EditText editor_;
    QString heldBeforeEdit_; // the cell's text when its editor opened
};

} // namespace kit
