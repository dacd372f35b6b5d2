/*
 * Turns a database failure into a Chinese reason chosen by the engine's primary result code,
 * passing the message through where the program or a database rule wrote it. openFailureReason
 * first checks whether the database's folder can be written, and withReason appends the reason to
 * a screen message.
 */
#include "db/errorreason.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace db {

QString reasonOf(const Error& e) {
    // Checked before the switch: a trigger's refusal has primary code SQLITE_CONSTRAINT and would
    // otherwise get the generic conflict text.
    if (e.extendedCode() == SQLITE_CONSTRAINT_TRIGGER) return e.message();
    // Masking keeps the primary code, e.g. SQLITE_IOERR_READ (266) gives 10, SQLITE_IOERR.
    switch (e.code() & 0xff) {
    case SQLITE_OK:
        return e.message();
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间已满");
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return QStringLiteral("没有写入权限（文件或文件夹是只读的）");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开或建立文件（文件或文件夹不存在，或没有访问权限）");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏");
    case SQLITE_NOTADB:
        // The program's own finding (a table missing) says more than the
        // engine's "file is encrypted or is not a database".
        if (std::any_of(e.message().cbegin(), e.message().cend(), [](QChar c) { return c.unicode() > 127; }))
            return e.message();
        return QStringLiteral("文件不是本程序的数据库，或已损坏");
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘出错");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正被其他程序使用");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    case SQLITE_INTERRUPT:
        return QStringLiteral("操作已取消");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("数据与数据库中已有的记录冲突");
    case SQLITE_MISUSE:
        return e.message();
    default:
        return QStringLiteral("数据库出错");
    }
}

QString reasonOf(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return reasonOf(*error);
    return QString::fromUtf8(e.what());
}

QString openFailureReason(const Error& e, const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // Also unwritable when the folder is missing and its existing parent is read-only, since the
    // folder could not be made.
    const bool unwritable = (folder.exists() && !folder.isWritable()) ||
                            (!folder.exists() && QFileInfo(folder.absolutePath()).exists() &&
                             !QFileInfo(folder.absolutePath()).isWritable());
    // Only a code of exactly SQLITE_CANTOPEN, or the program's own failure, is recast as a
    // permission problem; other codes keep their own reason.
    if (unwritable && (e.code() == SQLITE_CANTOPEN || e.code() == 0)) return reasonOf(Error(e.message(), SQLITE_READONLY));
    return reasonOf(e);
}

QString withReason(const QString& text, const std::exception& e) {
    return text + QStringLiteral("\n原因：") + reasonOf(e);
}

} // namespace db
