#pragma once
// The "EXCEL" button of the list screens: asks for a file and a type, and
// writes every row of a grid's current result to it with the grid's columns.

#include "kit/export.h"
#include "kit/shell.h"

#include <QString>
#include <vector>

namespace kit {

class DataGrid;

// The file types of the export dialog, in the order of ExportFormat.
std::vector<FileFilter> exportFilters();

// Whether a column of this name holds dates or times (日期, 起用日期,
// 口头挂失时间, 生日, ...): the workbook writes them as date cells.
bool isDateField(const QString& field);

// The grid's current result (in its current order) with its shown columns,
// read in place.
ExportTable exportTable(const DataGrid& grid);

// Opens the save dialog with the five types (the workbook preselected);
// cancelled: nothing happens. Otherwise the type's extension is added to the
// name when it lacks it; when a file of that final name exists, the operator
// is asked whether to replace it (no: the dialog opens again). The file is
// written and the message is shown. A file that cannot be written is
// reported, naming the file and the reason.
void exportGrid(Shell& shell, const DataGrid& grid, const QString& defaultName,
                const QString& doneMessage = QStringLiteral("导出数据成功！"),
                const QString& doneCaption = QStringLiteral("提示"));

} // namespace kit
