/*
 * Runs a long database change under a cancellable progress dialog, with a ProgressWatch checking
 * that dialog while statements run. Any exception is caught inside the inner block, so the dialog
 * and watch are gone before the outcome is decided. An exception that arrives after the watch has
 * stopped counts as a cancel.
 */
#include "app/longwork.h"

#include "db/progresswatch.h"
#include "kit/shell.h"

#include <exception>

namespace app {

WorkOutcome runWithProgress(kit::Form& host, db::Connection& conn, const QString& title, const QString& label,
                            const std::function<void()>& work) {
    std::exception_ptr failure;
    bool cancelled = false;
    {
        const auto progress = host.shell().beginProgress(title, label, true);
        db::ProgressWatch watch(conn, [&] { return progress->step(0, 0); });
        try {
            work();
        } catch (...) {
            if (watch.stopped())
                cancelled = true;
            else
                failure = std::current_exception();
        }
    }
    if (cancelled) return WorkOutcome::Cancelled;
    if (failure) {
        // Rethrowing inside attempt lets the form report the failure in its usual way.
        host.attempt([&] { std::rethrow_exception(failure); });
        return WorkOutcome::Failed;
    }
    return WorkOutcome::Done;
}

} // namespace app
