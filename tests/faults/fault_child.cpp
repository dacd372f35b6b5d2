// The program's own code driven in a child process, so that the fault tests
// can kill it at any moment or let its writes fail as on a full disk.
//
//   fault_child crash HOME LOG       purchases, returns and member edits in a
//                                    loop; each committed journal number is
//                                    appended to LOG
//   fault_child full WHAT HOME ARG   one write of WHAT (settings, export,
//                                    backup, purchase) with files limited to
//                                    a few bytes beyond what exists; prints
//                                    every message shown, one per line

#include "app/settings.h"
#include "app/startup.h"
#include "fake_shell.h"
#include "kit/export.h"
#include "loss/install.h"
#include "members/install.h"
#include "members/txinhuiyuan.h"
#include "members/txiugaihuiyuan.h"
#include "points/install.h"
#include "points/tdayinshezhi.h"
#include "points/ttuihuo.h"
#include "points/tzengjiajifen.h"
#include "temp_home.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using testing_support::FakeShell;

namespace {

struct Child {
    explicit Child(const QString& home) : program(shell, home, locks.path()) {
        if (program.start() != app::Program::Outcome::Running) std::exit(3);
        program.mainWindow().currentLogin = {QStringLiteral("0001"), QString()};
        members::install(program);
        points::install(program);
        loss::install(program);
    }
    template <class Screen>
    Screen& window(const QString& caption) {
        return dynamic_cast<Screen&>(*shell.childWindow(caption));
    }
    QString lastNumber() {
        db::Result r = program.DM1().ADOConnection1.select(QStringLiteral("select max(编号) from 流水记录"));
        return r.rowCount() ? r.text(0, 0) : QString();
    }

    testing_support::TempHome locks;
    FakeShell shell;
    app::Program program;
};

// One transaction on the purchase or return screen, as the counter does it.
void saveOn(points::GoodsScreen& s, const QString& card, const QString& amount, bool withGoods) {
    s.lookup.cardNumber.setFocus();
    s.typeText(card + QStringLiteral("\r"));
    if (withGoods) {
        s.goodsGrid.setFocus();
        s.goodsGrid.editCell(1, 1, QStringLiteral("商品"));
        s.goodsGrid.editCell(2, 1, amount);
        s.moveFocusTo(s.amount);
    } else {
        s.amount.setFocus();
        s.typeText(amount);
    }
    s.saveButton.click();
}

int crashLoop(const QString& home, const QString& logPath) {
    Child c(home);
    QFile log(logPath);
    if (!log.open(QIODevice::Append)) return 4;
    c.program.mainWindow().toolButton(QStringLiteral("刷卡消费/增加积分"))->click();
    c.program.mainWindow().menuItem(QStringLiteral("基本业务"), QStringLiteral("退/换货减积分"))->click();
    c.program.mainWindow().menuItem(QStringLiteral("会员卡管理"), QStringLiteral("新增修改会员信息"))->click();
    auto& buy = c.window<points::Tzengjiajifen>(QStringLiteral("购物或换货增加积分"));
    auto& back = c.window<points::Ttuihuo>(QStringLiteral("退换货减积分"));
    auto& list = c.window<members::Txinhuiyuan>(QStringLiteral("新增/修改会员信息"));
    QRandomGenerator random(quint32(::getpid()));
    // The parent starts counting down to the kill from here.
    std::printf("ready\n");
    std::fflush(stdout);
    for (long i = 0;; ++i) {
        const QString card = QStringLiteral("C%1").arg(random.bounded(20), 3, 10, QLatin1Char('0'));
        const QString amount = QString::number(random.bounded(1, 50000) / 100.0);
        c.shell.messages.clear();
        switch (i % 3) {
        case 0:
        case 1: {
            points::GoodsScreen& s = i % 3 == 0 ? static_cast<points::GoodsScreen&>(buy) : back;
            const QString done = i % 3 == 0 ? QStringLiteral("增加积分成功！") : QStringLiteral("退货减积分成功！");
            saveOn(s, card, amount, random.bounded(2) == 1);
            if (c.shell.lastMessage() == done) {
                log.write((c.lastNumber() + QLatin1Char('\n')).toLatin1());
                log.flush();
            }
            break;
        }
        default:
            list.memberGrid.selectRow(int(random.bounded(20)));
            c.shell.modalScripts.push_back([&](kit::Form& f) {
                auto& d = dynamic_cast<members::Txiugaihuiyuan&>(f);
                d.phone.setText(QString::number(random.bounded(10000000)));
                d.saveButton.click();
            });
            list.modifyButton.click();
            break;
        }
    }
}

// Files may grow only a little beyond their present size: further writes
// fail with EFBIG, as on a full disk (SIGXFSZ ignored so the write returns).
void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

int fullDisk(const QString& what, const QString& home, const QString& arg) {
    Child c(home);
    if (what == QStringLiteral("settings")) {
        c.shell.modalScripts.push_back([](kit::Form& f) {
            auto& d = dynamic_cast<points::Tdayinshezhi&>(f);
            d.shopName.setText(QStringLiteral("新的店铺名称，比原来的长得多得多得多得多得多得多"));
            limitFileSize(16);
            d.saveButton.click();
        });
        c.program.mainWindow().menuItem(QStringLiteral("系统设置"), QStringLiteral("店铺名称及小票打印设置"))->click();
    } else if (what == QStringLiteral("export")) {
        c.program.mainWindow().menuItem(QStringLiteral("会员卡管理"), QStringLiteral("新增修改会员信息"))->click();
        auto& list = c.window<members::Txinhuiyuan>(QStringLiteral("新增/修改会员信息"));
        c.shell.fileChoices.push_back(kit::FileChoice{arg, 1});
        limitFileSize(16);
        list.exportButton.click();
    } else if (what == QStringLiteral("backup")) {
        c.shell.fileChoices.push_back(kit::FileChoice{arg, 0});
        limitFileSize(1024);
        c.program.mainWindow().menuItem(QStringLiteral("系统设置"), QStringLiteral("数据备份"))->click();
    } else if (what == QStringLiteral("purchase")) {
        c.program.mainWindow().toolButton(QStringLiteral("刷卡消费/增加积分"))->click();
        auto& buy = c.window<points::Tzengjiajifen>(QStringLiteral("购物或换货增加积分"));
        buy.lookup.cardNumber.setFocus();
        buy.typeText(QStringLiteral("C000\r"));
        buy.amount.setFocus();
        buy.typeText(QStringLiteral("100"));
        // The write-ahead log may not grow beyond what it holds now.
        limitFileSize(rlim_t(QFile(home + QStringLiteral("/database/database.db-wal")).size()) + 1);
        buy.saveButton.click();
    } else {
        return 2;
    }
    // One message a line, its own line breaks written as "\n".
    for (const auto& m : c.shell.messages)
        std::printf("%s\n", QString(m.text).replace(QLatin1Char('\n'), QStringLiteral("\\n")).toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QStringLiteral("crash")) return crashLoop(args[2], args[3]);
    if (args.size() == 5 && args[1] == QStringLiteral("full")) return fullDisk(args[2], args[3], args[4]);
    std::fprintf(stderr, "usage: fault_child crash HOME LOG | full WHAT HOME ARG\n");
    return 2;
}
