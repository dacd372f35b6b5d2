#pragma once
// The low-stock alert: the gifts whose stock is at or below the threshold
// kept in the settings, and whether the alert opens after start-up.

#include "db/dm1.h"
#include "gifts/stockgrid.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace gifts {

// Settings keys of section 程序参数.
inline const QString kAlertAtStartKey = QStringLiteral("提醒1");
inline const QString kThresholdKey = QStringLiteral("警戒");

class Tkucuntixing : public kit::Form {
public:
    Tkucuntixing(kit::Shell& shell, db::TDM1& dm, QString home);

    kit::Edit threshold;        // 库存礼品低于 … 个后开始提醒
    kit::CheckBox showAtStart;  // 软件启动后自动显示
    kit::GroupBox listGroup;    // 低于库存警戒线的礼品列表
    kit::DataGrid lowStockGrid; // over ADOQuery21
    kit::Button exportButton;   // EXCEL
    kit::Button exitButton;     // 退出

    // Lists the gifts at or below the threshold typed; a threshold that is
    // not a number is refused and the list stays empty.
    void list();

private:
    void show();
    void saveSettings();

    db::TDM1& dm_;
    QString home_;
    StockFooter footer_;
};

} // namespace gifts
