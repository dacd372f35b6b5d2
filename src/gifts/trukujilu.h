#pragma once
// The stock-in history: the recorded deliveries (礼品入库记录), all of
// them, those of a date range or those of one gift.

#include "gifts/giftrecordlist.h"

namespace gifts {

class Trukujilu : public GiftRecordList {
public:
    Trukujilu(kit::Shell& shell, db::TDM1& dm);
};

} // namespace gifts
