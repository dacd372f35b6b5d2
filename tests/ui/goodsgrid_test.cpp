// The purchase screen's goods grid as a clerk fills it with the keyboard and
// the mouse: what the cell editor holds is the grid's before the screen
// reacts to Enter, to a click or to the focus leaving.

#include "purchase_fixture.h"

#include <QTableView>

namespace {

struct GoodsGrid : ui_testing::PurchaseScreen {
    void SetUp() override {
        PurchaseScreen::SetUp();
        lookUp();
    }

    QTableView* table() const { return view->widgetAs<QTableView>(screen->goodsGrid); }

    // Keys go where the focus is at each key, as they do from a keyboard.
    static void typeKeys(const QString& keys) {
        for (QChar ch : keys) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    // Clicks the first goods cell (the current one: its editor opens at the
    // click, so the keys typed at once are not lost), types the goods, Tab,
    // types the amount: the amount's editor is still open.
    void typeGoodsLine(const QString& goods, const QString& amount) {
        const QRect cell = table()->visualRect(table()->model()->index(1, 1));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
        typeKeys(goods);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeKeys(amount);
        ASSERT_TRUE(table()->isAncestorOf(QApplication::focusWidget())) << "the amount cell is being edited";
        ASSERT_EQ(screen->goodsGrid.cell(2, 1), QString()) << "not yet committed";
    }
};

} // namespace

TEST_F(GoodsGrid, EnterInTheAmountCellTotalsWithoutAFalseRefusal) {
    typeGoodsLine(QStringLiteral("Milk"), QStringLiteral("30"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(shell.messages, QStringList()) << "no 请将所购商品表格填写完整！";
    EXPECT_EQ(screen->goodsGrid.cell(1, 1), QStringLiteral("Milk"));
    EXPECT_EQ(screen->goodsGrid.cell(2, 1), QStringLiteral("30"));
    EXPECT_EQ(screen->amount.text(), QStringLiteral("30"));
    EXPECT_EQ(screen->points.text(), QStringLiteral("3"));
    EXPECT_EQ(screen->focused(), &screen->amount);
    EXPECT_EQ(QApplication::focusWidget(), field(screen->amount));
}

TEST_F(GoodsGrid, AClickOnAFigureWhileACellIsEditedGoesThereAndTotals) {
    for (kit::Edit* target : {&screen->amount, &screen->cashReceived}) {
        shell.messages.clear();
        screen->goodsGrid.clearColumn(1);
        screen->goodsGrid.clearColumn(2);
        typeGoodsLine(QStringLiteral("Tea"), QStringLiteral("12.5"));
        QLineEdit* w = field(*target);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        QApplication::processEvents();
        EXPECT_EQ(shell.messages, QStringList()) << target->name().toStdString();
        EXPECT_EQ(screen->focused(), target) << "the first click is not swallowed";
        EXPECT_EQ(QApplication::focusWidget(), w) << target->name().toStdString();
        EXPECT_EQ(screen->amount.text(), QStringLiteral("12.5")) << target->name().toStdString();
    }
}
