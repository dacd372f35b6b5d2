#pragma once
// The gift picker of the redemption screen: the gifts in store with their
// stock and points price. A double click (or Enter) on a row chooses that
// gift and closes the picker with OK; closing it otherwise chooses nothing.

#include "db/dm1.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace points {

class Txuanzelipin : public kit::Form {
public:
    Txuanzelipin(kit::Shell& shell, db::TDM1& dm);

    kit::GroupBox listGroup; // 请双击选中的礼品
    kit::DataGrid giftList;  // over ADOQuery22

    // Opens the gift list on the given gift (the first without one) and shows
    // the picker; true when a gift was chosen, which is then the current row
    // of ADOQuery22.
    bool pick(const QString& name = {}, const QString& unit = {});

private:
    void choose();

    db::TDM1& dm_;
};

} // namespace points
