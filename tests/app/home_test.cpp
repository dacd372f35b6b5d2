// Where the home folder is when none is given, and what a new home gets.

#include "app/home.h"
#include "qt_print.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sys/stat.h>

using testing_support::TempHome;

namespace {

// Sets an environment variable (or removes it) for one scope.
class EnvVar {
public:
    // Saves the current value before changing anything, so the destructor can put back exactly
    // what was there, including "not set at all".
    EnvVar(const char* name, std::optional<QString> value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) saved_ = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    // Restores the saved value, or unsets the variable if it was unset before. Objects made later
    // are destroyed first, so nested EnvVar objects for one name unwind in the right order.
    ~EnvVar() {
        if (saved_)
            qputenv(name_, saved_->toUtf8());
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The string literals used here
    // do.
    const char* name_;
    std::optional<QString> saved_;
};

// Creates the parent folders first, so nested paths such as image/001.jpg can be written into an
// empty home. An ASSERT failure here returns from this helper only; the test goes on, with the
// failure already recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// bytes.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether this process is let past a folder's permission bits (root is).
bool permissionsAreEnforced(const QString& readOnlyFolder) {
    // Tries to create a probe file in the folder. If opening fails, the bits hold and the answer
    // is true. If it opens, the probe is removed so the folder is left as it was.
    QFile f(QDir(readOnlyFolder).filePath(QStringLiteral("probe")));
    if (!f.open(QIODevice::WriteOnly)) return true;
    f.remove();
    return false;
}

} // namespace

// Each case sets KORVANA_HOME and XDG_DATA_HOME, gives arguments and an executable folder, and
// checks the chosen home. The expectations give the order: --home, then KORVANA_HOME, then a
// writable executable folder, then an absolute XDG_DATA_HOME, then HOME/.local/share.
TEST(Home, GivenFolderThenEnvironmentThenTheExecutablesFolderOrTheUsersDataFolder) {
    TempHome scratch;
    const QString build = scratch.file("build/src");    // a run from the build folder
    const QString prefix = scratch.file("usr");         // an installed program
    const QString readOnly = scratch.file("portable");  // a folder the user cannot write
    const QString userData = scratch.file("user/data"); // XDG_DATA_HOME
    const QString userHome = scratch.file("user/home"); // HOME
    // Every folder exists beforehand, so in each case only its own setting decides the result.
    for (const QString& d : {build, prefix + "/bin", prefix + "/share/korvana", readOnly, userData, userHome})
        ASSERT_TRUE(QDir().mkpath(d));
    // 0555 removes write permission for everyone, so the executable folder exists but is not
    // writable.
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    // Checked once, after the chmod. A process that can still write there cannot test the
    // read-only case.
    const bool enforced = permissionsAreEnforced(readOnly);

    struct Case {
        const char* what;
        QStringList arguments;
        // std::nullopt means the variable is unset for that case, unlike an empty or relative
        // value.
        std::optional<QString> korvanaHome, xdgDataHome;
        QString executableDir, expected;
        bool needsEnforcedPermissions = false;
    };
    const QString installed = prefix + "/bin";
    const QString dotLocal = userHome + "/.local/share/korvana";
    const Case cases[] = {
        {"the build folder stays the home", {"korvana"}, {}, userData, build, build},
        {"an installed program uses XDG_DATA_HOME", {"korvana"}, {}, userData, installed, userData + "/korvana"},
        {"without XDG_DATA_HOME, ~/.local/share", {"korvana"}, {}, {}, installed, dotLocal},
        {"a relative XDG_DATA_HOME is ignored", {"korvana"}, {}, QString("rel/data"), installed, dotLocal},
        {"a folder that cannot be written", {"korvana"}, {}, userData, readOnly, userData + "/korvana", true},
        {"a folder that does not exist", {"korvana"}, {}, userData, scratch.file("gone"), userData + "/korvana"},
        {"KORVANA_HOME wins", {"korvana"}, QString("/srv/shop"), userData, installed, "/srv/shop"},
        {"--home wins", {"korvana", "--home", "/tmp/h"}, QString("/srv/shop"), userData, installed, "/tmp/h"},
        {"--home= wins", {"korvana", "--home=/tmp/h2"}, QString("/srv/shop"), userData, build, "/tmp/h2"},
    };
    // HOME lives for the whole loop and is restored when the test ends. The two per-case variables
    // below are made anew in each iteration.
    const EnvVar home("HOME", userHome);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the read-only-folder case needs the bits to hold. The other cases still run as
        // root.
        if (c.needsEnforcedPermissions && !enforced) {
            // Root writes through any permission bits: this case cannot be made here.
            std::printf("skipped (permissions not enforced for this user): %s\n", c.what);
            continue;
        }
        // Both EnvVar objects are destroyed at the end of each iteration, so no case sees the
        // previous case's settings.
        const EnvVar korvanaHome("KORVANA_HOME", c.korvanaHome);
        const EnvVar xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(app::resolveHome(c.arguments, c.executableDir), c.expected);
    }
    ::chmod(QFile::encodeName(readOnly).constData(), 0755);
}

// Writability is proven by trying a write. The probe must not remain, and an empty or missing path
// reports false.
TEST(Home, WritabilityIsTriedAndLeavesNothingBehind) {
    TempHome folder;
    EXPECT_TRUE(app::folderIsWritable(folder.path()));
    // Hidden entries are included, so a leftover dot-file probe would also fail this check.
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_FALSE(app::folderIsWritable(folder.file("missing")));
    EXPECT_FALSE(app::folderIsWritable(QString()));
}

TEST(Home, ANewHomeGetsTheInstalledFilesElseTheBuiltInOnes) {
    TempHome data, installedHome, plainHome;
    writeFile(data.file("image/001.jpg"), "installed picture");
    // The installed folder lacks the help file: that one comes from the program.
    app::seedHomeFiles(installedHome.path(), data.path());
    // The installed data folder supplied the picture, so its bytes are copied over the built-in
    // one.
    EXPECT_EQ(readFile(installedHome.file("image/001.jpg")), "installed picture");
    // Reads the Qt resource directly. The ASSERT keeps the next comparison from passing on two
    // empty reads.
    const QByteArray builtInHelp = readFile(":/seed/help.html");
    ASSERT_FALSE(builtInHelp.isEmpty());
    EXPECT_EQ(readFile(installedHome.file("help.html")), builtInHelp);

    // An empty data folder means every file comes from the built-in resources.
    app::seedHomeFiles(plainHome.path(), QString());
    EXPECT_EQ(readFile(plainHome.file("image/001.jpg")), readFile(":/seed/001.jpg"));

    // A file the home already has is kept.
    writeFile(plainHome.file("help.html"), "the shop's own help");
    // The home already holds help.html, so seeding again from a data folder must not overwrite it.
    app::seedHomeFiles(plainHome.path(), data.path());
    EXPECT_EQ(readFile(plainHome.file("help.html")), "the shop's own help");
}

// Given prefix/bin, the shared folder is prefix/share/korvana, but only once that folder exists.
TEST(Home, TheSharedDataFolderIsTheInstalledOneBesideTheExecutable) {
    TempHome prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.file("bin")));
    // Only bin exists yet, so the result is empty.
    EXPECT_EQ(app::sharedDataFolder(prefix.file("bin")), QString());
    ASSERT_TRUE(QDir().mkpath(prefix.file("share/korvana")));
    EXPECT_EQ(app::sharedDataFolder(prefix.file("bin")), prefix.file("share/korvana"));
    // An empty executable folder gives an empty result rather than a path built from nothing.
    EXPECT_EQ(app::sharedDataFolder(QString()), QString());
}
