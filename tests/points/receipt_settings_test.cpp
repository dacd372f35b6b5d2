// The receipt settings dialog, opened from the main window's menu, and the
// receipt settings as every save reads them.

#include "app/settings.h"
#include "points/install.h"
#include "points/receipt.h"
#include "points/tdayinshezhi.h"
#include "program_env.h"

#include <QDir>
#include <QFile>

using namespace points;
using testing_support::ProgramEnv;

namespace {

// Fixture that joins a gtest fixture with the program environment. `file` reads and writes the
// settings file in the temporary home, so a test can seed keys before the dialog opens and check
// the stored keys after it closes.
struct SettingsFixture : ::testing::Test, ProgramEnv {
    app::Settings file{home.path()};

    // Writes each pair to the settings file and stops the test at the first write that fails. A
    // later pair with the same key overwrites an earlier one.
    void write(std::initializer_list<std::pair<QString, QString>> keys) {
        for (const auto& [k, v] : keys) ASSERT_TRUE(file.writeText(k, v));
    }
    // Opens the dialog from the menu and drives it with the script.
    void openDialog(std::function<void(Tdayinshezhi&)> script) {
        // The dialog is modal, so the script is queued before the menu click; the shell runs it
        // when the form shows. The cast to Tdayinshezhi relies on this menu item opening that
        // form.
        shell.modalScripts.push_back([script](kit::Form& f) { script(static_cast<Tdayinshezhi&>(f)); });
        main().menuItem("系统设置", "店铺名称及小票打印设置")->click();
    }
    // Creates a small file with the given name in the home and returns its full path, so a queued
    // file choice can name a picture that exists.
    QString picture(const QString& name) {
        QFile f(home.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("picture");
        return home.file(name);
    }
    // Installs the points module so that the main window has the settings menu item that
    // openDialog clicks.
    SettingsFixture() { points::install(program); }
};

} // namespace

// With no settings file, read gives the defaults: width "58", one copy, preview "是", printing off,
// and an empty shop name and tail.
TEST(ReceiptSettings, ReadDefaultsAndStoredValues) {
    testing_support::TempHome home;
    const ReceiptSettings none = ReceiptSettings::read(home.path());
    EXPECT_EQ(none.width, "58");
    EXPECT_EQ(none.copies, "1");
    EXPECT_EQ(none.preview, "是");
    EXPECT_FALSE(none.print);
    EXPECT_TRUE(none.shopName.isEmpty());
    EXPECT_TRUE(none.tail.isEmpty());

    app::Settings file(home.path());
    // Stored values replace every default, and the tail keeps its embedded newline.
    file.writeText("宽度", "241");
    file.writeText("店铺名称", "幸福超市");
    file.writeText("份数", "3");
    file.writeText("小票尾", "谢谢惠顾\n欢迎再次光临");
    file.writeText("打印小票", "2");
    file.writeText("预览", "否");
    const ReceiptSettings s = ReceiptSettings::read(home.path());
    EXPECT_EQ(s.width, "241");
    EXPECT_EQ(s.shopName, "幸福超市");
    EXPECT_EQ(s.copies, "3");
    EXPECT_EQ(s.tail, "谢谢惠顾\n欢迎再次光临");
    EXPECT_TRUE(s.print) << "any flag other than 0 is true";
    EXPECT_EQ(s.preview, "否");
}

// Seeds five keys and leaves 份数, 宽度 and 预览 absent, so the dialog must fall back to its defaults
// for those three fields.
TEST_F(SettingsFixture, ShowFillsTheFieldsFromTheFile) {
    write({{"店铺名称", "幸福超市"},
           {"广告语", "会员日全场九折"},
           {"背景", "/pics/bg.jpg"},
           {"小票尾", "谢谢惠顾"},
           {"打印小票", "1"}});
    openDialog([](Tdayinshezhi& d) {
        EXPECT_EQ(d.caption(), "小票打印及店铺名称设置");
        EXPECT_EQ(d.shopName.text(), "幸福超市");
        EXPECT_EQ(d.slogan.text(), "会员日全场九折");
        EXPECT_EQ(d.backgroundPath.text(), "/pics/bg.jpg");
        EXPECT_EQ(d.receiptTail.text(), "谢谢惠顾");
        EXPECT_EQ(d.copies.text(), "1") << "份数 defaults to 1";
        EXPECT_TRUE(d.printReceipts.checked());
        // Index 0 of the width list stands for 58, and index 0 of the preview list stands for
        // previewing.
        EXPECT_EQ(d.paperWidth.itemIndex(), 0) << "width 58 by default";
        EXPECT_EQ(d.previewChoice.itemIndex(), 0) << "preview by default";
        EXPECT_EQ(d.focused(), &d.shopName);
    });
    // modalShown records each modal form's class name, so this confirms that exactly one dialog
    // was opened.
    EXPECT_EQ(shell.modalShown, std::vector<QString>{"Tdayinshezhi"});

    // Each stored width maps to a list index from 0 to 3. The value 80 is none of the four and
    // lands on index 1, the 76 entry.
    const std::pair<QString, int> widths[] = {{"58", 0}, {"76", 1}, {"120", 2}, {"241", 3}, {"80", 1}};
    for (const auto& [width, index] : widths) {
        write({{"宽度", width}});
        // The structured bindings are copied into the lambda through init-captures, because the
        // language does not let a lambda capture structured bindings directly before C++20.
        openDialog([index = index, width = width](Tdayinshezhi& d) {
            EXPECT_EQ(d.paperWidth.itemIndex(), index) << width.toStdString();
        });
    }
    // Only "是" selects index 0. Both "否" and an unknown value such as "maybe" select index 1.
    const std::pair<QString, int> previews[] = {{"是", 0}, {"否", 1}, {"maybe", 1}};
    for (const auto& [preview, index] : previews) {
        write({{"预览", preview}});
        openDialog([index = index, preview = preview](Tdayinshezhi& d) {
            EXPECT_EQ(d.previewChoice.itemIndex(), index) << preview.toStdString();
        });
    }
}

// Focus starts on the shop name, and each Enter moves it one field on. The preview list and the
// print checkbox are never visited on the way to the save button.
TEST_F(SettingsFixture, EnterMovesThroughTheFieldsToSave) {
    openDialog([](Tdayinshezhi& d) {
        const std::vector<kit::Control*> expected = {&d.slogan,      &d.backgroundPath, &d.paperWidth,
                                                     &d.receiptTail, &d.copies,         &d.saveButton};
        std::vector<kit::Control*> visited;
        // One Enter is pressed for each expected control, six in all.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            d.pressEnter();
            visited.push_back(d.focused());
        }
        EXPECT_EQ(visited, expected);
    });
}

TEST_F(SettingsFixture, SaveWritesEveryKeyAndKeepsTheDialogOpen) {
    openDialog([](Tdayinshezhi& d) {
        d.shopName.setText("幸福超市");
        d.slogan.setText("会员日全场九折");
        d.backgroundPath.setText("/pics/bg.jpg");
        d.receiptTail.setText("谢谢惠顾\n欢迎再次光临");
        // An empty copies field is both stored as "1" and written back into the field.
        d.copies.clear();
        // With no settings file the box starts unchecked, so this click turns printing on; it is
        // then stored as "1".
        d.printReceipts.click();
        // Width index 2 is stored as "120", and preview index 1 is stored as "否".
        d.paperWidth.choose(2);
        d.previewChoice.choose(1);
        d.saveButton.click();
        EXPECT_EQ(d.copies.text(), "1") << "empty copies are saved as 1";
        EXPECT_FALSE(d.isClosing());
    });
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, "保存成功,修改后的软件界面效果重新启动软件后体现！");
    EXPECT_EQ(shell.messages[0].icon, kit::Icon::Information);
    const std::pair<QString, QString> keys[] = {{"店铺名称", "幸福超市"},
                                                {"广告语", "会员日全场九折"},
                                                {"背景", "/pics/bg.jpg"},
                                                {"小票尾", "谢谢惠顾\n欢迎再次光临"},
                                                {"份数", "1"},
                                                {"打印小票", "1"},
                                                {"宽度", "120"},
                                                {"预览", "否"}};
    // The default "<missing>" tells an absent key apart from a key stored with the expected text.
    for (const auto& [key, value] : keys) EXPECT_EQ(file.readText(key, "<missing>"), value) << key.toStdString();

    const ReceiptSettings s = ReceiptSettings::read(home.path());
    EXPECT_TRUE(s.print);
    EXPECT_EQ(s.width, "120");
    // The save does not update the main window's shop name; it stays empty.
    EXPECT_EQ(main().shopName, "") << "the main window shows the new name at the next start";
}

TEST_F(SettingsFixture, SaveRefusesAndWritesNothing) {
    // Each case sets only the shop name and the copies. A failure on the shop name leaves focus on
    // the shop name, and a failure on the copies moves focus to the copies field.
    struct Case {
        const char* what;
        QString shop, copies;
        QString message;
        bool focusOnCopies;
    } cases[] = {
        {"empty shop name", "", "1", "店铺名称不能为空！", false},
        {"blank shop name", "  ", "1", "店铺名称不能为空！", false},
        {"copies not a whole number", "幸福超市", "2.5", "小票同时打印的份数必须是整数，“2.5”不是整数！", true},
        {"copies with two points", "幸福超市", "1..", "小票同时打印的份数必须是整数，“1..”不是整数！", true},
    };
    for (const Case& c : cases) {
        // Messages are cleared on each pass, so the size check counts only the current case's
        // message.
        shell.messages.clear();
        openDialog([&c](Tdayinshezhi& d) {
            d.shopName.setText(c.shop);
            d.copies.setText(c.copies);
            d.saveButton.click();
            EXPECT_EQ(d.focused(), c.focusOnCopies ? static_cast<kit::Control*>(&d.copies) : &d.shopName) << c.what;
        });
        ASSERT_EQ(shell.messages.size(), 1u) << c.what;
        EXPECT_EQ(shell.messages[0].text, c.message);
        EXPECT_EQ(shell.messages[0].caption, "提示");
        EXPECT_EQ(shell.messages[0].icon, kit::Icon::Error);
        // No settings file exists after any refused save, which shows that validation finishes
        // before the first key is written.
        EXPECT_FALSE(QFile::exists(file.path())) << c.what << ": nothing written";
    }
}

TEST_F(SettingsFixture, AFileThatCannotBeWrittenFailsTheSave) {
    // A directory named myini.ini in the home takes the place where the settings file would be
    // written, so the save fails.
    ASSERT_TRUE(QDir(home.path()).mkdir("myini.ini"));
    openDialog([](Tdayinshezhi& d) {
        d.shopName.setText("幸福超市");
        d.saveButton.click();
    });
    ASSERT_EQ(shell.messages.size(), 1u);
    // The message begins with the failure text and a newline, and the system's reason follows.
    EXPECT_TRUE(shell.lastMessage().startsWith("保存失败！\n")) << "with the system's reason";
}

// Both input paths are cut to 250 characters: 260 typed characters become 250, and a user edit of
// 300 characters becomes 250.
TEST_F(SettingsFixture, LongTextsAreCutAt250Characters) {
    openDialog([](Tdayinshezhi& d) {
        // The slogan takes focus first so that the typed keys reach it.
        d.slogan.setFocus();
        d.slogan.type(QString(260, QChar(u'字')));
        d.receiptTail.userEdited(QString(300, QChar(u'谢')));
        EXPECT_EQ(d.slogan.text().size(), 250);
        EXPECT_EQ(d.receiptTail.text().size(), 250);
    });
}

TEST_F(SettingsFixture, TheBackgroundButtonShowsThePictureAtOnce) {
    const QString bg = picture("bg.jpg");
    // The next file chooser that the dialog opens returns this queued choice.
    shell.fileChoices.push_back(kit::FileChoice{bg});
    openDialog([&](Tdayinshezhi& d) {
        d.chooseBackgroundButton.click();
        EXPECT_EQ(d.backgroundPath.text(), bg);
    });
    // The chosen path is written to 背景 at once, without Save being clicked, and the main window
    // shows the picture immediately.
    EXPECT_EQ(file.readText("背景"), bg) << "written without saving";
    EXPECT_EQ(main().backgroundPath, bg);
    EXPECT_TRUE(main().background.visible());
    EXPECT_TRUE(shell.messages.empty());

    // Cancelled, with a field that names no picture: the main window is left
    // without a background, and nothing is said.
    shell.fileChoices.push_back(std::nullopt);
    // When the chooser is cancelled, the field's own text is written and applied. Because that
    // path names no file, the main window hides its background and shows no message.
    openDialog([&](Tdayinshezhi& d) {
        d.backgroundPath.setText(home.file("missing.jpg"));
        d.chooseBackgroundButton.click();
    });
    EXPECT_EQ(file.readText("背景"), home.file("missing.jpg"));
    EXPECT_FALSE(main().background.visible());
    EXPECT_TRUE(shell.messages.empty());

    // An empty field brings back the picture the main window starts with.
    shell.fileChoices.push_back(std::nullopt);
    openDialog([&](Tdayinshezhi& d) {
        d.backgroundPath.clear();
        d.chooseBackgroundButton.click();
    });
    // An empty field is stored as an empty string, and the main window goes back to image/001.jpg
    // under the home.
    EXPECT_EQ(file.readText("背景", "<missing>"), "");
    EXPECT_EQ(main().backgroundPath, home.file("image/001.jpg"));
    EXPECT_TRUE(main().background.visible());
}

TEST_F(SettingsFixture, TestPrintPreviewsTheTestReceiptOfTheChosenWidth) {
    write({{"店铺名称", "旧名称"}});
    struct Case {
        int choice;
        // The printed paper width differs from the label for the two wide choices: 120 prints on
        // 115 mm and 241 on 240 mm.
        double paper;
        QString sentence;
    } cases[] = {
        {0, 58, "    恭喜你，如果你能看到这段文字，说明58毫米宽的打印是正常的！"},
        {1, 76, "    恭喜你，如果你能看到这段完整的文字，说明76毫米宽的打印是正常的！"},
        {2, 115, "   恭喜你，如果你能看到这段完整的文字，那就说明120毫米宽的打印是正常的！"},
        {3, 240, "   恭喜你，如果你能看到这段完整的文字，那就说明241毫米宽的打印是正常的！"},
    };
    // With no printer installed, the test print is still previewed once per case.
    shell.printerInstalled = false; // a preview needs no printer
    for (const Case& c : cases) {
        shell.printed.clear();
        openDialog([&c](Tdayinshezhi& d) {
            // The test receipt's second line uses the typed name even though it is never saved.
            d.shopName.setText("新名称"); // typed, not saved
            d.paperWidth.choose(c.choice);
            d.testPrintButton.click();
        });
        ASSERT_EQ(shell.printed.size(), 1u) << c.paper;
        const auto& [doc, preview] = shell.printed[0];
        EXPECT_TRUE(preview);
        ASSERT_EQ(doc.lines.size(), 4u);
        EXPECT_EQ(doc.lines[0].text, "欢迎光临");
        EXPECT_EQ(doc.lines[0].face, kit::ReportLine::Face::Hei);
        EXPECT_TRUE(doc.lines[0].bold);
        EXPECT_EQ(doc.lines[1].text, "新名称");
        EXPECT_EQ(doc.lines[2].text, c.sentence);
        EXPECT_TRUE(doc.lines[3].text.isEmpty());
        // The last line is an empty box that still takes up height.
        EXPECT_GT(doc.lines[3].minHeightMm, 0);
        EXPECT_EQ(doc.paperWidthMm, c.paper);
        EXPECT_EQ(doc.paperHeightMm, 0);
        // The test receipt uses 5.5 mm on the left, right and top, and 15 mm at the bottom.
        for (double m : {doc.marginLeftMm, doc.marginRightMm, doc.marginTopMm}) EXPECT_EQ(m, 5.5);
        EXPECT_EQ(doc.marginBottomMm, 15);
    }
    // Test prints never write the typed name, so the file and ReceiptSettings still hold the
    // seeded name.
    EXPECT_EQ(file.readText("店铺名称"), "旧名称");
    EXPECT_EQ(ReceiptSettings::read(home.path()).shopName, "旧名称") << "receipts of saves keep the saved name";
    EXPECT_TRUE(shell.messages.empty());
}
