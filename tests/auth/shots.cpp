// Saves pictures of the operator list, the add screen, the modify dialog,
// the password change and the screen lock (open and locked) as the Qt layer
// draws them, to look at by eye.
// Usage: auth_shots [folder]   (default /tmp/shots); runs offscreen.

#include "access_env.h"
#include "shots_app.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {

using testing_support::ShotsApp;
bool shoot(kit::Form& form, const QString& path) { return ShotsApp::shoot(form, path); }

} // namespace

int main(int argc, char** argv) {
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    AccessEnv env;
    env.addOperator("0002", "收银员", "abc", {9, 13, 14, 15, 19});
    env.addOperator("0003", "店长", "xyz", {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21});
    env.addOperator("0004", "仓管", "", {23, 24, 25, 26, 27});
    if (!env.loginAs("0001", "")) return 1;

    auth::Tcaozuorenyuan& list = env.openOperators();
    list.operatorGrid.selectCell(0, 3);
    list.operatorGrid.doubleClick(0, 3);
    ok &= shoot(list, folder + QStringLiteral("/operators.png"));

    auth::Txinzengcaozuorenyuan& add = env.openAdd(list);
    add.typeText(QStringLiteral("0005\r王收银\rsecret\rsecret"));
    add.toggleButton.click();
    ok &= shoot(add, folder + QStringLiteral("/operator-add.png"));

    list.operatorGrid.selectCell(0, 2);
    env.inModifyDialog(
        list, [&](auth::Txiugaicaozuoyuan& d) { ok &= shoot(d, folder + QStringLiteral("/operator-modify.png")); });

    auth::Txiugaimima& change = env.openPasswordChange();
    change.typeText(QStringLiteral("\rnew\rnew"));
    ok &= shoot(change, folder + QStringLiteral("/password-change.png"));

    env.inLock([&](auth::Tguaqi& lock) {
        lock.typeText(QStringLiteral("abc"));
        ok &= shoot(lock, folder + QStringLiteral("/lock-open.png"));
        lock.passwordEdit.clear();
        lock.leaveButton.click();
        lock.typeText(QStringLiteral("12"));
        ok &= shoot(lock, folder + QStringLiteral("/lock-locked.png"));
    });
    return ok ? 0 : 1;
}
