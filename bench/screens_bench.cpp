// Every screen of the main menu opened over a large home, timed from the
// click until control comes back: how long a clerk waits on each menu item
// (the first screen of its lists included; the rest of a list is read later
// in steps on the window's timer, which this run does not turn). The screens
// run under the test shell, which answers every question with No, and the
// items that change or replace the database, or end the session, are left out.
//   screens_bench <home>   (for example the home kept by scale_bench)

#include "app/startup.h"
#include "app/tmain.h"
#include "fake_shell.h"
#include "screens/install_all.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// Items that write to or replace the database, end the session or open
// something outside the program.
bool leftOut(const QString& caption) {
    static const QStringList items = {
        QStringLiteral("数据备份"),   QStringLiteral("数据恢复"), QStringLiteral("积分手动清零"),
        QStringLiteral("数据初始化"), QStringLiteral("退出系统"), QStringLiteral("帮助"),
        QStringLiteral("关于"),
    };
    return items.contains(caption);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screens_bench <home>\n");
        return 2;
    }
    QTemporaryDir locks;
    testing_support::FakeShell shell;
    shell.answers.assign(100000, kit::Answer::No);
    app::Program program(shell, QString::fromLocal8Bit(argv[1]), locks.path());
    if (program.start() != app::Program::Outcome::Running) {
        std::fprintf(stderr, "the program did not start on %s\n", argv[1]);
        return 1;
    }
    program.mainWindow().currentLogin = {QStringLiteral("0001"), QString()};
    screens::installAll(program);

    std::printf("| %-36s | %10s |\n|---|---|\n", "menu item", "wait");
    double longest = 0;
    for (const auto& menu : program.mainWindow().menuBar.items()) {
        for (const auto& item : menu->items()) {
            if (item->isSeparator() || leftOut(item->caption()) || !item->enabled()) continue;
            QElapsedTimer t;
            t.start();
            item->click();
            const double ms = t.nsecsElapsed() / 1e6;
            longest = std::max(longest, ms);
            std::printf("| %-36s | %7.1f ms |\n", qPrintable(menu->caption() + " › " + item->caption()), ms);
            std::fflush(stdout);
            for (kit::Form* w : shell.childWindows()) w->close();
            shell.collectClosed();
        }
    }
    std::printf("\nlongest wait %.1f ms\n", longest);
    shell.destroyAllChildren();
    return 0;
}
