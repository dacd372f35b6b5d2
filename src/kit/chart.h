#pragma once
// A chart the renderer draws: bars, a line or a pie over named series of
// values, one value per category. The form fills it; the Qt layer draws it
// and, through the Shell, renders it into a PNG picture or a PDF page.

#include "kit/control.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kit {

struct ChartSeries {
    QString name;
    std::vector<double> values; // one per category
};

class Chart : public Control {
public:
    enum class Kind {
        Bar,  // grouped bars, one group per category
        Line, // a line per series over the categories
        Pie,  // the first series, one slice per category
    };

    void accept(ControlVisitor& visitor) override { visitor.visit(*this); }
    Chart(Form& form, QString name, Kind kind, QString title = {});
    bool focusable() const override { return false; }

    Kind kind() const { return kind_; }
    const QString& title() const { return title_; }
    void setTitle(const QString& title);

    // A line whose categories are dates ("yyyy-MM-dd", optionally followed by
    // " HH:mm:ss") is drawn over a time axis, as steps: the value holds
    // from one date to the next.
    bool timeAxis = false;
    // Caption of the value axis (bars and lines).
    QString valueCaption;

    const QStringList& categories() const { return categories_; }
    const std::vector<ChartSeries>& series() const { return series_; }
    // Replaces the data; a series with fewer values than categories is
    // padded with zeros.
    void setData(QStringList categories, std::vector<ChartSeries> series);
    void clearData() { setData({}, {}); }

private:
    Kind kind_;
    QString title_;
    QStringList categories_;
    std::vector<ChartSeries> series_;
};

// How a chart is written to a file.
enum class ChartFormat { Png, Pdf };

} // namespace kit
