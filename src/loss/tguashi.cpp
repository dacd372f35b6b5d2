/*
 * The formal loss screen: the shared lookup finds the member under the old number, and only a
 * successful lookup unlocks the new-number field and the confirm button. Confirm checks the new
 * number on the form, then hands both numbers to replaceCard inside one transaction on
 * ADOConnection1. lock() is the resting state: it holds on every show, after each lost lookup and
 * after each successful replacement. Every check and lookup runs on the shared ADOall query and
 * closes it before returning.
 */
#include "loss/tguashi.h"

#include "kit/fieldtext.h"
#include "kit/shell.h"
#include "loss/losshistory.h"
#include "loss/lossstore.h"

namespace loss {

namespace {
const QString kNote = QStringLiteral("提示");

// Runs a one-parameter query and closes it again, so the shared query is free for the next check;
// true when at least one row came back.
bool found(db::Query& q, const QString& sql, const QString& value) {
    q.openWith(sql, {value});
    const bool any = q.recordCount() > 0;
    q.close();
    return any;
}
} // namespace

Tguashi::Tguashi(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main)
    : kit::Form(shell, QStringLiteral("Tguashi"), QStringLiteral("会员卡正式挂失/换卡"), Kind::Child),
      title(*this, QStringLiteral("title"), QStringLiteral("会员卡正式挂失/换卡")),
      lookup(*this, dm, main, {true, QStringLiteral("提示！")}),
      newCardNumber(*this, QStringLiteral("newCardNumber")),
      confirmButton(*this, QStringLiteral("confirmButton"), QStringLiteral("确定")),
      closeButton(*this, QStringLiteral("closeButton"), QStringLiteral("退出")),
      allRecordsButton(*this, QStringLiteral("allRecordsButton"), QStringLiteral("全部挂失记录")),
      dm_(dm),
      main_(main) {
    position = std::make_pair(250, 0);
    minimizeButton = true;
    title.setStyle({.color = QStringLiteral("blue"), .bold = true, .pointSize = 16, .align = kit::Align::Center});

    layout().add(title);
    kit::Box& cards = layout().box(kit::Box::Kind::Fields);
    lookup.placeCardNumber(cards);
    cards.add(newCardNumber, QStringLiteral("新卡号"), {.color = QStringLiteral("blue"), .bold = true});
    kit::Box& member = layout().box(kit::Box::Kind::Row);
    lookup.placeSearchFields(member.box(kit::Box::Kind::Fields));
    kit::Box& right = member.box(kit::Box::Kind::Column);
    lookup.placeOtherFields(right.box(kit::Box::Kind::Fields));
    right.overlay(lookup.searchBox);
    layout().box(kit::Box::Kind::Row).add(allRecordsButton).stretch().add(confirmButton).add(closeButton);

    // A found member unlocks the new number and moves the cursor there; a lost lookup locks again,
    // so confirm never acts on a card the lookup no longer holds.
    lookup.onFound = [this] {
        newCardNumber.setEnabled(true);
        confirmButton.setEnabled(true);
        newCardNumber.setFocus();
    };
    lookup.onLost = [this] { lock(); };
    lookup.onCleared = [this] { newCardNumber.clear(); };
    // Enter moves on to confirm only while it is enabled; otherwise the cursor stays in the
    // new-number field.
    newCardNumber.onEnter = [this] {
        if (confirmButton.enabled()) confirmButton.setFocus();
    };
    confirmButton.onClick = [this] { replace(); };
    closeButton.onClick = [this] { close(); };
    allRecordsButton.onClick = [this] { openAllLossRecords(dm_, main_); };
    // Each showing starts from an empty lookup with the controls locked.
    onShow = [this] { reset(); };
}

void Tguashi::lock() {
    newCardNumber.setEnabled(false);
    confirmButton.setEnabled(false);
}

void Tguashi::reset() {
    lookup.clear();
    lookup.searchBox.setVisible(false);
    lock();
    lookup.cardNumber.setFocus();
}

std::optional<QString> Tguashi::checkNewCard() {
    const QString card = newCardNumber.text().trimmed();
    // The trimmed text is written back, so the field shows exactly the number that is checked and
    // later stored.
    newCardNumber.setText(card);
    // Each check returns this directly: message, optional clearing, focus back on the field, and
    // no value.
    auto refuse = [&](const QString& text, bool clear) -> std::optional<QString> {
        shell().message(text, kNote, kit::Icon::Error);
        if (clear) newCardNumber.clear();
        newCardNumber.setFocus();
        return std::nullopt;
    };
    if (card.isEmpty()) return refuse(QStringLiteral("请输入新卡号！"), false);
    if (const QString why = kit::fieldTextProblem(QStringLiteral("新卡号"), card); !why.isEmpty())
        return refuse(why, false);
    // A number that has once been replaced as an old card stays unusable, so it cannot be issued
    // again.
    if (found(dm_.ADOall, QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 =?"), card))
        return refuse(QStringLiteral("此新卡号已经被挂失，不能使用！"), false);
    // The old number is still the member's, so it is refused here too.
    if (found(dm_.ADOall, QStringLiteral("select 会员卡号 from 会员卡信息 where 会员卡号 =?"), card))
        return refuse(QStringLiteral("此卡号已经存在！"), true);
    // Checked here as well, so the operator gets the reason as a message before any transaction is
    // opened.
    if (const QString why = historyUnderNewCard(dm_, card); !why.isEmpty()) return refuse(why, false);
    return card;
}

void Tguashi::replace() {
    const std::optional<QString> newCard = checkNewCard();
    if (!newCard) return;
    // The card the lookup found, whatever the field holds now.
    const QString oldCard = lookup.lookedUpCard();
    // Without a looked-up card nothing happens and no message is shown.
    if (oldCard.isEmpty()) return;
    // One stamp is taken for all rows that the replacement writes.
    const Stamp stamp{main_.currentLogin.operatorNumber, QDateTime::currentDateTime()};
    // commit is reached only when replaceCard did not throw; when attempt reports failure, the
    // success message and the clearing below are skipped.
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            replaceCard(dm_, oldCard, *newCard, stamp);
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("会员卡挂失、补发新卡成功!"), kNote, kit::Icon::Information);
    // The same steps as reset(), leaving the screen ready for the next card.
    lookup.clear();
    lookup.searchBox.setVisible(false);
    lock();
    lookup.cardNumber.setFocus();
}

} // namespace loss
