/*
 * Wires the operator screens into the main window: one modify dialog is kept by the program for
 * the whole run, and a factory is registered for each screen kind so that openWindow creates the
 * screen on demand. The lambdas capture shell, dm, main and that dialog by reference, so these
 * must stay alive as long as the main window can open windows.
 */
#include "auth/install.h"

#include "auth/tcaozuorenyuan.h"
#include "auth/tguaqi.h"
#include "auth/txinzengcaozuorenyuan.h"
#include "auth/txiugaicaozuoyuan.h"
#include "auth/txiugaimima.h"

namespace auth {

void install(app::Program& program) {
    kit::Shell& shell = program.shell();
    db::TDM1& dm = program.DM1();
    app::TMAIN& main = program.mainWindow();
    // Created once here and handed to every operator list the factory makes, so all lists share
    // this one dialog.
    Txiugaicaozuoyuan& modifyDialog = program.keep(std::make_unique<Txiugaicaozuoyuan>(shell, dm));

    main.registerWindow(QStringLiteral("Tcaozuorenyuan"), [&shell, &dm, &main, &modifyDialog](const QString&) {
        return std::make_unique<Tcaozuorenyuan>(shell, dm, main, modifyDialog);
    });
    main.registerWindow(QStringLiteral("Txinzengcaozuorenyuan"), [&shell, &dm](const QString&) {
        auto add = std::make_unique<Txinzengcaozuorenyuan>(shell, dm);
        // When the add window goes away the operator list reads its rows
        // again, even while another window covers it (it is not redrawn then).
        add->onClose = [&shell] {
            // Every open child window is checked; when no operator list is open, nothing is
            // reloaded.
            for (kit::Form* f : shell.childWindows())
                if (auto* list = dynamic_cast<Tcaozuorenyuan*>(f)) list->loadList(true);
        };
        return add;
    });
    main.registerWindow(QStringLiteral("Txiugaimima"), [&shell, &dm, &main](const QString&) {
        return std::make_unique<Txiugaimima>(shell, dm, main.currentLogin);
    });
    main.toolButton(QStringLiteral("暂时离开"))->action = [&shell, &main] {
        // The lock lives on the stack only for the modal call.
        Tguaqi lock(shell, main.currentLogin);
        shell.showModal(lock);
    };
}

} // namespace auth
