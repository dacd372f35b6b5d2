/*
 * Registers the report windows with the main window under their class names. Each comes with a
 * factory that builds the form from the program's shell, DM1 and main window.
 */
#include "reports/install.h"

#include "reports/history.h"
#include "reports/tjingyingtongji.h"
#include "reports/tjifenchaxun.h"

namespace reports {

void install(app::Program& program, Tshengri::Today today) {
    // The factories capture program by reference, so program must outlive the main window's
    // registrations. today is copied into the birthday and figures factories.
    program.mainWindow().registerWindow(QStringLiteral("Tshengri"), [&program, today](const QString&) {
        return std::make_unique<Tshengri>(program.shell(), program.DM1(), program.home(), today);
    });
    // The caption is the opener's: the points history keeps one window per
    // caption (the whole journal, or one card's rows).
    program.mainWindow().registerWindow(QStringLiteral("Txiangxijilu"), [&program](const QString& caption) {
        return std::make_unique<Txiangxijilu>(program.shell(), program.DM1(), program.mainWindow(), caption);
    });
    // The member lookup ignores the caption and builds the same form every time.
    program.mainWindow().registerWindow(QStringLiteral("Tjifenchaxun"), [&program](const QString&) {
        return std::make_unique<Tjifenchaxun>(program.shell(), program.DM1(), program.mainWindow());
    });
    program.mainWindow().registerWindow(QStringLiteral("Txiaofeijilu"), [&program](const QString& caption) {
        return std::make_unique<Txiaofeijilu>(program.shell(), program.DM1(), program.mainWindow(), caption);
    });
    program.mainWindow().registerWindow(QStringLiteral("Tjingyingtongji"), [&program, today](const QString&) {
        return std::make_unique<Tjingyingtongji>(program.shell(), program.DM1(), today);
    });
}

} // namespace reports
