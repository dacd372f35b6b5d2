#pragma once
// Clearing old history: the six history tables, each by its own date column.

#include "db/connection.h"

#include <QString>
#include <vector>

namespace app {

struct RowsRemoved {
    QString table;
    qint64 rows;
};

// Deletes the rows dated before day (ISO text; the day itself stays) from
// every history table, inside the caller's transaction.
std::vector<RowsRemoved> deleteHistoryBefore(db::Connection& conn, const QString& day);

} // namespace app
