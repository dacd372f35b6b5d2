// The category screen and the category modify dialog, driven as the
// operator uses them.

#include "members_env.h"

using kit::Answer;
using kit::Icon;
using members::Tkaleibiexiugai;
using members::Tleibie;

namespace {

// These are the exact texts of fixed refusals; the other refusal cases expect a text that quotes
// the bad input.
const QString kExists = "该卡类别名称已经存在！请重新设定一个新的卡类别名称！";
const QString kNoName = "卡类别名称不能为空！";
const QString kRatio = "积分比例必须大于零！";
const QString kOrder = "积分上限必须大于下限！";
const QString kOverlap = "请正确分配积分下限和上限，确定全部卡类别的积分下限和上限不重叠！";

// TEST_F gets one MembersEnv per test, while the table tests below build a fresh MembersEnv per
// case so settings and rows never carry over.
struct CategoryFixture : ::testing::Test, MembersEnv {};

// An existing category's name and bounds, handed to addCategory before the form opens.
struct Range {
    const char* name;
    double lower, upper;
};

// What the operator enters on the add form; bounds only while they are enabled.
struct Entry {
    // ratio defaults to "1", as on a fresh form, so a case names only what differs; empty bounds
    // are typed as empty text.
    QString name, ratio = "1", lower, upper;
    bool gifts = true, cash = true;
};

// Fills the add form in the order the operator would, then saves.
void fillAndSave(Tleibie& f, const Entry& e) {
    f.moveFocusTo(f.categoryName);
    // "\r" leaves the name field, which runs the existing-name check there and moves focus on to
    // the ratio.
    f.typeText(e.name + "\r");
    retype(f, f.ratio, e.ratio);
    // The box is clicked only when its state differs, so it always ends as the entry asks.
    if (f.allowGifts.checked() != e.gifts) f.allowGifts.click();
    if (f.allowCash.checked() != e.cash) f.allowCash.click();
    // The bounds are typed only while enabled, because with the automatic change off they cannot
    // take focus.
    if (f.boundsEnabled()) {
        retype(f, f.lowerBound, e.lower);
        retype(f, f.upperBound, e.upper);
    }
    f.saveButton.click();
}

// Joins name, ratio, lower and upper with '|', so a reset form reads "|1||".
QString fields(const members::CategoryForm& f) {
    return QStringList{f.categoryName.text(), f.ratio.text(), f.lowerBound.text(), f.upperBound.text()}.join('|');
}

} // namespace

TEST_F(CategoryFixture, OpensFromTheMenuWithAFreshFormOncePerCaption) {
    addCategory("金卡");
    Tleibie& f = openCategories();
    EXPECT_EQ(f.caption(), "会员卡类别设置");
    // A fresh form has an empty name, ratio 1, empty bounds and both boxes checked.
    EXPECT_EQ(fields(f), "|1||");
    EXPECT_TRUE(f.allowGifts.checked() && f.allowCash.checked());
    EXPECT_EQ(f.focused(), &f.categoryName);
    EXPECT_EQ(f.categoryGrid.query().recordCount(), 1);
    EXPECT_FALSE(f.boundsEnabled()) << "a new database has the automatic change off";
    EXPECT_FALSE(f.lowerBound.canFocus() || f.upperBound.canFocus());

    // Opening again must not build a second window: the existing one is raised, and shell.raised
    // records it once.
    openCategories();
    EXPECT_EQ(shell.childWindows().size(), 1u);
    EXPECT_EQ(shell.raised, std::vector<QString>{"会员卡类别设置"});
}

// Enter walks from the name field through the same fields on the list form and on the modify
// dialog; the bounds join the walk only while the automatic change is on.
TEST(CategoryEnterOrder, FollowsTheBoundsSwitchOnBothScreens) {
    const struct Case {
        bool automatic;
        bool modifyDialog;
        QStringList walk; // from the name field
    } cases[] = {
        {false, false, {"ratio", "allowGifts", "allowCash", "saveButton"}},
        {true, false, {"ratio", "allowGifts", "allowCash", "lowerBound", "upperBound", "saveButton"}},
        {false, true, {"ratio", "allowGifts", "allowCash", "saveButton"}},
        {true, true, {"ratio", "allowGifts", "allowCash", "lowerBound", "upperBound", "saveButton"}},
    };
    for (const Case& c : cases) {
        // A new environment per case keeps the switch setting and the added category from leaking
        // between cases.
        MembersEnv env;
        env.setAutomatic(c.automatic);
        env.addCategory("金卡", 0, 100);
        Tleibie& list = env.openCategories();
        if (!c.modifyDialog) {
            list.typeText("新卡");
            EXPECT_EQ(enterWalk(list, int(c.walk.size())), c.walk) << "list, automatic " << c.automatic;
            continue;
        }
        // The script runs when the modify dialog opens; it sees only kit::Form, so the name field
        // is looked up by name.
        env.shell.modalScripts.push_back([&](kit::Form& d) {
            // The dialog opens with focus on the ratio because its name field is read-only.
            EXPECT_EQ(d.focused()->name(), "ratio") << "the name cannot change";
            d.moveFocusTo(*d.controlByName("categoryName"));
            EXPECT_EQ(enterWalk(d, int(c.walk.size())), c.walk) << "dialog, automatic " << c.automatic;
        });
        list.modifyButton.click();
        // No message means the dialog opened on the selected row without complaint.
        EXPECT_TRUE(env.shell.messages.empty());
    }
}

// The stored row reads ratio|gifts|cash|lower|upper with booleans as 1 or 0. In the third case a
// text comparison would put "20" between "100" and "200" and refuse, so the save proves the bounds
// are compared as numbers.
TEST(CategoryAdd, StoresAcceptedCategoriesAndResetsTheForm) {
    const struct Case {
        const char* what;
        bool automatic;
        std::vector<Range> existing;
        Entry entry;
        QString row; // ratio|gifts|cash|lower|upper
    } cases[] = {
        {"bounds off store 0 and 0, an empty ratio is 1, a quote is kept",
         false,
         {{"金卡", 0, 100}},
         {.name = "O'Neil卡", .ratio = "", .gifts = false},
         "1|0|1|0|0"},
        {"next to an existing range",
         true,
         {{"金卡", 0, 100}},
         {.name = "银卡", .ratio = "2.5", .lower = "101", .upper = "200", .cash = false},
         "2.5|1|0|101|200"},
        {"bounds compare as numbers, not as texts",
         true,
         {{"金卡", 20, 30}},
         {.name = "银卡", .ratio = "10", .lower = "100", .upper = "200"},
         "10|1|1|100|200"},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        env.setAutomatic(c.automatic);
        for (const Range& r : c.existing) env.addCategory(r.name, r.lower, r.upper);
        Tleibie& f = env.openCategories();
        fillAndSave(f, c.entry);

        // Finding the row by the name with its apostrophe shows the quote reached the database
        // unchanged.
        EXPECT_EQ(env.categoryRow(c.entry.name), c.row) << c.what;
        ASSERT_EQ(env.shell.messageTexts(), QStringList{"新增卡类别成功！"}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示");
        EXPECT_EQ(env.shell.messages[0].icon, Icon::Information);
        // After a save the form resets to the fresh state and focus returns to the name, ready for
        // the next category.
        EXPECT_EQ(fields(f), "|1||") << c.what;
        EXPECT_TRUE(f.allowGifts.checked() && f.allowCash.checked()) << c.what;
        EXPECT_EQ(f.focused(), &f.categoryName) << c.what;
        // The grid is queried again, so it shows the existing rows plus the new one.
        EXPECT_EQ(f.categoryGrid.query().recordCount(), qsizetype(c.existing.size() + 1)) << c.what;
    }
}

// Every refusal shows one error under 提示, adds no row, moves focus to the field at fault and keeps
// what was typed. Bounds are closed at both ends: 100..200 against 0..100 shares 100 and is
// refused. Order and overlap refusals focus the upper bound even when the lower one is at fault.
// Empty bounds are shown as 0 and 0 and then fail the order test.
TEST(CategoryAdd, RefusalsLeaveTheDatabaseAlone) {
    const struct Case {
        const char* what;
        bool automatic;
        std::vector<Range> existing;
        Entry entry;
        QString message;
        QString focus;
        QString fieldsAfter; // name|ratio|lower|upper
    } cases[] = {
        {"empty name", false, {}, {.name = "", .ratio = "2"}, kNoName, "categoryName", "|2||"},
        {"ratio 0", false, {}, {.name = "金卡", .ratio = "0"}, kRatio, "ratio", "金卡|0||"},
        {"ratio not a number",
         false,
         {},
         {.name = "金卡", .ratio = "1.2.3"},
         "积分比例“1.2.3”不是有效的数字，请重新输入！",
         "ratio",
         "金卡|1.2.3||"},
        {"empty bounds become 0 and 0", true, {}, {.name = "金卡"}, kOrder, "upperBound", "金卡|1|0|0"},
        {"equal bounds", true, {}, {.name = "金卡", .lower = "5", .upper = "5"}, kOrder, "upperBound", "金卡|1|5|5"},
        {"lower bound not a number",
         true,
         {},
         {.name = "金卡", .lower = "1..5", .upper = "9"},
         "积分下限“1..5”不是有效的数字，请重新输入！",
         "lowerBound",
         "金卡|1|1..5|9"},
        {"upper bound not a number",
         true,
         {},
         {.name = "金卡", .lower = "1", .upper = "2.0.0"},
         "积分上限“2.0.0”不是有效的数字，请重新输入！",
         "upperBound",
         "金卡|1|1|2.0.0"},
        {"shared end",
         true,
         {{"金卡", 0, 100}},
         {.name = "银卡", .lower = "100", .upper = "200"},
         kOverlap,
         "upperBound",
         "银卡|1|100|200"},
        {"another's lower bound inside",
         true,
         {{"金卡", 100, 200}},
         {.name = "银卡", .lower = "0", .upper = "150"},
         kOverlap,
         "upperBound",
         "银卡|1|0|150"},
        {"another's upper bound inside",
         true,
         {{"金卡", 0, 100}},
         {.name = "银卡", .lower = "50", .upper = "150"},
         kOverlap,
         "upperBound",
         "银卡|1|50|150"},
        {"range inside another",
         true,
         {{"金卡", 0, 100}},
         {.name = "银卡", .lower = "10", .upper = "20"},
         kOverlap,
         "upperBound",
         "银卡|1|10|20"},
        {"numeric, not text, comparison",
         true,
         {{"金卡", 20, 30}},
         {.name = "银卡", .lower = "3", .upper = "100"},
         kOverlap,
         "upperBound",
         "银卡|1|3|100"},
    };
    // Each case starts with only its listed categories, so categoryCount can be compared with that
    // list.
    for (const Case& c : cases) {
        MembersEnv env;
        env.setAutomatic(c.automatic);
        for (const Range& r : c.existing) env.addCategory(r.name, r.lower, r.upper);
        Tleibie& f = env.openCategories();
        fillAndSave(f, c.entry);

        EXPECT_EQ(env.categoryCount(), qsizetype(c.existing.size())) << c.what;
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示") << c.what;
        EXPECT_EQ(env.shell.messages[0].icon, Icon::Error) << c.what;
        // The focus is compared by control name, so the expected field can be written as text in
        // the table.
        EXPECT_EQ(f.focused()->name(), c.focus) << c.what;
        EXPECT_EQ(fields(f), c.fieldsAfter) << c.what;
    }
}

// The name is tested twice: when leaving the field and again at save, since another screen can add
// it in between.
TEST_F(CategoryFixture, AnExistingNameIsClearedOnLeavingTheFieldAndAgainAtSave) {
    addCategory("金卡");
    Tleibie& f = openCategories();
    f.typeText("金卡\r");
    EXPECT_EQ(shell.messageTexts(), QStringList{kExists});
    EXPECT_EQ(shell.messages[0].icon, Icon::Error);
    // The duplicate name is cleared and focus stays on the field so the operator types a new one.
    EXPECT_EQ(f.categoryName.text(), "");
    EXPECT_EQ(f.focused(), &f.categoryName);

    // Another screen adds the name after it was tested on leaving the field.
    shell.messages.clear();
    f.typeText("银卡\r");
    EXPECT_EQ(f.focused(), &f.ratio);
    // The fourth argument becomes the ratio, as the stored row shows, so the 7 later proves the
    // save did not overwrite the other screen's row.
    addCategory("银卡", 0, 0, 7);
    f.saveButton.click();
    EXPECT_EQ(shell.messageTexts(), QStringList{kExists});
    EXPECT_EQ(f.categoryName.text(), "");
    EXPECT_EQ(f.focused(), &f.categoryName);
    EXPECT_EQ(categoryRow("银卡"), "7|1|1|0|0");
}

namespace {

// What the operator changes in the modify dialog (an empty optional keeps the field).
struct Change {
    // Only the fields given are retyped, and the rest keep what the dialog was filled with.
    std::optional<QString> ratio, lower, upper;
};

} // namespace

// Row 1 is 银卡, with ratio 2.5, gifts off and cash on; the dialog must show exactly these values
// whichever way the switch stands.
TEST(CategoryModify, FillsTheDialogFromTheSelectedRow) {
    for (bool automatic : {true, false}) {
        MembersEnv env;
        env.setAutomatic(automatic);
        env.addCategory("金卡", 0, 100);
        env.addCategory("银卡", 100.5, 200, 2.5, false, true);
        Tleibie& f = env.openCategories();
        f.categoryGrid.selectRow(1);
        env.shell.modalScripts.push_back([&](kit::Form& form) {
            auto& d = static_cast<Tkaleibiexiugai&>(form);
            EXPECT_EQ(d.caption(), "卡类别修改");
            EXPECT_EQ(fields(d), "银卡|2.5|100.5|200");
            EXPECT_TRUE(d.categoryName.readOnly());
            EXPECT_FALSE(d.allowGifts.checked());
            EXPECT_TRUE(d.allowCash.checked());
            EXPECT_EQ(d.boundsEnabled(), automatic);
            // Bounds can take focus only while the automatic change is on, matching the add form.
            EXPECT_EQ(d.lowerBound.canFocus(), automatic);
            d.exitButton.click();
        });
        f.modifyButton.click();
        EXPECT_EQ(env.shell.modalShown, std::vector<QString>{"Tkaleibiexiugai"});
        // Leaving by the exit button writes nothing, so the stored row is unchanged.
        EXPECT_EQ(env.categoryRow("银卡"), "2.5|0|1|100.5|200") << "退出 writes nothing";
    }
}

// A category's own stored range is left out of the overlap test: 银卡 shrinking to 150..200 passes.
// 金卡 growing to 150 overlaps 101..200, and 银卡 starting at 100 meets 金卡's upper end. 金卡 with lower
// 100 equals its upper 100, so the order refusal comes first.
TEST(CategoryModify, SavesOrRefuses) {
    const struct Case {
        const char* what;
        bool automatic;
        int row; // selected: 0 金卡 0..100, 1 银卡 101..200
        Change change;
        QString message; // empty: saved
        QString row0, row1;
        QString focus = {}; // after a refusal
    } cases[] = {
        {"bounds unchanged pass the range test", true, 0, {.ratio = "3"}, {}, "3|1|1|0|100", "1|1|1|101|200"},
        {"own range may shrink", true, 1, {.lower = "150"}, {}, "1|1|1|0|100", "1|1|1|150|200"},
        {"bounds off are written back as stored", false, 1, {.ratio = "4"}, {}, "1|1|1|0|100", "4|1|1|101|200"},
        {"grows into the next range",
         true,
         0,
         {.upper = "150"},
         kOverlap,
         "1|1|1|0|100",
         "1|1|1|101|200",
         "upperBound"},
        {"meets the previous range", true, 1, {.lower = "100"}, kOverlap, "1|1|1|0|100", "1|1|1|101|200", "upperBound"},
        {"equal bounds", true, 0, {.lower = "100"}, kOrder, "1|1|1|0|100", "1|1|1|101|200", "upperBound"},
        {"ratio 0", true, 0, {.ratio = "0"}, kRatio, "1|1|1|0|100", "1|1|1|101|200", "ratio"},
        {"ratio not a number",
         true,
         0,
         {.ratio = "1.2.3"},
         "积分比例“1.2.3”不是有效的数字，请重新输入！",
         "1|1|1|0|100",
         "1|1|1|101|200",
         "ratio"},
        {"upper bound not a number",
         true,
         0,
         {.upper = "1.0.0"},
         "积分上限“1.0.0”不是有效的数字，请重新输入！",
         "1|1|1|0|100",
         "1|1|1|101|200",
         "upperBound"},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        // Both categories are added with the switch on so their bounds are stored, then the switch
        // is set as the case needs.
        env.setAutomatic(true);
        env.addCategory("金卡", 0, 100);
        env.addCategory("银卡", 101, 200);
        env.setAutomatic(c.automatic);
        Tleibie& f = env.openCategories();
        f.categoryGrid.selectRow(c.row);
        bool stayedOpen = false;
        QString focus;
        env.shell.modalScripts.push_back([&](kit::Form& form) {
            auto& d = static_cast<Tkaleibiexiugai&>(form);
            if (c.change.ratio) retype(d, d.ratio, *c.change.ratio);
            if (c.change.lower) retype(d, d.lowerBound, *c.change.lower);
            if (c.change.upper) retype(d, d.upperBound, *c.change.upper);
            d.saveButton.click();
            // A refusal keeps the dialog open and a save closes it, so stayedOpen must match
            // whether a message is expected.
            stayedOpen = !d.isClosing();
            // Focus may be gone once the dialog closes, so its name is read only when there is
            // one.
            if (d.focused()) focus = d.focused()->name();
        });
        f.modifyButton.click();

        EXPECT_EQ(env.categoryRow("金卡"), c.row0) << c.what;
        EXPECT_EQ(env.categoryRow("银卡"), c.row1) << c.what;
        // An empty expected message stands for the success text.
        const QString expected = c.message.isEmpty() ? QString("修改卡类别成功！") : c.message;
        ASSERT_EQ(env.shell.messageTexts(), QStringList{expected}) << c.what;
        EXPECT_EQ(env.shell.messages[0].icon, c.message.isEmpty() ? Icon::Information : Icon::Error) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示") << c.what;
        EXPECT_EQ(stayedOpen, !c.message.isEmpty()) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(focus, c.focus) << c.what;
        }
        // The list shows what the database holds.
        const db::Result& shown = f.categoryGrid.query().result();
        ASSERT_EQ(shown.rowCount(), 2) << c.what;
        EXPECT_EQ(shown.text(c.row, shown.columnIndex("积分比例")),
                  c.row == 0 ? c.row0.section('|', 0, 0) : c.row1.section('|', 0, 0))
            << c.what;
    }
}

// With no rows, modify and delete neither open a dialog nor show a message.
TEST_F(CategoryFixture, ModifyAndDeleteDoNothingOnAnEmptyList) {
    Tleibie& f = openCategories();
    f.modifyButton.click();
    f.deleteButton.click();
    EXPECT_TRUE(shell.modalShown.empty());
    EXPECT_TRUE(shell.messages.empty());
}

// Deleting a category removes only its row; members keep the category name they had.
TEST_F(CategoryFixture, DeleteAsksFirstAndLeavesMembersTheirCategoryName) {
    addCategory("金卡");
    addCategory("银卡");
    conn().exec("insert into 会员卡信息 (会员卡号, 卡类别) values ('A001', '金卡')");
    Tleibie& f = openCategories();
    f.categoryGrid.selectRow(0);

    // The queued Cancel answers the confirmation, so both categories remain.
    shell.answers = {Answer::Cancel};
    f.deleteButton.click();
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "确实删除当前会员类别？该操作不可恢复！");
    EXPECT_EQ(shell.messages[0].caption, "删除提示");
    EXPECT_EQ(shell.messages[0].icon, Icon::Question);
    EXPECT_EQ(shell.messages[0].buttons, kit::Buttons::OkCancel);
    EXPECT_EQ(categoryCount(), 2);

    shell.messages.clear();
    // This click has no queued answer, and the deletion that follows shows it counted as
    // confirmation; the question is message 0 and the success message is message 1.
    f.deleteButton.click();
    ASSERT_EQ(shell.messages.size(), 2u);
    EXPECT_EQ(shell.messages[1].text, "删除当前会员类别成功！");
    EXPECT_EQ(shell.messages[1].icon, Icon::Information);
    EXPECT_EQ(categoryRow("金卡"), "");
    EXPECT_EQ(categoryRow("银卡"), "1|1|1|0|0");
    EXPECT_EQ(f.categoryGrid.query().recordCount(), 1);
    EXPECT_EQ(value("select 卡类别 from 会员卡信息 where 会员卡号='A001'"), "金卡");
}

// Triggers abort every insert and update on 卡类别, so both the add and the modify fail in the
// database itself.
TEST_F(CategoryFixture, AFailedWriteIsShownAndTheFormsKeepWhatWasTyped) {
    addCategory("金卡");
    conn().exec("create trigger no_insert before insert on 卡类别 begin select raise(abort, '磁盘已满'); end");
    conn().exec("create trigger no_update before update on 卡类别 begin select raise(abort, '磁盘已满'); end");
    Tleibie& f = openCategories();
    fillAndSave(f, {.name = "银卡", .ratio = "3"});
    ASSERT_EQ(shell.messages.size(), 1u);
    // The shown error carries the database's own text.
    EXPECT_TRUE(shell.messages[0].text.contains("磁盘已满")) << shell.messages[0].text.toStdString();
    EXPECT_EQ(shell.messages[0].icon, Icon::Error);
    // The bounds read 0 and 0 although they were never typed, so the form has filled them before
    // the write and keeps them after it fails.
    EXPECT_EQ(fields(f), "银卡|3|0|0");
    EXPECT_EQ(categoryCount(), 1);

    shell.messages.clear();
    bool stayedOpen = false;
    shell.modalScripts.push_back([&](kit::Form& form) {
        auto& d = static_cast<Tkaleibiexiugai&>(form);
        retype(d, d.ratio, "5");
        d.saveButton.click();
        stayedOpen = !d.isClosing();
        EXPECT_EQ(d.ratio.text(), "5");
    });
    f.modifyButton.click();
    // A failed write keeps the dialog open with the typed ratio, and the stored row stays as
    // before.
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_TRUE(shell.messages[0].text.contains("磁盘已满"));
    EXPECT_EQ(categoryRow("金卡"), "1|1|1|0|0");
}
