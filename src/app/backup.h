#pragma once
// Backups of the live database: consistent keyed snapshots, never raw copies.

#include "db/connection.h"
#include "kit/shell.h"

#include <QDate>
#include <QString>

namespace app {

// <home>/backup/<yyyy-MM-dd>.bak
QString automaticBackupPath(const QString& home, const QDate& day);

// Writes a consistent keyed copy of the live database to path, with a
// progress dialog when it takes a while (取消 only when cancellable). Throws
// db::Error, db::Cancelled when the operator cancelled; no file is left then.
void backupWithProgress(kit::Shell& shell, db::Connection& conn, const QString& path, bool cancellable);

// The day's automatic backup, replacing an earlier one of the same day. The
// folder backup/ is created when missing. Returns whether it was written
// (a failure is logged).
bool automaticBackup(kit::Shell& shell, db::Connection& conn, const QString& home, const QDate& day);

// The manual backup behind 系统设置 › 数据备份: asks for a file name (the
// start date the first time, then the name chosen last), writes the chosen
// name followed by ".bak", and says whether it worked.
class ManualBackup {
public:
    explicit ManualBackup(QString firstName) : proposedName_(std::move(firstName)) {}
    void run(kit::Shell& shell, db::Connection& conn);
    const QString& proposedName() const { return proposedName_; }
    // Where the dialog opens while the proposed name is a bare file name:
    // the home's backup folder.
    QString folder;

private:
    QString proposedName_;
};

} // namespace app
