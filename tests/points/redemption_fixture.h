#pragma once
// A started program with the members and points subsystems installed (the
// gift picker and the cash ratio dialog kept), gifts in store and the
// redemption screen opened from the menu.

#include "app/settings.h"
#include "members/install.h"
#include "members/txianjinbili.h"
#include "points/install.h"
#include "points/tduihuan.h"
#include "points/txuanzelipin.h"
#include "screen_fixture.h"

struct RedemptionFixture : ScreenFixture {
    using Col = points::Tduihuan::GiftColumn;

    RedemptionFixture() {
        members::install(program);
        points::install(program);
    }

    void categoryAllowing(const QString& name, bool gifts, bool cash) {
        conn().exec(
            "insert into 卡类别 (卡类别, 积分比例, 允许兑换礼品, 允许返现金, 自动变卡下限, 自动变卡上限) "
            "values (?, 1, ?, ?, 0, 0)",
            {name, gifts, cash});
    }
    void gift(const QString& name, const QString& unit, double stock, double price) {
        conn().exec("insert into 礼品 (礼品名称, 单位, 数量, 需要积分) values (?, ?, ?, ?)",
                    {name, unit, stock, price});
    }
    QString stockOf(const QString& name) { return value("select 数量 from 礼品 where 礼品名称=?", {name}); }

    points::Tduihuan& redemption() {
        main().menuItem("基本业务", "积分兑换")->click();
        return dynamic_cast<points::Tduihuan&>(*shell.childWindow("积分兑换"));
    }
    static void lookUp(points::Tduihuan& s, const QString& card) {
        s.lookup.cardNumber.setFocus();
        s.typeText(card + "\r");
    }
    // A click on the gift name of a grid row; the operator double-clicks the
    // picker's row (in the list's order by name and unit), or closes the
    // picker without a choice when listRow is negative.
    void pick(points::Tduihuan& s, int gridRow, int listRow) {
        shell.modalScripts.push_back([listRow](kit::Form& f) {
            if (listRow >= 0) dynamic_cast<points::Txuanzelipin&>(f).giftList.doubleClick(listRow);
        });
        s.giftGrid.setFocus();
        s.giftGrid.clickCell(Col::Name, gridRow);
    }
    static QStringList gridRow(const points::Tduihuan& s, int row) {
        QStringList cells;
        for (int col = Col::Name; col <= Col::LinePoints; ++col) cells << s.giftGrid.cell(col, row);
        return cells;
    }
    void cashRatio(const QString& ratio) { app::Settings(home.path()).writeText(members::kCashRatioKey, ratio); }
};
