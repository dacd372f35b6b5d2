/*
 * Looks up a gift in the 礼品 table by name through the shared ADOall query, and closes that query
 * again before returning.
 */
#include "gifts/giftstore.h"

namespace gifts {

std::optional<StoredGift> storedGift(db::TDM1& dm, const QString& name, const QString& preferredUnit) {
    db::Query& q = dm.ADOall;
    // `单位=? desc` puts the asked unit first, then the other units alphabetically.
    q.openWith(QStringLiteral("select 单位, 需要积分 from 礼品 where 礼品名称=? order by 单位=? desc, 单位"),
               {name, preferredUnit});
    std::optional<StoredGift> gift;
    if (q.recordCount() > 0)
        gift = StoredGift{q.fieldByName(QStringLiteral("单位")).asString(),
                          q.fieldByName(QStringLiteral("需要积分")).asFloat()};
    q.close();
    return gift;
}

} // namespace gifts
