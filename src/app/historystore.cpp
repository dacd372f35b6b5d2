/*
 * Deletes, from each of six history tables, the rows whose own date column is earlier than the
 * given day, and returns the number of rows removed from each table, in the order listed.
 */
#include "app/historystore.h"

#include <utility>

namespace app {

std::vector<RowsRemoved> deleteHistoryBefore(db::Connection& conn, const QString& day) {
    static const std::pair<const char*, const char*> tables[] = {
        {"礼品入库记录", "日期"},         {"礼品使用记录", "日期"}, {"挂失记录", "日期"},
        {"口头挂失记录", "口头挂失日期"}, {"流水记录", "日期"},     {"消费记录", "日期"},
    };
    std::vector<RowsRemoved> removed;
    for (const auto& [table, column] : tables) {
        const QString name = QString::fromUtf8(table);
        removed.push_back(
            {name, conn.exec(QStringLiteral("delete from %1 where %2<?").arg(name, QString::fromUtf8(column)), {day})});
    }
    return removed;
}

} // namespace app
