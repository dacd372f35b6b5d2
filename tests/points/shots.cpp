// Renders receipts to PDF files with the real painter and saves a picture
// of the receipt settings dialog, to look at by eye.
// Usage: receipt_shots [folder]   (default /tmp/shots); runs offscreen.

#include "app/settings.h"
#include "points/install.h"
#include "points/journal.h"
#include "points/journalsave.h"
#include "points/receipt.h"
#include "points/tduihuan.h"
#include "points/txuanzelipin.h"
#include "program_env.h"
#include "shots_app.h"
#include "ui/formwidget.h"
#include "ui/qtshell.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

using namespace points;

namespace {

// Prints "saved" or "FAILED" with the path and any reason renderPdf gave, and returns its result.
bool pdf(const kit::ReportDocument& doc, const QString& path) {
    QString failure;
    const bool ok = ui::QtShell::renderPdf(doc, path, &failure);
    std::printf("%s %s %s\n", ok ? "saved" : "FAILED", qPrintable(path), qPrintable(failure));
    return ok;
}

} // namespace

// Writes a purchase, a return and a redemption with the journal functions, then renders their
// receipts at several widths, plus one test receipt. It then takes pictures of the settings
// dialog, the redemption screen and the gift picker. Last, it renders the receipt of the
// redemption saved through that screen. The exit code is 0 only if every file was written.
int main(int argc, char** argv) {
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    testing_support::ProgramEnv env;
    const QString card = QStringLiteral("00012345");
    // The member starts with 1200 points. After the three saves below the balance is 1200 + 156.8
    // − 28 − 300 = 1028.8.
    env.conn().exec("insert into 会员卡信息 (会员卡号, 会员姓名, 积分) values (?, '张小华', 1200)", {card});
    // Every row shares the card, the member's name, the current date and time, and operator 0001;
    // only the number differs.
    auto row = [&](const QString& number) {
        return TransactionRow{
            number, card, QStringLiteral("张小华"), QDate::currentDate(), QTime::currentTime(), QStringLiteral("0001")};
    };
    ReceiptSettings settings;
    settings.shopName = QStringLiteral("幸福超市（人民路店）");
    settings.tail = QStringLiteral("谢谢惠顾，欢迎再次光临！\n会员积分可兑换精美礼品");
    settings.print = true;

    QString purchase;
    {
        // Each block takes the next journal number from JournalSave, writes its rows and the
        // balance change, and commits before the block ends.
        JournalSave save(env.dm());
        purchase = save.number();
        // The journal total 156.8 is the sum of the two consumption rows: 128.8 + 28.
        writeJournalRow(env.dm(), row(purchase), 156.8, kPurchase);
        writeConsumptionRow(env.dm(), row(purchase), QStringLiteral("进口红富士苹果礼盒装（大）"), 128.8, kPurchase);
        writeConsumptionRow(env.dm(), row(purchase), QStringLiteral("鲜牛奶"), 28, kPurchase);
        addToBalance(env.dm(), card, 156.8);
        save.commit();
    }
    QString giveBack;
    {
        JournalSave save(env.dm());
        giveBack = save.number();
        // The return takes back only the milk, so its journal and consumption rows are both −28.
        writeJournalRow(env.dm(), row(giveBack), -28, kReturn);
        writeConsumptionRow(env.dm(), row(giveBack), QStringLiteral("鲜牛奶"), -28, kReturn);
        subtractFromBalance(env.dm(), card, 28);
        save.commit();
    }
    QString redemption;
    {
        JournalSave save(env.dm());
        redemption = save.number();
        // The journal row lists both gifts in one text and takes 300 points. The usage rows then
        // list each gift with its unit and quantity.
        writeRedemptionJournalRow(env.dm(), row(redemption), QStringLiteral("保温杯 雨伞"), 10, -300);
        writeGiftUsageRow(env.dm(), row(redemption), QStringLiteral("保温杯"), QStringLiteral("个"), 1);
        writeGiftUsageRow(env.dm(), row(redemption), QStringLiteral("雨伞"), QStringLiteral("把"), 2);
        subtractFromBalance(env.dm(), card, 300);
        save.commit();
    }

    const QDateTime now = QDateTime::currentDateTime();
    // The purchase is rendered at two widths and the redemption at two; each entry names its own
    // PDF file.
    const struct {
        ReceiptKind kind;
        QString number;
        const char* width;
        const char* file;
    } receipts[] = {
        {ReceiptKind::Purchase, purchase, "58", "receipt-purchase-58"},
        {ReceiptKind::Return, giveBack, "241", "receipt-return-241"},
        {ReceiptKind::Purchase, purchase, "120", "receipt-purchase-120"},
        {ReceiptKind::Redemption, redemption, "76", "receipt-redemption-76"},
        {ReceiptKind::Redemption, redemption, "58", "receipt-redemption-58"},
    };
    for (const auto& r : receipts) {
        settings.width = QString::fromUtf8(r.width);
        const auto doc = buildReceipt(env.dm(), r.kind, r.number, card, settings, now);
        // If buildReceipt gives no document, pdf is not called and ok becomes false.
        ok &= doc && pdf(*doc, folder + "/" + QString::fromUtf8(r.file) + ".pdf");
    }
    ok &= pdf(*buildTestReceipt(QStringLiteral("58"), settings.shopName), folder + "/receipt-test-58.pdf");

    // The settings dialog as the menu opens it.
    points::install(env.program);
    // The shop name and tail are stored in the settings folder so that the dialog opens already
    // filled.
    app::Settings(env.home.path()).writeText(QStringLiteral("店铺名称"), settings.shopName);
    app::Settings(env.home.path()).writeText(QStringLiteral("小票尾"), settings.tail);
    // The script is queued before the menu click because the dialog opens modally: the shell runs
    // the script on the form when it opens. The script shows the form, waits until the window is
    // exposed, saves a picture of it and detaches the view.
    env.shell.modalScripts.push_back([&](kit::Form& form) {
        ui::FormWidget view(form);
        view.setWindowTitle(form.caption());
        view.resize(view.sizeHint());
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        QApplication::processEvents();
        const QString path = folder + QStringLiteral("/receipt-settings.png");
        const bool saved = view.grab().save(path);
        std::printf("%s %s (%dx%d)\n", saved ? "saved" : "FAILED", qPrintable(path), view.width(), view.height());
        ok &= saved;
        view.detach();
    });
    env.main().menuItem(QStringLiteral("系统设置"), QStringLiteral("店铺名称及小票打印设置"))->click();

    // The redemption screen with two gifts picked, then the receipt of its save.
    env.conn().exec("insert into 卡类别 (卡类别, 积分比例, 允许兑换礼品, 允许返现金) values ('金卡', 1, 1, 1)");
    env.conn().exec(
        "update 会员卡信息 set 卡类别='金卡', 性别='女', 手机='13812345678', 起用日期='2025-03-01' where 会员卡号=?",
        {card});
    env.conn().exec(
        "insert into 礼品 (礼品名称, 单位, 数量, 需要积分) values ('不锈钢保温杯（500毫升）', '个', 12, 120), "
        "('折叠雨伞', '把', 6, 80), ('精美台历', '本', 0, 30)");
    env.main().menuItem(QStringLiteral("基本业务"), QStringLiteral("积分兑换"))->click();
    auto& screen = dynamic_cast<Tduihuan&>(*env.shell.childWindow(QStringLiteral("积分兑换")));
    screen.lookup.cardNumber.setFocus();
    screen.typeText(card + QStringLiteral("\r"));
    // Each click on a gift name opens the picker, and the queued script double-clicks list entry
    // row − 1. Grid row 1 therefore gets the first gift and row 2 the second.
    for (int row : {1, 2}) {
        env.shell.modalScripts.push_back([row](kit::Form& f) {
            auto& picker = dynamic_cast<Txuanzelipin&>(f);
            picker.giftList.doubleClick(row - 1);
        });
        screen.giftGrid.clickCell(Tduihuan::Name, row);
    }
    // The second gift's quantity is set to 2, and the name cell of the empty third row is
    // selected, so the picture shows that selection.
    screen.giftGrid.editCell(Tduihuan::Quantity, 2, QStringLiteral("2"));
    screen.giftGrid.selectCell(Tduihuan::Name, 3);
    {
        ui::FormWidget view(screen);
        view.setWindowTitle(screen.caption());
        view.resize(view.sizeHint());
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        QApplication::processEvents();
        const QString path = folder + QStringLiteral("/redemption.png");
        const bool saved = view.grab().save(path);
        std::printf("%s %s (%dx%d)\n", saved ? "saved" : "FAILED", qPrintable(path), view.width(), view.height());
        ok &= saved;
        view.detach();
    }
    // The picker as the grid's gift name opens it.
    env.shell.modalScripts.push_back([&](kit::Form& f) {
        ui::FormWidget view(f);
        view.setWindowTitle(f.caption());
        view.resize(view.sizeHint());
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        QApplication::processEvents();
        const QString path = folder + QStringLiteral("/gift-picker.png");
        ok &= view.grab().save(path);
        std::printf("saved %s\n", qPrintable(path));
        view.detach();
    });
    screen.giftGrid.clickCell(Tduihuan::Name, 3);
    screen.saveButton.click();
    // Journal numbers are zero-padded to ten digits, so the largest text is the number this save
    // just took.
    const QString saved = env.value("select max(编号) from 流水记录");
    settings.width = QStringLiteral("76");
    const auto doc =
        buildReceipt(env.dm(), ReceiptKind::Redemption, saved, card, settings, QDateTime::currentDateTime());
    ok &= doc && pdf(*doc, folder + QStringLiteral("/receipt-redemption-screen-76.pdf"));
    return ok ? 0 : 1;
}
