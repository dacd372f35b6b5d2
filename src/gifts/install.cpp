#include "gifts/install.h"

#include "gifts/truku.h"
#include "gifts/trukujilu.h"

namespace gifts {

void install(app::Program& program) {
    kit::Shell& shell = program.shell();
    app::TMAIN& main = program.mainWindow();
    Truku& stockIn = program.keep(std::make_unique<Truku>(shell, program.DM1(), main.currentLogin));
    Trukujilu& history = program.keep(std::make_unique<Trukujilu>(shell, program.DM1()));
    main.menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品入库"))->onClick = [&shell, &stockIn] {
        shell.showModal(stockIn);
    };
    main.menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品入库历史记录"))->onClick = [&shell, &history] {
        shell.showModal(history);
    };
}

}  // namespace gifts
