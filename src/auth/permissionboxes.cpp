/*
 * PermissionBoxes makes one tick box per entry of the flag table, stored at the flag number minus
 * one, and lays them out in three columns inside 权限列表. flags, show and setAll move ticks between
 * the boxes and a Flags array. flagsOf reads the same numbered columns from an operator query.
 */
#include "auth/permissionboxes.h"

namespace auth {

namespace {
constexpr int kColumns = 3;
// Rounds up: 27 flags give 9 per column, while 28 would give 10, 10 and 8.
constexpr int kPerColumn = (kFlagCount + kColumns - 1) / kColumns;
} // namespace

PermissionBoxes::PermissionBoxes(kit::Form& form)
    : group(form, QStringLiteral("permissionGroup"), QStringLiteral("权限列表")) {
    for (const PermissionFlag& flag : permissionFlags())
        boxes[flag.number - 1] =
            std::make_unique<kit::CheckBox>(form, QStringLiteral("permission%1").arg(flag.number), flag.tickBox);
    kit::Box& columns = group.content().box(kit::Box::Kind::Row);
    for (int c = 0; c < kColumns; ++c) {
        kit::Box& column = columns.box(kit::Box::Kind::Column);
        // std::min stops the last column at kFlagCount when the flags do not fill it.
        for (int i = c * kPerColumn; i < std::min(kFlagCount, (c + 1) * kPerColumn); ++i) column.add(*boxes[i]);
        column.stretch();
    }
    // Added to the group after the column row, so this footer row sits below the boxes.
    footer_ = &group.content().box(kit::Box::Kind::Row);
}

Flags PermissionBoxes::flags() const {
    Flags flags{};
    for (int i = 0; i < kFlagCount; ++i) flags[i] = boxes[i]->checked();
    return flags;
}

void PermissionBoxes::show(const Flags& flags) {
    for (int i = 0; i < kFlagCount; ++i) boxes[i]->setChecked(flags[i]);
}

void PermissionBoxes::setAll(bool ticked) {
    Flags flags;
    flags.fill(ticked);
    show(flags);
}

Flags flagsOf(const db::Query& operatorRow) {
    Flags flags{};
    // A query at its end gives all flags false, so such an operator sees no gated item enabled.
    if (operatorRow.eof()) return flags;
    // The columns are named by the decimal flag number, "1" through "27".
    for (int i = 0; i < kFlagCount; ++i) flags[i] = operatorRow.fieldByName(QString::number(i + 1)).asBoolean();
    return flags;
}

} // namespace auth
