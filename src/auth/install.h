#pragma once
// Puts the operator screens into a started program: creates the operator
// modify dialog that lives for the whole run, registers the child windows
// of kind "Tcaozuorenyuan" (系统设置 › 操作人员及权限设置), "Txinzengcaozuorenyuan"
// (the list's 新增) and "Txiugaimima" (系统设置 › 修改操作人员密码), and makes
// the toolbar button 暂时离开 show the screen lock.

#include "app/startup.h"

namespace auth {

void install(app::Program& program);

} // namespace auth
