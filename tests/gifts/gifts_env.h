#pragma once
// A started program with the gift screens installed, opened from the menu
// as the operator opens them.

#include "gifts/install.h"
#include "gifts/truku.h"
#include "gifts/trukujilu.h"
#include "program_env.h"

#include <QStringList>
#include <functional>

struct GiftsEnv : ::testing::Test, testing_support::ProgramEnv {
    GiftsEnv() { gifts::install(program); }

    // Shows the stock-in dialog from the menu and lets the script drive it.
    void inStockIn(const std::function<void(gifts::Truku&)>& script) {
        shell.modalScripts.push_back([script](kit::Form& f) { script(dynamic_cast<gifts::Truku&>(f)); });
        main().menuItem("礼品管理", "礼品入库")->click();
    }
    void inHistory(const std::function<void(gifts::Trukujilu&)>& script) {
        shell.modalScripts.push_back([script](kit::Form& f) { script(dynamic_cast<gifts::Trukujilu&>(f)); });
        main().menuItem("礼品管理", "礼品入库历史记录")->click();
    }

    // The operator fills the dialog from the keyboard: Enter moves on.
    static void type(gifts::Truku& d, const QString& name, const QString& unit, const QString& quantity,
                     const QString& points, const QString& notes = {}) {
        d.giftName.setFocus();
        d.typeText(name + "\r" + unit + "\r" + quantity + "\r" + points + "\r" + notes);
    }

    // The rows of a statement, each row's cells joined by "|".
    QStringList rows(const QString& sql) {
        db::Result r = conn().select(sql);
        QStringList out;
        for (qsizetype i = 0; i < r.rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columnCount(); ++c) cells << r.text(i, c);
            out << cells.join('|');
        }
        return out;
    }
    // The rows the history grid shows, "name|unit|quantity|date".
    QStringList shownHistory() {
        const db::Query& q = dm().ADOQuery20;
        QStringList out;
        for (qsizetype i = 0; i < q.recordCount(); ++i) {
            const db::Result& r = q.result();
            out << QStringList{r.text(i, r.columnIndex("礼品名称")), r.text(i, r.columnIndex("单位")),
                               r.text(i, r.columnIndex("数量")), r.text(i, r.columnIndex("日期"))}
                       .join('|');
        }
        return out;
    }
};
