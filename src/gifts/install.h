#pragma once
// Puts the gift screens into a started program: the stock-in dialog and the
// stock-in history, made once and shown again from the 礼品管理 menu.

#include "app/startup.h"

namespace gifts {

void install(app::Program& program);

} // namespace gifts
