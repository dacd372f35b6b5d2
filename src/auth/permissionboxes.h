#pragma once
// The group "权限列表" of the operator screens: the 27 tick boxes, tick box
// i showing or editing column "i" of 操作员, captioned as the flag table says.

#include "auth/permissions.h"
#include "db/query.h"
#include "kit/controls.h"
#include "kit/layout.h"

#include <array>
#include <memory>

namespace auth {

class PermissionBoxes {
public:
    explicit PermissionBoxes(kit::Form& form);

    kit::GroupBox group;                                          // "权限列表", the boxes in three columns
    std::array<std::unique_ptr<kit::CheckBox>, kFlagCount> boxes; // boxes[i] edits column "i+1"

    kit::CheckBox& box(int flag) { return *boxes[flag - 1]; }
    Flags flags() const;
    void show(const Flags& flags);
    void setAll(bool ticked);

    // The space below the boxes, for a screen's own control (the add
    // screen's toggle button at the lower right).
    kit::Box& footer() { return *footer_; }

private:
    kit::Box* footer_ = nullptr;
};

// The flags of an operator row: column "i" yes ticks flag i. A query at its
// end (no such operator) gives no flags.
Flags flagsOf(const db::Query& operatorRow);

} // namespace auth
