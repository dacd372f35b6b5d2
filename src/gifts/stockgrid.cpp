/*
 * Gives a grid four fixed columns with whole-row selection and keeps its footer showing the total
 * stock: a listener on the grid's query recomputes the footer on every change, and the destructor
 * removes that listener.
 */
#include "gifts/stockgrid.h"

#include "db/error.h"
#include "db/numtext.h"
#include "db/query.h"

namespace gifts {

StockFooter::StockFooter(kit::DataGrid& grid) : grid_(grid) {
    const std::pair<const char*, int> columns[] = {{"礼品名称", 180}, {"单位", 80}, {"数量", 80}, {"需要积分", 90}};
    std::vector<kit::DataGrid::Column> shown;
    for (const auto& [field, width] : columns) shown.push_back({QString::fromUtf8(field), {}, width});
    grid_.setColumns(std::move(shown));
    grid_.rowSelect = true;
    listenerId_ = grid_.query().addListener([this](db::Query::Change) { refresh(); });
    refresh();
}

StockFooter::~StockFooter() { grid_.query().removeListener(listenerId_); }

void StockFooter::refresh() {
    const db::Query& q = grid_.query();
    double sum = 0;
    // A closed query, or one without a 数量 column, gives -1, so the loop adds nothing.
    const int stock = q.active() ? q.result().columnIndex(QStringLiteral("数量")) : -1;
    // The sum waits for the last row of a list read in steps.
    if (!q.complete()) return grid_.setFooter({QString(), QStringLiteral("合计数量"), QString(), QString()});
    for (qsizetype row = 0; stock >= 0 && row < q.fetchedCount(); ++row) {
        try {
            sum += q.result().number(row, stock);
        } catch (const db::Error&) {
            // a stock that is not a number adds nothing
        }
    }
    // For example, stocks 5, 2.5 and one that is not a number give 7.5.
    grid_.setFooter({QString(), QStringLiteral("合计数量"), db::numberText(sum), QString()});
}

} // namespace gifts
