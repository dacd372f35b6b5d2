#pragma once
// Puts every part of the program into a started program: the screens of
// operators, members, points, gifts, reports and lost cards, each registering
// its windows with the main window.

#include "app/startup.h"

namespace screens {

void installAll(app::Program& program);

} // namespace screens
