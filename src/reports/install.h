#pragma once
// Puts the reports into a started program: registers the child windows of
// kind "Tshengri" (查询报表 › 会员生日提醒, the toolbar's 生日提醒 and the main
// window's start-up reminder), "Tjifenchaxun" (会员卡管理 › 会员查询 and the
// toolbar's 会员查询), "Txiangxijilu" (查询报表 › 会员积分增减历史记录 and the
// "详细记录" buttons), "Txiaofeijilu" (查询报表 › 会员消费记录) and
// "Tjingyingtongji" (查询报表 › 经营统计图表).

#include "app/startup.h"
#include "reports/tshengri.h"

namespace reports {

void install(app::Program& program, Tshengri::Today today = &QDate::currentDate);

} // namespace reports
