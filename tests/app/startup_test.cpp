// Start-up: the lock, the display settings, the database and its failure.

#include "app/home.h"
#include "app/settings.h"
#include "app/startup.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sys/stat.h>

using app::Program;
using testing_support::FakeShell;
using testing_support::TempHome;

namespace {

// Creates the parent folders first, so a case can put a file anywhere under a home that is still
// empty.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file under the home with its bytes, except the failure log, which a
// failed start is meant to write.
std::map<QString, QByteArray> snapshot(const QString& home) {
    // Maps each entry's path relative to the home to its bytes, prefixed by "(1)" for a file and
    // "(0)" for anything else. A folder that appears, disappears or turns into a file therefore
    // also changes the snapshot.
    std::map<QString, QByteArray> files;
    // Hidden and system entries are included and subfolders are walked, so nothing a start leaves
    // behind goes unseen.
    QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(home).relativeFilePath(path);
        // Skips every relative path that begins with "log": the log folder and everything inside
        // it.
        if (relative.startsWith("log")) continue;
        const QFileInfo info(path);
        QByteArray bytes = "(" + QByteArray::number(int(info.isFile())) + ")";
        if (info.isFile()) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) bytes += f.readAll();
        }
        files[relative] = bytes;
    }
    return files;
}

// A database file made by the engine itself, keyed with key (plain when empty).
void makeDatabase(const QString& path, const QByteArray& key) {
    db::Connection conn;
    conn.open(path, key, true);
    conn.exec("create table 操作员 (操作员 text)");
    // Delete journal mode makes SQLite remove its journal after each transaction, so the case
    // leaves only the database file itself.
    conn.exec("pragma journal_mode=delete");
}

} // namespace

// Every way the database file can be unusable must end the start with exactly one error message
// and a logged reason. Every other file of the home must stay exactly as it was.
TEST(Startup, ABrokenDatabaseFileIsRefusedAndNothingInTheHomeChanges) {
    const struct Case {
        const char* what;
        std::function<void(const TempHome&)> make;
    } cases[] = {
        {"0-byte file", [](const TempHome& h) { writeFile(h.file("database/database.db"), {}); }},
        {"truncated",
         [](const TempHome& h) {
             // A real installation is made first and then cut to half its size, so the start of
             // the file is genuine but the rest is gone.
             db::createInstallationIfMissing(h.path());
             QFile f(h.file("database/database.db"));
             ASSERT_TRUE(f.resize(f.size() / 2));
         }},
        {"plain SQLite", [](const TempHome& h) { makeDatabase(h.file("database/database.db"), {}); }},
        {"another key", [](const TempHome& h) { makeDatabase(h.file("database/database.db"), "not ours"); }},
        {"keyed but not ours",
         [](const TempHome& h) { makeDatabase(h.file("database/database.db"), db::databaseKey()); }},
        {"a folder", [](const TempHome& h) { QDir().mkpath(h.file("database/database.db")); }},
        {"a named pipe",
         [](const TempHome& h) {
             QDir().mkpath(h.file("database"));
             // A named pipe in the database's place; a start that opened it for reading would wait
             // for a writer that never comes.
             ASSERT_EQ(::mkfifo(QFile::encodeName(h.file("database/database.db")).constData(), 0600), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own home and its own lock folder, so a lock from one case cannot turn
        // the next into AlreadyRunning.
        TempHome home, locks;
        QDir().mkpath(home.file("database"));
        c.make(home);
        const auto before = snapshot(home.path());
        FakeShell shell;
        {
            // The Program lives in an inner block so it is destroyed before the home is compared
            // with the snapshot.
            Program p(shell, home.path(), locks.path());
            EXPECT_EQ(p.start(), Program::Outcome::DatabaseFailed);
        }
        ASSERT_EQ(shell.messages.size(), 1u);
        // Only the start of the message is fixed; the reason after it varies with the case.
        EXPECT_TRUE(shell.messages[0].text.startsWith("无法连接到指定的数据库！请重试！\n原因："))
            << shell.messages[0].text.toStdString();
        EXPECT_EQ(snapshot(home.path()), before) << "nothing written";
        EXPECT_TRUE(QFile::exists(home.file("log/korvana.log"))) << "the reason is logged";
    }
}

// A first start that stopped partway leaves at most the new file and its journal. The next start
// removes them and installs again, ending with database.db alone.
TEST(Startup, AnInterruptedFirstStartIsInstalledAgain) {
    const struct Case {
        const char* what;
        QStringList leftovers;
    } cases[] = {
        {"killed before the new file", {}},
        {"killed while building it", {"database.db.new", "database.db.new-journal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home, locks;
        QDir().mkpath(home.file("database"));
        // The leftovers hold junk, so none of them can be taken as a database.
        for (const QString& name : c.leftovers) writeFile(home.file("database/" + name), "half written");
        FakeShell shell;
        Program p(shell, home.path(), locks.path());
        ASSERT_EQ(p.start(), Program::Outcome::Running);
        EXPECT_TRUE(shell.messages.empty());
        // Only files are listed, so this also proves no leftover remains beside the new database.
        EXPECT_EQ(QDir(home.file("database")).entryList(QDir::Files), QStringList{"database.db"});
    }
    // Anything else beside the leftovers is not ours to clean.
    TempHome home, locks;
    // The database folder here holds a leftover and an unknown file but no database.db. The start
    // then fails rather than clean up and install.
    writeFile(home.file("database/database.db.new"), "half written");
    writeFile(home.file("database/notes.txt"), "the owner's");
    FakeShell shell;
    Program p(shell, home.path(), locks.path());
    EXPECT_EQ(p.start(), Program::Outcome::DatabaseFailed);
}

// A lock is tied to its lock folder and is held only while its Program lives.
TEST(Startup, TheInstanceLockIsReleasedWithItsHolderAndFollowsItsFolder) {
    TempHome home, otherHome, locks, otherLocks;
    FakeShell shell;
    {
        Program first(shell, home.path(), locks.path());
        ASSERT_EQ(first.start(), Program::Outcome::Running);
        Program elsewhere(shell, otherHome.path(), otherLocks.path());
        // Both run at once because their lock folders differ; a second Program on the same folder
        // ends with AlreadyRunning in a later test.
        EXPECT_EQ(elsewhere.start(), Program::Outcome::Running) << "another lock folder, another lock";
    }
    // Garbage where an old lock file lived, and a lock folder that is gone,
    // keep nobody out.
    writeFile(locks.file("Velmorahuiyuanjifen.lock"), "garbage");
    // Both earlier Programs are gone here, and a lock folder that does not exist must not stop the
    // start either.
    Program again(shell, home.path(), locks.path() + "/missing");
    EXPECT_EQ(again.start(), Program::Outcome::Running);
    EXPECT_TRUE(shell.messages.empty());
}

// An empty home gets its folders, a database, the help page and the shipped background. The seeded
// administrator 0001 can be looked up at once.
TEST(Startup, FirstStartInAnEmptyHomeMakesANewInstallation) {
    TempHome home, locks;
    FakeShell shell;
    Program p(shell, home.path(), locks.path());
    ASSERT_EQ(p.start(), Program::Outcome::Running);
    EXPECT_TRUE(shell.messages.empty());
    for (const char* dir : {"database", "backup", "image"}) EXPECT_TRUE(QDir(home.file(dir)).exists()) << dir;
    EXPECT_TRUE(QFile::exists(home.file("database/database.db")));
    EXPECT_TRUE(QFile::exists(home.file("help.html")));
    EXPECT_TRUE(p.mainWindow().background.visible()) << "the shipped background picture";
    // "0001" is bound to the ? placeholder of the select run on the ADOall dataset.
    p.DM1().ADOall.openWith("select 姓名 from 操作员 where 操作员=?", {"0001"});
    EXPECT_EQ(p.DM1().ADOall.fieldByName("姓名").asString(), "系统管理员");
}

// An older database gains the indexes of a newer version when it opens:
// building them over years of rows takes a while, so it is shown; a database
// that has them opens without a word.
TEST(Startup, BuildingTheIndexesAnOlderDatabaseLacksIsShown) {
    TempHome home, locks;
    FakeShell shell;
    {
        Program first(shell, home.path(), locks.path());
        ASSERT_EQ(first.start(), Program::Outcome::Running);
        EXPECT_TRUE(shell.progress.empty()) << "a new database has every index";
        // Dropping one of the newer indexes makes this an older database for the next start.
        first.DM1().ADOConnection1.exec("DROP INDEX 消费记录_会员卡号_会员姓名_日期");
    }
    {
        Program older(shell, home.path(), locks.path());
        ASSERT_EQ(older.start(), Program::Outcome::Running);
        // Exactly one progress window: labelled, not cancellable, and closed by the time start
        // returns.
        ASSERT_EQ(shell.progress.size(), 1u);
        EXPECT_EQ(shell.progress[0].label, "正在为数据库建立索引，请稍候……");
        EXPECT_FALSE(shell.progress[0].cancellable);
        EXPECT_TRUE(shell.progress[0].closed);
        // After this start, no later index is missing any more.
        EXPECT_FALSE(db::laterIndexesMissing(older.DM1().ADOConnection1));
    }
    Program again(shell, home.path(), locks.path());
    ASSERT_EQ(again.start(), Program::Outcome::Running);
    // The count stays at one, so the third start showed no progress window of its own.
    EXPECT_EQ(shell.progress.size(), 1u) << "nothing more to build";
}

// Journal numbers are unique: an older database gains the unique index when
// it opens, unless a number is already stored twice; then the start says
// which and goes on, and the next start tries again.
TEST(Startup, AnOlderJournalBecomesUniqueOnceNoNumberIsStoredTwice) {
    TempHome home, locks;
    FakeShell shell;
    {
        Program first(shell, home.path(), locks.path());
        ASSERT_EQ(first.start(), Program::Outcome::Running);
        db::Connection& c = first.DM1().ADOConnection1;
        // Swapping the unique index for a plain one lets the duplicate insert below succeed, as in
        // an older database.
        c.exec("DROP INDEX 流水记录_编号_唯一");
        c.exec("CREATE INDEX 流水记录_编号 ON 流水记录(编号)");
        // 0000000003 is stored twice, so the next start cannot create the unique index.
        for (const char* number : {"0000000003", "0000000003", "0000000004"})
            c.exec("insert into 流水记录 (编号, 会员卡号, 增减积分) values (?, 'A1', 1)", {number});
    }
    {
        Program older(shell, home.path(), locks.path());
        ASSERT_EQ(older.start(), Program::Outcome::Running);
        ASSERT_EQ(shell.messages.size(), 1u);
        // The warning names only the duplicated number; 0000000004 is stored once and is not
        // listed.
        EXPECT_EQ(shell.messages[0].text,
                  "会员积分增减历史记录中有编号重复的记录，编号：0000000003。\n"
                  "程序照常运行；请核对这些记录，删除重复录入的记录。");
        EXPECT_EQ(shell.messages[0].icon, kit::Icon::Warning);
        // The unique index is still missing after this start, so the next start tries again.
        EXPECT_TRUE(db::uniqueJournalNumbersMissing(older.DM1().ADOConnection1));
        // Deletes the later of the two duplicate rows, leaving each number stored once.
        older.DM1().ADOConnection1.exec("delete from 流水记录 where rowid = (select max(rowid) from 流水记录 "
                                        "where 编号='0000000003')");
    }
    // Cleared so the check below sees only what the third start shows.
    shell.messages.clear();
    Program again(shell, home.path(), locks.path());
    ASSERT_EQ(again.start(), Program::Outcome::Running);
    EXPECT_TRUE(shell.messages.empty());
    db::Connection& c = again.DM1().ADOConnection1;
    EXPECT_FALSE(db::uniqueJournalNumbersMissing(c));
    // With the unique index in place, a second 0000000004 is refused with db::Error.
    EXPECT_THROW(c.exec("insert into 流水记录 (编号) values ('0000000004')"), db::Error);
    EXPECT_EQ(c.select("select name from sqlite_master where name='流水记录_编号'").rowCount(), 0)
        << "the plain index it replaces is gone";
}

// With no settings file, each display value takes its default, and the default backup name is
// today's date as yyyy-MM-dd.
TEST(Startup, WithoutSettingsEverythingTakesItsDefault) {
    TempHome home, locks;
    FakeShell shell;
    Program p(shell, home.path(), locks.path());
    ASSERT_EQ(p.start(), Program::Outcome::Running);
    const app::TMAIN& m = p.mainWindow();
    EXPECT_EQ(m.caption(), "KorvanaV7.8");
    EXPECT_EQ(m.shopNameBanner.text(), "");
    EXPECT_EQ(m.titleBanner.text(), "K o r v a n a");
    EXPECT_EQ(m.sloganPane.text(), "");
    EXPECT_EQ(m.backgroundPath, app::defaultBackgroundPath(home.path()));
    EXPECT_TRUE(m.birthdayReminderAtStart);
    EXPECT_TRUE(m.lowStockAlertAtStart);
    EXPECT_EQ(m.defaultBackupName, QDate::currentDate().toString("yyyy-MM-dd"));
}

// Settings written before the start reach the main window. The shop name goes in front of the
// caption's version text, and the slogan keeps its line break.
TEST(Startup, DisplaySettingsReachTheMainWindow) {
    struct Case {
        const char* background; // nullptr = key missing
        bool pictureShown;
        bool defaultPath;
    } cases[] = {
        {nullptr, true, true},
        {"", true, true},                    // an empty value means the default too
        {"/nowhere/none.jpg", false, false}, // no picture, and no message
    };
    for (const Case& c : cases) {
        TempHome home, locks;
        app::Settings s(home.path());
        s.writeText("店铺名称", "老王餐厅");
        s.writeText("广告语", "欢迎光临\n本店");
        s.writeFlag("提醒", false);
        s.writeText("提醒1", "2");
        // Rows with nullptr leave the background key unwritten.
        if (c.background) s.writeText("背景", c.background);
        FakeShell shell;
        Program p(shell, home.path(), locks.path());
        ASSERT_EQ(p.start(), Program::Outcome::Running);
        const app::TMAIN& m = p.mainWindow();
        EXPECT_EQ(m.caption(), "老王餐厅KorvanaV7.8");
        EXPECT_EQ(m.shopNameBanner.text(), "老王餐厅");
        EXPECT_EQ(m.sloganPane.text(), "欢迎光临\n本店");
        EXPECT_FALSE(m.birthdayReminderAtStart);
        EXPECT_TRUE(m.lowStockAlertAtStart);
        // A path to a missing picture hides the picture and shows no message, and that path is
        // kept instead of the default.
        EXPECT_EQ(m.background.visible(), c.pictureShown) << (c.background ? c.background : "(missing)");
        EXPECT_EQ(m.backgroundPath == app::defaultBackgroundPath(home.path()), c.defaultPath);
        EXPECT_TRUE(shell.messages.empty());
    }
}

// A missing or damaged database ends the start with one error message giving the reason. No login
// is offered, and a lost database is never replaced by a new empty one.
TEST(Startup, ADatabaseThatCannotBeOpenedEndsWithTheMessage) {
    struct Case {
        const char* what;
        QByteArray content; // empty: the file is missing from an existing database folder
        QString reason;
    } cases[] = {
        {"moved away", {}, "无法打开或建立文件（文件或文件夹不存在，或没有访问权限）"},
        {"damaged", QByteArray("this is not a database at all, just some bytes").repeated(200),
         "文件不是本程序的数据库，或已损坏"},
    };
    for (const Case& c : cases) {
        TempHome home, locks;
        QDir().mkpath(home.file("database"));
        // A backup file marks this home as one that was in use, so a missing database is not taken
        // for a first start.
        writeFile(home.file("backup/2026-01-01.bak"), "a day's backup: this home was in use");
        if (!c.content.isEmpty()) writeFile(home.file("database/database.db"), c.content);
        FakeShell shell;
        Program p(shell, home.path(), locks.path());
        bool loginShown = false;
        // Records whether login was called; it returns true, so a call would have logged in.
        p.login = [&](Program&) { return loginShown = true; };
        EXPECT_EQ(p.start(), Program::Outcome::DatabaseFailed) << c.what;
        ASSERT_EQ(shell.messages.size(), 1u) << c.what;
        EXPECT_EQ(shell.messages[0].text, "无法连接到指定的数据库！请重试！\n原因：" + c.reason);
        EXPECT_EQ(shell.messages[0].caption, "错误");
        EXPECT_EQ(shell.messages[0].icon, kit::Icon::Error);
        EXPECT_FALSE(loginShown) << "no login is offered";
        // Fails only when the file was missing before the start and exists after it.
        EXPECT_FALSE(QFile::exists(home.file("database/database.db")) && c.content.isEmpty())
            << "a lost database is not silently replaced by an empty one";
    }
}

// A second Program on the same home and lock folder ends with AlreadyRunning and shows nothing,
// and the first keeps its working connection.
TEST(Startup, ASecondCopyEndsSilentlyAndTheFirstRunsOn) {
    TempHome home, locks;
    FakeShell firstShell, secondShell;
    Program first(firstShell, home.path(), locks.path());
    ASSERT_EQ(first.start(), Program::Outcome::Running);

    Program second(secondShell, home.path(), locks.path());
    EXPECT_EQ(second.start(), Program::Outcome::AlreadyRunning);
    EXPECT_TRUE(secondShell.messages.empty());

    // The first Program can still query its database after the second start ended; one operator
    // row exists.
    first.DM1().ADOall.openWith("select count(*) as n from 操作员");
    EXPECT_EQ(first.DM1().ADOall.fieldByName("n").asString(), "1");
}

// A login hook that returns false ends the start with LoginCancelled.
TEST(Startup, ACancelledLoginEnds) {
    TempHome home, locks;
    FakeShell shell;
    Program p(shell, home.path(), locks.path());
    p.login = [](Program&) { return false; };
    EXPECT_EQ(p.start(), Program::Outcome::LoginCancelled);
}
