/*
 * Builds the operator list window: a two-column grid of operator numbers and names beside the
 * permission boxes, with add, modify, delete and exit buttons below. Each show or redraw calls
 * loadList, which rereads the whole 操作员 table, refills the grid, selects a row and then calls
 * showSelectedFlags, so the boxes follow the grid's selection. Modify passes the selected number
 * to the shared modify dialog and then rereads, keeping the selection. Delete removes the row in a
 * transaction and rereads from the first operator. Every query here goes through the shared
 * dm_.ADOall and is closed before the method returns.
 */
#include "auth/tcaozuorenyuan.h"

#include "kit/shell.h"

namespace auth {

namespace {
const QString kCaption = QStringLiteral("提示");
// The administrator's number. Modify refuses it on the number alone; delete refuses it only when
// the name is also 系统管理员.
const QString kAdministrator = QStringLiteral("0001");
} // namespace

Tcaozuorenyuan::Tcaozuorenyuan(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, Txiugaicaozuoyuan& modifyDialog)
    : kit::Form(shell, QStringLiteral("Tcaozuorenyuan"), QStringLiteral("操作人员设置"), Kind::Child),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("操作人员列表")),
      operatorGrid(*this, QStringLiteral("operatorGrid"), 2, 2),
      permissions(*this),
      addButton(*this, QStringLiteral("addButton"), QStringLiteral("新增")),
      modifyButton(*this, QStringLiteral("modifyButton"), QStringLiteral("修改")),
      deleteButton(*this, QStringLiteral("deleteButton"), QStringLiteral("删除")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm),
      main_(main),
      modifyDialog_(modifyDialog) {
    position = std::make_pair(200, 0);
    minimizeButton = true;

    // The upper row holds the list group (with the grid inside) on the left and the permission
    // group on its right. The lower row centres the four buttons between two stretches.
    kit::Box& row = layout().box(kit::Box::Kind::Row);
    row.add(listGroup);
    listGroup.content().add(operatorGrid);
    row.add(permissions.group);
    layout()
        .box(kit::Box::Kind::Row)
        .stretch()
        .add(addButton)
        .add(modifyButton)
        .add(deleteButton)
        .add(exitButton)
        .stretch();

    // The grid has no fixed columns, selects whole rows and has no editor on either column.
    // Changes go only through the buttons.
    operatorGrid.fixedCols = 0;
    operatorGrid.rowSelect = true;
    operatorGrid.defaultRowHeight = 21;
    operatorGrid.cellAlign = kit::Align::Center;
    for (int c = 0; c < 2; ++c) {
        operatorGrid.setColWidth(c, 88);
        operatorGrid.setEditor(c, kit::StringGrid::Editor::None);
    }
    operatorGrid.setHint(QStringLiteral("双击编号即在右边显示该操作人员的权限！"));

    onShow = [this] { loadList(); };
    onRedraw = [this] { loadList(); };
    // The clicked cell's coordinates are ignored; the flags come from whatever row is selected.
    operatorGrid.onDoubleClick = [this](int, int) { showSelectedFlags(); };
    // The add window is opened by name through the main window. This list shows a new operator
    // only after it is shown or redrawn again.
    addButton.onClick = [this] {
        main_.openWindow(QStringLiteral("Txinzengcaozuorenyuan"), QStringLiteral("新增操作人员"));
    };
    modifyButton.onClick = [this] { modifySelected(); };
    deleteButton.onClick = [this] { deleteSelected(); };
    exitButton.onClick = [this] { close(); };
}

void Tcaozuorenyuan::loadList(bool keepSelected) {
    // The number is taken before the grid is refilled, and only when a data row is selected. Row 0
    // holds the titles.
    const QString selected = keepSelected && operatorGrid.row() > 0 ? selectedNumber() : QString();
    // Every operator is listed: the whole table is read (a shop's few rows).
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 操作员"));
    QList<std::pair<QString, QString>> rows;
    for (q.first(); !q.eof(); q.next()) {
        const QString number = q.fieldByName(QStringLiteral("操作员")).asString();
        const QString name = q.fieldByName(QStringLiteral("姓名")).asString();
        // A row is skipped only when both its number and its name are empty.
        if (!number.isEmpty() || !name.isEmpty()) rows.append({number, name});
    }
    q.close();
    // One title row plus one row per operator; for example, three operators give four rows.
    operatorGrid.setRowCount(1 + int(rows.size()));
    operatorGrid.setCell(0, 0, QStringLiteral("编号"));
    operatorGrid.setCell(1, 0, QStringLiteral("姓名"));
    for (int r = 0; r < rows.size(); ++r) {
        operatorGrid.setCell(0, r + 1, rows[r].first);
        operatorGrid.setCell(1, r + 1, rows[r].second);
    }
    // Row 1, the first operator, is the default. A remembered number that is still listed moves
    // the selection to its row: for example, 0003 at index 2 gives row 3. A number that has gone
    // leaves row 1.
    int at = 1;
    for (int r = 0; r < rows.size(); ++r)
        if (!selected.isEmpty() && rows[r].first == selected) at = r + 1;
    operatorGrid.selectCell(0, at);
    showSelectedFlags();
}

void Tcaozuorenyuan::showSelectedFlags() {
    db::Query& q = dm_.ADOall;
    // The selected operator's row is read again, so the boxes show what is stored now. The query
    // stays open while flagsOf reads it and is closed only after the boxes are set.
    q.openWith(QStringLiteral("select * from 操作员 where 操作员=?"), {selectedNumber()});
    permissions.show(flagsOf(q));
    q.close();
}

void Tcaozuorenyuan::modifySelected() {
    const QString number = selectedNumber();
    if (number == kAdministrator) {
        shell().message(QStringLiteral("对不起！系统管理员的信息不能修改！如要修改密码，请点击“密码修改”！"), kCaption,
                        kit::Icon::Error);
        return;
    }
    // showFor is modal, so the reload below runs only after the dialog has closed.
    modifyDialog_.showFor(number);
    // Whatever the dialog did, the list shows what is stored now.
    loadList(true);
}

void Tcaozuorenyuan::deleteSelected() {
    const QString number = selectedNumber();
    // The refusal needs both the number and the name. An operator 0001 stored under another name
    // goes on to the confirmation.
    if (number == kAdministrator && selectedName() == QStringLiteral("系统管理员")) {
        shell().message(QStringLiteral("对不起！系统管理员不能删除！"), kCaption, kit::Icon::Error);
        return;
    }
    // Any answer but Ok leaves the operator in place, including closing the message box.
    if (shell().message(QStringLiteral("确实删除记录？该操作不可恢复！"), QStringLiteral("删除记录"),
                        kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    // The delete runs inside a Transaction. If commit is not reached, the Transaction's destructor
    // rolls back. When attempt returns false, nothing more is shown and the list is not reloaded.
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(QStringLiteral("delete from 操作员 where 操作员=?"), {number});
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("删除操作人员成功！"), kCaption, kit::Icon::Information);
    // The list is reloaded without keeping the selection, because the deleted row is gone; the
    // selection falls to the first operator.
    loadList();
}

} // namespace auth
