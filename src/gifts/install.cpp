/*
 * Builds the four gift dialogs once, passes each to program.keep, and wires four 礼品管理 menu items
 * to show them modally; the low-stock alert is instead registered by name with a factory.
 */
#include "gifts/install.h"

#include "gifts/tkucunchaxun.h"
#include "gifts/tkucuntixing.h"
#include "gifts/tlipinjilu.h"
#include "gifts/truku.h"
#include "gifts/trukujilu.h"

namespace gifts {

void install(app::Program& program) {
    kit::Shell& shell = program.shell();
    app::TMAIN& main = program.mainWindow();
    // The menu handlers below capture these references, so the kept dialogs must outlive the menu
    // items.
    Truku& stockIn = program.keep(std::make_unique<Truku>(shell, program.DM1(), main.currentLogin));
    Trukujilu& history = program.keep(std::make_unique<Trukujilu>(shell, program.DM1()));
    Tkucunchaxun& stock = program.keep(std::make_unique<Tkucunchaxun>(shell, program.DM1()));
    Tlipinjilu& usage = program.keep(std::make_unique<Tlipinjilu>(shell, program.DM1()));
    main.menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品入库"))->onClick = [&shell, &stockIn] {
        shell.showModal(stockIn);
    };
    main.menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品入库历史记录"))->onClick = [&shell, &history] {
        shell.showModal(history);
    };
    main.menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品库存查询"))->onClick = [&shell, &stock] {
        shell.showModal(stock);
    };
    main.menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品使用历史记录"))->onClick = [&shell, &usage] {
        shell.showModal(usage);
    };
    // Each call makes a new alert window; the name passed in is ignored.
    main.registerWindow(QStringLiteral("Tkucuntixing"), [&program](const QString&) {
        return std::make_unique<Tkucuntixing>(program.shell(), program.DM1(), program.home());
    });
}

} // namespace gifts
