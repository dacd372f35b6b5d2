#include "kit/chartexport.h"

#include "kit/atomic_file.h"

#include <QDir>
#include <QFileInfo>

namespace kit {

QString withChartExtension(const QString& name, ChartFormat format) {
    const QString ext = format == ChartFormat::Png ? QStringLiteral(".png") : QStringLiteral(".pdf");
    if (name.endsWith(ext, Qt::CaseInsensitive)) return name;
    return name + ext;
}

bool exportChart(Shell& shell, const Chart& chart, const QString& defaultName) {
    FileDialog dialog;
    dialog.title = QStringLiteral("导出图表");
    dialog.defaultName = defaultName;
    dialog.filters = {{QStringLiteral("PNG"), QStringLiteral("*.PNG")}, {QStringLiteral("PDF"), QStringLiteral("*.PDF")}};
    // The dialog sees the name as typed; the file written carries the type's
    // extension, so the question about replacing it is asked here.
    dialog.confirmOverwrite = false;
    QString path;
    ChartFormat format = ChartFormat::Png;
    for (;;) {
        const auto choice = shell.saveFile(dialog);
        if (!choice || choice->path.isEmpty()) return false;
        format = choice->filter == 1 ? ChartFormat::Pdf : ChartFormat::Png;
        path = withChartExtension(choice->path, format);
        if (!QFileInfo::exists(path) ||
            shell.message(QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(path).fileName()),
                          QStringLiteral("确认另存为"), Icon::Warning, Buttons::YesNo) == Answer::Yes)
            break;
        dialog.defaultName = choice->path;
        dialog.selectedFilter = choice->filter;
    }
    QString reason;
    const QByteArray bytes = shell.renderChart(chart, format, &reason);
    if (bytes.isEmpty() || !writeFileAtomically(path, bytes, &reason)) {
        shell.message(QStringLiteral("导出图表失败！\n文件：%1\n原因：%2").arg(QDir::toNativeSeparators(path), reason),
                      QStringLiteral("错误"), Icon::Error);
        return false;
    }
    shell.message(QStringLiteral("导出图表成功！"), QStringLiteral("提示"), Icon::Information);
    return true;
}

} // namespace kit
