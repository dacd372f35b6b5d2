/*
 * Builds the yearly business-chart window: a year box above four tab pages, each pairing a chart
 * with a table of the same figures. On show the year list is filled first and refresh then reads
 * the chosen year, storing it in year_, which fillYears reuses on later shows and exportShown puts
 * into file names. Monthly figures come from monthlyFigures for that year; category counts come
 * from membersPerCategory whatever the year. shownChart relies on the pages being added in the
 * same order as its chart array.
 */
#include "reports/tjingyingtongji.h"

#include "db/numtext.h"
#include "kit/chartexport.h"
#include "reports/businessfigures.h"

#include <numeric>

namespace reports {

namespace {

QStringList monthNames() {
    QStringList months;
    for (int m = 1; m <= 12; ++m) months << QStringLiteral("%1月").arg(m);
    return months;
}

// A table of one row per series: the series' name, its twelve months and
// their total.
void fillMonthTable(kit::StringGrid& grid, const std::vector<kit::ChartSeries>& rows) {
    // Row 0 holds the headers that setUpMonthTable writes, so three series need four rows, the
    // size pointsGrid is built with.
    grid.setRowCount(1 + int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const kit::ChartSeries& s = rows[std::size_t(r)];
        grid.setCell(0, r + 1, s.name);
        // Each series must carry at least twelve values; values() always gives exactly twelve.
        for (int m = 0; m < 12; ++m) grid.setCell(m + 1, r + 1, db::numberText(s.values[std::size_t(m)]));
        // Column 13 is the sum of the twelve shown values, itself passed through shownValue, so
        // the total is built from the same figures as the cells beside it.
        grid.setCell(13, r + 1, db::numberText(db::shownValue(std::accumulate(s.values.begin(), s.values.end(), 0.0))));
    }
}

void setUpMonthTable(kit::StringGrid& grid) {
    grid.setCell(0, 0, QStringLiteral("项目"));
    const QStringList months = monthNames();
    for (int m = 0; m < 12; ++m) grid.setCell(m + 1, 0, months[m]);
    grid.setCell(13, 0, QStringLiteral("合计"));
    grid.setColWidth(0, 130);
    // Columns 1 to 13 hold the twelve months and the total, all at one width.
    for (int c = 1; c < 14; ++c) grid.setColWidth(c, 62);
}

// Turns a twelve-month array of any numeric type into chart values, in month order, each passed
// through shownValue.
template <class T>
std::vector<double> values(const std::array<T, 12>& months) {
    std::vector<double> v;
    for (T x : months) v.push_back(db::shownValue(double(x)));
    return v;
}

} // namespace

Tjingyingtongji::Tjingyingtongji(kit::Shell& shell, db::TDM1& dm, Today today)
    : kit::Form(shell, QStringLiteral("Tjingyingtongji"), QStringLiteral("经营统计图表"), Kind::Child),
      yearBox(*this, QStringLiteral("yearBox")),
      refreshButton(*this, QStringLiteral("refreshButton"), QStringLiteral("刷新")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("导出图表")),
      closeButton(*this, QStringLiteral("closeButton"), QStringLiteral("退出")),
      pages(*this, QStringLiteral("pages")),
      pointsChart(*this, QStringLiteral("pointsChart"), kit::Chart::Kind::Bar),
      pointsGrid(*this, QStringLiteral("pointsGrid"), 14, 4),
      amountChart(*this, QStringLiteral("amountChart"), kit::Chart::Kind::Line),
      amountGrid(*this, QStringLiteral("amountGrid"), 14, 2),
      membersChart(*this, QStringLiteral("membersChart"), kit::Chart::Kind::Bar),
      membersGrid(*this, QStringLiteral("membersGrid"), 14, 2),
      categoryChart(*this, QStringLiteral("categoryChart"), kit::Chart::Kind::Pie),
      categoryGrid(*this, QStringLiteral("categoryGrid"), 3, 1),
      dm_(dm),
      today_(std::move(today)) {
    minimizeButton = true;
    minimumSize = std::make_pair(1000, 700);
    yearBox.setEditable(false);
    pointsChart.valueCaption = QStringLiteral("积分");
    amountChart.valueCaption = QStringLiteral("金额");
    membersChart.valueCaption = QStringLiteral("人数");

    kit::Box& top = layout();
    top.box(kit::Box::Kind::Row)
        .add(yearBox, QStringLiteral("年份"))
        .add(refreshButton)
        .stretch()
        .add(exportButton)
        .add(closeButton);
    top.add(pages);
    // The order of these pages fixes the tab indexes that shownChart maps back to charts, so both
    // lists must change together.
    const std::tuple<const char*, kit::Chart*, kit::StringGrid*> shown[] = {
        {"积分增减", &pointsChart, &pointsGrid},
        {"消费金额", &amountChart, &amountGrid},
        {"新增会员", &membersChart, &membersGrid},
        {"卡类别会员", &categoryChart, &categoryGrid},
    };
    for (const auto& [caption, chart, grid] : shown) {
        kit::Box& page = pages.addPage(QString::fromUtf8(caption));
        page.add(*chart);
        page.add(*grid);
        grid->rowSelect = true;
        // Every column gets no editor, so the tables can only be read.
        for (int c = 0; c < grid->colCount(); ++c) grid->setEditor(c, kit::StringGrid::Editor::None);
    }
    for (kit::StringGrid* g : {&pointsGrid, &amountGrid, &membersGrid}) setUpMonthTable(*g);
    categoryGrid.setCell(0, 0, QStringLiteral("卡类别"));
    categoryGrid.setCell(1, 0, QStringLiteral("会员人数"));
    categoryGrid.setCell(2, 0, QStringLiteral("占比"));
    categoryGrid.setColWidth(0, 160);
    categoryGrid.setColWidth(1, 100);
    categoryGrid.setColWidth(2, 100);
    categoryGrid.fixedCols = 0;
    setEnterOrder({&yearBox, &refreshButton});

    // fillYears has to run before refresh, because refresh reads the year from the box's text.
    onShow = [this] {
        fillYears();
        refresh();
        yearBox.setFocus();
    };
    yearBox.onChange = [this] { refresh(); };
    refreshButton.onClick = [this] { refresh(); };
    exportButton.onClick = [this] { exportShown(); };
    closeButton.onClick = [this] { close(); };
}

void Tjingyingtongji::fillYears() {
    const int thisYear = today_().year();
    QStringList items;
    for (int y : yearsWithRecords(dm_.ADOConnection1, thisYear)) items << QString::number(y);
    yearBox.setItems(items);
    // On the first show year_ is still 0, so the current year is selected; on later shows the year
    // last shown stays selected.
    yearBox.setItemIndex(int(items.indexOf(QString::number(year_ ? year_ : thisYear))));
}

void Tjingyingtongji::refresh() {
    bool ok = false;
    const int chosen = yearBox.text().toInt(&ok);
    // An empty or non-numeric box text falls back to the current year.
    year_ = ok ? chosen : today_().year();
    fillMonthly();
    fillCategories();
}

void Tjingyingtongji::fillMonthly() {
    const MonthlyFigures f = monthlyFigures(dm_.ADOConnection1, year_);
    const QString year = QString::number(year_);
    std::vector<kit::ChartSeries> points = {{QStringLiteral("购物消费增加积分"), values(f.pointsAdded)},
                                            {QStringLiteral("退货减积分"), values(f.pointsReturned)},
                                            {QStringLiteral("兑换积分"), values(f.pointsRedeemed)}};
    fillMonthTable(pointsGrid, points);
    pointsChart.setTitle(QStringLiteral("%1年各月积分增减").arg(year));
    // The series are moved into the chart only after fillMonthTable has read their figures; the
    // same order holds for the two charts below.
    pointsChart.setData(monthNames(), std::move(points));

    std::vector<kit::ChartSeries> amounts = {{QStringLiteral("消费金额"), values(f.purchaseAmounts)}};
    fillMonthTable(amountGrid, amounts);
    amountChart.setTitle(QStringLiteral("%1年各月消费金额").arg(year));
    amountChart.setData(monthNames(), std::move(amounts));

    std::vector<kit::ChartSeries> members = {{QStringLiteral("新增会员"), values(f.newMembers)}};
    fillMonthTable(membersGrid, members);
    membersChart.setTitle(QStringLiteral("%1年各月新增会员").arg(year));
    membersChart.setData(monthNames(), std::move(members));
}

void Tjingyingtongji::fillCategories() {
    // These counts are the current members per category and do not depend on year_.
    const std::vector<CategoryCount> counts = membersPerCategory(dm_.ADOConnection1);
    qint64 total = 0;
    for (const CategoryCount& c : counts) total += c.members;
    QStringList names;
    kit::ChartSeries members{QStringLiteral("会员人数"), {}};
    // One header row, one row per category and a total row: three categories make five rows.
    categoryGrid.setRowCount(1 + int(counts.size()) + 1);
    int row = 1;
    for (const CategoryCount& c : counts) {
        const QString name = c.category.isEmpty() ? QStringLiteral("（无类别）") : c.category;
        names << name;
        members.values.push_back(double(c.members));
        categoryGrid.setCell(0, row, name);
        categoryGrid.setCell(1, row, QString::number(c.members));
        // With members 2, 1 and 1 the total is 4 and the shares read 50.0%, 25.0% and 25.0%; a
        // total of 0 leaves the share blank instead of dividing by zero.
        categoryGrid.setCell(2, row, total ? QStringLiteral("%1%").arg(100.0 * c.members / total, 0, 'f', 1) : QString());
        ++row;
    }
    categoryGrid.setCell(0, row, QStringLiteral("合计"));
    categoryGrid.setCell(1, row, QString::number(total));
    categoryGrid.setCell(2, row, total ? QStringLiteral("100%") : QString());
    categoryChart.setTitle(QStringLiteral("各卡类别会员人数（当前）"));
    categoryChart.setData(names, {std::move(members)});
}

const kit::Chart& Tjingyingtongji::shownChart() const {
    const kit::Chart* charts[] = {&pointsChart, &amountChart, &membersChart, &categoryChart};
    const int i = pages.currentIndex();
    // An index outside the four pages, such as -1, falls back to the points chart.
    return *charts[i >= 0 && i < 4 ? i : 0];
}

void Tjingyingtongji::exportShown() {
    const kit::Chart& chart = shownChart();
    // The category chart's name carries no year, since its counts are not per year; every other
    // chart gets its page caption followed by year_.
    const QString name = &chart == &categoryChart
                             ? QStringLiteral("卡类别会员")
                             : pages.pageCaption(pages.currentIndex()) + QString::number(year_);
    kit::exportChart(shell(), chart, name);
}

} // namespace reports
