#pragma once
// Puts the loss screens into a started program: registers the child windows
// of kind "Tkoutou" (会员卡管理 › 会员卡口头挂失及取消 and the toolbar's
// 口头挂失及取消), "Tguashi" (会员卡管理 › 会员卡正式挂失/换卡 and the toolbar's
// 正式挂失/换卡), "Tkoutoujilu" and "Tguashilishi" (the loss histories of
// 查询报表, and the windows the card lookups open for a lost card).

#include "app/startup.h"

namespace loss {

void install(app::Program& program);

} // namespace loss
