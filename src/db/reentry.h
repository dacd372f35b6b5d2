#pragma once
// No statement may start on a connection while the engine is inside a call
// back into the program in the middle of another one (a progress dialog
// handling events while a long delete runs): the engine forbids touching
// the connection there.

#include "db/connection.h"

namespace db {

// Every statement starts here (prepared, stepped on, given back). Inside a
// callback it throws db::Error, or, with re-entry made a fault, ends the
// process at once with the story on standard error (every test program
// turns that on).
void guardEntry(const Connection& conn);
void setReentryIsFault(bool fault);
bool reentryIsFault();

// Whether the engine is inside a callback on the connection.
bool insideCallback(const Connection& conn);

// Marks the connection as inside a callback for its lifetime.
class InsideCallback {
public:
    explicit InsideCallback(const Connection& conn);
    ~InsideCallback();
    InsideCallback(const InsideCallback&) = delete;
    InsideCallback& operator=(const InsideCallback&) = delete;

private:
    const Connection& conn_;
};

} // namespace db
