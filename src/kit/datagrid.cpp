#include "kit/datagrid.h"

#include "db/query.h"
#include "db/schema.h"
#include "kit/form.h"
#include "kit/shell.h"

#include <QElapsedTimer>

#include <algorithm>

namespace kit {

DataGrid::DataGrid(Form& form, QString name, db::Query& query)
    : Control(form, std::move(name)), query_(query), self_(std::make_shared<DataGrid*>(this)) {
    query_.beginSteps(kFirstScreenRows);
    listenerId_ = query_.addListener([this](db::Query::Change change) {
        if (!query_.complete()) scheduleStep();
        if (change == db::Query::Change::Opened && !sortLevels_.empty()) {
            // A new result is shown in the order the titles ask for; without
            // every row it stays in its own order and the marks go.
            if (!readAllRows()) sortLevels_.clear();
            applySort();
            return;
        }
        changed();
        if (change == db::Query::Change::RowMoved && onRowChanged) this->form().run(onRowChanged);
    });
    if (!query_.complete()) scheduleStep();
}

DataGrid::~DataGrid() {
    query_.removeListener(listenerId_);
    query_.endSteps();
}

void DataGrid::scheduleStep() {
    if (stepScheduled_) return;
    stepScheduled_ = true;
    std::weak_ptr<DataGrid*> alive = self_;
    form().shell().singleShot(0, [alive] {
        if (auto grid = alive.lock()) (*grid)->step();
    });
}

void DataGrid::formShown() {
    if (query_.active() && !query_.complete()) scheduleStep();
}

void DataGrid::step() {
    stepScheduled_ = false;
    // A dialog kept for the whole run reads nothing while it is closed; it
    // goes on when it is shown again.
    if (form().isClosing()) return;
    // A step takes a few hundredths of a second at most: typing and clicks
    // between steps are served at once.
    QElapsedTimer clock;
    clock.start();
    form().run([&] {
        do {
            query_.fetchMore(stepRows, std::max<qint64>(0, stepMs - clock.elapsed()));
        } while (!query_.complete() && clock.elapsed() < stepMs);
        // A search step may have found no row (and nobody heard of it): the
        // next step is asked for here.
        if (!query_.complete()) scheduleStep();
    });
}

bool DataGrid::readAllRows() const {
    if (query_.complete()) return true;
    const auto progress =
        form().shell().beginProgress(QStringLiteral("读取记录"), QStringLiteral("正在读取列表的全部记录……"), true);
    while (!query_.complete()) {
        query_.fetchMore(stepRows);
        if (!query_.complete() && !progress->step(query_.fetchedCount(), 0)) return false;
    }
    return true;
}

void DataGrid::setColumns(std::vector<Column> columns) {
    columns_ = std::move(columns);
    sortLevels_.clear();
    marked_ = -1;
    changed();
}

std::vector<DataGrid::Column> DataGrid::shownColumns() const {
    std::vector<Column> out = columns_;
    if (out.empty())
        for (const QString& name : query_.result().columnNames()) out.push_back(Column{name, name});
    for (Column& c : out) {
        if (c.title.isEmpty()) c.title = c.field;
        if (db::isYesNoColumn(c.field)) c.yesNo = true;
    }
    return out;
}

QString DataGrid::cellText(const db::Result& result, qsizetype row, int resultColumn, bool yesNo) {
    if (resultColumn < 0) return QString();
    if (yesNo) return result.yesNo(row, resultColumn) ? QStringLiteral("是") : QStringLiteral("否");
    return result.text(row, resultColumn);
}

void DataGrid::setFooter(QStringList texts) {
    footer_ = std::move(texts);
    changed();
}

void DataGrid::clickTitle(int shownColumn) {
    const auto cols = shownColumns();
    if (shownColumn < 0 || shownColumn >= int(cols.size())) return;
    switch (titleClick) {
    case TitleClick::None:
        return;
    case TitleClick::MarkOnly:
        marked_ = shownColumn;
        changed();
        return;
    case TitleClick::Sort: {
        std::vector<SortLevel> levels = sortLevels_;
        auto it =
            std::find_if(levels.begin(), levels.end(), [&](const SortLevel& l) { return l.column == shownColumn; });
        if (it != levels.end())
            it->ascending = !it->ascending;
        else
            levels.push_back(SortLevel{shownColumn, true});
        form().run([this, levels] {
            // A cancelled sort leaves the rows and the marks as they were.
            if (!readAllRows()) return;
            sortLevels_ = levels;
            applySort();
        });
        return;
    }
    }
}

void DataGrid::applySort() {
    if (query_.active()) {
        const auto cols = shownColumns();
        // Stable sorts from the least to the most significant level give the
        // order of all levels at once.
        for (auto it = sortLevels_.rbegin(); it != sortLevels_.rend(); ++it) {
            if (it->column >= int(cols.size())) continue; // a new result with fewer columns
            const int col = query_.result().columnIndex(cols[it->column].field);
            if (col >= 0) query_.sortBy(col, it->ascending);
        }
    }
    changed();
}

void DataGrid::selectRow(qsizetype row) {
    if (!query_.active() || row < 0 || row >= query_.fetchedCount()) return;
    query_.moveTo(row);
}

void DataGrid::doubleClick(qsizetype row) {
    selectRow(row);
    if (onDoubleClick) form().run(onDoubleClick);
}

qsizetype DataGrid::find(const QString& text, int shownColumn) {
    if (text.isEmpty() || query_.isEmpty() || !readAllRows()) return -1;
    const qsizetype n = query_.fetchedCount();
    const auto cols = shownColumns();
    std::vector<std::pair<int, bool>> fields; // result column, yes/no
    for (int i = 0; i < int(cols.size()); ++i)
        if (shownColumn < 0 || shownColumn == i)
            fields.emplace_back(query_.result().columnIndex(cols[i].field), cols[i].yesNo);
    const db::Result& r = query_.result();
    for (qsizetype step = 1; step <= n; ++step) {
        const qsizetype row = (query_.recNo() + step) % n;
        for (const auto& [f, yesNo] : fields) {
            // The text the grid shows is what the operator searches.
            if (f >= 0 && cellText(r, row, f, yesNo).contains(text, Qt::CaseInsensitive)) {
                query_.moveTo(row);
                return row;
            }
        }
    }
    return -1;
}

void DataGrid::findNext(const QString& text) {
    if (text.isEmpty()) return;
    form().run([&] {
        if (!readAllRows()) return; // a cancelled find does nothing
        if (find(text) < 0)
            form().shell().message(QStringLiteral("找不到“%1”。").arg(text), QStringLiteral("查找"), Icon::Information);
    });
}

} // namespace kit
