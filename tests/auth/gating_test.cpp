// The login gates the main window's menu items and toolbar buttons.

#include "login_fixture.h"
#include "standin_windows.h"

#include <set>

namespace {

// Menu items every operator gets whatever flags they hold; each expected set starts from this one.
const std::set<QString> kNeverGated = {"系统设置 › 修改操作人员密码", "系统设置 › 退出系统", "系统帮助 › 帮助",
                                       "系统帮助 › 关于"};

// Collects enabled items as "menu › item" strings, the form the expected rows use; the top-level
// menus themselves are not included.
std::set<QString> enabledItems(const app::TMAIN& m) {
    std::set<QString> out;
    for (const auto& menu : m.menuBar.items())
        for (const auto& item : menu->items())
            if (item->enabled()) out.insert(menu->caption() + " › " + item->caption());
    return out;
}

// Toolbar buttons are keyed by caption alone.
std::set<QString> enabledButtons(const app::TMAIN& m) {
    std::set<QString> out;
    for (const auto& b : m.toolbar)
        if (b->enabled()) out.insert(b->caption());
    return out;
}

} // namespace

// Flag 13 alone enables one menu item and one button beyond those never gated.
TEST_F(LoginFixture, OnlyFlag13EnablesExactlyThePurchase) {
    addOperator("0002", "收银员", "", {13});
    ASSERT_TRUE(loginAs("0002", ""));
    std::set<QString> expected = kNeverGated;
    expected.insert("基本业务 › 增加积分");
    EXPECT_EQ(enabledItems(main()), expected);
    // Three toolbar buttons are never gated and stay enabled for every operator.
    EXPECT_EQ(enabledButtons(main()), (std::set<QString>{"刷卡消费/增加积分", "系统帮助", "暂时离开", "退出"}));
}

TEST_F(LoginFixture, NoFlagsLeavesOnlyTheNeverGatedItems) {
    addOperator("0002", "收银员", "");
    ASSERT_TRUE(loginAs("0002", ""));
    EXPECT_EQ(enabledItems(main()), kNeverGated);
    EXPECT_EQ(enabledButtons(main()), (std::set<QString>{"系统帮助", "暂时离开", "退出"}));
    // Even with every gated item disabled, the top-level menus stay enabled.
    for (const auto& menu : main().menuBar.items()) EXPECT_TRUE(menu->enabled()) << "top-level menus stay";
}

TEST_F(LoginFixture, TheAdministratorGetsEverything) {
    // The administrator's count is one item per flag, one more for the charts, and the never-gated
    // items; every toolbar button is enabled.
    ASSERT_TRUE(loginAs("0001", ""));
    // Flag 16 also enables the business charts.
    EXPECT_EQ(enabledItems(main()).size(), 27u + 1u + kNeverGated.size());
    EXPECT_EQ(enabledButtons(main()).size(), main().toolbar.size());
}

TEST_F(LoginFixture, EveryFlagEnablesItsOwnItemAndButton) {
    // Written out here, not taken from the table under test, so that a wrong
    // row there cannot agree with itself.
    const struct Row {
        // The flag number as stored in the operator's row.
        int flag;
        QString item;   // menu › item
        QString button; // empty: no toolbar button
        // A second item the flag enables, empty for every row but 16.
        QString alsoItem = {};
    } rows[] = {
        {1, "系统设置 › 操作人员及权限设置", ""},
        {2, "系统设置 › 店铺名称及小票打印设置", ""},
        {3, "系统设置 › 数据备份", ""},
        {4, "系统设置 › 数据恢复", ""},
        {5, "系统设置 › 历史数据清除", ""},
        {6, "系统设置 › 数据初始化", ""},
        {7, "会员卡管理 › 会员卡类别设置", ""},
        {8, "会员卡管理 › 新增修改会员信息", "会员管理"},
        {9, "会员卡管理 › 会员查询", "会员查询"},
        {10, "会员卡管理 › 全部会员信息", ""},
        {11, "会员卡管理 › 会员卡口头挂失及取消", "口头挂失及取消"},
        {12, "会员卡管理 › 会员卡正式挂失/换卡", "正式挂失/换卡"},
        {13, "基本业务 › 增加积分", "刷卡消费/增加积分"},
        {14, "基本业务 › 积分兑换", "积分兑换"},
        {15, "基本业务 › 退/换货减积分", "退/换货减积分"},
        {16, "查询报表 › 会员积分增减历史记录", "", "查询报表 › 经营统计图表"},
        {17, "查询报表 › 会员卡口头挂失历史记录", ""},
        {18, "查询报表 › 会员卡正式挂失/换卡历史记录", ""},
        {19, "查询报表 › 会员生日提醒", "生日提醒"},
        {20, "系统设置 › 积分手动清零", ""},
        {21, "查询报表 › 会员消费记录", ""},
        {22, "会员卡管理 › 会员卡类别自动升级/积分规则设置", ""},
        {23, "礼品管理 › 礼品入库", ""},
        {24, "礼品管理 › 礼品库存查询", ""},
        {25, "礼品管理 › 礼品入库历史记录", ""},
        {26, "礼品管理 › 礼品使用历史记录", ""},
        {27, "礼品管理 › 礼品库存警戒提醒", ""},
    };
    const std::set<QString> ungatedButtons = {"系统帮助", "暂时离开", "退出"};
    for (const Row& row : rows) {
        // A fresh LoginEnv per row, not the fixture's own, so each operator is added to a new
        // program.
        LoginEnv env;
        env.addOperator("0002", "收银员", "", {row.flag});
        ASSERT_TRUE(env.loginAs("0002", ""));
        std::set<QString> expected = kNeverGated;
        expected.insert(row.item);
        if (!row.alsoItem.isEmpty()) expected.insert(row.alsoItem);
        // Streaming the flag number shows which row failed.
        EXPECT_EQ(enabledItems(env.main()), expected) << row.flag;
        std::set<QString> buttons = ungatedButtons;
        if (!row.button.isEmpty()) buttons.insert(row.button);
        EXPECT_EQ(enabledButtons(env.main()), buttons) << row.flag;
    }
}

// Clicking a disabled button or menu item opens no window, while the enabled button opens its own.
TEST_F(LoginFixture, ADisabledToolbarButtonDoesNothing) {
    addOperator("0002", "收银员", "", {13});
    ASSERT_TRUE(loginAs("0002", ""));
    testing_support::registerStandIns(main(), {"Tzengjiajifen", "Tduihuan"});
    main().toolButton("积分兑换")->click();
    main().menuItem("基本业务", "积分兑换")->click(); // a click by the program is ignored too
    EXPECT_TRUE(shell.childWindows().empty());
    main().toolButton("刷卡消费/增加积分")->click();
    ASSERT_EQ(shell.childWindows().size(), 1u);
    EXPECT_EQ(shell.childWindows()[0]->caption(), "购物或换货增加积分");
}

// Start-up reminders open only when the operator holds the matching flag (19 or 27) and the main
// window's switch for it is on. Otherwise they are skipped without a message.
TEST(StartupReminders, OpenOnlyForOperatorsWithTheirFlags) {
    struct Case {
        std::initializer_list<int> flags;
        bool birthdaySwitch, stockSwitch;
        std::vector<QString> opened;
    } cases[] = {
        {{}, true, true, {}},
        {{19, 27}, true, true, {"会员生日提醒", "礼品库存警戒提醒"}},
        {{19, 27}, false, true, {"礼品库存警戒提醒"}},
        {{19}, true, true, {"会员生日提醒"}},
    };
    for (const Case& c : cases) {
        LoginEnv env;
        env.addOperator("0002", "收银员", "", c.flags);
        ASSERT_TRUE(env.loginAs("0002", ""));
        testing_support::registerStandIns(env.main(), {"Tshengri", "Tkucuntixing"});
        env.main().birthdayReminderAtStart = c.birthdaySwitch;
        env.main().lowStockAlertAtStart = c.stockSwitch;
        // runTimers follows shown() so anything shown() left on a timer runs before the windows
        // are listed.
        env.main().shown();
        env.shell.runTimers();
        std::vector<QString> opened;
        for (kit::Form* w : env.shell.childWindows()) opened.push_back(w->caption());
        // The comparison is ordered: the birthday reminder must open before the stock alert.
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(env.shell.messages.empty()) << "no message says why";
    }
}
