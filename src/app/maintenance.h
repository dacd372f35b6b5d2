#pragma once
// The database-wide operations of 系统设置: restore, manual points clearing
// and initialisation (backup is in backup.h, history clearing is Tzhengli).
// Each changing operation first keeps the database as it was in backup/, so
// a wrong click can be undone by a restore.

#include "db/connection.h"
#include "kit/form.h"
#include "kit/shell.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace app {

// The day's automatic backup (backup.h), with a failure's reason, in
// Chinese, in reason.
bool automaticBackup(kit::Shell& shell, db::Connection& conn, const QString& home, const QDate& day,
                     QString* reason);

// A backup killed half-way leaves "<name>.bak.part" (and its journal files)
// in the folder of the program's backups; each backup there removes them
// before it starts.
void removeUnfinishedBackups(const QString& folder);

// <home>/backup/<yyyy-MM-dd_HH-mm-ss>_<what>.bak: the database as it was
// before an operation that cannot be undone, with progress (no 取消: the
// operation needs it). Returns whether it was written; a failure's reason,
// in Chinese, goes to reason.
bool backupBefore(kit::Shell& shell, db::Connection& conn, const QString& home, const QString& what,
                  QString* reason = nullptr, const QDateTime& now = QDateTime::currentDateTime());

// Says that the safety backup failed, and why; the operation then does not run.
void reportBackupFailure(kit::Shell& shell, const QString& reason);

// 数据恢复: asks, lets the operator choose a backup, checks a copy of it (it
// opens with the program's key, holds the program's own schema and nothing
// else, and every page of it is sound), keeps the current database in
// backup/, closes the connection and renames the checked copy over the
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
