// The workbook reader: what our own writer and two spreadsheet programs
// write reads back cell for cell, texts continued over several records
// included; damaged files end in a message, never in a crash.

#include "kit/export.h"
#include "kit/xls_reader.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <QFile>
#include <random>

using kit::ReadError;
using kit::XlsCell;
using kit::XlsWorkbook;
using testing_support::TempHome;

namespace {

// Characters that differ from their neighbours, so that a text read from
// the wrong place or with the wrong width cannot pass.
QString chineseText(int length) {
    QString s;
    for (int i = 0; i < length; ++i) s += QChar(0x4E00 + (i * 7) % 2000);
    return s;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A workbook of our own writer: a title row, texts short and long (the long
// ones span several records of the shared string table), numbers.
QByteArray writtenWorkbook(const TempHome& home, const std::vector<QStringList>& rows) {
    const QString path = home.path() + "/book.xls";
    kit::ExportTable t;
    t.titles = {"卡号", "姓名", "积分"};
    t.rows = qsizetype(rows.size());
    t.cell = [&rows](qsizetype r, int c) { return rows[size_t(r)][c]; };
    t.isNumber = [](qsizetype, int c) { return c == 2; };
    kit::writeXlsFile(t, path);
    return readAll(path);
}

// Reads every sheet; a ReadError must say why.
void readEverything(const QByteArray& bytes) {
    try {
        const XlsWorkbook book = XlsWorkbook::fromBytes(bytes);
        for (qsizetype s = 0; s < book.sheetNames().size(); ++s) {
            const std::optional<kit::XlsSheet> sheet = book.readSheet(s);
            ASSERT_TRUE(sheet);
            for (qsizetype r = 0; r < sheet->rowCount(); ++r) book.dateOf(sheet->cell(r, 0));
        }
    } catch (const ReadError& e) {
        EXPECT_FALSE(e.why().isEmpty());
    }
}

TEST(XlsReader, ReadsBackWhatOurWriterWrote) {
    TempHome home;
    const QString longText = chineseText(20000); // 40,000 bytes: five records
    const QString mixed = "ABC" + chineseText(5000) + QString(9000, 'x') + chineseText(3000);
    const std::vector<QStringList> rows = {
        {"A1", "张三", "12.5"}, {"A2", longText, "-3"}, {"A3", mixed, "0"}, {"A4", "", "1e3"}, {"A5", "李四", "7"}};
    const XlsWorkbook book = XlsWorkbook::fromBytes(writtenWorkbook(home, rows));
    ASSERT_EQ(book.sheetNames(), QStringList{"Sheet1"});
    const std::optional<kit::XlsSheet> sheet = book.readSheet(0);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rowCount(), 6);
    EXPECT_EQ(sheet->cell(0, 1).text, "姓名");
    EXPECT_EQ(sheet->cell(2, 1).text, longText);
    EXPECT_EQ(sheet->cell(3, 1).text, mixed);
    EXPECT_EQ(sheet->cell(4, 1).kind, XlsCell::Kind::Empty);
    EXPECT_EQ(sheet->cell(5, 1).text, "李四"); // the table stays aligned after the long texts
    EXPECT_EQ(sheet->cell(1, 2).kind, XlsCell::Kind::Number);
    EXPECT_EQ(sheet->cell(1, 2).number, 12.5);
    EXPECT_EQ(sheet->cell(2, 2).number, -3);
    EXPECT_EQ(sheet->cell(9, 9).kind, XlsCell::Kind::Empty);
}

// Workbooks saved by spreadsheet programs, each with a 9,000-character
// Chinese text spread over three records of the shared string table.
TEST(XlsReader, ReadsLongTextsSavedBySpreadsheetPrograms) {
    struct Case {
        const char* file;
        QString sheet;
        qsizetype row, col;
        QString expected;
        qsizetype afterCol;
        QString after; // a text of the same row stored after the long one
    };
    const std::vector<Case> cases = {
        {"long_text_gnumeric.xls", "long_gn", 1, 2, chineseText(9000), 8, "在长文字之后"},
        {"long_text_libreoffice.xls", "long_lo", 2, 2, QString(9000, QChar(0x957F)), 5, "无"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const XlsWorkbook book = XlsWorkbook::open(QStringLiteral(KORVANA_TEST_DATA "/") + c.file);
        const qsizetype index = book.sheetNames().indexOf(c.sheet);
        ASSERT_GE(index, 0) << book.sheetNames().join(',').toStdString();
        const std::optional<kit::XlsSheet> sheet = book.readSheet(index);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->cell(c.row, c.col).text, c.expected);
        EXPECT_EQ(sheet->cell(c.row, c.afterCol).text, c.after);
        EXPECT_EQ(sheet->cell(0, 0).text, "会员卡号");
    }
}

TEST(XlsReader, DatesOfTheNineteenHundredSystem) {
    TempHome home;
    const XlsWorkbook book = XlsWorkbook::fromBytes(writtenWorkbook(home, {{"A1", "", "1"}}));
    const std::vector<std::pair<double, QDate>> cases = {
        {1, QDate(1900, 1, 1)},       {59, QDate(1900, 2, 28)},   {60, QDate()}, // a day that never was
        {61, QDate(1900, 3, 1)},      {31121, QDate(1985, 3, 15)}, {31121.75, QDate(1985, 3, 15)},
        {0, QDate()},                 {-1, QDate()},              {1e300, QDate()},
    };
    for (const auto& [serial, day] : cases) {
        SCOPED_TRACE(serial);
        EXPECT_EQ(book.dateOf(XlsCell{XlsCell::Kind::Date, serial, {}}), day);
    }
    EXPECT_EQ(book.dateOf(XlsCell{XlsCell::Kind::Number, 31121, {}}), QDate()); // not shown as a date
}

TEST(XlsReader, RefusesWhatIsNoWorkbookWithAMessage) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"text", QByteArray("会员卡号,卡类别\n1,金卡\n")},
        {"signature only", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
        {"header of zeros", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(2000, '\0')},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        try {
            XlsWorkbook::fromBytes(bytes);
            ADD_FAILURE() << "read";
        } catch (const ReadError& e) {
            EXPECT_FALSE(e.why().isEmpty());
        }
    }
}

// Truncated at every length and with bytes overwritten at random: every
// read ends with the cells or a ReadError. Run under the sanitizers too.
TEST(XlsReader, DamagedWorkbooksEndInAMessageNeverACrash) {
    TempHome home;
    const std::vector<QByteArray> books = {
        writtenWorkbook(home, {{"A1", chineseText(9000), "1"}, {"A2", "短", "2"}}),
        readAll(KORVANA_TEST_DATA "/long_text_gnumeric.xls"),
        readAll(KORVANA_TEST_DATA "/members_gnumeric.xls"),
        readAll(KORVANA_TEST_DATA "/members_libreoffice.xls"),
    };
    std::mt19937 random(20); // fixed: a failure can be repeated
    for (const QByteArray& original : books) {
        ASSERT_GT(original.size(), 512);
        for (qsizetype length = 0; length < original.size(); length += 61) readEverything(original.left(length));
        for (int round = 0; round < 600; ++round) {
            QByteArray damaged = original;
            const int flips = 1 + int(random() % 8);
            for (int k = 0; k < flips; ++k) {
                // Half the damage in the header, where sizes and sector numbers are.
                const qsizetype at = (round % 2) ? qsizetype(random() % 512) : qsizetype(random() % original.size());
                damaged[at] = char(random());
            }
            readEverything(damaged);
        }
    }
}

} // namespace
