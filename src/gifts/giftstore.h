#pragma once
// The gift store's statements that the stock-in screen needs beyond its save.

#include "db/dm1.h"

#include <QString>
#include <optional>

namespace gifts {

struct StoredGift {
    QString unit;
    double points; // 需要积分
};

// The gift of this name in the unit asked for, else in its first unit;
// nothing when no gift has the name.
std::optional<StoredGift> storedGift(db::TDM1& dm, const QString& name, const QString& preferredUnit);

} // namespace gifts
