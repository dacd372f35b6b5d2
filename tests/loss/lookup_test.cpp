// The card lookup of the verbal and the formal loss screens: what it shows,
// what it refuses, the fuzzy search, and "确定" bound to the card it found.

#include "loss_env.h"

using kit::Answer;
using loss::LossLookup;
using loss::Tguashi;
using loss::Tkoutou;

namespace {

// One of the two screens, as the tests need it.
struct Screen {
    // Holds references into the LossEnv's window, so a Screen must not outlive the env that opened
    // it.
    kit::Form& form;
    LossLookup& lookup;
    kit::Button& confirm;
};
// Both screens expose their lookup and confirm button under the same names, which lets each test
// loop over the two screens.
Screen screenOf(Tkoutou& s) { return {s, s.lookup, s.confirmButton}; }
Screen screenOf(Tguashi& s) { return {s, s.lookup, s.confirmButton}; }

enum class Which { Verbal, Formal };
Screen open(LossEnv& env, Which which) {
    return which == Which::Verbal ? screenOf(env.verbal()) : screenOf(env.formal());
}
const char* nameOf(Which which) { return which == Which::Verbal ? "verbal" : "formal"; }

} // namespace

TEST(LossLookup, AFoundCardFillsTheMemberFieldsAndEnablesConfirm) {
    LossEnv env;
    env.member("A001", "张三", 120.5, true);
    Tkoutou& verbal = env.verbal();
    EXPECT_FALSE(verbal.confirmButton.enabled()) << "disabled until a card is found";
    LossEnv::lookUp(verbal, verbal.lookup, "A001");
    EXPECT_TRUE(env.shell.messages.empty());
    const LossLookup& l = verbal.lookup;
    EXPECT_EQ(QStringList({l.category.text(), l.memberName.text(), l.idNumber.text(), l.phone.text(), l.mobile.text(),
                           l.sex.text(), l.birthday.text(), l.address.text(), l.balance.text(), l.issueDate.text()}),
              QStringList({"金卡", "张三", "110101199003071234", "010-1", "139", "女", "3-7", "人民路1号", "120.5",
                           "2025-01-02"}));
    EXPECT_TRUE(verbal.lossFlag.checked()) << "the verbal screen shows a lost card with its flag";
    EXPECT_TRUE(verbal.confirmButton.enabled());
    // On the verbal screen a found card moves focus straight to confirm. The formal screen instead
    // enables and focuses the new card number.
    EXPECT_EQ(verbal.focused(), &verbal.confirmButton);

    Tguashi& formal = env.formal();
    EXPECT_FALSE(formal.newCardNumber.enabled());
    LossEnv::lookUp(formal, formal.lookup, "A001");
    EXPECT_TRUE(env.shell.messages.empty()) << "a verbally lost card can be replaced";
    EXPECT_EQ(formal.lookup.balance.text(), "120.5");
    EXPECT_TRUE(formal.newCardNumber.enabled());
    EXPECT_TRUE(formal.confirmButton.enabled());
    EXPECT_EQ(formal.focused(), &formal.newCardNumber);
}

// OLD1 was replaced by A001 and was itself the replacement of OLD0. Answering Ok must open the
// history filtered to the one record whose old number is OLD1, not the OLD0 record. Cancel opens
// nothing, and an unknown card gets its own message and caption.
TEST(LossLookup, ARefusedCardShowsNoMemberAndLeavesConfirmDisabled) {
    const struct Case {
        Which screen;
        const char* card;
        Answer answer;
        QString message, caption;
        std::vector<QString> opened;
    } cases[] = {
        {Which::Verbal,
         "OLD1",
         Answer::Ok,
         "此卡已经挂失，不能使用,需要打开挂失记录吗？",
         "系统提示",
         {"全部挂失历史记录"}},
        {Which::Formal,
         "OLD1",
         Answer::Ok,
         "此卡已经挂失，不能使用,需要打开挂失记录吗？",
         "系统提示",
         {"全部挂失历史记录"}},
        {Which::Formal, "OLD1", Answer::Cancel, "此卡已经挂失，不能使用,需要打开挂失记录吗？", "系统提示", {}},
        {Which::Verbal, "nobody", Answer::Ok, "此卡号不存在！", "提示！", {}},
        {Which::Formal, "nobody", Answer::Ok, "此卡号不存在！", "提示！", {}},
    };
    for (const Case& c : cases) {
        LossEnv env;
        env.member("A001");
        env.conn().exec("insert into 挂失记录 (旧卡号, 新卡号) values ('OLD1', 'A001'), ('OLD0', 'OLD1')");
        Screen s = open(env, c.screen);
        env.shell.answers = {c.answer};
        LossEnv::lookUp(s.form, s.lookup, c.card);
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << nameOf(c.screen) << c.card;
        EXPECT_EQ(env.shell.messages[0].caption, c.caption);
        // Counts the screen itself plus any history window the answer opened.
        EXPECT_EQ(env.openWindows().size(), 1 + c.opened.size()) << nameOf(c.screen) << c.card;
        if (!c.opened.empty()) {
            EXPECT_NE(env.shell.childWindow(c.opened[0]), nullptr);
            const db::Query& q = env.dm().ADOQuery9;
            ASSERT_EQ(q.recordCount(), 1) << "exactly the record that replaced this number";
            EXPECT_EQ(q.fieldByName("新卡号").asString(), "A001");
        }
        // A refused lookup keeps the typed number but clears the member and leaves confirm
        // disabled.
        EXPECT_EQ(s.lookup.cardNumber.text(), c.card);
        EXPECT_EQ(s.lookup.memberName.text(), "");
        EXPECT_FALSE(s.confirm.enabled()) << nameOf(c.screen) << c.card;
    }
}

// A0019 differs from the looked-up A001 only by the appended digit. A stale check that compared
// prefixes, or kept the earlier result, would leave 张三 on screen with confirm enabled.
TEST(LossLookup, EditingTheCardNumberAfterALookupDisablesConfirmUntilTheNextLookup) {
    for (Which which : {Which::Verbal, Which::Formal}) {
        LossEnv env;
        env.member("A001", "张三");
        env.member("A0019", "李四");
        Screen s = open(env, which);
        LossEnv::lookUp(s.form, s.lookup, "A001");
        ASSERT_TRUE(s.confirm.enabled());
        s.form.moveFocusTo(s.lookup.cardNumber);
        // An empty selection at offset 4 puts the caret at the end, so the typed digit appends.
        s.lookup.cardNumber.select(4, 4); // the caret after "A001"
        s.form.typeText("9");             // now "A0019", not looked up
        ASSERT_EQ(s.lookup.cardNumber.text(), "A0019");
        EXPECT_FALSE(s.confirm.enabled()) << nameOf(which);
        EXPECT_EQ(s.lookup.memberName.text(), "") << nameOf(which) << ": the member shown was another card's";
        // Editing forgets the looked-up card, so confirm cannot act on the card whose member was
        // shown.
        EXPECT_EQ(s.lookup.lookedUpCard(), "");
        s.form.typeText("\r");
        EXPECT_TRUE(s.confirm.enabled()) << nameOf(which);
        EXPECT_EQ(s.lookup.memberName.text(), "李四");
        EXPECT_EQ(s.lookup.lookedUpCard(), "A0019");
        EXPECT_TRUE(env.shell.messages.empty());
    }
}

// The record replacing A001 is added after the first lookup succeeded. The second lookup must
// check again rather than reuse the earlier result.
TEST(LossLookup, ACardReplacedSinceItsLookupIsNotActedOnWhenLookedUpAgain) {
    for (Which which : {Which::Verbal, Which::Formal}) {
        LossEnv env;
        env.member("A001");
        Screen s = open(env, which);
        LossEnv::lookUp(s.form, s.lookup, "A001");
        env.conn().exec("insert into 挂失记录 (旧卡号, 新卡号) values ('A001', 'B001')");
        // Cancel declines the history, so only the refusal message appears.
        env.shell.answers = {Answer::Cancel};
        LossEnv::lookUp(s.form, s.lookup, "A001");
        EXPECT_EQ(env.shell.messageTexts().size(), 1);
        EXPECT_FALSE(s.confirm.enabled()) << nameOf(which);
        EXPECT_EQ(s.lookup.memberName.text(), "") << nameOf(which);
    }
}

TEST(LossLookup, FuzzySearchListsMatchesAndAPickShowsTheMember) {
    LossEnv env;
    env.member("A001", "张三");
    env.member("A002", "张三丰");
    env.member("A003", "李四");
    // Leaves A003 without a landline, so the empty phone search at the end finds only A001 and
    // A002.
    env.conn().exec("update 会员卡信息 set 固定电话=null where 会员卡号='A003'");
    Tguashi& s = env.formal();
    LossEnv::lookUp(s, s.lookup, "A003");
    // After the formal lookup, focus is on the new card number, so "N9" lands there. The search
    // must clear it as well.
    s.typeText("N9"); // a new number typed, then a search instead
    s.moveFocusTo(s.lookup.memberName);
    s.lookup.memberName.selectAll();
    // "张" matches 张三 and 张三丰 but not 李四, hence two rows.
    s.typeText("张\r");
    EXPECT_TRUE(s.lookup.searchBox.visible());
    EXPECT_EQ(env.dm().ADOQuery7.recordCount(), 2);
    EXPECT_EQ(s.focused(), &s.lookup.searchGrid);
    EXPECT_EQ(s.lookup.cardNumber.text(), "") << "the search clears the card number";
    EXPECT_EQ(s.lookup.category.text(), "");
    EXPECT_EQ(s.newCardNumber.text(), "") << "and the new number";
    EXPECT_EQ(s.lookup.memberName.text(), "张") << "but keeps its own text";
    EXPECT_FALSE(s.confirmButton.enabled());

    // Row 1 of the search grid is A002.
    s.lookup.searchGrid.selectRow(1);
    s.pressEnter();
    EXPECT_FALSE(s.lookup.searchBox.visible());
    EXPECT_EQ(s.lookup.cardNumber.text(), "A002");
    EXPECT_EQ(s.lookup.memberName.text(), "张三丰");
    EXPECT_TRUE(s.confirmButton.enabled());
    EXPECT_EQ(s.focused(), &s.newCardNumber);

    // An empty phone text lists members with any landline: A001 and A002 give 2, while A003's null
    // is left out.
    s.lookup.phone.clear();
    s.lookup.searchPhoneButton.click();
    EXPECT_EQ(env.dm().ADOQuery7.recordCount(), 2) << "an empty text lists every member with a landline";
}

// The pick happens after the member is deleted or replaced, so the search grid still lists A001
// but the pick must check the card again. The verbal and formal screens differ in the not-found
// caption ("提示" against "提示！").
TEST(LossLookup, APickedCardThatIsGoneOrReplacedIsRefused) {
    const struct Case {
        Which screen;
        bool replaced; // else deleted
        QString message, caption;
        bool panelShown;
    } cases[] = {
        {Which::Verbal, false, "此卡号不存在！", "提示", false},
        {Which::Formal, false, "此卡号不存在！", "提示！", false},
        {Which::Formal, true, "此卡已经挂失，不能使用,需要打开挂失记录吗？", "系统提示", true},
    };
    for (const Case& c : cases) {
        LossEnv env;
        env.member("A001", "张三");
        Screen s = open(env, c.screen);
        s.form.moveFocusTo(s.lookup.memberName);
        s.form.typeText("张\r");
        // Changed only after the search filled the grid, so the listed row is stale when it is
        // picked.
        if (c.replaced)
            env.conn().exec("insert into 挂失记录 (旧卡号, 新卡号) values ('A001', 'B001')");
        else
            env.conn().exec("delete from 会员卡信息");
        env.shell.answers = {Answer::Cancel};
        s.lookup.searchGrid.doubleClick(0);
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << nameOf(c.screen);
        EXPECT_EQ(env.shell.messages[0].caption, c.caption) << nameOf(c.screen);
        // With Cancel, the search panel stays open only in the replaced case; a deleted card
        // closes it.
        EXPECT_EQ(s.lookup.searchBox.visible(), c.panelShown) << nameOf(c.screen);
        EXPECT_FALSE(s.confirm.enabled());
        EXPECT_EQ(s.lookup.cardNumber.text(), "");
    }
}
