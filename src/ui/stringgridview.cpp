// The string grid: a table over the kit's cells with grey fixed rows and
// columns and a cell editor per column (plain text with the column's key
// filter, or an editable combo box whose list is asked for each time).

#include "kit/edittext.h"
#include "kit/stringgrid.h"
#include "ui/bindings.h"
#include "ui/style.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTableView>
#include <QValidator>

namespace ui {

namespace {

class StringGridModel : public QAbstractTableModel {
public:
    StringGridModel(kit::StringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    bool fixed(const QModelIndex& index) const {
        return index.row() < grid_.fixedRows || index.column() < grid_.fixedCols;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        if (fixed(index)) return Qt::ItemIsEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (grid_.editor(index.column()) != kit::StringGrid::Editor::None) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= grid_.rowCount() || index.column() >= grid_.colCount()) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return grid_.cell(index.column(), index.row());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(fixed(index) ? Qt::Alignment(Qt::AlignCenter) : alignment(grid_.cellAlign));
        case Qt::BackgroundRole:
            // The fixed cells in the colour of buttons, as the desktop has it.
            if (fixed(index)) return QApplication::palette().color(QPalette::Button);
            return {};
        default:
            return {};
        }
    }

    // Shows the kit's cells again; a new size resets the table.
    void refresh() {
        if (rows_ != grid_.rowCount() || cols_ != grid_.colCount()) {
            beginResetModel();
            rows_ = grid_.rowCount();
            cols_ = grid_.colCount();
            endResetModel();
        } else if (rows_ > 0 && cols_ > 0) {
            emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        }
    }

private:
    kit::StringGrid& grid_;
    int rows_ = 0;
    int cols_ = 0;
};

// Keeps out of a cell editor the characters its column's key filter refuses,
// however they come: typed, pasted or committed by an input method.
class KeyFilterValidator : public QValidator {
public:
    KeyFilterValidator(kit::KeyFilter filter, QObject* parent) : QValidator(parent), filter_(filter) {}
    State validate(QString& input, int& pos) const override {
        const QString kept = kit::acceptedText(filter_, input, false);
        if (kept != input) {
            pos -= int(input.left(pos).size() - kit::acceptedText(filter_, input.left(pos), false).size());
            input = kept;
        }
        return Acceptable;
    }

private:
    kit::KeyFilter filter_;
};

class StringGridBinding;

class CellEditors : public QStyledItemDelegate {
public:
    CellEditors(StringGridBinding& binding, QObject* parent) : QStyledItemDelegate(parent), binding_(binding) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    // Tab in an open editor is the form's Tab (the grid's next editable
    // cell), not the table's own move to the next item.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StringGridBinding& binding_;
};

class StringGridBinding : public ControlBinding {
public:
    StringGridBinding(FormWidget& owner, kit::StringGrid& grid, QWidget* parent)
        : ControlBinding(owner, grid), table_(new QTableView(parent)) {
        model_ = new StringGridModel(grid, table_);
        table_->setModel(model_);
        connectSelection();
        table_->setItemDelegate(new CellEditors(*this, table_));
        table_->horizontalHeader()->hide();
        table_->verticalHeader()->hide();
        table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->setWordWrap(false);
        // Editing starts on the cell the operator moves to, so no typed key is
        // lost; a click on the current cell opens its editor at once (the
        // table's own way waits for a double click, and keys typed meanwhile
        // would be lost).
        table_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        QObject::connect(table_, &QTableView::clicked, table_, [this](const QModelIndex& index) {
            if (!editor_ && index == table_->currentIndex() && (model_->flags(index) & Qt::ItemIsEditable))
                table_->edit(index);
        });
        QObject::connect(table_, &QTableView::doubleClicked, table_, [this](const QModelIndex& index) {
            act([this, index] { this->grid().doubleClick(index.column(), index.row()); });
        });
        QObject::connect(table_, &QTableView::clicked, table_, [this](const QModelIndex& index) {
            if (model_->fixed(index)) return;
            act([this, index] { this->grid().clickCell(index.column(), index.row()); });
        });
        owner.watchKeys(table_->viewport(), &grid);
    }
    kit::StringGrid& grid() const { return static_cast<kit::StringGrid&>(control_); }
    QWidget* widget() const override { return table_; }

    void refresh() override {
        const kit::StringGrid& g = grid();
        model_->refresh();
        table_->setSelectionBehavior(g.rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        table_->verticalHeader()->setDefaultSectionSize(g.defaultRowHeight);
        int total = 0;
        for (int c = 0; c < g.colCount(); ++c) {
            if (g.colWidth(c) > 0 && table_->columnWidth(c) != g.colWidth(c)) table_->setColumnWidth(c, g.colWidth(c));
            total += table_->columnWidth(c);
        }
        // Wide enough to show every column beside the vertical scroll bar.
        table_->setMinimumWidth(total + 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width() +
                                table_->verticalHeader()->width());
        fitReadOnlyTable();
        followCurrentCell();
    }

    // A table of figures nobody types into (under a chart, say) is no
    // taller than its rows: its box gives the rest of the room to others.
    void fitReadOnlyTable() {
        const kit::StringGrid& g = grid();
        for (int c = 0; c < g.colCount(); ++c)
            if (g.editor(c) != kit::StringGrid::Editor::None) return;
        int height = 2 * table_->frameWidth();
        if (!table_->horizontalHeader()->isHidden()) height += table_->horizontalHeader()->sizeHint().height();
        for (int r = 0; r < g.rowCount(); ++r) height += table_->rowHeight(r);
        table_->setMaximumHeight(height + table_->horizontalScrollBar()->sizeHint().height());
        QSizePolicy policy = table_->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Maximum);
        table_->setSizePolicy(policy);
    }

    // The editor's text reaches the kit as the operator's edit of the cell,
    // once: a text the cell already holds is no new edit.
    void commit(int col, int row, const QString& text) {
        if (owner_.refreshing() || !owner_.attached() || text == grid().cell(col, row)) return;
        // An editor that closes because the focus went elsewhere leaves the
        // focus there: the widget that got it tells the form.
        QWidget* now = QApplication::focusWidget();
        const bool leaving = !now || (now != table_ && !table_->isAncestorOf(now));
        QPointer<FormWidget> owner(&owner_);
        owner_.call(
            [this, col, row, text] {
                if (text != grid().cell(col, row)) grid().editCell(col, row, text);
            },
            leaving ? FormWidget::FocusFollows::Widget : FormWidget::FocusFollows::Kit);
        if (owner) owner_.refreshBinding(*this);
    }
    void editorOpened(QWidget* editor, const QModelIndex& index) {
        editor_ = editor;
        editorIndex_ = index;
    }
    void flushEdit() override {
        if (!editor_ || !editorIndex_.isValid()) return;
        const QString text = editorText(editor_);
        const int col = editorIndex_.column(), row = editorIndex_.row();
        if (text != grid().cell(col, row)) grid().editCell(col, row, text);
    }
    static QString editorText(const QWidget* editor) {
        if (auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
        if (auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
        return {};
    }
    // Tab, from the table or its open editor: the editor's text goes to the
    // kit first (as before any action), then the form moves on.
    void tab() {
        QPointer<FormWidget> owner(&owner_);
        owner_.call([this] {
            kit::Form& form = grid().form();
            if (form.focused() != &grid()) form.moveFocusTo(grid());
            if (form.focused() == &grid()) form.pressTab();
        });
        if (owner) owner_.refreshBinding(*this);
    }
    bool navigated(QWidget*, int key) override {
        if (key != Qt::Key_Tab) return false;
        tab();
        return true;
    }
    QStringList comboList(int col, int row) {
        QStringList items;
        owner_.call([&] { items = grid().comboList(col, row); });
        return items;
    }

private:
    void connectSelection() {
        QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, table_,
                         [this](const QModelIndex& current) {
                             if (!current.isValid() || owner_.refreshing()) return;
                             if (current.column() == grid().col() && current.row() == grid().row()) return;
                             if (model_->fixed(current)) {
                                 owner_.refreshBinding(*this);
                                 return;
                             }
                             act([this, current] { grid().selectCell(current.column(), current.row()); });
                         });
    }

    void followCurrentCell() {
        const kit::StringGrid& g = grid();
        const QModelIndex index = model_->index(g.row(), g.col());
        if (!index.isValid() || table_->currentIndex() == index) return;
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (g.rowSelect) flags |= QItemSelectionModel::Rows;
        table_->selectionModel()->setCurrentIndex(index, flags);
    }

    QTableView* table_;
    StringGridModel* model_;
    QPointer<QWidget> editor_;
    QPersistentModelIndex editorIndex_;
};

QWidget* CellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    kit::StringGrid& grid = binding_.grid();
    const int col = index.column();
    switch (grid.editor(col)) {
    case kit::StringGrid::Editor::None:
        return nullptr;
    case kit::StringGrid::Editor::Text: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setValidator(new KeyFilterValidator(grid.keyFilter(col), line));
        binding_.editorOpened(line, index);
        return line;
    }
    case kit::StringGrid::Editor::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFrame(false);
        combo->addItems(binding_.comboList(col, index.row()));
        combo->setValidator(new KeyFilterValidator(grid.keyFilter(col), combo));
        binding_.editorOpened(combo, index);
        return combo;
    }
    }
    return nullptr;
}

// Also called while the editor is open whenever the grid's cells are shown
// again: an editor already showing the cell's text keeps its caret and
// selection (the whole text, selected as it opened, so the first key
// replaces it); a text the program put in the cell is shown selected.
void CellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = binding_.grid().cell(index.column(), index.row());
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (line->text() == text) return;
        line->setText(text);
        line->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentText() == text) return;
        combo->setCurrentIndex(combo->findText(text));
        combo->setEditText(text);
        if (QLineEdit* line = combo->lineEdit()) line->selectAll();
    }
}

bool CellEditors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            binding_.tab();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void CellEditors::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    if (!qobject_cast<QLineEdit*>(editor) && !qobject_cast<QComboBox*>(editor)) return;
    binding_.commit(index.column(), index.row(), StringGridBinding::editorText(editor));
}

} // namespace

std::unique_ptr<ControlBinding> bindStringGrid(FormWidget& owner, kit::StringGrid& grid, QWidget* parent) {
    return std::make_unique<StringGridBinding>(owner, grid, parent);
}

} // namespace ui
