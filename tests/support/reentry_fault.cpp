// Linked into every test program: a statement started on a connection while
// the engine is inside a callback of another statement ends the test program
// as a fault, so no test passes over it.

#include "db/reentry.h"

namespace {
const bool reentryIsFault = [] {
    db::setReentryIsFault(true);
    return true;
}();
} // namespace
