/*
 * The verbal loss screen: the lookup finds a card and copies its verbal loss flag into a read-only
 * check box. Confirm compares the radio choice with that shown flag, refuses a report for a card
 * already reported or a cancellation for one not reported, and otherwise runs reportVerbalLoss or
 * cancelVerbalLoss in one transaction on ADOConnection1. The confirm button is enabled only
 * between a successful lookup and the next action, failure or lost lookup.
 */
#include "loss/tkoutou.h"

#include "kit/shell.h"
#include "loss/lossstore.h"

namespace loss {

namespace {
const QString kNote = QStringLiteral("提示！");
} // namespace

Tkoutou::Tkoutou(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main)
    : kit::Form(shell, QStringLiteral("Tkoutou"), QStringLiteral("会员卡口头挂失及取消"), Kind::Child),
      title(*this, QStringLiteral("title"), QStringLiteral("口头挂失及取消口头挂失")),
      lookup(*this, dm, main, {false, QStringLiteral("提示")}),
      lossFlag(*this, QStringLiteral("lossFlag"), QStringLiteral("口头挂失标志")),
      choice(*this, QStringLiteral("choice"), QString(), {QStringLiteral("口头挂失"), QStringLiteral("取消口头挂失")},
             2),
      confirmButton(*this, QStringLiteral("confirmButton"), QStringLiteral("确定")),
      closeButton(*this, QStringLiteral("closeButton"), QStringLiteral("退出")),
      dm_(dm),
      main_(main) {
    position = std::make_pair(200, 0);
    minimizeButton = true;
    title.setStyle({.color = QStringLiteral("blue"), .bold = true, .pointSize = 16, .align = kit::Align::Center});
    // The check box only mirrors the looked-up flag; the operator cannot change it.
    lossFlag.setEnabled(false);

    layout().add(title);
    kit::Box& card = layout().box(kit::Box::Kind::Fields);
    lookup.placeCardNumber(card);
    kit::Box& member = layout().box(kit::Box::Kind::Row);
    lookup.placeSearchFields(member.box(kit::Box::Kind::Fields));
    kit::Box& right = member.box(kit::Box::Kind::Column);
    lookup.placeOtherFields(right.box(kit::Box::Kind::Fields));
    right.add(lossFlag);
    right.overlay(lookup.searchBox); // the result lies over the right-hand fields
    kit::Box& choose = layout().box(kit::Box::Kind::Row);
    choose.text(QStringLiteral("请选择")).add(choice).stretch().add(confirmButton).add(closeButton);

    lookup.onFound = [this] {
        // The flag comes from the lookup itself, so the comparison in carryOut sees the state as
        // it was at the time of this lookup.
        lossFlag.setChecked(lookup.lookedUpVerballyLost());
        confirmButton.setEnabled(true);
        confirmButton.setFocus();
    };
    // Confirm stays off while no card is looked up.
    lookup.onLost = [this] { confirmButton.setEnabled(false); };
    lookup.onCleared = [this] { lossFlag.setChecked(false); };
    confirmButton.onClick = [this] { carryOut(); };
    closeButton.onClick = [this] { close(); };
    onShow = [this] { reset(); };
}

void Tkoutou::reset() {
    lookup.clear();
    lookup.searchBox.setVisible(false);
    // Each showing starts with 口头挂失 chosen.
    choice.setItemIndex(kReport);
    confirmButton.setEnabled(false);
    lookup.cardNumber.setFocus();
}

void Tkoutou::carryOut() {
    const bool report = choice.itemIndex() == kReport;
    // The flag as the last lookup showed it; the database is not read again.
    if (report == lossFlag.checked()) {
        // Reporting with the box checked gives 此卡号已经口头挂失！; cancelling with it unchecked gives
        // 此卡号还没有口头挂失！. Nothing is written in either case.
        shell().message(report ? QStringLiteral("此卡号已经口头挂失！") : QStringLiteral("此卡号还没有口头挂失！"),
                        kNote, kit::Icon::Error);
        // Confirm stays off until the next successful lookup.
        confirmButton.setEnabled(false);
        // Back to the card, not to "退出": Enter looks it up again.
        lookup.cardNumber.setFocus();
        lookup.cardNumber.selectAll();
        return;
    }
    // The card the lookup found, whatever the field holds now.
    const QString card = lookup.lookedUpCard();
    // Without a looked-up card the operator is asked to complete the number and nothing is
    // written.
    if (card.isEmpty()) {
        shell().message(QStringLiteral("请将卡号填写完整！"), kNote, kit::Icon::Error);
        return;
    }
    // One stamp is taken for every row of this operation.
    const Stamp stamp{main_.currentLogin.operatorNumber, QDateTime::currentDateTime()};
    // commit is reached only when the chosen store call did not throw; when attempt reports
    // failure, the success message and the clearing below are skipped.
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            if (report)
                reportVerbalLoss(dm_, card, stamp);
            else
                cancelVerbalLoss(dm_, card, stamp);
            tx.commit();
        }))
        return;
    shell().message(report ? QStringLiteral("口头挂失成功！") : QStringLiteral("取消口头挂失成功！"), kNote,
                    kit::Icon::Information);
    // The choice keeps its value for the next card.
    lookup.clear();
    // Confirm is off again until the next lookup turns it on.
    confirmButton.setEnabled(false);
    lookup.cardNumber.setFocus();
}

} // namespace loss
