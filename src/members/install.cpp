/*
 * Builds the member part of the program: the dialogs that live for the whole run are made once and
 * kept on the program, a missing sample workbook is written into the home folder, and window
 * factories and a menu action are attached to the main window. Each factory and the menu action
 * capture references to the shell, the data module or a kept dialog, which stay valid because the
 * program owns all of them.
 */
#include "members/install.h"

#include "members/memberimport.h"
#include "members/tcanshu.h"
#include "members/tdaoru.h"
#include "members/tkaleibiexiugai.h"
#include "members/tleibie.h"
#include "members/tquanbuhuiyuan.h"
#include "members/txinhuiyuan.h"
#include "members/txinzenghuiyuan.h"
#include "members/txiugaihuiyuan.h"

#include <QDir>
#include <QFileInfo>

namespace members {

void install(app::Program& program) {
    kit::Shell& shell = program.shell();
    db::TDM1& dm = program.DM1();
    // keep returns a reference to the object it now owns; the lambdas below hold these references.
    Tkaleibiexiugai& modifyDialog = program.keep(std::make_unique<Tkaleibiexiugai>(shell, dm));
    Tcanshu& rules = program.keep(std::make_unique<Tcanshu>(shell, dm));
    program.keep(std::make_unique<Txianjinbili>(shell, program.home()));
    // The three member dialogs are made once here; every Txinhuiyuan window receives this same
    // set.
    const MemberDialogs memberDialogs{
        program.keep(std::make_unique<Txinzenghuiyuan>(shell, dm)),
        program.keep(std::make_unique<Txiugaihuiyuan>(shell, dm)),
        program.keep(std::make_unique<Tdaoru>(shell, dm, program.home())),
    };

    // The import dialog points the operator to this sample; a home folder
    // without it gets one. A failure to write it stops nothing.
    const QString sample = QDir(program.home()).filePath(QStringLiteral("会员档案.xls"));
    // An existing workbook is never overwritten.
    if (!QFileInfo::exists(sample)) {
        try {
            writeSampleWorkbook(sample);
        } catch (const std::exception&) {
        }
    }

    app::TMAIN& main = program.mainWindow();
    // The menu item 会员卡类别设置 opens the window of this kind.
    main.registerWindow(QStringLiteral("Tleibie"), [&shell, &dm, &modifyDialog](const QString&) {
        return std::make_unique<Tleibie>(shell, dm, modifyDialog);
    });
    main.registerWindow(QStringLiteral("Txinhuiyuan"), [&shell, &dm, memberDialogs](const QString&) {
        return std::make_unique<Txinhuiyuan>(shell, dm, memberDialogs);
    });
    main.registerWindow(QStringLiteral("Tquanbuhuiyuan"),
                        [&shell, &dm](const QString&) { return std::make_unique<Tquanbuhuiyuan>(shell, dm); });
    // The menu item always shows the same kept rules dialog modally.
    main.menuItem(QStringLiteral("会员卡管理"), QStringLiteral("会员卡类别自动升级/积分规则设置"))->onClick =
        [&shell, &rules] { shell.showModal(rules); };
}

} // namespace members
