#pragma once
// The member query: one member's record at the counter, found by the card
// number (a card reader types it with Enter) or by a fuzzy search on the
// name, identity number, landline or mobile. A replaced card cannot be
// queried; the screen offers its formal loss records instead. "详细记录"
// opens the points history of the member last shown in full; a line under
// the fields shows how that member's balance went. Reads only.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/chart.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

namespace reports {

class Tjifenchaxun : public kit::Form {
public:
    Tjifenchaxun(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main);

    kit::Edit cardNumber;
    kit::CheckBox verballyLost; // 口头挂失标志: shows the flag
    kit::Edit category;
    kit::Edit memberName; // searchable
    kit::Edit idNumber;   // searchable
    kit::Edit phone;      // searchable
    kit::Edit mobile;     // searchable
    kit::Edit sex;
    kit::Edit birthday;
    kit::Edit address;
    kit::Edit balance;   // 现有积分
    kit::Edit issueDate; // 起用日期
    kit::Button searchNameButton;
    kit::Button searchIdButton;
    kit::Button searchPhoneButton;
    kit::Button searchMobileButton;
    kit::GroupBox pictureGroup; // 照片
    kit::PictureBox picture;
    kit::Chart balanceChart;   // the member's balance over time
    kit::Button detailsButton; // 详细记录
    kit::Button closeButton;   // 退出
    kit::GroupBox searchBox;   // the fuzzy search result, hidden until a search
    kit::DataGrid searchGrid;  // over DM1's ADOQuery7
    kit::Button hideButton;    // 隐藏

    // The card number of the member last shown in full; empty until then.
    const QString& currentCard() const { return currentCard_; }

    void lookup();
    void search(const QString& column, kit::Edit& field);
    void pick();
    void openDetails();

private:
    bool fillFrom(const QString& card); // false when the card is not there
    void clearFields(const kit::Edit* keep);
    void showBalanceLine(const QString& card);

    db::TDM1& dm_;
    app::TMAIN& main_;
    QString currentCard_;
};

} // namespace reports
