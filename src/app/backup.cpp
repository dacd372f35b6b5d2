/*
 * Writes backups of the live database: a dated automatic one in the home's backup folder, and a
 * manual one under a name the operator picks. Both go through backupWithProgress, which passes the
 * connection's backup progress to a shell progress dialog and lets its step answer decide whether
 * to go on. Before writing, the automatic path makes the backup folder and removes leftover .part
 * files from earlier unfinished backups. The automatic path logs a db::Error and returns false
 * with an optional reason; the manual path logs it and reports it in a message.
 */
#include "app/backup.h"
#include "app/maintenance.h"

#include "db/error.h"
#include "db/errorreason.h"
#include "db/schema.h"
#include "kit/failurelog.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>

namespace app {

QString automaticBackupPath(const QString& home, const QDate& day) {
    // yyyy-MM-dd is zero-padded, so a directory listing of the backup folder sorts these files by
    // day.
    return QDir(home).filePath(QStringLiteral("backup/") + day.toString(QStringLiteral("yyyy-MM-dd")) +
                               QStringLiteral(".bak"));
}

void removeUnfinishedBackups(const QString& folder) {
    const QDir dir(folder);
    const QStringList patterns = {QStringLiteral("*.part"), QStringLiteral("*.part-journal"),
                                  QStringLiteral("*.part-wal"), QStringLiteral("*.part-shm")};
    // The patterns cover a .part file and its journal, wal and shm side files; QDir::Hidden also
    // removes names that start with a dot.
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden)) QFile::remove(dir.filePath(name));
}

void backupWithProgress(kit::Shell& shell, db::Connection& conn, const QString& path, bool cancellable) {
    const auto progress = shell.beginProgress(QStringLiteral("数据备份"), QStringLiteral("正在备份数据，请稍候……"), cancellable);
    // The progress object lives until this function returns, so the dialog closes only when
    // backupTo has finished or thrown.
    conn.backupTo(path, db::databaseKey(), [&](qint64 done, qint64 total) { return progress->step(done, total); });
}

bool automaticBackup(kit::Shell& shell, db::Connection& conn, const QString& home, const QDate& day) {
    return automaticBackup(shell, conn, home, day, nullptr);
}

// reason may be null, as it is from the four-argument overload; then the failure is only logged.
bool automaticBackup(kit::Shell& shell, db::Connection& conn, const QString& home, const QDate& day,
                     QString* reason) {
    const QString path = automaticBackupPath(home, day);
    try {
        QDir(home).mkpath(QStringLiteral("backup"));
        removeUnfinishedBackups(QFileInfo(path).absolutePath());
        // The program is closing: a half-made backup is no use to anyone.
        backupWithProgress(shell, conn, path, false);
        return true;
    } catch (const db::Error& e) {
        kit::logFailure(QStringLiteral("自动备份 %1").arg(path), e.message());
        if (reason) *reason = db::reasonOf(e);
        return false;
    }
}

void ManualBackup::run(kit::Shell& shell, db::Connection& conn) {
    kit::FileDialog dialog;
    dialog.defaultName = proposedName_;
    // An absolute proposed name carries its own folder, so the home's backup folder is only used
    // for a bare name.
    if (QFileInfo(proposedName_).isRelative()) dialog.folder = folder;
    dialog.filters = {{QStringLiteral("BAK文件"), QStringLiteral("*.BAK")},
                      {QStringLiteral("所有文件"), QStringLiteral("*.*")}};
    // The file written is the chosen path plus .bak, not the path the dialog would check for an
    // overwrite.
    dialog.confirmOverwrite = false;
    const auto choice = shell.saveFile(dialog);
    if (!choice || choice->path.isEmpty()) return;
    // The name is kept before the backup runs, so it is proposed next time even if this backup
    // fails or is cancelled.
    proposedName_ = choice->path;
    try {
        // The suffix is always added, so choosing x.BAK writes x.BAK.bak.
        backupWithProgress(shell, conn, choice->path + QStringLiteral(".bak"), true);
        shell.message(QStringLiteral("备份数据成功！"), QStringLiteral("提示"), kit::Icon::Information);
    } catch (const db::Cancelled&) {
        // The operator stopped it; no file was left.
    } catch (const db::Error& e) {
        kit::logFailure(QStringLiteral("手动备份 %1.bak").arg(choice->path), e.message());
        shell.message(db::withReason(QStringLiteral("备份数据失败，请重试！"), e), QStringLiteral("错误"),
                      kit::Icon::Error);
    }
}

} // namespace app
