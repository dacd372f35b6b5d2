#pragma once
// The stock-in history: the recorded deliveries, all of them, those of a
// date range or those of one gift, sorted by a click on a title, searched
// with the grid's find dialog and exported to a file.

#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace gifts {

class Trukujilu : public kit::Form {
public:
    Trukujilu(kit::Shell& shell, db::TDM1& dm);

    kit::GroupBox dateGroup; // 按入库日期查询
    kit::DatePicker dateFrom;
    kit::DatePicker dateTo;
    kit::Button dateQueryButton; // 查询
    kit::GroupBox giftGroup;     // 按礼品查询
    kit::ComboBox giftName;
    kit::ComboBox unit;
    kit::Button giftQueryButton; // 查询
    kit::Button showAllButton;   // 显示全部
    kit::Button exportButton;    // EXCEL
    kit::Button exitButton;      // 退出
    kit::DataGrid historyGrid;   // over ADOQuery20

    void showAll();
    void queryByDate();
    void queryByGift();

private:
    void show();

    db::TDM1& dm_;
};

} // namespace gifts
