// Restore, points clearing, history clearing and initialisation from the
// menu 系统设置, as the administrator runs them.

#include "app/backup.h"
#include "app/startup.h"
#include "app/tzhengli.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

using kit::Answer;
using testing_support::FakeShell;
using testing_support::TempHome;

namespace {

// Each test gets its own home and lock folders and a fake shell that records messages and supplies
// the answers. The program sits behind a unique_ptr so startAgain can replace it the way a new
// start would.
struct Maintenance : ::testing::Test {
    TempHome home, locks;
    FakeShell shell;
    std::unique_ptr<app::Program> program;

    void SetUp() override { startAgain(); }
    // The program as the next start sees it.
    void startAgain() {
        // The old program is destroyed before the new one is built, so the two never hold the same
        // home and lock folders at once.
        program.reset();
        program = std::make_unique<app::Program>(shell, home.path(), locks.path());
        ASSERT_EQ(program->start(), app::Program::Outcome::Running);
        // Installed after start(), so messages shown during start are not checked. Every message
        // shown later must come after any transaction has ended; otherwise the test fails with the
        // message text.
        shell.onMessage = [this](const testing_support::ShownMessage& m) {
            EXPECT_FALSE(conn().isOpen() && conn().inTransaction())
                << "shown inside a transaction: " << m.text.toStdString();
        };
    }
    app::TMAIN& main() { return program->mainWindow(); }
    db::Connection& conn() { return program->DM1().ADOConnection1; }
    // Finds the item by caption under 系统设置. The tests read their results right after click()
    // returns.
    void click(const char* item) { main().menuItem("系统设置", QString::fromUtf8(item))->click(); }

    void addMember(const QString& card, double points = 0) {
        conn().exec("insert into 会员卡信息 (会员卡号, 会员姓名, 积分) values (?, '王', ?)", {card, points});
    }
    // Collects column 0 of every row as text, in the order the query returns them.
    QStringList column(const QString& sql) {
        db::Result r = conn().select(sql);
        QStringList out;
        for (qsizetype i = 0; i < r.rowCount(); ++i) out << r.text(i, 0);
        return out;
    }
    // Only *.bak files directly in home/backup are counted. A missing folder gives an empty list.
    QStringList backups() { return QDir(home.path() + "/backup").entryList({"*.bak"}, QDir::Files); }
    // Makes a statement of table fail, so a sequence stops there.
    void failOn(const QString& event, const QString& table) {
        conn().execScript(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '拒绝'); END;")
                .arg(event, table));
    }
};

// An unreadable or absent file gives empty bytes, so "unchanged" also holds for a path that never
// existed.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The daily backup holds only A001. B002 is added after it, so seeing only A001 after the restart
// proves the backup replaced the database.
TEST_F(Maintenance, ADailyBackupRestoredIsSeenAtTheNextStart) {
    addMember("A001");
    ASSERT_TRUE(app::automaticBackup(shell, conn(), home.path(), QDate::currentDate()));
    addMember("B002");
    const QString daily = app::automaticBackupPath(home.path(), QDate::currentDate());
    // The Ok answers the overwrite question, and the file choice answers the open dialog that
    // follows.
    shell.answers = {Answer::Ok};
    shell.fileChoices = {kit::FileChoice{daily}};
    click("数据恢复");
    EXPECT_EQ(shell.messageTexts(), QStringList({"数据库恢复将要覆盖原来数据库中所有的数据，继续吗？",
                                                 "恢复数据成功！请重新运行软件继续使用！"}));
    EXPECT_EQ(shell.messages[1].caption, "提示");
    ASSERT_EQ(shell.fileDialogs.size(), 1u);
    EXPECT_EQ(shell.fileDialogs[0].folder, QFileInfo(daily).absolutePath()) << "opens among the backups";
    EXPECT_TRUE(shell.quitCalled);
    // No exit question and no automatic backup on the way out.
    EXPECT_TRUE(main().requestClose());
    EXPECT_EQ(shell.messages.size(), 2u);
    // The database as it was is kept beside the backups, the chosen file unchanged.
    EXPECT_EQ(backups().size(), 2);
    EXPECT_FALSE(QFile::exists(db::databasePath(home.path()) + ".restore"));

    // The restored file is seen only by a new start, which the success message asks the user to
    // do.
    startAgain();
    EXPECT_EQ(column("select 会员卡号 from 会员卡信息"), QStringList({"A001"}));
}

// Five files are tried: plain text, a database with the right table names made without
// databaseKey(), a keyed backup missing one table, a path that does not exist, and the live
// database itself. Each must be refused and leave everything as it was.
TEST_F(Maintenance, RestoreRefusesAFileThatIsNotOneOfOurDatabasesAndChangesNothing) {
    addMember("A001");
    const QString text = home.path() + "/notes.bak";
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database\n");
    }
    const QString plain = home.path() + "/plain.bak";
    {
        db::Connection c;
        c.open(plain, QByteArray(), true);
        // Each table gets a single column x, so only the names match the real schema.
        for (const QString& table : db::tableNames()) c.exec(QStringLiteral("create table %1 (x)").arg(table));
    }
    const QString missing = home.path() + "/missing.bak";
    // A proper keyed backup. Dropping one table from it leaves a file that is almost valid.
    conn().backupTo(missing, db::databaseKey());
    {
        db::Connection c;
        c.open(missing, db::databaseKey());
        c.exec("drop table 礼品使用记录");
    }
    for (const QString& chosen : {text, plain, missing, home.path() + "/absent.bak", db::databasePath(home.path())}) {
        SCOPED_TRACE(chosen.toStdString());
        // Read before the attempt so the file can be compared afterwards.
        const QByteArray before = bytesOf(chosen);
        // Cleared each round, so messages[1] is this round's failure message.
        shell.messages.clear();
        shell.answers = {Answer::Ok};
        shell.fileChoices = {kit::FileChoice{chosen}};
        click("数据恢复");
        ASSERT_EQ(shell.messages.size(), 2u);
        EXPECT_TRUE(shell.messages[1].text.startsWith("恢复数据失败，请重试！!\n原因：")) << shell.messages[1].text.toStdString();
        EXPECT_EQ(shell.messages[1].caption, "错误");
        EXPECT_EQ(shell.messages[1].icon, kit::Icon::Error);
        EXPECT_FALSE(shell.quitCalled);
        EXPECT_EQ(bytesOf(chosen), before);
        EXPECT_EQ(column("select 会员卡号 from 会员卡信息"), QStringList({"A001"}));
        // shell.messages.size() is 2 here, so each round inserts C2 and the next line deletes it
        // again. This proves the connection still writes after a refused restore.
        addMember("C" + QString::number(shell.messages.size())); // the connection still writes
        conn().exec("delete from 会员卡信息 where 会员卡号<>'A001'");
    }
    EXPECT_FALSE(QFile::exists(db::databasePath(home.path()) + ".restore"));
}

// Cancel at the question, a cancelled dialog and an empty file name each stop after the question
// alone, so one message is shown.
TEST_F(Maintenance, RestoreCancelledAtTheQuestionOrTheDialogChangesNothing) {
    struct Case {
        std::deque<Answer> answers;
        std::deque<std::optional<kit::FileChoice>> files;
        int messages;
    } cases[] = {
        {{Answer::Cancel}, {}, 1}, {{Answer::Ok}, {std::nullopt}, 1}, {{Answer::Ok}, {kit::FileChoice{""}}, 1}};
    for (Case& c : cases) {
        shell.messages.clear();
        shell.answers = c.answers;
        shell.fileChoices = c.files;
        click("数据恢复");
        EXPECT_EQ(int(shell.messages.size()), c.messages);
        EXPECT_FALSE(shell.quitCalled);
        EXPECT_TRUE(conn().isOpen());
    }
    // No case got far enough to keep a copy of the database.
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(Maintenance, PointsClearingAsksTwiceAndClearsEveryMemberInOneStep) {
    const QString first = "确实进行积分手动清零？";
    const QString second = "确实进行积分手动清零？该操作将使全部会员的积分变为0，该操作不可恢复！请谨慎操作！";
    struct Case {
        std::deque<Answer> answers;
        QStringList shown;
        QStringList points;
    } cases[] = {
        {{Answer::No}, {first}, {"120", "30.5"}},
        {{Answer::Yes, Answer::Cancel}, {first, second}, {"120", "30.5"}},
        {{Answer::Yes, Answer::Ok}, {first, second, "积分手动清零成功！"}, {"0", "0"}},
    };
    // The points read back as "120" and "30.5", the values the first two cases expect to find
    // unchanged.
    addMember("A001", 120);
    addMember("B002", 30.5);
    for (Case& c : cases) {
        shell.messages.clear();
        shell.answers = c.answers;
        click("积分手动清零");
        EXPECT_EQ(shell.messageTexts(), c.shown);
        EXPECT_EQ(column("select 积分 from 会员卡信息 order by 会员卡号"), c.points);
    }
    // The messages are those of the last case, which showed all three.
    EXPECT_EQ(shell.messages[0].caption, "清零询问");
    EXPECT_EQ(shell.messages[0].buttons, kit::Buttons::YesNo);
    EXPECT_EQ(shell.messages[1].caption, "清零提示");
    // Enter out of habit answers 否 and 取消.
    EXPECT_EQ(shell.messages[0].defaultButton, kit::DefaultButton::Second);
    EXPECT_EQ(shell.messages[1].defaultButton, kit::DefaultButton::Second);
    EXPECT_EQ(shell.messages[2].caption, "提示！");
    EXPECT_EQ(column("select 会员姓名 from 会员卡信息"), QStringList({"王", "王"}));
    // The points as they were are kept in backup/.
    ASSERT_EQ(backups().size(), 1);
    db::Connection kept;
    kept.open(home.path() + "/backup/" + backups()[0], db::databaseKey());
    EXPECT_EQ(kept.select("select 积分 from 会员卡信息 where 积分=120").rowCount(), 1);
}

TEST_F(Maintenance, PointsClearingThatFailsClearsNobody) {
    addMember("A001", 5);
    addMember("B002", 7);
    conn().execScript(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 会员卡信息 WHEN old.会员卡号='B002' "
        "BEGIN SELECT RAISE(ABORT, '拒绝'); END;");
    // Yes answers the first question and Ok the second, so the update runs until it reaches row
    // B002 and is refused. A001's points must also come back.
    shell.answers = {Answer::Yes, Answer::Ok};
    click("积分手动清零");
    EXPECT_NE(shell.lastMessage(), "积分手动清零成功！");
    EXPECT_EQ(column("select 积分 from 会员卡信息 order by 会员卡号"), QStringList({"5", "7"}));
}

// A long change shows its progress with 取消; a cancel rolls the whole
// change back, says nothing more and leaves the program running. (The
// initialisation empties whole tables at once: nothing to cancel there.)
TEST_F(Maintenance, CancelledClearingChangesNothing) {
    {
        // The 3000 members and 3000 records go in under one transaction and are committed
        // together.
        db::Transaction tx(conn());
        for (int i = 0; i < 3000; ++i) {
            addMember(QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0')), 10);
            conn().exec("insert into 消费记录 (会员卡号, 日期) values (?, '2001-01-01')", {QStringLiteral("M%1").arg(i)});
        }
        tx.commit();
    }
    // Total points and record count joined into one string, so a single comparison covers both
    // tables.
    const QString sums = "select (select sum(积分) from 会员卡信息) || '/' || (select count(*) from 消费记录)";
    const QString before = column(sums).value(0);
    struct Case {
        const char* title;
        std::deque<Answer> answers;
        // Each case starts its clearing in its own way: the menu item for points, the window's ok
        // button for history.
        std::function<void()> start;
    } cases[] = {
        {"积分手动清零", {Answer::Yes, Answer::Ok}, [&] { click("积分手动清零"); }},
        {"历史数据清除", {Answer::Ok}, [&] {
             // The cast to a reference throws if the opened window is not a Tzhengli.
             auto& form = dynamic_cast<app::Tzhengli&>(main().openWindow("Tzhengli", "数据整理"));
             form.okButton.click();
             form.close();
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.title);
        shell.messages.clear();
        shell.progress.clear();
        shell.answers = c.answers;
        shell.cancelProgressAfterSteps = 0;
        c.start();
        ASSERT_FALSE(shell.progress.empty());
        const auto& shown = shell.progress.back();
        EXPECT_EQ(shown.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(shown.cancellable);
        EXPECT_TRUE(shown.closed);
        // Only the questions are shown. A cancel adds no further message.
        EXPECT_EQ(shell.messages.size(), c.answers.size()) << shell.messageTexts().join('|').toStdString();
        // The same total and count as before, so neither change kept any partial work.
        EXPECT_EQ(column(sums).value(0), before);
        EXPECT_FALSE(shell.quitCalled);
    }
}

// Each of the six history tables gets one row for yesterday and one for today. The cut-off
// defaults to today, so only yesterday's rows go.
TEST_F(Maintenance, HistoryClearingKeepsTheChosenDayAndAfterInEveryHistory) {
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
    for (const QString& day : {yesterday, today}) {
        conn().exec("insert into 礼品入库记录 (礼品名称, 日期) values ('伞', ?)", {day});
        conn().exec("insert into 礼品使用记录 (礼品名称, 日期) values ('伞', ?)", {day});
        conn().exec("insert into 挂失记录 (旧卡号, 日期) values ('A', ?)", {day});
        conn().exec("insert into 口头挂失记录 (会员卡号, 口头挂失日期) values ('A', ?)", {day});
        conn().exec("insert into 流水记录 (会员卡号, 日期) values ('A', ?)", {day});
        conn().exec("insert into 消费记录 (会员卡号, 日期) values ('A', ?)", {day});
    }
    addMember("A001", 9);
    kit::Form& screen = main().openWindow("Tzhengli", "数据整理");
    auto& clearing = dynamic_cast<app::Tzhengli&>(screen);
    EXPECT_EQ(clearing.cutOff.date(), QDate::currentDate());
    // The window is expected at 310,100 with a minimize button.
    EXPECT_EQ(clearing.position, std::make_optional(std::make_pair(310, 100)));
    EXPECT_TRUE(clearing.minimizeButton);

    // Cancel at the question deletes nothing, so both rows stay.
    shell.answers = {Answer::Cancel};
    clearing.okButton.click();
    EXPECT_EQ(column("select 日期 from 流水记录").size(), 2);

    shell.answers = {Answer::Ok};
    clearing.okButton.click();
    // One row from each table was older than the cut-off, so each count is 1.
    EXPECT_EQ(shell.lastMessage(), "删除成功！\n礼品入库记录：1 条\n礼品使用记录：1 条\n挂失记录：1 条\n"
                                   "口头挂失记录：1 条\n流水记录：1 条\n消费记录：1 条");
    for (const char* sql :
         {"select 日期 from 礼品入库记录", "select 日期 from 礼品使用记录", "select 日期 from 挂失记录",
          "select 口头挂失日期 from 口头挂失记录", "select 日期 from 流水记录", "select 日期 from 消费记录"})
        EXPECT_EQ(column(sql), QStringList({today})) << sql;
    // Members are not history, so their points stay.
    EXPECT_EQ(column("select 积分 from 会员卡信息"), QStringList({"9"}));
    // One backup is written, by the confirmed run only.
    EXPECT_EQ(backups().size(), 1);
}

// The delete on 消费记录 is refused, and the 流水记录 row must survive as well, so the deletions happen in
// one transaction.
TEST_F(Maintenance, HistoryClearingThatFailsHalfWayDeletesNothing) {
    conn().exec("insert into 流水记录 (会员卡号, 日期) values ('A', '2020-01-01')");
    conn().exec("insert into 消费记录 (会员卡号, 日期) values ('A', '2020-01-01')");
    failOn("DELETE", "消费记录");
    auto& clearing = dynamic_cast<app::Tzhengli&>(main().openWindow("Tzhengli", "数据整理"));
    shell.answers = {Answer::Ok};
    clearing.okButton.click();
    EXPECT_FALSE(shell.lastMessage().startsWith("删除成功！"));
    EXPECT_EQ(column("select 日期 from 流水记录"), QStringList({"2020-01-01"}));
}

TEST_F(Maintenance, InitialisationLeavesOnlyTheAdministratorAndEnds) {
    addMember("A001", 5);
    conn().exec("insert into 卡类别 (卡类别) values ('金卡')");
    conn().exec("insert into 礼品 (礼品名称, 单位, 数量) values ('伞', '把', 3)");
    conn().exec("update 自动变卡 set 自动变卡='是', 方式=2");
    conn().exec("insert into 操作员 (操作员, 姓名, 密码) values ('0002', '店员', 'x')");
    conn().exec("update 操作员 set 密码='hash' where 操作员='0001'");

    // Cancel at the question leaves the one member in place.
    shell.answers = {Answer::Cancel};
    click("数据初始化");
    EXPECT_FALSE(shell.quitCalled);
    EXPECT_EQ(column("select 会员卡号 from 会员卡信息").size(), 1);

    shell.messages.clear();
    shell.answers = {Answer::Ok};
    click("数据初始化");
    EXPECT_EQ(shell.messageTexts(),
              QStringList({"确实进行数据初始化？该操作将清空数据库的全部内容，该操作不可恢复！请谨慎操作！",
                           "初始化成功！请重新启动软件！"}));
    EXPECT_EQ(shell.messages[0].caption, "数据初始化");
    EXPECT_EQ(shell.messages[0].buttons, kit::Buttons::OkCancel);
    EXPECT_EQ(shell.messages[0].defaultButton, kit::DefaultButton::Second) << "取消 is the default";
    EXPECT_TRUE(shell.quitCalled);
    EXPECT_TRUE(main().requestClose());
    EXPECT_EQ(shell.messages.size(), 2u);

    startAgain();
    // Only operator 0001 remains, named 系统管理员, with a null password that coalesce turns into an
    // empty string.
    EXPECT_EQ(column("select 操作员 || 姓名 || coalesce(密码, '') from 操作员"), QStringList({"0001系统管理员"}));
    QString flags;
    // Builds +"1"+"2"…+"27", so the query adds the columns named 1 to 27. A result of 27 means
    // each of them is 1.
    for (int i = 1; i <= 27; ++i) flags += QStringLiteral("+\"%1\"").arg(i);
    EXPECT_EQ(column("select 0" + flags + " from 操作员"), QStringList({"27"}));
    for (const char* table : {"会员卡信息", "卡类别", "礼品"})
        EXPECT_TRUE(column(QStringLiteral("select * from %1").arg(table)).isEmpty()) << table;
    // 自动变卡 goes back to 否 with 方式 1.
    EXPECT_EQ(column("select 自动变卡 || 方式 from 自动变卡"), QStringList({"否1"}));
}

// 操作员 holds 0001, so the delete there is refused. The member must survive and the program must not
// quit.
TEST_F(Maintenance, InitialisationThatFailsKeepsEverythingAndTheProgramRunning) {
    addMember("A001", 5);
    failOn("DELETE", "操作员");
    shell.answers = {Answer::Ok};
    click("数据初始化");
    EXPECT_FALSE(shell.quitCalled);
    EXPECT_EQ(column("select 会员卡号 from 会员卡信息"), QStringList({"A001"}));
}
