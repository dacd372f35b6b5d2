#pragma once
// The schema and starting rows of a new installation.

#include "db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {

// The built-in key that protects the database file.
QByteArray databaseKey();

// The eleven tables, in the order the program documents them.
QStringList tableNames();

// Creates the eleven tables and their indexes on an empty database.
void createSchema(Connection& conn);

// Whether the database lacks one of the indexes added since the first
// databases were made.
bool laterIndexesMissing(Connection& conn);
// Creates, in one transaction, the indexes that databases made by earlier
// versions lack; those that exist are left as they are.
void ensureIndexes(Connection& conn);

// Whether the journal's numbers lack the unique index that keeps two saves
// from storing one number (databases made by earlier versions).
bool uniqueJournalNumbersMissing(Connection& conn);
// Adds that index, in one transaction, when no number is stored twice;
// otherwise changes nothing and returns the numbers stored more than once
// (at most 21: enough to name them and say there are more).
QStringList makeJournalNumbersUnique(Connection& conn);

// Leaves the starting rows of a new installation: operator "0001"
// "系统管理员" with every flag and no password, and the rules row 否/1.
// The other tables are emptied.
void initialiseData(Connection& conn);

// Whether a column of the schema holds yes/no values (stored as 0/1).
bool isYesNoColumn(const QString& column);

// <home>/database/database.db
QString databasePath(const QString& home);

// When <home>/database/database.db does not exist: creates the folders
// database/, backup/ and image/ and a new keyed database with the schema and
// the starting rows. Returns true when it created one. Throws db::Error.
bool createInstallationIfMissing(const QString& home);

// Whether <home>/database/ holds nothing but what an interrupted creation of
// a new installation leaves (database.db.new and its journal files), so that
// the next start may clean it and install again.
bool isUnfinishedInstallation(const QString& home);

} // namespace db
