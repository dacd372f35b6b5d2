/*
 * Runs the card lookup shared by the two loss screens. It owns the member fields on the given
 * form, reads a member into them through DM1's ADOall query, and keeps lookedUp_ as the one card
 * the screen may act on. A lookup first refuses a number listed as an old card in 挂失记录, then reads
 * 会员卡信息. A fuzzy search fills ADOQuery7 through DM1, and a pick reads the chosen card the same
 * way. The form, DM1 and main window are held by reference and must outlive the lookup.
 */
#include "loss/losslookup.h"

#include "kit/shell.h"
#include "loss/losshistory.h"

namespace loss {

namespace {
const QString kReplaced = QStringLiteral("此卡已经挂失，不能使用,需要打开挂失记录吗？");
const QString kNotFound = QStringLiteral("此卡号不存在！");
} // namespace

LossLookup::LossLookup(kit::Form& form, db::TDM1& dm, app::TMAIN& main, LookupDifferences differences)
    : cardNumber(form, QStringLiteral("cardNumber")),
      category(form, QStringLiteral("category")),
      memberName(form, QStringLiteral("memberName")),
      idNumber(form, QStringLiteral("idNumber")),
      phone(form, QStringLiteral("phone")),
      mobile(form, QStringLiteral("mobile")),
      sex(form, QStringLiteral("sex")),
      birthday(form, QStringLiteral("birthday")),
      address(form, QStringLiteral("address")),
      balance(form, QStringLiteral("balance")),
      issueDate(form, QStringLiteral("issueDate")),
      searchNameButton(form, QStringLiteral("searchNameButton"), QStringLiteral("…")),
      searchIdButton(form, QStringLiteral("searchIdButton"), QStringLiteral("…")),
      searchPhoneButton(form, QStringLiteral("searchPhoneButton"), QStringLiteral("…")),
      searchMobileButton(form, QStringLiteral("searchMobileButton"), QStringLiteral("…")),
      searchBox(form, QStringLiteral("searchBox"), QString()),
      searchGrid(form, QStringLiteral("searchGrid"), dm.ADOQuery7),
      hideButton(form, QStringLiteral("hideButton"), QStringLiteral("隐藏")),
      form_(form),
      dm_(dm),
      main_(main),
      diff_(std::move(differences)) {
    // These fields are only ever filled from the member row; the card number and the four
    // searchable fields stay editable.
    for (kit::Edit* e : {&category, &sex, &birthday, &address, &balance, &issueDate}) e->setReadOnly(true);
    idNumber.widthChars = 19; // an 18-digit number shown whole
    address.widthChars = 40;
    searchBox.content().add(searchGrid);
    searchBox.content().box(kit::Box::Kind::Row).stretch().add(hideButton);
    searchBox.setVisible(false);
    searchGrid.rowSelect = true;
    searchGrid.setColumns({{QStringLiteral("会员卡号")}, {QStringLiteral("会员姓名")}, {QStringLiteral("身份证号")}});

    cardNumber.onEnter = [this] { lookup(); };
    cardNumber.onChange = [this] { cardTextChanged(); };
    // Each searchable field is paired with its button and the member column it searches. The
    // lambdas copy the pointers and the column, so they stay valid after this local array is gone.
    const std::tuple<kit::Edit*, kit::Button*, QString> searches[] = {
        {&memberName, &searchNameButton, QStringLiteral("会员姓名")},
        {&idNumber, &searchIdButton, QStringLiteral("身份证号")},
        {&phone, &searchPhoneButton, QStringLiteral("固定电话")},
        {&mobile, &searchMobileButton, QStringLiteral("手机")},
    };
    for (const auto& [field, button, column] : searches) {
        button->setHint(QStringLiteral("模糊查找"));
        button->takesFocus = false;
        field->onEnter = [this, field, column] { search(column, *field); };
        button->onClick = [this, field, column] { search(column, *field); };
    }
    searchGrid.onDoubleClick = [this] { pick(); };
    searchGrid.onEnter = [this] { pick(); };
    hideButton.onClick = [this] { searchBox.setVisible(false); };
}

// The red bold prompt sits beside the field in the same row.
void LossLookup::placeCardNumber(kit::Box& fields) {
    fields.box(kit::Box::Kind::Row)
        .add(cardNumber, QStringLiteral("会员卡号"))
        .text(QStringLiteral("刷卡或输入卡号后回车"), {.color = QStringLiteral("red"), .bold = true});
}

// The category goes above four rows, each pairing a searchable field with its … button.
void LossLookup::placeSearchFields(kit::Box& fields) {
    fields.add(category, QStringLiteral("卡类别"));
    fields.box(kit::Box::Kind::Row).add(memberName, QStringLiteral("会员姓名")).add(searchNameButton);
    fields.box(kit::Box::Kind::Row).add(idNumber, QStringLiteral("身份证号")).add(searchIdButton);
    fields.box(kit::Box::Kind::Row).add(phone, QStringLiteral("固定电话")).add(searchPhoneButton);
    fields.box(kit::Box::Kind::Row).add(mobile, QStringLiteral("手机号码")).add(searchMobileButton);
}

void LossLookup::placeOtherFields(kit::Box& fields) {
    fields.add(sex, QStringLiteral("会员性别"));
    fields.add(birthday, QStringLiteral("会员生日"));
    fields.add(address, QStringLiteral("地址"));
    fields.add(balance, QStringLiteral("现有积分"));
    fields.add(issueDate, QStringLiteral("起用日期"));
}

// ADOall is closed before the question is asked, so the shared query is free whatever the answer.
// True means the card is refused even when the operator declines to open the history.
bool LossLookup::refuseReplacedCard(const QString& card) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 =?"), {card});
    const bool replaced = q.recordCount() > 0;
    q.close();
    if (!replaced) return false;
    if (form_.shell().message(kReplaced, QStringLiteral("系统提示"), kit::Icon::Question, kit::Buttons::OkCancel) ==
        kit::Answer::Ok)
        openLossRecordsOf(dm_, main_, card);
    return true;
}

// Every field is read as text from the first matching row. lookedUp_ is set only after the fields
// are filled.
bool LossLookup::showMember(const QString& card) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 会员卡信息 where 会员卡号 =?"), {card});
    if (q.recordCount() == 0) {
        q.close();
        return false;
    }
    auto text = [&](const char* column) { return q.fieldByName(QString::fromUtf8(column)).asString(); };
    category.setText(text("卡类别"));
    memberName.setText(text("会员姓名"));
    idNumber.setText(text("身份证号"));
    phone.setText(text("固定电话"));
    mobile.setText(text("手机"));
    sex.setText(text("性别"));
    birthday.setText(text("会员生日"));
    address.setText(text("地址"));
    balance.setText(text("积分"));
    issueDate.setText(text("起用日期"));
    // The flag is kept apart so the screen can tell a verbally lost card, which is still shown,
    // from one that is not.
    lookedUpLost_ = q.fieldByName(QStringLiteral("口头挂失标志")).asBoolean();
    q.close();
    lookedUp_ = card;
    return true;
}

// The replacement check comes first: replaceCard renames the member row to the new number, so
// reading the member first would only say 此卡号不存在.
void LossLookup::lookup() {
    const QString card = cardNumber.text();
    // Looking the same number up again must not leave an earlier member
    // actionable when this lookup is refused.
    if (!lookedUp_.isEmpty()) {
        forget();
        clearFields(&cardNumber);
    }
    if (refuseReplacedCard(card)) {
        if (form_.focused() == &cardNumber) cardNumber.selectAll(); // the next swipe replaces it
        return;
    }
    if (!showMember(card)) {
        form_.shell().message(kNotFound, QStringLiteral("提示！"), kit::Icon::Error);
        if (form_.focused() == &cardNumber) cardNumber.selectAll();
        return;
    }
    if (onFound) onFound();
}

// The text is taken before anything is cleared. forget runs before clearFields, so if clearing the
// card field fires its change handler, it finds no looked-up card and returns at once.
void LossLookup::search(const QString& column, const kit::Edit& field) {
    const QString text = field.text();
    forget();
    clearFields(&field);
    dm_.searchMembers(column, text);
    searchBox.setVisible(true);
    searchGrid.setFocus();
}

// LookupDifferences sets the only two differences here: whether the picked card is checked for a
// replacement, and the not-found caption. When the card is refused, the panel stays open for
// another pick.
void LossLookup::pick() {
    const QString card = dm_.pickedMember();
    if (diff_.replacedCheckOnPick && refuseReplacedCard(card)) return;
    searchBox.setVisible(false);
    forget();
    if (!showMember(card)) {
        form_.shell().message(kNotFound, diff_.notFoundCaptionOnPick, kit::Icon::Error);
        return;
    }
    cardNumber.setText(card); // the looked-up card already: nothing is cleared
    if (onFound) onFound();
}

void LossLookup::clear() {
    forget();
    clearFields(nullptr);
}

// An edit of the card number away from the looked-up card drops that card and clears the other
// fields, keeping what is typed. Typing the same number back restores nothing, because lookedUp_
// is already empty by then.
void LossLookup::cardTextChanged() {
    if (lookedUp_.isEmpty() || cardNumber.text() == lookedUp_) return;
    forget();
    clearFields(&cardNumber);
}

// onLost fires only when a held card becomes none, so forgetting twice in a row raises it once.
void LossLookup::forget() {
    const bool had = !lookedUp_.isEmpty();
    lookedUp_.clear();
    lookedUpLost_ = false;
    if (had && onLost) onLost();
}

// keep is the field left as typed: the card number after a lookup, or the searched field after a
// search. nullptr clears all eleven fields. onCleared fires on every call, so the screen always
// empties its own fields too.
void LossLookup::clearFields(const kit::Edit* keep) {
    for (kit::Edit* e : {&cardNumber, &category, &memberName, &idNumber, &phone, &mobile, &sex, &birthday, &address,
                         &balance, &issueDate})
        if (e != keep) e->clear();
    if (onCleared) onCleared();
}

} // namespace loss
