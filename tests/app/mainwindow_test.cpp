// The main window's own behaviour: menus, closing with the automatic
// backup, the manual backup, help.

#include "app/backup.h"
#include "app/startup.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "standin_windows.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using kit::Answer;
using testing_support::FakeShell;
using testing_support::TempHome;

namespace {

// Members are built in declaration order, so home, locks and shell exist before program is
// constructed from them.
struct MainWindowFixture : ::testing::Test {
    TempHome home, locks;
    FakeShell shell;
    app::Program program{shell, home.path(), locks.path()};
    QString todaysBackup;

    void SetUp() override {
        ASSERT_EQ(program.start(), app::Program::Outcome::Running);
        // Only the path is computed. Whether the file exists is what the tests check.
        todaysBackup = app::automaticBackupPath(home.path(), QDate::currentDate());
    }
    app::TMAIN& main() { return program.mainWindow(); }
    void addMember(const QString& card) {
        program.DM1().ADOConnection1.exec("insert into 会员卡信息 (会员卡号) values (?)", {card});
    }
    // Members in a backup file, read with the key.
    qsizetype membersIn(const QString& path) {
        db::Connection c;
        c.open(path, db::databaseKey());
        return c.select("select * from 会员卡信息").rowCount();
    }
};

const QString kExitQuestion = "确实要退出本系统吗？";

} // namespace

TEST_F(MainWindowFixture, CancelAtTheExitQuestionKeepsTheWindowAndWritesNothing) {
    shell.answers = {Answer::Cancel};
    EXPECT_FALSE(main().requestClose());
    EXPECT_EQ(shell.messageTexts(), QStringList({kExitQuestion}));
    EXPECT_EQ(shell.messages[0].caption, "系统提示");
    EXPECT_EQ(shell.messages[0].buttons, kit::Buttons::OkCancel);
    EXPECT_FALSE(QFile::exists(todaysBackup));
    EXPECT_FALSE(shell.quitCalled);
}

// Ok confirms the exit. The second answer goes to the message shown after the backup.
TEST_F(MainWindowFixture, ClosingWritesTheDaysBackupAndASecondCloseReplacesIt) {
    addMember("A001");
    shell.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_TRUE(main().requestClose());
    EXPECT_TRUE(shell.quitCalled);
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_TRUE(shell.messages[1].text.startsWith("退出系统前软件已经自动进行数据备份！"));
    EXPECT_EQ(membersIn(todaysBackup), 1);

    addMember("A002");
    shell.answers = {Answer::Ok, Answer::Cancel};
    EXPECT_TRUE(main().requestClose());
    // The day's backup path is the same both times, so the second close writes over the first
    // file.
    EXPECT_EQ(membersIn(todaysBackup), 2) << "the last backup of the day wins";
}

TEST_F(MainWindowFixture, MissingBackupFolderIsCreated) {
    QDir(home.file("backup")).removeRecursively();
    shell.answers = {Answer::Ok, Answer::Cancel};
    main().requestClose();
    EXPECT_TRUE(QFile::exists(todaysBackup));
}

// A plain file named backup stops the folder from being created. Only the exit question needs an
// answer.
TEST_F(MainWindowFixture, AFailedBackupSaysSoAndStillEnds) {
    QDir(home.file("backup")).removeRecursively();
    QFile blocker(home.file("backup")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    shell.answers = {Answer::Ok};
    EXPECT_TRUE(main().requestClose());
    EXPECT_EQ(shell.messageTexts(),
              QStringList({kExitQuestion, "备份数据失败，请重试！\n原因：无法打开或建立文件（文件或文件夹不存在，或没有访问权限）"}));
    EXPECT_EQ(shell.messages[1].caption, "错误");
    EXPECT_EQ(shell.messages[1].icon, kit::Icon::Error);
    EXPECT_TRUE(shell.quitCalled);
}

// The follow-up save dialog after closing appears only when the 数据备份 menu item is enabled.
TEST_F(MainWindowFixture, TheFollowUpBackupNeedsFlag3) {
    struct Case {
        bool flag3;
        bool dialogShown;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        shell.messages.clear();
        shell.fileDialogs.clear();
        main().menuItem("系统设置", "数据备份")->setEnabled(c.flag3);
        shell.answers = {Answer::Ok, Answer::Ok};
        // Cancelling the save dialog adds no message, so only the two messages of the close
        // remain.
        shell.fileChoices = {std::nullopt}; // the operator cancels the save dialog
        EXPECT_TRUE(main().requestClose());
        EXPECT_EQ(shell.fileDialogs.size(), c.dialogShown ? 1u : 0u);
        EXPECT_EQ(shell.messages.size(), 2u) << "nothing more is said";
    }
}

// Three dialog answers are queued: a file name, an empty name, and Cancel.
TEST_F(MainWindowFixture, ManualBackupAppendsBakAndRemembersTheName) {
    addMember("A001");
    const QString chosen = home.file("copy.bak");
    shell.fileChoices = {kit::FileChoice{chosen, 0}, kit::FileChoice{"", 0}, std::nullopt};
    kit::MenuItem* item = main().menuItem("系统设置", "数据备份");
    item->click();
    ASSERT_EQ(shell.fileDialogs.size(), 1u);
    EXPECT_EQ(shell.fileDialogs[0].defaultName, QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(shell.fileDialogs[0].folder, QDir(home.path()).filePath("backup")) << "opens in the home's backup folder";
    EXPECT_EQ(shell.fileDialogs[0].filters.size(), 2u);
    EXPECT_FALSE(shell.fileDialogs[0].confirmOverwrite);
    // .bak is appended even to a name that already ends in .bak, so copy.bak becomes copy.bak.bak.
    EXPECT_EQ(membersIn(chosen + ".bak"), 1) << "a name ending in .bak gets a second one";
    EXPECT_EQ(shell.lastMessage(), "备份数据成功！");

    item->click(); // an empty name ends quietly
    item->click(); // so does Cancel
    // The second dialog suggests the previous choice as given, without the appended .bak.
    EXPECT_EQ(shell.fileDialogs[1].defaultName, chosen);
    // Only the success message of the first backup was shown.
    EXPECT_EQ(shell.messages.size(), 1u);
}

TEST_F(MainWindowFixture, ManualBackupIntoAMissingFolderFails) {
    shell.fileChoices = {kit::FileChoice{home.file("no/such/folder/x"), 0}};
    main().menuItem("系统设置", "数据备份")->click();
    EXPECT_EQ(shell.lastMessage(), "备份数据失败，请重试！\n原因：无法打开或建立文件（文件或文件夹不存在，或没有访问权限）");
    EXPECT_EQ(shell.messages.back().caption, "错误");
    EXPECT_EQ(shell.messages.back().icon, kit::Icon::Error);
}

// Two clicks on the same item still leave one child window.
TEST_F(MainWindowFixture, ChildItemsOpenOneWindowPerCaption) {
    testing_support::registerStandIns(main(), {"Tcaozuorenyuan"});
    main().menuItem("系统设置", "操作人员及权限设置")->click();
    main().menuItem("系统设置", "操作人员及权限设置")->click();
    ASSERT_EQ(shell.childWindows().size(), 1u);
    EXPECT_EQ(shell.childWindows()[0]->caption(), "操作人员设置");
    EXPECT_EQ(shell.childWindows()[0]->className(), "Tcaozuorenyuan");
}

// Asking for a window class nobody registered throws and opens nothing.
TEST_F(MainWindowFixture, AWindowNobodyProvidesIsAFaultOfTheProgram) {
    EXPECT_THROW(main().openWindow("Tnothing", "无"), std::logic_error);
    EXPECT_TRUE(shell.childWindows().empty());
}

TEST_F(MainWindowFixture, HelpOpensTheHelpFileWithTheDesktop) {
    main().toolButton("系统帮助")->click();
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], QDir(home.path()).filePath("help.html"));
    EXPECT_TRUE(shell.messages.empty());
}

// The first attempt still reaches the desktop, which refuses. After the file is removed, the
// second attempt is stopped before the desktop sees it.
TEST_F(MainWindowFixture, HelpThatCannotBeOpenedSaysSo) {
    shell.desktopOpens = false;
    main().menuItem("系统帮助", "帮助")->click();
    EXPECT_TRUE(shell.lastMessage().startsWith("无法打开帮助文件")) << shell.lastMessage().toStdString();
    QFile::remove(QDir(home.path()).filePath("help.html"));
    main().menuItem("系统帮助", "帮助")->click();
    EXPECT_TRUE(shell.lastMessage().startsWith("找不到帮助文件")) << shell.lastMessage().toStdString();
    EXPECT_EQ(shell.opened.size(), 1u) << "a missing file is not handed to the desktop";
}

// For 1024x768, banner 1 top is (768-228)/2 = 270 and banner 2 top is (768-65)/2, which is 351
// after truncation. For a height of 100, (100-228)/2 gives -64. C++ integer division truncates
// toward zero.
TEST(MainWindow, BannerLinesAreCentredByTheirHeights) {
    EXPECT_EQ(app::TMAIN::banner1At(1024, 768).left, 4);
    EXPECT_EQ(app::TMAIN::banner1At(1024, 768).top, (768 - 4 * 57) / 2);
    EXPECT_EQ(app::TMAIN::banner2At(1024, 768).top, (768 - 65) / 2);
    EXPECT_EQ(app::TMAIN::banner1At(800, 100).left, -108) << "halves cut toward zero";
    EXPECT_EQ(app::TMAIN::banner1At(800, 100).top, -64);
}
