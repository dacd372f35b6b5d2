/*
 * Runs the save dialog until the operator cancels, leaves the name empty, or accepts a final path
 * that is either free or that they agree to replace.
 */
#include "kit/savechoice.h"

#include <QFileInfo>

namespace kit {

std::optional<FileChoice> chooseSaveFile(Shell& shell, FileDialog dialog,
                                         const std::function<QString(const FileChoice&)>& finalPath) {
    dialog.confirmOverwrite = false;
    for (;;) {
        const auto choice = shell.saveFile(dialog);
        if (!choice || choice->path.isEmpty()) return std::nullopt;
        const QString path = finalPath(*choice);
        if (!QFileInfo::exists(path) ||
            shell.message(QStringLiteral("%1 已存在。\n要替换它吗？").arg(QFileInfo(path).fileName()),
                          QStringLiteral("确认另存为"), Icon::Warning, Buttons::YesNo) == Answer::Yes)
            return FileChoice{path, choice->filter};
        // The dialog reopens with the typed name and chosen type, so after No the operator only
        // has to change them.
        dialog.defaultName = choice->path;
        dialog.selectedFilter = choice->filter;
    }
}

} // namespace kit
