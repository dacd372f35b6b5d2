/*
 * Lays out a child window with a grid over the shared query, showing 20 rows. Below it is a row
 * holding a stretch and an exit button, and the grid's hint tells the operator that clicking a
 * column header sorts.
 */
#include "app/querywindow.h"

namespace app {

QueryWindow::QueryWindow(kit::Shell& shell, const QString& caption, db::Query& query)
    : kit::Form(shell, QStringLiteral("QueryWindow"), caption, Kind::Child),
      grid(*this, QStringLiteral("grid"), query),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")) {
    layout().add(grid);
    grid.visibleRows = 20;
    layout().box(kit::Box::Kind::Row).stretch().add(exitButton);
    grid.setHint(QStringLiteral("单击列头可实现排序"));
    exitButton.onClick = [this] { close(); };
}

} // namespace app
