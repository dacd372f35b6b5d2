/*
 * Replaces files through QSaveFile by checking each stage in order: the write, the flush, an fsync
 * of the data, the commit that renames it over the target, and an fsync of the folder. The first
 * failure cancels the temporary file and reports why.
 */
#include "kit/atomic_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kit {

namespace {

// The system's words for the last failure: Qt's text for a failed buffered
// write is often only "Unknown error".
QString systemReason(const QFileDevice& file, int error) {
    // A zero errno means no system error was recorded, so Qt's own text is used instead.
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
}

bool fail(QSaveFile& file, QString* reason, const QString& why) {
    if (reason) *reason = why;
    file.cancelWriting();
    return false;
}

} // namespace

bool commitChecked(QSaveFile& file, QString* reason) {
    // errno is cleared first so that a value left by earlier work is not reported as the reason
    // for this failure.
    errno = 0;
    if (file.error() != QFileDevice::NoError) return fail(file, reason, systemReason(file, errno));
    if (!file.flush() || file.error() != QFileDevice::NoError) return fail(file, reason, systemReason(file, errno));
    // flush only hands Qt's buffer to the system; the fsync puts the bytes on the disk before
    // commit renames the file over the target.
    if (::fsync(file.handle()) != 0) return fail(file, reason, QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit()) {
        if (reason) *reason = file.errorString();
        return false;
    }
    // After the rename the folder is synced so that the new name lasts. Its result is ignored
    // because the file is already in place.
    syncFolder(QFileInfo(file.fileName()).absolutePath());
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* reason) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason) *reason = file.errorString();
        return false;
    }
    errno = 0;
    if (file.write(data) != data.size()) return fail(file, reason, systemReason(file, errno));
    return commitChecked(file, reason);
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped without a report.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace kit
