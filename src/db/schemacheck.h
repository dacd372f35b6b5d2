#pragma once
// Whether a database file is one of the program's own and undamaged: what a
// backup and a restore check on their copy before it replaces anything.

#include "db/connection.h"

#include <functional>

struct sqlite3;

namespace db {

// The engine's quick check of every page and tree of an open database
// (goOn may stop it: db::Cancelled). A damaged file throws db::Error with
// code SQLITE_CORRUPT and the engine's first finding.
void checkIntegrity(sqlite3* db, const std::function<bool()>& goOn = {});

// Whether an open database holds exactly the program's own schema: every
// table with the program's columns, the indexes the program needs (those a
// start builds when missing may be missing), and no table, index, trigger or
// view the program does not make. A database of a later version (a higher
// user_version) is refused with its own message. Throws db::Error whose
// message says why, in Chinese.
void checkOwnSchema(Connection& conn);

} // namespace db
