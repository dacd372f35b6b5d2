#pragma once
// The verbal loss screen: a member calls in a lost card, which is blocked at
// once (the flag and an open record), or a found card is unblocked (the flag
// cleared and every open record closed).

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "loss/losslookup.h"

namespace loss {

class Tkoutou : public kit::Form {
public:
    Tkoutou(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main);

    kit::Label title;
    LossLookup lookup;
    kit::CheckBox lossFlag;    // 口头挂失标志, shows the flag as looked up
    kit::RadioGroup choice;    // 口头挂失 / 取消口头挂失
    kit::Button confirmButton; // 确定
    kit::Button closeButton;   // 退出

    static constexpr int kReport = 0;
    static constexpr int kCancel = 1;

private:
    void carryOut();
    void reset();

    db::TDM1& dm_;
    app::TMAIN& main_;
};

} // namespace loss
