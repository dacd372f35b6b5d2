// The member maintenance list and the member overview over their one shared
// member result set.

#include "members_env.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

using kit::Answer;
using kit::Icon;
using members::Tquanbuhuiyuan;
using members::Txinhuiyuan;

namespace {

// Every test of this fixture starts from a program with the members screens installed and one card
// category, 金卡, which the overview test later expects in its category box.
struct MemberListFixture : ::testing::Test, MembersEnv {
    MemberListFixture() { addCategory("金卡"); }
};

// Takes the list by value and returns it sorted, so results whose order the screen does not fix
// can be compared with an ordered expectation.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// The footer cells that carry something, as "column:text".
QStringList footerCells(const kit::DataGrid& grid) {
    // Cell i of the footer becomes "i:text" and empty cells are skipped; a footer with the label
    // in cell 0 and a count of 3 in cell 1 yields "0:合计数量" and "1:3".
    QStringList cells;
    for (int i = 0; i < grid.footer().size(); ++i)
        if (!grid.footer()[i].isEmpty()) cells << QStringLiteral("%1:%2").arg(i).arg(grid.footer()[i]);
    return cells;
}

// Types a search and pauses: the search runs after the pause.
void search(Txinhuiyuan& list, const QString& column, const QString& text) {
    // Picks the column by its shown title, then selects the whole search text so the typing
    // replaces it; an empty text types a backspace, which clears the selection. Running the
    // shell's timers ends the pause, so the search has run when this returns. The reference
    // dynamic_cast throws std::bad_cast if the list's shell is not the fake one.
    list.searchColumn.choose(int(list.searchColumn.items().indexOf(column)));
    list.moveFocusTo(list.searchText);
    list.searchText.selectAll();
    list.typeText(text.isEmpty() ? QStringLiteral("\b") : text);
    dynamic_cast<testing_support::FakeShell&>(list.shell()).runTimers();
}

} // namespace

// Three members, one with NULL points: the count cell reads 3 and the points cell 150.5, the sum
// of 100 and 50.5, so the NULL row is counted but adds nothing to the points.
TEST_F(MemberListFixture, BothListsOpenWithEveryMemberAndTheFooter) {
    addMember({.card = "A001", .name = "甲", .points = 100});
    addMember({.card = "A002", .name = "乙", .points = 50.5});
    addMember({.card = "A003", .name = "丙", .points = std::nullopt});

    main().toolButton("会员管理")->click();
    // The tool button opens the same window the menu opens, found by its title.
    Txinhuiyuan& list = dynamic_cast<Txinhuiyuan&>(*shell.childWindow("新增/修改会员信息"));
    EXPECT_EQ(list.position, std::make_pair(0, 0));
    EXPECT_EQ(list.searchColumn.items(), QStringList({"会员卡号", "会员姓名", "卡类别", "地址", "固定电话", "手机"}));
    EXPECT_EQ(list.searchColumn.text(), "会员卡号");
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A001", "A002", "A003"}));
    EXPECT_EQ(footerCells(list.memberGrid), QStringList({"0:合计数量", "1:3", "6:合计积分", "7:150.5"}));
    QStringList titles;
    for (const auto& c : list.memberGrid.shownColumns()) titles << c.title;
    EXPECT_EQ(titles, QStringList({"会员卡号", "卡类别", "会员姓名", "性别", "身份证号", "生日类型", "生日", "积分",
                                   "地址", "固定电话", "手机", "起用日期", "照片路径", "口头挂失标志"}));

    // The overview opens as a second window beside the list; its last column is titled 口头挂失 rather
    // than the list's 口头挂失标志, and every "show all" box starts ticked.
    Tquanbuhuiyuan& overview = openOverview();
    EXPECT_EQ(overview.position, std::make_pair(0, 0));
    EXPECT_EQ(overview.memberGrid.shownColumns().back().title, "口头挂失");
    EXPECT_TRUE(overview.showAllDates.checked() && overview.showAllPoints.checked() &&
                overview.showAllCategories.checked());
    EXPECT_EQ(overview.categoryChoice.text(), "金卡");
    EXPECT_EQ(overview.dateFrom.date(), QDate::currentDate());
    EXPECT_EQ(footerCells(overview.memberGrid), QStringList({"0:合计数量", "1:3", "6:合计积分", "7:150.5"}));
    EXPECT_EQ(shell.childWindows().size(), 2u);
}

TEST_F(MemberListFixture, TheQuickSearchNarrowsTheListAtEachPauseInTyping) {
    addMember({.card = "A001", .name = "张三", .points = 10, .address = "打五折50%区"});
    addMember({.card = "A002", .name = "张三丰", .points = 20, .address = "5000号"});
    addMember({.card = "A003", .name = "李四", .points = 40});
    // A NULL address keeps A003 out of the address search even when the typed text is empty.
    conn().exec("update 会员卡信息 set 地址=null where 会员卡号='A003'");
    Txinhuiyuan& list = openMemberList();

    // A pause after each keystroke searches again: the footer count after each one.
    list.searchColumn.choose(1); // 会员姓名
    list.moveFocusTo(list.searchText);
    QStringList counts;
    // Each keystroke is followed by a pause. Traced: 张 matches 张三 and 张三丰 (2), 张三 still 2, 张三丰
    // only one (1), the first backspace gives 张三 again (2), the second gives 张 (2).
    for (QChar ch : QStringLiteral("张三丰\b\b")) {
        list.typeText(QString(ch));
        shell.runTimers();
        // QStringList::value gives an empty string if the footer has no cell 1, so a missing count
        // compares as "" instead of failing.
        counts << list.memberGrid.footer().value(1);
    }
    EXPECT_EQ(counts, QStringList({"2", "2", "1", "2", "2"}));

    // The steps run in order on the same list, each replacing the column and text of the one
    // before. The 50% step shows the percent sign is taken literally, since 5000号 does not match.
    // The quote in O' finds nothing and, as the check after the loop shows, raises no message.
    const struct Step {
        QString column, typed;
        QStringList cards;
    } steps[] = {
        {"会员姓名", "张", {"A001", "A002"}},
        {"会员姓名", "张三丰", {"A002"}},
        {"地址", "50%", {"A001"}},      // the typed text matches as it stands
        {"地址", "", {"A001", "A002"}}, // every member with an address
        {"会员卡号", "O'", {}},
    };
    for (const Step& s : steps) {
        search(list, s.column, s.typed);
        EXPECT_EQ(shownCards(list.memberGrid), s.cards) << qPrintable(s.column + " " + s.typed);
    }
    EXPECT_TRUE(shell.messages.empty());
}

// Typing without a pause holds nothing up: the list stays as it was until
// the pause, and then only the text typed last is searched.
TEST_F(MemberListFixture, ANewerKeystrokeCancelsTheSearchNotYetRun) {
    // typeText enters all three characters before any timer runs, so the grid still shows every
    // member and the query has not been reopened.
    addMember({.card = "A001", .name = "张三"});
    addMember({.card = "A002", .name = "张三丰"});
    addMember({.card = "A003", .name = "李四"});
    Txinhuiyuan& list = openMemberList();
    list.searchColumn.choose(1); // 会员姓名
    list.moveFocusTo(list.searchText);
    int opened = 0;
    // The listener counts only Opened changes of the shared query; it captures the local counter
    // by reference and is removed before the test ends.
    const int id = dm().ADOQuery5.addListener([&](db::Query::Change c) { opened += c == db::Query::Change::Opened; });
    list.typeText("张三丰");
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A001", "A002", "A003"}));
    shell.runTimers();
    // One open for three keystrokes: the search run at the pause uses the final text 张三丰 alone.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A002"}));

    // A list closed before the pause searches nothing.
    list.typeText("\b");
    // Closing the list before its pause must leave the pending search harmless: running the timers
    // neither throws nor opens the query.
    list.close();
    EXPECT_NO_THROW(shell.runTimers());
    EXPECT_EQ(opened, 1);
    dm().ADOQuery5.removeListener(id);
}

// List and overview read the same query, so a search in either changes the rows and footer the
// other shows.
TEST_F(MemberListFixture, TheTwoListsShowOneResultSet) {
    addMember({.card = "A001", .name = "张三", .points = 100});
    addMember({.card = "A002", .name = "李四", .points = 200});
    Txinhuiyuan& list = openMemberList();
    Tquanbuhuiyuan& overview = openOverview();

    search(list, "会员姓名", "李");
    EXPECT_EQ(shownCards(overview.memberGrid), QStringList{"A002"});
    EXPECT_EQ(overview.memberGrid.footer().value(7), "200");

    // Unticking "show all points" turns the range on; 0 to 150 keeps only A001 with 100 points,
    // and the list's count cell follows with 1.
    overview.showAllPoints.click();
    retype(overview, overview.pointsFrom, "0");
    retype(overview, overview.pointsTo, "150");
    overview.searchButton.click();
    EXPECT_EQ(shownCards(list.memberGrid), QStringList{"A001"});
    EXPECT_EQ(list.memberGrid.footer().value(1), "1");
}

// Two saves in one showing of the add dialog, each after retyping both fields. The table then
// holds three members, but the list keeps the search 张, so 李四 stays hidden and 张飞's A003 joins
// A001.
TEST_F(MemberListFixture, AnAddKeepsTheQuickSearch) {
    addMember({.card = "A001", .name = "张三"});
    Txinhuiyuan& list = openMemberList();
    search(list, "会员姓名", "张");
    inAddDialog(list, [](members::Txinzenghuiyuan& d) {
        for (const char* member : {"A002|李四", "A003|张飞"}) {
            const QStringList parts = QString::fromUtf8(member).split('|');
            retype(d, d.cardNumber, parts[0]);
            retype(d, d.memberName, parts[1]);
            d.saveButton.click();
        }
    });
    EXPECT_EQ(shell.messageTexts(), QStringList({"新增会员成功！", "新增会员成功！"}));
    EXPECT_EQ(count("select * from 会员卡信息"), 3);
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A001", "A003"}));
}

// With no rows, modify, a double-click on row 0 and delete show no dialog and no message.
TEST_F(MemberListFixture, ModifyAndDeleteDoNothingOnAnEmptyList) {
    Txinhuiyuan& list = openMemberList();
    list.modifyButton.click();
    list.memberGrid.doubleClick(0);
    list.deleteButton.click();
    EXPECT_TRUE(shell.modalShown.empty());
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MemberListFixture, ADoubleClickModifiesTheRowClicked) {
    addMember({.card = "A001", .name = "甲"});
    addMember({.card = "A002", .name = "乙"});
    Txinhuiyuan& list = openMemberList();
    QString shown;
    // The queued script runs on the modify form when it is shown modally and records the card
    // number it was filled with; row 1, counted from 0, is A002.
    shell.modalScripts.push_back(
        [&](kit::Form& f) { shown = dynamic_cast<members::Txiugaihuiyuan&>(f).cardNumber.text(); });
    list.memberGrid.doubleClick(1);
    EXPECT_EQ(shown, "A002");
}

// The history row for A002 is inserted directly so that it can be counted after the member is
// deleted.
TEST_F(MemberListFixture, DeleteAsksFirstAndLeavesTheHistory) {
    addMember({.card = "A001", .name = "甲", .points = 10});
    addMember({.card = "A002", .name = "乙", .points = 20});
    addMember({.card = "A003", .name = "丙", .points = 30});
    conn().exec("insert into 流水记录 (编号, 会员卡号, 增减积分) values ('0000000001', 'A002', 20)");
    Txinhuiyuan& list = openMemberList();
    list.memberGrid.selectRow(1);

    // The first question is answered Cancel and nothing is deleted; the second click finds no
    // answer queued and goes on to delete, which is why the question text appears twice before the
    // success message.
    shell.answers = {Answer::Cancel};
    list.deleteButton.click();
    EXPECT_EQ(shownCards(list.memberGrid).size(), 3);

    list.deleteButton.click();
    EXPECT_EQ(shell.messageTexts(), QStringList({"确实删除该会员？该操作不可恢复！请谨慎操作！",
                                                 "确实删除该会员？该操作不可恢复！请谨慎操作！", "会员删除成功！"}));
    EXPECT_EQ(shell.messages[0].caption, "提示");
    EXPECT_EQ(shell.messages[0].icon, Icon::Question);
    EXPECT_EQ(shell.messages[2].icon, Icon::Information);
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A001", "A003"}));
    // After deleting A002 the footer counts 2 members and 40 points, the 10 and 30 of A001 and
    // A003.
    EXPECT_EQ(footerCells(list.memberGrid), QStringList({"0:合计数量", "1:2", "6:合计积分", "7:40"}));
    EXPECT_EQ(count("select * from 流水记录 where 会员卡号='A002'"), 1);
}

TEST_F(MemberListFixture, TitleClicksSortWhatIsListedAndFindMovesToAMatch) {
    addMember({.card = "A001", .name = "甲", .points = 30});
    addMember({.card = "A002", .name = "乙", .points = 10});
    addMember({.card = "A003", .name = "丙", .points = 20});
    Txinhuiyuan& list = openMemberList();
    EXPECT_EQ(list.memberGrid.hint(), "单击列头可实现排序");
    // Column 7 is points; ascending order of 10, 20, 30 gives A002, A003, A001.
    list.memberGrid.clickTitle(7); // 积分
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A002", "A003", "A001"}));
    search(list, "会员卡号", "A00");
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A002", "A003", "A001"})) << "a new search keeps the order";
    // find returns the row in the sorted order: 丙 is A003, second after sorting, so row 1. The
    // points total stays 60 whatever the order.
    EXPECT_EQ(list.memberGrid.find("丙"), 1);
    EXPECT_EQ(list.memberGrid.footer().value(7), "60");
}

TEST_F(MemberListFixture, ExportsOfferTheScreensFileNames) {
    addMember({.card = "A001", .name = "甲"});
    Txinhuiyuan& list = openMemberList();
    // The chosen file name has no extension; the check at the end expects the export to add .csv.
    // An empty choice cancels the second dialog, so only one success message appears while both
    // dialogs offered their screen's default name.
    const QString target = home.file("members");
    shell.fileChoices = {kit::FileChoice{target, 1}};
    list.exportButton.click();
    Tquanbuhuiyuan& overview = openOverview();
    shell.fileChoices = {std::nullopt};
    overview.exportButton.click();

    ASSERT_EQ(shell.fileDialogs.size(), 2u);
    EXPECT_EQ(shell.fileDialogs[0].defaultName, "会员档案");
    EXPECT_EQ(shell.fileDialogs[1].defaultName, "会员信息");
    EXPECT_EQ(shell.messageTexts(), QStringList{"导出数据成功！"});
    EXPECT_TRUE(QFileInfo::exists(target + ".csv"));
}

// Six members cover two categories plus a quoted one, points 50, 100, 200.5 and NULL, and three
// start dates. Traced: points 100 to 100 keep A, B and F, and D with NULL points never passes a
// points range. Dates 2026-02-10 to 2026-03-01 keep B, C and E, so both ends count. A reversed
// date range lists nothing without a message, and the category O'Neil卡 matches F.
TEST(MemberOverview, ListsByTheTickedConditions) {
    const struct Case {
        bool allDates, allPoints, allCategories;
        QString from, to, category;
        QDate dateFrom, dateTo;
        QStringList cards;
    } cases[] = {
        {true, true, true, "", "", "", {}, {}, {"A", "B", "C", "D", "E", "F"}},
        {true, true, false, "", "", "金卡", {}, {}, {"A", "C", "D"}},
        {true, false, true, "100", "100", "", {}, {}, {"A", "B", "F"}},
        {true, false, false, "100", "100", "银卡", {}, {}, {"B"}},
        {false, true, true, "", "", "", {2026, 2, 10}, {2026, 3, 1}, {"B", "C", "E"}},
        {false, true, false, "", "", "金卡", {2026, 1, 10}, {2026, 2, 10}, {"A", "C", "D"}},
        {false, false, true, "50", "100", "", {2026, 1, 10}, {2026, 2, 10}, {"A", "B", "C", "F"}},
        {false, false, false, "100", "200.5", "银卡", {2026, 2, 10}, {2026, 3, 1}, {"B", "E"}},
        {true, true, false, "", "", "O'Neil卡", {}, {}, {"F"}},
        {false, true, true, "", "", "", {2026, 3, 1}, {2026, 2, 1}, {}},
    };
    for (const Case& c : cases) {
        // A fresh environment per case, so no case sees another's clicks or rows.
        MembersEnv env;
        env.addCategory("金卡");
        env.addMember({.card = "A", .name = "甲", .category = "金卡", .points = 100, .startDate = "2026-01-10"});
        env.addMember({.card = "B", .name = "乙", .category = "银卡", .points = 100, .startDate = "2026-02-10"});
        env.addMember({.card = "C", .name = "丙", .category = "金卡", .points = 50, .startDate = "2026-02-10"});
        env.addMember(
            {.card = "D", .name = "丁", .category = "金卡", .points = std::nullopt, .startDate = "2026-01-10"});
        env.addMember({.card = "E", .name = "戊", .category = "银卡", .points = 200.5, .startDate = "2026-03-01"});
        env.addMember({.card = "F", .name = "己", .category = "O'Neil卡", .points = 100, .startDate = "2026-01-10"});
        Tquanbuhuiyuan& f = env.openOverview();
        // The "show all" boxes start ticked; a click unticks one and lets its condition apply.
        if (!c.allDates) {
            f.showAllDates.click();
            f.dateFrom.pick(c.dateFrom);
            f.dateTo.pick(c.dateTo);
        }
        if (!c.allPoints) {
            f.showAllPoints.click();
            retype(f, f.pointsFrom, c.from);
            retype(f, f.pointsTo, c.to);
        }
        if (!c.allCategories) {
            f.showAllCategories.click();
            f.categoryChoice.setText(c.category);
        }
        f.searchButton.click();
        // The three strings fill %4, %5 and %6 in one arg call; the label names the case in a
        // failure message.
        const QString what = QStringLiteral("%1%2%3 %4-%5 %6")
                                 .arg(c.allDates)
                                 .arg(c.allPoints)
                                 .arg(c.allCategories)
                                 .arg(c.from, c.to, c.category);
        EXPECT_EQ(sorted(shownCards(f.memberGrid)), c.cards) << qPrintable(what);
        EXPECT_TRUE(env.shell.messages.empty()) << qPrintable(what + ": " + env.shell.lastMessage());
    }
}

// An empty field on either end puts the focus on pointsFrom, while a bad number puts it on the
// field that holds it; the category is checked only once the points pass. The query text and the
// rows stay as opened, so the checks come before any query runs.
TEST(MemberOverview, RefusesMissingOrNonNumberConditionsBeforeAnythingRuns) {
    const struct Case {
        const char* what;
        QString from, to;
        bool allCategories;
        QString category;
        QString message;
        QString focus;
    } cases[] = {
        {"points from empty", "", "100", true, "", "请填写积分条件！", "pointsFrom"},
        {"points to empty", "100", "", true, "", "请填写积分条件！", "pointsFrom"},
        {"points from not a number", "1.2.3", "100", true, "", "积分条件“1.2.3”不是有效的数字，请重新输入！",
         "pointsFrom"},
        {"points to not a number", "1", "..", true, "", "积分条件“..”不是有效的数字，请重新输入！", "pointsTo"},
        {"category empty", "1", "2", false, "", "请填写卡类别条件！", "categoryChoice"},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        env.addCategory("金卡");
        env.addMember({.card = "A", .name = "甲", .points = 100});
        env.addMember({.card = "B", .name = "乙", .points = 5});
        Tquanbuhuiyuan& f = env.openOverview();
        f.showAllPoints.click();
        retype(f, f.pointsFrom, c.from);
        retype(f, f.pointsTo, c.to);
        if (!c.allCategories) {
            f.showAllCategories.click();
            f.categoryChoice.setText(c.category);
        }
        f.searchButton.click();
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示") << c.what;
        EXPECT_EQ(env.shell.messages[0].icon, Icon::Error) << c.what;
        EXPECT_EQ(f.focused()->name(), c.focus) << c.what;
        EXPECT_EQ(shownCards(f.memberGrid), QStringList({"A", "B"})) << c.what << ": the list stays";
        EXPECT_EQ(env.dm().ADOQuery5.sql(), "select * from 会员卡信息") << c.what;
    }
}

// A list longer than its first screen: two rows at once here, the rest on
// the window's timer. Saves and deletes re-read only what is shown; the
// footer, the export and the rows come out as with a list read at once.
struct LongMemberListFixture : MemberListFixture {
    // Six members with points 1 to 6, 21 in all; beginSteps(2) makes the shared query fetch two
    // rows when opened and the rest on later timer steps, until the destructor ends stepping.
    LongMemberListFixture() {
        for (int i = 1; i <= 6; ++i)
            addMember({.card = QStringLiteral("A00%1").arg(i), .name = QStringLiteral("会员%1").arg(i), .points = i});
        dm().ADOQuery5.beginSteps(2);
    }
    ~LongMemberListFixture() override { dm().ADOQuery5.endSteps(); }
};

// Until the last row is read the footer holds only its two labels; the count 6 and total 21 appear
// after the timers.
TEST_F(LongMemberListFixture, TheFooterWaitsForTheLastRow) {
    Txinhuiyuan& list = openMemberList();
    EXPECT_EQ(dm().ADOQuery5.fetchedCount(), 2);
    EXPECT_EQ(footerCells(list.memberGrid), QStringList({"0:合计数量", "6:合计积分"}));
    shell.runTimers();
    EXPECT_EQ(footerCells(list.memberGrid), QStringList({"0:合计数量", "1:6", "6:合计积分", "7:21"}));
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A001", "A002", "A003", "A004", "A005", "A006"}));
}

TEST_F(LongMemberListFixture, ADeleteBeyondTheFirstScreenKeepsTheRowAndReadsOnlyUpToIt) {
    Txinhuiyuan& list = openMemberList();
    // moveTo counts from 0, so 4 is A005, beyond the two rows first fetched. After the delete the
    // current row is the next one, A006, with fewer than six rows fetched; the footer then shows 5
    // members and 16 points, 21 less A005's 5.
    dm().ADOQuery5.moveTo(4); // scrolled down to A005
    list.deleteButton.click();
    EXPECT_EQ(shell.lastMessage(), "会员删除成功！");
    EXPECT_EQ(dm().ADOQuery5.fieldByName("会员卡号").asString(), "A006");
    EXPECT_LT(dm().ADOQuery5.fetchedCount(), 6) << "the rest comes on the timer";
    shell.runTimers();
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A001", "A002", "A003", "A004", "A006"}));
    EXPECT_EQ(footerCells(list.memberGrid), QStringList({"0:合计数量", "1:5", "6:合计积分", "7:16"}));
}

TEST_F(LongMemberListFixture, AModifyWhileTheListIsReadCommitsAndTheListShowsIt) {
    Txinhuiyuan& list = openMemberList();
    // The modify starts while the query is still incomplete; row 1 is A002.
    ASSERT_FALSE(dm().ADOQuery5.complete());
    list.memberGrid.selectRow(1);
    inModifyDialog(list, [](members::Txiugaihuiyuan& d) {
        retype(d, d.memberName, "改名");
        d.saveButton.click();
    });
    EXPECT_EQ(shell.lastMessage(), "修改会员信息成功！");
    EXPECT_EQ(count("select * from 会员卡信息 where 会员姓名='改名'"), 1);
    // Only the first two rows are re-read at the save; the other four come on the timer, and row 1
    // then shows the new name.
    EXPECT_EQ(dm().ADOQuery5.fetchedCount(), 2) << "the save re-reads the first screen only";
    shell.runTimers();
    EXPECT_EQ(shownCards(list.memberGrid).size(), 6);
    EXPECT_EQ(dm().ADOQuery5.result().text(1, dm().ADOQuery5.result().columnIndex("会员姓名")), "改名");
}

// An export waits for every row; cancelled while it waits, it writes no file.
TEST_F(LongMemberListFixture, AnExportWritesEveryRowOrNoFileWhenCancelled) {
    Txinhuiyuan& list = openMemberList();
    // With stepRows set to 1 and the progress cancelled after zero steps, the first export is
    // cancelled while it waits: no file and no message. The second runs to the end; each of the
    // six card numbers puts one "A00" in the file, since the names 会员1 to 会员6 contain none.
    list.memberGrid.stepRows = 1;
    const QString target = home.file("members");
    shell.fileChoices = {kit::FileChoice{target, 1}};
    shell.cancelProgressAfterSteps = 0;
    list.exportButton.click();
    EXPECT_FALSE(QFileInfo::exists(target + ".csv"));
    EXPECT_TRUE(shell.messages.empty());

    shell.fileChoices = {kit::FileChoice{target, 1}};
    list.exportButton.click();
    EXPECT_EQ(shell.messageTexts(), QStringList{"导出数据成功！"});
    QFile file(target + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(file.readAll()).count("A00"), 6);
}

// "A00" on names finds only B002, whose name starts with A00; each column change re-runs the same
// text after the pause, finding A001 by card and B002 by name, while the typed text stays.
TEST_F(MemberListFixture, AnotherSearchColumnSearchesTheTypedTextAgain) {
    addMember({.card = "A001", .name = "张三"});
    addMember({.card = "B002", .name = "A00的李四"});
    addMember({.card = "C003", .name = "王五"});
    Txinhuiyuan& list = openMemberList();
    search(list, "会员姓名", "A00");
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"B002"}));
    struct Step {
        int column;
        QStringList cards;
    } steps[] = {{0, {"A001"}}, {1, {"B002"}}, {0, {"A001"}}};
    for (const Step& s : steps) {
        list.searchColumn.choose(s.column);
        shell.runTimers();
        EXPECT_EQ(shownCards(list.memberGrid), s.cards) << list.searchColumn.text().toStdString();
        EXPECT_EQ(list.searchText.text(), "A00");
    }
    // step(+1) from column 0, the card column, moves to 会员姓名 and searches it after the pause.
    list.searchColumn.step(+1); // Down on the closed box: 会员姓名
    shell.runTimers();
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"B002"}));
}
