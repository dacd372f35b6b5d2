#pragma once
// Watches the statements a connection runs: every few thousand engine steps
// the check is called, and when it returns false the running statement stops
// with SQLITE_INTERRUPT (the transaction around it then rolls back). Used to
// show progress, and offer 取消, during one long statement such as a delete
// of millions of rows.

#include "db/connection.h"

#include <functional>

namespace db {

class ProgressWatch {
public:
    ProgressWatch(Connection& conn, std::function<bool()> check);
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // Whether the check asked to stop (the failure that followed is a cancel).
    bool stopped() const { return stopped_; }

private:
    static int onSteps(void* self);
    Connection& conn_;
    std::function<bool()> check_;
    bool stopped_ = false;
};

} // namespace db
