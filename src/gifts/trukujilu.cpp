#include "gifts/trukujilu.h"

namespace gifts {

Trukujilu::Trukujilu(kit::Shell& shell, db::TDM1& dm)
    : GiftRecordList(shell, dm,
                     {QStringLiteral("Trukujilu"),
                      QStringLiteral("礼品入库历史记录"),
                      QStringLiteral("按入库日期查询"),
                      QStringLiteral("礼品入库记录"),
                      dm.ADOQuery20,
                      // Widths that fill the dialog's width, the notes taking the most.
                      {{"礼品名称", 150},
                       {"单位", 55},
                       {"数量", 60},
                       {"日期", 95},
                       {"需要积分", 75},
                       {"备注", 185},
                       {"经手人", 60}}}) {}

} // namespace gifts
