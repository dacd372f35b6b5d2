#include "points/operatorflags.h"

namespace points {

bool operatorHoldsFlag(db::TDM1& dm, const QString& operatorNumber, int flag) {
    db::Query& q = dm.ADOall;
    // The flag's column is named by a number the program chose, never by typed text.
    const QString column = QString::number(flag);
    q.openWith(QStringLiteral("select \"%1\" from 操作员 where 操作员=?").arg(column), {operatorNumber});
    // An empty result reads as NULL: no flag.
    const bool held = q.fieldByName(column).asBoolean();
    q.close();
    return held;
}

} // namespace points
