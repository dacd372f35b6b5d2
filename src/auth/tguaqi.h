#pragma once
// The screen lock "暂时离开": a modal dialog made for one use. Open, it
// locks on the password typed at login (or is cancelled); locked, it is left
// only by typing that password again. While locked nothing closes it, not
// even the window manager, and being modal it keeps every other window of
// the program out of reach.

#include "app/session.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace auth {

class Tguaqi : public kit::Form {
public:
    Tguaqi(kit::Shell& shell, const app::CurrentLogin& login);

    kit::GroupBox lockGroup;
    kit::Edit passwordEdit;
    kit::Button leaveButton;  // 离开: locks
    kit::Button cancelButton; // 取消: closes, nothing locked
    kit::Button wakeButton;   // 唤醒: unlocks; shown only while locked

    bool locked() const { return locked_; }

private:
    void reset();
    void leave();
    void wake();
    // The edit's text is the password as typed at login, letter case included.
    bool passwordRight();
    void refuseWrongPassword();

    const app::CurrentLogin& login_;
    bool locked_ = false;
};

} // namespace auth
