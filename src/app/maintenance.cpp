#include "app/maintenance.h"
#include "app/backup.h"
#include "app/longwork.h"

#include "db/error.h"
#include "db/errorreason.h"
#include "db/schemacheck.h"
#include "db/schema.h"
#include "kit/failurelog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace app {

namespace {

const QString kInfo = QStringLiteral("提示");

bool okTo(kit::Shell& shell, const QString& text, const QString& caption,
          kit::DefaultButton defaultButton = kit::DefaultButton::First) {
    return shell.message(text, caption, kit::Icon::Question, kit::Buttons::OkCancel, defaultButton) == kit::Answer::Ok;
}

// What cannot be undone is not done by an Enter pressed out of habit.
constexpr kit::DefaultButton kSafeDefault = kit::DefaultButton::Second;

void removeSqliteFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

// Copies the chosen file to temp and proves the copy is one of ours: it
// opens with the key, holds the program's own schema and nothing else, and
// every page of it is sound. The copy, not the chosen file, is opened, so a
// backup is never written to. Throws db::Error.
void prepareCheckedCopy(kit::Shell& shell, const QString& chosen, const QString& temp) {
    removeSqliteFiles(temp);
    const auto progress =
        shell.beginProgress(QStringLiteral("数据恢复"), QStringLiteral("正在检查备份文件，请稍候……"), true);
    qint64 size = 0;
    db::copyFileChecked(chosen, temp, [&](qint64 done, qint64 total) {
        size = total;
        return progress->step(done, total);
    });

    db::Connection check;
    check.open(temp, db::databaseKey(), false, db::tableNames());
    db::checkOwnSchema(check);
    // One self-contained file again, as a database at rest is.
    check.execScript(QStringLiteral("PRAGMA journal_mode=DELETE;"));
    db::checkIntegrity(check.handle(), [&] { return progress->step(size, size); });
    check.close();
}

} // namespace

bool backupBefore(kit::Shell& shell, db::Connection& conn, const QString& home, const QString& what, QString* reason,
                  const QDateTime& now) {
    const QString path = QDir(home).filePath(
        QStringLiteral("backup/%1_%2.bak").arg(now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")), what));
    try {
        QDir(home).mkpath(QStringLiteral("backup"));
        removeUnfinishedBackups(QFileInfo(path).absolutePath());
        backupWithProgress(shell, conn, path, false);
        return true;
    } catch (const db::Error& e) {
        kit::logFailure(QStringLiteral("备份 %1").arg(path), e.message());
        if (reason) *reason = db::reasonOf(e);
        return false;
    }
}

void reportBackupFailure(kit::Shell& shell, const QString& reason) {
    shell.message(QStringLiteral("备份数据失败，请重试！\n原因：") + reason, QStringLiteral("错误"), kit::Icon::Error);
}

bool restoreDatabase(kit::Form& host, db::Connection& conn, const QString& home) {
    kit::Shell& shell = host.shell();
    if (!okTo(shell, QStringLiteral("数据库恢复将要覆盖原来数据库中所有的数据，继续吗？"), QStringLiteral("数据恢复")))
        return false;
    kit::FileDialog dialog;
    dialog.filters = {{QStringLiteral("BAK文件"), QStringLiteral("*.BAK")},
                      {QStringLiteral("所有文件"), QStringLiteral("*.*")}};
    dialog.folder = QDir(home).filePath(QStringLiteral("backup"));
    const auto choice = shell.openFile(dialog);
    if (!choice || choice->path.isEmpty()) return false;

    const QString database = db::databasePath(home);
    const QString temp = database + QStringLiteral(".restore");
    // why goes to the log; the operator reads reason.
    auto refuse = [&](const QString& why, const QString& reason) {
        kit::logFailure(QStringLiteral("恢复 %1").arg(choice->path), why);
        removeSqliteFiles(temp);
        shell.message(QStringLiteral("恢复数据失败，请重试！!\n原因：") + reason, QStringLiteral("错误"),
                      kit::Icon::Error);
        return false;
    };
    // The database in use is no backup: its latest saves may still be in
    // its write-ahead log.
    if (QFileInfo(choice->path).canonicalFilePath() == QFileInfo(database).canonicalFilePath()) {
        const QString why = QStringLiteral("选择的是正在使用的数据库文件");
        return refuse(why, why);
    }
    try {
        prepareCheckedCopy(shell, choice->path, temp);
    } catch (const db::Cancelled&) {
        removeSqliteFiles(temp); // the operator stopped it: nothing changed
        return false;
    } catch (const db::Error& e) {
        return refuse(e.message(), db::reasonOf(e));
    }
    QString reason;
    if (!backupBefore(shell, conn, home, QStringLiteral("恢复前"), &reason))
        return refuse(QStringLiteral("当前数据库的备份失败"), QStringLiteral("当前数据库的备份失败：") + reason);

    // The last connection's close folds the write-ahead log into the file;
    // a log left beside the new file would be replayed into it.
    conn.close();
    QFile::remove(database + QStringLiteral("-wal"));
    QFile::remove(database + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(database).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        try {
            conn.open(database, db::databaseKey(), false, db::tableNames());
        } catch (const db::Error& e) {
            kit::logFailure(QStringLiteral("恢复失败后重新打开数据库"), e.message());
        }
        return refuse(QStringLiteral("无法替换数据库文件：") + why, QStringLiteral("无法替换数据库文件"));
    }
    shell.message(QStringLiteral("恢复数据成功！请重新运行软件继续使用！"), kInfo, kit::Icon::Information);
    return true;
}

void clearAllPoints(kit::Form& host, db::Connection& conn, const QString& home) {
    kit::Shell& shell = host.shell();
    if (shell.message(QStringLiteral("确实进行积分手动清零？"), QStringLiteral("清零询问"), kit::Icon::Question,
                      kit::Buttons::YesNo, kSafeDefault) != kit::Answer::Yes)
        return;
    if (!okTo(shell,
              QStringLiteral("确实进行积分手动清零？该操作将使全部会员的积分变为0，该操作不可恢复！请谨慎操作！"),
              QStringLiteral("清零提示"), kSafeDefault))
        return;
    QString reason;
    if (!backupBefore(shell, conn, home, QStringLiteral("积分清零前"), &reason))
        return reportBackupFailure(shell, reason);
    if (runWithProgress(host, conn, QStringLiteral("积分手动清零"), QStringLiteral("正在清零会员积分，请稍候……"), [&] {
            db::Transaction tx(conn);
            conn.exec(QStringLiteral("update 会员卡信息 set 积分=0"));
            tx.commit();
        }) != WorkOutcome::Done)
        return;
    shell.message(QStringLiteral("积分手动清零成功！"), QStringLiteral("提示！"), kit::Icon::Information);
}

bool initialiseDatabase(kit::Form& host, db::Connection& conn, const QString& home) {
    kit::Shell& shell = host.shell();
    if (!okTo(shell, QStringLiteral("确实进行数据初始化？该操作将清空数据库的全部内容，该操作不可恢复！请谨慎操作！"),
              QStringLiteral("数据初始化"), kSafeDefault))
        return false;
    QString reason;
    if (!backupBefore(shell, conn, home, QStringLiteral("初始化前"), &reason)) {
        reportBackupFailure(shell, reason);
        return false;
    }
    if (runWithProgress(host, conn, QStringLiteral("数据初始化"), QStringLiteral("正在清空数据，请稍候……"), [&] {
            db::Transaction tx(conn);
            db::initialiseData(conn);
            tx.commit();
        }) != WorkOutcome::Done)
        return false;
    shell.message(QStringLiteral("初始化成功！请重新启动软件！"), kInfo, kit::Icon::Information);
    return true;
}

} // namespace app
