#pragma once
// The member overview: a child window that lists the members of the shared
// member result set by card issue date, points range and category, and
// exports what it lists.

#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "members/membergrid.h"

namespace members {

class Tquanbuhuiyuan : public kit::Form {
public:
    Tquanbuhuiyuan(kit::Shell& shell, db::TDM1& dm);

    kit::GroupBox dateGroup;         // 起用日期
    kit::DatePicker dateFrom;        // 日期从
    kit::DatePicker dateTo;          // 到
    kit::CheckBox showAllDates;      // 显示全部起用日期
    kit::GroupBox conditionsGroup;   // 其他条件
    kit::Edit pointsFrom;            // points from
    kit::Edit pointsTo;              // points to
    kit::CheckBox showAllPoints;     // 显示全部积分
    kit::ComboBox categoryChoice;    // 卡类别
    kit::CheckBox showAllCategories; // 显示全部卡类别
    kit::Button searchButton;        // 开始查询
    kit::Button exportButton;        // EXCEL
    kit::Button exitButton;          // 退出
    kit::GroupBox listGroup;         // 会员列表
    kit::DataGrid memberGrid;        // over DM1's ADOQuery5

private:
    void reset();
    void runQuery();

    db::TDM1& dm_;
    MemberGrid memberGrid_;
};

} // namespace members
