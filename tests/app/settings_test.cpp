/*
 * Tests app::Settings against real files in a temporary home. Reads run through a table of file
 * contents and expected results; writes are checked byte for byte and by reading the values back.
 * Each case makes a fresh TempHome and a Settings on its path. When it needs a file, it writes the
 * raw bytes to settings.path() first, then calls the readers or writers under test. The cases fix
 * the format: keys are looked up in one named section only, a missing file, section or key or an
 * unparsable value yields the caller's default, and a write keeps every other byte of the file as
 * it was.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>
#include <vector>

#include "temp_home.h"

using app::Settings;
using testing_support::TempHome;

namespace {

// ASSERT_TRUE inside a void helper returns from the helper only; the calling test goes on with the
// failure recorded.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Selects which Settings reader a ReadCase is sent through.
enum class Kind { Text, Int, Flag };

// One row of the read table: the file to put in place, the key, the reader, the default handed to
// it and the expected answer, all held as text.
struct ReadCase {
    const char* what;
    std::optional<QByteArray> file; // nullopt: no settings file at all
    const char* key;
    Kind kind;
    QString def;      // for flags "1"/"0"
    QString expected; // for flags "1"/"0"
};

// Routes a case to its reader and turns the answer into text, so all three kinds compare with one
// EXPECT_EQ. An int default is parsed from def, and a flag default is true only when def is
// exactly "1".
QString read(const Settings& s, const ReadCase& c) {
    const QString key = QString::fromUtf8(c.key);
    switch (c.kind) {
    case Kind::Text:
        return s.readText(key, c.def);
    case Kind::Int:
        return QString::number(s.readInt(key, c.def.toInt()));
    case Kind::Flag:
        return s.readFlag(key, c.def == u"1") ? QStringLiteral("1") : QStringLiteral("0");
    }
    // Not reached for the three enumerators; it keeps a return on every path.
    return {};
}

// Prefixes the body with the section header the keys are read from, so most rows give only their
// key lines.
QByteArray section(const char* body) { return QByteArray("[程序参数]\n") + body; }

} // namespace

TEST(SettingsRead, Cases) {
    // The rows pin the parsing rules. A numeric flag other than 0 reads as set, as "2" does.
    // Blanks around a value are trimmed for flags and ints but kept for text (" a=b "). A text key
    // present with an empty value yields "" rather than the default. Only the first '=' splits key
    // from value. A key is found only inside its own section, even when the same name appears in
    // another section before or after it.
    const std::vector<ReadCase> cases = {
        {"flag 1", section("提醒=1\n"), "提醒", Kind::Flag, "0", "1"},
        {"flag 2 is true", section("提醒=2\n"), "提醒", Kind::Flag, "0", "1"},
        {"flag 0", section("提醒=0\n"), "提醒", Kind::Flag, "1", "0"},
        {"flag with blanks", section("提醒= 0 \n"), "提醒", Kind::Flag, "1", "0"},
        {"flag yes is the default", section("提醒=yes\n"), "提醒", Kind::Flag, "1", "1"},
        {"flag empty is the default", section("提醒=\n"), "提醒", Kind::Flag, "1", "1"},
        {"flag missing key", section("提醒1=0\n"), "提醒", Kind::Flag, "1", "1"},
        {"flag missing file", std::nullopt, "提醒", Kind::Flag, "1", "1"},
        {"flag missing section", QByteArray("[程序参数2]\n提醒=0\n"), "提醒", Kind::Flag, "1", "1"},
        {"same key in another section first", QByteArray("[其他]\n提醒=0\n[程序参数]\n提醒=1\n"), "提醒", Kind::Flag,
         "0", "1"},
        {"same key only in a later section", QByteArray("[程序参数]\n份数=2\n[其他]\n提醒=0\n"), "提醒", Kind::Flag,
         "1", "1"},
        {"text default", section("份数=2\n"), "店铺名称", Kind::Text, "无名", "无名"},
        {"text missing file", std::nullopt, "店铺名称", Kind::Text, "", ""},
        {"text empty value is not the default", section("店铺名称=\n"), "店铺名称", Kind::Text, "无名", ""},
        {"key trimmed, value from the first =", section("  店铺名称 = a=b \n"), "店铺名称", Kind::Text, "", " a=b "},
        {"BOM and CRLF", QByteArray("\xEF\xBB\xBF[程序参数]\r\n店铺名称=小店\r\n"), "店铺名称", Kind::Text, "", "小店"},
        {"plain value with backslashes is literal", section("背景=C:\\new\\001.jpg\n"), "背景", Kind::Text, "",
         "C:\\new\\001.jpg"},
        {"last line without line break", section("店铺名称=小店"), "店铺名称", Kind::Text, "", "小店"},
        {"int", section("警戒=25\n"), "警戒", Kind::Int, "10", "25"},
        {"int negative with blanks", section("警戒= -3 \n"), "警戒", Kind::Int, "10", "-3"},
        {"int not a number", section("警戒=12abc\n"), "警戒", Kind::Int, "10", "10"},
        {"int empty", section("警戒=\n"), "警戒", Kind::Int, "10", "10"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh home for each row, so no row sees the file left by the one before.
        TempHome home;
        Settings settings(home.path());
        // Rows with nullopt leave the settings file absent altogether.
        if (c.file) writeFile(settings.path(), *c.file);
        // Compared as std::string so a failing row prints both values readably.
        EXPECT_EQ(read(settings, c).toStdString(), c.expected.toStdString());
    }
}

// Values with line breaks, trailing or embedded backslashes, quotes, surrounding blanks and a
// section-like header must come back from a write exactly as given.
TEST(SettingsWrite, AwkwardValuesComeBackAsSaved) {
    const std::vector<QString> values = {
        QStringLiteral("第一行\n第二行"),
        QStringLiteral("欢迎光临\r\n谢谢惠顾\r\n"),
        QStringLiteral("\n"),
        QStringLiteral("C:\\dir\\new"),
        QStringLiteral("ends in a backslash\\"),
        QStringLiteral("literal \\n and \\r\nthen a break"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("a=b=c"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\""),
        QStringLiteral("\"\\\""),
        QStringLiteral("[程序参数]"),
        QStringLiteral(""),
    };
    TempHome home;
    Settings settings(home.path());
    // All keys go into one file, so a value that spilled past its own line would corrupt the keys
    // written after it.
    for (int i = 0; i < int(values.size()); ++i)
        ASSERT_TRUE(settings.writeText(QStringLiteral("键%1").arg(i), values[i]));
    for (int i = 0; i < int(values.size()); ++i) {
        SCOPED_TRACE(i);
        // The default equals none of the stored values, so a key that went missing shows as a
        // mismatch, the empty value included.
        EXPECT_EQ(settings.readText(QStringLiteral("键%1").arg(i), QStringLiteral("default")), values[i]);
    }
    // One line per key: no value broke out of its line.
    EXPECT_EQ(readFile(settings.path()).count('\n'), qsizetype(values.size()) + 1);
}

// Writing a key again replaces its line instead of adding one. Plain values, backslashes included,
// are stored as typed. New keys follow the header in write order, each line ending in LF when the
// file starts out absent.
TEST(SettingsWrite, PlainValuesStayReadableAndReplaceTheOldOne) {
    TempHome home;
    Settings settings(home.path());
    ASSERT_TRUE(settings.writeText(QStringLiteral("背景"), QStringLiteral("old")));
    ASSERT_TRUE(settings.writeText(QStringLiteral("背景"), QStringLiteral("C:\\图片\\001.jpg")));
    ASSERT_TRUE(settings.writeFlag(QStringLiteral("提醒"), false));
    ASSERT_TRUE(settings.writeInt(QStringLiteral("警戒"), 7));
    // writeFlag(false) is stored as "0" and writeInt(7) as "7", and both read back through their
    // own readers.
    EXPECT_EQ(readFile(settings.path()), QByteArray("[程序参数]\n背景=C:\\图片\\001.jpg\n提醒=0\n警戒=7\n"));
    EXPECT_FALSE(settings.readFlag(QStringLiteral("提醒"), true));
    EXPECT_EQ(settings.readInt(QStringLiteral("警戒"), 10), 7);
}

// Writing into an existing file keeps comments, other sections, blank lines, non-UTF-8 bytes, the
// BOM and the file's own line ending. A changed key stays on its line, and a new key goes at the
// end of the target section before any blank line. A missing section is appended at the end of the
// file. In the LF case the unterminated last line "x=1" gains a line break.
TEST(SettingsWrite, KeepsOtherKeysAndSectionsUntouched) {
    struct Case {
        const char* what;
        QByteArray before;
        QByteArray after;
    };
    const std::vector<Case> cases = {
        {"LF", QByteArray("; note\n[其他]\n提醒=9\n\xb5\xea=1\n\n[程序参数]\n份数=2\n提醒=0\n\n[末尾]\nx=1"),
         QByteArray("; note\n[其他]\n提醒=9\n\xb5\xea=1\n\n[程序参数]\n份数=2\n提醒=1\n宽度=76\n\n[末尾]\nx=1\n")},
        {"BOM and CRLF", QByteArray("\xEF\xBB\xBF[程序参数]\r\n提醒=0\r\n[其他]\r\n宽度=9\r\n"),
         QByteArray("\xEF\xBB\xBF[程序参数]\r\n提醒=1\r\n宽度=76\r\n[其他]\r\n宽度=9\r\n")},
        {"section missing", QByteArray("[其他]\n提醒=0\n"),
         QByteArray("[其他]\n提醒=0\n[程序参数]\n提醒=1\n宽度=76\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        Settings settings(home.path());
        writeFile(settings.path(), c.before);
        ASSERT_TRUE(settings.writeFlag(QStringLiteral("提醒"), true));
        ASSERT_TRUE(settings.writeText(QStringLiteral("宽度"), QStringLiteral("76")));
        EXPECT_EQ(readFile(settings.path()).toStdString(), c.after.toStdString());
    }
}

// When the home folder does not exist, a write fails without creating the folder, and reads then
// give the default.
TEST(SettingsWrite, FailsWhenTheFolderIsMissing) {
    TempHome home;
    const QString missing = home.file(QStringLiteral("missing"));
    Settings settings(missing);
    EXPECT_FALSE(settings.writeText(QStringLiteral("店铺名称"), QStringLiteral("小店")));
    EXPECT_FALSE(QDir(missing).exists());
    EXPECT_EQ(settings.readText(QStringLiteral("店铺名称"), QStringLiteral("无")), QStringLiteral("无"));
}

// A file that is not UTF-8 is read as GB18030, and the next write stores the whole file as UTF-8
// with its CRLF endings kept.
TEST(SettingsFile, AnOlderInstallationsGb18030FileIsReadAndWrittenBackAsUtf8) {
    TempHome home;
    Settings s(home.path());
    // "[程序参数]\r\n店铺名称=幸福超市\r\n" as a Chinese Windows installation wrote it.
    const QByteArray gb(
        "[\xB3\xCC\xD0\xF2\xB2\xCE\xCA\xFD]\r\n\xB5\xEA\xC6\xCC\xC3\xFB\xB3\xC6=\xD0\xD2\xB8\xA3\xB3\xAC\xCA\xD0\r\n");
    writeFile(s.path(), gb);
    EXPECT_EQ(s.readText("店铺名称"), "幸福超市");
    ASSERT_TRUE(s.writeText("广告语", "欢迎光临"));
    // The key already present stays first, and the new one follows it.
    EXPECT_EQ(QString::fromUtf8(readFile(s.path())), "[程序参数]\r\n店铺名称=幸福超市\r\n广告语=欢迎光临\r\n");
}

// write takes several key/value pairs and stores them in the order given.
TEST(SettingsFile, SeveralKeysAreWrittenInOneGo) {
    TempHome home;
    Settings s(home.path());
    ASSERT_TRUE(s.write({{"店铺名称", "幸福超市"}, {"份数", "2"}}));
    EXPECT_EQ(QString::fromUtf8(readFile(s.path())), "[程序参数]\n店铺名称=幸福超市\n份数=2\n");
}
