/*
 * Configures the shared goods screen for returns and exchanges, then saves through its checks and
 * its save step. Enter in the cash field or the date clicks save directly, so a return needs no
 * extra key press.
 */
#include "points/ttuihuo.h"

#include "db/numtext.h"
#include "kit/shell.h"

namespace points {

Ttuihuo::Ttuihuo(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main)
    : GoodsScreen(shell, dm, main, LookupScreen::Return,
                  {QStringLiteral("Ttuihuo"), QStringLiteral("退货或换货减积分"), QStringLiteral("本次退/换货商品"),
                   155, QStringLiteral("本次退货金额\n换货请输入差价"), QStringLiteral("本次减少积分"),
                   QStringLiteral("请将退/换货商品表格填写完整！")}) {
    position = std::pair{150, 0};
    // Enter in the cash field or the date saves the return at once.
    cashReceived.onEnter = [this] { saveButton.performClick(); };
    consumptionDate.onEnter = [this] { saveButton.performClick(); };
}

void Ttuihuo::SaveReturn() {
    const auto figures = checkBeforeSave(false);
    if (!figures) return;
    // Only a negative point total stops the save here; zero goes on to be saved.
    if (figures->points < 0) {
        shell().message(QStringLiteral("积分减少小于或等于零，不能保存！"), QStringLiteral("提示！"), kit::Icon::Error);
        return;
    }
    // The journal number is recomputed only when the save succeeded, so a failed save leaves the
    // shown number unchanged.
    if (saveGoodsTransaction(*figures, {ReceiptKind::Return, kReturn, QStringLiteral("退货减积分成功！"), true}))
        computeJournalNumber();
}

} // namespace points
