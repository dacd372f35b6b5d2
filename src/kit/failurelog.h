#pragma once
// Where the reasons behind short failure messages go. A message box says
// "备份数据失败，请重试！"; the engine's or the system's own reason is
// written here, to standard error and, once the program knows its home
// folder, to <home>/log/korvana.log (the old file kept as korvana.log.1 once
// it passes a megabyte). One log for the process, like standard error.

#include <QString>

namespace kit {

// Starts writing to <folder>/korvana.log as well; an empty folder stops it.
void setFailureLogFolder(const QString& folder);

// One line: the time, what failed and why.
void logFailure(const QString& what, const QString& reason);

} // namespace kit
