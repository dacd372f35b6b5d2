/*
 * Tracks which connections are inside an engine callback in a process-wide set. InsideCallback
 * fills the set for its scope, and guardEntry checks it before a statement starts, throwing
 * db::Error or, when the fault flag is set, aborting.
 */
#include "db/reentry.h"

#include "db/error.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace db {

namespace {

// Function-local statics make the flag start false and the set start empty on first use, whatever
// the order of static initialisation.
bool& faultFlag() {
    static bool fault = false;
    return fault;
}

// The connections inside a callback: one thread, and rarely more than one.
std::set<const Connection*>& inside() {
    static std::set<const Connection*> connections;
    return connections;
}

} // namespace

void setReentryIsFault(bool fault) { faultFlag() = fault; }

bool reentryIsFault() { return faultFlag(); }

bool insideCallback(const Connection& conn) { return inside().count(&conn) != 0; }

void guardEntry(const Connection& conn) {
    if (!insideCallback(conn)) return;
    if (reentryIsFault()) {
        std::fprintf(stderr, "FAULT: a statement started while the engine was inside a callback of another one\n");
        std::abort();
    }
    throw Error(QStringLiteral("数据库正在执行另一项操作，请稍候再试"), SQLITE_MISUSE, SQLITE_MISUSE);
}

InsideCallback::InsideCallback(const Connection& conn) : conn_(conn) { inside().insert(&conn_); }

InsideCallback::~InsideCallback() { inside().erase(&conn_); }

} // namespace db
