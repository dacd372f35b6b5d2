// Saves pictures of the birthday reminder's two tabs as the Qt layer draws
// them, to look at by eye.
// Usage: reports_shots [folder]   (default /tmp/shots); runs offscreen.

#include "reports_env.h"
#include "shots_app.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {

bool shoot(kit::Form& form, const QString& path) {
    ui::FormWidget view(form);
    view.setWindowTitle(form.caption());
    view.resize(view.sizeHint().expandedTo(QSize(900, 420)));
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    QApplication::processEvents();
    const bool ok = view.grab().save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "saved" : "FAILED", qPrintable(path), view.width(), view.height());
    view.detach();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    ReportsEnv env;
    env.today = QDate(2001, 5, 25);   // 闰四初三
    env.addMember(QStringLiteral("8800001"), QStringLiteral("公历"), QStringLiteral("5-25"), QStringLiteral("张伟"));
    env.addMember(QStringLiteral("8800002"), QStringLiteral("农历"), QStringLiteral("4-3"), QStringLiteral("李娜"));
    env.addMember(QStringLiteral("8800003"), QStringLiteral("公历"), QStringLiteral("5-27"), QStringLiteral("王芳"));
    env.addMember(QStringLiteral("8800004"), QStringLiteral("农历"), QStringLiteral("4-6"), QStringLiteral("赵敏"));
    env.addMember(QStringLiteral("8800005"), QStringLiteral("无"), QStringLiteral("5-25"), QStringLiteral("刘洋"));
    env.addPurchase(QStringLiteral("8800001"), QStringLiteral("张伟"), QStringLiteral("2000-10-03"));
    env.addPurchase(QStringLiteral("8800003"), QStringLiteral("王芳"), QStringLiteral("2000-08-15"));
    env.addPurchase(QStringLiteral("8800004"), QStringLiteral("赵敏"), QStringLiteral("2001-05-01"));

    reports::Tshengri& screen = env.openReminder();
    ok &= shoot(screen, folder + QStringLiteral("/birthday-today.png"));
    screen.fiveDaysButton.click();
    ok &= shoot(screen, folder + QStringLiteral("/birthday-five-days.png"));
    screen.pages.setCurrentIndex(1);
    ok &= shoot(screen, folder + QStringLiteral("/churn.png"));
    return ok ? 0 : 1;
}
