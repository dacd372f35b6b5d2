#pragma once
// The member maintenance list: a child window over the shared member result
// set with a quick search that narrows the list once typing pauses, and the
// buttons that add, modify, delete, export and import members.

#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "members/membergrid.h"

#include <memory>

namespace members {

// The dialogs the list opens; they live for the whole run.
struct MemberDialogs {
    kit::Form& add;
    kit::Form& modify;
    kit::Form& import;
};

class Txinhuiyuan : public kit::Form {
public:
    Txinhuiyuan(kit::Shell& shell, db::TDM1& dm, MemberDialogs dialogs);

    kit::GroupBox searchGroup;  // 快速检索
    kit::ComboBox searchColumn; // the column searched
    kit::Edit searchText;       // the text it contains
    kit::GroupBox actionsGroup; // 操作导航
    kit::Button addButton;      // 新增会员
    kit::Button modifyButton;   // 修改会员
    kit::Button deleteButton;   // 删除会员
    kit::Button exportButton;   // 导出会员档案到EXCEL
    kit::Button importButton;   // 批量导入会员档案
    kit::Button exitButton;     // 退出
    kit::GroupBox listGroup;    // 会员列表
    kit::DataGrid memberGrid;   // over DM1's ADOQuery5

    // The pause in typing after which the quick search runs.
    static constexpr int kSearchPauseMs = 250;

private:
    void searchAfterPause();
    void quickSearch();
    void modifySelected();
    void deleteSelected();

    db::TDM1& dm_;
    MemberDialogs dialogs_;
    MemberGrid memberGrid_;
    int searchesAsked_ = 0; // a newer keystroke makes an older search stale
    std::shared_ptr<Txinhuiyuan*> self_ = std::make_shared<Txinhuiyuan*>(this);
};

} // namespace members
