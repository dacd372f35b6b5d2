#pragma once
// A started program with the operator screens installed, logged in as the
// administrator unless a test logs in itself, and small readers of 操作员.

#include "auth/install.h"
#include "auth/password.h"
#include "auth/tcaozuorenyuan.h"
#include "auth/tguaqi.h"
#include "auth/txinzengcaozuorenyuan.h"
#include "auth/txiugaicaozuoyuan.h"
#include "auth/txiugaimima.h"
#include "login_fixture.h"

struct AccessEnv : LoginEnv {
    AccessEnv() {
        auth::install(program);
        // No message box while a save's transaction is open.
        shell.onMessage = [this](const testing_support::ShownMessage& m) {
            EXPECT_FALSE(conn().inTransaction()) << "shown inside a transaction: " << m.text.toStdString();
        };
    }

    auth::Tcaozuorenyuan& openOperators() {
        main().menuItem("系统设置", "操作人员及权限设置")->click();
        return dynamic_cast<auth::Tcaozuorenyuan&>(*shell.childWindow("操作人员设置"));
    }
    auth::Txinzengcaozuorenyuan& openAdd(auth::Tcaozuorenyuan& list) {
        list.addButton.click();
        return dynamic_cast<auth::Txinzengcaozuorenyuan&>(*shell.childWindow("新增操作人员"));
    }
    // Presses 修改 on the list; the script drives the dialog if it opens.
    void inModifyDialog(auth::Tcaozuorenyuan& list, std::function<void(auth::Txiugaicaozuoyuan&)> script) {
        shell.modalScripts.push_back([script](kit::Form& f) { script(dynamic_cast<auth::Txiugaicaozuoyuan&>(f)); });
        list.modifyButton.click();
    }
    auth::Txiugaimima& openPasswordChange() {
        main().menuItem("系统设置", "修改操作人员密码")->click();
        return dynamic_cast<auth::Txiugaimima&>(*shell.childWindow("修改操作人员密码"));
    }
    // Presses the toolbar's 暂时离开; the script drives the lock.
    kit::ModalResult inLock(std::function<void(auth::Tguaqi&)> script) {
        kit::ModalResult result = kit::ModalResult::None;
        shell.modalScripts.push_back([script, &result](kit::Form& f) {
            script(dynamic_cast<auth::Tguaqi&>(f));
            result = f.modalResult;
        });
        main().toolButton("暂时离开")->click();
        return result;
    }

    QString stored(const QString& number, const QString& column) {
        db::Result r = conn().select("select " + column + " from 操作员 where 操作员=?", {number});
        return r.rowCount() ? r.text(0, 0) : QString();
    }
    QString storedPassword(const QString& number) { return stored(number, "密码"); }
    // The numbers of the flags an operator holds.
    QList<int> storedFlags(const QString& number) {
        QList<int> held;
        for (int i = 1; i <= auth::kFlagCount; ++i)
            if (stored(number, QString("\"%1\"").arg(i)) == "1") held << i;
        return held;
    }
    qsizetype operatorCount() { return conn().select("select 操作员 from 操作员").rowCount(); }
};

// Replaces a field's whole text as the operator does: focus, select, type.
inline void retype(kit::Form& form, kit::Edit& field, const QString& text) {
    form.moveFocusTo(field);
    field.selectAll();
    form.typeText(text.isEmpty() ? QStringLiteral("\b") : text);
}
