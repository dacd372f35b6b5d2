// The birthday reminder: today's keys, the windows of one, three and five
// days by the solar and the lunar calendar, the churn list, the exports and
// the switch that opens the window at start-up.

#include "app/settings.h"
#include "reports/birthdaykeys.h"
#include "reports_env.h"
#include "standin_windows.h"

#include <QFile>
#include <QFileInfo>

using reports::Tshengri;

namespace {

struct ReminderFixture : ::testing::Test, ReportsEnv {};

} // namespace

TEST_F(ReminderFixture, OpensFromTheToolbarWithTodaysBirthdaysAndTheSixMonthChurnList) {
    today = QDate(2001, 5, 23); // 闰四初一
    addMember("S", "公历", "5-23");
    addMember("L", "农历", "4-1");
    addMember("N", "无", "5-23");
    addMember("T", "公历", "5-24");

    main().toolButton("生日提醒")->click();
    auto& screen = dynamic_cast<Tshengri&>(*shell.childWindow("会员生日提醒"));
    EXPECT_EQ(screen.position, std::make_pair(150, 0));
    EXPECT_EQ(screen.solarToday.text(), "5-23");
    EXPECT_EQ(screen.lunarToday.text(), "闰四初一");
    EXPECT_EQ(sorted(shownColumn(screen.birthdayGrid)), QStringList({"L", "S"}));
    EXPECT_EQ(titles(screen.birthdayGrid),
              QStringList({"会员卡号", "会员姓名", "生日类型", "会员生日", "积分", "固定电话", "手机"}));
    EXPECT_EQ(titles(screen.churnGrid), QStringList({"会员卡号", "会员姓名", "上次消费日期"}));
    EXPECT_EQ(screen.monthsChoice.items(),
              QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(screen.monthsChoice.text(), "6");
    EXPECT_EQ(screen.pages.currentIndex(), 0);
    EXPECT_TRUE(screen.showAtStart.checked()); // no setting yet: on

    // A click on a title marks the column; the rows stay as they came.
    const QStringList before = shownColumn(screen.birthdayGrid);
    screen.birthdayGrid.clickTitle(1);
    EXPECT_EQ(shownColumn(screen.birthdayGrid), before);

    // At most one window: the menu brings the same one back.
    main().menuItem("查询报表", "会员生日提醒")->click();
    EXPECT_EQ(shell.childWindows().size(), 1u);
    EXPECT_TRUE(shell.messages.empty());
}

// Each case: today, the button, today's lunar text and the members listed.
TEST_F(ReminderFixture, ListsTheBirthdaysOfEachDayOfTheWindow) {
    addMember("S0229", "公历", "2-29");
    addMember("S1229", "公历", "12-29");
    addMember("S1230", "公历", "12-30");
    addMember("S1231", "公历", "12-31");
    addMember("S0101", "公历", "1-1");
    addMember("S0102", "公历", "1-2");
    addMember("L1130", "农历", "11-30");
    addMember("L1230", "农历", "12-30");
    addMember("L0405", "农历", "4-5");
    addMember("L0101", "农历", "1-1");
    addMember("LNONE", "农历", "");
    // Not managed, or any other type: never listed, whatever the key.
    for (const char* key : {"2-29", "12-30", "12-31", "1-1", "4-5", "11-30"}) addMember(QString("N") + key, "无", key);
    addMember("X0101", "其他", "1-1");

    const struct Case {
        QDate today;
        int days;
        const char* lunar;
        QStringList listed;
    } cases[] = {
        {QDate(2024, 2, 29), 1, "一月二十", {"S0229"}},
        {QDate(2024, 2, 27), 3, "一月十八", {"S0229"}},
        {QDate(2023, 2, 28), 5, "二月初九", {}}, // 2-28 to 3-4 of a common year
        {QDate(2025, 12, 30), 3, "冬月十一", {"S0101", "S1230", "S1231"}},
        {QDate(2025, 12, 28), 5, "冬月初九", {"S0101", "S1229", "S1230", "S1231"}}, // the fifth day, not a sixth
        {QDate(2033, 12, 21), 1, "冬月三十", {"L1130"}},                            // an 11th month of 30 days
        {QDate(2001, 1, 21), 5, "蜡月廿七", {"L0101"}}, // a 12th month of 29 days: no day 30
        {QDate(2002, 2, 11), 1, "蜡月三十", {"L1230"}}, // a 12th month of 30 days
        {QDate(2001, 4, 27), 1, "四月初五", {"L0405"}},
        {QDate(2001, 5, 27), 1, "闰四初五", {"L0405"}}, // the leap 4th month too
        // After the lunar table: solar birthdays only, and no lunar text.
        {QDate(2050, 12, 30), 3, "冬月十七", {"S0101", "S1230", "S1231"}},
        {QDate(2051, 1, 1), 1, "", {"S0101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " days " + std::to_string(c.days));
        today = c.today;
        Tshengri& screen = openReminder();
        EXPECT_EQ(screen.lunarToday.text(), QString::fromUtf8(c.lunar));
        kit::Button& button = c.days == 1   ? screen.todayButton
                              : c.days == 3 ? screen.threeDaysButton
                                            : screen.fiveDaysButton;
        screen.fiveDaysButton.click(); // whatever was listed before does not linger
        button.click();
        EXPECT_EQ(sorted(shownColumn(screen.birthdayGrid)), c.listed);
        screen.exitButton.click();
        shell.collectClosed();
    }
    EXPECT_TRUE(shell.messages.empty());
}

TEST(BirthdayKeys, ChurnCutOffIsTheSameDayOrTheLastDayOfTheMonth) {
    const struct {
        QDate today;
        int months;
        QDate cutOff;
    } cases[] = {
        {QDate(2026, 3, 31), 1, QDate(2026, 2, 28)},  {QDate(2024, 3, 31), 1, QDate(2024, 2, 29)},
        {QDate(2026, 8, 31), 6, QDate(2026, 2, 28)},  {QDate(2026, 5, 20), 6, QDate(2025, 11, 20)},
        {QDate(2026, 1, 15), 12, QDate(2025, 1, 15)},
    };
    for (const auto& c : cases) EXPECT_EQ(reports::churnCutOff(c.today, c.months), c.cutOff) << c.months;
}

TEST_F(ReminderFixture, ChurnListsLastPurchasesStrictlyBeforeTheCutOff) {
    today = QDate(2026, 3, 31);
    addPurchase("A", "甲", "2026-02-27");
    addPurchase("B", "乙", "2026-02-28"); // exactly on the cut-off of one month: recent enough
    addPurchase("C", "丙", "2026-03-01");
    addPurchase("E", "戊", "2025-01-01");
    addPurchase("E", "戊", "2026-03-10"); // the last purchase counts
    addPurchase("F", "己", "2025-09-29");
    addMember("D", "无", ""); // never bought anything: not listed

    Tshengri& screen = openReminder();
    EXPECT_EQ(sorted(shownColumn(screen.churnGrid)), QStringList({"F"})); // six months: before 2025-09-30

    // A typed number does nothing until Enter or an item chosen.
    screen.pages.setCurrentIndex(1);
    screen.moveFocusTo(screen.monthsChoice);
    screen.monthsChoice.selectAll();
    screen.typeText("1");
    EXPECT_EQ(sorted(shownColumn(screen.churnGrid)), QStringList({"F"}));
    screen.typeText("\r");
    EXPECT_EQ(sorted(shownColumn(screen.churnGrid)), QStringList({"A", "F"}));
    screen.monthsChoice.choose(5);
    EXPECT_EQ(sorted(shownColumn(screen.churnGrid)), QStringList({"F"}));
    screen.monthsChoice.choose(0);
    EXPECT_EQ(sorted(shownColumn(screen.churnGrid)), QStringList({"A", "F"}));
    EXPECT_EQ(shownColumn(screen.churnGrid, "最大日期").first(), "2026-02-27");
    EXPECT_EQ(screen.churnGrid.query().params().front().v, db::Value(QDate(2026, 2, 28)).v);
}

TEST_F(ReminderFixture, ATypedMonthCountOtherThanOneToTwelveIsRefused) {
    today = QDate(2026, 3, 31);
    addPurchase("F", "己", "2025-09-29");
    Tshengri& screen = openReminder();
    screen.pages.setCurrentIndex(1);
    for (const QString& typed : {QString("13"), QString("0"), QString("x"), QString("")}) {
        shell.messages.clear();
        screen.moveFocusTo(screen.monthsChoice);
        screen.monthsChoice.setText(typed);
        screen.typeText("\r");
        EXPECT_EQ(shell.messageTexts(), QStringList({"请输入1到12之间的月数！"})) << typed.toStdString();
        EXPECT_EQ(sorted(shownColumn(screen.churnGrid)), QStringList({"F"})) << "the list stays";
    }
}

TEST_F(ReminderFixture, AMemberIsOneCardWhateverNamesThePurchasesWereMadeUnder) {
    today = QDate(2026, 3, 31);
    addPurchase("A", "张三", "2025-01-10");
    addPurchase("A", "张三丰", "2026-03-01"); // renamed since, bought last month
    addPurchase("B", "李四", "2025-02-01");
    addPurchase("B", "李小四", "2025-03-01");
    addPurchase("C", "王五", "2025-04-01");
    addPurchase("C", "王五", "2026-02-01", "退货减积分"); // a return is a visit too
    Tshengri& screen = openReminder();
    EXPECT_EQ(shownColumn(screen.churnGrid), QStringList({"B"}));
    EXPECT_EQ(shownColumn(screen.churnGrid, "会员姓名"), QStringList({"李小四"})) << "the name of the last purchase";
    EXPECT_EQ(shownColumn(screen.churnGrid, "最大日期"), QStringList({"2025-03-01"}));
}

TEST_F(ReminderFixture, BothListsExportUnderTheirOwnNames) {
    today = QDate(2026, 5, 20);
    addMember("S", "公历", "5-20", "张三");
    addPurchase("A", "甲", "2025-01-01");
    Tshengri& screen = openReminder();
    const QString birthdays = home.file("birthdays"), churn = home.file("churn");
    shell.fileChoices = {kit::FileChoice{birthdays, 1}, kit::FileChoice{churn, 1}};
    screen.exportBirthdaysButton.click();
    screen.exportChurnButton.click();

    ASSERT_EQ(shell.fileDialogs.size(), 2u);
    EXPECT_EQ(shell.fileDialogs[0].defaultName, "会员生日提醒");
    EXPECT_EQ(shell.fileDialogs[1].defaultName, "客户流失提醒");
    EXPECT_EQ(shell.messageTexts(), QStringList({"导出数据成功！", "导出数据成功！"}));
    QFile b(birthdays + ".csv"), c(churn + ".csv");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    const QString bText = QString::fromUtf8(b.readAll()), cText = QString::fromUtf8(c.readAll());
    EXPECT_TRUE(bText.contains("张三") && bText.contains("会员生日")) << bText.toStdString();
    EXPECT_TRUE(cText.contains("上次消费日期") && cText.contains("2025-01-01")) << cText.toStdString();
}

TEST_F(ReminderFixture, TheBirthdayListIsFoundThroughTheBirthdayIndex) {
    Tshengri& screen = openReminder();
    screen.fiveDaysButton.click();
    const db::Query& q = dm().ADOQuery3;
    db::Result plan = conn().select("explain query plan " + q.sql(), q.params());
    ASSERT_GT(plan.rowCount(), 0);
    for (qsizetype row = 0; row < plan.rowCount(); ++row) {
        const QString detail = plan.text(row, plan.columnCount() - 1);
        if (detail.contains("会员卡信息")) {
            EXPECT_TRUE(detail.contains("USING INDEX 会员卡信息_会员生日")) << detail.toStdString();
        }
    }
}

// The lapsed members' list opens with the reminder at start-up: each
// member's last purchase is read in the order of an index holding every
// column it needs, so the first screen never waits for a sort of every
// purchase ever made.
TEST_F(ReminderFixture, TheLapsedMembersAreReadInTheOrderOfAnIndex) {
    openReminder();
    const db::Query& q = dm().ADOQuery24;
    db::Result plan = conn().select("explain query plan " + q.sql(), q.params());
    QStringList details;
    for (qsizetype row = 0; row < plan.rowCount(); ++row) details << plan.text(row, plan.columnCount() - 1);
    const std::string all = details.join(" | ").toStdString();
    EXPECT_TRUE(details.join(" ").contains("USING COVERING INDEX 消费记录_会员卡号_会员姓名_日期")) << all;
    EXPECT_FALSE(details.join(" ").contains("TEMP B-TREE")) << all;
}

// 提醒 decides whether the main window opens the reminder after start-up,
// for an operator whose menu item is enabled (permission flag 19).
TEST(BirthdayReminderAtStart, FollowsTheCheckBoxAndThePermission) {
    testing_support::TempHome home;
    {
        testing_support::TempHome locks;
        testing_support::FakeShell shell;
        app::Program program(shell, home.path(), locks.path());
        ASSERT_EQ(program.start(), app::Program::Outcome::Running);
        reports::install(program);
        testing_support::registerStandIns(program.mainWindow(), {"Tkucuntixing"});
        program.mainWindow().shown();
        shell.runTimers();
        auto* screen = dynamic_cast<Tshengri*>(shell.childWindow("会员生日提醒"));
        ASSERT_NE(screen, nullptr) << "opened at start-up, the setting missing";
        screen->showAtStart.click();
        screen->exitButton.click();
        EXPECT_FALSE(app::Settings(home.path()).readFlag("提醒", true));
    }
    const struct {
        bool switchOn;
        bool itemEnabled;
        bool opened;
    } cases[] = {
        {false, true, false}, {true, true, true}, {true, false, false}, // the operator lacks the permission
    };
    for (const auto& c : cases) {
        if (c.switchOn) {
            ASSERT_TRUE(app::Settings(home.path()).writeFlag("提醒", true));
        }
        testing_support::TempHome locks;
        testing_support::FakeShell shell;
        app::Program program(shell, home.path(), locks.path());
        ASSERT_EQ(program.start(), app::Program::Outcome::Running);
        reports::install(program);
        testing_support::registerStandIns(program.mainWindow(), {"Tkucuntixing"});
        program.mainWindow().menuItem("查询报表", "会员生日提醒")->setEnabled(c.itemEnabled);
        program.mainWindow().shown();
        shell.runTimers();
        EXPECT_EQ(dynamic_cast<Tshengri*>(shell.childWindow("会员生日提醒")) != nullptr, c.opened)
            << c.switchOn << c.itemEnabled;
        EXPECT_TRUE(shell.messages.empty());
    }
}
