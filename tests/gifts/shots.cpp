// Saves pictures of the gift screens (stock-in, its history, the stock
// query, the low-stock alert, the usage history) as the Qt layer draws them,
// to look at by eye.
// Usage: gifts_shots [folder]   (default /tmp/shots); runs offscreen.

#include "gifts/install.h"
#include "standin_windows.h"
#include "gifts/tkucuntixing.h"
#include "gifts/truku.h"
#include "program_env.h"
#include "shots_app.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {

using testing_support::ShotsApp;
// Returns the result of ShotsApp::shoot so each call can be AND-ed into ok, and one failed picture
// makes the run exit with 1.
bool shoot(kit::Form& form, const QString& path) { return ShotsApp::shoot(form, path); }

} // namespace

// Each modal screen is driven by a script pushed onto shell.modalScripts before the menu click
// that opens it; the script runs while the dialog is shown and shoots it there. The push must come
// first, because the click returns only after the dialog has closed.
int main(int argc, char** argv) {
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    testing_support::ProgramEnv env;
    gifts::install(env.program);
    testing_support::registerStandIns(env.main(), {"Tshengri"}); // the birthday reminder also opens at start
    // Stock-in records are written straight to the table before the history screen opens, so its
    // grid has rows to draw. The third note holds a line break, which shows how a multi-line note
    // is drawn.
    env.conn().exec(
        QStringLiteral("insert into 礼品入库记录 (礼品名称, 单位, 数量, 备注, 日期, 需要积分, 经手人) values "
                       "('不锈钢保温杯', '个', 20, '华丰供货', '2026-03-01', 120, '0001'), "
                       "('折叠雨伞', '把', 15, '', '2026-03-02', 80, '0001'), "
                       "('不锈钢保温杯', '个', 10, '第二批\n补货', '2026-03-05', 150, '0002')"));

    // Fields are filled with setText rather than typed, and the dialog is shot without pressing
    // save, so this delivery is never written to the database.
    env.shell.modalScripts.push_back([&](kit::Form& f) {
        auto& d = dynamic_cast<gifts::Truku&>(f);
        d.giftName.setText(QStringLiteral("不锈钢保温杯"));
        d.unit.setText(QStringLiteral("个"));
        d.quantity.setText(QStringLiteral("20"));
        d.points.setText(QStringLiteral("120"));
        d.notes.setText(QStringLiteral("华丰供货\n第一批"));
        ok &= shoot(d, folder + QStringLiteral("/stock-in.png"));
    });
    env.main().menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品入库"))->click();
    // This is pushed only after the stock-in dialog has closed, so this script is the one the
    // history dialog takes.
    env.shell.modalScripts.push_back(
        [&](kit::Form& f) { ok &= shoot(f, folder + QStringLiteral("/stock-in-history.png")); });
    env.main().menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品入库历史记录"))->click();

    // The stock includes two units of one name and a negative quantity. Together with the usage
    // records, this gives the stock query, the usage history and the alert rows to show.
    env.conn().exec(
        QStringLiteral("insert into 礼品 (礼品名称, 单位, 数量, 需要积分) values "
                       "('不锈钢保温杯', '个', 30, 150), ('折叠雨伞', '把', 8, 80), ('不锈钢保温杯', '盒', 10, 300), "
                       "('西湖龙井茶叶', '罐', -2, 500)"));
    env.conn().exec(QStringLiteral(
        "insert into 礼品使用记录 (单据号, 会员卡号, 会员姓名, 礼品名称, 单位, 数量, 日期, 经手人) values "
        "('DH2026030500001', 'A0001', '王小明', '折叠雨伞', '把', 1, '2026-03-05', '0001'), "
        "('DH2026030600002', 'B0107', '李华', '不锈钢保温杯', '个', 2, '2026-03-06', '0002')"));
    env.shell.modalScripts.push_back(
        [&](kit::Form& f) { ok &= shoot(f, folder + QStringLiteral("/stock-query.png")); });
    env.main().menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品库存查询"))->click();
    env.shell.modalScripts.push_back(
        [&](kit::Form& f) { ok &= shoot(f, folder + QStringLiteral("/usage-history.png")); });
    env.main().menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品使用历史记录"))->click();
    // The alert as it opens after start-up.
    env.main().shown();
    // Timers started by shown() fire only here. The alert then sits among the child windows and
    // not in a modal script, so it is found by its caption.
    env.shell.runTimers();
    for (kit::Form* f : env.shell.childWindows())
        if (f->caption() == QStringLiteral("礼品库存警戒提醒"))
            ok &= shoot(*f, folder + QStringLiteral("/low-stock-alert.png"));
    return ok ? 0 : 1;
}
