// The real shell: message boxes, modal dialogs, timers, pictures, printing
// to PDF and the program's fonts.

#include "ui/fonts.h"
#include "ui/formwidget.h"
#include "ui/qtshell.h"
#include "ui/reportpreview.h"
#include "ui/reportpainter.h"
#include "ui/translations.h"
#include "ui_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLabel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using ui_testing::RecordingShell;

namespace {

// Collects every button's caption and sorts the list, so the comparison with a case's expected
// captions does not depend on the order in which the box lays its buttons out.
QStringList buttonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text();
    texts.sort();
    return texts;
}

// A dialog form whose two buttons end a modal showing through their modalResult values, and whose
// onShow counts each showing and writes into Note, so that Note's text on the widget shows the
// handler ran.
class Confirm : public kit::Form {
public:
    explicit Confirm(kit::Shell& shell) : kit::Form(shell, "Tconfirm", QStringLiteral("确认"), Kind::Dialog) {
        layout().add(Note, QStringLiteral("说明")).add(Ok).add(Quit);
        // Quit ends a modal showing with Cancel and Ok ends it with Ok; the modal tests below
        // expect exactly these results.
        Quit.modalResult = kit::ModalResult::Cancel;
        Ok.modalResult = kit::ModalResult::Ok;
        onShow = [this] {
            ++shows;
            Note.setText(QStringLiteral("已显示"));
        };
    }
    kit::Edit Note{*this, "note"};
    kit::Button Ok{*this, "okButton", QStringLiteral("确定")};
    kit::Button Quit{*this, "exitButton", QStringLiteral("退出")};
    // Incremented once per onShow call; the modal test shows the same form object three times and
    // expects 3.
    int shows = 0;
};

// Runs the work on the modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> work) {
    // A zero-delay timer fires only when an event loop turns again, which here is the loop that
    // showModal runs, so activeModalWidget is by then the dialog it put up.
    QTimer::singleShot(0, [work = std::move(work)] {
        QWidget* dialog = QApplication::activeModalWidget();
        // ASSERT_NE returns from this lambda when it fails, so work is never called with a null
        // dialog.
        ASSERT_NE(dialog, nullptr);
        work(dialog);
    });
}

// Width and height in points of the first page of a PDF file.
QSizeF pdfPageSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Latin-1 maps each byte to one character and never fails, so the binary streams in the file
    // do no harm and the ASCII MediaBox entry stays searchable.
    const QString text = QString::fromLatin1(f.readAll());
    // Only the first MediaBox with a 0 0 origin is matched; for A4 it reads about 595.3 by 841.9.
    // A failed open or no match gives an empty size, which fails the callers' EXPECT_NEAR checks.
    const auto m = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(text);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// 72 points to the inch over 25.4 mm to the inch, about 2.835; a 58 mm roll is therefore about
// 164.4 points wide.
constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

TEST(MessageBoxes, ShowChineseButtonsAndAnswerByTheButtonClicked) {
    struct Case {
        kit::Buttons buttons;
        QStringList texts; // sorted
        // The answer answerFor must give when it is passed a null button instead of a clicked one.
        kit::Answer closedWithoutButton;
    } cases[] = {
        {kit::Buttons::Ok, {"确定"}, kit::Answer::Ok},
        {kit::Buttons::OkCancel, {"取消", "确定"}, kit::Answer::Cancel},
        {kit::Buttons::YesNo, {"否", "是"}, kit::Answer::No},
        {kit::Buttons::YesNoCancel, {"取消", "否", "是"}, kit::Answer::Cancel},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMessageBox> box(ui::QtShell::makeMessageBox(
            QStringLiteral("确实要退出本系统吗？"), QStringLiteral("系统提示"), kit::Icon::Question, c.buttons));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("系统提示"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(buttonTexts(*box), c.texts);
        // With no button, the box answers Ok when Ok is its only button, Cancel when it has 取消,
        // and No for Yes/No.
        EXPECT_EQ(ui::QtShell::answerFor(c.buttons, *box, nullptr), c.closedWithoutButton);
        for (QAbstractButton* b : box->buttons()) {
            const QString t = b->text();
            // 否 is the only caption the cases produce besides 确定, 取消 and 是, so it takes the last
            // branch.
            const kit::Answer expected = t == "确定"   ? kit::Answer::Ok
                                         : t == "取消" ? kit::Answer::Cancel
                                         : t == "是"   ? kit::Answer::Yes
                                                       : kit::Answer::No;
            EXPECT_EQ(ui::QtShell::answerFor(c.buttons, *box, b), expected) << t.toStdString();
        }
    }
}

// The same form is shown modally three times: clicking 确定 gives Ok, closing the window gives
// Cancel, and Escape gives Cancel while also running Quit's onClick.
TEST(ModalDialogs, EndWithTheButtonsResultOrCancelFromTheTitleBar) {
    RecordingShell shell;
    Confirm form(shell);

    whenModal([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // The check runs from the timer, after showModal has put the dialog up, so 已显示 can only be
        // there if onShow ran first.
        EXPECT_EQ(edit->text(), QStringLiteral("已显示")) << "the show handler ran before the dialog appeared";
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("确定")) QTest::mouseClick(b, Qt::LeftButton);
    });
    EXPECT_EQ(shell.showModal(form), kit::ModalResult::Ok);

    whenModal([](QWidget* dialog) { dialog->close(); });
    EXPECT_EQ(shell.showModal(form), kit::ModalResult::Cancel);

    int quits = 0;
    // The handler is installed only before the third showing, so quits counts the Escape press
    // alone.
    form.Quit.onClick = [&] { ++quits; };
    whenModal([](QWidget* dialog) { QTest::keyClick(dialog->findChild<QLineEdit*>(), Qt::Key_Escape); });
    EXPECT_EQ(shell.showModal(form), kit::ModalResult::Cancel);
    EXPECT_EQ(quits, 1) << "Escape is the dialog's 退出";
    EXPECT_EQ(form.shows, 3);
    // After showModal returns, view() is expected to be null while the Confirm object itself stays
    // usable.
    EXPECT_EQ(form.view(), nullptr) << "the dialog's widgets are gone, the form may live on";
}

TEST(ModalDialogs, StayUpWhileTheFormRefusesToCloseFromTheTitleBar) {
    RecordingShell shell;
    Confirm form(shell);
    bool mayClose = false;
    // canClose is asked on each close; the first close inside the lambda is refused and the
    // second, after mayClose flips, ends the loop with Cancel.
    form.canClose = [&] { return mayClose; };
    whenModal([&](QWidget* dialog) {
        dialog->close(); // the title bar or the window manager's shortcut
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(form.isClosing());
        mayClose = true;
        dialog->close();
    });
    EXPECT_EQ(shell.showModal(form), kit::ModalResult::Cancel);
}

// Progress appears once the work has lasted a second. Work shown with 取消
// stops when the operator presses 取消, Escape or the title bar's close
// button; work without 取消 (a backup the program needs) goes on whatever
// is pressed, its dialog staying up.
TEST(Progress, OnlyCancellableWorkStopsWhenTheDialogIsClosed) {
    RecordingShell shell;
    // Returns the last visible QProgressDialog among the top-level widgets, or null when none is
    // up.
    const auto shownDialog = [] {
        QProgressDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) shown = d;
        return shown;
    };
    using Close = std::function<void(QProgressDialog*)>;
    const std::pair<const char*, Close> closings[] = {
        {"title bar", [](QProgressDialog* d) { d->close(); }},
        {"Escape", [](QProgressDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
    };
    for (const bool cancellable : {false, true}) {
        for (const auto& [how, close] : closings) {
            const auto progress = shell.beginProgress(QStringLiteral("备份"), QStringLiteral("正在备份……"), cancellable);
            QElapsedTimer waited;
            waited.start();
            while (!shownDialog() && waited.elapsed() < 5000) progress->step(1, 10);
            QProgressDialog* dialog = shownDialog();
            ASSERT_NE(dialog, nullptr) << how;
            EXPECT_EQ(dialog->findChild<QPushButton*>() != nullptr, cancellable) << how << ": 取消 only when it may";
            close(dialog);
            // Gives the close or key event time to be handled before step is asked whether the
            // work goes on.
            QTest::qWait(40);
            // step answers true while the work goes on: after a close, cancellable work is
            // expected to answer false and the rest true.
            EXPECT_EQ(progress->step(2, 10), !cancellable) << how << (cancellable ? " cancels" : " is ignored");
            if (!cancellable) {
                EXPECT_TRUE(dialog->isVisible()) << how;
            }
        }
    }
}

TEST(Timers, RunOnceAndShowWhatTheyThrow) {
    RecordingShell shell;
    int runs = 0;
    shell.singleShot(10, [&] { ++runs; });
    shell.singleShot(20, [] { throw std::runtime_error("timer failed"); });
    // 100 ms covers both the 10 ms and 20 ms timers; runs must still be 1 afterwards, so the first
    // timer fired only once.
    QTest::qWait(100);
    EXPECT_EQ(runs, 1);
    // RecordingShell's message override appends the text, so the thrown error's what() must be the
    // only message recorded.
    EXPECT_EQ(shell.messages, QStringList{"timer failed"});
}

TEST(Pictures, LoadOnlyWhenTheFileIsARealPicture) {
    testing_support::TempHome home;
    QImage(8, 8, QImage::Format_RGB32).save(home.file("good.png"));
    // A file with a picture's suffix but text inside, so the check must go by the content and not
    // by the name.
    QFile fake(home.file("fake.jpg"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
    fake.close();
    RecordingShell shell;
    EXPECT_TRUE(shell.pictureLoads(home.file("good.png")));
    EXPECT_FALSE(shell.pictureLoads(home.file("fake.jpg")));
    EXPECT_FALSE(shell.pictureLoads(home.file("missing.jpg")));
    EXPECT_FALSE(shell.pictureLoads(QString()));
}

TEST(Reports, PrintOnPaperOfTheirWidthAndARollAsLongAsTheContent) {
    testing_support::TempHome home;
    kit::ReportDocument doc;
    doc.title = QStringLiteral("小票");
    doc.paperWidthMm = 58;
    doc.marginTopMm = 5;
    doc.marginBottomMm = 5;
    doc.lines.push_back({QStringLiteral("欢迎光临"), kit::ReportLine::Face::Hei, 12, true, kit::Align::Center});
    for (int i = 0; i < 10; ++i) doc.lines.push_back({QStringLiteral("商品%1    12.5").arg(i)});
    // Measured before rendering; the page is expected to be this height plus the 5 mm top and
    // bottom margins and one more millimetre, within 2 points.
    const double shortRoll = ui::reportContentHeightMm(doc);
    ASSERT_TRUE(ui::QtShell::renderPdf(doc, home.file("short.pdf")));
    const QSizeF page = pdfPageSize(home.file("short.pdf"));
    EXPECT_NEAR(page.width(), 58 * kPointsPerMm, 1.0);
    EXPECT_NEAR(page.height(), (shortRoll + 10 + 1) * kPointsPerMm, 2.0);

    for (int i = 0; i < 30; ++i) doc.lines.push_back({QStringLiteral("很长的一行文字会在窄纸上折成几行显示出来")});
    // Each wrapped line takes more than one line's height on a 58 mm roll, so thirty of them add
    // more than 30 × 3 mm.
    EXPECT_GT(ui::reportContentHeightMm(doc), shortRoll + 30 * 3.0) << "long lines wrap on narrow paper";

    // With a paper height set, the page is a fixed 210 by 297 mm, whatever the 41 lines need.
    doc.paperWidthMm = 210;
    doc.paperHeightMm = 297;
    ASSERT_TRUE(ui::QtShell::renderPdf(doc, home.file("a4.pdf")));
    const QSizeF a4 = pdfPageSize(home.file("a4.pdf"));
    EXPECT_NEAR(a4.width(), 210 * kPointsPerMm, 1.0);
    EXPECT_NEAR(a4.height(), 297 * kPointsPerMm, 1.0);
}

TEST(Reports, ThePreviewSavesAPdfAndPrintsOnlyWithAPrinter) {
    testing_support::TempHome home;
    kit::ReportDocument doc;
    doc.title = QStringLiteral("退货减积分");
    doc.paperWidthMm = 76;
    doc.lines.push_back({QStringLiteral("减少积分：-12.5")});
    ui::ReportPreview preview(doc);
    preview.show();
    // The preview is shown and exposed before saving, so the PDF is written from a preview that is
    // on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_TRUE(preview.saveAsPdf(home.file("receipt.pdf")));
    EXPECT_NEAR(pdfPageSize(home.file("receipt.pdf")).width(), 76 * kPointsPerMm, 1.0);
    // Without a default printer the preview offers no printing.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_FALSE(preview.canPrint());
        EXPECT_FALSE(preview.printDirectly());
    }
}

TEST(Fonts, TheWindowsFaceNamesResolveToFacesWithChineseCharacters) {
    const QString names[] = {"黑体", "宋体", "华文行楷", "SimHei", "SimSun"};
    for (const QString& name : names) {
        const QFont font = ui::namedFont(name, 12);
        const QString resolved = QFontInfo(font).family();
        // The Chinese names and the English ones must all resolve to either the hei or the song
        // family of ui/fonts, and that face must hold 积.
        EXPECT_TRUE(resolved == ui::heiFamily() || resolved == ui::songFamily())
            << name.toStdString() << " -> " << resolved.toStdString();
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'积'))) << name.toStdString();
    }
    // The application-wide font is expected to be the hei family too, and so is a plain QFont
    // asking for 黑体.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), ui::heiFamily());
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("黑体"))).family(), ui::heiFamily()) << "a plain QFont too";
}

TEST(Chinese, QtsOwnDialogsSpeakChinese) {
    ASSERT_TRUE(ui::installChineseTranslations()) << "Qt's translations are installed";
    QFileDialog dialog(nullptr, QStringLiteral("请选择相应的Excel文件"));
    // A non-native dialog is made of Qt widgets, so findChildren can read its buttons' and labels'
    // texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    QStringList texts;
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) texts << b->text();
    for (QLabel* l : dialog.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("取消"))) << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel")));
}

// Backups open in the home's backup folder; exports and pictures in the
// folder last used, else the documents folder: never the working folder.
TEST(FileDialogs, OpenInTheDialogsFolderTheLastOneUsedOrTheDocuments) {
    QTemporaryDir home, last;
    kit::FileDialog backup;
    backup.folder = home.filePath(QStringLiteral("backup"));
    QDir().mkpath(backup.folder);
    // A folder that is set and exists wins over the last folder used.
    EXPECT_EQ(ui::QtShell::startFolder(backup, last.path()), backup.folder);

    const kit::FileDialog exported;
    // A default FileDialog has no folder of its own, so it opens in the last folder used.
    EXPECT_EQ(ui::QtShell::startFolder(exported, last.path()), last.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Where no documents folder exists, the home folder is expected instead.
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(ui::QtShell::startFolder(exported, QString()), fallback);
    // A last folder that no longer exists counts as none.
    EXPECT_EQ(ui::QtShell::startFolder(exported, last.filePath(QStringLiteral("gone"))), fallback);
}
