/*
 * Implements the card lookup shared by the purchase, return and redemption screens. The
 * constructor wires the card field, the four search fields with their buttons, and the result grid
 * to lookup, search and pick. A lookup refuses cards that are replaced or verbally lost. Otherwise
 * fillFromCurrentRow fills the member panel, the purchase and return history totals and, where the
 * screen's differences allow, the last goods, then records the card in lookedUp_. Typing over that
 * card, clearing the panel or searching empties lookedUp_, and the host screen learns of this
 * through the lockEntry, clearEntry and unlockEntry callbacks; checkAtSave reads lookedUp_'s row
 * again before any save.
 */
#include "points/cardlookup.h"

#include "db/numtext.h"
#include "kit/shell.h"
#include "points/operatorflags.h"

namespace points {

namespace {
const QString kSystemCaption = QStringLiteral("系统提示");
const QString kReplacedUse = QStringLiteral("此卡已经挂失，不能使用,需要打开挂失记录吗？");
const QString kReplacedQuery = QStringLiteral("此卡已经挂失，不能查询,需要打开挂失记录吗？");
const QString kNotFound = QStringLiteral("此卡号不存在！");
const QString kVerballyLost = QStringLiteral("此卡已经口头挂失，不能使用,需要打开口头挂失记录吗？");
const QString kSelectMember = QStringLiteral("select * from 会员卡信息 where 会员卡号 =?");
const QString kHistoryFilter =
    QStringLiteral("from 流水记录 where (会员卡号 =?)and ((增减原因='购物消费') or (增减原因='退货减积分'))");
} // namespace

// The fields are lastGoods, formalCheckOnPick, copyPointsToEntry, the not-found caption and the
// loss question. Only the purchase screen fills the last goods, and only the redemption screen
// checks a picked card for replacement and copies the balance.
LookupDifferences LookupDifferences::of(LookupScreen screen) {
    switch (screen) {
    case LookupScreen::Purchase:
        return {true, false, false, QStringLiteral("提示"), kReplacedUse};
    case LookupScreen::Return:
        return {false, false, false, QStringLiteral("提示！"), kReplacedUse};
    case LookupScreen::Redemption:
        return {false, true, true, QStringLiteral("提示！"), kReplacedQuery};
    }
    // A value outside the three screens gets every flag off and empty texts.
    return {};
}

CardLookup::CardLookup(kit::Form& form, db::TDM1& dm, app::TMAIN& main, LookupScreen screen)
    : cardNumber(form, QStringLiteral("cardNumber")),
      category(form, QStringLiteral("category")),
      memberName(form, QStringLiteral("memberName")),
      sex(form, QStringLiteral("sex")),
      idNumber(form, QStringLiteral("idNumber")),
      birthday(form, QStringLiteral("birthday")),
      address(form, QStringLiteral("address")),
      phone(form, QStringLiteral("phone")),
      mobile(form, QStringLiteral("mobile")),
      balance(form, QStringLiteral("balance")),
      issueDate(form, QStringLiteral("issueDate")),
      pictureGroup(form, QStringLiteral("pictureGroup"), QStringLiteral("照片")),
      picture(form, QStringLiteral("picture")),
      purchaseCount(form, QStringLiteral("purchaseCount")),
      totalPoints(form, QStringLiteral("totalPoints")),
      lastGoods(form, QStringLiteral("lastGoods")),
      searchNameButton(form, QStringLiteral("searchNameButton"), QStringLiteral("…")),
      searchIdButton(form, QStringLiteral("searchIdButton"), QStringLiteral("…")),
      searchPhoneButton(form, QStringLiteral("searchPhoneButton"), QStringLiteral("…")),
      searchMobileButton(form, QStringLiteral("searchMobileButton"), QStringLiteral("…")),
      detailsButton(form, QStringLiteral("detailsButton"), QStringLiteral("详细记录")),
      searchBox(form, QStringLiteral("searchBox"), QString()),
      searchGrid(form, QStringLiteral("searchGrid"), dm.ADOQuery7),
      hideButton(form, QStringLiteral("hideButton"), QStringLiteral("隐藏")),
      form_(form),
      dm_(dm),
      main_(main),
      diff_(LookupDifferences::of(screen)) {
    // These fields are only for display; the card number and the four search fields stay editable.
    for (kit::Edit* e :
         {&category, &sex, &birthday, &address, &balance, &issueDate, &purchaseCount, &totalPoints, &lastGoods})
        e->setReadOnly(true);
    idNumber.widthChars = 19; // an 18-digit number shown whole
    address.widthChars = 52;  // 26 Chinese characters
    pictureGroup.content().add(picture);
    picture.setVisible(false);
    searchBox.content().add(searchGrid);
    searchBox.content().box(kit::Box::Kind::Row).stretch().add(hideButton);
    searchBox.setVisible(false);
    searchGrid.rowSelect = true;
    searchGrid.setColumns({{QStringLiteral("会员卡号")}, {QStringLiteral("会员姓名")}, {QStringLiteral("身份证号")}});
    for (kit::Button* b : {&searchNameButton, &searchIdButton, &searchPhoneButton, &searchMobileButton}) {
        b->setHint(QStringLiteral("模糊查找"));
        b->takesFocus = false;
    }

    cardNumber.onEnter = [this] { lookup(); };
    cardNumber.onChange = [this] { cardTextChanged(); };
    const std::pair<kit::Edit*, QString> searchFields[] = {{&memberName, QStringLiteral("会员姓名")},
                                                           {&idNumber, QStringLiteral("身份证号")},
                                                           {&phone, QStringLiteral("固定电话")},
                                                           {&mobile, QStringLiteral("手机")}};
    kit::Button* buttons[] = {&searchNameButton, &searchIdButton, &searchPhoneButton, &searchMobileButton};
    // Entry i pairs with button i, so pressing Enter in a field and clicking its button both
    // search that field's column with its text.
    for (int i = 0; i < 4; ++i) {
        kit::Edit* field = searchFields[i].first;
        const QString column = searchFields[i].second;
        field->onEnter = [this, field, column] { search(column, *field); };
        buttons[i]->onClick = [this, field, column] { search(column, *field); };
    }
    searchGrid.onDoubleClick = [this] { pick(); };
    searchGrid.onEnter = [this] { pick(); };
    hideButton.onClick = [this] { searchBox.setVisible(false); };
    detailsButton.onClick = [this] { openDetails(); };
}

void CardLookup::placeCardNumber(kit::Box& box) {
    box.add(cardNumber, QStringLiteral("刷卡或输入卡号后回车"), {.color = QStringLiteral("red"), .bold = true});
}

void CardLookup::placeMemberPanel(kit::Box& fields) {
    // Each searchable field shares a row with its search button; the other fields take a line of
    // their own.
    auto searchable = [&](kit::Edit& edit, kit::Button& button, const QString& caption) {
        kit::Box& row = fields.box(kit::Box::Kind::Row);
        row.add(edit, caption).add(button);
    };
    fields.add(category, QStringLiteral("卡类别"));
    searchable(memberName, searchNameButton, QStringLiteral("会员姓名"));
    fields.add(sex, QStringLiteral("会员性别"));
    searchable(idNumber, searchIdButton, QStringLiteral("身份证号"));
    fields.add(birthday, QStringLiteral("会员生日"));
    fields.add(address, QStringLiteral("地址"));
    searchable(phone, searchPhoneButton, QStringLiteral("固定电话"));
    searchable(mobile, searchMobileButton, QStringLiteral("手机号码"));
    fields.add(balance, QStringLiteral("现有积分"));
    fields.add(issueDate, QStringLiteral("起用日期"));
}

void CardLookup::placeSearchBox(kit::Box& box) { box.overlay(searchBox, &cardNumber); }

// This returns true for any card listed as an old card in 挂失记录, whatever the operator answers; OK
// additionally opens the loss history over ADOQuery9.
bool CardLookup::refuseReplacedCard(const QString& card, const QString& question) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 =?"), {card});
    // An empty old card number means no loss record exists.
    const bool replaced = !q.fieldByName(QStringLiteral("旧卡号")).asString().isEmpty();
    q.close();
    if (!replaced) return false;
    if (form_.shell().message(question, kSystemCaption, kit::Icon::Question, kit::Buttons::OkCancel) ==
        kit::Answer::Ok) {
        dm_.ADOQuery9.openWith(QStringLiteral("select * from 挂失记录 where 旧卡号=?"), {card});
        main_.openWindow(QStringLiteral("Tguashilishi"), QStringLiteral("全部挂失历史记录"));
    }
    return true;
}

void CardLookup::openVerbalLossHistory(const QString& card) {
    if (form_.shell().message(kVerballyLost, kSystemCaption, kit::Icon::Question, kit::Buttons::OkCancel) ==
        kit::Answer::Ok) {
        dm_.ADOQuery10.openWith(QStringLiteral("select * from 口头挂失记录 where 会员卡号=?"), {card});
        main_.openWindow(QStringLiteral("Tkoutoujilu"), QStringLiteral("口头挂失记录"));
    }
}

void CardLookup::cardTextChanged() {
    // Another card typed over a looked-up one: the panel no longer describes
    // the card in the field, so nothing may be saved until the next lookup.
    if (lookedUp_.isEmpty() || cardNumber.text() == lookedUp_) return;
    // clearPanel also empties lookedUp_, so every keystroke after the first changed one returns at
    // the first test.
    clearPanel(&cardNumber);
    if (lockEntry) lockEntry();
}

void CardLookup::readyForNextSwipe() {
    // The text is selected only while focus is in the card field, so the next swipe overwrites it.
    if (form_.focused() == &cardNumber) cardNumber.selectAll();
}

void CardLookup::lookup() {
    const QString card = cardNumber.text();
    // The order is the replaced-card check, then whether the member exists, then the verbal loss;
    // only a card that passes all three fills the panel.
    if (refuseReplacedCard(card, diff_.formalLossQuestion)) {
        readyForNextSwipe();
        return;
    }
    db::Query& q = dm_.ADOall;
    q.openWith(kSelectMember, {card});
    // A card with no member row reads as an empty card number.
    if (q.fieldByName(QStringLiteral("会员卡号")).asString().isEmpty()) {
        form_.shell().message(kNotFound, diff_.notFoundCaption, kit::Icon::Error);
        readyForNextSwipe();
        return;
    }
    if (q.fieldByName(QStringLiteral("口头挂失标志")).asBoolean()) {
        openVerbalLossHistory(card);
        readyForNextSwipe();
        return;
    }
    fillFromCurrentRow(card);
}

// Expects ADOall to be open on the member's row. The photo and points are read before close
// because q is reused for the history queries below.
void CardLookup::fillFromCurrentRow(const QString& card) {
    db::Query& q = dm_.ADOall;
    auto text = [&](const char* column) { return q.fieldByName(QString::fromUtf8(column)).asString(); };
    category.setText(text("卡类别"));
    memberName.setText(text("会员姓名"));
    sex.setText(text("性别"));
    idNumber.setText(text("身份证号"));
    birthday.setText(text("会员生日"));
    address.setText(text("地址"));
    phone.setText(text("固定电话"));
    mobile.setText(text("手机"));
    balance.setText(text("积分"));
    issueDate.setText(text("起用日期"));
    const QString photo = text("照片");
    const QString points = text("积分");
    q.close();
    picture.setVisible(false);
    picture.load(photo); // stays hidden when the file does not load
    // This happens only on a screen whose differences ask for it, and only if the host set
    // copyPoints.
    if (diff_.copyPointsToEntry && copyPoints) copyPoints(points);
    // Setting remembered_ here lets the details button show the card that was just looked up.
    remembered_ = card;

    // This counts and sums only the purchase and return rows. For a card with no such rows the
    // count is 0 and the sum reads as empty, so 0 is shown instead.
    q.openWith(QStringLiteral("select count(*) as cishu, sum(增减积分) as zongjifen ") + kHistoryFilter, {card});
    purchaseCount.setText(q.fieldByName(QStringLiteral("cishu")).asString());
    const QString total = q.fieldByName(QStringLiteral("zongjifen")).asString();
    totalPoints.setText(total.isEmpty() ? QStringLiteral("0") : total);
    q.close();

    if (diff_.lastGoods) {
        // The latest purchase: by date and time, then the last row written.
        q.openWith(QStringLiteral("select 商品 from 消费记录 where (会员卡号 =?)and (增减原因='购物消费') "
                                  "order by 日期 desc, 时间 desc, 编号 desc, rowid desc limit 1"),
                   {card});
        lastGoods.setText(q.fieldByName(QStringLiteral("商品")).asString());
        q.close();
    }
    // lookedUp_ is set only after every query has run, just before the host unlocks its entry.
    lookedUp_ = card;
    if (unlockEntry) unlockEntry();
}

// keep is the field to leave as it is; lookedUp_ is always emptied, so the next save needs a new
// lookup or pick.
void CardLookup::clearPanel(const kit::Edit* keep) {
    lookedUp_.clear();
    picture.setVisible(false);
    for (kit::Edit* e : {&cardNumber, &category, &memberName, &sex, &idNumber, &birthday, &address, &phone, &mobile,
                         &balance, &issueDate, &purchaseCount, &totalPoints, &lastGoods})
        if (e != keep) e->clear();
}

void CardLookup::search(const QString& column, const kit::Edit& field) {
    const QString text = field.text();
    // The searched field is kept so its text stays visible; the other panel fields, lookedUp_ and
    // the host's entry fields are cleared.
    clearPanel(&field);
    if (clearEntry) clearEntry();
    dm_.searchMembers(column, text);
    searchBox.setVisible(true);
    searchGrid.setFocus();
}

void CardLookup::pick() {
    const QString card = dm_.pickedMember();
    searchBox.setVisible(false);
    // Only the screen with formalCheckOnPick checks a picked card for replacement; unlike lookup,
    // this uses the fixed kReplacedUse question.
    if (diff_.formalCheckOnPick && refuseReplacedCard(card, kReplacedUse)) return;
    db::Query& q = dm_.ADOall;
    q.openWith(kSelectMember, {card});
    if (q.recordCount() == 0) {
        form_.shell().message(kNotFound, diff_.notFoundCaption, kit::Icon::Error);
        return;
    }
    if (q.fieldByName(QStringLiteral("口头挂失标志")).asBoolean()) {
        openVerbalLossHistory(card);
        return;
    }
    // When lookedUp_ is empty, as it is after a search, setting the text here triggers no lock,
    // and fillFromCurrentRow then sets lookedUp_.
    cardNumber.setText(card);
    fillFromCurrentRow(card);
}

// The row is read again at save time because the member may have been deleted or marked as
// verbally lost since the lookup. Either refusal returns focus to the card field with its text
// selected.
bool CardLookup::checkAtSave() {
    db::Query& q = dm_.ADOall;
    q.openWith(kSelectMember, {lookedUp_});
    const bool found = q.recordCount() > 0;
    const bool lost = found && q.fieldByName(QStringLiteral("口头挂失标志")).asBoolean();
    q.close();
    if (!found) {
        form_.shell().message(kNotFound, QStringLiteral("提示"), kit::Icon::Error);
        cardNumber.setFocus();
        readyForNextSwipe();
        return false;
    }
    if (lost) {
        form_.shell().message(QStringLiteral("此卡已经口头挂失，不能使用!"), kSystemCaption, kit::Icon::Error);
        cardNumber.setFocus();
        readyForNextSwipe();
        return false;
    }
    return true;
}

void CardLookup::enableDetailsByFlag() {
    // The button is enabled only when the logged-in operator holds the history flag.
    detailsButton.setEnabled(operatorHoldsFlag(dm_, main_.currentLogin.operatorNumber, kHistoryFlag));
}

void CardLookup::openDetails() {
    // This uses remembered_, set by each lookup and by rememberCard after a save, so the details
    // still open after the panel was cleared.
    dm_.ADOQuery8.openWith(QStringLiteral("select * from 流水记录 where 会员卡号=?"), {remembered_});
    main_.openWindow(QStringLiteral("Txiangxijilu"), QStringLiteral("会员积分增减详细记录"));
}

} // namespace points
