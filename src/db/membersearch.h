#pragma once
// The one member search, shared by the card lookups and the member list's
// quick search, so that both find the same members for the same text.

#include "db/query.h"

#include <QString>

namespace db {

// Opens the query on the members whose column (named by the program, never
// typed) contains the text as typed: "%", "_" and "\" match only
// themselves. columns is the select list ("*" for every column). The member
// table is read in windows of rowids, so that the first matches show at
// once and no step holds the window up for long.
void openMemberSearch(Query& query, const QString& columns, const QString& column, const QString& text);

} // namespace db
