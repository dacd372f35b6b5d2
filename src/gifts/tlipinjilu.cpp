#include "gifts/tlipinjilu.h"

namespace gifts {

Tlipinjilu::Tlipinjilu(kit::Shell& shell, db::TDM1& dm)
    : GiftRecordList(shell, dm,
                     {QStringLiteral("Tlipinjilu"),
                      QStringLiteral("礼品使用历史记录"),
                      QStringLiteral("按使用日期查询"),
                      QStringLiteral("礼品使用记录"),
                      dm.ADOQuery19,
                      // Widths that fit the dialog's width with room for a whole document number.
                      {{"单据号", 130},
                       {"会员卡号", 75},
                       {"会员姓名", 65},
                       {"礼品名称", 110},
                       {"单位", 40},
                       {"数量", 40},
                       {"日期", 85},
                       {"经手人", 55}}}) {}

} // namespace gifts
