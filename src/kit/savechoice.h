#pragma once
// The save dialog of the export buttons, whose file gets the chosen type's
// extension after the dialog has closed.

#include "kit/shell.h"

#include <QString>
#include <functional>
#include <optional>

namespace kit {

// Opens the save dialog (its own replace question switched off: it sees the
// name as typed). The final path is made from the choice; when a file of
// that name exists the operator is asked whether to replace it, and No opens
// the dialog again with the name and type chosen. Nothing when the dialog is
// cancelled or the name left empty; otherwise the final path and the type.
std::optional<FileChoice> chooseSaveFile(Shell& shell, FileDialog dialog,
                                         const std::function<QString(const FileChoice&)>& finalPath);

} // namespace kit
