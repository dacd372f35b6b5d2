// The verbal loss report and its cancellation.

#include "loss_env.h"

#include <QDate>

using loss::Tkoutou;

namespace {
// A record is open while its three cancellation columns are all NULL.
const QString kOpenRecords =
    "select 会员姓名, 口头挂失日期, 挂失经手人 from 口头挂失记录 where 会员卡号=? and 取消挂失日期 is null "
    "and 取消挂失时间 is null and 取消挂失经手人 is null";
QString flagOf(LossEnv& env, const QString& card) {
    return env.value("select 口头挂失标志 from 会员卡信息 where 会员卡号=?", {card});
}
} // namespace

TEST(VerbalLoss, AReportSetsTheFlagOpensARecordAndResetsTheScreen) {
    LossEnv env;
    env.member("A001", "张三");
    // "0007" is expected as the operator in the new record.
    env.main().currentLogin = {"0007", ""};
    Tkoutou& s = env.verbal();
    env.verbalLoss(s, "A001", Tkoutou::kReport);
    ASSERT_EQ(env.shell.messageTexts(), QStringList{"口头挂失成功！"});
    EXPECT_EQ(env.shell.messages[0].caption, "提示！");
    EXPECT_EQ(env.shell.messages[0].icon, kit::Icon::Information);
    EXPECT_EQ(flagOf(env, "A001"), "1");
    EXPECT_EQ(env.rows(kOpenRecords, {"A001"}),
              QStringList{"张三|" + QDate::currentDate().toString(Qt::ISODate) + "|0007"});
    // Eight characters, as hh:mm:ss produces.
    EXPECT_EQ(env.value("select length(口头挂失时间) from 口头挂失记录"), "8") << "hh:mm:ss";
    EXPECT_EQ(s.lookup.cardNumber.text(), "");
    EXPECT_EQ(s.lookup.memberName.text(), "");
    EXPECT_FALSE(s.lossFlag.checked());
    EXPECT_FALSE(s.confirmButton.enabled());
    // The choice keeps its value, so the next card can be reported without choosing again.
    EXPECT_EQ(s.choice.itemIndex(), Tkoutou::kReport) << "the choice keeps its value";
    EXPECT_EQ(s.focused(), &s.lookup.cardNumber);
}

TEST(VerbalLoss, AChoiceThatDoesNotFitTheFlagIsRefusedUntilTheCardIsLookedUpAgain) {
    const struct Case {
        const char* what;
        int choice;
        QString message;
    } cases[] = {
        {"report a card reported before", Tkoutou::kReport, "此卡号已经口头挂失！"},
        {"cancel a card never reported", Tkoutou::kCancel, "此卡号还没有口头挂失！"},
    };
    for (const Case& c : cases) {
        LossEnv env;
        env.member("A001");
        Tkoutou& s = env.verbal();
        // Only the report case needs a first report; the member starts unflagged, so the cancel
        // case is already in the wrong state.
        if (c.choice == Tkoutou::kReport) env.verbalLoss(s, "A001", Tkoutou::kReport); // the first report
        // Drops the first report's message, so only the refusal is checked.
        env.shell.messages.clear();
        const QStringList before = env.everyTable();

        env.verbalLoss(s, "A001", c.choice);
        ASSERT_EQ(env.shell.messageTexts(), QStringList{c.message}) << c.what;
        EXPECT_EQ(env.shell.messages[0].caption, "提示！");
        EXPECT_EQ(env.shell.messages[0].icon, kit::Icon::Error);
        EXPECT_FALSE(s.confirmButton.enabled()) << c.what;
        EXPECT_EQ(env.everyTable(), before) << c.what;
        EXPECT_EQ(s.focused(), &s.lookup.cardNumber) << c.what;

        // The card number field has the focus, and Enter looks the card up again, which enables
        // 确定.
        s.pressEnter();
        EXPECT_TRUE(s.confirmButton.enabled()) << c.what << ": a new lookup enables it again";
    }
}

TEST(VerbalLoss, ACancellationClosesEveryOpenRecordAtOnceAndALaterReportAddsARecord) {
    LossEnv env;
    env.member("A001", "张三", 120.5, true);
    env.member("B001", "李四", 10, true);
    env.openRecord("A001", "2026-01-01");
    env.openRecord("A001", "2026-02-01");
    env.openRecord("B001", "2026-02-01");
    // Gives A001 a record from the previous year that is already closed. The cancellation must
    // leave it unchanged.
    env.conn().exec(
        "insert into 口头挂失记录 values ('A001', '张三', '2025-01-01', '08:00:00', '0002', '2025-02-01', "
        "'09:00:00', '0003')");
    env.main().currentLogin = {"0007", ""};
    Tkoutou& s = env.verbal();
    env.verbalLoss(s, "A001", Tkoutou::kCancel);
    ASSERT_EQ(env.shell.messageTexts(), QStringList{"取消口头挂失成功！"});
    EXPECT_EQ(env.shell.messages[0].caption, "提示！");
    EXPECT_EQ(flagOf(env, "A001"), "0");
    EXPECT_EQ(flagOf(env, "B001"), "1");
    // Both of A001's open records must have been closed with the same date, time and operator, so
    // selecting distinct values gives exactly one row.
    const QStringList closings = env.rows(
        "select distinct 取消挂失日期, 取消挂失时间, 取消挂失经手人 from 口头挂失记录 "
        "where 会员卡号='A001' and 口头挂失日期 >= '2026-01-01'");
    ASSERT_EQ(closings.size(), 1) << "one date, time and operator for both";
    EXPECT_TRUE(closings[0].startsWith(QDate::currentDate().toString(Qt::ISODate) + "|")) << closings[0].toStdString();
    EXPECT_TRUE(closings[0].endsWith("|0007"));
    EXPECT_EQ(
        env.rows("select 取消挂失日期, 取消挂失时间, 取消挂失经手人 from 口头挂失记录 where 口头挂失日期='2025-01-01'"),
        QStringList{"2025-02-01|09:00:00|0003"})
        << "a closed record is never changed again";
    EXPECT_EQ(env.rows(kOpenRecords, {"B001"}).size(), 1) << "another card's record stays open";

    env.verbalLoss(s, "A001", Tkoutou::kReport);
    EXPECT_EQ(env.shell.lastMessage(), "口头挂失成功！");
    // Four records: the old closed one, the two just closed, and the new report.
    EXPECT_EQ(env.count("select * from 口头挂失记录 where 会员卡号='A001'"), 4) << "the history keeps every report";
    EXPECT_EQ(env.rows(kOpenRecords, {"A001"}).size(), 1);
    EXPECT_EQ(flagOf(env, "A001"), "1");
}

TEST(VerbalLoss, TheReportActsOnTheLookedUpMemberNotOnEditedFields) {
    LossEnv env;
    env.member("A001", "张三");
    Tkoutou& s = env.verbal();
    LossEnv::lookUp(s, s.lookup, "A001");
    // The report must use the member found by the lookup, not the name typed into the search
    // field.
    s.lookup.memberName.setText("王五"); // typed into the search field, never searched
    s.confirmButton.click();
    EXPECT_EQ(env.value("select 会员姓名 from 口头挂失记录 where 会员卡号='A001'"), "张三");
}
