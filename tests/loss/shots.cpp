// Saves pictures of the loss screens and histories as the Qt layer draws
// them, to look at by eye.
// Usage: loss_shots [folder]   (default /tmp/shots); runs offscreen.

#include "loss_env.h"
#include "points/tzengjiajifen.h"
#include "shots_app.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

namespace {

using testing_support::ShotsApp;
// Returns false when the picture can't be saved; main folds this into its exit code.
bool shoot(kit::Form& form, const QString& path) { return ShotsApp::shoot(form, path); }

} // namespace

int main(int argc, char** argv) {
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    LossEnv env;
    env.member("80012345", "王小明", 620.5);
    // The second member starts verbally lost, and the third is the one that gets replaced below.
    env.member("80012346", "王小红", 35, true);
    env.member("80012347", "李娜", 1280);
    env.conn().exec(
        "update 会员卡信息 set 地址='北京市东城区和平里大街12号', 手机='13812345678' where 会员卡号='80012345'");

    loss::Tkoutou& verbal = env.verbal();
    // The lookup fills the screen before the picture is taken.
    LossEnv::lookUp(verbal, verbal.lookup, "80012345");
    ok &= shoot(verbal, folder + "/loss-verbal.png");
    env.verbalLoss(verbal, "80012345", loss::Tkoutou::kReport);
    verbal.moveFocusTo(verbal.lookup.memberName);
    // Types into the name field and presses Enter, then takes a picture of the screen after the
    // name search.
    verbal.typeText("王\r");
    ok &= shoot(verbal, folder + "/loss-verbal-search.png");

    loss::Tguashi& formal = env.formal();
    LossEnv::lookUp(formal, formal.lookup, "80012347");
    // After the lookup the focus is on the new number field, so the new card number goes there.
    formal.typeText("90000001");
    ok &= shoot(formal, folder + "/loss-formal.png");
    formal.confirmButton.click();

    // The replaced number swiped at the purchase screen, answered with OK.
    env.main().menuItem("基本业务", "增加积分")->click();
    auto& purchase = dynamic_cast<points::Tzengjiajifen&>(*env.shell.childWindow("购物或换货增加积分"));
    // Answering OK to the question about the replaced card opens the window "全部挂失历史记录", which is
    // pictured next.
    env.shell.answers = {kit::Answer::Ok};
    purchase.lookup.cardNumber.setFocus();
    purchase.typeText("80012347\r");
    ok &= shoot(*env.shell.childWindow("全部挂失历史记录"), folder + "/loss-formal-history-from-purchase.png");

    env.main().menuItem("查询报表", "会员卡口头挂失历史记录")->click();
    auto& verbalHistory = dynamic_cast<loss::LossHistory&>(*env.shell.childWindow("会员卡口头挂失历史记录"));
    verbalHistory.showAllButton.click();
    ok &= shoot(verbalHistory, folder + "/loss-verbal-history.png");
    // Returns 1 if any picture failed.
    return ok ? 0 : 1;
}
