/*
 * Configures the shared goods screen for purchases with its own caption texts and position, and
 * saves through the shared checks and save step.
 */
#include "points/tzengjiajifen.h"

#include "db/numtext.h"
#include "kit/shell.h"

namespace points {

Tzengjiajifen::Tzengjiajifen(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main)
    : GoodsScreen(shell, dm, main, LookupScreen::Purchase,
                  {QStringLiteral("Tzengjiajifen"), QStringLiteral("购物或换货增加积分"),
                   QStringLiteral("本次所购商品"), 160, QStringLiteral("本次消费金额"), QStringLiteral("本次增加积分"),
                   QStringLiteral("请将所购商品表格填写完整！")}) {
    position = std::pair{130, 0};
    // Enter here only moves the focus to the save button, so a purchase needs one more key to
    // save, unlike a return.
    cashReceived.onEnter = [this] { saveButton.setFocus(); };
    consumptionDate.onEnter = [this] { saveButton.setFocus(); };
}

void Tzengjiajifen::SavePurchase() {
    const auto figures = checkBeforeSave(true);
    if (!figures) return;
    // Only a negative point total stops the save; zero is still saved.
    if (figures->points < 0) {
        shell().message(QStringLiteral("积分增加小于零，不能保存！"), QStringLiteral("提示"), kit::Icon::Error);
        return;
    }
    // The success flag returned by the save is not used here.
    saveGoodsTransaction(*figures, {ReceiptKind::Purchase, kPurchase, QStringLiteral("增加积分成功！"), false});
}

} // namespace points
