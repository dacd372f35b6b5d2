// Wires the real shell to the program and runs it.

#include "auth/tloginform.h"
#include "app/home.h"
#include "app/startup.h"
#include "screens/install_all.h"
#include "ui/fonts.h"
#include "ui/mainframe.h"
#include "ui/qtshell.h"
#include "ui/translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    ui::preferChineseWhenNoLanguageIsSet();
    QApplication application(argc, argv);
    QApplication::setApplicationName(kit::kProductTitle);
    QGuiApplication::setDesktopFileName(QStringLiteral(KORVANA_APP_ID));
    // The installed icon for the title bars and the task bar; none in a run
    // from the build folder, where no icon theme has it.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(KORVANA_APP_ID)));
    ui::installFonts();
    ui::installChineseTranslations();

    const QString home = app::resolveHome(QApplication::arguments(), QApplication::applicationDirPath());
    ui::QtShell shell;
    app::Program program(shell, home);
    program.login = [](app::Program& p) { return auth::runLogin(p.shell(), p.DM1(), p.mainWindow()); };
    switch (program.start()) {
    case app::Program::Outcome::Running:
        break;
    case app::Program::Outcome::AlreadyRunning:
    case app::Program::Outcome::LoginCancelled:
        return 0;
    case app::Program::Outcome::LockFailed:
    case app::Program::Outcome::DatabaseFailed:
        return 1;
    }

    screens::installAll(program);

    ui::MainFrame frame(program.mainWindow(), shell);
    shell.setFrameArea(frame.mdiArea());
    frame.showMaximized();
    return QApplication::exec();
}
