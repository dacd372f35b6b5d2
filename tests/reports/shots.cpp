// Saves pictures of the birthday reminder's two tabs, the points history and
// the member query as the Qt layer draws them, and the two history printouts
// of about sixty rows as PDF files, to look at by eye.
// Usage: reports_shots [folder]   (default /tmp/shots); runs offscreen.

#include "charts_env.h"
#include "history_env.h"
#include "reports/tjifenchaxun.h"
#include "ui/reportpainter.h"
#include "shots_app.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {

// Every screen except the charts is shot at 900 by 420. A false result is folded into main's ok.
bool shoot(kit::Form& form, const QString& path) {
    return testing_support::ShotsApp::shoot(form, path, QSize(900, 420));
}

} // namespace

// Three environments are built in turn: the birthday reminder, the histories with the member
// query, and the business charts. The program returns 1 if any picture or PDF failed to save, and
// 0 otherwise.
int main(int argc, char** argv) {
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    ReportsEnv env;
    env.today = QDate(2001, 5, 25); // 闰四初三
    // Five members with birthdays of the three types around the chosen day, and three purchases on
    // different dates, are the data both reminder tabs are drawn from.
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
    // Index 1 is the reminder's second tab, which is saved as churn.png.
    screen.pages.setCurrentIndex(1);
    ok &= shoot(screen, folder + QStringLiteral("/churn.png"));

    HistoryEnv history;
    const char* names[] = {"张伟", "李娜", "王芳", "赵敏", "刘洋", "陈静"};
    // Builds cards 8800010 to 8800015 as "88000" followed by i + 10, all with the same birthday.
    for (int i = 0; i < 6; ++i)
        history.addMember(QStringLiteral("88000%1").arg(i + 10), QStringLiteral("公历"), QStringLiteral("3-8"),
                          QString::fromUtf8(names[i]));
    // Makes 62 rows numbered with ten zero-padded digits, so i = 0 gives "0000000001". The cards
    // cycle over the six members. The date moves one day every four rows, from 2026-05-01 to
    // 2026-05-16 (61 / 4 = 15). The nine rows with i % 7 == 3 (3, 10, ..., 59) are -50 redemptions
    // with no consumption row. The other 53 rows are purchases of 10 + i, each matched by a
    // consumption row of the same amount.
    for (int i = 0; i < 62; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0'));
        const QString card = QStringLiteral("88000%1").arg(i % 6 + 10);
        const QString date = QDate(2026, 5, 1).addDays(i / 4).toString(Qt::ISODate);
        if (i % 7 == 3) {
            history.addJournal(number, card, QString::fromUtf8(names[i % 6]), -50, date, QStringLiteral("积分兑换"), 0,
                               QStringLiteral("保温杯"));
        } else {
            history.addJournal(number, card, QString::fromUtf8(names[i % 6]), 10 + i, date);
            history.addConsumption(number, card, QString::fromUtf8(names[i % 6]), 10 + i, date);
        }
    }
    auto& points = history.openPointsHistory();
    // Sorts on column 4, as the printout test does, so the picture and the PDF show the sorted
    // list.
    points.grid.clickTitle(4);
    ok &= shoot(points, folder + QStringLiteral("/points-history.png"));
    // One failure text serves both PDF writes and is printed if either write set it.
    QString failure;
    ok &= ui::writeReportPdf(points.report(), folder + QStringLiteral("/points-history.pdf"), &failure);
    auto& consumption = history.openConsumption();
    ok &= shoot(consumption, folder + QStringLiteral("/consumption.png"));
    ok &= ui::writeReportPdf(consumption.report(), folder + QStringLiteral("/consumption.pdf"), &failure);
    if (!failure.isEmpty()) std::printf("%s\n", qPrintable(failure));

    history.main().toolButton(QStringLiteral("会员查询"))->click();
    auto& query = dynamic_cast<reports::Tjifenchaxun&>(*history.shell.childWindow(QStringLiteral("会员查询")));
    // Card 8800011 belongs to 李娜 (i = 1). lookup is called directly instead of pressing Enter.
    query.cardNumber.setText(QStringLiteral("8800011"));
    query.lookup();
    ok &= shoot(query, folder + QStringLiteral("/member-query.png"));
    // The partial name 李 fills the search grid for the second query picture.
    query.memberName.setText(QStringLiteral("李"));
    query.searchNameButton.click();
    ok &= shoot(query, folder + QStringLiteral("/member-query-search.png"));

    // The business charts of a year, each page with its table of figures.
    ChartsEnv charts;
    charts.category(QStringLiteral("金卡"));
    charts.category(QStringLiteral("银卡"));
    // Each month gets the 10th as its date. Points come to 120 + 37 * (m % 5), so m = 5 gives 120
    // and m = 1 gives 157. Redemptions come to -40 - 11 * (m % 3), and m % 4 + 1 new members
    // alternate between gold and silver.
    for (int m = 1; m <= 12; ++m) {
        const QString date = QDate(2026, m, 10).toString(Qt::ISODate);
        charts.journal(QStringLiteral("1001"), QStringLiteral("购物消费"), 120 + 37 * (m % 5), date);
        charts.journal(QStringLiteral("1001"), QStringLiteral("兑换积分"), -40 - 11 * (m % 3), date);
        charts.consumption(QStringLiteral("购物消费"), 800 + 210 * (m % 4), date);
        for (int k = 0; k < m % 4 + 1; ++k)
            charts.member(QStringLiteral("C%1-%2").arg(m).arg(k), k % 2 ? QStringLiteral("银卡") : QStringLiteral("金卡"),
                          date);
    }
    // The chosen today falls after all twelve dates of the year, so every month holds data.
    charts.today = QDate(2026, 12, 20);
    auto& business = charts.openCharts();
    // Each of the four pages, with its table of figures, is shot at the larger size of 1000 by
    // 640.
    for (int page = 0; page < 4; ++page) {
        business.pages.setCurrentIndex(page);
        ok &= testing_support::ShotsApp::shoot(business, folder + QStringLiteral("/charts-%1.png").arg(page),
                                               QSize(1000, 640));
    }
    return ok ? 0 : 1;
}
