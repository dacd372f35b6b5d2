// The add and modify member dialogs, shown from the member list and driven as
// the operator uses them.

#include "members_env.h"

#include <QDir>
#include <QFile>

using kit::Answer;
using kit::Icon;
using members::Txinhuiyuan;
using members::Txinzenghuiyuan;
using members::Txiugaihuiyuan;

namespace {

// Drives the member list's add and modify dialogs the way an operator does (focus moves, typing,
// Enter, Tab, item choices, button clicks) and checks the stored 会员卡信息 row, the messages the shell
// recorded, and where focus ends up. Each test builds a MembersEnv (directly, or through the
// fixture), seeds categories and members, and opens the member list. It queues file choices and
// message answers on the shell, then opens a dialog through inAddDialog, inModifyDialog or a modal
// script pushed before a button click. The assertions inside the dialog see its live state; those
// after it see the database and the list once the dialog has closed.
const QString kReplaced = "此卡已经挂失，不能使用!";
const QString kWrongCategory =
    "必须为会员选择一个正确的卡类别！否则无法进行积分！如果你还没有设置卡类别，请到“卡类别设置”中进行设置！!";
const QString kSharedId = "该身份证号码已经存在，继续用此身份证号码请点“确定”！否则请点“取消”后重新输入身份证号码！";
const QString kStored =
    "会员卡号, 卡类别, 会员姓名, 性别, 身份证号, 生日类型, 生日, 会员生日, 积分, 地址, 固定电话, 手机, "
    "起用日期, 照片";

// Replaces the text of a field or combo box as the operator does.
void put(kit::Form& f, kit::Control& c, const QString& text) {
    f.moveFocusTo(c);
    if (auto* e = dynamic_cast<kit::Edit*>(&c)) e->selectAll();
    if (auto* b = dynamic_cast<kit::ComboBox*>(&c)) b->selectAll();
    f.typeText(text.isEmpty() ? QStringLiteral("\b") : text);
}

// Returns an empty name when nothing has focus, so a comparison simply fails instead of
// dereferencing a null control.
QString focusName(const kit::Form& f) { return f.focused() ? f.focused()->name() : QString(); }

// An empty file where a picture would be (the test shell only asks that it exists).
QString pictureFile(const testing_support::TempHome& home, const QString& name) {
    // Creates the image folder under the temporary home if needed, then opens and closes an empty
    // file there. The QFile is a temporary, so it is closed again at the end of the statement.
    QDir().mkpath(home.file("image"));
    const QString path = home.file("image/" + name);
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}

// Every fixture test starts with two categories, added in this order. The dialogs list them in the
// same order and preselect the first, 金卡.
struct MemberDialogFixture : ::testing::Test, MembersEnv {
    MemberDialogFixture() {
        addCategory("金卡");
        addCategory("银卡");
    }
};

// Both dialogs with the controls they share, for tables that cover both.
struct DialogCase {
    // Selects which button opens the dialog: true for the modify button, false for the add button.
    bool modify;
    // Label streamed into each failed expectation so the failing case can be told apart.
    const char* what;
};

} // namespace

// --- add dialog ----------------------------------------------------------------

TEST_F(MemberDialogFixture, TheAddDialogOpensCleanSavesAndKeepsTheChoicesForTheNextMember) {
    // The picture must exist on disk because the file choice below hands this path to the dialog.
    const QString photo = pictureFile(home, "zhang.jpg");
    Txinhuiyuan& list = openMemberList();
    bool stayedOpen = false;
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        EXPECT_EQ(d.caption(), "新增会员");
        EXPECT_EQ(d.category.items(), QStringList({"金卡", "银卡"}));
        EXPECT_EQ(d.category.text(), "金卡");
        EXPECT_EQ(d.sex.text(), "男");
        EXPECT_EQ(d.birthdayChoice.itemIndex(), 0);
        EXPECT_FALSE(d.birthday.enabled());
        EXPECT_EQ(d.issueDate.date(), QDate::currentDate());
        EXPECT_FALSE(d.picture.visible());
        EXPECT_EQ(focusName(d), "cardNumber");

        // The surrounding spaces are trimmed on save: the stored row below has the card number
        // A001.
        put(d, d.cardNumber, "  A001 ");
        // Item 1 is 银卡, the second category the fixture added.
        d.category.choose(1);
        EXPECT_EQ(focusName(d), "memberName") << "choosing a category moves on";
        d.typeText("O'Neil 张");
        d.sex.choose(1);
        EXPECT_EQ(focusName(d), "idNumber");
        put(d, d.idNumber, " ID-1 ");
        put(d, d.address, "北京路1号");
        put(d, d.phone, "010-1234");
        put(d, d.mobile, "13900001111");
        d.issueDate.pick(QDate(2026, 3, 1));
        // Choice 2 is stored as birthday type 农历, and the month-day key is written without zero
        // padding, so 1990-08-05 gives 8-5.
        d.birthdayChoice.choose(2);
        d.birthday.pick(QDate(1990, 8, 5));
        put(d, d.openingPoints, "12.5");
        shell.fileChoices.push_back(kit::FileChoice{photo});
        d.choosePictureButton.click();
        d.saveButton.click();

        // After a successful add the dialog stays open for the next member. Per-member fields are
        // cleared, while category, sex, address, birthday choice, issue date and birthday are
        // kept.
        stayedOpen = !d.isClosing();
        EXPECT_EQ(QStringList({d.cardNumber.text(), d.memberName.text(), d.idNumber.text(), d.phone.text(),
                               d.mobile.text(), d.openingPoints.text(), d.picturePath.text()})
                      .join('|'),
                  "||||||");
        EXPECT_FALSE(d.picture.visible());
        EXPECT_EQ(focusName(d), "cardNumber");
        EXPECT_EQ(QStringList({d.category.text(), d.sex.text(), d.address.text()}).join('|'), "银卡|女|北京路1号");
        EXPECT_EQ(d.birthdayChoice.itemIndex(), 2);
        EXPECT_EQ(d.issueDate.date(), QDate(2026, 3, 1));
        EXPECT_EQ(d.birthday.date(), QDate(1990, 8, 5));
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(shell.messageTexts(), QStringList{"新增会员成功！"});
    EXPECT_EQ(shell.messages[0].caption, "提示");
    EXPECT_EQ(shell.messages[0].icon, Icon::Information);
    EXPECT_EQ(
        memberRow("A001", kStored),
        "A001|银卡|O'Neil 张|女|ID-1|农历|1990-08-05|8-5|12.5|北京路1号|010-1234|13900001111|2026-03-01|" + photo);
    EXPECT_EQ(shownCards(list.memberGrid), QStringList{"A001"}) << "the list shows the new member";
}

// Members typed in one after another are not each followed by a read of the
// whole list: the list shows them, sorted, counted and findable, once the
// dialog closes.
TEST_F(MemberDialogFixture, MembersAddedInOneSittingJoinTheSortedListWhenTheDialogCloses) {
    addMember({.card = "A002", .name = "乙", .points = 20});
    Txinhuiyuan& list = openMemberList();
    // Column 7 is the points column, so the list is sorted by points in ascending order.
    list.memberGrid.clickTitle(7); // 积分
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        put(d, d.cardNumber, "A001");
        put(d, d.memberName, "甲");
        put(d, d.openingPoints, "30");
        d.saveButton.click();
        // The new member is not shown yet because the save does not reload the grid.
        EXPECT_EQ(shownCards(list.memberGrid), QStringList{"A002"}) << "the save does not read the list again";
        put(d, d.cardNumber, "A003");
        put(d, d.memberName, "丙");
        put(d, d.openingPoints, "10");
        d.saveButton.click();
    });
    EXPECT_EQ(shell.messageTexts(), QStringList({"新增会员成功！", "新增会员成功！"}));
    // Once reloaded and sorted by points, the rows are A003 (10), A002 (20), A001 (30).
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A003", "A002", "A001"}));
    // The footer counts 3 cards in column 1 and sums the points in column 7: 20 + 30 + 10 = 60.
    EXPECT_EQ(list.memberGrid.footer().value(1), "3");
    EXPECT_EQ(list.memberGrid.footer().value(7), "60");
    EXPECT_EQ(list.memberGrid.find("甲"), 2);
    // Closing without a save leaves the list as it is.
    list.memberGrid.selectRow(1);
    // Opening and closing the add dialog without saving must not reload or reposition the list, so
    // the current record stays at row 1.
    inAddDialog(list, [](Txinzenghuiyuan&) {});
    EXPECT_EQ(list.memberGrid.query().recNo(), 1);
}

// The two dialogs share their field order up to the birthday choice. After that, the add dialog
// goes to the opening points and the modify dialog goes straight to the save button, since it has
// no opening-points field in its walk.
TEST(MemberDialogEnterOrder, WalksTheFieldsAndFollowsTheBirthdayChoice) {
    const struct Case {
        DialogCase dialog;
        QStringList walk;          // from the card number, one Enter each
        QStringList afterBirthday; // after choosing 公历生日, one Enter each
        QString afterNoBirthday;   // where choosing 不管理生日 puts the focus
    } cases[] = {
        {{false, "add"},
         {"category", "memberName", "sex", "idNumber", "address", "phone", "mobile", "issueDate", "birthdayChoice",
          "openingPoints"},
         {"openingPoints", "saveButton"},
         "openingPoints"},
        {{true, "modify"},
         {"category", "memberName", "sex", "idNumber", "address", "phone", "mobile", "issueDate", "birthdayChoice",
          "saveButton"},
         {"saveButton"},
         "saveButton"},
    };
    for (const Case& c : cases) {
        // A fresh environment for each case, so the two dialogs never share data or focus history.
        MembersEnv env;
        env.addCategory("金卡");
        env.addMember({.card = "A001", .name = "张三"});
        Txinhuiyuan& list = env.openMemberList();
        env.shell.modalScripts.push_back([&](kit::Form& d) {
            auto& m = dynamic_cast<members::MemberDialog&>(d);
            EXPECT_EQ(enterWalk(d, int(c.walk.size())), c.walk) << c.dialog.what;
            // Choice 1 (公历) enables the birthday picker and moves focus onto it.
            m.birthdayChoice.choose(1);
            EXPECT_EQ(focusName(d), "birthday") << c.dialog.what;
            // Returning focus to the choice checks that Enter from there now lands on the enabled
            // picker rather than skipping it.
            m.birthdayChoice.setFocus();
            EXPECT_EQ(enterWalk(d, 1), QStringList({"birthday"})) << c.dialog.what << ": a kept birthday is next";
            EXPECT_EQ(enterWalk(d, int(c.afterBirthday.size())), c.afterBirthday) << c.dialog.what;
            // Choice 0 disables the picker again and sends focus past it, to the opening points
            // (add) or the save button (modify).
            m.birthdayChoice.choose(0);
            EXPECT_EQ(focusName(d), c.afterNoBirthday) << c.dialog.what;
            EXPECT_FALSE(m.birthday.enabled()) << c.dialog.what;
        });
        (c.dialog.modify ? list.modifyButton : list.addButton).click();
        // Walking the fields with the preselected values must not raise any message. This includes
        // the modify dialog's own card A001 when the card field is left.
        EXPECT_TRUE(env.shell.messages.empty()) << c.dialog.what;
    }
}

TEST_F(MemberDialogFixture, TabGoesThroughTheFieldsInTheirPlacesAndFromTheButtonsBackToTheCard) {
    Txinhuiyuan& list = openMemberList();
    shell.modalScripts.push_back([](kit::Form& d) {
        QStringList names;
        d.moveFocusTo(*d.controlByName("cardNumber"));
        // Both bounds are 18, so the loop takes exactly 18 Tab presses, enough to wrap past
        // exitButton back to cardNumber and three fields more.
        for (int i = 0; i < 18 && names.size() < 18; ++i) {
            d.pressTab();
            names << d.focused()->name();
        }
        // Tab follows the on-screen layout, so picturePath and its button come between phone and
        // mobile. The disabled birthday picker is skipped.
        EXPECT_EQ(names, QStringList({"category", "memberName", "sex", "idNumber", "address", "phone", "picturePath",
                                      "choosePictureButton", "mobile", "issueDate", "birthdayChoice", "openingPoints",
                                      "saveButton", "exitButton", "cardNumber", "category", "memberName", "sex"}))
            << "the birthday picker is off while no birthday is kept";
    });
    list.addButton.click();
}

TEST_F(MemberDialogFixture, OnlyTheAddDialogMovesOnWhenAnItemIsChosen) {
    addMember({.card = "A001", .name = "张三", .address = "北京路1号"});
    Txinhuiyuan& list = openMemberList();
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        // Typing a full category name does not count as choosing an item, so focus stays on the
        // combo box.
        put(d, d.category, "银卡");
        EXPECT_EQ(focusName(d), "category") << "typing a whole name is not choosing it";
        d.address.dropDown();
        // Choosing an address from the dropped-down list moves on to phone, as choosing a category
        // does in the add dialog.
        d.address.choose(0);
        EXPECT_EQ(focusName(d), "phone");
    });
    inModifyDialog(list, [&](Txiugaihuiyuan& d) {
        // In the modify dialog, choosing items in category and sex leaves focus on the card
        // number.
        d.category.choose(1);
        d.sex.choose(1);
        EXPECT_EQ(focusName(d), "cardNumber");
    });
}

TEST_F(MemberDialogFixture, TheAddressListIsRefilledOnEachDropDown) {
    addMember({.card = "A001", .name = "甲", .address = "北京路1号"});
    addMember({.card = "A002", .name = "乙", .address = "北京路1号"});
    Txinhuiyuan& list = openMemberList();
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        // The address list starts empty and is filled only when it drops down.
        EXPECT_TRUE(d.address.items().isEmpty());
        // Members added while the dialog is open must appear in the next drop-down, which proves
        // the list is read again each time.
        addMember({.card = "A003", .name = "丙", .address = "上海路2号"});
        addMember({.card = "A004", .name = "丁"});
        d.address.dropDown();
        QStringList items = d.address.items();
        // Only the set of items matters. The two identical addresses appear once, and A004, with
        // no address, adds no item.
        items.sort();
        EXPECT_EQ(items, QStringList({"上海路2号", "北京路1号"}));
    });
}

TEST(AddDialogIdNumber, ReadsTheBirthdayOnLeavingTheField) {
    const int year = QDate::currentDate().year();
    // Builds a 15-character identity number: six digits, a two-digit year, 0315, and 123. For 1950
    // this gives 110105500315123.
    auto fifteen = [](int year) {
        return "110105" + QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) + "0315123";
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString todayKey = QStringLiteral("%1-%2").arg(QDate::currentDate().month()).arg(QDate::currentDate().day());
    const struct Case {
        const char* what;
        QString id;
        // When the birthday is read, the choice becomes item 1 (公历) and the picker is enabled.
        // Otherwise choice 0 is kept and the picker stays off.
        bool read;       // the birthday was read: picker enabled
        QString message; // shown on leaving the field
        // A read, or a number of another length, moves focus on to the address. An invalid date
        // leaves focus where it was sent (phone) after the error.
        QString focus;   // after moving from the field to the landline
        QString stored;  // 生日|会员生日|生日类型 after saving
    } cases[] = {
        {"18 characters", "110105198503151234", true, "", "address", "1985-03-15|3-15|公历"},
        {"15 characters: born in the 1900s", fifteen(1950), true, "", "address", "1950-03-15|3-15|公历"},
        {"15 characters ending in this year's digits", fifteen(year), true, "", "address",
         QStringLiteral("19%1-03-15|3-15|公历").arg(year % 100, 2, 10, QLatin1Char('0'))},
        {"a day that does not exist", "110105198502301234", false, "“1985-02-30”不是有效的日期！", "phone",
         today + "|" + todayKey + "|无"},
        {"another length", "1101051985031512", false, "", "address", today + "|" + todayKey + "|无"},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        env.addCategory("金卡");
        Txinhuiyuan& list = env.openMemberList();
        // A fresh environment for each case, so messages and the stored row belong to that case
        // alone.
        env.inAddDialog(list, [&](Txinzenghuiyuan& d) {
            put(d, d.cardNumber, "A001");
            put(d, d.idNumber, c.id);
            d.moveFocusTo(d.phone);
            EXPECT_EQ(focusName(d), c.focus) << c.what;
            EXPECT_EQ(d.birthday.enabled(), c.read) << c.what;
            EXPECT_EQ(d.birthdayChoice.itemIndex(), c.read ? 1 : 0) << c.what;
            d.saveButton.click();
        });
        QStringList expected;
        if (!c.message.isEmpty()) expected << c.message;
        expected << "新增会员成功！";
        EXPECT_EQ(env.shell.messageTexts(), expected) << c.what;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(env.shell.messages[0].caption, kit::kProductTitle);
            EXPECT_EQ(env.shell.messages[0].icon, Icon::Error);
        }
        EXPECT_EQ(env.memberRow("A001", "生日, 会员生日, 生日类型"), c.stored) << c.what;
    }
}

// Each refusal shows exactly one message and inserts no row. The table also fixes the order of the
// checks, the focused field, and whether the card number is cleared.
TEST(AddDialogSave, RefusalsLeaveTheDatabaseAlone) {
    const struct Case {
        const char* what;
        QString card, category, points, id;
        std::deque<Answer> answers;
        QString message, caption;
        QString focus;
        QString cardAfter;
    } cases[] = {
        {"blank card number", "   ", "金卡", "", "", {}, "卡号不能为空!", "系统提示", "cardNumber", ""},
        {"card number with a line break",
         "A0\n01",
         "金卡",
         "",
         "",
         {},
         "会员卡号不能包含换行、制表符等控制字符！",
         "系统提示",
         "cardNumber",
         "A0\n01"},
        {"card number with a right-to-left override",
         QString(QChar(0x202E)) + "1000",
         "金卡",
         "",
         "",
         {},
         "会员卡号不能包含改变文字方向等看不见的格式字符！",
         "系统提示",
         "cardNumber",
         QString(QChar(0x202E)) + "1000"},
        {"card number too long",
         QString(51, '9'),
         "金卡",
         "",
         "",
         {},
         "会员卡号不能超过50个字符！",
         "系统提示",
         "cardNumber",
         QString(51, '9')},
        {"points beyond 15 digits",
         "A001",
         "金卡",
         "1234567890123456",
         "",
         {},
         "现有积分“1234567890123456”不是有效的数字，请重新输入！",
         "提示",
         "openingPoints",
         "A001"},
        {"points not a number, checked before the category",
         "A001",
         "铜卡",
         "1.2.3",
         "",
         {},
         "现有积分“1.2.3”不是有效的数字，请重新输入！",
         "提示",
         "openingPoints",
         "A001"},
        {"typed unknown category", "A001", "铜卡", "", "", {}, kWrongCategory, "系统提示", "category", "A001"},
        {"empty category", "A001", "", "", "", {}, kWrongCategory, "系统提示", "category", "A001"},
        {"replaced card", "OLD1", "金卡", "", "", {}, kReplaced, "系统提示", "cardNumber", ""},
        {"card number taken", "B001", "金卡", "", "", {}, "此卡号已经存在！", "提示", "cardNumber", ""},
        {"shared identity number, cancelled",
         "A001",
         "金卡",
         "",
         "ID-9",
         {Answer::Cancel},
         kSharedId,
         "提示",
         "idNumber",
         "A001"},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        env.addCategory("金卡");
        // B001 holds the shared identity number and is the card that OLD1 was replaced by. It is
        // also the one row that must remain after each refusal.
        env.addMember({.card = "B001", .name = "乙", .idNumber = "ID-9"});
        env.replaceCard("OLD1", "B001");
        // Queued answers for question boxes. Only the shared identity case has one, and the table
        // expects a question icon just when an answer is queued.
        env.shell.answers = c.answers;
        Txinhuiyuan& list = env.openMemberList();
        env.inAddDialog(list, [&](Txinzenghuiyuan& d) {
            // Moving to the name first, then setting text without moving focus, means the card
            // number's field-exit checks never run. Only the save's own checks are exercised.
            d.moveFocusTo(d.memberName); // the checks of the save, not those of leaving the field
            d.cardNumber.setText(c.card);
            d.category.setText(c.category);
            d.idNumber.setText(c.id);
            d.openingPoints.setText(c.points);
            d.saveButton.click();
            EXPECT_EQ(focusName(d), c.focus) << c.what;
            EXPECT_EQ(d.cardNumber.text(), c.cardAfter) << c.what;
            EXPECT_EQ(d.openingPoints.text(), c.points) << c.what;
        });
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, c.caption) << c.what;
        EXPECT_EQ(env.shell.messages[0].icon, c.answers.empty() ? Icon::Error : Icon::Question) << c.what;
        // One row means only B001 exists: the refused save inserted nothing.
        EXPECT_EQ(env.count("select * from 会员卡信息"), 1) << c.what;
    }
}

TEST_F(MemberDialogFixture, ASharedIdentityNumberIsStoredOnceConfirmedAndEmptyPointsAreZero) {
    addMember({.card = "B001", .name = "乙", .idNumber = "ID-9"});
    Txinhuiyuan& list = openMemberList();
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        put(d, d.cardNumber, "A001");
        // Leaving the identity number raises the shared-number question. No answer is queued for
        // it, and the row is saved.
        put(d, d.idNumber, "ID-9");
        // Leaving the identity number sends the focus to the address, so a
        // click on 保存 from there does not complete; the second one saves.
        d.saveButton.click();
        EXPECT_EQ(d.focused(), &d.address);
        d.saveButton.click();
    });
    // The question comes once, on leaving the field, and the save that follows stores the shared
    // number.
    EXPECT_EQ(shell.messageTexts(), QStringList({kSharedId, "新增会员成功！"}));
    // Empty opening points are stored as 0.
    EXPECT_EQ(memberRow("A001", "身份证号, 积分"), "ID-9|0");
}

TEST(MemberCardNumberExit, RefusesAReplacedOrTakenNumberOnLeavingTheField) {
    const struct Case {
        DialogCase dialog;
        QString card;
        QString message, caption;
    } cases[] = {
        {{false, "add, replaced"}, "OLD1", kReplaced, "系统提示"},
        {{false, "add, taken"}, "B001", "此卡号已经存在！", "提示"},
        {{false, "add, free"}, "A009", "", ""},
        {{true, "modify, taken by another"}, "B001", "该会员卡号已经存在！", "提示"},
        {{true, "modify, its own"}, "A001", "", ""},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        env.addCategory("金卡");
        env.addMember({.card = "A001", .name = "甲"});
        env.addMember({.card = "B001", .name = "乙"});
        env.replaceCard("OLD1", "B001");
        Txinhuiyuan& list = env.openMemberList();
        env.shell.modalScripts.push_back([&](kit::Form& f) {
            auto& d = dynamic_cast<members::MemberDialog&>(f);
            put(d, d.cardNumber, c.card);
            // Enter leaves the card number, which runs the same checks as moving away from the
            // field.
            d.pressEnter();
            const bool refused = !c.message.isEmpty();
            EXPECT_EQ(focusName(d), refused ? "cardNumber" : "category") << c.dialog.what;
            // A refused number is cleared from the field, so the operator retypes it.
            EXPECT_EQ(d.cardNumber.text(), refused ? QString() : c.card) << c.dialog.what;
        });
        (c.dialog.modify ? list.modifyButton : list.addButton).click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(env.shell.messages.empty()) << c.dialog.what;
            continue;
        }
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.dialog.what;
        EXPECT_EQ(env.shell.messages[0].caption, c.caption);
        EXPECT_EQ(env.shell.messages[0].icon, Icon::Error);
    }
}

TEST_F(MemberDialogFixture, PicturesShowOnlyWhenTheyLoad) {
    const QString photo = pictureFile(home, "a.jpg");
    addMember({.card = "A001", .name = "甲", .photo = photo});
    addMember({.card = "A002", .name = "乙", .photo = home.file("image/missing.jpg")});
    Txinhuiyuan& list = openMemberList();
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        shell.fileChoices = {kit::FileChoice{photo}};
        d.choosePictureButton.click();
        // The picture chooser is opened with no file filters.
        EXPECT_TRUE(shell.fileDialogs.at(0).filters.empty());
        EXPECT_EQ(d.picturePath.text(), photo);
        EXPECT_TRUE(d.picture.visible());

        // An empty choice stands for the operator cancelling the file dialog.
        shell.fileChoices = {std::nullopt};
        d.choosePictureButton.click();
        EXPECT_EQ(d.picturePath.text(), photo) << "cancelled: nothing changes";
        EXPECT_TRUE(d.picture.visible());

        shell.fileChoices = {kit::FileChoice{home.file("image/missing.jpg")}};
        d.choosePictureButton.click();
        EXPECT_EQ(d.picturePath.text(), home.file("image/missing.jpg"));
        // The path is still shown when the file cannot be loaded, but the picture stays hidden.
        EXPECT_FALSE(d.picture.visible());

        put(d, d.picturePath, photo);
        // Typing a path into the field does not load it, so even an existing file stays hidden.
        EXPECT_FALSE(d.picture.visible()) << "a typed path loads nothing";
    });
    list.memberGrid.selectRow(0);
    inModifyDialog(list, [&](Txiugaihuiyuan& d) { EXPECT_TRUE(d.picture.visible()); });
    list.memberGrid.selectRow(1);
    // A stored photo that cannot be loaded hides the picture without raising a message.
    inModifyDialog(list, [&](Txiugaihuiyuan& d) { EXPECT_FALSE(d.picture.visible()); });
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MemberDialogFixture, AFailedInsertIsShownAndTheDialogKeepsWhatWasTyped) {
    // The trigger rejects every insert into the member table with its own text, so the save's
    // database error path runs.
    conn().exec("create trigger no_insert before insert on 会员卡信息 begin select raise(abort, '磁盘已满'); end");
    Txinhuiyuan& list = openMemberList();
    bool stayedOpen = false;
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        put(d, d.cardNumber, "A001");
        put(d, d.memberName, "张三");
        d.saveButton.click();
        stayedOpen = !d.isClosing();
        EXPECT_EQ(d.cardNumber.text() + "|" + d.memberName.text(), "A001|张三");
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(shell.messages.size(), 1u);
    // The database's error text is passed on inside the message shown.
    EXPECT_TRUE(shell.messages[0].text.contains("磁盘已满")) << shell.messages[0].text.toStdString();
    EXPECT_EQ(shell.messages[0].icon, Icon::Error);
    EXPECT_EQ(count("select * from 会员卡信息"), 0);
}

// --- modify dialog -------------------------------------------------------------

TEST_F(MemberDialogFixture, TheModifyDialogShowsTheSelectedRow) {
    // A001 is birthday type 公历, A002 is 无, A003 is 农历, and A004 has an empty type, which is none
    // of the three.
    addMember({.card = "A001", .name = "甲", .birthdayType = "公历", .birthday = "1985-03-15"});
    addMember({.card = "A002",
               .name = "乙",
               .category = "银卡",
               .idNumber = "ID-2",
               .startDate = "",
               .address = "北京路1号",
               .birthdayType = "无",
               .birthday = "1990-12-01"});
    addMember({.card = "A003", .name = "丙", .birthdayType = "农历"});
    addMember({.card = "A004", .name = "丁", .birthdayType = ""});
    Txinhuiyuan& list = openMemberList();

    list.memberGrid.selectRow(1);
    inModifyDialog(list, [&](Txiugaihuiyuan& d) {
        EXPECT_EQ(d.caption(), "修改会员信息");
        EXPECT_EQ(QStringList({d.cardNumber.text(), d.category.text(), d.memberName.text(), d.sex.text(),
                               d.idNumber.text(), d.address.text(), d.phone.text(), d.mobile.text()})
                      .join('|'),
                  "A002|银卡|乙|女|ID-2|北京路1号|010-1|139");
        EXPECT_EQ(d.category.items(), QStringList({"金卡", "银卡"}));
        // The card number and identity number the dialog opened with are kept for later
        // comparisons, such as skipping the duplicate check when the number is unchanged.
        EXPECT_EQ(d.oldCardNumber() + "|" + d.oldIdNumber(), "A002|ID-2");
        EXPECT_EQ(d.issueDate.date(), QDate::currentDate()) << "an empty issue date gives today";
        EXPECT_EQ(d.birthday.date(), QDate(1990, 12, 1));
        EXPECT_EQ(focusName(d), "cardNumber");
    });

    // The birthday type picks the choice; any other value keeps the last one.
    const struct Step {
        int row;
        int choice;
        bool pickerEnabled;
    } steps[] = {{1, 0, false}, {0, 1, true}, {2, 2, true}, {3, 2, true}, {1, 0, false}, {3, 0, false}};
    for (const Step& s : steps) {
        list.memberGrid.selectRow(s.row);
        inModifyDialog(list, [&](Txiugaihuiyuan& d) {
            EXPECT_EQ(d.birthdayChoice.itemIndex(), s.choice) << "row " << s.row;
            EXPECT_EQ(d.birthday.enabled(), s.pickerEnabled) << "row " << s.row;
        });
    }
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(MemberDialogFixture, BothDialogsRefuseABirthdayAfterToday) {
    const QDate tomorrow = QDate::currentDate().addDays(1);
    const QString message =
        QStringLiteral("会员生日“%1”晚于今天，请检查身份证号码或会员生日！").arg(tomorrow.toString(Qt::ISODate));
    addMember({.card = "A001", .name = "甲"});
    Txinhuiyuan& list = openMemberList();
    inAddDialog(list, [&](Txinzenghuiyuan& d) {
        put(d, d.cardNumber, "A002");
        // Eight digits of tomorrow's date inside an 18-character number, so leaving the field
        // reads a birthday in the future.
        put(d, d.idNumber, "110105" + tomorrow.toString("yyyyMMdd") + "1234");
        d.moveFocusTo(d.phone);
        d.saveButton.click();
        // The save is refused and focus goes to the birthday picker for correction.
        EXPECT_EQ(focusName(d), "birthday");
    });
    list.memberGrid.selectRow(0);
    inModifyDialog(list, [&](Txiugaihuiyuan& d) {
        d.birthdayChoice.choose(2);
        d.birthday.pick(tomorrow);
        d.saveButton.click();
        // The modify dialog stays open after the same refusal.
        EXPECT_FALSE(d.isClosing());
    });
    EXPECT_EQ(shell.messageTexts(), QStringList({message, message}));
    EXPECT_EQ(count("select * from 会员卡信息"), 1);
    // The refused modify did not write the 公历 choice, so the stored type is still 无.
    EXPECT_EQ(memberRow("A001", "生日类型"), "无") << "unchanged";
}

TEST_F(MemberDialogFixture, ReSavingUnchangedRaisesNothing) {
    addMember({.card = "A001",
               .name = "甲",
               .idNumber = "ID-1",
               .birthdayType = "公历",
               .birthday = "1985-03-15",
               .monthDay = "3-15"});
    // A002 shares A001's identity number. The dialog opened on A001 must not ask about it, because
    // the number was not changed.
    addMember({.card = "A002", .name = "乙", .idNumber = "ID-1"});
    const QString before = memberRow("A001", kStored);
    Txinhuiyuan& list = openMemberList();
    bool closed = false;
    inModifyDialog(list, [&](Txiugaihuiyuan& d) {
        d.saveButton.click();
        // A successful modify closes the dialog, unlike a successful add.
        closed = d.isClosing();
    });
    EXPECT_TRUE(closed);
    ASSERT_EQ(shell.messageTexts(), QStringList{"修改会员信息成功！"});
    EXPECT_EQ(shell.messages[0].icon, Icon::Information);
    EXPECT_EQ(memberRow("A001", kStored), before);
}

TEST_F(MemberDialogFixture, ANewCardNumberChangesOnlyTheMemberRow) {
    addMember({.card = "A001", .name = "甲", .idNumber = "ID-1"});
    addMember({.card = "A002", .name = "乙", .idNumber = "ID-2"});
    conn().exec("insert into 流水记录 (编号, 会员卡号, 增减积分) values ('0000000001', 'A001', 10)");
    conn().exec("insert into 消费记录 (编号, 会员卡号, 消费金额) values ('0000000001', 'A001', 10)");
    Txinhuiyuan& list = openMemberList();
    list.memberGrid.selectRow(0);
    inModifyDialog(list, [&](Txiugaihuiyuan& d) {
        // The surrounding spaces are trimmed, so the row is renamed to A009.
        put(d, d.cardNumber, " A009 ");
        put(d, d.memberName, "O'Neil");
        put(d, d.idNumber, "ID-2"); // shared with 乙: asked, and confirmed
        d.birthdayChoice.choose(1);
        d.birthday.pick(QDate(1990, 12, 1));
        d.saveButton.click();
    });
    EXPECT_EQ(shell.messageTexts(), QStringList({kSharedId, "修改会员信息成功！"}));
    // The 公历 choice stores the type, the date, and an unpadded month-day key: 1990-12-01 gives
    // 12-1.
    EXPECT_EQ(memberRow("A009", "会员姓名, 身份证号, 生日类型, 生日, 会员生日"), "O'Neil|ID-2|公历|1990-12-01|12-1");
    EXPECT_EQ(count("select * from 会员卡信息 where 会员卡号='A001'"), 0);
    // The history rows in 流水记录 and 消费记录 still refer to A001 after the member's number changes.
    EXPECT_EQ(value("select 会员卡号 from 流水记录"), "A001");
    EXPECT_EQ(value("select 会员卡号 from 消费记录"), "A001");
    // Unlike an add, a modify reloads the list, and A009 takes A001's place.
    EXPECT_EQ(shownCards(list.memberGrid), QStringList({"A009", "A002"}));
}

// A number stored before the check (an old import) is kept as it is when
// other details change: renumbering would leave the history behind.
TEST_F(MemberDialogFixture, TheModifyDialogKeepsAStoredNumberItWouldRefuseTyped) {
    // The tab would be refused if typed, but this number is only stored, so saving other details
    // must accept it.
    const QString stored = "A0\t01";
    addMember({.card = stored, .name = "甲"});
    Txinhuiyuan& list = openMemberList();
    inModifyDialog(list, [&](Txiugaihuiyuan& d) {
        put(d, d.memberName, "乙");
        d.saveButton.click();
    });
    EXPECT_EQ(shell.messageTexts(), QStringList{"修改会员信息成功！"});
    EXPECT_EQ(memberRow(stored, "会员姓名"), "乙");
}

// Every refusal keeps the dialog open with exactly one message, and leaves A001's stored row
// unchanged, compared against a snapshot taken before. Several messages and captions differ from
// the add dialog's for the same fault.
TEST(ModifyDialogSave, RefusalsLeaveTheRowAndTheDialog) {
    const struct Case {
        const char* what;
        QString card, category, id;
        std::deque<Answer> answers;
        QString message, caption;
        Icon icon;
        QString focus;
        QString cardAfter;
    } cases[] = {
        {"blank card number", " ", "金卡", "ID-1", {}, "会员卡号不能为空！", "提示", Icon::Error, "cardNumber", ""},
        {"card number with a tab",
         "A0\t01",
         "金卡",
         "ID-1",
         {},
         "会员卡号不能包含换行、制表符等控制字符！",
         "提示",
         Icon::Error,
         "cardNumber",
         "A0\t01"},
        {"card number with a zero-width space",
         QString("A0") + QChar(0x200B) + "01",
         "金卡",
         "ID-1",
         {},
         "会员卡号不能包含改变文字方向等看不见的格式字符！",
         "提示",
         Icon::Error,
         "cardNumber",
         QString("A0") + QChar(0x200B) + "01"},
        {"replaced card", "OLD1", "金卡", "ID-1", {}, kReplaced, "系统提示", Icon::Question, "cardNumber", ""},
        {"empty category", "A001", "", "ID-1", {}, "必须选择一种会员卡类别！", "提示", Icon::Error, "category", "A001"},
        {"typed unknown category",
         "A001",
         "铜卡",
         "ID-1",
         {},
         "请选择正确的会员卡类型！如果会员卡类别还没有设置，请您设置“卡类别”！",
         "提示",
         Icon::Error,
         "category",
         "A001"},
        {"card number of another member",
         "B001",
         "金卡",
         "ID-1",
         {},
         "该会员卡号已经存在！",
         "提示",
         Icon::Error,
         "cardNumber",
         ""},
        {"identity number of another member, cancelled",
         "A001",
         "金卡",
         "ID-9",
         {Answer::Cancel},
         kSharedId,
         "提示",
         Icon::Question,
         "idNumber",
         "A001"},
    };
    for (const Case& c : cases) {
        MembersEnv env;
        env.addCategory("金卡");
        env.addMember({.card = "A001", .name = "甲", .idNumber = "ID-1"});
        env.addMember({.card = "B001", .name = "乙", .idNumber = "ID-9"});
        env.replaceCard("OLD1", "B001");
        const QString before = env.memberRow("A001", kStored);
        env.shell.answers = c.answers;
        Txinhuiyuan& list = env.openMemberList();
        bool stayedOpen = false;
        env.inModifyDialog(list, [&](Txiugaihuiyuan& d) {
            // As in the add table, focus is parked on the name and text is set without moving it,
            // so only the save's checks run.
            d.moveFocusTo(d.memberName);
            d.cardNumber.setText(c.card);
            d.category.setText(c.category);
            d.idNumber.setText(c.id);
            d.saveButton.click();
            stayedOpen = !d.isClosing();
            EXPECT_EQ(focusName(d), c.focus) << c.what;
            EXPECT_EQ(d.cardNumber.text(), c.cardAfter) << c.what;
        });
        EXPECT_TRUE(stayedOpen) << c.what;
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, c.caption) << c.what;
        EXPECT_EQ(env.shell.messages[0].icon, c.icon) << c.what;
        EXPECT_EQ(env.memberRow("A001", kStored), before) << c.what;
    }
}
