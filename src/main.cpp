// Wires the real shell to the program and runs it.

#include "auth/install.h"
#include "auth/tloginform.h"
#include "app/home.h"
#include "app/startup.h"
#include "gifts/install.h"
#include "loss/install.h"
#include "members/install.h"
#include "points/install.h"
#include "reports/install.h"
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

    auth::install(program);
    members::install(program);
    points::install(program);
    gifts::install(program);
    reports::install(program);
    loss::install(program);

    ui::MainFrame frame(program.mainWindow(), shell);
    shell.setFrameArea(frame.mdiArea());
    frame.showMaximized();
    return QApplication::exec();
}
