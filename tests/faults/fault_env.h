#pragma once
// A home made by the program itself, with twenty members of opening
// balance 100 in one category, for the tests that run fault_child on it.

#include "app/settings.h"
#include "app/startup.h"
#include "db/connection.h"
#include "db/schema.h"
#include "fake_shell.h"
#include "temp_home.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace testing_support {

inline constexpr double kOpeningBalance = 100;
inline constexpr int kMembers = 20;

inline void makeShopHome(const QString& home) {
    TempHome locks;
    FakeShell shell;
    app::Program program(shell, home, locks.path());
    ASSERT_EQ(program.start(), app::Program::Outcome::Running);
    db::Connection& conn = program.DM1().ADOConnection1;
    conn.exec(
        "insert into 卡类别 (卡类别, 积分比例, 允许兑换礼品, 允许返现金, 自动变卡下限, 自动变卡上限) "
        "values ('金卡', 1, 1, 1, 0, 0)");
    for (int i = 0; i < kMembers; ++i)
        conn.exec(
            "insert into 会员卡信息 (会员卡号, 卡类别, 会员姓名, 积分, 口头挂失标志, 生日类型) values (?, '金卡', ?, ?, 0, '无')",
            {QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("会员%1").arg(i), kOpeningBalance});
    app::Settings(home).write({{"店铺名称", "幸福超市"}, {"打印小票", "0"}});
}

// Runs fault_child with the arguments; its standard output.
inline QString runChild(const QStringList& args, int* exitCode = nullptr) {
    QProcess child;
    child.start(QStringLiteral(FAULT_CHILD), args);
    child.waitForFinished(60000);
    if (exitCode) *exitCode = child.exitCode();
    return QString::fromUtf8(child.readAllStandardOutput());
}

} // namespace testing_support
