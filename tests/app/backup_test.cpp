// What a backup and a restore take from a file: only a sound copy of one of
// the program's own databases replaces anything, and a backup keeps the
// program's locks on the live database.

#include "app/backup.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using kit::Answer;
using testing_support::FakeShell;
using testing_support::TempHome;

namespace {

struct Backups : ::testing::Test {
    TempHome home, locks, elsewhere;
    FakeShell shell;
    std::unique_ptr<app::Program> program;

    void SetUp() override { startAgain(); }
    void startAgain() {
        program.reset();
        program = std::make_unique<app::Program>(shell, home.path(), locks.path());
        ASSERT_EQ(program->start(), app::Program::Outcome::Running);
    }
    app::TMAIN& main() { return program->mainWindow(); }
    db::Connection& conn() { return program->DM1().ADOConnection1; }
    void click(const char* item) { main().menuItem("系统设置", QString::fromUtf8(item))->click(); }

    void addMembers(int n, const QString& prefix = "M") {
        db::Transaction tx(conn());
        for (int i = 0; i < n; ++i)
            conn().exec("insert into 会员卡信息 (会员卡号, 会员姓名, 积分, 地址) values (?, '王', 10, ?)",
                        {prefix + QString::number(i), QString(200, QChar(u'路'))});
        tx.commit();
    }
    QStringList cards() {
        db::Result r = conn().select("select 会员卡号 from 会员卡信息 order by 会员卡号");
        QStringList out;
        for (qsizetype i = 0; i < r.rowCount(); ++i) out << r.text(i, 0);
        return out;
    }
    // A copy of the live database, changed as given (with the key).
    QString backupChangedBy(const QString& name, const QString& script) {
        const QString path = elsewhere.file(name);
        conn().backupTo(path, db::databaseKey());
        if (!script.isEmpty()) {
            db::Connection c;
            c.open(path, db::databaseKey());
            c.execScript(script);
        }
        return path;
    }
    // Every file of the home but the log, with its bytes (the shared-memory
    // index of the live log changes as it is read).
    std::map<QString, QByteArray> homeFiles() {
        std::map<QString, QByteArray> out;
        for (QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            if (path.contains("/log/") || path.endsWith("-shm")) continue;
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) out[path] = f.readAll();
        }
        return out;
    }
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites 100 bytes in the middle of the file's third page.
void damage(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_GT(f.size(), 4 * 4096);
    f.seek(2 * 4096 + 1000);
    f.write(QByteArray(100, '\x5a'));
}

// This process's POSIX locks on the file, as /proc/locks lists them (without
// their ordinal numbers).
QStringList locksOn(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return {};
    const QString inode = QStringLiteral(":%1").arg(qulonglong(info.st_ino));
    const QString pid = QString::number(::getpid());
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList out;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(raw).simplified().split(' ');
        if (fields.size() < 8 || fields[1] != QStringLiteral("POSIX")) continue;
        if (fields[4] != pid || !fields[5].endsWith(inode)) continue;
        out << fields.mid(1).join(' ');
    }
    out.sort();
    return out;
}

} // namespace

TEST_F(Backups, RestoreRefusesWhatIsNotASoundCopyOfTheProgramsOwnDatabase) {
    addMembers(300);
    const QString wrongKey = elsewhere.file("wrong-key.bak");
    conn().backupTo(wrongKey, "another key");
    const QString plain = elsewhere.file("plain.bak");
    {
        db::Connection c;
        c.open(plain, QByteArray(), true);
        db::createSchema(c);
    }
    const QString damaged = backupChangedBy("damaged.bak", "");
    damage(damaged);
    const QString extraIndex = "CREATE INDEX 会员卡信息_手机 ON 会员卡信息(手机);";
    struct Case {
        const char* name;
        QString file;
        QString reason;
    } cases[] = {
        {"damaged page", damaged, "数据库文件已损坏"},
        {"other columns", backupChangedBy("columns.bak", "ALTER TABLE 会员卡信息 ADD COLUMN 备注 TEXT;"),
         "数据表“会员卡信息”的定义与本程序的不同"},
        {"trigger",
         backupChangedBy("trigger.bak",
                         "CREATE TRIGGER 清空 AFTER INSERT ON 流水记录 BEGIN DELETE FROM 会员卡信息; END;"),
         "文件中有本程序不会建立的触发器“清空”"},
        {"view", backupChangedBy("view.bak", "CREATE VIEW 全部 AS SELECT * FROM 会员卡信息;"),
         "文件中有本程序不会建立的视图“全部”"},
        {"index", backupChangedBy("index.bak", extraIndex), "文件中有本程序不会建立的索引“会员卡信息_手机”"},
        {"table", backupChangedBy("table.bak", "CREATE TABLE 备注 (x);"), "文件中有本程序不会建立的数据表“备注”"},
        {"index made otherwise",
         backupChangedBy("other-index.bak",
                         "DROP INDEX 会员卡信息_会员姓名; CREATE INDEX 会员卡信息_会员姓名 ON 会员卡信息(手机);"),
         "索引“会员卡信息_会员姓名”的定义与本程序的不同"},
        {"unique index dropped", backupChangedBy("unique.bak", "DROP INDEX 会员卡信息_会员卡号;"),
         "文件缺少本程序需要的索引“会员卡信息_会员卡号”"},
        {"newer version", backupChangedBy("newer.bak", "PRAGMA user_version = 99;"),
         "该数据库由更新版本的本程序制作（数据库版本 99，本程序只认识到版本 1），请使用更新版本的程序"},
        {"plain file", plain, "文件不是本程序的数据库，或已损坏"},
        {"wrong key", wrongKey, "文件不是本程序的数据库，或已损坏"},
    };
    const auto before = homeFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray chosen = bytesOf(c.file);
        shell.messages.clear();
        shell.answers = {Answer::Ok};
        shell.fileChoices = {kit::FileChoice{c.file}};
        click("数据恢复");
        ASSERT_EQ(shell.messages.size(), 2u);
        EXPECT_EQ(shell.messages[1].text, "恢复数据失败，请重试！!\n原因：" + c.reason);
        EXPECT_EQ(shell.messages[1].caption, "错误");
        EXPECT_EQ(shell.messages[1].icon, kit::Icon::Error);
        EXPECT_FALSE(shell.quitCalled);
        EXPECT_EQ(bytesOf(c.file), chosen);
        EXPECT_TRUE(homeFiles() == before) << "a file of the home changed";
        EXPECT_EQ(cards().size(), 300);
    }
}

// A backup without the indexes a start builds, with the plain journal number
// index that the unique one replaced (an older version's), is the program's own.
TEST_F(Backups, RestoreTakesAnOlderOrNewerSetOfIndexesTheStartLooksAfter) {
    addMembers(3);
    const QString older = backupChangedBy(
        "older.bak",
        "DROP INDEX 会员卡信息_地址; DROP INDEX 消费记录_会员卡号_会员姓名_日期;"
        "DROP INDEX 流水记录_编号_唯一; CREATE INDEX 流水记录_编号 ON 流水记录(编号);");
    addMembers(2, "N");
    shell.answers = {Answer::Ok};
    shell.fileChoices = {kit::FileChoice{older}};
    click("数据恢复");
    ASSERT_EQ(shell.lastMessage(), "恢复数据成功！请重新运行软件继续使用！");
    EXPECT_TRUE(shell.quitCalled);
    startAgain();
    EXPECT_EQ(cards(), QStringList({"M0", "M1", "M2"}));
    EXPECT_FALSE(db::laterIndexesMissing(conn()));
    EXPECT_FALSE(db::uniqueJournalNumbersMissing(conn()));
}

// A backup of a damaged database is refused with its reason and the older
// backup under that name stays as it was, for each kind of backup.
TEST_F(Backups, ABackupOfADamagedDatabaseIsRefusedAndTheOlderBackupStays) {
    addMembers(300);
    const QString daily = app::automaticBackupPath(home.path(), QDate::currentDate());
    ASSERT_TRUE(app::automaticBackup(shell, conn(), home.path(), QDate::currentDate()));
    const QString manual = elsewhere.file("manual");
    shell.fileChoices = {kit::FileChoice{manual}};
    click("数据备份");
    ASSERT_EQ(shell.lastMessage(), "备份数据成功！");
    const QByteArray dailyBefore = bytesOf(daily), manualBefore = bytesOf(manual + ".bak");
    const QStringList backupsBefore = QDir(home.file("backup")).entryList(QDir::Files);

    // Every committed page in the file itself, then one of them damaged.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(conn().handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    damage(db::databasePath(home.path()));
    shell.messages.clear();

    QString reason;
    EXPECT_FALSE(app::automaticBackup(shell, conn(), home.path(), QDate::currentDate(), &reason));
    EXPECT_EQ(reason, "数据库文件已损坏");
    shell.fileChoices = {kit::FileChoice{manual}};
    click("数据备份");
    shell.answers = {Answer::Yes, Answer::Ok};
    click("积分手动清零");
    const QString refused = "备份数据失败，请重试！\n原因：数据库文件已损坏";
    ASSERT_EQ(shell.messageTexts().filter("备份").size(), 2) << shell.messageTexts().join('|').toStdString();
    for (const auto& m : shell.messages) {
        if (!m.text.startsWith("备份")) continue;
        EXPECT_EQ(m.text, refused);
        EXPECT_EQ(m.icon, kit::Icon::Error);
    }
    EXPECT_EQ(bytesOf(daily), dailyBefore);
    EXPECT_EQ(bytesOf(manual + ".bak"), manualBefore);
    EXPECT_EQ(QDir(home.file("backup")).entryList(QDir::Files), backupsBefore) << "no leftovers, no new backup";
    EXPECT_FALSE(QFileInfo::exists(manual + ".bak.part"));
}

// Each backup reads the live files through the engine: the POSIX locks the
// engine holds on the database and its shared memory stay held throughout.
TEST_F(Backups, EveryKindOfBackupKeepsTheProgramsLocksOnTheLiveDatabase) {
    addMembers(50);
    const QString database = db::databasePath(home.path());
    const QStringList onFile = locksOn(database), onIndex = locksOn(database + "-shm");
    // In WAL mode the engine holds a shared lock on the database file for as
    // long as it is open: the lock that a second descriptor's close drops.
    ASSERT_FALSE(onFile.isEmpty());

    struct Case {
        const char* name;
        std::function<void()> backup;
    } cases[] = {
        {"manual",
         [&] {
             shell.fileChoices = {kit::FileChoice{elsewhere.file("manual")}};
             click("数据备份");
             EXPECT_EQ(shell.lastMessage(), "备份数据成功！");
         }},
        {"safety", [&] { EXPECT_TRUE(app::backupBefore(shell, conn(), home.path(), "积分清零前")); }},
        {"closing",
         [&] {
             shell.answers = {Answer::Ok, Answer::Cancel};
             EXPECT_TRUE(main().requestClose());
             EXPECT_TRUE(QFileInfo::exists(app::automaticBackupPath(home.path(), QDate::currentDate())));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.backup();
        EXPECT_EQ(locksOn(database), onFile);
        EXPECT_EQ(locksOn(database + "-shm"), onIndex);
    }
}

// Leftovers of a killed backup in the backup folder go before the next
// backup there is written.
TEST_F(Backups, EachBackupRemovesTheLeftoversOfAKilledOne) {
    const QString folder = home.file("backup");
    for (const auto& backup : std::vector<std::function<void()>>{
             [&] { EXPECT_TRUE(app::backupBefore(shell, conn(), home.path(), "初始化前")); },
             [&] { EXPECT_TRUE(app::automaticBackup(shell, conn(), home.path(), QDate::currentDate())); }}) {
        for (const char* name : {"2020-01-01_10-00-00_初始化前.bak.part", "2020-01-01_10-00-00_初始化前.bak.part-wal"}) {
            QFile f(folder + "/" + QString::fromUtf8(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(5000, 'x'));
        }
        backup();
        EXPECT_TRUE(QDir(folder).entryList({"*.part*"}, QDir::Files).isEmpty());
    }
}
