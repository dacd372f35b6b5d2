/*
 * Writes each failure line to standard error and, once a folder is set, appends it to korvana.log
 * there. The folder lives in one function-local static shared by the setter and every write.
 */
#include "kit/failurelog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace kit {

namespace {

constexpr qint64 kRotateSize = 1 << 20;

QString& logFolder() {
    static QString folder;
    return folder;
}

void appendToFile(const QByteArray& line) {
    const QString folder = logFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    const QString path = QDir(folder).filePath(QStringLiteral("korvana.log"));
    // Rotation is checked before each append, so the file may pass the limit by one line; the old
    // .1 is removed first because QFile::rename will not overwrite it.
    if (QFileInfo(path).size() > kRotateSize) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    QFile file(path);
    // A log that cannot be written must not add a failure of its own.
    if (file.open(QIODevice::Append)) file.write(line);
}

} // namespace

void setFailureLogFolder(const QString& folder) { logFolder() = folder; }

void logFailure(const QString& what, const QString& reason) {
    const QByteArray line = (QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + what +
                             QStringLiteral(": ") + reason + QLatin1Char('\n'))
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    appendToFile(line);
}

} // namespace kit
