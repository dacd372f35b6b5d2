#include "ui/chartview.h"

#include "kit/types.h"
#include "ui/bindings.h"
#include "ui/fonts.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QString valueText(double v) {
    // The figures as the tables show them: shortest text, 15 digits at most.
    QString t = QString::number(v, 'g', 15);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// A value axis from the lowest to the highest value, zero always inside, so
// that negative bars hang below the line of zero.
QValueAxis* valueAxis(const kit::Chart& chart) {
    double lo = 0, hi = 0;
    for (const kit::ChartSeries& s : chart.series())
        for (double v : s.values) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (lo == 0 && hi == 0) hi = 1;
    auto* axis = new QValueAxis;
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.10g"));
    if (!chart.valueCaption.isEmpty()) axis->setTitleText(chart.valueCaption);
    return axis;
}

QDateTime dateTimeOf(const QString& when) {
    QDateTime t = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDateTime(QDate::fromString(when.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}

void addBars(QChart* out, const kit::Chart& chart) {
    auto* series = new QBarSeries;
    for (const kit::ChartSeries& s : chart.series()) {
        auto* set = new QBarSet(s.name);
        for (double v : s.values) set->append(v);
        series->append(set);
    }
    out->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(chart.categories());
    out->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis* y = valueAxis(chart);
    out->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

void addLines(QChart* out, const kit::Chart& chart) {
    QValueAxis* y = valueAxis(chart);
    out->addAxis(y, Qt::AlignLeft);
    if (chart.timeAxis) {
        auto* x = new QDateTimeAxis;
        x->setFormat(QStringLiteral("yyyy-MM-dd"));
        out->addAxis(x, Qt::AlignBottom);
        qint64 first = 0, last = 0;
        for (const kit::ChartSeries& s : chart.series()) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            line->setPointsVisible(true);
            // Steps: a balance holds from one change to the next.
            for (qsizetype i = 0; i < chart.categories().size(); ++i) {
                const QDateTime t = dateTimeOf(chart.categories()[i]);
                if (!t.isValid()) continue;
                const qint64 ms = t.toMSecsSinceEpoch();
                if (line->count() > 0) line->append(double(ms), line->at(line->count() - 1).y());
                line->append(double(ms), s.values[std::size_t(i)]);
                if (first == 0 || ms < first) first = ms;
                last = std::max(last, ms);
            }
            out->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
        }
        // A single day still gets an axis a day wide.
        if (first != 0) x->setRange(QDateTime::fromMSecsSinceEpoch(first),
                                    QDateTime::fromMSecsSinceEpoch(std::max(last, first + 86400000)));
        x->setTickCount(std::clamp(int(chart.categories().size()), 2, 7));
        return;
    }
    auto* x = new QBarCategoryAxis;
    x->append(chart.categories());
    out->addAxis(x, Qt::AlignBottom);
    for (const kit::ChartSeries& s : chart.series()) {
        auto* line = new QLineSeries;
        line->setName(s.name);
        line->setPointsVisible(true);
        for (std::size_t i = 0; i < s.values.size(); ++i) line->append(double(i), s.values[i]);
        out->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
}

void addPie(QChart* out, const kit::Chart& chart) {
    auto* pie = new QPieSeries;
    if (!chart.series().empty()) {
        const kit::ChartSeries& s = chart.series().front();
        for (qsizetype i = 0; i < chart.categories().size(); ++i) {
            const double v = s.values[std::size_t(i)];
            if (v <= 0) continue; // a slice of nothing has no room to show
            QPieSlice* slice = pie->append(QStringLiteral("%1 %2").arg(chart.categories()[i], valueText(v)), v);
            slice->setLabelVisible(true);
        }
    }
    out->addSeries(pie);
}

} // namespace

QChart* makeChart(const kit::Chart& chart) {
    auto* out = new QChart;
    out->setTitle(chart.title());
    QFont titleFont = namedFont(heiFamily(), 12, true);
    out->setTitleFont(titleFont);
    out->legend()->setAlignment(chart.kind() == kit::Chart::Kind::Pie ? Qt::AlignRight : Qt::AlignBottom);
    out->legend()->setVisible(chart.kind() != kit::Chart::Kind::Pie || chart.series().size() > 0);
    out->setAnimationOptions(QChart::NoAnimation);
    switch (chart.kind()) {
    case kit::Chart::Kind::Bar:
        addBars(out, chart);
        break;
    case kit::Chart::Kind::Line:
        addLines(out, chart);
        break;
    case kit::Chart::Kind::Pie:
        addPie(out, chart);
        break;
    }
    return out;
}

QByteArray renderChartBytes(const kit::Chart& chart, kit::ChartFormat format, QString* failure) {
    QChartView view(makeChart(chart));
    view.setRenderHint(QPainter::Antialiasing);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == kit::ChartFormat::Png) {
        view.resize(1200, 750);
        const QPixmap picture = view.grab();
        if (picture.isNull() || !picture.save(&buffer, "PNG")) {
            if (failure) *failure = QStringLiteral("图表无法绘制");
            return {};
        }
        return bytes;
    }
    QPdfWriter writer(&buffer);
    writer.setTitle(chart.title());
    writer.setCreator(kit::kProductTitle);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15)));
    writer.setResolution(150);
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    view.resize(page.size() / 1.5);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (failure) *failure = QStringLiteral("图表无法绘制");
        return {};
    }
    view.render(&painter, QRectF(0, 0, page.width(), page.height()));
    painter.end();
    if (bytes.isEmpty()) {
        if (failure) *failure = QStringLiteral("图表无法绘制");
        return {};
    }
    return bytes;
}

// --- the chart on a form ---------------------------------------------------------

namespace {

class ChartBinding : public ControlBinding {
public:
    ChartBinding(FormWidget& owner, kit::Chart& c, QWidget* parent)
        : ControlBinding(owner, c), view_(new QChartView(parent)) {
        view_->setRenderHint(QPainter::Antialiasing);
        view_->setMinimumSize(560, 300);
        view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QWidget* widget() const override { return view_; }
    void refresh() override {
        // The chart is rebuilt as a whole: its data changes only when the
        // form reads new figures.
        QChart* old = view_->chart();
        view_->setChart(makeChart(static_cast<kit::Chart&>(control_)));
        delete old;
    }

private:
    QChartView* view_;
};

} // namespace

std::unique_ptr<ControlBinding> bindChart(FormWidget& owner, kit::Chart& c, QWidget* parent) {
    return std::make_unique<ChartBinding>(owner, c, parent);
}

} // namespace ui
