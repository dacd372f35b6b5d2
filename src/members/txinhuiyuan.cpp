/*
 * Lists members from 会员卡信息 through the shared ADOQuery5 and narrows the list as the operator types
 * a quick search over one of six columns. Typing schedules a search after kSearchPauseMs through
 * the shell's single-shot timer. The counter searchesAsked_ lets only the latest request run, and
 * a weak reference to self_ stops any search once self_ is gone. The add, modify and import
 * buttons show the dialogs held in dialogs_ modally. Delete removes the current member row and
 * drops it from the shown result set.
 */
#include "members/txinhuiyuan.h"

#include "db/membersearch.h"
#include "kit/gridexport.h"
#include "kit/shell.h"
#include "members/categoryform.h"

namespace members {

namespace {

// These are also the only column names that quickSearch puts into its statement.
const QStringList kSearchColumns = {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("卡类别"),
                                    QStringLiteral("地址"),     QStringLiteral("固定电话"), QStringLiteral("手机")};

} // namespace

Txinhuiyuan::Txinhuiyuan(kit::Shell& shell, db::TDM1& dm, MemberDialogs dialogs)
    : kit::Form(shell, QStringLiteral("Txinhuiyuan"), QStringLiteral("新增/修改会员信息"), Kind::Child),
      searchGroup(*this, QStringLiteral("searchGroup"), QStringLiteral("快速检索"), kit::Box::Kind::Row),
      searchColumn(*this, QStringLiteral("searchColumn")),
      searchText(*this, QStringLiteral("searchText")),
      actionsGroup(*this, QStringLiteral("actionsGroup"), QStringLiteral("操作导航"), kit::Box::Kind::Row),
      addButton(*this, QStringLiteral("addButton"), QStringLiteral("新增会员")),
      modifyButton(*this, QStringLiteral("modifyButton"), QStringLiteral("修改会员")),
      deleteButton(*this, QStringLiteral("deleteButton"), QStringLiteral("删除会员")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("导出会员档案到EXCEL")),
      importButton(*this, QStringLiteral("importButton"), QStringLiteral("批量导入会员档案")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("会员列表")),
      memberGrid(*this, QStringLiteral("memberGrid"), dm.ADOQuery5),
      dm_(dm),
      dialogs_(dialogs),
      memberGrid_(memberGrid, QStringLiteral("口头挂失标志")) {
    position = std::make_pair(0, 0);
    minimizeButton = true;

    kit::Box& top = layout().box(kit::Box::Kind::Row);
    top.add(searchGroup);
    searchGroup.content().add(searchColumn).text(QStringLiteral("包含")).add(searchText);
    top.add(actionsGroup);
    actionsGroup.content()
        .add(addButton)
        .add(modifyButton)
        .add(deleteButton)
        .add(exportButton)
        .add(importButton)
        .add(exitButton);
    layout().add(listGroup);
    listGroup.content().add(memberGrid);
    memberGrid.visibleRows = 20;

    // Only the listed columns can be searched: the name goes into the statement.
    searchColumn.setEditable(false);
    memberGrid.rowSelect = true;

    onShow = [this] {
        searchColumn.setItems(kSearchColumns);
        searchColumn.setItemIndex(0);
        searchText.clear();
        dm_.ADOQuery5.openWith(QStringLiteral("select * from 会员卡信息"));
        ++searchesAsked_; // the cleared text asks for no search: every member is listed
    };
    searchText.onChange = [this] { searchAfterPause(); };
    // Another column searches the typed text again (no text lists everyone).
    searchColumn.onChange = [this] {
        if (!searchText.text().isEmpty()) searchAfterPause();
    };
    addButton.onClick = [this] { this->shell().showModal(dialogs_.add); };
    modifyButton.onClick = [this] { modifySelected(); };
    memberGrid.onDoubleClick = [this] { modifySelected(); };
    deleteButton.onClick = [this] { deleteSelected(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), memberGrid, QStringLiteral("会员档案")); };
    importButton.onClick = [this] { this->shell().showModal(dialogs_.import); };
    exitButton.onClick = [this] { close(); };
}

void Txinhuiyuan::searchAfterPause() {
    // Typing is never held up by a search: each keystroke only asks for one
    // after a pause, and only the last one asked runs.
    const int asked = ++searchesAsked_;
    // The timer holds only a weak reference, so when self_ has been released before the pause
    // ends, lock returns null and the callback does nothing.
    std::weak_ptr<Txinhuiyuan*> alive = self_;
    shell().singleShot(kSearchPauseMs, [alive, asked] {
        const auto list = alive.lock();
        if (!list || asked != (*list)->searchesAsked_) return;
        (*list)->run([list] { (*list)->quickSearch(); });
    });
}

void Txinhuiyuan::quickSearch() {
    const QString column = searchColumn.text();
    // A column text outside kSearchColumns is not searched, because the column name enters the
    // statement.
    if (!kSearchColumns.contains(column)) return;
    db::openMemberSearch(dm_.ADOQuery5, QStringLiteral("*"), column, searchText.text());
}

void Txinhuiyuan::modifySelected() {
    // An empty list has no selected member, so the modify dialog is not shown.
    if (dm_.ADOQuery5.isEmpty()) return;
    shell().showModal(dialogs_.modify);
}

void Txinhuiyuan::deleteSelected() {
    db::Query& q = dm_.ADOQuery5;
    if (q.isEmpty()) return;
    if (shell().message(QStringLiteral("确实删除该会员？该操作不可恢复！请谨慎操作！"), kNoticeCaption,
                        kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    // Only the member row goes; the history rows keep the card number.
    const db::Field card = q.fieldByName(QStringLiteral("会员卡号"));
    // A null card number stays null. With is ?, unlike = ?, a null key matches the row whose card
    // number is null, and limit 1 deletes one row even if several share the number.
    const db::Value key = card.isNull() ? db::Value() : db::Value(card.asString());
    dm_.ADOall.execWith(
        QStringLiteral("delete from 会员卡信息 where rowid=(select rowid from 会员卡信息 where 会员卡号 is ? limit 1)"),
        {key});
    // The list loses the row where it stands; nothing is read again.
    q.removeCurrentRow();
    shell().message(QStringLiteral("会员删除成功！"), kNoticeCaption, kit::Icon::Information);
}

} // namespace members
