#pragma once
// The small screen of ui_fixture.h rendered as widgets in an active window
// of its own, with the look-ups its tests share.

#include "ui/formwidget.h"
#include "ui_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace ui_testing {

// The small screen rendered as widgets in a window of its own, active.
struct RenderedGiftScreen : testing::Test {
    GiftData data;
    RecordingShell shell;
    GiftScreen screen{shell, data.dm1.ADOQuery3};
    std::unique_ptr<ui::FormWidget> view;

    void SetUp() override {
        data.openGifts();
        view = std::make_unique<ui::FormWidget>(screen);
        view->resize(640, 480);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    template <class W>
    W* widget(const kit::Control& c) const {
        W* w = view->widgetAs<W>(c);
        EXPECT_NE(w, nullptr) << c.name().toStdString();
        return w;
    }
    QLineEdit* line(const kit::Control& c) const { return widget<QLineEdit>(c); }
    QTableView* table() const { return widget<QTableView>(screen.Grid); }
    void focusOn(const kit::Control& c) {
        QWidget* w = view->widgetFor(&c);
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
    }
    QString cell(int row, int col) const { return table()->model()->index(row, col).data().toString(); }
    QString title(int col) const { return table()->model()->headerData(col, Qt::Horizontal).toString(); }
    void clickTitle(int col) {
        QHeaderView* h = table()->horizontalHeader();
        const QPoint at(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace ui_testing
