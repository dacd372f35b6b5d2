// An RTF document holding one table. The text is plain 7-bit ASCII: every
// other character is a Unicode escape \uN? (N a signed 16-bit code unit, so
// a character outside the BMP is two escapes), with "?" for old readers.
//
// The table fits the page: A4 with 2 cm margins, upright when every column
// gets the width of its widest text (up to 20 Chinese characters), otherwise
// turned to landscape. When even that is too narrow, the columns give way in
// this order: titles wrap onto two lines and columns of Chinese text or words
// narrow to four Chinese characters, while columns of numbers, card numbers,
// telephones and dates keep their width; then the font goes from 10 to 9
// points; only then is every column cut, the widest first. The table is read
// twice: once to measure the columns, once to write the cells. Text cells
// are formula-guarded as in the other text formats: a spreadsheet opens an
// RTF table as cells.

#include "kit/export.h"
#include "kit/export_file.h"
#include "kit/export_measure.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace kit {

namespace {

constexpr int kPaperShort = 11906; // A4, twips
constexpr int kPaperLong = 16838;
constexpr int kMargin = 1134;                         // 2 cm
constexpr int kCellGap = 70;                          // half the space between the texts of two cells
constexpr int kBorder = 10;                           // a thin border line
constexpr int kCellRoom = 2 * kCellGap + 2 * kBorder; // a cell's width beyond its text
// Widths at 10 points, in twips: a Chinese character is square; a digit or
// Latin letter is taken as wide as in the serif faces that stand in for
// SimSun where it is missing (SimSun's own are narrower).
constexpr int kWideChar = 200;
constexpr int kNarrowChar = 128;
constexpr int kMinColumnWidth = 2 * kWideChar;
constexpr int kMaxColumnWidth = 20 * kWideChar;
constexpr int kNarrowTextColumn = 4 * kWideChar;

void appendEscaped(QByteArray& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\r' || u == '\n') {
            if (u == '\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // other control characters have no place in a cell
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(u)));
            out += '?';
        }
    }
}

// What a column asks for at 10 points, in twips: the width of its widest
// text (title included), and the least it keeps before every column is cut.
struct ColumnNeed {
    int wanted = kMinColumnWidth;
    int least = kMinColumnWidth;
};

int widthOf(const QString& text) { return std::min(kMaxColumnWidth, textWidth(text, kNarrowChar, kWideChar)); }

std::vector<ColumnNeed> measureColumns(const ExportTable& table) {
    const int cols = int(table.titles.size());
    std::vector<int> data(size_t(cols), 0);
    std::vector<bool> wraps(size_t(cols), false); // the column holds text that wraps well
    for (qsizetype r = 0; r < table.rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString text = table.cell(r, c);
            data[size_t(c)] = std::max(data[size_t(c)], widthOf(text));
            if (!wraps[size_t(c)] && wrapsWell(text)) wraps[size_t(c)] = true;
        }
    }
    std::vector<ColumnNeed> needs;
    for (int c = 0; c < cols; ++c) {
        const int title = widthOf(table.titles[c]);
        const int halfTitle = (title + 1) / 2; // a title on two lines
        const int d = data[size_t(c)];
        ColumnNeed n;
        n.wanted = std::max({kMinColumnWidth, title, d});
        n.least = std::max({kMinColumnWidth, halfTitle, wraps[size_t(c)] ? std::min(d, kNarrowTextColumn) : d});
        needs.push_back(n);
    }
    return needs;
}

int total(const std::vector<int>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

// The widths cut down to the room: every width above a common level is cut
// to it, the level chosen so that the total fits.
std::vector<int> cutToRoom(std::vector<int> widths, int room) {
    if (total(widths) <= room) return widths;
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    int rest = room, level = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        level = rest / int(sorted.size() - i);
        if (sorted[i] > level) break;
        rest -= sorted[i];
    }
    for (int& w : widths) w = std::min(w, level);
    return widths;
}

// Column widths in twips for a font size (in half points).
std::vector<int> twips(const std::vector<ColumnNeed>& needs, int ColumnNeed::*width, int halfPoints) {
    std::vector<int> out;
    for (const ColumnNeed& n : needs) out.push_back(n.*width * halfPoints / 20 + kCellRoom);
    return out;
}

// The columns in the room at a font size: what they want when it fits;
// otherwise each keeps its least and the rest of the room goes to those
// that want more, the widest giving way first. Nothing when even the least
// does not fit.
std::optional<std::vector<int>> fit(const std::vector<ColumnNeed>& needs, int room, int halfPoints) {
    const std::vector<int> wanted = twips(needs, &ColumnNeed::wanted, halfPoints);
    if (total(wanted) <= room) return wanted;
    std::vector<int> least = twips(needs, &ColumnNeed::least, halfPoints);
    if (total(least) > room) return std::nullopt;
    std::vector<int> extra;
    for (size_t c = 0; c < least.size(); ++c) extra.push_back(wanted[c] - least[c]);
    extra = cutToRoom(std::move(extra), room - total(least));
    for (size_t c = 0; c < least.size(); ++c) least[c] += extra[c];
    return least;
}

struct Layout {
    bool landscape = false;
    int halfPoints = 20;     // the font size
    std::vector<int> widths; // of the columns, twips
};

Layout layOut(const std::vector<ColumnNeed>& needs) {
    const int upright = kPaperShort - 2 * kMargin, across = kPaperLong - 2 * kMargin;
    const std::vector<int> wanted = twips(needs, &ColumnNeed::wanted, 20);
    if (total(wanted) <= upright) return Layout{false, 20, wanted};
    for (int halfPoints : {20, 18})
        if (auto widths = fit(needs, across, halfPoints)) return Layout{true, halfPoints, std::move(*widths)};
    return Layout{true, 18, cutToRoom(twips(needs, &ColumnNeed::wanted, 18), across)};
}

} // namespace

void writeRtfFile(const ExportTable& table, const QString& path) {
    const Layout layout = layOut(measureColumns(table));

    ExportFile out(path);
    QByteArray head =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\r\n"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\r\n";
    head += "\\paperw" + QByteArray::number(layout.landscape ? kPaperLong : kPaperShort);
    head += "\\paperh" + QByteArray::number(layout.landscape ? kPaperShort : kPaperLong);
    for (const char* side : {"l", "r", "t", "b"}) head += QByteArray("\\marg") + side + QByteArray::number(kMargin);
    if (layout.landscape) head += "\\landscape";
    head += "\r\n\\pard\\plain\\f0\\fs" + QByteArray::number(layout.halfPoints) + "\r\n";
    out.write(head);

    const int cols = int(table.titles.size());
    // Cells with thin borders on every side.
    QByteArray cells;
    for (int c = 0, right = 0; c < cols; ++c) {
        right += layout.widths[size_t(c)];
        for (const char* side : {"t", "l", "b", "r"})
            cells += QByteArray("\\clbrdr") + side + "\\brdrs\\brdrw" + QByteArray::number(kBorder);
        cells += "\\cellx" + QByteArray::number(right) + "\r\n";
    }
    const QByteArray gap = "\\trgaph" + QByteArray::number(kCellGap) + "\\trleft0";
    // The title row is repeated at the top of every page. The first data
    // row declares the columns once more without that; the rows after it
    // keep the last row's columns, borders and font, so that a row costs
    // little more than its texts.
    const QByteArray titleRowStart = "\\trowd" + gap + "\\trhdr\r\n" + cells;
    const QByteArray firstRowStart = "\\trowd" + gap + "\r\n" + cells;

    QByteArray line;
    auto writeRow = [&](const QByteArray& start, bool title, const auto& cellText) {
        line = start;
        line += title ? "\\pard\\intbl\\b " : "\\pard\\intbl ";
        for (int c = 0; c < cols; ++c) {
            if (c) line += "\\cell ";
            appendEscaped(line, cellText(c));
        }
        line += title ? "\\cell\\row\\b0\r\n" : "\\cell\\row\r\n";
        out.write(line);
    };
    if (cols > 0) {
        writeRow(titleRowStart, true, [&](int c) { return formulaGuarded(table.titles[c]); });
        for (qsizetype r = 0; r < table.rows; ++r)
            writeRow(r == 0 ? firstRowStart : QByteArray(), false, [&](int c) {
                return isNumberCell(table, r, c) ? table.cell(r, c) : formulaGuarded(table.cell(r, c));
            });
    }
    out.write("\\pard\r\n}\r\n");
    out.commit();
}

} // namespace kit
