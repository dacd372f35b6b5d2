// The rules dialog (automatic category change, rounding) and the cash ratio
// dialog.

#include "app/settings.h"
#include "members/tcanshu.h"
#include "members_env.h"

#include <QDir>

using kit::Icon;
using members::Tcanshu;
using members::Txianjinbili;

namespace {

// Joins the gtest fixture with MembersEnv, so each test gets a fresh members environment, and adds
// helpers that drive the rules dialog through its menu entry.
struct RulesFixture : ::testing::Test, MembersEnv {
    void openRules(std::function<void(Tcanshu&)> script) {
        // The script is queued before the click because the menu item shows the dialog modally.
        // The queued script runs against the shown form, which is cast to Tcanshu here.
        shell.modalScripts.push_back([script](kit::Form& f) { script(static_cast<Tcanshu&>(f)); });
        main().menuItem("会员卡管理", "会员卡类别自动升级/积分规则设置")->click();
    }
    // Joins both columns of the stored row into one string, such as 否|1, so that a single
    // comparison checks both columns.
    QString rulesRow() { return value("select 自动变卡 || '|' || 方式 from 自动变卡"); }
};

} // namespace

TEST_F(RulesFixture, ANewDatabaseShowsManualChangeAndHalfUpAndSavesItUnchanged) {
    // Set inside the script and read after the modal call returns. Saving has to leave the dialog
    // open, so isClosing() must still be false right after the click.
    bool stayedOpen = false;
    openRules([&](Tcanshu& d) {
        EXPECT_EQ(d.caption(), "卡类别自动升级/积分规则设置");
        EXPECT_EQ(d.automaticChange.items().value(d.automaticChange.itemIndex()),
                  "卡类别不根据积分自动改变（手动改变卡类别）");
        EXPECT_EQ(d.roundingRule.items().value(d.roundingRule.itemIndex()), "四舍五入，保留两位小数");
        d.saveButton.click();
        stayedOpen = !d.isClosing();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(shell.messageTexts(), QStringList{"参数修改成功！"});
    EXPECT_EQ(shell.messages[0].caption, "提示");
    EXPECT_EQ(shell.messages[0].icon, Icon::Information);
    // A fresh database holds 否 and 1. Saving without changing anything writes the same values
    // back.
    EXPECT_EQ(rulesRow(), "否|1");
}

// Traced from the cases. 是 shows item 0 of the automatic-change group, and every other value shows
// item 1. 方式 1 shows rounding item 0, and any other number shows item 1. On save, item 0 writes 是
// and item 1 writes 否; rounding item 0 writes 1 and item 1 writes 2.
TEST(RulesDialog, ShowsTheStoredRowAndSavesTheChoice) {
    const struct Case {
        QString stored, shown; // 自动变卡|方式, item of each group
        int choose1, choose2;  // -1 keeps the item shown
        QString saved;
    } cases[] = {
        {"否|1", "1|0", 0, 1, "是|2"},
        {"是|2", "0|1", 1, 0, "否|1"},
        {"是|3", "0|1", -1, -1, "是|2"}, // any rounding other than 1 is 2
        {"其他|1", "1|0", -1, -1, "否|1"},
    };
    for (const Case& c : cases) {
        // Each case builds its own environment, so stored rows and queued scripts never carry over
        // from one case to the next.
        MembersEnv env;
        // section('|', 1).toInt() binds 方式 as an integer. For example, "是|3" binds 是 and 3.
        env.conn().exec("update 自动变卡 set 自动变卡=?, 方式=?",
                        {c.stored.section('|', 0, 0), c.stored.section('|', 1).toInt()});
        // The lambda captures the case by reference. It runs during the menu click below, inside
        // the same loop iteration.
        env.shell.modalScripts.push_back([&](kit::Form& f) {
            auto& d = static_cast<Tcanshu&>(f);
            EXPECT_EQ(QString("%1|%2").arg(d.automaticChange.itemIndex()).arg(d.roundingRule.itemIndex()), c.shown)
                << c.stored.toStdString();
            if (c.choose1 >= 0) d.automaticChange.choose(c.choose1);
            if (c.choose2 >= 0) d.roundingRule.choose(c.choose2);
            d.saveButton.click();
        });
        env.main().menuItem("会员卡管理", "会员卡类别自动升级/积分规则设置")->click();
        EXPECT_EQ(env.value("select 自动变卡 || '|' || 方式 from 自动变卡"), c.saved) << c.stored.toStdString();
    }
}

TEST_F(RulesFixture, SwitchingTheAutomaticChangeOnReachesTheCategoryScreenWhenItOpensNext) {
    // The category screen is opened before the rules change, so it still holds the setting it read
    // at open.
    members::Tleibie& open = openCategories();
    openRules([](Tcanshu& d) {
        d.automaticChange.choose(0);
        d.saveButton.click();
    });
    EXPECT_FALSE(open.boundsEnabled()) << "the open screen keeps what it read when it opened";
    open.exitButton.click();
    // Runs the pending timers after the exit click, so the next openCategories() returns a screen
    // that reads the newly saved setting.
    shell.runTimers();
    EXPECT_TRUE(openCategories().boundsEnabled());
}

// A stored value of nullopt means the key is absent, and the dialog then shows 1. A storedAfter of
// nullopt means the key is still absent after a refused save. "1.5元" shows that the field drops
// the letters and keeps 1.5.
TEST(CashRatioDialog, ShowsAndSavesTheCashValueOfAPoint) {
    const struct Case {
        const char* what;
        std::optional<QString> stored; // 现金比例 before
        QString shown;
        QString typed; // replaces the field's text
        QString message;
        Icon icon;
        std::optional<QString> storedAfter;
    } cases[] = {
        {"missing key reads 1", std::nullopt, "1", "0.5", "保存成功！", Icon::Information, "0.5"},
        {"letters never reach the field", "2", "2", "1.5元", "保存成功！", Icon::Information, "1.5"},
        {"empty refused", "2", "2", "", "兑换现金比例不能为空！", Icon::Error, "2"},
        {"not a number refused", std::nullopt, "1", "1.2.3", "兑换现金比例“1.2.3”不是有效的数字，请重新输入！",
         Icon::Error, std::nullopt},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        // Reads and writes the same settings home that the dialog uses for kCashRatioKey.
        app::Settings settings(env.home.path());
        if (c.stored) settings.writeText(members::kCashRatioKey, *c.stored);
        // kept() hands back the dialog the program holds. The assertion stops the case before a
        // null dialog is dereferenced.
        Txianjinbili* dialog = env.program.kept<members::Txianjinbili>();
        ASSERT_NE(dialog, nullptr);
        bool stayedOpen = false;
        env.shell.modalScripts.push_back([&](kit::Form& f) {
            auto& d = static_cast<Txianjinbili&>(f);
            EXPECT_EQ(d.cashRatio.text(), c.shown) << c.what;
            // The ratio field must already have focus when the dialog opens.
            EXPECT_EQ(d.focused(), &d.cashRatio) << c.what;
            d.cashRatio.selectAll();
            // Typing an empty string would leave the selection in place. A backspace instead
            // deletes the selected text, which gives the empty field.
            d.typeText(c.typed.isEmpty() ? QString("\b") : c.typed);
            d.saveButton.click();
            stayedOpen = !d.isClosing();
        });
        env.shell.showModal(*dialog);

        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示") << c.what;
        EXPECT_EQ(env.shell.messages[0].icon, c.icon) << c.what;
        // The dialog stays open exactly when the save is refused with an error. A successful save
        // closes it.
        EXPECT_EQ(stayedOpen, c.icon == Icon::Error) << c.what;
        // The sentinel tells an absent key apart from a stored empty string.
        const QString missing = "<missing>";
        EXPECT_EQ(settings.readText(members::kCashRatioKey, missing), c.storedAfter.value_or(missing)) << c.what;
    }
}

TEST_F(RulesFixture, CashRatioThatCannotBeWrittenKeepsTheDialogOpen) {
    // A folder with the settings file's name makes the write fail.
    ASSERT_TRUE(QDir(home.path()).mkdir("myini.ini")); // a folder where the file should be
    bool stayedOpen = false;
    shell.modalScripts.push_back([&](kit::Form& f) {
        f.typeText("3");
        static_cast<Txianjinbili&>(f).saveButton.click();
        stayedOpen = !f.isClosing();
    });
    shell.showModal(*program.kept<members::Txianjinbili>());
    ASSERT_EQ(shell.messages.size(), 1u);
    // The failure text is 保存失败！ followed by a newline and the reason the system gave.
    EXPECT_TRUE(shell.lastMessage().startsWith("保存失败！\n")) << "with the system's reason";
    EXPECT_EQ(shell.messages[0].icon, Icon::Error);
    EXPECT_TRUE(stayedOpen);
}
