#include "kit/gridexport.h"

#include "db/query.h"
#include "kit/datagrid.h"
#include "kit/savechoice.h"

#include <QDir>

namespace kit {

bool isDateField(const QString& field) {
    return field.contains(QStringLiteral("日期")) || field.contains(QStringLiteral("时间")) ||
           field == QStringLiteral("生日");
}

std::vector<FileFilter> exportFilters() {
    return {{QStringLiteral("文本"), QStringLiteral("*.TXT")},
            {QStringLiteral("CSV"), QStringLiteral("*.CSV")},
            {QStringLiteral("HTLM"), QStringLiteral("*.HTM")},
            {QStringLiteral("RTF"), QStringLiteral("*.RTF")},
            {QStringLiteral("XLS"), QStringLiteral("*.XLS")}};
}

ExportTable exportTable(const DataGrid& grid) {
    const db::Query& query = grid.query();
    const db::Result& result = query.result();
    ExportTable table;
    std::vector<std::pair<int, bool>> fields; // result column, yes/no
    std::vector<bool> dates;
    for (const DataGrid::Column& c : grid.shownColumns()) {
        table.titles << c.title;
        fields.emplace_back(result.columnIndex(c.field), c.yesNo);
        dates.push_back(isDateField(c.field));
    }
    table.isDateColumn = [dates = std::move(dates)](int col) { return dates[size_t(col)]; };
    table.rows = query.recordCount();
    // The file holds what the grid shows.
    table.cell = [&result, fields](qsizetype row, int col) {
        const auto& [f, yesNo] = fields[size_t(col)];
        return DataGrid::cellText(result, row, f, yesNo);
    };
    // A number is what the database holds as one (points, amounts, ratios,
    // quantities); a text column keeps its texts, "000123" included.
    table.isNumber = [&result, fields = std::move(fields)](qsizetype row, int col) {
        const auto& [f, yesNo] = fields[size_t(col)];
        if (f < 0 || yesNo) return false;
        const db::CellType type = result.type(row, f);
        return type == db::CellType::Real || type == db::CellType::Integer;
    };
    return table;
}

void exportGrid(Shell& shell, const DataGrid& grid, const QString& defaultName, const QString& doneMessage,
                const QString& doneCaption) {
    FileDialog dialog;
    dialog.defaultName = defaultName;
    dialog.filters = exportFilters();
    dialog.selectedFilter = int(ExportFormat::Xls);
    const auto choice =
        chooseSaveFile(shell, dialog, [](const FileChoice& c) { return withExportExtension(c.path, c.filter); });
    if (!choice) return;
    const QString path = choice->path;
    const int type = choice->filter;
    // Every row goes into the file; a cancelled read writes nothing.
    if (!grid.readAllRows()) return;
    // Writing a million rows takes seconds: progress as the rows are read
    // (a writer may read some of them again). A cancel stops the writer
    // before its file replaces anything.
    struct Cancelled {};
    auto progress = shell.beginProgress(QStringLiteral("导出数据"), QStringLiteral("正在导出数据……"), true);
    ExportTable table = exportTable(grid);
    table.cell = [cell = table.cell, rows = table.rows, &progress, lastRow = qsizetype(-1)](qsizetype row,
                                                                                              int col) mutable {
        if (row != lastRow) {
            lastRow = row;
            if (row % 256 == 0 && !progress->step(row, rows)) throw Cancelled{};
        }
        return cell(row, col);
    };
    try {
        writeExportFile(exportFormatForType(type), table, path);
        progress.reset(); // the dialog goes before the message comes
    } catch (const Cancelled&) {
        return;
    } catch (const ExportError& e) {
        progress.reset();
        shell.message(
            QStringLiteral("导出数据失败！\n文件：%1\n原因：%2").arg(QDir::toNativeSeparators(e.path()), e.reason()),
            QStringLiteral("错误"), Icon::Error);
        return;
    }
    shell.message(doneMessage, doneCaption, Icon::Information);
}

} // namespace kit
