// The export files read back by programs nobody here wrote: the workbook by
// xlrd (python3-xlrd), the HTML, RTF and CSV files by LibreOffice Calc
// without a window. Each is asked about the cells that go wrong most easily:
// a text with line breaks, texts a spreadsheet would run as formulas and a
// text that starts with an apostrophe. scripts/setup.sh installs both
// readers; a test whose reader is missing is skipped with a note.

#include "kit/export.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace kit;
using testing_support::TempHome;

namespace {

using Rows = std::vector<QStringList>;

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kCalc = QStringLiteral("/usr/bin/soffice");

// Runs a program to its end; its standard output, or nothing when it could
// not run or failed (the reason in *failure).
std::optional<QByteArray> run(const QString& program, const QStringList& args, QString* failure = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (failure) *failure = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

bool haveXlrd() { return QFile::exists(kPython) && run(kPython, {QStringLiteral("-c"), QStringLiteral("import xlrd")}); }

// Every cell of every worksheet as xlrd reads it: its kind, its value (a
// date as yyyy-mm-dd HH:MM:SS), its number format and whether its font is
// bold; and whether the worksheet's top rows are frozen.
const char kXlrdScript[] = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
kinds = {xlrd.XL_CELL_EMPTY: 'empty', xlrd.XL_CELL_TEXT: 'text', xlrd.XL_CELL_NUMBER: 'number',
         xlrd.XL_CELL_DATE: 'date', xlrd.XL_CELL_BOOLEAN: 'boolean', xlrd.XL_CELL_ERROR: 'error',
         xlrd.XL_CELL_BLANK: 'blank'}
sheets = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        cells = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            value = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                value = '%04d-%02d-%02d %02d:%02d:%02d' % xlrd.xldate_as_tuple(cell.value, book.datemode)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                value = repr(cell.value)
            cells.append({'kind': kinds[cell.ctype], 'value': value,
                          'format': book.format_map[xf.format_key].format_str,
                          'bold': bool(book.font_list[xf.font_index].bold)})
        rows.append(cells)
    sheets.append({'name': sh.name, 'frozen': bool(sh.panes_are_frozen), 'frozenRows': sh.horz_split_pos,
                   'rows': rows})
print(json.dumps(sheets))
)";

QJsonArray readWithXlrd(const QString& path) {
    QString failure;
    const auto out = run(kPython, {QStringLiteral("-c"), QString::fromUtf8(kXlrdScript), path}, &failure);
    EXPECT_TRUE(out) << failure.toStdString();
    return out ? QJsonDocument::fromJson(*out).array() : QJsonArray();
}

// One CSV line's fields as RFC 4180 has them; fields may hold line breaks.
Rows parseCsv(const QString& text) {
    Rows rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            row << std::exchange(field, QString());
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            row << std::exchange(field, QString());
            rows.push_back(std::exchange(row, QStringList()));
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

// The cells LibreOffice Calc reads from the file with the import filter,
// as its own CSV export writes them (the values shown, not the formulas).
Rows readWithCalc(const QString& path, const QString& filter) {
    QTemporaryDir work; // a profile of its own: tests may run side by side
    const QString out = work.filePath(QStringLiteral("out"));
    QString failure;
    const auto ran = run(kCalc,
                         {QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                          QStringLiteral("--headless"), QStringLiteral("--infilter=") + filter,
                          QStringLiteral("--convert-to"),
                          QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false"),
                          QStringLiteral("--outdir"), out, path},
                         &failure);
    EXPECT_TRUE(ran) << failure.toStdString();
    QFile csv(QDir(out).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << "Calc wrote nothing for " << path.toStdString();
    QString text = QString::fromUtf8(csv.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return parseCsv(text);
}

// A title row and three rows of the cells that go wrong.
const QStringList kTitles = {QStringLiteral("卡号"), QStringLiteral("地址"), QStringLiteral("备注")};
const QString kLines = QStringLiteral("北京市\n海淀区\n中关村大街1号");
const QString kFormula = QStringLiteral("=1+2");
const QString kLink = QStringLiteral("=HYPERLINK(\"http://example.com\",\"点我\")");
const QString kQuoted = QStringLiteral("'带引号的名字");
const Rows kRows = {{QStringLiteral("A001"), kLines, kFormula},
                    {QStringLiteral("A002"), kQuoted, kLink},
                    {QStringLiteral("A003"), QStringLiteral("+86 138 0000"), QStringLiteral("@SUM(1)")}};

ExportTable table() {
    return ExportTable{kTitles, qsizetype(kRows.size()), [](qsizetype r, int c) { return kRows[size_t(r)][c]; }};
}

// Whether a reader that shows a text cell's guard quote, or one that drops
// it, shows the text written: never a formula's result, never a real
// apostrophe lost.
bool readsAsWritten(const QString& read, const QString& text) {
    return read == text || read == QLatin1Char('\'') + text;
}

// The reader's rows against the table: one row per table row (a line break
// never starts a new row), the formulas and the apostrophe as written.
void expectTheSameTable(const Rows& read, bool keepsLineBreaks) {
    ASSERT_EQ(read.size(), kRows.size() + 1) << "a line break inside a cell started a new row";
    EXPECT_EQ(read[0], kTitles);
    for (size_t r = 0; r < kRows.size(); ++r) {
        ASSERT_GE(read[r + 1].size(), 3) << "row " << r;
        EXPECT_EQ(read[r + 1][0], kRows[r][0]);
    }
    if (keepsLineBreaks)
        EXPECT_EQ(read[1][1], kLines);
    else // the cell holds the lines one after the other
        EXPECT_EQ(read[1][1].simplified(), QString(kLines).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    for (const auto& [r, c] : {std::pair{1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}})
        EXPECT_TRUE(readsAsWritten(read[r][c], kRows[r - 1][c]))
            << "row " << r << " col " << c << " read as " << read[r][c].toStdString();
}

struct IndependentReaders : ::testing::Test {
    TempHome dir;
    QString path(const QString& name) const { return dir.file(name); }
    void needCalc() {
        if (!QFile::exists(kCalc)) GTEST_SKIP() << "LibreOffice Calc is not installed (scripts/setup.sh installs it)";
    }
};

} // namespace

// The workbook: texts as they are (a workbook's text cell is never a
// formula, so nothing is guarded), dates and times as date cells, the title
// row bold and frozen.
TEST_F(IndependentReaders, XlrdReadsTheWorkbookCellByCell) {
    if (!haveXlrd()) GTEST_SKIP() << "python3-xlrd is not installed (scripts/setup.sh installs it)";
    const QStringList titles = kTitles + QStringList{QStringLiteral("起用日期"), QStringLiteral("时间")};
    const Rows rows = {{kRows[0] + QStringList{QStringLiteral("2024-01-15"), QStringLiteral("08:30:05")}},
                       {kRows[1] + QStringList{QStringLiteral("1900-01-01"), QStringLiteral("2024-02-29 23:59:59")}},
                       {kRows[2] + QStringList{QString(), QStringLiteral("下午")}}};
    ExportTable t{titles, qsizetype(rows.size()), [&rows](qsizetype r, int c) { return rows[size_t(r)][c]; }};
    t.isDateColumn = [](int c) { return c >= 3; };
    writeXlsFile(t, path("readers.xls"));

    const QJsonArray sheets = readWithXlrd(path("readers.xls"));
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    EXPECT_TRUE(sheet["frozen"].toBool());
    EXPECT_EQ(sheet["frozenRows"].toInt(), 1);
    const QJsonArray cells = sheet["rows"].toArray();
    ASSERT_EQ(cells.size(), 4);
    auto cell = [&](int r, int c) { return cells[r].toArray()[c].toObject(); };
    for (int c = 0; c < titles.size(); ++c) {
        EXPECT_EQ(cell(0, c)["value"].toString(), titles[c]);
        EXPECT_TRUE(cell(0, c)["bold"].toBool()) << "title " << c;
        EXPECT_FALSE(cell(1, c)["bold"].toBool()) << "row 1, column " << c;
    }
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(cell(r, c)["kind"].toString(), "text") << r << "," << c;
            EXPECT_EQ(cell(r, c)["value"].toString(), rows[r - 1][c]) << r << "," << c;
        }
    const std::tuple<int, int, const char*, const char*, const char*> dates[] = {
        {1, 3, "date", "2024-01-15 00:00:00", "yyyy-mm-dd"},
        {1, 4, "date", "0000-00-00 08:30:05", "hh:mm:ss"},
        {2, 3, "text", "1900-01-01", nullptr}, // before the format's calendar is sound
        {2, 4, "date", "2024-02-29 23:59:59", "yyyy-mm-dd hh:mm:ss"},
        {3, 4, "text", "下午", nullptr},
    };
    for (const auto& [r, c, kind, value, format] : dates) {
        SCOPED_TRACE(value);
        EXPECT_EQ(cell(r, c)["kind"].toString(), kind);
        EXPECT_EQ(cell(r, c)["value"].toString(), value);
        if (format) {
            EXPECT_EQ(cell(r, c)["format"].toString(), format);
        }
    }
}

TEST_F(IndependentReaders, CalcReadsTheHtmlTableCellByCell) {
    needCalc();
    writeHtmlFile(table(), path("readers.htm"));
    expectTheSameTable(readWithCalc(path("readers.htm"), QStringLiteral("HTML (StarCalc)")), true);
}

TEST_F(IndependentReaders, CalcReadsTheRtfTableCellByCell) {
    needCalc();
    writeRtfFile(table(), path("readers.rtf"));
    expectTheSameTable(readWithCalc(path("readers.rtf"), QStringLiteral("Rich Text Format (StarCalc)")), false);
}

TEST_F(IndependentReaders, CalcReadsTheCsvFileCellByCell) {
    needCalc();
    writeCsvFile(table(), path("readers.csv"));
    expectTheSameTable(readWithCalc(path("readers.csv"), QStringLiteral("CSV:44,34,76,1")), true);
}
