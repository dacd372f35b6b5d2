#pragma once
// The birthday reminder: a child window with two tabs. The first lists the
// members whose birthday, kept by the solar or by the lunar calendar, falls
// today or within the next three or five days; the second lists the members
// whose last purchase lies more than 1 to 12 months back. Its check box says
// whether the main window opens it by itself after start-up (settings key 提醒).

#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <QDate>
#include <functional>

namespace reports {

class Tshengri : public kit::Form {
public:
    // today: the current date (tests give a fixed one).
    using Today = std::function<QDate()>;
    Tshengri(kit::Shell& shell, db::TDM1& dm, QString home, Today today = &QDate::currentDate);

    kit::TabPages pages;
    // Tab 会员生日提醒
    kit::Label solarToday;             // today's solar key, 12-31
    kit::Label lunarToday;             // today's lunar date, 冬月初五
    kit::Button todayButton;           // 当天（）默认
    kit::Button threeDaysButton;       // 三日
    kit::Button fiveDaysButton;        // 五日
    kit::Button exportBirthdaysButton; // EXCEL
    kit::Button exitButton;            // 退出
    kit::CheckBox showAtStart;         // 软件启动后自动显示
    kit::DataGrid birthdayGrid;        // over DM1's ADOQuery3
    // Tab 客户流失提醒
    kit::ComboBox monthsChoice;    // 1 to 12
    kit::DataGrid churnGrid;       // over DM1's ADOQuery24
    kit::Button exportChurnButton; // EXCEL

    // Lists the members whose birthday falls on one of `days` days from today.
    void listBirthdays(int days);
    // Lists the members whose last purchase lies before the day `months`
    // calendar months back.
    void listChurn(int months);
    // The number typed into the months box, on Enter.
    void applyTypedMonths();

private:
    void saveShowAtStart();

    db::TDM1& dm_;
    QString home_;
    Today today_;
    bool settingUp_ = false;
};

} // namespace reports
