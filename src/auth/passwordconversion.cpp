#include "auth/passwordconversion.h"

#include "auth/password.h"

#include <vector>

namespace auth {

void convertStoredPasswords(db::Connection& conn) {
    // The whole table is read: the passwords to convert are known only by
    // looking at each (the table holds a shop's few operators).
    const db::Result rows = conn.select(QStringLiteral("select 操作员, 密码 from 操作员"));
    struct Conversion {
        QString number, plain, hash;
    };
    std::vector<Conversion> conversions;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const QString stored = rows.text(r, 1); // NULL reads as empty: no password
        if (!isPasswordHash(stored)) conversions.push_back({rows.text(r, 0), stored, QString()});
    }
    if (conversions.empty()) return;
    // The slow hashes are made before the write lock is taken.
    for (Conversion& c : conversions) c.hash = hashPassword(c.plain);
    db::Transaction tx(conn);
    for (const Conversion& c : conversions)
        conn.exec(QStringLiteral("update 操作员 set 密码=? where 操作员=? and coalesce(密码, '')=?"),
                  {c.hash, c.number, c.plain});
    tx.commit();
}

} // namespace auth
