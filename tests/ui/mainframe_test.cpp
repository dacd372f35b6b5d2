// The frame: menus and toolbar mirror the kit's items, child windows live in
// its client area, and its close button is the main window's own close.

#include "app/tmain.h"
#include "ui/formwidget.h"
#include "ui/mainframe.h"
#include "ui_fixture.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using ui_testing::GiftData;
using ui_testing::RecordingShell;

namespace {

// Builds the main window's kit object over the shared gift data and renders it as a shown frame,
// so every test sees real Qt menus, toolbar, MDI area and status bar.
struct Frame : testing::Test {
    GiftData data;
    RecordingShell shell;
    app::TMAIN tmain{shell, data.dm1, data.home.path()};
    std::unique_ptr<ui::MainFrame> frame;

    void SetUp() override {
        frame = std::make_unique<ui::MainFrame>(tmain, shell);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    // Child forms are closed and collected before the frame goes, and deferred deletes are flushed
    // so no sub-window outlives the frame it lives in.
    void TearDown() override {
        for (kit::Form* f : shell.childWindows()) f->close();
        QApplication::processEvents();
        shell.collectClosed();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.reset();
    }
    // A menu caption without its Alt letter: "系统设置(&S)" is 系统设置.
    static QString withoutMnemonic(QString text) {
        // The pattern is anchored at the end, so only a trailing "(&X)" is removed and a caption
        // without one comes back unchanged.
        return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    }
    // Returns the first item whose caption matches under the first matching top menu, or null when
    // none does.
    QAction* menuAction(const QString& menu, const QString& item) const {
        for (QAction* top : frame->menuBar()->actions())
            if (withoutMnemonic(top->text()) == menu)
                for (QAction* a : top->menu()->actions())
                    if (withoutMnemonic(a->text()) == item) return a;
        return nullptr;
    }
    QAction* toolAction(const QString& caption) const {
        // Takes the first toolbar found under the frame; captions are compared as they stand, with
        // no mnemonic stripping.
        for (QAction* a : frame->findChild<QToolBar*>()->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    std::unique_ptr<kit::Form> makeChild() {
        auto f = std::make_unique<kit::Form>(shell, "Tchild", QStringLiteral("默认"), kit::Form::Kind::Child);
        return f;
    }
};

} // namespace

// Both the menu action and the tool button must reach the same kit item's onClick, and disabling
// the kit item must reach the Qt action.
TEST_F(Frame, MenusAndToolButtonsFollowTheKitAndActThroughIt) {
    kit::MenuItem* item = tmain.menuItem(QStringLiteral("基本业务"), QStringLiteral("增加积分"));
    ASSERT_NE(item, nullptr);
    int clicks = 0;
    item->onClick = [&] { ++clicks; };
    QAction* action = menuAction(QStringLiteral("基本业务"), QStringLiteral("增加积分"));
    QAction* tool = toolAction(QStringLiteral("刷卡消费/增加积分"));
    ASSERT_NE(action, nullptr);
    ASSERT_NE(tool, nullptr);

    action->trigger();
    tool->trigger();
    EXPECT_EQ(clicks, 2);

    // Disabling the kit item disables the menu action but not the tool button, which still
    // triggers and stays silent because it forwards to the disabled item.
    item->setEnabled(false);
    EXPECT_FALSE(action->isEnabled());
    tool->trigger(); // the button acts through its disabled item: nothing
    EXPECT_EQ(clicks, 2);

    tmain.toolButton(QStringLiteral("刷卡消费/增加积分"))->setEnabled(false);
    EXPECT_FALSE(tool->isEnabled());
}

// QKeySequence::mnemonic reads the Alt key from the '&' in a caption and is empty when there is
// none; top menus must be unique across the bar, items only within their own menu.
TEST_F(Frame, EveryMenuAndItemHasItsOwnAltLetter) {
    QSet<QKeySequence> tops;
    for (QAction* top : frame->menuBar()->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(top->text());
        EXPECT_FALSE(key.isEmpty()) << top->text().toStdString();
        EXPECT_FALSE(tops.contains(key)) << top->text().toStdString();
        tops.insert(key);
        QSet<QKeySequence> items;
        for (QAction* a : top->menu()->actions()) {
            // Separators carry no caption, so they are skipped rather than counted as empty
            // mnemonics.
            if (a->isSeparator()) continue;
            const QKeySequence itemKey = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(itemKey.isEmpty() || items.contains(itemKey)) << a->text().toStdString();
            items.insert(itemKey);
        }
    }
    for (QAction* top : frame->menuBar()->actions()) {
        if (withoutMnemonic(top->text()) == QStringLiteral("基本业务")) {
            EXPECT_EQ(QKeySequence::mnemonic(top->text()), QKeySequence(Qt::ALT | Qt::Key_B));
        }
    }
}

// The second open with the same caption must reuse the first window, so the area holds one
// sub-window and its factory is not counted.
TEST_F(Frame, AChildWindowIsOneSubWindowPerCaptionAndItsCloseButtonClosesTheForm) {
    int closes = 0;
    kit::Form& child = shell.openChildWindow(QStringLiteral("操作人员设置"), [&] {
        auto f = makeChild();
        f->onClose = [&] { ++closes; };
        return f;
    });
    shell.openChildWindow(QStringLiteral("操作人员设置"), [&] { return makeChild(); });
    QMdiArea* area = frame->mdiArea();
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().first();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("操作人员设置"));
    EXPECT_EQ(area->activeSubWindow(), sub);

    // Closing the sub-window runs the form's onClose at once, but the sub-window itself is removed
    // only after posted deferred deletes are delivered.
    sub->close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(shell.childWindow(QStringLiteral("操作人员设置")), nullptr);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
    (void)child;
}

// Each message box takes the next queued answer; Cancel on the exit question leaves the frame
// shown and quit uncalled.
TEST_F(Frame, TheTitleBarCloseAsksTheMainWindowFirst) {
    shell.answers = {kit::Answer::Cancel};
    frame->close();
    EXPECT_EQ(shell.messages, QStringList{QStringLiteral("确实要退出本系统吗？")});
    EXPECT_TRUE(frame->isVisible()) << "Cancel keeps the window open";
    EXPECT_FALSE(shell.quitCalled);

    shell.answers = {kit::Answer::Ok, kit::Answer::Cancel};
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(shell.quitCalled);
}

// Changing the kit's shop name and operator pane must show up in the frame's title and in a status
// bar label.
TEST_F(Frame, TheCaptionAndStatusPanesFollowTheKit) {
    tmain.setShopName(QStringLiteral("幸福超市"));
    tmain.operatorPane.setText(QStringLiteral("当前用户为:0001"));
    EXPECT_EQ(frame->windowTitle(), tmain.caption());
    QStringList texts;
    for (QLabel* l : frame->statusBar()->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("当前用户为:0001")));
}
