#pragma once
// A list's rows as the export writers read them, every column as the
// grid's export gives it: the cell's text, a number where the database holds
// one (one look at the cell's type, as the grid asks).

#include "db/result.h"
#include "kit/export.h"

namespace bench {

inline kit::ExportTable exportTableOf(const db::Result& all) {
    kit::ExportTable table;
    table.titles = all.columnNames();
    table.rows = all.rowCount();
    table.cell = [&all](qsizetype r, int c) { return all.text(r, c); };
    table.isNumber = [&all](qsizetype r, int c) {
        const db::CellType type = all.type(r, c);
        return type == db::CellType::Real || type == db::CellType::Integer;
    };
    return table;
}

} // namespace bench
