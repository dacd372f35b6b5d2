#include "db/progresswatch.h"

#include "db/reentry.h"

#include <sqlite3.h>

namespace db {

namespace {
// Engine steps between two checks: a few milliseconds of work.
constexpr int kStepsPerCheck = 1000;
} // namespace

ProgressWatch::ProgressWatch(Connection& conn, std::function<bool()> check) : conn_(conn), check_(std::move(check)) {
    if (conn_.handle()) sqlite3_progress_handler(conn_.handle(), kStepsPerCheck, &ProgressWatch::onSteps, this);
}

ProgressWatch::~ProgressWatch() {
    if (conn_.handle()) sqlite3_progress_handler(conn_.handle(), 0, nullptr, nullptr);
}

int ProgressWatch::onSteps(void* self) {
    auto* watch = static_cast<ProgressWatch*>(self);
    // The check may handle events (a progress dialog); no statement may
    // start on the connection meanwhile (db::guardEntry).
    const InsideCallback inside(watch->conn_);
    if (!watch->stopped_ && !watch->check_()) watch->stopped_ = true;
    return watch->stopped_ ? 1 : 0;
}

} // namespace db
