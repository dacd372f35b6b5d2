#pragma once
// What the stock-in history and the usage history share: the records of one
// table, all of them, those of a date range or those of one gift (name and
// unit), sorted by a click on a title, searched with the grid's find dialog
// and exported to a file. Each history gives its table, query and columns.

#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <utility>
#include <vector>

namespace gifts {

class GiftRecordList : public kit::Form {
public:
    struct Description {
        QString className;
        QString caption;                                  // also the default export file name
        QString dateGroup;                                // caption of the date group
        QString table;                                    // the records' table, a name of the program's own
        db::Query& query;                                 // the shared query the grid shows
        std::vector<std::pair<const char*, int>> columns; // field and width
    };

    GiftRecordList(kit::Shell& shell, db::TDM1& dm, Description description);

    kit::GroupBox dateGroup;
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
    kit::DataGrid historyGrid;

    void showAll();
    void queryByDate();
    void queryByGift();

private:
    void show();
    QStringList distinct(const QString& column);

    db::TDM1& dm_;
    QString table_;
    QString exportName_;
};

} // namespace gifts
