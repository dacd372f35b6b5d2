#pragma once
// The password change "修改操作人员密码": the logged-in operator types the
// old password (exactly as stored, letter case included) and the new one
// twice. The only way to change the administrator's password. What the
// screen lock expects does not change: it keeps the password typed at login.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace auth {

class Txiugaimima : public kit::Form {
public:
    Txiugaimima(kit::Shell& shell, db::TDM1& dm, const app::CurrentLogin& login);

    kit::GroupBox passwordGroup;
    kit::Edit operatorNumber; // disabled: the operator logged in
    kit::Edit oldPassword;
    kit::Edit newPassword;
    kit::Edit confirmPassword;
    kit::Button confirmButton;
    kit::Button exitButton;

private:
    void confirm();
    void refuse(const QString& text, kit::Edit& field);

    db::TDM1& dm_;
    const app::CurrentLogin& login_;
};

} // namespace auth
