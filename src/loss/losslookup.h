#pragma once
// The card lookup of the two loss screens: the card number field, the member
// fields, the fuzzy search with its result panel and the refusal of a card
// number that a replacement made dead. Unlike the lookup of the transaction
// screens it shows a verbally lost card (the loss screens act on exactly
// such cards) and no picture or history figures.
//
// The screen acts on lookedUpCard(), never on the text of the card number
// field: typing another card number after a lookup clears the member fields
// and tells the screen to lock its "确定" until the next lookup.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/form.h"
#include "kit/layout.h"

#include <QString>
#include <functional>

namespace loss {

// Where the two screens' lookups differ.
struct LookupDifferences {
    bool replacedCheckOnPick; // a picked search result is checked for a replacement too
    QString notFoundCaptionOnPick;
};

class LossLookup {
public:
    LossLookup(kit::Form& form, db::TDM1& dm, app::TMAIN& main, LookupDifferences differences);

    kit::Edit cardNumber;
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
    kit::GroupBox searchBox;  // the result panel, hidden until a search
    kit::DataGrid searchGrid; // over DM1's ADOQuery7
    kit::Button hideButton;   // "隐藏"

    // The card number line with its prompt, for a Fields box.
    void placeCardNumber(kit::Box& fields);
    // The card category and the four searchable fields (left column) and the
    // read-only rest (right column), each for a Fields box.
    void placeSearchFields(kit::Box& fields);
    void placeOtherFields(kit::Box& fields);

    // --- what the screen does --------------------------------------------------
    std::function<void()> onFound;   // a member was found and shown
    std::function<void()> onLost;    // the shown member is gone: lock "确定"
    std::function<void()> onCleared; // the member fields were cleared: clear the screen's own

    // --- behaviour -----------------------------------------------------------------
    void lookup(); // Enter in the card number field
    void search(const QString& column, const kit::Edit& field);
    void pick(); // double click or Enter on a result row
    // Clears every member field, the card number included, and forgets the card.
    void clear();

    // The card the last successful lookup found; empty when none is shown.
    const QString& lookedUpCard() const { return lookedUp_; }
    // The verbal loss flag of that card as the lookup read it.
    bool lookedUpVerballyLost() const { return lookedUpLost_; }

private:
    // A card number that a replacement made dead: asks whether to open its
    // formal loss history. True when the card was such a number.
    bool refuseReplacedCard(const QString& card);
    // Reads the member of the card into the fields; false when there is none.
    bool showMember(const QString& card);
    void cardTextChanged();
    void forget();
    void clearFields(const kit::Edit* keep);

    kit::Form& form_;
    db::TDM1& dm_;
    app::TMAIN& main_;
    LookupDifferences diff_;
    QString lookedUp_;
    bool lookedUpLost_ = false;
};

} // namespace loss
