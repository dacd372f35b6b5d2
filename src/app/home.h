#pragma once
// The program's home folder: where the settings, database, backups and
// pictures live.

#include <QString>
#include <QStringList>

namespace app {

// "--home DIR" (or "--home=DIR") on the command line wins, then the
// environment variable KORVANA_HOME, then the executable's own folder. An
// installed program (one with its shared data folder beside it, see
// sharedDataFolder) and one whose folder cannot be written keep their data
// in the user's data folder instead (userDataHome).
QString resolveHome(const QStringList& arguments, const QString& executableDir);

// The home in the user's data folder: $XDG_DATA_HOME/korvana, else
// ~/.local/share/korvana.
QString userDataHome();

// Whether a file can be made in the folder: tried, not guessed from the
// permission bits (which say nothing about root, read-only mounts or ACLs).
bool folderIsWritable(const QString& folder);

// The folder of the files a new installation gets as laid out by the
// install, ../share/korvana from the executable's folder; empty when there
// is none (a run from the build folder).
QString sharedDataFolder(const QString& executableDir);

// The default background picture of a home: <home>/image/001.jpg.
QString defaultBackgroundPath(const QString& home);

// Puts the files a new installation ships with (the default background
// picture and the help file) into the home folder where they are missing:
// the copies in the shared data folder where that has them, else the ones
// built into the program.
void seedHomeFiles(const QString& home, const QString& dataFolder);
// The same from the shared data folder of the running executable.
void seedHomeFiles(const QString& home);

} // namespace app
