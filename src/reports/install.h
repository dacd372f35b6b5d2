#pragma once
// Puts the reports into a started program: registers the child window of
// kind "Tshengri", which 查询报表 › 会员生日提醒, the toolbar's 生日提醒 and the
// main window's start-up reminder open.

#include "app/startup.h"
#include "reports/tshengri.h"

namespace reports {

void install(app::Program& program, Tshengri::Today today = &QDate::currentDate);

}  // namespace reports
