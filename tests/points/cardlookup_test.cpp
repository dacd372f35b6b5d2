// The card lookup shared by the transaction screens, on a small host screen.

#include "points/cardlookup.h"
#include "program_env.h"
#include "standin_windows.h"

#include <QFile>

#include <sys/stat.h>

using namespace points;
using kit::Answer;
using testing_support::ProgramEnv;

namespace {

// A transaction screen reduced to what the lookup needs from its host.
struct HostScreen : kit::Form {
    // Builds a minimal host that places the lookup's card field and member panel and keeps amount
    // and save disabled. The lookup then drives the host only through the four callbacks set
    // below.
    HostScreen(ProgramEnv& env, LookupScreen screen)
        : kit::Form(env.shell, "Thost", "交易", Kind::Child), lookup(*this, env.dm(), env.main(), screen) {
        lookup.placeCardNumber(layout());
        lookup.placeMemberPanel(layout().box(kit::Box::Kind::Fields));
        layout().add(amount, "本次消费金额").add(save);
        amount.setEnabled(false);
        save.setEnabled(false);
        // After a card is found, the lookup calls this hook. The found-card test checks that save
        // becomes enabled and focus moves to amount.
        lookup.unlockEntry = [this] {
            amount.setEnabled(true);
            save.setEnabled(true);
            amount.setFocus();
        };
        lookup.clearEntry = [this] { amount.clear(); };
        // Records the balance the lookup hands over. Only the redemption screen calls it.
        lookup.copyPoints = [this](const QString& p) { copied = p; };
        // Keeps the result of checkAtSave, which rechecks the card at save time. It stays false
        // until save is clicked.
        save.onClick = [this] { saveAllowed = lookup.checkAtSave(); };
    }
    CardLookup lookup;
    kit::Edit amount{*this, "amount"};
    kit::Button save{*this, "saveButton", "保存"};
    QString copied;
    bool saveAllowed = false;
};

struct LookupFixture : ::testing::Test, ProgramEnv {
    // Registers windows under the class names the lookup opens. The tests can then see each opened
    // window by its caption.
    LookupFixture() { testing_support::registerStandIns(main(), {"Txiangxijilu", "Tguashilishi", "Tkoutoujilu"}); }
    // Every member gets category 金卡, balance 120.5 and start date 2025-01-02. Only the card, name,
    // photo path and verbal-loss flag vary.
    void addMember(const QString& card, const QString& name, bool verballyLost = false, const QString& photo = {}) {
        conn().exec(
            "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 性别, 身份证号, 积分, 起用日期, 照片, 口头挂失标志) "
            "values (?, '金卡', ?, '男', '110101199003071234', 120.5, '2025-01-02', ?, ?)",
            {card, name, photo, verballyLost});
    }
    void addJournal(const QString& card, double points, const QString& reason) {
        // Journal numbers come from a counter padded to ten digits, so the first row gets
        // 0000000001 and the second 0000000002.
        conn().exec(
            "insert into 流水记录 (编号, 会员卡号, 增减积分, 增减原因, 日期) values (?, ?, ?, ?, '2026-01-01')",
            {QStringLiteral("%1").arg(++journalRows_, 10, 10, QLatin1Char('0')), card, points, reason});
    }
    int journalRows_ = 0; // journal numbers are unique
    void replace(const QString& oldCard, const QString& newCard) {
        conn().exec("insert into 挂失记录 (旧卡号, 新卡号) values (?, ?)", {oldCard, newCard});
    }
    void typeCard(HostScreen& s, const QString& card) {
        // Focus goes to the card field first, so the Enter below acts on that field and not on
        // whatever control had focus before.
        s.lookup.cardNumber.setFocus();
        s.lookup.cardNumber.setText(card);
        s.pressEnter();
    }
    // Collects the captions of the shell's child windows in the shell's order, for comparison
    // against expected windows.
    std::vector<QString> openWindows() {
        std::vector<QString> out;
        for (kit::Form* f : shell.childWindows()) out.push_back(f->caption());
        return out;
    }
};

} // namespace

// Traced figures. The total counts 10 and -2.5, giving 7.5; the -100 redemption is left out. The
// purchase count and the last goods count only 购物消费 rows, so the count is 2, and 新货 (2026) beats
// 旧货 (2025). The later 退货减积分 row is ignored.
TEST_F(LookupFixture, AFoundCardFillsThePanelAndUnlocksEntry) {
    addMember("A001", "张三");
    addJournal("A001", 10, "购物消费");
    addJournal("A001", -2.5, "退货减积分");
    addJournal("A001", -100, "兑换积分"); // redemptions do not count
    conn().exec(
        "insert into 消费记录 (会员卡号, 商品, 增减原因, 日期) values ('A001', '旧货', '购物消费', '2025-05-01'), "
        "('A001', '新货', '购物消费', '2026-05-01'), ('A001', '退的', '退货减积分', '2026-06-01')");
    HostScreen s(*this, LookupScreen::Purchase);
    typeCard(s, "A001");
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_EQ(s.lookup.memberName.text(), "张三");
    EXPECT_EQ(s.lookup.category.text(), "金卡");
    EXPECT_EQ(s.lookup.balance.text(), "120.5");
    EXPECT_EQ(s.lookup.issueDate.text(), "2025-01-02");
    EXPECT_EQ(s.lookup.purchaseCount.text(), "2");
    EXPECT_EQ(s.lookup.totalPoints.text(), "7.5");
    EXPECT_EQ(s.lookup.lastGoods.text(), "新货");
    EXPECT_EQ(s.lookup.rememberedCard(), "A001");
    EXPECT_TRUE(s.save.enabled());
    EXPECT_EQ(s.focused(), &s.amount);
    EXPECT_FALSE(s.lookup.picture.visible()) << "no picture path";
    EXPECT_TRUE(s.copied.isEmpty()) << "only the redemption screen copies the balance";
}

TEST_F(LookupFixture, HistoryFiguresOfACardWithoutPurchases) {
    addMember("A001", "张三");
    addJournal("A001", -100, "兑换积分");
    HostScreen s(*this, LookupScreen::Return);
    typeCard(s, "A001");
    // A card with no counted rows shows 0 in both fields, not an empty text.
    EXPECT_EQ(s.lookup.purchaseCount.text(), "0");
    EXPECT_EQ(s.lookup.totalPoints.text(), "0");
}

// The question wording depends on the refusal kind and the screen: the redemption screen says 不能查询
// where the others say 不能使用. Only an OK answer opens the matching history window.
TEST(Lookup, ARefusedCardAsksAndOpensItsHistoryOnlyOnOk) {
    struct Case {
        const char* what;
        LookupScreen screen;
        bool replaced, verbal;
        Answer answer;
        QString question;
        std::vector<QString> opened;
    } cases[] = {
        {"replaced, OK",
         LookupScreen::Purchase,
         true,
         false,
         Answer::Ok,
         "此卡已经挂失，不能使用,需要打开挂失记录吗？",
         {"全部挂失历史记录"}},
        {"replaced, Cancel",
         LookupScreen::Return,
         true,
         false,
         Answer::Cancel,
         "此卡已经挂失，不能使用,需要打开挂失记录吗？",
         {}},
        {"replaced at the redemption screen",
         LookupScreen::Redemption,
         true,
         false,
         Answer::Cancel,
         "此卡已经挂失，不能查询,需要打开挂失记录吗？",
         {}},
        {"verbally lost, OK",
         LookupScreen::Purchase,
         false,
         true,
         Answer::Ok,
         "此卡已经口头挂失，不能使用,需要打开口头挂失记录吗？",
         {"口头挂失记录"}},
        {"verbally lost, Cancel",
         LookupScreen::Purchase,
         false,
         true,
         Answer::Cancel,
         "此卡已经口头挂失，不能使用,需要打开口头挂失记录吗？",
         {}},
    };
    for (const Case& c : cases) {
        ProgramEnv env;
        testing_support::registerStandIns(env.main(), {"Tguashilishi", "Tkoutoujilu"});
        // A member row with the old number still exists: the replacement wins.
        env.conn().exec("insert into 会员卡信息 (会员卡号, 口头挂失标志) values ('B''7', ?)", {c.verbal});
        if (c.replaced) env.conn().exec("insert into 挂失记录 (旧卡号, 新卡号) values ('B''7', 'C9')");
        // Every case adds one verbal-loss row for the card. Each history table therefore holds
        // exactly one row for B'7.
        env.conn().exec("insert into 口头挂失记录 (会员卡号) values ('B''7')");
        HostScreen s(env, c.screen);
        env.shell.answers = {c.answer};
        s.lookup.cardNumber.setFocus();
        s.lookup.cardNumber.setText("B'7");
        s.pressEnter();
        ASSERT_EQ(env.shell.messages.size(), 1u) << c.what;
        EXPECT_EQ(env.shell.messages[0].text, c.question) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "系统提示");
        std::vector<QString> opened;
        for (kit::Form* w : env.shell.childWindows()) opened.push_back(w->caption());
        EXPECT_EQ(opened, c.opened) << c.what;
        // The refused card stays in the field, and save stays disabled because unlockEntry was
        // never called.
        EXPECT_EQ(s.lookup.cardNumber.text(), "B'7") << c.what;
        EXPECT_FALSE(s.save.enabled()) << c.what;
        if (!c.opened.empty()) {
            // A replaced card's history opens in ADOQuery9, and a verbally lost card's history
            // opens in ADOQuery10.
            db::Query& q = c.replaced ? env.dm().ADOQuery9 : env.dm().ADOQuery10;
            EXPECT_EQ(q.recordCount(), 1) << c.what << ": the history of exactly this card";
        }
    }
}

TEST_F(LookupFixture, AnUnknownCardIsRefusedWithTheScreensCaption) {
    // The purchase screen uses the caption 提示. The return and redemption screens use 提示！.
    const std::pair<LookupScreen, QString> cases[] = {
        {LookupScreen::Purchase, "提示"}, {LookupScreen::Return, "提示！"}, {LookupScreen::Redemption, "提示！"}};
    for (const auto& [screen, caption] : cases) {
        // Messages are cleared for each screen, so the size check counts only that screen's
        // refusal.
        shell.messages.clear();
        HostScreen s(*this, screen);
        typeCard(s, "nobody");
        ASSERT_EQ(shell.messages.size(), 1u);
        EXPECT_EQ(shell.messages[0].text, "此卡号不存在！");
        EXPECT_EQ(shell.messages[0].caption, caption);
        EXPECT_EQ(shell.messages[0].icon, kit::Icon::Error);
    }
}

TEST_F(LookupFixture, SearchListsMatchesAndAPickLooksTheCardUp) {
    addMember("A001", "张三");
    addMember("A002", "张三丰");
    addMember("A003", "李四");
    HostScreen s(*this, LookupScreen::Purchase);
    // A card is looked up first, so the search can be seen clearing a filled panel.
    typeCard(s, "A003");
    s.lookup.memberName.setText("张");
    s.lookup.memberName.setFocus();
    // Enter in the name field runs the search into ADOQuery7 and moves focus to its grid. 张
    // matches two of the three names.
    s.pressEnter();
    EXPECT_TRUE(s.lookup.searchBox.visible());
    EXPECT_EQ(dm().ADOQuery7.recordCount(), 2);
    EXPECT_EQ(s.lookup.cardNumber.text(), "") << "the search clears the panel";
    EXPECT_EQ(s.lookup.category.text(), "");
    EXPECT_EQ(s.lookup.memberName.text(), "张") << "but keeps its own field";
    EXPECT_EQ(s.focused(), &s.lookup.searchGrid);

    s.lookup.searchGrid.selectRow(1);
    // Enter on a picked grid row hides the search box and looks up the card of that row.
    s.pressEnter();
    EXPECT_FALSE(s.lookup.searchBox.visible());
    EXPECT_EQ(s.lookup.cardNumber.text(), dm().ADOQuery7.fieldByName("会员卡号").asString());
    EXPECT_EQ(s.lookup.category.text(), "金卡");

    s.lookup.memberName.setText("");
    // The search button with an empty name lists every member.
    s.lookup.searchNameButton.click();
    EXPECT_EQ(dm().ADOQuery7.recordCount(), 3) << "an empty text lists every member";
}

// The typed text is found as it stands: "%" and "_" are no wildcards, as in
// the member list's quick search (one search serves both).
TEST_F(LookupFixture, SearchFindsWildcardCharactersAsTyped) {
    addMember("A001", "王_五");
    addMember("A002", "王大五");
    addMember("A003", "100%纯");
    addMember("A004", "1000纯");
    addMember("A005", "反斜\\杠");
    // % and _ match themselves only. For example, 0% finds 100%纯 but not 1000纯, and a single
    // backslash finds only A005. 王 still finds both names that contain it.
    const struct Case {
        QString typed;
        QStringList cards;
    } cases[] = {
        {"_", {"A001"}},  {"王_五", {"A001"}}, {"%", {"A003"}},
        {"0%", {"A003"}}, {"\\", {"A005"}},    {"王", {"A001", "A002"}},
    };
    HostScreen s(*this, LookupScreen::Purchase);
    for (const Case& c : cases) {
        s.lookup.memberName.setFocus();
        // Selecting all first makes each typed text replace the last one rather than add to it.
        s.lookup.memberName.selectAll();
        s.typeText(c.typed + "\r");
        QStringList found;
        for (qsizetype i = 0; i < dm().ADOQuery7.recordCount(); ++i)
            found << dm().ADOQuery7.result().text(i, dm().ADOQuery7.result().columnIndex("会员卡号"));
        EXPECT_EQ(found, c.cards) << c.typed.toStdString();
    }
}

TEST_F(LookupFixture, AfterASearchTheSaveFailsAtTheCheck) {
    addMember("A001", "张三");
    HostScreen s(*this, LookupScreen::Purchase);
    typeCard(s, "A001");
    // Enter in the phone field runs a search, which clears the card field without disabling save.
    s.lookup.phone.setFocus();
    s.pressEnter();
    EXPECT_TRUE(s.save.enabled()) << "the search leaves the save button as it was";
    s.save.click();
    // checkAtSave finds no card in the cleared field, refuses with the purchase screen's caption,
    // and sends focus back to the card field.
    EXPECT_FALSE(s.saveAllowed);
    EXPECT_EQ(shell.lastMessage(), "此卡号不存在！");
    EXPECT_EQ(shell.messages.back().caption, "提示");
    EXPECT_EQ(s.focused(), &s.lookup.cardNumber);
}

TEST_F(LookupFixture, ACardLostAfterTheLookupIsRefusedAtSave) {
    addMember("A001", "张三");
    HostScreen s(*this, LookupScreen::Purchase);
    typeCard(s, "A001");
    // The flag is set after the lookup, so only the check at save time can see it.
    conn().exec("update 会员卡信息 set 口头挂失标志=1");
    s.save.click();
    EXPECT_FALSE(s.saveAllowed);
    EXPECT_EQ(shell.lastMessage(), "此卡已经口头挂失，不能使用!");
    EXPECT_EQ(shell.messages.back().caption, "系统提示");
}

TEST_F(LookupFixture, ThePictureShowsOnlyWhenItLoads) {
    QFile pic(home.file("m.jpg"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    // Writes a few bytes, so that the file exists under a picture's name.
    pic.write("jpg");
    pic.close();
    addMember("A001", "张三", false, home.file("m.jpg"));
    addMember("A002", "李四", false, home.file("gone.jpg"));
    // A named pipe or a folder under a picture's name is no picture (a pipe
    // read would wait for ever).
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.file("pipe.jpg")).constData(), 0600), 0);
    addMember("A003", "王五", false, home.file("pipe.jpg"));
    // A member whose photo path names the home folder itself.
    addMember("A004", "赵六", false, home.path());
    HostScreen s(*this, LookupScreen::Purchase);
    typeCard(s, "A001");
    EXPECT_TRUE(s.lookup.picture.visible());
    for (const char* card : {"A002", "A003", "A004"}) {
        typeCard(s, card);
        EXPECT_FALSE(s.lookup.picture.visible()) << card;
        // Even when the picture is hidden, the member is still found and the name is filled.
        EXPECT_EQ(s.lookup.memberName.text().isEmpty(), false) << card;
    }
    // A missing or unreadable picture never produces a message.
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(LookupFixture, TheRedemptionScreenCopiesTheBalanceAndChecksReplacedCardsAtPick) {
    addMember("A001", "张三");
    replace("A001", "A009");
    HostScreen s(*this, LookupScreen::Redemption);
    // Opening ADOQuery7 directly gives pick() a current row without running a search.
    dm().ADOQuery7.openWith("select 会员卡号,会员姓名,身份证号 from 会员卡信息");
    // Cancel answers the replacement question, so no history window opens.
    shell.answers = {Answer::Cancel};
    s.lookup.pick();
    EXPECT_EQ(shell.lastMessage(), "此卡已经挂失，不能使用,需要打开挂失记录吗？");
    conn().exec("delete from 挂失记录");
    s.lookup.pick();
    // Once the replacement row is gone, the pick succeeds and copyPoints receives the balance
    // 120.5.
    EXPECT_EQ(s.copied, "120.5");
}

TEST_F(LookupFixture, DetailsNeedFlag16AndShowTheRememberedCard) {
    conn().exec("insert into 操作员 (操作员, 姓名) values ('0002', '收银员')");
    addMember("A001", "张三");
    addJournal("A001", 10, "购物消费");
    // Operator 0001 is not inserted here, so it comes with the environment. It enables the details
    // button, and the newly inserted 0002 does not.
    for (const auto& [op, enabled] : {std::pair{"0001", true}, std::pair{"0002", false}}) {
        main().currentLogin.operatorNumber = op;
        HostScreen s(*this, LookupScreen::Purchase);
        s.lookup.enableDetailsByFlag();
        EXPECT_EQ(s.lookup.detailsButton.enabled(), enabled) << op;
    }
    main().currentLogin.operatorNumber = "0001";
    HostScreen s(*this, LookupScreen::Purchase);
    typeCard(s, "A001");
    s.lookup.detailsButton.click();
    EXPECT_EQ(openWindows(), std::vector<QString>{"会员积分增减详细记录"});
    // The details window lists the remembered card's journal: the one row added above.
    EXPECT_EQ(dm().ADOQuery8.recordCount(), 1);
}
