#include "app/home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace app {

QString resolveHome(const QStringList& arguments, const QString& executableDir) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QStringLiteral("--home") && i + 1 < arguments.size()) return QDir(arguments[i + 1]).absolutePath();
        if (a.startsWith(QStringLiteral("--home="))) return QDir(a.mid(7)).absolutePath();
    }
    const QString env = qEnvironmentVariable("KORVANA_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    // Installed, the executable's folder is shared by every user and holds
    // other programs; root could write there, but a database in /usr/bin is
    // no one's intention. So an installed layout counts as not writable.
    if (!sharedDataFolder(executableDir).isEmpty() || !folderIsWritable(executableDir)) return userDataHome();
    return QDir(executableDir).absolutePath();
}

QString userDataHome() {
    // A relative XDG_DATA_HOME is ignored, as the desktop itself ignores it.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                             ? xdg
                             : QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("korvana")));
}

bool folderIsWritable(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".korvana-write-probe-XXXXXX")));
    return probe.open(); // removed again when the probe goes
}

QString sharedDataFolder(const QString& executableDir) {
    if (executableDir.isEmpty()) return {};
    const QString folder = QDir::cleanPath(QDir(executableDir).filePath(QStringLiteral("../share/korvana")));
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString defaultBackgroundPath(const QString& home) { return QDir(home).filePath(QStringLiteral("image/001.jpg")); }

void seedHomeFiles(const QString& home, const QString& dataFolder) {
    const QDir dir(home);
    // Each file's place in the home is also its place in the shared data folder.
    const std::pair<const char*, const char*> files[] = {
        {":/seed/001.jpg", "image/001.jpg"},
        {":/seed/help.html", "help.html"},
    };
    for (const auto& [resource, target] : files) {
        const QString name = QString::fromUtf8(target);
        const QString path = dir.filePath(name);
        if (QFileInfo::exists(path)) continue;
        QString source = QString::fromUtf8(resource);
        if (!dataFolder.isEmpty() && QFileInfo::exists(QDir(dataFolder).filePath(name)))
            source = QDir(dataFolder).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(source, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

void seedHomeFiles(const QString& home) {
    // Without an application object (a test of the logic) there is no
    // executable folder to look beside.
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    seedHomeFiles(home, sharedDataFolder(exeDir));
}

} // namespace app
