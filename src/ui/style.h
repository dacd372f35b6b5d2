#pragma once
// Applies a control's appearance hints (colours, bold, size, alignment).

#include "kit/types.h"

#include <QColor>
#include <QPalette>
#include <Qt>

class QWidget;

namespace ui {

// A colour by name ("red", "navy", "maroon", "#ff0000", "clBlue"); invalid
// when the name is empty or unknown.
QColor colorByName(const QString& name);

Qt::Alignment alignment(kit::Align align);

// The colour made readable on the background: one too close to it (blue on
// a dark window) is made lighter or darker, keeping its hue, until its
// contrast is that of ordinary text. Light and dark desktop themes alike.
QColor readableOn(const QColor& color, const QColor& background);

// The fill of a grid's totals row: the palette's highlight, toned down
// toward the view's background, so that it stands out on any theme.
QColor totalsFill(const QPalette& palette);
// The text colour of the palette that reads best on the fill.
QColor textOn(const QPalette& palette, const QColor& fill);

// Text colour, background, bold and size on the widget's palette and font.
void applyStyle(QWidget* widget, const kit::Style& style);

// A field the operator cannot change has the window's background instead of
// the white of an entry field (unless its style gives a background).
void showReadOnly(QWidget* widget, bool readOnly, const kit::Style& style);

} // namespace ui
