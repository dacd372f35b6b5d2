/*
 * Registers the four loss windows with the main window by kind. Each kind gets a factory that
 * builds the window over the program's shell and DM1. The two loss screens also get the main
 * window, and the two histories get the caption their opener passed.
 */
#include "loss/install.h"

#include "loss/losshistory.h"
#include "loss/tguashi.h"
#include "loss/tkoutou.h"

namespace loss {

// The factories capture program by reference, so the program must outlive every later call the
// main window makes to them.
void install(app::Program& program) {
    app::TMAIN& main = program.mainWindow();
    main.registerWindow(QStringLiteral("Tkoutou"), [&program](const QString&) {
        return std::make_unique<Tkoutou>(program.shell(), program.DM1(), program.mainWindow());
    });
    main.registerWindow(QStringLiteral("Tguashi"), [&program](const QString&) {
        return std::make_unique<Tguashi>(program.shell(), program.DM1(), program.mainWindow());
    });
    // The caption is the opener's: a history keeps one window per caption.
    main.registerWindow(QStringLiteral("Tkoutoujilu"), [&program](const QString& caption) {
        return std::make_unique<Tkoutoujilu>(program.shell(), program.DM1(), caption);
    });
    main.registerWindow(QStringLiteral("Tguashilishi"), [&program](const QString& caption) {
        return std::make_unique<Tguashilishi>(program.shell(), program.DM1(), caption);
    });
}

} // namespace loss
