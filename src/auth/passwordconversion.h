#pragma once
// Start-up's step before the login: every 密码 of 操作员 still stored as
// typed (an older installation, a new one's administrator with no
// password, an operator row written by hand) is replaced by its hash, all
// in one transaction, so the login only ever compares hashes.

#include "db/connection.h"

namespace auth {

// Throws db::Error when the database refuses the writes; nothing is then
// converted.
void convertStoredPasswords(db::Connection& conn);

} // namespace auth
