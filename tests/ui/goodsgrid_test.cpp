// The purchase screen's goods grid as a clerk fills it with the keyboard and
// the mouse: what the cell editor holds is the grid's before the screen
// reacts to Enter, to a click or to the focus leaving.

#include "purchase_fixture.h"

#include <QPushButton>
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
    // Enter on the amount goes to the next line's name; Enter there, on an
    // empty line, ends the goods.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(screen->goodsGrid.row(), 2);
    EXPECT_EQ(screen->goodsGrid.col(), 1);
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

TEST_F(GoodsGrid, TabAndEnterTypeThreeLinesAndAKeyReplacesTheCellItEnters) {
    const QRect first = table()->visualRect(table()->model()->index(1, 1));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, first.center());
    // Name, Tab, amount, Tab: the next line's name; Enter as Tab does.
    for (const QString& key : {QStringLiteral("A"), QStringLiteral("\t"), QStringLiteral("5"), QStringLiteral("\t"),
                               QStringLiteral("B"), QStringLiteral("\r"), QStringLiteral("7"), QStringLiteral("\t"),
                               QStringLiteral("C"), QStringLiteral("\t"), QStringLiteral("9"), QStringLiteral("\t")}) {
        if (key == QStringLiteral("\t"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (key == QStringLiteral("\r"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            typeKeys(key);
        QApplication::processEvents();
    }
    EXPECT_EQ(shell.messages, QStringList());
    QStringList lines;
    for (int row = 1; row <= 4; ++row) lines << screen->goodsGrid.cell(1, row) + "|" + screen->goodsGrid.cell(2, row);
    EXPECT_EQ(lines, QStringList({"A|5", "B|7", "C|9", "|"}));
    EXPECT_EQ(screen->goodsGrid.row(), 4);
    EXPECT_EQ(screen->goodsGrid.col(), 1);

    // A click on a filled amount, then a key: the key replaces the amount.
    const QRect amount = table()->visualRect(table()->model()->index(2, 2));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, amount.center());
    QApplication::processEvents();
    typeKeys(QStringLiteral("8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(screen->goodsGrid.cell(2, 2), QStringLiteral("8")) << "not 78";

    // Enter on the empty line's name: the goods are done.
    const QRect empty = table()->visualRect(table()->model()->index(4, 1));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, empty.center());
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(screen->focused(), &screen->amount);
    EXPECT_EQ(QApplication::focusWidget(), field(screen->amount));
    EXPECT_EQ(screen->amount.text(), QStringLiteral("22"));
    EXPECT_EQ(shell.messages, QStringList());
}

TEST_F(GoodsGrid, ExitClosesTheScreenWithAHalfLine) {
    const QRect cell = table()->visualRect(table()->model()->index(1, 1));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    typeKeys(QStringLiteral("Milk"));
    QPushButton* exit = nullptr;
    for (auto* b : view->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("退出")) exit = b;
    ASSERT_NE(exit, nullptr);
    QTest::mouseClick(exit, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(shell.messages, QStringList());
    EXPECT_EQ(shell.childWindow(QStringLiteral("购物或换货增加积分")), nullptr);
    screen = nullptr;
}
