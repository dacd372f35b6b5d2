#pragma once
// The operator list "操作人员设置": the operators by number and name, the
// permissions of the selected one (shown only; ticking here changes
// nothing), and the buttons that add, modify and delete operators. The list
// is read again whenever the window is uncovered, which puts the selection
// back on the first operator. Permission changes act from the next start.

#include "auth/permissionboxes.h"
#include "auth/txiugaicaozuoyuan.h"
#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "kit/stringgrid.h"

namespace auth {

class Tcaozuorenyuan : public kit::Form {
public:
    Tcaozuorenyuan(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, Txiugaicaozuoyuan& modifyDialog);

    kit::GroupBox listGroup;
    kit::StringGrid operatorGrid; // 编号, 姓名; row 0 holds the titles
    PermissionBoxes permissions;
    kit::Button addButton;
    kit::Button modifyButton;
    kit::Button deleteButton;
    kit::Button exitButton;

    // The selected row's operator number and name.
    QString selectedNumber() const { return operatorGrid.cell(0, operatorGrid.row()); }
    QString selectedName() const { return operatorGrid.cell(1, operatorGrid.row()); }

    // Reads the operators again and shows the first one, or stays on the
    // operator selected when asked to (the first one when it is gone).
    void loadList(bool keepSelected = false);

private:
    void showSelectedFlags();
    void modifySelected();
    void deleteSelected();

    db::TDM1& dm_;
    app::TMAIN& main_;
    Txiugaicaozuoyuan& modifyDialog_;
};

} // namespace auth
