#pragma once
// The two loss history lists: the verbal loss records (Tkoutoujilu, over
// DM1's ADOQuery10) and the formal loss records (Tguashilishi, over
// ADOQuery9). Each shows whatever its shared query holds: the screens that
// open a history set the query first, and a window already open follows the
// new result. Showing the window runs no query of its own.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <QString>
#include <QStringList>

namespace loss {

class LossHistory : public kit::Form {
public:
    struct Texts {
        QString className;
        QString table;             // the table listed
        QStringList searchColumns; // the combo box's items, the first chosen
        QStringList gridColumns;
        QString exportName; // the export's default file name
        int left;           // placement in the main window
        int width;          // the least width that shows every column whole
    };

    LossHistory(kit::Shell& shell, db::Query& list, const QString& caption, Texts texts);

    kit::GroupBox quickSearch; // 快速查找
    kit::ComboBox searchColumn;
    kit::Edit searchValue;
    kit::Button findButton;    // 查找
    kit::Button showAllButton; // 显示全部
    kit::Button exportButton;  // EXCEL
    kit::Button closeButton;   // 退出
    kit::GroupBox listBox;     // 全部挂失历史记录
    kit::DataGrid grid;

private:
    void find();
    void showAll();

    db::Query& list_;
    Texts texts_;
};

// 口头挂失记录: opened from the menu ("会员卡口头挂失历史记录") or by a lookup
// of a verbally lost card ("口头挂失记录").
class Tkoutoujilu : public LossHistory {
public:
    Tkoutoujilu(kit::Shell& shell, db::TDM1& dm, const QString& caption);
};

// 挂失记录: opened from the menu ("会员卡正式挂失/换卡历史记录") or by a
// lookup of a replaced card and the formal loss screen ("全部挂失历史记录").
class Tguashilishi : public LossHistory {
public:
    Tguashilishi(kit::Shell& shell, db::TDM1& dm, const QString& caption);
};

// The formal loss history of one replaced number, or of every replacement,
// in the window "全部挂失历史记录" (opened, or brought to the front).
void openLossRecordsOf(db::TDM1& dm, app::TMAIN& main, const QString& oldCard);
void openAllLossRecords(db::TDM1& dm, app::TMAIN& main);

} // namespace loss
