#pragma once
// The stock-in dialog: records one delivery of a gift and raises its stock,
// creating the gift (a name with its packing unit) when it is new. The
// points price of the gift becomes the one entered with this delivery.

#include "app/session.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"

#include <QString>
#include <optional>

namespace gifts {

class Truku : public kit::Form {
public:
    Truku(kit::Shell& shell, db::TDM1& dm, const app::CurrentLogin& login);

    kit::DatePicker stockInDate; // 入库日期
    kit::ComboBox giftName;      // 礼品名称
    kit::ComboBox unit;          // 包装单位
    kit::Edit quantity;          // 入库数量
    kit::Edit points;            // 兑换本礼品需要积分
    kit::Edit notes;             // 备注, several lines
    kit::Button saveButton;      // 保存
    kit::Button exitButton;      // 退出

private:
    // What a save writes, read from the fields once they passed the checks.
    struct Delivery {
        QString giftName;
        QString unit;
        double quantity;
        double points;
        QString notes;
    };
    void show();
    void save();
    // The unit and points price of the gift named (in the unit typed, else
    // its first), when it is in store.
    void fillFromStore();
    // The completeness and number checks; nothing when the save is refused
    // (the message was shown and the focus is on the field to mend).
    std::optional<Delivery> checkedDelivery();
    void writeDelivery(const Delivery& d);

    db::TDM1& dm_;
    const app::CurrentLogin& login_;
};

} // namespace gifts
