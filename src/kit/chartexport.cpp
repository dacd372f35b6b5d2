/*
 * Exports a chart in three steps: chooseSaveFile asks for a path and gets the selected type's
 * extension added, the Shell renders the chart to bytes, and writeFileAtomically stores them. A
 * message reports success or the failure with its reason.
 */
#include "kit/chartexport.h"

#include "kit/atomic_file.h"
#include "kit/savechoice.h"

#include <QDir>

namespace kit {

QString withChartExtension(const QString& name, ChartFormat format) {
    const QString ext = format == ChartFormat::Png ? QStringLiteral(".png") : QStringLiteral(".pdf");
    // The check ignores case, so "a.PNG" stays as it is, while "a.pdf" saved as PNG becomes
    // "a.pdf.png".
    if (name.endsWith(ext, Qt::CaseInsensitive)) return name;
    return name + ext;
}

namespace {
// The dialog's types: PNG, then PDF.
ChartFormat chartFormatOf(int filter) { return filter == 1 ? ChartFormat::Pdf : ChartFormat::Png; }
} // namespace

bool exportChart(Shell& shell, const Chart& chart, const QString& defaultName) {
    FileDialog dialog;
    dialog.title = QStringLiteral("导出图表");
    dialog.defaultName = defaultName;
    dialog.filters = {{QStringLiteral("PNG"), QStringLiteral("*.PNG")}, {QStringLiteral("PDF"), QStringLiteral("*.PDF")}};
    const auto choice = chooseSaveFile(
        shell, dialog, [](const FileChoice& c) { return withChartExtension(c.path, chartFormatOf(c.filter)); });
    if (!choice) return false;
    const QString path = choice->path;
    // The format follows the chosen filter, not the name's extension: index 1 is PDF and any other
    // index is PNG.
    const ChartFormat format = chartFormatOf(choice->filter);
    QString reason;
    const QByteArray bytes = shell.renderChart(chart, format, &reason);
    // An empty rendering counts as a failure; the reason is whatever renderChart or the write
    // stored.
    if (bytes.isEmpty() || !writeFileAtomically(path, bytes, &reason)) {
        shell.message(QStringLiteral("导出图表失败！\n文件：%1\n原因：%2").arg(QDir::toNativeSeparators(path), reason),
                      QStringLiteral("错误"), Icon::Error);
        return false;
    }
    shell.message(QStringLiteral("导出图表成功！"), QStringLiteral("提示"), Icon::Information);
    return true;
}

} // namespace kit
