/*
 * Keeps a grid's texts in one row-major vector at index row * colCount + col, beside per-column
 * widths, editors and key filters, with a current cell that starts at (1, 1). Operator calls go
 * through selectCell, which asks onSelectCell. Edits arrive whole through editCell, or key by key
 * through type, in which case closeEditor reports onCellEdited when the text changed. setCell is
 * the program's own path and fires no event.
 */
#include "kit/stringgrid.h"

#include "kit/form.h"

namespace kit {

StringGrid::StringGrid(Form& form, QString name, int cols, int rows)
    : Control(form, std::move(name)), cols_(0), rows_(0) {
    // The grid starts at 0 by 0, so these setters size the cell vector and every per-column vector
    // together.
    setColCount(cols);
    setRowCount(rows);
}

void StringGrid::setColCount(int n) {
    // The vector is rebuilt rather than resized because the row stride changes: going from 3 to 2
    // columns with 2 rows, cell (1, 1) moves from index 4 to index 3, and columns beyond the
    // smaller count are dropped.
    std::vector<QString> cells(std::size_t(n) * rows_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(n, cols_); ++c) cells[std::size_t(r) * n + c] = cells_[std::size_t(r) * cols_ + c];
    cells_ = std::move(cells);
    cols_ = n;
    // New columns get width 64, a text editor and no key filter; removed columns lose their
    // settings.
    widths_.resize(n, 64);
    editors_.resize(n, Editor::Text);
    filters_.resize(n, KeyFilter::Any);
    changed();
}

void StringGrid::setRowCount(int n) {
    // A plain resize is enough here, because rows are stored one after another and earlier rows
    // keep their indices.
    cells_.resize(std::size_t(n) * cols_);
    rows_ = n;
    // The current row moves to the last row but never above fixedRows: 5 rows leave row 4, and 0
    // rows leave fixedRows.
    if (row_ >= rows_) row_ = std::max(fixedRows, rows_ - 1);
    changed();
}

QString StringGrid::cell(int col, int row) const {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return {};
    return cells_[std::size_t(row) * cols_ + col];
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_) return;
    // The program's own text replaces an open editor's.
    if (editing_ && col == col_ && row == row_ && text != editor_.text()) editing_ = false;
    // An editor closed just above fires no onCellEdited later, because closeEditor then finds
    // editing_ false.
    cells_[std::size_t(row) * cols_ + col] = text;
    changed();
}

void StringGrid::clearColumn(int col) {
    for (int r = fixedRows; r < rows_; ++r) setCell(col, r, QString());
}

void StringGrid::setColWidth(int col, int px) {
    if (col >= 0 && col < cols_) widths_[col] = px;
    changed();
}

int StringGrid::colWidth(int col) const { return col >= 0 && col < cols_ ? widths_[col] : 0; }

void StringGrid::setEditor(int col, Editor e) {
    if (col >= 0 && col < cols_) editors_[col] = e;
}

StringGrid::Editor StringGrid::editor(int col) const {
    if (col < fixedCols || col >= cols_) return Editor::None;
    return editors_[col];
}

KeyFilter StringGrid::keyFilter(int col) const { return col >= 0 && col < cols_ ? filters_[col] : KeyFilter::Any; }

void StringGrid::setKeyFilter(int col, KeyFilter f) {
    if (col >= 0 && col < cols_) filters_[col] = f;
}

bool StringGrid::selectCell(int col, int row) {
    if (col < fixedCols || col >= cols_ || row < fixedRows || row >= rows_) return false;
    // Leaving the cell closes its editor, and so fires onCellEdited, even when onSelectCell then
    // refuses the move.
    if (col != col_ || row != row_) closeEditor();
    bool allow = true;
    if (onSelectCell) form().run([&] { onSelectCell(col, row, allow); });
    if (!allow) return false;
    col_ = col;
    row_ = row;
    changed();
    return true;
}

QStringList StringGrid::comboList(int col, int row) {
    QStringList items;
    if (onComboList) form().run([&] { onComboList(col, row, items); });
    return items;
}

bool StringGrid::editCell(int col, int row, const QString& text) {
    if (!enabled() || editor(col) == Editor::None || row < fixedRows || row >= rows_) return false;
    if (!(col == col_ && row == row_) && !selectCell(col, row)) return false;
    editing_ = false; // the whole text is replaced: what was typed before is this edit's
    if (editor(col) == Editor::Combo) comboList(col, row); // opening the editor refills its list
    QString accepted;
    for (QChar ch : text)
        if (keyAccepted(keyFilter(col), ch)) accepted.append(ch);
    setCell(col, row, accepted);
    // This fires even when the new text equals the old one, unlike closeEditor.
    if (onCellEdited) form().run([&] { onCellEdited(col, row); });
    return true;
}

void StringGrid::clickCell(int col, int row) {
    if (!enabled() || col < fixedCols || col >= cols_ || row < fixedRows || row >= rows_) return;
    // The click brings the focus first; a field that keeps it stops the click.
    if (!focused() && (!form().setFocus(this) || !focused())) return;
    if (!(col == col_ && row == row_) && !selectCell(col, row)) return;
    if (onClickCell) form().run([&] { onClickCell(col, row); });
}

void StringGrid::type(const QString& chars) {
    form().run([&] {
        for (QChar ch : chars) {
            if (!enabled() || editor(col_) == Editor::None || row_ < fixedRows || row_ >= rows_) return;
            // A rejected character neither opens the editor nor changes the cell.
            if (!keyAccepted(keyFilter(col_), ch)) continue;
            if (!editing_) {
                if (editor(col_) == Editor::Combo) comboList(col_, row_);
                // The first accepted key opens the editor with the whole text selected, so that
                // key replaces the text; later keys edit the editor's text, which is copied into
                // the cell after each key.
                heldBeforeEdit_ = cell(col_, row_);
                editor_.setText(heldBeforeEdit_);
                editor_.selectAll();
                editing_ = true;
            }
            editor_.key(ch);
            setCell(col_, row_, editor_.text());
        }
    });
}

void StringGrid::closeEditor() {
    if (!editing_) return;
    editing_ = false;
    if (cell(col_, row_) != heldBeforeEdit_ && onCellEdited) {
        const int col = col_, row = row_;
        form().run([&] { onCellEdited(col, row); });
    }
}

bool StringGrid::tab() {
    closeEditor();
    // The search goes right of the current cell, then through each later row from fixedCols: with
    // 4 columns and fixedCols 1, the next cell tried after (3, 2) is (1, 3).
    for (int row = row_, col = col_ + 1; row < rows_; ++row, col = fixedCols) {
        for (; col < cols_; ++col) {
            if (editor(col) == Editor::None) continue;
            selectCell(col, row); // refused: the current cell stays, and so does the focus
            return true;
        }
    }
    return false;
}

void StringGrid::doubleClick(int col, int row) {
    if (onDoubleClick) form().run([&] { onDoubleClick(col, row); });
}

} // namespace kit
