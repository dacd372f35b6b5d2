/*
 * Starts the program over temporary home and lock directories, logs in operator 0001, adds one
 * card category and one member with 100 points, then opens the purchase screen through the shell
 * and waits until its own window is active. The tests' keys and clicks go to the focused widget,
 * so they need that active window. lookUp enters the member's card number followed by Enter and
 * requires the amount field to be enabled afterwards. field maps a kit edit to the QLineEdit that
 * renders it.
 */
#pragma once
// The real purchase screen in the Qt shell, as its own window, over a fresh
// home with one category and one member.

#include "app/startup.h"
#include "points/tzengjiajifen.h"
#include "ui/formwidget.h"
#include "ui_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace ui_testing {

struct PurchaseScreen : testing::Test {
    testing_support::TempHome home, locks;
    RecordingShell shell;
    app::Program program{shell, home.path(), locks.path()};
    points::Tzengjiajifen* screen = nullptr;
    ui::FormWidget* view = nullptr;

    static constexpr const char* kAddress = "北京市东城区和平里大街60号院12号楼2单元997室";

    void SetUp() override {
        ASSERT_EQ(program.start(), app::Program::Outcome::Running);
        program.mainWindow().currentLogin = {QStringLiteral("0001"), QString()};
        db::Connection& conn = program.DM1().ADOConnection1;
        conn.exec(QStringLiteral("insert into 卡类别 values ('银卡', 10, 1, 1, 0, 0)"));
        conn.exec(
            QStringLiteral("insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 身份证号, 地址, 积分, 口头挂失标志) "
                           "values ('80012345', '银卡', '王小明', '110101199003071234', ?, 100, 0)"),
            {QString::fromUtf8(kAddress)});
        // The shell builds the screen from the factory and returns it as a kit::Form, so it is
        // cast back to the concrete screen type.
        screen =
            &static_cast<points::Tzengjiajifen&>(shell.openChildWindow(QStringLiteral("购物或换货增加积分"), [this] {
                return std::make_unique<points::Tzengjiajifen>(shell, program.DM1(), program.mainWindow());
            }));
        // The rendered widget is looked up by the form, so it only exists once the shell has
        // opened the child window.
        view = shell.childWidget(*screen);
        ASSERT_NE(view, nullptr);
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    }
    // The card swiped: the member's panel fills and the entry unlocks.
    void lookUp() {
        screen->lookup.cardNumber.setFocus();
        screen->typeText(QStringLiteral("80012345\r"));
        // An enabled amount field proves the Enter completed the look-up; if it is disabled, any
        // test built on the fixture stops here.
        ASSERT_TRUE(screen->amount.enabled());
    }
    QLineEdit* field(const kit::Edit& e) const { return view->widgetAs<QLineEdit>(e); }
};

} // namespace ui_testing
