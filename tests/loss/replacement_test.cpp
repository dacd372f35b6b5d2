// The formal loss report: a card replaced by a new number that takes over
// the member, the points and the history, and the old number dead everywhere.

#include "db/error.h"
#include "loss/lossstore.h"
#include "loss_env.h"
#include "members/txinzenghuiyuan.h"
#include "members/txiugaihuiyuan.h"
#include "points/ttuihuo.h"
#include "points/tzengjiajifen.h"

#include <QDate>

using kit::Answer;
using loss::Tguashi;
using loss::Tkoutou;

namespace {

// Every member column except the card number and the verbal loss flag, so one joined row taken
// before a replacement can be compared with the new card's row after it; the number changes and
// the flag is cleared.
const QString kMemberColumns = "卡类别, 会员姓名, 性别, 身份证号, 会员生日, 积分, 地址, 固定电话, 手机, 起用日期";

// A member with a journal, consumption and gift usage history, verbally lost.
void memberWithHistory(LossEnv& env, const QString& card) {
    // The member starts verbally lost with an open record, so a replacement has to clear the flag
    // and close that record as well.
    env.member(card, "张三", 120.5, true);
    env.openRecord(card);
    // Three journal rows under the card; the fourth journal row, added by the first test under
    // another member W, must keep its number.
    env.conn().exec(
        "insert into 流水记录 (编号, 会员卡号, 会员姓名, 增减积分, 增减原因, 日期) values "
        "('0000000001', ?1, '张三', 100, '购物消费', '2026-01-01'), "
        "('0000000002', ?1, '张三', -5, '退货减积分', '2026-01-02'), "
        "('0000000003', ?1, '张三', -20, '兑换积分', '2026-01-03')",
        {card});
    // Two consumption rows, 100 and -5. The purchase screen's expected count of 2, total of 95 and
    // last goods "苹果" agree with them.
    env.conn().exec(
        "insert into 消费记录 (编号, 会员卡号, 商品, 消费金额, 增减原因, 日期) values "
        "('0000000001', ?1, '苹果', 100, '购物消费', '2026-01-01'), "
        "('0000000002', ?1, '苹果', -5, '退货减积分', '2026-01-02')",
        {card});
    // A gift usage row; the replacement leaves it under the old number.
    env.conn().exec(
        "insert into 礼品使用记录 (单据号, 会员卡号, 礼品名称, 数量, 日期) values "
        "('0000000003', ?, '雨伞', 1, '2026-01-03')",
        {card});
}

// The card's lookup in a screen opened from the menu: the question asked,
// answered with Cancel ("" when the card was found).
QString askedByPurchaseLookup(LossEnv& env, const char* menuItem, const QString& caption, const QString& card) {
    env.main().menuItem("基本业务", menuItem)->click();
    // Both menu items used below open a screen that casts to GoodsScreen. A later call finds the
    // window already open by its caption.
    auto& screen = dynamic_cast<points::GoodsScreen&>(*env.shell.childWindow(caption));
    // Only this lookup's message is kept. Cancel declines the offer to open the loss history, so
    // no further window appears.
    env.shell.messages.clear();
    env.shell.answers = {Answer::Cancel};
    // Selecting the field's text makes the typed card replace whatever an earlier call left there.
    screen.lookup.cardNumber.setFocus();
    screen.lookup.cardNumber.selectAll();
    screen.typeText(card + "\r");
    return env.shell.lastMessage();
}

// Does the same on a loss screen through LossEnv::lookUp. An empty result means the card was found
// without a question.
QString askedByLossLookup(LossEnv& env, kit::Form& screen, loss::LossLookup& lookup, const QString& card) {
    env.shell.messages.clear();
    env.shell.answers = {Answer::Cancel};
    LossEnv::lookUp(screen, lookup, card);
    return env.shell.lastMessage();
}

// The first button of a form with this caption.
kit::Button& buttonCaptioned(kit::Form& form, const QString& caption) {
    // Returns the first button found among the form's controls. If none has the caption it throws,
    // which fails the calling test.
    for (kit::Control* c : form.controls())
        if (auto* b = dynamic_cast<kit::Button*>(c); b && b->caption() == caption) return *b;
    throw std::runtime_error("no such button");
}

// What the member dialogs say to the card number: the add dialog when the
// field is left, the modify dialog (of the member Z) at its save.
QString saidByAddDialog(LossEnv& env, const QString& card) {
    env.shell.messages.clear();
    // The script is queued before showModal and types into the dialog once it is shown; Enter
    // leaves the field, which triggers the dialog's check.
    env.shell.modalScripts.push_back([&](kit::Form& d) { d.typeText(card + "\r"); });
    env.shell.showModal(*env.program.kept<members::Txinzenghuiyuan>());
    return env.shell.lastMessage();
}
QString saidByModifyDialog(LossEnv& env, const QString& card) {
    env.shell.messages.clear();
    // Opens the query the modify dialog edits over the whole member table. In the test that calls
    // this, Z is the only member left, so Z is the row being edited.
    env.dm().ADOQuery5.openWith("select * from 会员卡信息");
    env.shell.modalScripts.push_back([&](kit::Form& d) {
        // The card number field has the focus: its text is replaced.
        if (auto* field = dynamic_cast<kit::Edit*>(d.focused())) field->selectAll();
        d.typeText(card);
        // Clicking 保存 runs the dialog's check on the number just typed.
        buttonCaptioned(d, "保存").click();
    });
    env.shell.showModal(*env.program.kept<members::Txiugaihuiyuan>());
    return env.shell.lastMessage();
}

} // namespace

TEST(Replacement, TheNewNumberTakesOverTheMemberAndItsHistory) {
    LossEnv env;
    memberWithHistory(env, "X");
    // A second member with its own journal row shows that rows under other numbers are left alone.
    env.member("W", "李四", 7);
    env.conn().exec(
        "insert into 流水记录 (编号, 会员卡号, 增减积分, 增减原因) values ('0000000004', 'W', 7, '购物消费')");
    // The member's row before the change, joined into one string for a single comparison with the
    // new card's row.
    const QString memberBefore = env.rows("select " + kMemberColumns + " from 会员卡信息 where 会员卡号='X'").join("");
    // Login "0007" is expected both as the loss record's 经手人 and as the operator who closes the
    // verbal record.
    env.main().currentLogin = {"0007", ""};
    Tguashi& s = env.formal();
    env.replace(s, "X", "Y");

    // ASSERT stops the test here, so messages[0] below always exists.
    ASSERT_EQ(env.shell.messageTexts(), QStringList{"会员卡挂失、补发新卡成功!"});
    EXPECT_EQ(env.shell.messages[0].caption, "提示");
    EXPECT_EQ(env.shell.messages[0].icon, kit::Icon::Information);
    EXPECT_EQ(env.rows("select " + kMemberColumns + " from 会员卡信息 where 会员卡号='Y'").join(""), memberBefore);
    // X was verbally lost, yet the new card starts with the flag at 0.
    EXPECT_EQ(env.value("select 口头挂失标志 from 会员卡信息 where 会员卡号='Y'"), "0");
    EXPECT_EQ(env.count("select * from 会员卡信息 where 会员卡号='X'"), 0);
    EXPECT_EQ(env.rows("select 编号, 会员卡号 from 流水记录 order by 编号"),
              QStringList({"0000000001|Y", "0000000002|Y", "0000000003|Y", "0000000004|W"}));
    EXPECT_EQ(env.rows("select 会员卡号 from 消费记录"), QStringList({"Y", "Y"}));
    EXPECT_EQ(env.rows("select 会员卡号 from 礼品使用记录"), QStringList{"X"}) << "gift usage keeps the old number";

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QStringList record = env.rows("select 旧卡号, 新卡号, 会员姓名, 原有积分, 日期, 经手人, 时间 from 挂失记录");
    ASSERT_EQ(record.size(), 1);
    // The time is left out of the prefix because it is only known after the save.
    EXPECT_TRUE(record[0].startsWith("X|Y|张三|120.5|" + today + "|0007|")) << record[0].toStdString();
    // section('|', 6) takes the seventh field, 时间. The next check expects the verbal record to
    // have been closed with exactly this time.
    const QString time = record[0].section('|', 6);
    EXPECT_EQ(env.rows("select 会员卡号, 取消挂失日期, 取消挂失时间, 取消挂失经手人 from 口头挂失记录"),
              QStringList{"X|" + today + "|" + time + "|0007"})
        << "the open verbal record is closed at the same moment and keeps the old number";

    // After success the screen resets for the next card. Both fields are empty, the new number
    // field and 确定 are disabled, and the focus is back on the card number.
    EXPECT_EQ(s.lookup.cardNumber.text(), "");
    EXPECT_EQ(s.newCardNumber.text(), "");
    EXPECT_FALSE(s.newCardNumber.enabled());
    EXPECT_FALSE(s.confirmButton.enabled());
    EXPECT_EQ(s.focused(), &s.lookup.cardNumber);

    // The purchase screen finds the member and the history under the new number.
    EXPECT_EQ(askedByPurchaseLookup(env, "增加积分", "购物或换货增加积分", "Y"), "");
    // The window opened by the lookup just above is still open and is found again by its caption.
    auto& purchase = dynamic_cast<points::Tzengjiajifen&>(*env.shell.childWindow("购物或换货增加积分"));
    EXPECT_EQ(
        QStringList({purchase.lookup.category.text(), purchase.lookup.balance.text(), purchase.lookup.issueDate.text(),
                     purchase.lookup.birthday.text(), purchase.lookup.purchaseCount.text(),
                     purchase.lookup.totalPoints.text(), purchase.lookup.lastGoods.text()}),
        QStringList({"金卡", "120.5", "2025-01-02", "3-7", "2", "95", "苹果"}));
}

// After two replacements, X→Y and then Y→Z, the member's points of 120.5 have been carried over
// twice.
TEST(Replacement, ReplacingTwiceLeavesTwoRecordsAndBothOldNumbersAreRefusedEverywhere) {
    LossEnv env;
    memberWithHistory(env, "X");
    Tguashi& formal = env.formal();
    env.replace(formal, "X", "Y");
    env.replace(formal, "Y", "Z");
    EXPECT_EQ(env.rows("select 旧卡号, 新卡号 from 挂失记录 order by rowid"), QStringList({"X|Y", "Y|Z"}));
    EXPECT_EQ(env.value("select 积分 from 会员卡信息 where 会员卡号='Z'"), "120.5");

    // Lookups ask this question and are answered with Cancel; the member dialogs refuse outright
    // with the second text.
    const QString replaced = "此卡已经挂失，不能使用,需要打开挂失记录吗？";
    const QString refusedByDialogs = "此卡已经挂失，不能使用!";
    Tkoutou& verbal = env.verbal();
    // Each old number is tried through all six routes. A failure names the card through the << c
    // suffix.
    for (const QString card : {"X", "Y"}) {
        const std::string c = card.toStdString();
        EXPECT_EQ(askedByPurchaseLookup(env, "增加积分", "购物或换货增加积分", card), replaced) << c;
        EXPECT_EQ(askedByPurchaseLookup(env, "退/换货减积分", "退换货减积分", card), replaced) << c;
        EXPECT_EQ(askedByLossLookup(env, verbal, verbal.lookup, card), replaced) << c;
        EXPECT_EQ(askedByLossLookup(env, formal, formal.lookup, card), replaced) << c;
        EXPECT_EQ(saidByAddDialog(env, card), refusedByDialogs) << c;
        EXPECT_EQ(saidByModifyDialog(env, card), refusedByDialogs) << c;
    }
    // The current number is found without any question, and the member's name is shown.
    EXPECT_EQ(askedByLossLookup(env, verbal, verbal.lookup, "Z"), "");
    EXPECT_EQ(verbal.lookup.memberName.text(), "张三");
}

// Blank-only input and existing numbers leave the new number field empty. Every other refusal
// leaves the trimmed text in the field, for example " H1 " becomes "H1", and control or format
// characters are kept as typed.
TEST(Replacement, ANewNumberThatCannotBeUsedIsRefused) {
    const struct Case {
        const char* what;
        QString typed;
        QString message;
        QString fieldAfter;
    } cases[] = {
        {"empty", "", "请输入新卡号！", ""},
        {"blanks only", "   ", "请输入新卡号！", ""},
        {"the old number itself", "X", "此卡号已经存在！", ""},
        {"another member's", "W", "此卡号已经存在！", ""},
        {"another member's, with blanks", " W ", "此卡号已经存在！", ""},
        {"replaced earlier, held by nobody", "OLD", "此新卡号已经被挂失，不能使用！", "OLD"},
        {"replaced earlier, with blanks", "  OLD ", "此新卡号已经被挂失，不能使用！", "OLD"},
        // History left under a number (a member renumbered in the modify
        // dialog) would be merged into this member's.
        {"journal rows left under it", "J1", "此新卡号下已有积分记录，换卡会把它们并入本会员，不能使用！", "J1"},
        {"consumption rows left under it", "C1", "此新卡号下已有消费记录，换卡会把它们并入本会员，不能使用！", "C1"},
        {"gift usage rows left under it", "G1", "此新卡号下已有礼品兑换记录，换卡会把它们并入本会员，不能使用！", "G1"},
        {"every kind left under it", " H1 ",
         "此新卡号下已有积分记录、消费记录、礼品兑换记录，换卡会把它们并入本会员，不能使用！", "H1"},
        // (a Tab typed moves the focus: a control character that types)
        {"a control character inside", QString("Y") + QChar(0x07) + "1", "新卡号不能包含换行、制表符等控制字符！",
         QString("Y") + QChar(0x07) + "1"},
        {"a right-to-left override", QString(QChar(0x202E)) + "1000", "新卡号不能包含改变文字方向等看不见的格式字符！",
         QString(QChar(0x202E)) + "1000"},
        {"a direction isolate", QString("Y") + QChar(0x2067) + "1", "新卡号不能包含改变文字方向等看不见的格式字符！",
         QString("Y") + QChar(0x2067) + "1"},
        {"too long", QString(51, 'Y'), "新卡号不能超过50个字符！", QString(51, 'Y')},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh environment, so one case's typing can't affect the next.
        LossEnv env;
        memberWithHistory(env, "X");
        env.member("W", "李四");
        // OLD appears as an old number in a loss record but belongs to no member.
        env.conn().exec("insert into 挂失记录 (旧卡号, 新卡号) values ('OLD', 'V')");
        // number[9] is the last digit: "0000000008" puts its row under J1, and "0000000009" puts
        // its row under H1.
        for (const char* number : {"0000000008", "0000000009"}) // journal numbers are unique
            env.conn().exec("insert into 流水记录 (编号, 会员卡号, 增减积分) values (?, ?, 5)",
                            {number, number[9] == '8' ? "J1" : "H1"});
        // C1 and H1 get consumption rows, so H1 ends up with all three kinds of history.
        for (const char* card : {"C1", "H1"})
            env.conn().exec("insert into 消费记录 (编号, 会员卡号, 消费金额) values ('0000000009', ?, 5)", {card});
        for (const char* card : {"G1", "H1"})
            env.conn().exec(
                "insert into 礼品使用记录 (单据号, 会员卡号, 礼品名称, 数量) values ('0000000009', ?, '雨伞', 1)",
                {card});
        // The snapshot is taken after the setup, so any difference means the refused save wrote
        // something.
        const QStringList before = env.everyTable();
        Tguashi& s = env.formal();
        env.replace(s, "X", c.typed);
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示");
        EXPECT_EQ(env.shell.messages[0].icon, kit::Icon::Error);
        EXPECT_EQ(s.newCardNumber.text(), c.fieldAfter) << c.what;
        // A refusal sends the focus back to the new number field and keeps 确定 enabled, so the
        // operator can correct the number and try again.
        EXPECT_EQ(s.focused(), &s.newCardNumber) << c.what;
        EXPECT_TRUE(s.confirmButton.enabled()) << c.what;
        EXPECT_EQ(env.everyTable(), before) << c.what;
    }
}

// The save checks the new number again inside its transaction: rows written
// under it since the screen's check still stop it before anything changes.
TEST(Replacement, TheSaveItselfRefusesANewNumberWithHistory) {
    LossEnv env;
    memberWithHistory(env, "X");
    // A journal row already under Y, which the screen's own check would have caught; replaceCard
    // is called directly so only the save's check runs.
    env.conn().exec("insert into 流水记录 (编号, 会员卡号, 增减积分) values ('0000000009', 'Y', 5)");
    const QStringList before = env.everyTable();
    try {
        db::Transaction tx(env.conn());
        // The test opens the transaction itself and passes operator "0001" with the current
        // moment.
        loss::replaceCard(env.dm(), "X", "Y", {"0001", QDateTime::currentDateTime()});
        tx.commit();
        // Reached only if replaceCard returned without throwing; the commit above would then have
        // kept the change.
        ADD_FAILURE() << "replaced onto a number with history";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "此新卡号下已有积分记录，换卡会把它们并入本会员，不能使用！");
    }
    // Holds whether the save threw or not, so nothing may have been written before the refusal.
    EXPECT_EQ(env.everyTable(), before);
}

TEST(Replacement, BlanksAroundTheNewNumberAreRemoved) {
    LossEnv env;
    memberWithHistory(env, "X");
    Tguashi& s = env.formal();
    // Leading blanks and a trailing blank and Tab around "Y". Every table that receives the new
    // number must hold plain "Y".
    env.replace(s, "X", "  Y \t");
    EXPECT_EQ(env.shell.lastMessage(), "会员卡挂失、补发新卡成功!");
    EXPECT_EQ(env.rows("select 新卡号 from 挂失记录"), QStringList{"Y"});
    EXPECT_EQ(env.rows("select 会员卡号 from 会员卡信息"), QStringList{"Y"});
    EXPECT_EQ(env.rows("select distinct 会员卡号 from 流水记录"), QStringList{"Y"});
}

TEST(Replacement, AMemberWithoutPointsIsReplacedWithZeroCarriedOver) {
    LossEnv env;
    // nullopt stores NULL points, which the replacement carries over as 0 into both the member's
    // row and the loss record.
    env.member("X", "张三", std::nullopt);
    Tguashi& s = env.formal();
    env.replace(s, "X", "Y");
    EXPECT_EQ(env.shell.messageTexts(), QStringList{"会员卡挂失、补发新卡成功!"});
    EXPECT_EQ(env.value("select 积分 from 会员卡信息 where 会员卡号='Y'"), "0");
    EXPECT_EQ(env.value("select 原有积分 from 挂失记录"), "0");
}

TEST(Replacement, TheReplacementActsOnTheLookedUpMemberAsStoredNow) {
    LossEnv env;
    env.member("X", "张三", 100);
    Tguashi& s = env.formal();
    LossEnv::lookUp(s, s.lookup, "X");
    // The points change after the lookup and the name field is edited. The record shows 张三|130, so
    // the save reads the member from the table at save time.
    env.conn().exec("update 会员卡信息 set 积分=130 where 会员卡号='X'"); // a purchase in another window
    s.lookup.memberName.setText("王五");                                  // typed, never searched
    // After a successful lookup the focus is on the new number field, so "Y" is typed there.
    s.typeText("Y");
    s.confirmButton.click();
    EXPECT_EQ(env.rows("select 会员姓名, 原有积分 from 挂失记录"), QStringList{"张三|130"});
    EXPECT_EQ(env.value("select 积分 from 会员卡信息 where 会员卡号='Y'"), "130");
}

TEST(LossSave, AFailureInsideASaveLeavesEveryTableUnchangedAndTheScreenAsItWas) {
    const struct Case {
        const char* what;
        bool formal;
        int choice; // verbal screen
        // SQL run after the lookup and just before 确定: either a trigger that aborts one of the
        // save's writes, or the deletion of the looked-up member.
        const char* fault;
    } cases[] = {
        {"replacement: the loss record", true, 0,
         "create trigger fault before insert on 挂失记录 begin select raise(abort, 'disk I/O error'); end"},
        {"replacement: closing the verbal records", true, 0,
         "create trigger fault before update on 口头挂失记录 begin select raise(abort, 'disk I/O error'); end"},
        {"replacement: the member is gone", true, 0, "delete from 会员卡信息 where 会员卡号='X'"},
        {"report: the record", false, Tkoutou::kReport,
         "create trigger fault before insert on 口头挂失记录 begin select raise(abort, 'disk I/O error'); end"},
        {"cancel: closing the records", false, Tkoutou::kCancel,
         "create trigger fault before update on 口头挂失记录 begin select raise(abort, 'disk I/O error'); end"},
        {"report: the member is gone", false, Tkoutou::kReport, "delete from 会员卡信息 where 会员卡号='X'"},
    };
    for (const Case& c : cases) {
        LossEnv env;
        memberWithHistory(env, "X");
        // memberWithHistory leaves the member verbally lost, so report cases clear the flag first;
        // otherwise the report would be refused before any write.
        if (c.choice == Tkoutou::kReport) env.conn().exec("update 会员卡信息 set 口头挂失标志=0");
        kit::Form* screen = nullptr;
        kit::Button* confirm = nullptr;
        if (c.formal) {
            Tguashi& s = env.formal();
            LossEnv::lookUp(s, s.lookup, "X");
            s.typeText("Y");
            screen = &s;
            confirm = &s.confirmButton;
        } else {
            Tkoutou& s = env.verbal();
            LossEnv::lookUp(s, s.lookup, "X");
            s.choice.choose(c.choice);
            screen = &s;
            confirm = &s.confirmButton;
        }
        // Installed after the lookup, so the lookup itself still found the member.
        env.conn().exec(c.fault);
        // Taken after the fault, so in the deletion cases the expected tables already lack X.
        const QStringList before = env.everyTable();
        confirm->click();
        ASSERT_EQ(env.shell.messages.size(), 1u) << c.what;
        // A deleted member is reported as an unknown card; every other case shows the trigger's
        // error text as the reason.
        const bool gone = QString(c.fault).startsWith("delete");
        EXPECT_EQ(env.shell.messages[0].text, gone ? "此卡号不存在！" : "保存失败！\n原因：disk I/O error") << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, kit::kProductTitle);
        EXPECT_EQ(env.everyTable(), before) << c.what;
        auto* lookup = c.formal ? &dynamic_cast<Tguashi*>(screen)->lookup : &dynamic_cast<Tkoutou*>(screen)->lookup;
        // After a failed save the screen keeps its contents and 确定 stays enabled, so the operator
        // can save again.
        EXPECT_EQ(lookup->cardNumber.text(), "X") << c.what << ": the screen keeps its contents";
        EXPECT_EQ(lookup->memberName.text(), "张三") << c.what;
        if (c.formal) {
            EXPECT_EQ(dynamic_cast<Tguashi*>(screen)->newCardNumber.text(), "Y") << c.what;
        }
        EXPECT_TRUE(confirm->enabled()) << c.what;
    }
}
