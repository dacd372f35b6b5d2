/*
 * The dialog edits the receipt and shop settings kept in the settings file under home_. The
 * constructor lays out the controls and wires their events. load fills them from the file each
 * time the dialog is shown, using the same defaults as ReceiptSettings::read. save checks the shop
 * name and the copies text, then writes every key in one call. chooseBackground writes its one key
 * at once and repaints the main window, and testPrint prints a test receipt for the selected
 * width, always with preview.
 */
#include "points/tdayinshezhi.h"

#include "app/home.h"
#include "app/settings.h"
#include "kit/shell.h"
#include "points/receipt.h"

namespace points {

namespace {

const QString kCaption = QStringLiteral("提示");

const QString kHelpText = QStringLiteral(
    "1、请填写店铺名称，店铺名称会打印在每张小票上。\n"
    "2、如需打印小票，请先安装热敏或针式小票打印机及其驱动程序，并把它设为默认打印机。\n"
    "3、请选择您使用的打印纸张的宽度，并使用该宽度的连续打印纸。\n"
    "4、请填写小票尾的内容和小票同时打印的份数。\n"
    "5、填写完成后请点击“保存”，然后点击“小票打印测试”检查打印是否正常。");

} // namespace

Tdayinshezhi::Tdayinshezhi(kit::Shell& shell, QString home, app::TMAIN& main)
    : kit::Form(shell, QStringLiteral("Tdayinshezhi"), QStringLiteral("小票打印及店铺名称设置"), Kind::Dialog),
      shopName(*this, QStringLiteral("shopName")),
      slogan(*this, QStringLiteral("slogan")),
      backgroundPath(*this, QStringLiteral("backgroundPath")),
      chooseBackgroundButton(*this, QStringLiteral("chooseBackgroundButton"), QStringLiteral("...")),
      paperWidth(*this, QStringLiteral("paperWidth"), QStringLiteral("请选择您使用的打印纸张的宽度"),
                 {QStringLiteral("58 毫米"), QStringLiteral("76 毫米"), QStringLiteral("120 毫米"),
                  QStringLiteral("241 毫米")},
                 2),
      receiptTail(*this, QStringLiteral("receiptTail")),
      previewChoice(*this, QStringLiteral("previewChoice"), QStringLiteral("打印是否预览"),
                    {QStringLiteral("预览后打印"), QStringLiteral("不预览直接打印")}),
      copies(*this, QStringLiteral("copies")),
      printReceipts(*this, QStringLiteral("printReceipts"), QStringLiteral("打印小票")),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      testPrintButton(*this, QStringLiteral("testPrintButton"), QStringLiteral("小票打印测试")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      helpGroup(*this, QStringLiteral("helpGroup"), QStringLiteral("说明")),
      helpText(*this, QStringLiteral("helpText")),
      home_(std::move(home)),
      main_(main) {
    // There are two columns, with the fields on the left and the help group on the right, above a
    // row of buttons centred between two stretches.
    kit::Box& columns = layout().box(kit::Box::Kind::Row);
    kit::Box& left = columns.box(kit::Box::Kind::Column);
    left.box(kit::Box::Kind::Fields).add(shopName, QStringLiteral("店铺名称")).add(slogan, QStringLiteral("滚动字幕"));
    left.box(kit::Box::Kind::Row).add(backgroundPath, QStringLiteral("背景图片")).add(chooseBackgroundButton);
    left.add(paperWidth);
    left.box(kit::Box::Kind::Fields).add(receiptTail, QStringLiteral("小票尾"));
    left.add(previewChoice);
    left.box(kit::Box::Kind::Row)
        .text(QStringLiteral("小票同时打印"))
        .add(copies)
        .text(QStringLiteral("份"))
        .stretch()
        .add(printReceipts);
    helpGroup.content().add(helpText);
    columns.add(helpGroup);
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(testPrintButton).add(exitButton).stretch();

    slogan.setMultiLine(true);
    receiptTail.setMultiLine(true);
    helpText.setMultiLine(true);
    helpText.setReadOnly(true);
    helpText.setText(kHelpText);
    copies.setKeyFilter(kit::KeyFilter::Numeric);
    // Both multi-line boxes are cut back to kMaxTextLength characters on every change, whether
    // typed or pasted. If the cut raises another change, that change finds the text within the
    // limit and stops there.
    for (kit::Edit* memo : {&slogan, &receiptTail}) {
        memo->onChange = [memo] {
            if (memo->text().size() > kMaxTextLength) memo->setText(memo->text().left(kMaxTextLength));
        };
    }

    // Enter moves on through the fields to the save button, also out of the
    // two text boxes.
    setEnterOrder({&shopName, &slogan, &backgroundPath, &paperWidth, &receiptTail, &copies, &saveButton});
    slogan.onEnter = [this] { backgroundPath.setFocus(); };
    receiptTail.onEnter = [this] { copies.setFocus(); };

    // The fields are reloaded on every showing, so unsaved edits from an earlier showing are
    // dropped.
    onShow = [this] { load(); };
    chooseBackgroundButton.onClick = [this] { chooseBackground(); };
    saveButton.onClick = [this] { save(); };
    testPrintButton.onClick = [this] { testPrint(); };
    exitButton.onClick = [this] { close(); };
}

void Tdayinshezhi::load() {
    const app::Settings settings(home_);
    shopName.setText(settings.readText(kShopNameKey));
    slogan.setText(settings.readText(kSloganKey));
    receiptTail.setText(settings.readText(kTailKey));
    backgroundPath.setText(settings.readText(kBackgroundKey));
    copies.setText(settings.readText(kCopiesKey, QStringLiteral("1")));
    printReceipts.setChecked(settings.readFlag(kPrintKey, false));
    // Only a stored "是" selects preview; any other text selects direct printing.
    previewChoice.setItemIndex(settings.readText(kPreviewKey, QStringLiteral("是")) == QStringLiteral("是") ? 0 : 1);
    const int width = kReceiptWidths.indexOf(settings.readText(kWidthKey, QStringLiteral("58")));
    // A stored width that is none of the four selects the second choice, 76 mm. An absent key
    // reads as "58" and selects the first choice.
    paperWidth.setItemIndex(width >= 0 ? width : 1);
    shopName.setFocus();
}

// Selecting the field's text lets the operator type the correction straight over it.
void Tdayinshezhi::refuse(const QString& text, kit::Edit& field) {
    shell().message(text, kCaption, kit::Icon::Error);
    field.setFocus();
    field.selectAll();
}

void Tdayinshezhi::save() {
    // A name made only of blanks is refused as well.
    if (shopName.text().trimmed().isEmpty()) {
        refuse(QStringLiteral("店铺名称不能为空！"), shopName);
        return;
    }
    // An empty copies field becomes "1", and that "1" is what is checked and saved.
    if (copies.text().isEmpty()) copies.setText(QStringLiteral("1"));
    // Receipts print as many copies as this says: only a whole number is kept.
    if (!receiptCopies(copies.text())) {
        refuse(QStringLiteral("小票同时打印的份数必须是整数，“%1”不是整数！").arg(copies.text()), copies);
        return;
    }

    // All these keys go to the file in one write, with the print flag stored as "1" or "0".
    std::vector<std::pair<QString, QString>> values = {
        {kShopNameKey, shopName.text()}, {kSloganKey, slogan.text()}, {kBackgroundKey, backgroundPath.text()},
        {kTailKey, receiptTail.text()},  {kCopiesKey, copies.text()}, {kPrintKey, printReceipts.checked() ? "1" : "0"},
    };
    const int width = paperWidth.itemIndex();
    // When no width is selected, no width key is written.
    if (width >= 0 && width < kReceiptWidths.size()) values.push_back({kWidthKey, kReceiptWidths[width]});
    values.push_back({kPreviewKey, previewChoice.itemIndex() == 1 ? QStringLiteral("否") : QStringLiteral("是")});
    QString reason;
    if (!app::Settings(home_).write(values, &reason)) {
        shell().message(QStringLiteral("保存失败！\n%1").arg(reason), kCaption, kit::Icon::Error);
        return;
    }
    shell().message(QStringLiteral("保存成功,修改后的软件界面效果重新启动软件后体现！"), kCaption,
                    kit::Icon::Information);
}

void Tdayinshezhi::chooseBackground() {
    kit::FileDialog dialog;
    dialog.title = QStringLiteral("选择背景图片");
    dialog.filters = {{QStringLiteral("图片文件"), QStringLiteral("*.jpg *.jpeg *.bmp *.png *.gif")},
                      {QStringLiteral("所有文件"), QStringLiteral("*")}};
    // A cancelled file dialog leaves the field's text as it was.
    if (const auto choice = shell().openFile(dialog)) backgroundPath.setText(choice->path);
    // Whether or not a picture was chosen, the field is kept and shown at once;
    // an empty field shows the picture the main window starts with.
    QString reason;
    // The key is written here without waiting for save, and the main window's background changes
    // even when the write fails.
    if (!app::Settings(home_).writeText(kBackgroundKey, backgroundPath.text(), &reason))
        shell().message(QStringLiteral("保存失败！\n%1").arg(reason), kCaption, kit::Icon::Error);
    main_.setBackground(backgroundPath.text().isEmpty() ? app::defaultBackgroundPath(home_) : backgroundPath.text());
}

void Tdayinshezhi::testPrint() {
    const int width = paperWidth.itemIndex();
    // When no width is selected, nothing is printed and no message is shown.
    if (width < 0 || width >= kReceiptWidths.size()) return;
    const std::optional<kit::ReportDocument> doc = buildTestReceipt(kReceiptWidths[width], shopName.text());
    QString failure;
    // The test always previews, whatever the preview choice, and reports the printer's failure
    // text.
    if (doc && !shell().print(*doc, true, &failure))
        shell().message(QStringLiteral("小票打印测试没有完成：%1").arg(failure), kCaption, kit::Icon::Error);
}

} // namespace points
