#pragma once
// The formal loss screen: a lost card is replaced by a card with a new
// number that takes over the member, the points and the whole history; the
// old number is dead from then on.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "loss/losslookup.h"

#include <optional>

namespace loss {

class Tguashi : public kit::Form {
public:
    Tguashi(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main);

    kit::Label title;
    LossLookup lookup;
    kit::Edit newCardNumber;      // 新卡号
    kit::Button confirmButton;    // 确定
    kit::Button closeButton;      // 退出
    kit::Button allRecordsButton; // 全部挂失记录

private:
    // The new number, trimmed, when it may replace the card; nothing after
    // saying why not.
    std::optional<QString> checkNewCard();
    void replace();
    void reset();
    void lock();

    db::TDM1& dm_;
    app::TMAIN& main_;
};

} // namespace loss
