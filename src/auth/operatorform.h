#pragma once
// What the add screen and the modify dialog share: the group "基本信息"
// (number, name, password twice), the 27 tick boxes, save and exit, the
// Enter order 编号 → 姓名 → 密码 → 重复密码 → 保存, and the checks before
// a save.

#include "auth/permissionboxes.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <optional>

namespace auth {

class OperatorForm : public kit::Form {
public:
    kit::GroupBox basicGroup;
    kit::Edit operatorNumber;
    kit::Edit operatorName;
    kit::Edit passwordEdit;
    kit::Edit repeatPassword;
    PermissionBoxes permissions;
    kit::Button toggleButton; // "全选" ticks all boxes, "全清" unticks them; the caption stays with the window
    kit::Button saveButton;
    kit::Button exitButton;

protected:
    OperatorForm(kit::Shell& shell, db::TDM1& dm, const QString& className, const QString& caption, Kind kind);

    // The number without the blanks and control characters around it, put
    // back into its edit; refused ("编号不能为空！") when nothing is left, and
    // when it holds control or invisible format characters or is too long,
    // unless it is the number stored already (kept).
    std::optional<QString> checkedNumber(const QString& kept = {});
    // Both password edits say the same, letter case included; otherwise
    // "两次密码不一致！", both cleared and the focus on 密码.
    bool passwordsAgree();
    void refuse(const QString& text, kit::Edit& field);
    void toggle();

    db::TDM1& dm_;
};

// The text without the blanks and control characters before and after it.
QString trimmedNumber(const QString& text);

} // namespace auth
