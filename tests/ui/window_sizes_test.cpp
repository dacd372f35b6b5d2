// Windows keep the size they open at: a search result lies over the member
// panel, a picture that comes does not grow its window; fields are wide
// enough for what they show; list grids have room for their rows and fill
// their width.

#include "kit/layout.h"
#include "purchase_fixture.h"
#include "rendered_fixture.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>

using ui_testing::PurchaseScreen;
using ui_testing::RenderedGiftScreen;

TEST_F(PurchaseScreen, OpensAtItsSizeAndASearchResultLiesOverTheMemberPanel) {
    QWidget* window = view->window();
    EXPECT_GE(window->width(), 792);
    EXPECT_GE(window->height(), 600);
    // The size is taken before the search, so any growth from showing the result is caught.
    const QSize opened = window->size();

    screen->lookup.memberName.setFocus();
    // The trailing \r acts as Enter to start the search; processEvents lets the result widget show
    // before it is checked.
    screen->typeText(QStringLiteral("王\r"));
    QApplication::processEvents();
    QWidget* result = view->widgetFor(&screen->lookup.searchBox);
    ASSERT_TRUE(result->isVisible());
    EXPECT_EQ(window->size(), opened) << "the window does not grow";
    QWidget* name = field(screen->lookup.memberName);
    // Both rectangles are mapped into the view's coordinates, since the two widgets may have
    // different parents.
    const QRect nameAt(name->mapTo(view, QPoint(0, 0)), name->size());
    const QRect resultAt(result->mapTo(view, QPoint(0, 0)), result->size());
    EXPECT_TRUE(resultAt.contains(nameAt)) << "the result covers the fields it was searched from";
    // Covering the panel must not hide it: the card number field still reports itself visible.
    EXPECT_TRUE(field(screen->lookup.cardNumber)->isVisible());
}

TEST_F(PurchaseScreen, AnIdentityNumberAndALongAddressAreShownWhole) {
    lookUp();
    for (const kit::Edit* e : {&screen->lookup.idNumber, &screen->lookup.address}) {
        QLineEdit* w = field(*e);
        const int needed = QFontMetrics(w->font()).horizontalAdvance(e->text());
        // The text's advance width must fit in the contents rectangle with 4 pixels to spare; the
        // text goes into the failure message to name the field.
        EXPECT_GE(w->contentsRect().width() - 4, needed) << e->text().toStdString();
    }
    // Confirms the address was stored whole, so the width check measured the full text.
    EXPECT_EQ(screen->lookup.address.text(), QString::fromUtf8(kAddress));
}

TEST_F(RenderedGiftScreen, APictureThatComesDoesNotGrowItsWindow) {
    // A small dialog form with a path edit and a hidden picture box; loading a 300×400 image makes
    // the box visible, and the dialog's minimum size hint must stay as it was.
    struct Card : kit::Form {
        explicit Card(kit::Shell& s) : kit::Form(s, "Tcard", QStringLiteral("新增会员"), Kind::Dialog) {
            layout().add(path, QStringLiteral("照片存放位置")).add(photo);
            photo.setVisible(false);
        }
        kit::Edit path{*this, "picturePath"};
        kit::PictureBox photo{*this, "photo"};
    } card(shell);
    const QString picture = data.home.path() + QStringLiteral("/member.png");
    QImage(300, 400, QImage::Format_RGB32).save(picture);
    ui::FormWidget dialog(card);
    dialog.adjustSize();
    // The hint after adjustSize, before any picture, is the baseline.
    const QSize before = dialog.minimumSizeHint();
    ASSERT_TRUE(card.photo.load(picture));
    EXPECT_TRUE(dialog.widgetFor(&card.photo)->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.minimumSizeHint(), before);
}

TEST_F(RenderedGiftScreen, AListGridHasRoomForItsRowsAndItsColumnsFillItsWidth) {
    // The view is rebuilt after visibleRows is set, so the grid is laid out for 20 rows.
    view.reset();
    screen.Grid.visibleRows = 20;
    view = std::make_unique<ui::FormWidget>(screen);
    view->adjustSize();
    QTableView* grid = table();
    // The minimum height must hold the header plus 20 rows of the default row height.
    EXPECT_GE(grid->minimumHeight(),
              grid->horizontalHeader()->sizeHint().height() + 20 * grid->verticalHeader()->defaultSectionSize());

    view->resize(1200, view->height()); // maximised
    view->show();
    QApplication::processEvents();
    int columns = 0;
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c) columns += grid->horizontalHeader()->sectionSize(c);
    // The section widths must add up to exactly the viewport width at 1200 pixels: no gap on the
    // right and no overflow.
    EXPECT_EQ(columns, grid->viewport()->width());
}
