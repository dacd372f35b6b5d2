/*
 * Holds the program's one database connection and the shared named queries, all bound to it at
 * construction. openDatabase reopens the connection on a home folder and, for an older database,
 * builds missing indexes and unique journal numbers, optionally inside a caller's wrapper;
 * ADOQuery7 carries the member search.
 */
#include "db/dm1.h"

#include "db/membersearch.h"
#include "db/schema.h"

namespace db {

// Queries given SQL text here start with it; the others get theirs later. queries_ keeps their
// addresses in declaration order for queries() and queryByName.
TDM1::TDM1()
    : ADOall(ADOConnection1, QStringLiteral("ADOall")),
      ADO123(ADOConnection1, QStringLiteral("ADO123")),
      ADOQuery3(ADOConnection1, QStringLiteral("ADOQuery3"), QStringLiteral("select * from 会员卡信息")),
      ADOQuery4(ADOConnection1, QStringLiteral("ADOQuery4"), QStringLiteral("select * from 卡类别")),
      ADOQuery5(ADOConnection1, QStringLiteral("ADOQuery5"), QStringLiteral("select * from 会员卡信息")),
      ADOQuery7(ADOConnection1, QStringLiteral("ADOQuery7")),
      ADOQuery8(ADOConnection1, QStringLiteral("ADOQuery8"), QStringLiteral("select * from 流水记录")),
      ADOQuery9(ADOConnection1, QStringLiteral("ADOQuery9")),
      ADOQuery10(ADOConnection1, QStringLiteral("ADOQuery10"), QStringLiteral("select * from 口头挂失记录")),
      ADOQuery12(ADOConnection1, QStringLiteral("ADOQuery12"), QStringLiteral("select * from 消费记录")),
      ADOQuery13(ADOConnection1, QStringLiteral("ADOQuery13"), QStringLiteral("select * from 流水记录")),
      ADOQuery14(ADOConnection1, QStringLiteral("ADOQuery14"), QStringLiteral("select * from 消费记录")),
      ADOQuery15(ADOConnection1, QStringLiteral("ADOQuery15"), QStringLiteral("select  * from 会员卡信息")),
      ADOQuery16(ADOConnection1, QStringLiteral("ADOQuery16"), QStringLiteral("select count(*) from 流水记录")),
      ADOQuery17(ADOConnection1, QStringLiteral("ADOQuery17"), QStringLiteral("select sum(消费金额) from 消费记录")),
      ADOQuery18(ADOConnection1, QStringLiteral("ADOQuery18")),
      ADOQuery19(ADOConnection1, QStringLiteral("ADOQuery19")),
      ADOQuery20(ADOConnection1, QStringLiteral("ADOQuery20")),
      ADOQuery21(ADOConnection1, QStringLiteral("ADOQuery21")),
      ADOQuery22(ADOConnection1, QStringLiteral("ADOQuery22")),
      ADOQuery23(ADOConnection1, QStringLiteral("ADOQuery23"), QStringLiteral("select * from 礼品使用记录")),
      ADOQuery24(ADOConnection1, QStringLiteral("ADOQuery24")),
      queries_{&ADOall,     &ADO123,     &ADOQuery3,  &ADOQuery4,  &ADOQuery5,  &ADOQuery7,  &ADOQuery8,  &ADOQuery9,
               &ADOQuery10, &ADOQuery12, &ADOQuery13, &ADOQuery14, &ADOQuery15, &ADOQuery16, &ADOQuery17, &ADOQuery18,
               &ADOQuery19, &ADOQuery20, &ADOQuery21, &ADOQuery22, &ADOQuery23, &ADOQuery24} {}

void TDM1::openDatabase(const QString& home, const IndexWork& aroundIndexBuild) {
    // Queries are closed first, while the connection they were opened on is still open.
    for (Query* q : queries_) q->close();
    ADOConnection1.close();
    // Without create, a missing file or any table of tableNames() missing throws db::Error before
    // anything is written, and the previous list of duplicate journal numbers then stays as it
    // was.
    ADOConnection1.open(databasePath(home), databaseKey(), false, tableNames());
    duplicateJournalNumbers_.clear();
    // Both checks run before any building, so aroundIndexBuild is called only when there is work;
    // with neither missing the function returns here.
    const bool later = laterIndexesMissing(ADOConnection1);
    const bool unique = uniqueJournalNumbersMissing(ADOConnection1);
    if (!later && !unique) return;
    const auto build = [&] {
        if (later) ensureIndexes(ADOConnection1);
        // For example, later false and unique true builds no indexes and only keeps the duplicate
        // journal numbers returned by makeJournalNumbersUnique.
        if (unique) duplicateJournalNumbers_ = makeJournalNumbersUnique(ADOConnection1);
    };
    // With an empty wrapper build runs directly; a given wrapper must call build itself, or
    // nothing is built.
    aroundIndexBuild ? aroundIndexBuild(build) : build();
}

Query* TDM1::queryByName(const QString& name) const {
    // Linear search; the first query with that name wins.
    for (Query* q : queries_)
        if (q->name() == name) return q;
    return nullptr;
}

void TDM1::searchMembers(const QString& column, const QString& text) {
    openMemberSearch(ADOQuery7, QStringLiteral("会员卡号,会员姓名,身份证号"), column, text);
}

QString TDM1::pickedMember() const {
    // Empty also when the search has not been opened.
    return ADOQuery7.active() && !ADOQuery7.isEmpty() ? ADOQuery7.fieldByName(QStringLiteral("会员卡号")).asString()
                                                      : QString();
}

} // namespace db
