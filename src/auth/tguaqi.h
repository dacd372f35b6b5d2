#pragma once
// The screen lock "暂时离开": a modal dialog made for one use. Open, it
// locks on the password typed at login (or is cancelled); locked, it is left
// only by typing that password again. While locked nothing closes it, not
// even the window manager, and being modal it keeps every other window of
// the program out of reach. Locked, from the fifth wrong password on each
// one makes it wait before it takes the next try, twice as long as the wait
// before (the login ends after five; a lock cannot end the program, which
// would lose the work behind it).

#include "app/session.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <functional>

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

    // Milliseconds on a clock that only moves forward (a clock set back
    // does not shorten a wait); tests set their own.
    std::function<qint64()> clock;

    static constexpr int kFreeTries = 5;             // wrong passwords before the first wait
    static constexpr int kFirstWaitSeconds = 30;     // after the fifth; doubled by each further one
    static constexpr int kLongestWaitSeconds = 3600; // the doubling stops here

private:
    void reset();
    void leave();
    void wake();
    // The edit's text is the password as typed at login, letter case included.
    bool passwordRight();
    void refuseWrongPassword();
    // A wrong password while locked: counted, and from the fifth on the
    // wait starts. True when the try was refused (a wrong password, or any
    // password during the wait), after saying so.
    bool refuseWakeTry();
    void backToPassword();

    const app::CurrentLogin& login_;
    bool locked_ = false;
    int wrongWakeTries_ = 0;
    qint64 waitUntil_ = 0; // on the clock; no try is taken before it
};

} // namespace auth
