#include "loss/lossstore.h"

#include "db/error.h"

#include <QStringList>
#include <utility>

namespace loss {

namespace {

struct Member {
    QString name;
};

// The member as stored now, inside the transaction: the screen's fields may
// be older than the row (a save in another window since the lookup).
Member storedMember(db::TDM1& dm, const QString& card) {
    db::Query& q = dm.ADOall;
    q.openWith(QStringLiteral("select 会员姓名 from 会员卡信息 where 会员卡号=?"), {card});
    if (q.recordCount() == 0) {
        q.close();
        throw db::Error(QStringLiteral("此卡号不存在！"));
    }
    Member m{q.fieldByName(QStringLiteral("会员姓名")).asString()};
    q.close();
    return m;
}

void setLossFlag(db::TDM1& dm, const QString& card, bool lost) {
    dm.ADOall.execWith(QStringLiteral("update 会员卡信息 set 口头挂失标志=? where 会员卡号=?"), {lost, card});
}

// A record is open while its three cancellation columns are all empty.
void closeOpenRecords(db::TDM1& dm, const QString& card, const Stamp& stamp) {
    dm.ADOall.execWith(QStringLiteral("update 口头挂失记录 set 取消挂失日期=?,取消挂失时间=?,取消挂失经手人=? "
                                      "where 会员卡号=? and 取消挂失日期 is null and 取消挂失时间 is null "
                                      "and 取消挂失经手人 is null"),
                       {stamp.at.date(), stamp.at.time(), stamp.operatorNumber, card});
}

} // namespace

void reportVerbalLoss(db::TDM1& dm, const QString& card, const Stamp& stamp) {
    const Member member = storedMember(dm, card);
    setLossFlag(dm, card, true);
    dm.ADOall.execWith(
        QStringLiteral("insert into 口头挂失记录([会员卡号],[会员姓名],[口头挂失日期],[口头挂失时间],[挂失经手人]) "
                       "values (?,?,?,?,?)"),
        {card, member.name, stamp.at.date(), stamp.at.time(), stamp.operatorNumber});
}

void cancelVerbalLoss(db::TDM1& dm, const QString& card, const Stamp& stamp) {
    storedMember(dm, card); // the card must still exist
    setLossFlag(dm, card, false);
    closeOpenRecords(dm, card, stamp);
}

QString historyUnderNewCard(db::TDM1& dm, const QString& newCard) {
    static const std::pair<const char*, const char*> kHistories[] = {
        {"流水记录", "积分记录"}, {"消费记录", "消费记录"}, {"礼品使用记录", "礼品兑换记录"}};
    QStringList found;
    for (const auto& [table, shownAs] : kHistories) {
        const db::Result r = dm.ADOConnection1.select(
            QStringLiteral("select 会员卡号 from %1 where 会员卡号=? limit 1").arg(QString::fromUtf8(table)),
            {newCard});
        if (r.rowCount() > 0) found << QString::fromUtf8(shownAs);
    }
    if (found.isEmpty()) return {};
    return QStringLiteral("此新卡号下已有%1，换卡会把它们并入本会员，不能使用！").arg(found.join(QStringLiteral("、")));
}

void replaceCard(db::TDM1& dm, const QString& oldCard, const QString& newCard, const Stamp& stamp) {
    // Checked again here, in the save's transaction: a save in another window
    // may have written under the number since the screen checked it.
    if (const QString why = historyUnderNewCard(dm, newCard); !why.isEmpty()) throw db::Error(why);
    storedMember(dm, oldCard); // the card must still exist
    db::Query& q = dm.ADOall;
    // The balance stays in the member's row as it is: no value read earlier
    // is written back (points never set become 0).
    q.execWith(QStringLiteral("update 会员卡信息 set 口头挂失标志=?,会员卡号=?,积分=round(coalesce(积分,0),9) "
                              "where 会员卡号=?"),
               {false, newCard, oldCard});
    q.execWith(QStringLiteral("update 流水记录 set 会员卡号=? where 会员卡号=?"), {newCard, oldCard});
    q.execWith(QStringLiteral("update 消费记录 set 会员卡号=? where 会员卡号=?"), {newCard, oldCard});
    // The record names the balance the new card took over, read from the row itself.
    q.execWith(QStringLiteral("insert into 挂失记录(旧卡号,新卡号,会员姓名,原有积分,日期,时间,经手人) "
                              "select ?,会员卡号,会员姓名,积分,?,?,? from 会员卡信息 where 会员卡号=?"),
               {oldCard, stamp.at.date(), stamp.at.time(), stamp.operatorNumber, newCard});
    closeOpenRecords(dm, oldCard, stamp);
}

} // namespace loss
