#pragma once
// The database-wide operations of 系统设置: restore, manual points clearing
// and initialisation (backup is in backup.h, history clearing is Tzhengli).
// Each changing operation first keeps the database as it was in backup/, so
// a wrong click can be undone by a restore.

#include "db/connection.h"
#include "kit/form.h"
#include "kit/shell.h"

#include <QDateTime>
#include <QString>

namespace app {

// <home>/backup/<yyyy-MM-dd_HH-mm-ss>_<what>.bak: the database as it was
// before an operation that cannot be undone, with progress (no 取消: the
// operation needs it). Returns whether it was written.
bool backupBefore(kit::Shell& shell, db::Connection& conn, const QString& home, const QString& what,
                  const QDateTime& now = QDateTime::currentDateTime());

// Says that the safety backup failed; the operation then does not run.
void reportBackupFailure(kit::Shell& shell);

// 数据恢复: asks, lets the operator choose a backup, checks that it opens
// with the program's key and holds every table, keeps the current database
// in backup/, closes the connection and renames a checked copy over the
// database file. Returns true when the database was replaced (the program
// must then end); on every refusal the connection is open on the database
// as it was.
bool restoreDatabase(kit::Form& host, db::Connection& conn, const QString& home);

// host runs the statements under its error handling (Form::attempt).
// 积分手动清零: two questions, then every member's points set to 0 in one
// transaction.
void clearAllPoints(kit::Form& host, db::Connection& conn, const QString& home);

// 数据初始化: one question, then only the administrator 0001 remains, in one
// transaction. Returns true when it was done (the program must then end).
bool initialiseDatabase(kit::Form& host, db::Connection& conn, const QString& home);

} // namespace app
