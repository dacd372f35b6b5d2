#pragma once
// The A4 printout of a history list: the title on the first page, the column
// titles on every page, one numbered line per row of the list in its current
// order, the summary after the last line and the printing date with the page
// numbers at the foot of every page.

#include "db/query.h"
#include "kit/report.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace reports {

struct HistoryReportLayout {
    QString title;
    struct Column {
        QString title;
        QString field; // empty: the running line number
        double widthMm;
    };
    std::vector<Column> columns;
    // The summary line: a caption and the sum of a field, left or right.
    struct Sum {
        QString caption;
        QString field;
        kit::Align align;
    };
    std::vector<Sum> sums;
};

// The sum of a column over every row of the result.
double columnSum(const db::Result& result, const QString& field);

kit::ReportDocument historyReport(const HistoryReportLayout& layout, const db::Query& list, const QDateTime& printed);

} // namespace reports
