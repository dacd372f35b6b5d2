#pragma once
// The gift stock query: every gift in store or one gift by name and unit,
// deleting a gift from the store, and the export of the list.

#include "db/dm1.h"
#include "gifts/stockgrid.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace gifts {

class Tkucunchaxun : public kit::Form {
public:
    Tkucunchaxun(kit::Shell& shell, db::TDM1& dm);

    kit::GroupBox queryGroup; // 按礼品查询
    kit::ComboBox giftName;
    kit::ComboBox unit;
    kit::Button queryButton;   // 查询
    kit::Button showAllButton; // 显示全部
    kit::Button deleteButton;  // 删除
    kit::Button exportButton;  // EXCEL
    kit::Button exitButton;    // 退出
    kit::GroupBox listGroup;   // 全部库存礼品列表
    kit::DataGrid stockGrid;   // over ADOQuery18

    void showAll();
    void query();
    void deleteGift();

private:
    void show();

    db::TDM1& dm_;
    StockFooter footer_;
};

} // namespace gifts
