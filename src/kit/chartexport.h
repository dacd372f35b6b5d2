#pragma once
// Saves a chart as a PNG picture or a PDF page: a save dialog (PNG or PDF),
// the chosen type's extension added when the name lacks it, a question
// before replacing a file, the chart drawn by the Shell, and the file
// written whole or not at all.

#include "kit/chart.h"
#include "kit/shell.h"

namespace kit {

// Returns whether the file was written (false when cancelled or refused;
// a refusal has been shown).
bool exportChart(Shell& shell, const Chart& chart, const QString& defaultName);

// "name.png" for a name without the type's extension (compared without
// regard to case), the name itself otherwise.
QString withChartExtension(const QString& name, ChartFormat format);

} // namespace kit
