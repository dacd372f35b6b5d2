// The member query: the card lookup with its replaced-card offer, the fuzzy
// search and pick, the picture and "详细记录" of the member last shown.

#include "history_env.h"
#include "reports/tjifenchaxun.h"

#include "loss/install.h"

namespace {

// The loss module is installed as well, because the replaced-card test expects a loss-history
// window to open. Card C3 has no name, so a search by empty name must leave it out.
struct MemberQueryTest : ::testing::Test, HistoryEnv {
    MemberQueryTest() {
        loss::install(program);
        addMember("A1", "公历", "3-8", "张伟");
        addMember("B2", "公历", "4-9", "李娜");
        conn().exec("insert into 会员卡信息 (会员卡号, 卡类别) values ('C3', '金卡')"); // no name
        addJournal("0000000001", "A1", "张伟", 10, "2026-05-18");
        addJournal("0000000002", "B2", "李娜", 20, "2026-05-19");
    }
    reports::Tjifenchaxun& open() {
        main().toolButton("会员查询")->click();
        return dynamic_cast<reports::Tjifenchaxun&>(*shell.childWindow("会员查询"));
    }
    // Records a loss from oldCard to newCard, then renumbers the member's card. Afterwards the old
    // number is found only in 挂失记录.
    void replace(const QString& oldCard, const QString& newCard) {
        conn().exec(
            "insert into 挂失记录 (旧卡号, 新卡号, 会员姓名, 原有积分, 日期, 时间, 经手人) "
            "values (?, ?, '张伟', 10, '2026-05-01', '09:00:00', '0001')",
            {oldCard, newCard});
        conn().exec("update 会员卡信息 set 会员卡号=? where 会员卡号=?", {newCard, oldCard});
    }
};

TEST_F(MemberQueryTest, ALookupFillsTheScreenAndDetailsListThatCard) {
    auto& screen = open();
    screen.cardNumber.setFocus();
    // The typed "\r" ends the entry like Enter. A found card shows no message, fills the fields
    // and moves the focus to the close button.
    screen.typeText("A1\r");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(screen.memberName.text(), "张伟");
    EXPECT_EQ(screen.birthday.text(), "3-8");
    EXPECT_EQ(screen.balance.text(), "10");
    EXPECT_EQ(screen.focused(), &screen.closeButton);
    EXPECT_EQ(screen.currentCard(), "A1");

    // A card that is not there leaves the fields and the current card.
    screen.cardNumber.setFocus();
    screen.cardNumber.setText("ZZ");
    // An unknown card shows 此卡号不存在！ under the caption 提示！ and leaves the member shown before.
    screen.pressEnter();
    EXPECT_EQ(shell.lastMessage(), "此卡号不存在！");
    EXPECT_EQ(shell.messages.back().caption, "提示！");
    EXPECT_EQ(screen.memberName.text(), "张伟");

    // The details button uses the current card A1, not the ZZ still in the box, so only A1's
    // journal row 0000000001 is listed.
    screen.detailsButton.click();
    auto* history = shell.childWindow("会员积分增减详细记录");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(shownColumn(dynamic_cast<reports::Txiangxijilu&>(*history).grid, "编号"), QStringList({"0000000001"}));
}

// No card has been looked up, so the current card is empty, the history lists no rows and the
// footer count reads "0".
TEST_F(MemberQueryTest, DetailsRightAfterOpeningShowAnEmptyHistory) {
    auto& screen = open();
    screen.detailsButton.click();
    auto& history = dynamic_cast<reports::Txiangxijilu&>(*shell.childWindow("会员积分增减详细记录"));
    EXPECT_EQ(history.grid.query().recordCount(), 0);
    EXPECT_EQ(history.grid.footer().value(1), "0");
}

// After A1 is replaced by A9, looking up A1 asks whether to open the loss records. The queued Ok
// opens them with the one loss row and shows none of the member's fields. The new number A9 then
// finds the member.
TEST_F(MemberQueryTest, AReplacedCardOffersItsLossRecordsAndShowsNothingOfTheMember) {
    replace("A1", "A9");
    auto& screen = open();
    shell.answers.push_back(kit::Answer::Ok);
    screen.cardNumber.setFocus();
    screen.typeText("A1\r");
    EXPECT_EQ(shell.lastMessage(), "此卡已经挂失，不能查询,需要打开挂失记录吗？");
    EXPECT_EQ(shell.messages.back().caption, "系统提示");
    EXPECT_TRUE(screen.memberName.text().isEmpty());
    EXPECT_TRUE(screen.currentCard().isEmpty());
    ASSERT_NE(shell.childWindow("全部挂失历史记录"), nullptr);
    EXPECT_EQ(dm().ADOQuery9.recordCount(), 1);

    screen.cardNumber.setText("A9");
    screen.cardNumber.setFocus();
    screen.pressEnter();
    EXPECT_EQ(screen.memberName.text(), "张伟");
}

TEST_F(MemberQueryTest, FuzzySearchAndPick) {
    auto& screen = open();
    screen.memberName.setFocus();
    // An empty name matches every named member: A1 and B2, but not the unnamed C3.
    screen.typeText("\r"); // an empty name: every member that has a name
    EXPECT_TRUE(screen.searchBox.visible());
    EXPECT_EQ(screen.focused(), &screen.searchGrid);
    EXPECT_EQ(sorted(shownColumn(screen.searchGrid)), QStringList({"A1", "B2"}));

    // B2 is picked by its position in the grid, because the search sets no order.
    screen.searchGrid.selectRow(shownColumn(screen.searchGrid).indexOf("B2"));
    screen.pressEnter();
    EXPECT_FALSE(screen.searchBox.visible());
    EXPECT_EQ(screen.cardNumber.text(), "B2");
    EXPECT_EQ(screen.currentCard(), "B2");

    // A search clears the member shown, but the current card stays.
    screen.phone.setText("010");
    // Searching by phone clears the shown member and the card box, but keeps the typed phone and
    // the current card.
    screen.searchPhoneButton.click();
    EXPECT_TRUE(screen.memberName.text().isEmpty());
    EXPECT_TRUE(screen.cardNumber.text().isEmpty());
    EXPECT_EQ(screen.phone.text(), "010");
    EXPECT_EQ(screen.currentCard(), "B2");
}

// The picture path points to a file that is not there. The lookup still fills the fields, shows no
// message and leaves the picture hidden.
TEST_F(MemberQueryTest, AMissingPictureIsLeftHiddenWithoutAMessage) {
    conn().exec("update 会员卡信息 set 照片='/nowhere/photo.jpg' where 会员卡号='A1'");
    auto& screen = open();
    screen.cardNumber.setFocus();
    screen.typeText("A1\r");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_FALSE(screen.picture.visible());
    EXPECT_EQ(screen.memberName.text(), "张伟");
}

} // namespace
