#pragma once
// The business charts (经营统计图表): for a chosen year, the points that
// purchases added, returns took back and redemptions used per month (bars),
// the purchase amounts per month (a line), the new members per month
// (bars), and the members per card category (a pie). Each chart has its
// figures in a table under it and can be saved as a PNG picture or a PDF
// page. Reads only.

#include "db/dm1.h"
#include "kit/chart.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "kit/stringgrid.h"

#include <QDate>
#include <functional>

namespace reports {

class Tjingyingtongji : public kit::Form {
public:
    using Today = std::function<QDate()>;
    Tjingyingtongji(kit::Shell& shell, db::TDM1& dm, Today today = &QDate::currentDate);

    kit::ComboBox yearBox; // 年份
    kit::Button refreshButton; // 刷新
    kit::Button exportButton;  // 导出图表: the chart of the page shown
    kit::Button closeButton;   // 退出
    kit::TabPages pages;
    kit::Chart pointsChart;
    kit::StringGrid pointsGrid;
    kit::Chart amountChart;
    kit::StringGrid amountGrid;
    kit::Chart membersChart;
    kit::StringGrid membersGrid;
    kit::Chart categoryChart;
    kit::StringGrid categoryGrid;

    // The year shown (0 before the first show).
    int year() const { return year_; }
    // Reads the figures of the year chosen and fills the charts and tables.
    void refresh();
    // Saves the chart of the page shown.
    void exportShown();

private:
    void fillYears();
    void fillMonthly();
    void fillCategories();
    const kit::Chart& shownChart() const;

    db::TDM1& dm_;
    Today today_;
    int year_ = 0;
};

} // namespace reports
