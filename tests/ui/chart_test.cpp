// Charts drawn with Qt Charts: a form's chart control becomes a chart view
// that follows the kit's data, and the real shell draws a chart into the
// bytes of a PNG picture or a PDF page.

#include "kit/chart.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "ui/chartview.h"
#include "ui/formwidget.h"
#include "ui_fixture.h"

#include <QImage>
#include <QSet>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <gtest/gtest.h>

namespace {

// The screen has one chart of each kind: bar, line and pie. The line chart's time axis is switched
// on before the layout is built.
class ChartScreen : public kit::Form {
public:
    explicit ChartScreen(kit::Shell& shell)
        : kit::Form(shell, QStringLiteral("Tcharts"), QStringLiteral("图表"), Kind::Child),
          bars(*this, "bars", kit::Chart::Kind::Bar, QStringLiteral("各月积分")),
          balance(*this, "balance", kit::Chart::Kind::Line, QStringLiteral("积分变化")),
          pie(*this, "pie", kit::Chart::Kind::Pie, QStringLiteral("卡类别")) {
        balance.timeAxis = true;
        layout().add(bars).add(balance).add(pie);
    }
    kit::Chart bars, balance, pie;
};

struct Charts : ::testing::Test {
    ui_testing::RecordingShell shell;
    ChartScreen screen{shell};

    // bars gets two series over three months, with a return stored as a negative value. balance
    // gets dates with and without a time of day. pie gets a category whose count is zero.
    void fill() {
        screen.bars.setData({"1月", "2月", "3月"}, {{"增加", {10, 0, 7.5}}, {"退货", {0, -4, 0}}});
        screen.balance.setData({"2025-01-01", "2025-02-01 09:00:00", "2025-03-01 18:00:00"}, {{"积分", {100, 130, 120}}});
        screen.pie.setData({"金卡", "银卡", "钻石卡"}, {{"人数", {2, 1, 0}}});
    }
};

// The view is built before fill(), so the test checks that the chart follows data set later, not
// only the data it had at construction.
TEST_F(Charts, AFormsChartFollowsTheKitsData) {
    ui::FormWidget w(screen);
    auto* bars = w.widgetAs<QChartView>(screen.bars);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->chart()->title(), "各月积分");
    fill();
    // The two kit series, 增加 and 退货, become one QBarSeries that holds two bar sets.
    ASSERT_EQ(bars->chart()->series().size(), 1);
    auto* barSeries = qobject_cast<QBarSeries*>(bars->chart()->series()[0]);
    ASSERT_NE(barSeries, nullptr);
    ASSERT_EQ(barSeries->count(), 2);
    EXPECT_EQ(barSeries->barSets()[1]->label(), "退货");
    EXPECT_EQ(barSeries->barSets()[1]->at(1), -4) << "a return hangs below zero";

    auto* balance = w.widgetAs<QChartView>(screen.balance);
    auto* line = qobject_cast<QLineSeries*>(balance->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    // Steps: each change keeps the old value up to its own moment.
    ASSERT_EQ(line->count(), 5);
    // Point 1 repeats the old 100 at the second moment, and point 2 is the new 130 at that same
    // moment. Point 4 is the last value, 120.
    EXPECT_EQ(line->at(1).y(), 100);
    EXPECT_EQ(line->at(2).y(), 130);
    EXPECT_EQ(line->at(4).y(), 120);
    EXPECT_FALSE(balance->chart()->axes(Qt::Horizontal, line).isEmpty());
    EXPECT_NE(qobject_cast<QDateTimeAxis*>(balance->chart()->axes(Qt::Horizontal).value(0)), nullptr);

    auto* pie = qobject_cast<QPieSeries*>(w.widgetAs<QChartView>(screen.pie)->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    // The counts are 金卡 2, 银卡 1 and 钻石卡 0, so there are two slices. A slice's label joins the
    // category and its value.
    EXPECT_EQ(pie->count(), 2) << "no slice for a category without members";
    EXPECT_EQ(pie->slices()[0]->label(), "金卡 2");

    // Clearing the data keeps the bar series but leaves it with no bar sets.
    screen.bars.clearData();
    EXPECT_EQ(qobject_cast<QBarSeries*>(bars->chart()->series().value(0))->count(), 0);
}

// A chart that was never given data is drawn too, and it must still produce a full picture and
// page.
TEST_F(Charts, TheShellDrawsAChartIntoAPictureOrAPage) {
    fill();
    kit::Chart empty(screen, "empty", kit::Chart::Kind::Line);
    const kit::Chart* charts[] = {&screen.bars, &screen.balance, &screen.pie, &empty};
    for (const kit::Chart* chart : charts) {
        SCOPED_TRACE(chart->name().toStdString());
        QString failure;
        const QByteArray png = shell.renderChart(*chart, kit::ChartFormat::Png, &failure);
        QImage picture;
        ASSERT_TRUE(picture.loadFromData(png, "PNG")) << failure.toStdString();
        EXPECT_EQ(picture.size(), QSize(1200, 750));
        // Axes, bars, slices or lines are drawn over the background.
        int drawn = 0;
        // Every fifth pixel in both directions is compared with the top-left pixel: 240 × 150 =
        // 36000 samples, of which more than 500 must differ.
        for (int y = 0; y < picture.height(); y += 5)
            for (int x = 0; x < picture.width(); x += 5) drawn += picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_GT(drawn, 500);
        const QByteArray pdf = shell.renderChart(*chart, kit::ChartFormat::Pdf, &failure);
        EXPECT_TRUE(pdf.startsWith("%PDF")) << failure.toStdString();
        // trimmed() lets a trailing line break follow the %%EOF marker.
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    }
}

} // namespace

// A balance over a few days, a month and two years: the time axis's ticks
// fall on whole days and no label repeats.
TEST_F(Charts, TimeAxisTickLabelsNameDifferentDays) {
    // The spans are: within two days with times of day, three whole days, about a month, about two
    // years, and a single day.
    const std::vector<QStringList> spans = {
        {"2024-12-13 09:00:00", "2024-12-13 17:30:00", "2024-12-14 10:00:00"},
        {"2024-12-13", "2024-12-14", "2024-12-15"},
        {"2024-12-01", "2025-01-02"},
        {"2023-03-05", "2024-06-30", "2025-02-11"},
        {"2024-07-01"},
    };
    for (const QStringList& days : spans) {
        SCOPED_TRACE(days.join(' ').toStdString());
        // There is one value per day, all 1.0, so only the time axis differs between the spans.
        screen.balance.setData(days, {{QStringLiteral("积分"), std::vector<double>(size_t(days.size()), 1.0)}});
        std::unique_ptr<QChart> chart(ui::makeChart(screen.balance));
        const auto axes = chart->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        const auto* x = qobject_cast<QDateTimeAxis*>(axes[0]);
        ASSERT_NE(x, nullptr);
        ASSERT_GE(x->tickCount(), 2);
        QStringList labels;
        const qint64 from = x->min().toMSecsSinceEpoch(), to = x->max().toMSecsSinceEpoch();
        for (int i = 0; i < x->tickCount(); ++i) {
            // Ticks are taken as evenly spaced from min to max: from + (to - from) * i / (n - 1).
            // Three ticks over two days fall at day 0, day 1 and day 2.
            const QDateTime tick = QDateTime::fromMSecsSinceEpoch(from + (to - from) * i / (x->tickCount() - 1));
            EXPECT_EQ(tick.time(), QTime(0, 0)) << "tick " << i << " on a whole day";
            labels << tick.toString(x->format());
        }
        // A set the same size as the list means that no label appears twice.
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << labels.join(' ').toStdString();
        // left(10) keeps only the date, so the axis must reach midnight of the first day and of
        // the last day.
        EXPECT_LE(x->min(), QDateTime::fromString(days.first().left(10), "yyyy-MM-dd"));
        EXPECT_GE(x->max(), QDateTime::fromString(days.last().left(10), "yyyy-MM-dd"));
    }
}
