/*
 * Holds a chart's kind, title and data, and tells the renderer of each change through changed().
 */
#include "kit/chart.h"

namespace kit {

Chart::Chart(Form& form, QString name, Kind kind, QString title)
    : Control(form, std::move(name)), kind_(kind), title_(std::move(title)) {}

void Chart::setTitle(const QString& title) {
    title_ = title;
    changed();
}

void Chart::setData(QStringList categories, std::vector<ChartSeries> series) {
    // Each series is resized to the category count: with 3 categories, values {5} become {5,0,0},
    // and extra values are dropped.
    for (ChartSeries& s : series) s.values.resize(std::size_t(categories.size()), 0.0);
    categories_ = std::move(categories);
    series_ = std::move(series);
    changed();
}

} // namespace kit
