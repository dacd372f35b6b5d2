// The data grid: a table view over the query's result, read in place, with
// sortable titles, a footer strip and the current row of the query.

#include "db/query.h"
#include "kit/datagrid.h"
#include "ui/bindings.h"
#include "ui/style.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMouseEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

constexpr int kSampleRows = 200; // rows measured to fit a column's width

// Ascending sorts are marked ▲ and descending ones ▼, both after a column's title and in the room
// that applyColumns reserves for that mark.
QString sortMark(bool ascending) { return ascending ? QStringLiteral("▲") : QStringLiteral("▼"); }

// The query's result as a table, without a copy: cells are read on demand.
class DataGridModel : public QAbstractTableModel {
public:
    // The constructor loads the columns and the row count at once, so the model has valid sizes
    // before the table is given it.
    explicit DataGridModel(kit::DataGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) { load(); }

    // Returns the row count saved by load or rowsFetched, not the live fetched count, so new rows
    // reach the view only through beginInsertRows or a reset; the table is flat, so child indexes
    // have no rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }

    // Only alignment and display text are served; resultColumns_ maps a shown column to its column
    // in the result, and a column of -1, a row past the result or a cell whose text throws all
    // show as an empty cell.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.column() >= int(columns_.size())) return {};
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignment(columns_[index.column()].align));
        if (role != Qt::DisplayRole) return {};
        const int col = resultColumns_[index.column()];
        const db::Result& r = grid_.query().result();
        if (col < 0 || index.row() >= r.rowCount()) return {};
        try {
            return kit::DataGrid::cellText(r, index.row(), col, columns_[index.column()].yesNo);
        } catch (...) {
            return {};
        }
    }

    // Only the horizontal titles have data, always centred; rows have no titles because the
    // vertical header is hidden.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size())) return {};
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (role != Qt::DisplayRole) return {};
        return title(section);
    }

    // Uses the field name when the title is empty, then adds the sort mark, plus the 1-based level
    // when several levels sort. Example: with levels {column 2 ascending, column 0 descending},
    // section 0 reads "name▼2". A column outside the levels but marked by the grid gets ▲ without
    // a number.
    QString title(int section) const {
        const auto& c = columns_[section];
        QString text = c.title.isEmpty() ? c.field : c.title;
        const auto& levels = grid_.sortLevels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].column != section) continue;
            text += sortMark(levels[i].ascending);
            if (levels.size() > 1) text += QString::number(i + 1);
            return text;
        }
        if (grid_.markedColumn() == section) text += sortMark(true);
        return text;
    }

    // Reads the columns and the row count again (a new result or new columns).
    void load() {
        // resultColumns_ is rebuilt in step with columns_, one entry per shown column, and holds
        // -1 for every column while the query is inactive.
        columns_ = grid_.shownColumns();
        resultColumns_.clear();
        const db::Query& q = grid_.query();
        for (const auto& c : columns_) resultColumns_.push_back(q.active() ? q.result().columnIndex(c.field) : -1);
        rows_ = q.fetchedCount();
    }
    // More rows of the same result were read: they join at the end.
    void rowsFetched() {
        // Fewer rows than before, or other columns, means a different result, so the model is
        // reset; the same count changes nothing. Otherwise only the new rows are inserted: with
        // 100 rows shown and 150 fetched, rows 100 to 149 are added.
        const qsizetype n = grid_.query().fetchedCount();
        if (n < rows_ || columnsChanged()) return reload();
        if (n == rows_) return;
        beginInsertRows({}, int(rows_), int(n - 1));
        // rows_ changes between beginInsertRows and endInsertRows, so the view reads the new count
        // once the insertion ends.
        rows_ = n;
        endInsertRows();
    }
    void reload() {
        // The reset around load makes every view drop the indexes it held into the old result.
        beginResetModel();
        load();
        endResetModel();
    }
    // Whether the grid's columns differ from those shown.
    bool columnsChanged() const {
        // Columns are compared one by one on field, title, width and alignment, so the footer's
        // text or the sort state alone never count as new columns.
        const auto now = grid_.shownColumns();
        if (now.size() != columns_.size()) return true;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i].field != columns_[i].field || now[i].title != columns_[i].title ||
                now[i].width != columns_[i].width || now[i].align != columns_[i].align)
                return true;
        return false;
    }
    void titlesChanged() {
        // Repaints every title, for instance after the sort marks change; with no columns the
        // range 0 to -1 would be invalid, so nothing is emitted.
        if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    }

    const std::vector<kit::DataGrid::Column>& columns() const { return columns_; }
    // Gives -1 when the column's field is not in the result or the query is inactive.
    int resultColumn(int section) const { return resultColumns_[section]; }

private:
    kit::DataGrid& grid_;
    std::vector<kit::DataGrid::Column> columns_;
    std::vector<int> resultColumns_;
    qsizetype rows_ = 0;
};

// The footer row, painted under the columns of the table and scrolled with it.
class FooterBar : public QWidget {
public:
    FooterBar(QTableView* table, QWidget* parent) : QWidget(parent), table_(table) {
        // One text line plus 8 pixels; the footer repaints whenever a column is resized or the
        // table scrolls sideways, because its cells follow the header's positions.
        setFixedHeight(fontMetrics().height() + 8);
        auto repaint = [this] { update(); };
        connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
        connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    }
    // One text per logical column of the header; an empty text leaves its cell free for a wider
    // neighbour.
    QStringList texts;
    std::vector<kit::Align> aligns;
    // An invalid colour means the default totals fill of the palette.
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QHeaderView* header = table_->horizontalHeader();
        // The table and the footer stand side by side in the same box.
        const int x0 = table_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        const QRect strip(x0, 0, table_->viewport()->width(), height());
        // The clip keeps cells scrolled out of the viewport, and the area beside the vertical
        // scroll bar, unpainted.
        p.setClipRect(strip);
        const QColor fill = color.isValid() ? color : totalsFill(palette());
        p.fillRect(strip, fill);
        auto cellAt = [&](int i) {
            return QRect(x0 + header->sectionViewportPosition(i), 0, header->sectionSize(i), height());
        };
        p.setPen(palette().color(QPalette::Mid));
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i)) p.drawRect(cellAt(i).adjusted(0, 0, -1, -1));
        // A figure wider than its column runs on over the empty cells after
        // it, as in a spreadsheet; cut, it would read as another number.
        p.setPen(color.isValid() ? readableOn(palette().color(QPalette::WindowText), fill) : textOn(palette(), fill));
        for (int i = 0; i < header->count() && i < texts.size(); ++i) {
            if (header->isSectionHidden(i) || texts[i].isEmpty()) continue;
            QRect room = cellAt(i).adjusted(3, 0, -3, 0);
            const int needed = p.fontMetrics().horizontalAdvance(texts[i]);
            kit::Align a = i < int(aligns.size()) ? aligns[i] : kit::Align::Center;
            // The cells after this one are walked in visual order, hidden ones skipped, stopping
            // at the first that has its own text. Example: a figure needing 120 pixels in a
            // 74-pixel room grows past an empty 80-pixel cell to 154 and stops. The widened room
            // is filled to cover the grid lines and the figure is left-aligned.
            if (needed > room.width()) {
                for (int j = header->visualIndex(i) + 1; j < header->count() && needed > room.width(); ++j) {
                    const int next = header->logicalIndex(j);
                    if (header->isSectionHidden(next)) continue;
                    if (next < texts.size() && !texts[next].isEmpty()) break;
                    room.setRight(cellAt(next).right() - 3);
                }
                p.fillRect(room.adjusted(-2, 1, 2, -1), fill);
                a = kit::Align::Left;
            }
            // A figure still too wide for the widened room is cut with an ellipsis at its end.
            const QString shown = p.fontMetrics().elidedText(texts[i], Qt::ElideRight, room.width());
            p.drawText(room, int(alignment(a)), shown);
        }
    }

private:
    QTableView* table_;
};

// A click on a column title (press and release on the same title, not a
// drag of a column border).
class TitleClicks : public QObject {
public:
    // Parented to the header, so it is deleted with it; the filter sits on the header's viewport,
    // which receives its mouse events.
    TitleClicks(QHeaderView* header, std::function<void(int)> clicked)
        : QObject(header), header_(header), clicked_(std::move(clicked)) {
        header->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(event);
            // A press counts only with the left button and more than 4 pixels from a section's
            // edge; otherwise pressed_ is -1, so a border drag can never become a click.
            pressed_ = m->button() == Qt::LeftButton && !onBorder(m->position().toPoint())
                           ? header_->logicalIndexAt(m->position().toPoint())
                           : -1;
            pressPos_ = m->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(event);
            const QPoint pos = m->position().toPoint();
            const int section = header_->logicalIndexAt(pos);
            // A click needs a release on the same section that moved less than the drag distance,
            // which tells it from a column drag.
            if (m->button() == Qt::LeftButton && pressed_ >= 0 && section == pressed_ &&
                (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
                clicked_(section);
            pressed_ = -1;
        }
        // The events always pass on, so the header still resizes its columns.
        return false;
    }

private:
    bool onBorder(QPoint pos) const {
        const int section = header_->logicalIndexAt(pos);
        if (section < 0) return false;
        const int left = header_->sectionViewportPosition(section);
        const int right = left + header_->sectionSize(section);
        // Within 4 pixels of either edge of a section counts as its border.
        return pos.x() - left < 4 || right - pos.x() < 4;
    }

    QHeaderView* header_;
    std::function<void(int)> clicked_;
    int pressed_ = -1;
    QPoint pressPos_;
};

// The widest a grid asks to be: the screen's width, less room for the
// window's frame and the rest of its form.
int widestGrid(const QWidget* widget) {
    // Falls back on the primary screen while the widget has none, and on 720 pixels with no screen
    // at all. Example: 1920 pixels available give 1760; 600 give max(480, 440) = 480.
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? std::max(480, screen->availableGeometry().width() - 160) : 720;
}

// Calls back when a widget changes its size.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* widget, std::function<void()> resized) : QObject(widget), resized_(std::move(resized)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The resize is only observed; returning false lets the widget handle it as usual.
        if (event->type() == QEvent::Resize) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

class DataGridBinding : public ControlBinding {
public:
    DataGridBinding(FormWidget& owner, kit::DataGrid& grid, QWidget* parent)
        : ControlBinding(owner, grid), box_(new QWidget(parent)), table_(new QTableView(box_)) {
        auto* layout = new QVBoxLayout(box_);
        // No margins or spacing, so the footer sits directly under the table and FooterBar's
        // offset of the viewport matches the table's columns.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(table_);
        footer_ = new FooterBar(table_, box_);
        layout->addWidget(footer_);

        model_ = new DataGridModel(grid, table_);
        table_->setModel(model_);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->setWordWrap(false);
        table_->setCornerButtonEnabled(false);
        table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Uniform rows: a million of them cost nothing to lay out.
        QHeaderView* rows = table_->verticalHeader();
        // Fixed heights of one text line plus 6 pixels mean no row is ever measured.
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setDefaultSectionSize(table_->fontMetrics().height() + 6);
        rows->setMinimumSectionSize(table_->fontMetrics().height() + 6);
        rows->hide();
        QHeaderView* titles = table_->horizontalHeader();
        // Title clicks are recognised here rather than by the header, whose
        // own clicks would select the column.
        titles->setSectionsClickable(false);
        titles->setHighlightSections(false);
        titles->setSectionResizeMode(QHeaderView::Interactive);
        // A title click reaches the grid's clickTitle through act with the logical section.
        titleClicks_ = new TitleClicks(
            titles, [this](int section) { act([this, section] { this->grid().clickTitle(section); }); });

        QObject::connect(table_, &QTableView::doubleClicked, table_, [this](const QModelIndex& index) {
            act([this, index] { this->grid().doubleClick(index.row()); });
        });
        // The grid's find dialog: Ctrl+F asks for a text and moves to the next
        // row holding it; F3 looks for the same text again.
        auto* find = new QShortcut(QKeySequence::Find, table_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        QObject::connect(find, &QShortcut::activated, table_, [this] {
            bool ok = false;
            // The dialog offers the last text searched for.
            const QString text = QInputDialog::getText(table_, QStringLiteral("查找"), QStringLiteral("查找内容："),
                                                       QLineEdit::Normal, lastFind_, &ok);
            // Cancelling, or an empty text, keeps the previous search text.
            if (!ok || text.isEmpty()) return;
            lastFind_ = text;
            findNext();
        });
        auto* again = new QShortcut(QKeySequence::FindNext, table_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        QObject::connect(again, &QShortcut::activated, table_, [this] { findNext(); });
        // Must follow setModel, which gives the table the selection model this connects to.
        connectSelection();

        // The id is kept so detach can remove the listener.
        listener_ = grid.query().addListener([this](db::Query::Change change) { queryChanged(change); });
        owner.watchKeys(table_->viewport(), &grid);
        owner.registerWidget(&grid, table_, true);
        // Every resize of the viewport shares its width among the columns again.
        new ResizeWatch(table_->viewport(), [this] { fitColumns(); });
        applyColumns();
    }
    // Detaching in the destructor keeps the query from calling back into a destroyed binding.
    ~DataGridBinding() override { detach(); }

    kit::DataGrid& grid() const { return static_cast<kit::DataGrid&>(control_); }
    QWidget* widget() const override { return box_; }

    void detach() override {
        // A listener of 0 means none, so detach can be called more than once.
        if (listener_) grid().query().removeListener(listener_);
        listener_ = 0;
    }

    void refresh() override {
        if (const int rows = grid().visibleRows; rows > 0) {
            // Minimum height is the title row, the requested rows, the frame on both sides and a
            // horizontal scroll bar. Example: a 24-pixel header, 10 rows of 22, a 1-pixel frame
            // and a 16-pixel bar give 262.
            const int height = table_->horizontalHeader()->sizeHint().height() +
                               rows * table_->verticalHeader()->defaultSectionSize() + 2 * table_->frameWidth() +
                               table_->horizontalScrollBar()->sizeHint().height();
            if (table_->minimumHeight() != height) table_->setMinimumHeight(height);
        }
        table_->setSelectionBehavior(grid().rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        // New columns reset the model and fit the widths again; otherwise only the titles repaint,
        // for sort marks that may have changed.
        if (model_->columnsChanged()) {
            model_->reload();
            applyColumns();
        } else {
            model_->titlesChanged();
        }
        footer_->texts = grid().footer();
        footer_->color = colorByName(grid().footerColor);
        footer_->aligns.clear();
        for (const auto& c : model_->columns()) footer_->aligns.push_back(c.align);
        // The footer shows only when the grid has footer texts.
        footer_->setVisible(!grid().footer().isEmpty());
        footer_->update();
        followCurrentRow();
    }

private:
    void findNext() {
        // F3 before any search does nothing.
        if (lastFind_.isEmpty()) return;
        act([this] { grid().findNext(lastFind_); });
    }

    void connectSelection() {
        QObject::connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, table_,
                         [this](const QModelIndex& current) {
                             // Changes made while the owner is refreshing, such as those
                             // followCurrentRow makes under the guard in queryChanged, are not
                             // sent back to the grid; neither is a move to the query's current
                             // row.
                             if (!current.isValid() || owner_.refreshing()) return;
                             if (current.row() == grid().query().recNo()) return;
                             act([this, row = current.row()] { grid().selectRow(row); });
                         });
    }

    void queryChanged(db::Query::Change change) {
        // A detached owner ignores the query's changes.
        if (!owner_.attached()) return;
        FormWidget::Refreshing guard(owner_);
        // A moved row only moves the current index, and more fetched rows are only appended; any
        // other change resets the model.
        if (change == db::Query::Change::RowMoved) {
            followCurrentRow();
            return;
        }
        if (change == db::Query::Change::RowsFetched) {
            model_->rowsFetched();
            return;
        }
        // Tested before reload, which copies the new columns, after which no difference would be
        // seen.
        const bool newColumns = model_->columnsChanged();
        model_->reload();
        // Widths are fitted again only for a newly opened query or new columns, so a refresh keeps
        // the user's widths.
        if (change == db::Query::Change::Opened || newColumns) applyColumns();
        model_->titlesChanged();
        followCurrentRow();
    }

    void followCurrentRow() {
        const db::Query& q = grid().query();
        QItemSelectionModel* sel = table_->selectionModel();
        // An inactive or empty query has no current row, so the table loses its current index.
        if (!q.active() || q.isEmpty()) {
            sel->clearCurrentIndex();
            return;
        }
        const int row = int(q.recNo());
        // Keeps the current column, or column 0 when there is none, whose column is -1.
        const int column = std::max(0, table_->currentIndex().column());
        const QModelIndex index = model_->index(row, column);
        // Already current: no reselection and no scrolling.
        if (table_->currentIndex() == index) return;
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        // With rowSelect the whole row is selected, not just the cell.
        if (grid().rowSelect) flags |= QItemSelectionModel::Rows;
        sel->setCurrentIndex(index, flags);
        table_->scrollTo(index);
    }

    // Column widths: given ones, or fitted to the title and the first rows.
    void applyColumns() {
        QHeaderView* titles = table_->horizontalHeader();
        const QFontMetrics body = table_->fontMetrics();
        const QFontMetrics head = titles->fontMetrics();
        const db::Query& q = grid().query();
        const auto& columns = model_->columns();
        int total = 0;
        for (int i = 0; i < int(columns.size()); ++i) {
            int width = columns[i].width;
            // A width of 0 or less is fitted: the title with room for a sort mark and a level
            // digit plus 16 pixels, widened to the longest text of the first kSampleRows fetched
            // rows plus 12, and capped at 400. A given width is used as it stands.
            if (width <= 0) {
                width = head.horizontalAdvance(model_->title(i) + QStringLiteral("▲") + QStringLiteral("9")) + 16;
                const int col = model_->resultColumn(i);
                if (col >= 0) {
                    const qsizetype n = std::min<qsizetype>(q.fetchedCount(), kSampleRows);
                    for (qsizetype r = 0; r < n; ++r) {
                        try {
                            width = std::max(width, body.horizontalAdvance(q.result().text(r, col)) + 12);
                        } catch (...) {
                        }
                    }
                }
                width = std::min(width, 400);
            }
            titles->resizeSection(i, width);
            total += width;
        }
        natural_.clear();
        // The widths are read back from the header, which may have clamped them to its minimum
        // section size.
        for (int i = 0; i < int(columns.size()); ++i) natural_.push_back(titles->sectionSize(i));
        fitColumns();
        // The grid asks for room to show its columns, within the screen; a
        // wider list scrolls.
        const int wanted = total + 2 * table_->frameWidth() + table_->verticalScrollBar()->sizeHint().width();
        table_->setMinimumWidth(std::min(wanted, widestGrid(table_)));
    }

    // Columns narrower together than the grid share its width by their own
    // widths (a maximised list fills the screen); wider ones scroll.
    void fitColumns() {
        int total = 0;
        for (int w : natural_) total += w;
        const int room = table_->viewport()->width();
        if (total <= 0 || room <= 0) return;
        QHeaderView* titles = table_->horizontalHeader();
        const int count = std::min(int(natural_.size()), titles->count());
        int used = 0;
        for (int i = 0; i < count; ++i) {
            int width = natural_[i];
            // The last column takes the remainder so the sum is exactly the room despite integer
            // division. Example: natural widths 100 and 200 in 450 pixels give 100 × 450 / 300 =
            // 150, and the last takes 450 − 150 = 300; when the columns are wider than the room,
            // their natural widths return.
            if (total < room) width = i + 1 == count ? room - used : natural_[i] * room / total;
            // Resizing only changed sections avoids needless sectionResized signals, each of which
            // repaints the footer.
            if (titles->sectionSize(i) != width) titles->resizeSection(i, width);
            used += width;
        }
    }

    std::vector<int> natural_; // the columns' own widths
    QString lastFind_;
    QWidget* box_;
    QTableView* table_;
    FooterBar* footer_;
    DataGridModel* model_;
    // Owned by the header, as its QObject parent.
    TitleClicks* titleClicks_ = nullptr;
    int listener_ = 0;
};

} // namespace

std::unique_ptr<ControlBinding> bindDataGrid(FormWidget& owner, kit::DataGrid& grid, QWidget* parent) {
    // The box is parented to the given parent, so the widgets live with the form while the caller
    // owns the binding.
    return std::make_unique<DataGridBinding>(owner, grid, parent);
}

} // namespace ui
