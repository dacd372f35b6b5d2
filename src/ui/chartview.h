#pragma once
// Draws a kit chart with Qt Charts: on a form (a chart view that follows
// the kit's data) and into a file's bytes (a PNG picture or a PDF page).

#include "kit/chart.h"

#include <QByteArray>
#include <QString>

class QChart;

namespace ui {

// A new chart of the kit chart's data, owned by the caller; dark: in the
// colours of a dark desktop theme.
QChart* makeChart(const kit::Chart& chart, bool dark = false);

// The bytes of a PNG picture or a one-page PDF of the chart; empty, with a
// reason, when it could not be drawn.
QByteArray renderChartBytes(const kit::Chart& chart, kit::ChartFormat format, QString* failure = nullptr);

} // namespace ui
