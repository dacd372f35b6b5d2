/*
 * Turns a control's style hints (colour names, alignment, bold, point size) into Qt colours,
 * alignments, palettes and fonts. applyStyle and showReadOnly read colours through colorByName.
 * applyStyle passes each text colour through readableOn, which uses the contrast helpers to change
 * its lightness until it stands out from its background. totalsFill and textOn pick a grid fill
 * from a palette and the palette text colour that reads best on it.
 */
#include "ui/style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {

QColor colorByName(const QString& name) {
    QString n = name.trimmed();
    if (n.isEmpty()) return {};
    // The prefix is cut only before a capital, so "clBlue" becomes "Blue" while "close" is left
    // whole.
    if (n.startsWith(QLatin1String("cl"), Qt::CaseSensitive) && n.size() > 2 && n[2].isUpper())
        n = n.mid(2); // the old library's colour constants: clRed, clNavy
    // The name is lowercased before parsing, and an unparsable name yields a default, invalid
    // QColor.
    QColor c = QColor::fromString(n.toLower());
    return c.isValid() ? c : QColor();
}

Qt::Alignment alignment(kit::Align align) {
    switch (align) {
    case kit::Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case kit::Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case kit::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    // Reached only for a value that none of the enum's cases matches.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

namespace {

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them.
double luminance(const QColor& c) {
    // Undoes the sRGB gamma on each channel in 0..1, so the weighted sum below is linear light.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // Gives 1 for equal colours and 21 for white on black: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadable = 4.5;

} // namespace

QColor readableOn(const QColor& color, const QColor& background) {
    if (!color.isValid() || !background.isValid() || contrast(color, background) >= kReadable) return color;
    // Backgrounds darker than 0.18 in luminance push the colour toward white, others push it
    // toward black.
    const bool lighten = luminance(background) < 0.18;
    QColor c = color.toHsl();
    // Twenty steps of 0.05 cover the whole lightness range, so the loop ends by white or black at
    // the latest, even if 4.5 is never reached.
    for (int step = 0; step < 20 && contrast(c, background) < kReadable; ++step) {
        const double l = c.lightnessF();
        c.setHslF(c.hslHueF(), c.hslSaturationF(), lighten ? std::min(1.0, l + 0.05) : std::max(0.0, l - 0.05));
    }
    return c.toRgb();
}

QColor totalsFill(const QPalette& palette) {
    const QColor h = palette.color(QPalette::Highlight), base = palette.color(QPalette::Base);
    // With a highlight of pure blue on a white base this gives (0.65, 0.65, 1.0).
    constexpr double kShare = 0.35; // of the highlight
    return QColor::fromRgbF(float(h.redF() * kShare + base.redF() * (1 - kShare)),
                            float(h.greenF() * kShare + base.greenF() * (1 - kShare)),
                            float(h.blueF() * kShare + base.blueF() * (1 - kShare)));
}

QColor textOn(const QPalette& palette, const QColor& fill) {
    const QColor text = palette.color(QPalette::Text), highlighted = palette.color(QPalette::HighlightedText);
    // On a tie the palette's ordinary text colour wins.
    return contrast(text, fill) >= contrast(highlighted, fill) ? text : highlighted;
}

void applyStyle(QWidget* widget, const kit::Style& style) {
    // Only the roles and font attributes the style names are set; the rest
    // stays inherited from the parent. A text colour is made readable on
    // the background it is drawn on, the style's own or the desktop's.
    QPalette pal;
    const QColor fg = colorByName(style.color);
    const QColor bg = colorByName(style.background);
    if (fg.isValid()) {
        const QPalette& desktop = QApplication::palette(widget);
        auto on = [&](QPalette::ColorRole role) { return readableOn(fg, bg.isValid() ? bg : desktop.color(role)); };
        pal.setColor(QPalette::WindowText, on(QPalette::Window));
        pal.setColor(QPalette::Text, on(QPalette::Base));
        pal.setColor(QPalette::ButtonText, on(QPalette::Button));
    }
    if (bg.isValid()) {
        pal.setColor(QPalette::Window, bg);
        pal.setColor(QPalette::Base, bg);
        pal.setColor(QPalette::Button, bg);
    }
    // Without a background of its own the widget lets its parent's background show through.
    widget->setAutoFillBackground(bg.isValid());
    widget->setPalette(pal);

    QFont font;
    // A resolve mask of zero marks every attribute as unset, so attributes not set below stay
    // inherited.
    font.setResolveMask(0);
    if (style.bold) font.setBold(true);
    if (style.pointSize > 0) font.setPointSize(style.pointSize);
    widget->setFont(font);
}

void showReadOnly(QWidget* widget, bool readOnly, const kit::Style& style) {
    if (colorByName(style.background).isValid()) return;
    QPalette pal = widget->palette();
    const QPalette& normal = QApplication::palette(widget);
    const QColor wanted = readOnly ? normal.color(QPalette::Window) : normal.color(QPalette::Base);
    // Nothing changes when the base is already explicitly set to the wanted colour.
    if (pal.color(QPalette::Active, QPalette::Base) == wanted && pal.isBrushSet(QPalette::Active, QPalette::Base))
        return;
    pal.setColor(QPalette::Base, wanted);
    widget->setPalette(pal);
}

} // namespace ui
