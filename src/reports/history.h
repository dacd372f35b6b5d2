#pragma once
// The points history (Txiangxijilu, over DM1's ADOQuery8) and the
// consumption records (Txiaofeijilu, over ADOQuery12): a date range and one
// exact-match condition, a footer with the count and the sums, sorting by a
// click on a column title that carries into the A4 printout, find and
// export. The administrator may delete a journal row from the points
// history, which takes its points back.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "reports/historyreport.h"

#include <QDate>
#include <QDateTime>
#include <functional>

namespace reports {

class History : public kit::Form {
public:
    using Clock = std::function<QDateTime()>;
    struct Texts {
        QString className;
        QString table;
        QString menuCaption; // opened with it, the list shows every row
        QStringList gridColumns;
        QString exportName;
        HistoryReportLayout report;
        int left;
    };

    History(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, db::Query& list, const QString& caption, Texts texts,
            Clock clock);
    ~History() override;

    kit::GroupBox dateBox;        // 日期条件
    kit::DatePicker fromDate;     // 日期从
    kit::DatePicker toDate;       // 到
    kit::GroupBox otherBox;       // 其他条件
    kit::ComboBox conditionField; // 会员卡号 / 会员姓名
    kit::Edit conditionValue;
    kit::CheckBox allDates;   // 查询全部日期
    kit::CheckBox allOther;   // 查询全部其他条件
    kit::Button queryButton;  // 开始查询
    kit::Button printButton;  // 打印
    kit::Button exportButton; // EXCEL
    kit::Button closeButton;  // 退出
    kit::DataGrid grid;

    void runQuery();
    // The printout of the list as it stands (its rows in their current order).
    kit::ReportDocument report() const;

protected:
    // Places the conditions, the buttons (with the screen's own button, if
    // any, after 开始查询) and the grid.
    void layOut(kit::Button* ownButton);

    db::TDM1& dm_;
    app::TMAIN& main_;
    db::Query& list_;

private:
    void showFooter();

    Texts texts_;
    Clock clock_;
    int listenerId_ = 0;
};

class Txiangxijilu : public History {
public:
    Txiangxijilu(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, const QString& caption,
                 Clock clock = &QDateTime::currentDateTime);

    kit::Button deleteButton; // 删除记录

    // Deletes the selected journal row: its points leave the balance and the
    // consumption rows of the same number go with it, in one transaction.
    void deleteSelected();
};

class Txiaofeijilu : public History {
public:
    Txiaofeijilu(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, const QString& caption,
                 Clock clock = &QDateTime::currentDateTime);
};

} // namespace reports
