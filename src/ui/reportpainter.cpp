/*
 * Measures and paints a kit::ReportDocument. Each line becomes pieces (its text, or its cells side
 * by side by weight), and the tallest word-wrapped piece sets the line's height.
 * reportContentHeightMm measures on a 1200-dpi image, and reportPageLayout uses that height when
 * the paper has none. paintReport first paginates with the same measurement the painting uses,
 * then draws each page from the top, with a footer and page numbers at its foot. writeReportPdf
 * paints the same way onto a PDF writer at the measuring resolution.
 */
#include "ui/reportpainter.h"

#include "ui/fonts.h"
#include "ui/style.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr double kMmPerInch = 25.4;
// Serves both as the measuring image's resolution and as the PDF writer's resolution, so heights
// measured for the page layout match the PDF's.
constexpr int kMeasureDpi = 1200;

QFont lineFont(const kit::ReportLine& line, bool bold = false) {
    QFont font(line.face == kit::ReportLine::Face::Hei ? heiFamily() : songFamily());
    // The other family follows as a fallback, so each face can borrow glyphs from the other.
    font.setFamilies({font.family(), line.face == kit::ReportLine::Face::Hei ? songFamily() : heiFamily()});
    // A point size of zero or less falls back to 9.
    font.setPointSize(line.pointSize > 0 ? line.pointSize : 9);
    font.setBold(line.bold || bold);
    return font;
}

int alignFlags(kit::Align align) {
    switch (align) {
    case kit::Align::Left:
        return Qt::AlignLeft;
    case kit::Align::Center:
        return Qt::AlignHCenter;
    case kit::Align::Right:
        return Qt::AlignRight;
    }
    // Reached only for a value outside the listed enumerators.
    return Qt::AlignLeft;
}

int textFlags(kit::Align align) { return Qt::TextWordWrap | Qt::AlignTop | alignFlags(align); }

// One piece of text placed within a line: its font, its horizontal extent
// (in the device's pixels, from the left edge of the printable width) and
// its alignment.
struct Piece {
    QString text;
    QFont font;
    qreal left;
    qreal width;
    kit::Align align;
};

// The pieces of a line laid out across the width: the line's own text, or
// its cells side by side, each taking its share of the width less a small
// gap towards the next cell.
std::vector<Piece> pieces(const kit::ReportLine& line, QPaintDevice* device, qreal width) {
    std::vector<Piece> out;
    if (line.cells.empty()) {
        out.push_back({line.text, lineFont(line), 0, width, line.align});
        return out;
    }
    // A cell without a width of its own counts as 1.
    auto weight = [](const kit::ReportCell& cell) { return cell.width > 0 ? cell.width : 1.0; };
    double total = 0;
    for (const auto& cell : line.cells) total += weight(cell);
    // One millimetre in device pixels, but at most a fiftieth of the width. For example, at 1200
    // dpi and 3780 px of width, the gap is min(47.2, 75.6) = 47.2 px.
    const qreal gap = std::min<qreal>(1.0 / kMmPerInch * device->logicalDpiX(), width / 50);
    qreal left = 0;
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
        const auto& cell = line.cells[i];
        // Cells with weights 2, 1 and 1 across 400 px get 200, 100 and 100. left advances by the
        // full share, so each gap sits at a cell's right end, and the last cell keeps its full
        // width; each width is at least 1 px.
        const qreal cellWidth = width * weight(cell) / total;
        const bool last = i + 1 == line.cells.size();
        out.push_back(
            {cell.text, lineFont(line, cell.bold), left, std::max<qreal>(1, cellWidth - (last ? 0 : gap)), cell.align});
        left += cellWidth;
    }
    return out;
}

// Height of one line in the device's pixels when laid out across the width.
qreal lineHeight(const kit::ReportLine& line, QPaintDevice* device, qreal width) {
    // A minimum height of 5 mm at 1200 dpi gives 236.2 px.
    qreal height = line.minHeightMm > 0 ? line.minHeightMm / kMmPerInch * device->logicalDpiY() : 0;
    for (const Piece& p : pieces(line, device, width)) {
        const QFontMetricsF fm(p.font, device);
        // The line spacing keeps an empty piece, or an empty line, one text line tall.
        height = std::max(height, fm.lineSpacing());
        if (!p.text.isEmpty())
            height = std::max(height, fm.boundingRect(QRectF(0, 0, p.width, 1e9), textFlags(p.align), p.text).height());
    }
    return height;
}

double printableWidthMm(const kit::ReportDocument& doc) {
    // Kept at least 1 mm, so piece widths never drop to zero or below.
    return std::max(1.0, doc.paperWidthMm - doc.marginLeftMm - doc.marginRightMm);
}

} // namespace

double reportContentHeightMm(const kit::ReportDocument& doc) {
    QImage measure(1, 1, QImage::Format_RGB32);
    // About 47244 dots per metre, so the image's logical dpi, as used by the font metrics, is
    // 1200.
    const int dpm = int(kMeasureDpi / kMmPerInch * 1000.0);
    measure.setDotsPerMeterX(dpm);
    measure.setDotsPerMeterY(dpm);
    const qreal width = printableWidthMm(doc) / kMmPerInch * kMeasureDpi;
    qreal total = 0;
    for (const auto& line : doc.lines) total += lineHeight(line, &measure, width);
    // Pixels back to millimetres: 2362 px at 1200 dpi is about 50 mm.
    return total / kMeasureDpi * kMmPerInch;
}

QPageLayout reportPageLayout(const kit::ReportDocument& doc) {
    // A height of zero or less means a roll, which is as long as the content plus both margins
    // plus 1 mm. For example, 120 mm of content with 5 mm margins gives 131 mm.
    const double height = doc.paperHeightMm > 0
                              ? doc.paperHeightMm
                              : reportContentHeightMm(doc) + doc.marginTopMm + doc.marginBottomMm + 1.0;
    // ExactMatch keeps the custom size instead of snapping it to a standard paper size.
    const QPageSize size(QSizeF(doc.paperWidthMm, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait,
                       QMarginsF(doc.marginLeftMm, doc.marginTopMm, doc.marginRightMm, doc.marginBottomMm),
                       QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

namespace {

// The lines of each page, in order: the page header is repeated on every
// page, and the room of the footer is kept free at the foot.
std::vector<std::vector<const kit::ReportLine*>> paginate(const kit::ReportDocument& doc, QPaintDevice* device,
                                                          qreal width, qreal pageHeight) {
    // Starts with one empty page, so pages.back() is valid even when there are no lines.
    std::vector<std::vector<const kit::ReportLine*>> pages(1);
    qreal headerHeight = 0;
    for (const auto& line : doc.pageHeader) headerHeight += lineHeight(line, device, width);
    const kit::ReportLine footer{doc.pageFooter};
    // The footer is measured as one plain line holding its text; its height is taken off every
    // page.
    const qreal room = pageHeight - (doc.pageFooter.isEmpty() ? 0 : lineHeight(footer, device, width));
    qreal y = 0;
    auto startHeader = [&] {
        for (const auto& line : doc.pageHeader) pages.back().push_back(&line);
        y += headerHeight;
    };
    const int titleLines = std::clamp(doc.titleLines, 0, int(doc.lines.size()));
    if (titleLines == 0) startHeader();
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const auto& line = doc.lines[i];
        const qreal h = lineHeight(line, device, width);
        // True when the page holds only what it must (nothing during the title lines, otherwise
        // just the header). A line too tall for the page is then placed anyway instead of opening
        // another page.
        const bool onlyHeader = pages.back().size() == (int(i) < titleLines ? 0 : doc.pageHeader.size());
        // The half-pixel tolerance absorbs rounding in the summed heights.
        if (!onlyHeader && y + h > room + 0.5) {
            pages.emplace_back();
            y = 0;
            startHeader();
        }
        pages.back().push_back(&line);
        y += h;
        if (int(i) + 1 == titleLines) startHeader();
    }
    return pages;
}

} // namespace

bool paintReport(QPagedPaintDevice& device, const kit::ReportDocument& doc) {
    QPainter painter;
    // Fails when the device cannot be painted on; nothing is drawn then.
    if (!painter.begin(&device)) return false;
    // The painter's origin is the top-left corner inside the margins.
    const QRect paintRect = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal width = paintRect.width();
    const qreal pageHeight = paintRect.height();
    const auto pages = paginate(doc, &device, width, pageHeight);
    auto paintLine = [&](const kit::ReportLine& line, qreal y) {
        // Measured exactly as paginate measured it, so the lines land where pagination counted
        // them.
        const qreal h = lineHeight(line, &device, width);
        painter.setPen(Qt::black);
        for (const Piece& p : pieces(line, &device, width)) {
            // An empty piece draws nothing, but its line still advances y.
            if (p.text.isEmpty()) continue;
            painter.setFont(p.font);
            painter.drawText(QRectF(p.left, y, p.width, h), textFlags(p.align), p.text);
        }
        return h;
    };
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // begin() already opened the first page; each later page needs newPage().
        if (page > 0) device.newPage();
        qreal y = 0;
        for (const kit::ReportLine* line : pages[page]) y += paintLine(*line, y);
        if (!doc.pageFooter.isEmpty()) {
            kit::ReportLine footer;
            // Two equal cells: the footer text on the left, and the page number and page count on
            // the right.
            footer.cells = {{doc.pageFooter, 1, kit::Align::Left},
                            {QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages.size()), 1, kit::Align::Right}};
            // Placed so the footer's bottom meets the foot of the printable area.
            paintLine(footer, pageHeight - lineHeight(footer, &device, width));
        }
    }
    painter.end();
    return true;
}

bool writeReportPdf(const kit::ReportDocument& doc, const QString& path, QString* failure) {
    QPdfWriter writer(path);
    writer.setTitle(doc.title);
    writer.setCreator(kit::kProductTitle);
    writer.setResolution(kMeasureDpi);
    // A page layout the writer rejects ends here with a message about the paper size.
    if (!writer.setPageLayout(reportPageLayout(doc))) {
        if (failure) *failure = QStringLiteral("纸张大小不被接受");
        return false;
    }
    // The file must exist after painting, so a path that was never written also counts as a
    // failure.
    if (!paintReport(writer, doc) || !QFileInfo(path).isFile()) {
        if (failure) *failure = QStringLiteral("无法写入文件“%1”").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace ui
