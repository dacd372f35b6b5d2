/*
 * Turns a history query into an A4 report document, and sums columns for both the printout and the
 * screen footer. historyReport lays out the title, a header line repeated on each page, one line
 * per query row, and a summary line built from columnSum.
 */
#include "reports/historyreport.h"

#include "db/numtext.h"

namespace reports {

double columnSum(const db::Result& result, const QString& field) {
    const int col = result.columnIndex(field);
    double sum = 0;
    // A field the result does not have sums to 0 instead of failing.
    if (col < 0) return sum;
    for (qsizetype row = 0; row < result.rowCount(); ++row) sum += result.number(row, col);
    return db::shownValue(sum);
}

kit::ReportDocument historyReport(const HistoryReportLayout& layout, const db::Query& list, const QDateTime& printed) {
    kit::ReportDocument doc;
    doc.title = layout.title;
    doc.paperWidthMm = 210;
    doc.paperHeightMm = 297;
    doc.marginLeftMm = doc.marginRightMm = doc.marginTopMm = doc.marginBottomMm = 15;

    kit::ReportLine title;
    title.text = layout.title;
    title.face = kit::ReportLine::Face::Song;
    title.pointSize = 18;
    title.bold = true;
    title.align = kit::Align::Center;
    title.minHeightMm = 14;
    doc.lines.push_back(title);
    doc.titleLines = 1;

    kit::ReportLine header;
    header.bold = true;
    header.minHeightMm = 7;
    for (const auto& c : layout.columns) header.cells.push_back({c.title, c.widthMm, kit::Align::Center});
    doc.pageHeader.push_back(header);

    const db::Result& r = list.result();
    std::vector<int> cols;
    // Column indexes are looked up once. -1 marks a field the result lacks, which prints as an
    // empty cell.
    for (const auto& c : layout.columns) cols.push_back(c.field.isEmpty() ? -1 : r.columnIndex(c.field));
    for (qsizetype row = 0; row < list.recordCount(); ++row) {
        kit::ReportLine line;
        line.minHeightMm = 6;
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            // The column without a field numbers the lines from 1, so the third row reads 3.
            const QString text = layout.columns[i].field.isEmpty() ? QString::number(row + 1)
                                 : cols[i] < 0                     ? QString()
                                                                   : r.text(row, cols[i]);
            line.cells.push_back({text, layout.columns[i].widthMm, kit::Align::Center});
        }
        doc.lines.push_back(std::move(line));
    }

    kit::ReportLine summary;
    summary.minHeightMm = 10;
    for (const auto& s : layout.sums)
        summary.cells.push_back({s.caption + db::numberText(columnSum(r, s.field)), 1, s.align});
    // A single right-aligned sum gets an empty left cell in front of it, so it lands on the right
    // like the second of two sums. The consumption records' 合计金额 is such a case.
    if (layout.sums.size() == 1 && layout.sums.front().align == kit::Align::Right)
        summary.cells.insert(summary.cells.begin(), kit::ReportCell{QString(), 1, kit::Align::Left});
    doc.lines.push_back(summary);

    doc.pageFooter = QStringLiteral("打印日期：") + printed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return doc;
}

} // namespace reports
