#pragma once
// The gift usage history: the redeemed gift lines (礼品使用记录), all of
// them, those of a date range or those of one gift.

#include "gifts/giftrecordlist.h"

namespace gifts {

class Tlipinjilu : public GiftRecordList {
public:
    Tlipinjilu(kit::Shell& shell, db::TDM1& dm);
};

} // namespace gifts
