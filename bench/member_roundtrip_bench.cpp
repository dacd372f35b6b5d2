// The member list's round trip at the size of a long list: members whose
// every field is filled (a tenth of the cards blocked) are exported by the
// member list's button as a workbook, which holds them on two worksheets,
// and imported into a new home through the import dialog, which offers to
// read both worksheets. Prints the times and every member that did not come
// back whole.
//   member_roundtrip_bench [members]   (default 70000)

#include "app/startup.h"
#include "app/tmain.h"
#include "fake_shell.h"
#include "member_sample.h"
#include "members/install.h"
#include "members/tdaoru.h"
#include "members/txinhuiyuan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

struct Home {
    QTemporaryDir home, locks;
    testing_support::FakeShell shell;
    app::Program program{shell, home.path(), locks.path()};
    bool start() {
        if (program.start() != app::Program::Outcome::Running) return false;
        program.mainWindow().currentLogin = {QStringLiteral("0001"), QString()};
        members::install(program);
        return true;
    }
    members::Txinhuiyuan& memberList() {
        program.mainWindow().menuItem(QStringLiteral("会员卡管理"), QStringLiteral("新增修改会员信息"))->click();
        return dynamic_cast<members::Txinhuiyuan&>(*shell.childWindow(QStringLiteral("新增/修改会员信息")));
    }
    db::Connection& conn() { return program.DM1().ADOConnection1; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 70000;
    Home from, to;
    if (!from.start() || !to.start()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    member_sample::addMembers(from.conn(), count);

    const QString path = from.home.filePath(QStringLiteral("会员档案.xls"));
    QElapsedTimer t;
    t.start();
    members::Txinhuiyuan& list = from.memberList();
    from.shell.fileChoices.push_back(kit::FileChoice{path, 4});
    list.exportButton.click();
    const double exported = t.nsecsElapsed() / 1e6;
    std::printf("exported %d members in %.0f ms (%.1f MB): %s\n", count, exported, QFileInfo(path).size() / 1048576.0,
                qPrintable(from.shell.lastMessage()));

    t.restart();
    to.shell.answers = {kit::Answer::Yes}; // every worksheet
    members::Txinhuiyuan& target = to.memberList();
    to.shell.modalScripts.push_back([&](kit::Form& f) {
        auto& dialog = dynamic_cast<members::Tdaoru&>(f);
        dialog.filePath.setText(path);
        dialog.importButton.click();
    });
    target.importButton.click();
    const double imported = t.nsecsElapsed() / 1e6;
    for (const auto& m : to.shell.messages) std::printf("import: %s\n", qPrintable(m.text.left(300)));
    std::printf("imported in %.0f ms (the question, the dry run over both worksheets and the import)\n", imported);

    const QStringList before = member_sample::allMembers(from.conn());
    const QStringList after = member_sample::allMembers(to.conn());
    qsizetype differing = 0;
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (before.value(i) == after.value(i)) continue;
        if (++differing <= 5)
            std::printf("differs:\n  %s\n  %s\n", qPrintable(before.value(i)), qPrintable(after.value(i)));
    }
    std::printf("%lld of %lld members back, %lld differing; blocked cards %s\n", static_cast<long long>(after.size()),
                static_cast<long long>(before.size()), static_cast<long long>(differing),
                qPrintable(to.conn().select(QStringLiteral("select count(*) from 会员卡信息 where 口头挂失标志=1")).text(0, 0)));
    from.shell.destroyAllChildren();
    to.shell.destroyAllChildren();
    return differing == 0 && after.size() == count ? 0 : 1;
}
