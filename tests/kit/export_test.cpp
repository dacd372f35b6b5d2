// Grid export: the five file writers read back, big workbooks, the
// extension rule and the export button's flow.

#include "db/dm1.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/gridexport.h"
#include "temp_home.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <map>
#include <set>
#include <stdexcept>

using namespace kit;
using testing_support::FakeShell;
using testing_support::TempHome;

namespace {

using Rows = std::vector<QStringList>;

// A table over rows held by the test.
ExportTable tableOf(const QStringList& titles, const Rows& rows) {
    // The cell reader holds rows by reference, so rows must outlive every use of the returned
    // table. The row index is converted to size_t, and the column indexes the QStringList
    // directly.
    return ExportTable{titles, qsizetype(rows.size()), [&rows](qsizetype r, int c) { return rows[size_t(r)][c]; }};
}

// The same, the cells of the given columns being numbers.
ExportTable tableOf(const QStringList& titles, const Rows& rows, std::set<int> numberColumns) {
    ExportTable t = tableOf(titles, rows);
    // Every row of a listed column is a number cell. The set is moved into the lambda, so the
    // table does not depend on the argument.
    t.isNumber = [cols = std::move(numberColumns)](qsizetype, int c) { return cols.count(c) > 0; };
    return t;
}

// Chinese text, a comma, quotes, line breaks, markup characters, a
// character outside the BMP and an empty cell.
const QStringList kTitles = {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("备注")};
// Row A002 carries quotes and a line break, A003 a surrogate pair, markup and an empty cell, and
// A004 braces, a backslash and a tab. Between them they exercise each writer's escaping.
const Rows kRows = {
    {QStringLiteral("A001"), QStringLiteral("张三"), QStringLiteral("逗号,在此")},
    {QStringLiteral("A002"), QStringLiteral("李\"四\""), QStringLiteral("第一行\n第二行")},
    {QStringLiteral("A003"), QStringLiteral("𠀀王 <b>&</b>"), QString()},
    {QStringLiteral("A004"), QStringLiteral("{a\\b}"), QStringLiteral("tab\there")},
};

// A file that cannot be opened reads as an empty array. A missing file then compares unequal to
// "old" instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- readers for the written files ---------------------------------------------

Rows parseHtml(const QString& html) {
    Rows rows;
    // The patterns are non-greedy so each match stops at the first closing tag. The cell pattern
    // accepts th and td with any attributes, which lets it read the class and sdnum attributes the
    // writer adds.
    static const QRegularExpression rowRe(QStringLiteral("<tr>(.*?)</tr>"));
    static const QRegularExpression cellRe(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"));
    for (auto r = rowRe.globalMatch(html); r.hasNext();) {
        QStringList cells;
        const QString row = r.next().captured(1);
        for (auto c = cellRe.globalMatch(row); c.hasNext();) {
            QString t = c.next().captured(1);
            // The writer's escaping is undone here, with &amp; replaced last. Replacing it first
            // would turn an escaped "&amp;lt;" into "<" instead of "&lt;".
            t.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
            t.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            t.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            cells << t;
        }
        rows.push_back(cells);
    }
    return rows;
}

// Reads the cells of RTF table rows: \uN? escapes, escaped \ { }, \line and
// \tab; the text of a cell starts at \intbl and ends at \cell.
Rows parseRtf(const QByteArray& rtf) {
    Rows rows;
    QStringList cells;
    QString text;
    for (qsizetype i = 0; i < rtf.size();) {
        const char ch = rtf[i];
        // A backslash followed by anything but a letter escapes that character, such as \\, \{ or
        // \}. The second character is taken as it stands.
        if (ch == '\\' && i + 1 < rtf.size() && !QChar::isLetter(uchar(rtf[i + 1]))) {
            text += QChar(uchar(rtf[i + 1]));
            i += 2;
        } else if (ch == '\\') {
            // A control word is a run of letters. An optional minus sign and digits form its
            // parameter, and one following space is its delimiter and is dropped.
            qsizetype j = i + 1;
            while (j < rtf.size() && QChar::isLetter(uchar(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            qsizetype k = j;
            if (k < rtf.size() && rtf[k] == '-') ++k;
            while (k < rtf.size() && QChar::isDigit(uchar(rtf[k]))) ++k;
            const int param = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf[k] == ' ') ++k;
            if (word == "u") {
                text += QChar(char16_t(param < 0 ? param + 65536 : param));
                ++k; // the replacement character
            } else if (word == "intbl")
                text.clear();
            else if (word == "line")
                text += QLatin1Char('\n');
            else if (word == "tab")
                text += QLatin1Char('\t');
            else if (word == "cell")
                cells << std::exchange(text, QString());
            else if (word == "row")
                rows.push_back(std::exchange(cells, QStringList()));
            // Any control word not named above is skipped with its parameter.
            i = k;
        } else {
            // Braces and the file's own line breaks are structure, not cell text. A line break
            // inside a cell comes only from \line.
            if (ch != '{' && ch != '}' && ch != '\r' && ch != '\n') text += QLatin1Char(ch);
            ++i;
        }
    }
    return rows;
}

// A workbook opened with FreeXL.
class XlsReader {
public:
    // A failure to open is recorded as a test failure without stopping the test. Callers check
    // ok() before reading.
    explicit XlsReader(const QString& path) {
        const int opened = freexl_open(QFile::encodeName(path).constData(), &h_);
        EXPECT_EQ(opened, FREEXL_OK) << "freexl_open " << opened;
        EXPECT_NE(h_, nullptr) << "FreeXL refused the file";
    }
    ~XlsReader() { freexl_close(h_); }
    bool ok() const { return h_ != nullptr; }
    // Reads one workbook property by its FreeXL code. It fails the test and returns 0 if the
    // property cannot be read.
    unsigned info(unsigned short what) const {
        unsigned value = 0;
        EXPECT_EQ(freexl_get_info(h_, what, &value), FREEXL_OK);
        return value;
    }
    QString sheetName(unsigned s) const {
        const char* name = nullptr;
        EXPECT_EQ(freexl_get_worksheet_name(h_, s, &name), FREEXL_OK);
        return QString::fromUtf8(name);
    }
    // Selects a worksheet; its row and column counts.
    std::pair<unsigned, unsigned> select(unsigned s) const {
        EXPECT_EQ(freexl_select_active_worksheet(h_, s), FREEXL_OK);
        unsigned rows = 0;
        unsigned short cols = 0;
        EXPECT_EQ(freexl_worksheet_dimensions(h_, &rows, &cols), FREEXL_OK);
        return {rows, cols};
    }
    // A cell's text: a text as it is, a number as its shortest decimal text,
    // an empty cell as "". *isNumber tells which kind the cell is.
    QString text(unsigned r, unsigned c, bool* isNumber = nullptr) const {
        // The cell is read from the worksheet chosen by the last select.
        FreeXL_CellValue v;
        EXPECT_EQ(freexl_get_cell_value(h_, r, (unsigned short)c, &v), FREEXL_OK);
        if (isNumber) *isNumber = v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE;
        if (v.type == FREEXL_CELL_SST_TEXT || v.type == FREEXL_CELL_TEXT) return QString::fromUtf8(v.value.text_value);
        if (v.type == FREEXL_CELL_INT) return QString::number(v.value.int_value);
        // Fifteen significant digits in 'g' form print -3.25 as "-3.25" and a stored 20.0 as "20".
        if (v.type == FREEXL_CELL_DOUBLE) return QString::number(v.value.double_value, 'g', 15);
        // Any cell kind other than text, number or empty fails the test and reads as "".
        EXPECT_EQ(v.type, FREEXL_CELL_NULL) << "row " << r << " col " << c;
        return QString();
    }

private:
    const void* h_ = nullptr;
};

// A workbook's worksheets with their names and every cell.
struct Sheet {
    QString name;
    Rows rows;
    std::set<std::pair<unsigned, unsigned>> numberCells; // row, column
};

// The workbook must be BIFF8 with UTF-16LE text. A file that failed to open yields no sheets. When
// fatEntries is given, it receives the compound file's FAT entry count.
std::vector<Sheet> readXls(const QString& path, unsigned* fatEntries = nullptr) {
    XlsReader xls(path);
    std::vector<Sheet> sheets;
    if (!xls.ok()) return sheets;
    EXPECT_EQ(xls.info(FREEXL_BIFF_VERSION), unsigned(FREEXL_BIFF_VER_8));
    EXPECT_EQ(xls.info(FREEXL_BIFF_CODEPAGE), unsigned(FREEXL_BIFF_UTF16LE));
    if (fatEntries) *fatEntries = xls.info(FREEXL_CFBF_FAT_COUNT);
    for (unsigned s = 0, n = xls.info(FREEXL_BIFF_SHEET_COUNT); s < n; ++s) {
        // Each sheet starts with no rows. numberCells collects the positions FreeXL reports as
        // integer or double.
        Sheet sheet{xls.sheetName(s), {}};
        const auto [rows, cols] = xls.select(s);
        for (unsigned r = 0; r < rows; ++r) {
            QStringList cells;
            for (unsigned c = 0; c < cols; ++c) {
                bool number = false;
                cells << xls.text(r, c, &number);
                if (number) sheet.numberCells.insert({r, c});
            }
            sheet.rows.push_back(cells);
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// The records of a workbook's stream as (identifier, data). The compound
// file writer puts the stream in one run right behind the 512-byte header;
// it ends with the end-of-file record of the last worksheet.
std::vector<std::pair<quint16, QByteArray>> biffRecords(const QString& path) {
    const QByteArray file = readAll(path);
    std::vector<std::pair<quint16, QByteArray>> records;
    int sheets = 0, ends = 0;
    // The loop counts sheet entries in the workbook globals and end-of-file records. The globals
    // end with one end-of-file record, and each sheet adds another. With one sheet, the loop goes
    // on after the first record (1 <= 1) and stops after the second (2 > 1). The size check stops
    // it at the end of a truncated file.
    for (qsizetype at = 512; at + 4 <= file.size() && ends <= sheets;) {
        const quint16 id = qFromLittleEndian<quint16>(file.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(file.constData() + at + 2);
        // The record's data is copied by its declared size, then the offset moves past the 4-byte
        // header and that data.
        records.emplace_back(id, file.mid(at + 4, size));
        if (id == 0x0085) ++sheets; // BOUNDSHEET
        if (id == 0x000A) ++ends;   // EOF
        at += 4 + size;
    }
    return records;
}

quint16 u16At(const QByteArray& data, qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); }

// The title row comes first, as every writer puts it.
Rows withTitles(const QStringList& titles, const Rows& rows) {
    Rows out{titles};
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// Each test writes into its own temporary directory, so that directory listings show only that
// test's files.
struct ExportFiles : ::testing::Test {
    TempHome dir;
    QString path(const QString& name) const { return dir.file(name); }
};

} // namespace

// --- the writers ------------------------------------------------------------------

TEST_F(ExportFiles, TextIsTabSeparatedUtf8WithOneLinePerRow) {
    // A line break or tab inside a cell becomes a space, which keeps each row on one line. The
    // file starts with a byte order mark and ends each line with CRLF.
    const Rows rows = {kRows[1], kRows[3]};
    writeTextFile(tableOf(kTitles, rows), path("t.txt"));
    EXPECT_EQ(readAll(path("t.txt")), QStringLiteral("\uFEFF卡号\t姓名\t备注\r\n"
                                                     "A002\t李\"四\"\t第一行 第二行\r\n"
                                                     "A004\t{a\\b}\ttab here\r\n")
                                          .toUtf8());
}

TEST_F(ExportFiles, CsvQuotesOnlyTheFieldsThatNeedIt) {
    // A field is quoted only for a comma, a quote or a line break, and a quote inside is doubled.
    // An empty field stays empty. The title "标题,一" is quoted by the same rule.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain 中文"), QStringLiteral("plain 中文")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("two\nlines"), QStringLiteral("\"two\nlines\"")},
        {QStringLiteral("two\r\nlines"), QStringLiteral("\"two\r\nlines\"")},
        {QString(), QString()},
    };
    // Each case overwrites the same file.
    for (const auto& [field, written] : cases) {
        const Rows rows = {{field, QStringLiteral("x")}};
        writeCsvFile(tableOf({QStringLiteral("标题,一"), QStringLiteral("二")}, rows), path("c.csv"));
        EXPECT_EQ(readAll(path("c.csv")),
                  (QStringLiteral("\uFEFF\"标题,一\",二\r\n") + written + QStringLiteral(",x\r\n")).toUtf8())
            << field.toStdString();
    }
}

TEST_F(ExportFiles, HtmlTableReadsBack) {
    // The page title is the file name without its extension.
    writeHtmlFile(tableOf(kTitles, kRows), path("会员.htm"));
    const QString html = QString::fromUtf8(readAll(path("会员.htm")));
    EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>会员</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">卡号</th>")));
    EXPECT_EQ(parseHtml(html), withTitles(kTitles, kRows));
}

// A text cell a spreadsheet would run as a formula gets a leading quote in
// the formats a spreadsheet opens as plain cells; numbers, negative ones
// included, are written as they are.
TEST_F(ExportFiles, TextCellsThatWouldRunAsFormulasGetAQuote) {
    // A leading =, +, -, @ or tab gets a quote, even when the text looks like a number, as "-5"
    // does. The same characters later in the text, or after a leading space, get none.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("=1+1"), QStringLiteral("'=1+1")},
        {QStringLiteral("+86 138"), QStringLiteral("'+86 138")},
        {QStringLiteral("-5"), QStringLiteral("'-5")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\tx"), QStringLiteral("'\tx")},
        {QStringLiteral("张=三"), QStringLiteral("张=三")},
        {QStringLiteral(" =1"), QStringLiteral(" =1")},
        {QStringLiteral("'a"), QStringLiteral("''a")}, // a reader drops the first quote only
        {QString(), QString()},
    };
    const QStringList titles = {QStringLiteral("姓名"), QStringLiteral("积分")};
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text.toStdString());
        const Rows rows = {{text, QStringLiteral("-3.25")}};
        // Column 1 holds numbers, so -3.25 is written without a quote in every format.
        const ExportTable table = tableOf(titles, rows, {1});
        const QStringList expected = {written, QStringLiteral("-3.25")};

        writeTextFile(table, path("g.txt"));
        // The text file quotes first and then turns the tab into a space, so "\tx" is written as
        // "' x".
        QString flat = written;
        flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
        EXPECT_EQ(readAll(path("g.txt")),
                  (QStringLiteral("\uFEFF姓名\t积分\r\n") + flat + QStringLiteral("\t-3.25\r\n")).toUtf8());

        writeCsvFile(table, path("g.csv"));
        EXPECT_EQ(readAll(path("g.csv")),
                  (QStringLiteral("\uFEFF姓名,积分\r\n") + written + QStringLiteral(",-3.25\r\n")).toUtf8());

        writeHtmlFile(table, path("g.htm"));
        EXPECT_EQ(parseHtml(QString::fromUtf8(readAll(path("g.htm")))), withTitles(titles, {expected}));

        writeRtfFile(table, path("g.rtf"));
        EXPECT_EQ(parseRtf(readAll(path("g.rtf"))), withTitles(titles, {expected}));
    }
}

// Excel keeps a cell's text by its number format, LibreOffice by the sdnum
// attribute; number cells carry neither.
TEST_F(ExportFiles, HtmlMarksTextCellsAsText) {
    // Leading zeros and eighteen digits must survive as text. Only column 2 is a number cell.
    const Rows rows = {{QStringLiteral("000123"), QStringLiteral("110101199003071234"), QStringLiteral("12.5")}};
    writeHtmlFile(tableOf({QStringLiteral("卡号"), QStringLiteral("身份证号"), QStringLiteral("积分")}, rows, {2}),
                  path("m.htm"));
    const QString html = QString::fromUtf8(readAll(path("m.htm")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<style>.t{mso-number-format:\"\\@\";}br{mso-data-placement:same-cell;}</style>")))
        << "a line break stays in its cell";
    // Title cells are marked as text in the same way as the text cells under them.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th class=\"t\" sdnum=\"2052;0;@\">卡号</th>")));
    EXPECT_TRUE(
        html.contains(QStringLiteral("<tr><td class=\"t\" sdnum=\"2052;0;@\">000123</td>"
                                     "<td class=\"t\" sdnum=\"2052;0;@\">110101199003071234</td>"
                                     "<td>12.5</td></tr>")));
}

TEST_F(ExportFiles, RtfIsAsciiWithUnicodeEscapesAndReadsBack) {
    writeRtfFile(tableOf(kTitles, kRows), path("r.rtf"));
    const QByteArray rtf = readAll(path("r.rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
    EXPECT_TRUE(rtf.contains("\\u24352?\\u19977?")) << "张三";
    EXPECT_TRUE(rtf.contains("\\u-10176?\\u-9216?")) << "U+20000 as a surrogate pair of negative escapes";
    EXPECT_TRUE(rtf.contains("\\{a\\\\b\\}"));
    Rows expected = withTitles(kTitles, kRows);
    EXPECT_EQ(parseRtf(rtf), expected);
}

// A long list: the columns, their borders and the font are declared once
// (for the title row and again for the rows under it), so that the file is
// little more than its texts: at most three times the CSV of the same list.
TEST_F(ExportFiles, RtfOfAMemberListIsAtMostThreeTimesItsCsv) {
    const QStringList titles = {"会员卡号", "卡类别", "会员姓名", "性别",     "身份证号", "生日类型", "生日",
                                "积分",     "地址",   "固定电话", "手机",     "起用日期", "照片路径", "口头挂失标志"};
    Rows rows;
    // 3000 rows of fourteen columns, with only the points column (index 7) a number. Some cells
    // are empty, so their share of the file is small.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), "金卡", QStringLiteral("会员%1").arg(i),
                        i % 2 ? "男" : "女", QStringLiteral("1101011990%1").arg(i, 8, 10, QLatin1Char('0')), "公历",
                        "1990-03-07", QString::number(i % 997), i % 3 ? "北京市海淀区中关村大街27号" : "",
                        "010-62345678", "13800138000", "2024-01-15", "", i % 10 ? "否" : "是"});
    const ExportTable table = tableOf(titles, rows, {7});
    writeCsvFile(table, path("list.csv"));
    writeRtfFile(table, path("list.rtf"));
    const QByteArray rtf = readAll(path("list.rtf"));
    const double ratio = double(rtf.size()) / double(readAll(path("list.csv")).size());
    EXPECT_LE(ratio, 3.0);
    // Fourteen columns declared twice give 28 \cellx entries and two \trowd: one for the title row
    // and one shared by the 3000 rows.
    EXPECT_EQ(rtf.count("\\cellx"), 2 * titles.size()) << "the columns declared for the title row and the rest";
    EXPECT_EQ(rtf.count("\\fonttbl"), 1);
    EXPECT_EQ(rtf.count("\\trowd"), 2);
    const Rows back = parseRtf(rtf);
    // The title row plus 3000 rows must read back.
    ASSERT_EQ(back.size(), rows.size() + 1);
    EXPECT_EQ(back.back(), rows.back());
}

// The page an RTF table is laid on and the right edges of its columns.
struct RtfPage {
    // All sizes are in the RTF file's own units, as read from its control words; 0 means the word
    // was absent.
    int paperWidth = 0, paperHeight = 0, marginLeft = 0, marginRight = 0;
    bool landscape = false;
    std::vector<int> cellRights; // of the first row
    int textWidth() const { return paperWidth - marginLeft - marginRight; }
    // A column's width is the distance from the previous column's right edge, or from 0 for the
    // first column.
    int columnWidth(size_t c) const { return cellRights.at(c) - (c ? cellRights.at(c - 1) : 0); }
};

RtfPage rtfPage(const QByteArray& rtf) {
    RtfPage p;
    // Takes the digits after the first occurrence of the control word, or 0 if it is absent.
    auto number = [&](const char* word) {
        const QRegularExpression re(QStringLiteral("\\\\%1(\\d+)").arg(QLatin1String(word)));
        const auto m = re.match(QString::fromLatin1(rtf));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    p.paperWidth = number("paperw");
    p.paperHeight = number("paperh");
    p.marginLeft = number("margl");
    p.marginRight = number("margr");
    p.landscape = rtf.contains("\\landscape");
    // The first row runs from the first \trowd to the first \row, so only the title row's \cellx
    // edges are collected.
    const QString firstRow =
        QString::fromLatin1(rtf.mid(rtf.indexOf("\\trowd"), rtf.indexOf("\\row") - rtf.indexOf("\\trowd")));
    static const QRegularExpression cellx(QStringLiteral("\\\\cellx(\\d+)"));
    for (auto m = cellx.globalMatch(firstRow); m.hasNext();) p.cellRights.push_back(m.next().captured(1).toInt());
    return p;
}

// A table of a few columns stands upright at its texts' widths; the member
// list's fourteen turn the page and share it, the columns of numbers keeping
// their width while the address wraps; however many columns, the table stays
// on the page.
TEST_F(ExportFiles, RtfTableFitsThePageTurningItWhenWide) {
    // Fourteen columns, with a long address at index 9 and the points at index 8 as the only
    // number.
    const QStringList memberTitles = {"会员卡号", "卡类别", "会员姓名", "性别",        "身份证号",
                                      "生日类型", "生日",   "会员生日", "积分",        "地址",
                                      "固定电话", "手机",   "起用日期", "口头挂失标志"};
    const Rows members = {{"000123", "普通卡", "欧阳娜娜", "女", "110101199003071234", "公历", "1990-03-07", "3-7",
                           "1234.75", "上海市浦东新区世纪大道一百号环球金融中心大厦七十八层", "010-62345678",
                           "13800138000", "2024-01-15", "否"}};
    writeRtfFile(tableOf(memberTitles, members, {8}), path("members.rtf"));
    const RtfPage wide = rtfPage(readAll(path("members.rtf")));
    EXPECT_TRUE(wide.landscape);
    EXPECT_GT(wide.paperWidth, wide.paperHeight);
    EXPECT_EQ(wide.paperHeight, 11906) << "A4";
    ASSERT_EQ(wide.cellRights.size(), 14u);
    EXPECT_LE(wide.cellRights.back(), wide.textWidth());
    EXPECT_GT(wide.cellRights.back(), wide.textWidth() * 9 / 10) << "the room is used";
    EXPECT_GT(wide.columnWidth(4), wide.columnWidth(9)) << "the identity number keeps its width, the address wraps";
    // The identity number's column gives its eighteen digits at least 100 units each.
    EXPECT_GE(wide.columnWidth(4), 18 * 100) << "eighteen digits on one line";
    for (size_t c = 0; c < 14; ++c)
        EXPECT_GE(wide.columnWidth(c), 360) << "column " << c << " holds two Chinese characters";
    EXPECT_EQ(parseRtf(readAll(path("members.rtf"))), withTitles(memberTitles, members));

    // Three short columns. Four Chinese characters are wider than six digits, so the name column
    // is the widest.
    const Rows few = {{"000123", "张三", "20"}, {"000124", "欧阳娜娜", "1234.75"}};
    writeRtfFile(tableOf({"卡号", "会员姓名", "积分"}, few, {2}), path("few.rtf"));
    const RtfPage upright = rtfPage(readAll(path("few.rtf")));
    EXPECT_FALSE(upright.landscape);
    EXPECT_EQ(upright.paperWidth, 11906);
    EXPECT_EQ(upright.paperHeight, 16838);
    ASSERT_EQ(upright.cellRights.size(), 3u);
    EXPECT_LT(upright.cellRights.back(), upright.textWidth() / 2) << "narrow columns are not stretched";
    EXPECT_GT(upright.columnWidth(1), upright.columnWidth(0)) << "four Chinese characters against six digits";

    QStringList many;
    // Sixty columns, each with a long Chinese text. The page turns and the columns shrink to fit,
    // yet none is left with no width.
    for (int c = 0; c < 60; ++c) many << QStringLiteral("第%1列").arg(c);
    const Rows manyRows = {
        QStringList(many).replaceInStrings(QStringLiteral("列"), QStringLiteral("列的一段较长的内容"))};
    writeRtfFile(tableOf(many, manyRows), path("many.rtf"));
    const RtfPage crowded = rtfPage(readAll(path("many.rtf")));
    EXPECT_TRUE(crowded.landscape);
    ASSERT_EQ(crowded.cellRights.size(), 60u);
    EXPECT_LE(crowded.cellRights.back(), crowded.textWidth());
    EXPECT_GT(crowded.columnWidth(0), 0);
}

TEST_F(ExportFiles, WorkbookReadsBackCellByCell) {
    writeXlsFile(tableOf(kTitles, kRows), path("w.xls"));
    const auto sheets = readXls(path("w.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Sheet1");
    EXPECT_EQ(sheets[0].rows, withTitles(kTitles, kRows));

    // A table with no rows still gets one sheet, holding the title row.
    writeXlsFile(tableOf(kTitles, {}), path("empty.xls"));
    const auto empty = readXls(path("empty.xls"));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].rows, Rows{kTitles}) << "no rows: the title row alone";
}

// What a spreadsheet shows on opening: a bold title row, columns as wide as
// their texts (a long one capped), text that wraps, and rows tall enough for
// a line break or a wrapped text.
TEST_F(ExportFiles, WorkbookHasABoldTitleRowColumnsFittedToTheTextsAndTallerRowsWhereNeeded) {
    // Sixty Chinese characters, each counted as two character widths.
    const QString longText = QStringLiteral("上海市浦东新区世纪大道").repeated(6); // 120 characters wide
    const Rows rows = {
        {QStringLiteral("000123"), QStringLiteral("110101199003071234"), QStringLiteral("北京\n海淀"),
         QStringLiteral("男")},
        {QStringLiteral("000124"), QStringLiteral("11010119900307123X"), longText, QStringLiteral("12.5")}};
    writeXlsFile(tableOf({QStringLiteral("会员卡号"), QStringLiteral("身份证号"), QStringLiteral("地址"),
                          QStringLiteral("性别")},
                         rows, {3}),
                 path("look.xls"));
    const auto sheets = readXls(path("look.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].rows[1][2], "北京\n海淀");

    // When four fonts have been read, a zero is pushed first. The vector index then stays equal to
    // the font index the formats refer to. Each font's weight is read at offset 6.
    std::vector<quint16> fontWeights; // by font index (Excel skips index 4)
    std::vector<QByteArray> xfs;
    std::map<int, int> widths;                        // column: width in characters
    std::map<int, std::pair<quint16, quint16>> rowOf; // row: height, flags
    std::map<std::pair<int, int>, quint16> xfOf;      // (row, column): cell format
    for (const auto& [id, data] : biffRecords(path("look.xls"))) {
        if (id == 0x0031) {
            if (fontWeights.size() == 4) fontWeights.push_back(0);
            fontWeights.push_back(u16At(data, 6));
        } else if (id == 0x00E0)
            xfs.push_back(data);
        else if (id == 0x007D) {
            // The width is given in 256ths of a character and is divided down to whole characters.
            // It applies to every column from the first index to the last.
            for (int c = u16At(data, 0); c <= u16At(data, 2); ++c) widths[c] = u16At(data, 4) / 256;
        } else if (id == 0x0208)
            rowOf[u16At(data, 0)] = {u16At(data, 6), u16At(data, 12)};
        else if (id == 0x00FD || id == 0x0203 || id == 0x0201)
            xfOf[{u16At(data, 0), u16At(data, 2)}] = u16At(data, 4);
    }
    // A cell's weight is found by following its format index to the format, then the format's font
    // index to the font.
    auto fontOf = [&](int row, int col) { return fontWeights.at(u16At(xfs.at(xfOf.at({row, col})), 0)); };
    // Wrapping is read as bit 0x08 of byte 6 of the cell's format.
    auto wraps = [&](int row, int col) { return (quint8(xfs.at(xfOf.at({row, col}))[6]) & 0x08) != 0; };
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(fontOf(0, c), 700) << "title " << c << " is bold";
        EXPECT_EQ(fontOf(1, c), 400) << "row 1 col " << c << " is not";
    }
    EXPECT_TRUE(wraps(1, 2));
    // Row 2 holds the 120-wide address in column 2.
    EXPECT_TRUE(wraps(2, 2));

    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GE(widths[0], 8) << "the title 会员卡号 fits";
    EXPECT_GE(widths[1], 18) << "an identity number shows whole";
    EXPECT_LT(widths[1], 24);
    EXPECT_GE(widths[2], 30) << "a long text gets a wide column";
    EXPECT_LE(widths[2], 60) << "but a capped one";
    EXPECT_LT(widths[3], widths[0]) << "a narrow column stays narrow";

    const quint16 oneLine = rowOf.at(0).first;
    EXPECT_EQ(rowOf.at(0).second & 0x40, 0) << "the title row keeps the font's height";
    EXPECT_GE(rowOf.at(1).first, 2 * oneLine) << "two lines";
    EXPECT_GE(rowOf.at(2).first, 3 * oneLine) << "120 characters wrap into three or more lines";
    EXPECT_NE(rowOf.at(1).second & 0x40, 0) << "flagged as a height of its own";
}

TEST_F(ExportFiles, WorkbookContinuesOnFurtherSheetsWithoutLosingARow) {
    // 70000 rows exceed the 65535 data rows a sheet holds under its title. The first sheet has
    // 65536 rows; the second has 1 + 70000 - 65535 = 4466.
    const qsizetype n = 70000;
    auto card = [](qsizetype r) { return QStringLiteral("K%1").arg(r, 6, 10, QLatin1Char('0')); };
    auto name = [](qsizetype r) { return QStringLiteral("会员%1号").arg(r); };
    const ExportTable table{
        {QStringLiteral("卡号"), QStringLiteral("姓名"), QStringLiteral("等级")}, n, [&](qsizetype r, int c) {
            // The level cycles with r % 3. Row 65534 gives 金卡2, and rows 65535 and 69999 give 金卡0.
            return c == 0 ? card(r) : c == 1 ? name(r) : QStringLiteral("金卡%1").arg(r % 3);
        }};
    writeXlsFile(table, path("big.xls"));
    const auto sheets = readXls(path("big.xls"));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[1].name, "Sheet2");
    ASSERT_EQ(sheets[0].rows.size(), 65536u);
    ASSERT_EQ(sheets[1].rows.size(), size_t(1 + n - 65535));
    qsizetype next = 0;
    for (const Sheet& s : sheets) {
        EXPECT_EQ(s.rows.front(), table.titles) << "each sheet starts with the title row";
        // next counts data rows across all sheets, so a lost or repeated row shows up in the card
        // number.
        for (size_t r = 1; r < s.rows.size(); ++r, ++next)
            ASSERT_EQ(s.rows[r][0], card(next)) << s.name.toStdString() << " row " << r;
    }
    EXPECT_EQ(next, n);
    EXPECT_EQ(sheets[0].rows[1], QStringList({card(0), name(0), QStringLiteral("金卡0")}));
    EXPECT_EQ(sheets[0].rows.back(), QStringList({card(65534), name(65534), QStringLiteral("金卡2")}));
    EXPECT_EQ(sheets[1].rows[1], QStringList({card(65535), name(65535), QStringLiteral("金卡0")}));
    EXPECT_EQ(sheets[1].rows.back(), QStringList({card(n - 1), name(n - 1), QStringLiteral("金卡0")}));
}

TEST_F(ExportFiles, WorkbookSheetSplitsAtExactlyTheRowLimit) {
    // 65535 rows fit under the title in a sheet of 65536. One more row starts a second sheet
    // holding the title and that row.
    const std::pair<qsizetype, std::vector<size_t>> cases[] = {{65535, {65536}}, {65536, {65536, 2}}};
    for (const auto& [rows, sheetRows] : cases) {
        const ExportTable table{{QStringLiteral("n")}, rows, [](qsizetype r, int) { return QString::number(r); }};
        writeXlsFile(table, path("edge.xls"));
        const auto sheets = readXls(path("edge.xls"));
        ASSERT_EQ(sheets.size(), sheetRows.size()) << rows;
        for (size_t s = 0; s < sheets.size(); ++s) EXPECT_EQ(sheets[s].rows.size(), sheetRows[s]) << rows;
        EXPECT_EQ(sheets.back().rows.back(), QStringList{QString::number(rows - 1)});
    }
}

// Some 20 MB of long texts: strings continued in the next record at every
// offset, in 8-bit and 16-bit form, and more FAT sectors than the header's
// 109 entries can list.
TEST_F(ExportFiles, WorkbookOfLongTextsNeedsContinuedStringsAndDifat) {
    const qsizetype n = 3000;
    // Each text is its row number followed by 3000 to 3996 characters. Odd rows are Chinese and
    // even rows ASCII, and the varying lengths make the strings break at different offsets.
    auto text = [](qsizetype r) {
        const QString unit = r % 2 ? QStringLiteral("会员资料") : QStringLiteral("member;");
        return QString::number(r) + unit.repeated(1000).left(3000 + r % 997);
    };
    const ExportTable table{{QStringLiteral("资料")}, n, [&](qsizetype r, int) { return text(r); }};
    writeXlsFile(table, path("long.xls"));
    unsigned fatEntries = 0;
    const auto sheets = readXls(path("long.xls"), &fatEntries);
    // A 512-byte sector holds 128 FAT entries. More than 109 × 128 entries therefore means more
    // FAT sectors than the header lists.
    EXPECT_GT(fatEntries, 109u * 128u);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), size_t(n + 1));
    for (qsizetype r = 0; r < n; ++r) ASSERT_EQ(sheets[0].rows[r + 1][0], text(r)) << "row " << r;
}

// Beyond 1,048,576 distinct texts (more than FreeXL takes in the shared
// string table) the further texts are written in their cells, while texts
// already in the table are still referred to there.
TEST_F(ExportFiles, WorkbookOfMoreDistinctTextsThanTheSharedTableTakes) {
    // Column 0 is distinct in each of the 1,100,000 rows, while column 1 repeats three texts.
    // 1,100,000 / 65535 needs 17 sheets: sixteen full ones hold 1,048,560 rows and the last holds
    // 51,440.
    const qsizetype n = 1100000;
    auto text = [](qsizetype r, int c) {
        return c == 0 ? QStringLiteral("会员%1").arg(r) : QStringLiteral("金卡%1").arg(r % 3);
    };
    writeXlsFile(ExportTable{{QStringLiteral("姓名"), QStringLiteral("等级")}, n, text}, path("many.xls"));
    XlsReader xls(path("many.xls"));
    ASSERT_TRUE(xls.ok());
    const unsigned sheets = xls.info(FREEXL_BIFF_SHEET_COUNT);
    ASSERT_EQ(sheets, 17u);
    qsizetype next = 0;
    for (unsigned s = 0; s < sheets; ++s) {
        const auto [rows, cols] = xls.select(s);
        ASSERT_EQ(cols, 2u);
        // Every sheet begins with the title row.
        ASSERT_EQ(xls.text(0, 0), "姓名");
        for (unsigned r = 1; r < rows; ++r, ++next)
            for (int c = 0; c < 2; ++c) ASSERT_EQ(xls.text(r, c), text(next, c)) << "sheet " << s << " row " << r;
    }
    EXPECT_EQ(next, n);
}

TEST_F(ExportFiles, FailureLeavesTheTargetAsItWas) {
    using Writer = void (*)(const ExportTable&, const QString&);
    const Writer writers[] = {writeTextFile, writeCsvFile, writeHtmlFile, writeRtfFile, writeXlsFile};
    // The cell reader throws at row 5 of 10, in the middle of writing.
    const ExportTable failing{kTitles, 10, [](qsizetype r, int) -> QString {
                                  if (r == 5) throw std::runtime_error("read error");
                                  return QStringLiteral("行");
                              }};
    for (Writer write : writers) {
        QFile old(path("out"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // Each writer passes the exception on. The old file keeps its content, and the directory
        // holds nothing but it.
        EXPECT_THROW(write(failing, path("out")), std::runtime_error);
        EXPECT_EQ(readAll(path("out")), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out"}) << "no temporary file left";
    }
}

TEST_F(ExportFiles, UnwritablePlaceIsReportedWithTheReason) {
    // The directory does not exist, so the file cannot be created.
    const QString target = path("无此目录/会员.csv");
    try {
        // The format is chosen by value. A failure comes back as an ExportError carrying the
        // target path and a reason.
        writeExportFile(ExportFormat::Csv, tableOf(kTitles, kRows), target);
        FAIL() << "no error";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.path(), target);
        EXPECT_FALSE(e.reason().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(target));
}

// --- the extension rule --------------------------------------------------------------

TEST(ExportExtension, AddedWhenTheLastThreeCharactersDiffer) {
    // Types 0 to 4 are txt, csv, htm, rtf and xls. The extension is added unless the last three
    // characters match it, ignoring case. That is why "datacsv" stays as it is and "page.html"
    // gets ".htm".
    const struct {
        const char* name;
        int type;
        const char* result;
    } cases[] = {
        {"会员档案", 4, "会员档案.xls"},
        {"会员档案.XLS", 4, "会员档案.XLS"},
        {"list.Txt", 0, "list.Txt"},
        {"list.xls", 0, "list.xls.txt"},
        {"list", 1, "list.csv"},
        {"page.html", 2, "page.html.htm"}, // only the last three characters count
        {"page.htm", 2, "page.htm"},
        {"notes", 3, "notes.rtf"},
        {"datacsv", 1, "datacsv"}, // no dot needed
        {"/tmp/a.b/c", 4, "/tmp/a.b/c.xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withExportExtension(QString::fromUtf8(c.name), c.type), QString::fromUtf8(c.result))
            << c.name << " type " << c.type;
}

// --- the export button ---------------------------------------------------------------

namespace {

// Three members whose names hold a comma and quotes. The grid window is created before the query
// is opened.
struct GridExport : ::testing::Test {
    TempHome home, out;
    FakeShell shell;
    db::TDM1 dm;
    struct ListForm : Form {
        ListForm(Shell& s, db::Query& q) : Form(s, "Tlist", "列表", Kind::Child), grid(*this, "grid", q) {
            grid.setColumns({{"会员卡号", "卡号"}, {"会员姓名"}, {"积分"}});
        }
        DataGrid grid;
    };
    std::unique_ptr<ListForm> form;

    void SetUp() override {
        db::createInstallationIfMissing(home.path());
        dm.openDatabase(home.path());
        const std::tuple<const char*, const char*, double> rows[] = {
            {"A001", "张三", 20}, {"A002", "李,四", 5}, {"A003", "王\"五\"", 12.5}};
        for (const auto& [card, name, points] : rows)
            dm.ADOConnection1.exec("insert into 会员卡信息 (会员卡号, 会员姓名, 积分) values (?, ?, ?)",
                                   {card, name, points});
        form = std::make_unique<ListForm>(shell, dm.ADOQuery5);
        dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    }
    QStringList outFiles() const { return QDir(out.path()).entryList(QDir::Files); }
};

} // namespace

TEST_F(GridExport, DialogOffersTheFiveTypesAndCancelWritesNothing) {
    // A null choice stands for cancelling the file dialog.
    shell.fileChoices = {std::nullopt};
    exportGrid(shell, form->grid, QStringLiteral("会员资料"));
    ASSERT_EQ(shell.fileDialogs.size(), 1u);
    const FileDialog& d = shell.fileDialogs[0];
    EXPECT_EQ(d.defaultName, "会员资料");
    QStringList filters;
    for (const FileFilter& f : d.filters) filters << f.name + " " + f.pattern;
    EXPECT_EQ(filters, QStringList({"文本 *.TXT", "CSV *.CSV", "HTLM *.HTM", "RTF *.RTF", "XLS *.XLS"}));
    // Filter 4, XLS, is preselected.
    EXPECT_EQ(d.selectedFilter, 4);
    EXPECT_FALSE(d.confirmOverwrite) << "the export asks itself, about the name with its extension";
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(GridExport, WritesTheShownColumnsInTheGridsOrderAndAddsTheExtension) {
    // Points ascending gives A002 (5), A003 (12.5), A001 (20). The CSV uses the grid's titles and
    // columns, so the card column is headed 卡号.
    form->grid.clickTitle(2); // sorted by 积分
    shell.fileChoices = {FileChoice{out.file("会员"), 1}};
    exportGrid(shell, form->grid, QStringLiteral("会员资料"));
    EXPECT_EQ(readAll(out.file("会员.csv")), QStringLiteral("\uFEFF卡号,会员姓名,积分\r\n"
                                                            "A002,\"李,四\",5\r\n"
                                                            "A003,\"王\"\"五\"\"\",12.5\r\n"
                                                            "A001,张三,20\r\n")
                                                 .toUtf8());
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "导出数据成功！");
    EXPECT_EQ(shell.messages[0].caption, "提示");
    EXPECT_EQ(shell.messages[0].icon, Icon::Information);
}

// Writing shows its progress; 取消 while the rows are written leaves no
// file (not even an older one replaced) and no message.
TEST_F(GridExport, WritingShowsProgressAndACancelLeavesTheOldFile) {
    QFile old(out.file("会员.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // 会员.csv is there in both passes, so the replace question is asked and answered Yes each time.
    // A cancelled write adds nothing more, while a finished one adds the success message.
    for (const bool cancel : {true, false}) {
        shell.messages.clear();
        shell.progress.clear();
        shell.answers = {Answer::Yes};
        shell.fileChoices = {FileChoice{out.file("会员"), 1}};
        if (cancel) shell.cancelProgressAfterSteps = 0;
        exportGrid(shell, form->grid, QStringLiteral("会员资料"));
        ASSERT_FALSE(shell.progress.empty());
        EXPECT_EQ(shell.progress.back().title, "导出数据");
        EXPECT_TRUE(shell.progress.back().closed);
        EXPECT_EQ(shell.messages.size(), cancel ? 1u : 2u) << shell.messageTexts().join('|').toStdString();
        EXPECT_EQ(readAll(out.file("会员.csv")) == "old", cancel);
        EXPECT_EQ(outFiles(), QStringList{"会员.csv"});
    }
}

TEST_F(GridExport, WorkbookOfTheGridWithTheScreensOwnMessage) {
    // The name already ends in XLS, in capitals, so nothing is added.
    shell.fileChoices = {FileChoice{out.file("list.XLS"), 4}};
    exportGrid(shell, form->grid, QStringLiteral("会员资料"), QStringLiteral("导出成功"), QStringLiteral("系统提示"));
    EXPECT_EQ(outFiles(), QStringList{"list.XLS"});
    const auto sheets = readXls(out.file("list.XLS"));
    ASSERT_EQ(sheets.size(), 1u);
    // Points are written as numbers, and 20, 5 and 12.5 read back in their shortest form.
    EXPECT_EQ(sheets[0].rows, Rows({{"卡号", "会员姓名", "积分"},
                                    {"A001", "张三", "20"},
                                    {"A002", "李,四", "5"},
                                    {"A003", "王\"五\"", "12.5"}}));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "导出成功");
    EXPECT_EQ(shell.messages[0].caption, "系统提示");
}

// The question about replacing a file names the file that would be
// replaced: the typed name with its extension.
TEST_F(GridExport, ReplacingAFileIsAskedAboutTheFinalName) {
    // Each case types the name 会员档案 with a file already present in the output directory.
    const struct {
        const char* existing; // the file already there
        int type;             // chosen for the typed name 会员档案
        std::vector<Answer> answers;
        bool asked;
        bool replaced; // 会员档案 with the type's extension is written
    } cases[] = {
        {"会员档案.xls", 4, {Answer::Yes}, true, true},
        {"会员档案.xls", 4, {Answer::No}, true, false}, // the dialog again, then cancelled
        {"会员档案", 4, {}, false, true},               // the typed name is not the file written
        {"会员档案.xls", 1, {}, false, true},           // another type, another file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.existing) + " type " + std::to_string(c.type));
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        QFile old(out.file(QString::fromUtf8(c.existing)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        shell.messages.clear();
        shell.fileDialogs.clear();
        shell.answers = {c.answers.begin(), c.answers.end()};
        // After a No, the dialog is shown again with the typed name and type. The second, null
        // choice cancels it.
        shell.fileChoices = {FileChoice{out.file("会员档案"), c.type}, std::nullopt};
        exportGrid(shell, form->grid, QStringLiteral("会员档案"));

        // The file the export writes: the typed name plus the extension of the chosen type.
        const QString written = out.file("会员档案." + exportExtension(exportFormatForType(c.type)));
        if (c.asked) {
            ASSERT_FALSE(shell.messages.empty());
            EXPECT_EQ(shell.messages[0].text, "会员档案.xls 已存在。\n要替换它吗？");
            EXPECT_EQ(shell.messages[0].buttons, Buttons::YesNo);
        }
        EXPECT_EQ(shell.messages.size(), size_t(c.asked) + size_t(c.replaced));
        EXPECT_EQ(shell.lastMessage() == "导出数据成功！", c.replaced);
        EXPECT_EQ(readAll(written) != "old" && QFile::exists(written), c.replaced);
        // The existing file keeps "old" unless it is the very file that was written.
        EXPECT_EQ(readAll(out.file(QString::fromUtf8(c.existing))) == "old", !c.replaced || written != old.fileName());
        if (!c.replaced) {
            ASSERT_EQ(shell.fileDialogs.size(), 2u);
            EXPECT_EQ(shell.fileDialogs[1].defaultName, out.file("会员档案"));
            EXPECT_EQ(shell.fileDialogs[1].selectedFilter, c.type);
        }
    }
}

// A spreadsheet sums the points: the database's numbers are number cells;
// texts stay texts however they look (a card number's leading zeros, an
// identity number too long for a number, a telephone, a yes/no column).
TEST_F(GridExport, WorkbookHoldsTheDatabasesNumbersAsNumbersAndTextsAsText) {
    // Negative points and a flag of 1, with an identity number and a mobile number that look like
    // numbers.
    dm.ADOConnection1.exec(
        "insert into 会员卡信息 (会员卡号, 会员姓名, 身份证号, 手机, 积分, 口头挂失标志)"
        " values ('000123', '赵六', '110101199003071234', '13800000000', -3.25, 1)");
    // A name that looks like a number stays text, and the missing points become an empty cell.
    dm.ADOConnection1.exec("insert into 会员卡信息 (会员卡号, 会员姓名) values ('000124', '12.5')"); // no points
    form->grid.setColumns({{"会员卡号"}, {"会员姓名"}, {"身份证号"}, {"手机"}, {"积分"}, {"口头挂失标志"}});
    dm.ADOQuery5.openWith("select * from 会员卡信息 order by 会员卡号");
    shell.fileChoices = {FileChoice{out.file("会员档案"), 4}};
    exportGrid(shell, form->grid, QStringLiteral("会员档案"));

    const auto sheets = readXls(out.file("会员档案.xls"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].rows, Rows({{"会员卡号", "会员姓名", "身份证号", "手机", "积分", "口头挂失标志"},
                                    {"000123", "赵六", "110101199003071234", "13800000000", "-3.25", "是"},
                                    {"000124", "12.5", "", "", "", "否"},
                                    {"A001", "张三", "", "", "20", "否"},
                                    {"A002", "李,四", "", "", "5", "否"},
                                    {"A003", "王\"五\"", "", "", "12.5", "否"}}));
    // Rows 1, 3, 4 and 5 hold points in column 4. Row 2 has none, so its cell is empty rather than
    // a number.
    const std::set<std::pair<unsigned, unsigned>> points = {{1, 4}, {3, 4}, {4, 4}, {5, 4}};
    EXPECT_EQ(sheets[0].numberCells, points) << "the points and nothing else";
}

TEST_F(GridExport, AFileThatCannotBeWrittenIsReported) {
    const QString target = out.file("无此目录/会员.xls");
    shell.fileChoices = {FileChoice{target, 4}};
    exportGrid(shell, form->grid, QStringLiteral("会员资料"));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].caption, "错误");
    EXPECT_EQ(shell.messages[0].icon, Icon::Error);
    // The error message names the target in the platform's native separators.
    EXPECT_TRUE(shell.messages[0].text.contains(QDir::toNativeSeparators(target)));
    EXPECT_FALSE(QFile::exists(target));
}
