#include "ui/chartview.h"

#include "kit/types.h"
#include "ui/bindings.h"
#include "ui/fonts.h"

#include <QBuffer>
#include <QCoreApplication>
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
#include <QGraphicsSimpleTextItem>
#include <QApplication>
#include <QPalette>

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
    bool whole = true; // counts: no ticks between whole numbers
    for (const kit::ChartSeries& s : chart.series())
        for (double v : s.values) whole = whole && v == std::floor(v);
    auto* axis = new QValueAxis;
    if (whole && hi - lo < 5) {
        axis->setRange(lo, lo + 5);
        axis->setTickCount(6);
    } else {
        axis->setRange(lo, hi);
        axis->applyNiceNumbers();
    }
    axis->setLabelFormat(QStringLiteral("%.10g"));
    return axis;
}

QDateTime dateTimeOf(const QString& when) {
    QDateTime t = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) t = QDateTime(QDate::fromString(when.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}

// A time axis whose ticks fall on whole days, a whole number of days apart,
// so that no two ticks carry the same label: at most seven ticks from the
// first day on; a single day still gets an axis a day wide. Ticks a month or
// more apart show the month, others the day (with the year when the axis
// crosses one).
void setDayTicks(QDateTimeAxis* x, qint64 firstMs, qint64 lastMs) {
    const QDate firstDay = QDateTime::fromMSecsSinceEpoch(firstMs).date();
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(lastMs);
    const qint64 span = std::max<qint64>(1, firstDay.daysTo(last.date()) + (last.time() > QTime(0, 0) ? 1 : 0));
    const qint64 step = (span + 5) / 6;
    const qint64 steps = (span + step - 1) / step;
    const QDate end = firstDay.addDays(steps * step);
    x->setRange(QDateTime(firstDay, QTime(0, 0)), QDateTime(end, QTime(0, 0)));
    x->setTickCount(int(steps) + 1);
    if (step >= 31)
        x->setFormat(QStringLiteral("yyyy-MM"));
    else
        x->setFormat(firstDay.year() == end.year() ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd"));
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
        if (first != 0) setDayTicks(x, first, last);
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

// The value axis's caption stands upright over the top of the axis, where a
// Chinese word reads as written, instead of turned along the axis (which
// also takes a column of room beside it).
void addValueCaption(QChart* out, const kit::Chart& chart) {
    const auto axes = out->axes(Qt::Vertical);
    auto* caption = new QGraphicsSimpleTextItem(chart.valueCaption, out);
    if (!axes.isEmpty()) {
        caption->setFont(axes.front()->labelsFont());
        caption->setBrush(axes.front()->labelsBrush());
    }
    const QRectF box = caption->boundingRect();
    // Room for it between the title and the plot.
    QMargins margins = out->margins();
    margins.setTop(margins.top() + int(std::ceil(box.height())));
    out->setMargins(margins);
    QObject::connect(out, &QChart::plotAreaChanged, out, [caption, box](const QRectF& plot) {
        caption->setPos(std::max(0.0, plot.left() - box.width() / 2), plot.top() - box.height() - 6);
    });
}

} // namespace

QChart* makeChart(const kit::Chart& chart, bool dark) {
    auto* out = new QChart;
    if (dark) out->setTheme(QChart::ChartThemeDark);
    out->setTitle(chart.title());
    QFont titleFont = namedFont(heiFamily(), 12, true);
    out->setTitleFont(titleFont);
    out->legend()->setAlignment(chart.kind() == kit::Chart::Kind::Pie ? Qt::AlignRight : Qt::AlignBottom);
    // One series needs no legend beside the title, except a pie's slices.
    out->legend()->setVisible(chart.kind() == kit::Chart::Kind::Pie || chart.series().size() > 1);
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
    if (chart.kind() != kit::Chart::Kind::Pie && !chart.valueCaption.isEmpty()) addValueCaption(out, chart);
    return out;
}

QByteArray renderChartBytes(const kit::Chart& chart, kit::ChartFormat format, QString* failure) {
    auto cannot = [failure] {
        if (failure) *failure = QStringLiteral("图表无法绘制");
        return QByteArray();
    };
    // A view that is never on screen, shown so that the chart lays itself
    // out at the size asked for (a hidden view keeps its first, tiny size).
    QChartView view(makeChart(chart));
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setRenderHint(QPainter::Antialiasing);
    view.setFrameShape(QFrame::NoFrame);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    auto layOut = [&view](QSize size) {
        view.resize(size);
        view.show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    if (format == kit::ChartFormat::Png) {
        layOut(QSize(1200, 750));
        const QPixmap picture = view.grab();
        if (picture.isNull() || !picture.save(&buffer, "PNG")) return cannot();
        return bytes;
    }
    QPdfWriter writer(&buffer);
    writer.setTitle(chart.title());
    writer.setCreator(kit::kProductTitle);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15)));
    writer.setResolution(150);
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    // Laid out at screen size and scaled onto the page, so that its texts
    // have the sizes they have on screen.
    layOut(page.size() / 1.5);
    QPainter painter;
    if (!painter.begin(&writer)) return cannot();
    painter.setRenderHint(QPainter::Antialiasing);
    view.render(&painter, QRectF(0, 0, page.width(), page.height()), view.viewport()->rect());
    painter.end();
    if (bytes.isEmpty()) return cannot();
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
        // The chart takes most of the room its box gives (a table of
        // figures under it needs only its rows).
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setVerticalStretch(4);
        view_->setSizePolicy(policy);
    }
    QWidget* widget() const override { return view_; }
    void refresh() override {
        // The chart is rebuilt as a whole: its data changes only when the
        // form reads new figures.
        QChart* old = view_->chart();
        // On screen the chart follows a dark desktop theme; pictures and
        // pages stay light, for paper.
        const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
        view_->setChart(makeChart(static_cast<kit::Chart&>(control_), dark));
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
