#include "members/install.h"

#include "app/placeholder.h"
#include "members/tcanshu.h"
#include "members/tkaleibiexiugai.h"
#include "members/tleibie.h"
#include "members/tquanbuhuiyuan.h"
#include "members/txinhuiyuan.h"
#include "members/txinzenghuiyuan.h"
#include "members/txiugaihuiyuan.h"

namespace members {

void install(app::Program& program) {
    kit::Shell& shell = program.shell();
    db::TDM1& dm = program.DM1();
    Tkaleibiexiugai& modifyDialog = program.keep(std::make_unique<Tkaleibiexiugai>(shell, dm));
    Tcanshu& rules = program.keep(std::make_unique<Tcanshu>(shell, dm));
    program.keep(std::make_unique<Txianjinbili>(shell, program.home()));
    const MemberDialogs memberDialogs{
        program.keep(std::make_unique<Txinzenghuiyuan>(shell, dm)),
        program.keep(std::make_unique<Txiugaihuiyuan>(shell, dm)),
        // The member import is not there yet: its button says so.
        program.keep(std::make_unique<app::Placeholder>(shell, QStringLiteral("导入会员档案"), kit::Form::Kind::Dialog)),
    };

    app::TMAIN& main = program.mainWindow();
    // The menu item 会员卡类别设置 opens the window of this kind.
    main.registerWindow(QStringLiteral("Tleibie"), [&shell, &dm, &modifyDialog](const QString&) {
        return std::make_unique<Tleibie>(shell, dm, modifyDialog);
    });
    main.registerWindow(QStringLiteral("Txinhuiyuan"), [&shell, &dm, memberDialogs](const QString&) {
        return std::make_unique<Txinhuiyuan>(shell, dm, memberDialogs);
    });
    main.registerWindow(QStringLiteral("Tquanbuhuiyuan"), [&shell, &dm](const QString&) {
        return std::make_unique<Tquanbuhuiyuan>(shell, dm);
    });
    main.menuItem(QStringLiteral("会员卡管理"), QStringLiteral("会员卡类别自动升级/积分规则设置"))->onClick = [&shell, &rules] {
        shell.showModal(rules);
    };
}

}  // namespace members
