#pragma once
// One database-wide change (a transaction over millions of rows) run with a
// progress dialog and 取消: a cancel stops the running statement and the
// transaction rolls back, so nothing is half-done.

#include "db/connection.h"
#include "kit/form.h"

#include <QString>
#include <functional>

namespace app {

enum class WorkOutcome { Done, Cancelled, Failed };

// Runs work (which opens and commits its own transaction) with the progress
// shown. A failure is shown, as Form::attempt shows it, once the progress
// dialog has closed; a cancel shows nothing.
WorkOutcome runWithProgress(kit::Form& host, db::Connection& conn, const QString& title, const QString& label,
                            const std::function<void()>& work);

} // namespace app
