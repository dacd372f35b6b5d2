/*
 * Registers the points screens with the main window. It adds a menu item that shows the receipt
 * settings dialog modally, and window factories that each build a new Tzengjiajifen, Ttuihuo or
 * Tduihuan on the program's shell, data module and main window.
 */
#include "points/install.h"

#include "members/txianjinbili.h"
#include "points/tdayinshezhi.h"
#include "points/tduihuan.h"
#include "points/ttuihuo.h"
#include "points/tzengjiajifen.h"
#include "points/txuanzelipin.h"

namespace points {

void install(app::Program& program) {
    app::TMAIN& main = program.mainWindow();
    // The dialog is a local, destroyed when showModal returns.
    main.menuItem(QStringLiteral("系统设置"), QStringLiteral("店铺名称及小票打印设置"))->onClick = [&program, &main] {
        Tdayinshezhi dialog(program.shell(), program.home(), main);
        program.shell().showModal(dialog);
    };
    main.registerWindow(QStringLiteral("Tzengjiajifen"), [&program](const QString&) {
        return std::make_unique<Tzengjiajifen>(program.shell(), program.DM1(), program.mainWindow());
    });
    main.registerWindow(QStringLiteral("Ttuihuo"), [&program](const QString&) {
        return std::make_unique<Ttuihuo>(program.shell(), program.DM1(), program.mainWindow());
    });
    // The redemption screen opens the gift picker made here and the cash
    // ratio dialog that the members subsystem keeps (made here when it does not).
    Txuanzelipin& picker = program.keep(std::make_unique<Txuanzelipin>(program.shell(), program.DM1()));
    // Another part of the program may already keep this dialog. In that case it is reused, so only
    // one exists.
    members::Txianjinbili* cashRatio = program.kept<members::Txianjinbili>();
    if (!cashRatio) cashRatio = &program.keep(std::make_unique<members::Txianjinbili>(program.shell(), program.home()));
    // The factory captures references to the kept picker and dialog, so each redemption screen
    // shares them; the string argument is ignored.
    main.registerWindow(QStringLiteral("Tduihuan"), [&program, &picker, cashRatio](const QString&) {
        return std::make_unique<Tduihuan>(program.shell(), program.DM1(), program.mainWindow(), picker, *cashRatio);
    });
}

} // namespace points
