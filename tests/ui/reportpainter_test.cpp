// Report lines with cells side by side and lines with a least height, as
// the painter lays them out.

#include "ui/qtshell.h"
#include "ui/reportpainter.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 58 mm roll with 5.5 mm on each side leaves 47 mm for text, the width the cell shares below are
// taken from.
kit::ReportDocument roll(std::vector<kit::ReportLine> lines) {
    kit::ReportDocument doc;
    doc.paperWidthMm = 58;
    doc.marginLeftMm = doc.marginRightMm = 5.5;
    doc.lines = std::move(lines);
    return doc;
}

} // namespace

TEST(ReportCells, EachCellWrapsWithinItsShareOfTheWidth) {
    const QString name = QStringLiteral("进口红富士苹果礼盒装"); // fits the width once, not a third of it
    kit::ReportLine whole{name};
    kit::ReportLine narrow;
    // Weights 1:1:1 give the name a third of 47 mm, about 15.7 mm; weights 1:10:3 give it 10/14 of
    // 47 mm, about 33.6 mm, enough for one line.
    narrow.cells = {{QStringLiteral("1"), 1}, {name, 1}, {QStringLiteral("128.8"), 1, kit::Align::Right}};
    kit::ReportLine wide;
    wide.cells = {{QStringLiteral("1"), 1}, {name, 10}, {QStringLiteral("128.8"), 3, kit::Align::Right}};

    // The height of one plain line of the name is the unit the other layouts are measured against.
    const double oneLine = ui::reportContentHeightMm(roll({whole}));
    EXPECT_NEAR(ui::reportContentHeightMm(roll({wide})), oneLine, 0.01) << "a wide cell keeps the name on one line";
    EXPECT_GT(ui::reportContentHeightMm(roll({narrow})), 2.5 * oneLine)
        << "a third of 47 mm holds a few characters a line";

    // Two empty cells must still take the height of a single line rather than none.
    kit::ReportLine blank;
    blank.cells = {{QString(), 1}, {QString(), 1}};
    EXPECT_NEAR(ui::reportContentHeightMm(roll({blank})), oneLine, 0.01) << "empty cells still take one line";
}

TEST(ReportCells, ALineIsAtLeastItsLeastHeightAndPrints) {
    kit::ReportLine box;
    // A line with no text and a least height of 8 mm must take those 8 mm.
    box.minHeightMm = 8;
    kit::ReportLine text{QStringLiteral("谢谢惠顾")};
    text.minHeightMm = 0.5; // shorter than its text: the text wins
    // The reference is the same text with no least height, so the 0.5 mm line must come out
    // exactly as tall as its text.
    const double textHeight = ui::reportContentHeightMm(roll({kit::ReportLine{QStringLiteral("谢谢惠顾")}}));
    EXPECT_NEAR(ui::reportContentHeightMm(roll({box})), 8, 0.05);
    EXPECT_NEAR(ui::reportContentHeightMm(roll({text})), textHeight, 0.01);

    kit::ReportLine detail;
    detail.cells = {
        {QStringLiteral("序"), 1}, {QStringLiteral("商品名"), 4}, {QStringLiteral("金额"), 2, kit::Align::Right, true}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cells.pdf"));
    // Cells, a text line and an empty boxed line together must render to a non-empty PDF file.
    ASSERT_TRUE(ui::QtShell::renderPdf(roll({detail, text, box}), path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// A list on A4 pages ends every page with its footer and the page's number
// in Chinese, as pdftotext reads it from the PDF.
TEST(ReportPages, EveryPageEndsWithItsNumberInChinese) {
    // The page text is read back with the external pdftotext tool, so the test is skipped where
    // that tool is not installed.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    kit::ReportDocument doc;
    doc.paperWidthMm = 210;
    doc.paperHeightMm = 297;
    doc.marginLeftMm = doc.marginRightMm = 15;
    doc.pageHeader = {kit::ReportLine{QStringLiteral("会员积分增减历史记录")}};
    doc.titleLines = 0;
    doc.pageFooter = QStringLiteral("打印日期：2024-01-15");
    // 120 single lines on A4 are meant to run past one page, which the check for at least two page
    // numbers requires.
    for (int i = 0; i < 120; ++i) doc.lines.push_back(kit::ReportLine{QStringLiteral("第%1条记录").arg(i)});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    ASSERT_TRUE(ui::writeReportPdf(doc, path));
    QProcess text;
    text.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    // The pattern captures the page number and the page count from each footer line as pdftotext
    // lays it out.
    static const QRegularExpression number(QStringLiteral("第 (\\d+) 页，共 (\\d+) 页"));
    QStringList found;
    for (auto m = number.globalMatch(pages); m.hasNext();) found << m.next().captured(0);
    ASSERT_GE(found.size(), 2) << pages.toStdString();
    // Page numbers must run 1, 2, 3 in order, and every footer must give the total equal to the
    // number of footers found.
    for (qsizetype p = 0; p < found.size(); ++p)
        EXPECT_EQ(found[p], QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(found.size()));
    // The footer text must appear exactly once per numbered page.
    EXPECT_EQ(pages.count(QStringLiteral("打印日期：2024-01-15")), found.size());
}
