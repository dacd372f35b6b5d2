/*
 * Shows one member card. A card number that is entered, or a row picked from a fuzzy search, fills
 * the read-only fields, the photo and a line chart of the card's points balance. lookup first
 * refuses a card found as an old number in the loss records and offers those records instead.
 * fillFrom reads 会员卡信息 through DM1's shared ADOall query and records the card as current. The
 * search fields fill an overlay grid over ADOQuery7, a pick goes through fillFrom again, and the
 * details button opens the points history on the current card's journal rows.
 */
#include "reports/tjifenchaxun.h"

#include "kit/shell.h"
#include "loss/losshistory.h"
#include "reports/businessfigures.h"

namespace reports {

namespace {
// Shared by lookup and pick for a card that has no 会员卡信息 row.
const QString kNotFound = QStringLiteral("此卡号不存在！");
} // namespace

Tjifenchaxun::Tjifenchaxun(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main)
    : kit::Form(shell, QStringLiteral("Tjifenchaxun"), QStringLiteral("会员查询"), Kind::Child),
      cardNumber(*this, QStringLiteral("cardNumber")),
      verballyLost(*this, QStringLiteral("verballyLost"), QStringLiteral("口头挂失标志")),
      category(*this, QStringLiteral("category")),
      memberName(*this, QStringLiteral("memberName")),
      idNumber(*this, QStringLiteral("idNumber")),
      phone(*this, QStringLiteral("phone")),
      mobile(*this, QStringLiteral("mobile")),
      sex(*this, QStringLiteral("sex")),
      birthday(*this, QStringLiteral("birthday")),
      address(*this, QStringLiteral("address")),
      balance(*this, QStringLiteral("balance")),
      issueDate(*this, QStringLiteral("issueDate")),
      searchNameButton(*this, QStringLiteral("searchNameButton"), QStringLiteral("…")),
      searchIdButton(*this, QStringLiteral("searchIdButton"), QStringLiteral("…")),
      searchPhoneButton(*this, QStringLiteral("searchPhoneButton"), QStringLiteral("…")),
      searchMobileButton(*this, QStringLiteral("searchMobileButton"), QStringLiteral("…")),
      pictureGroup(*this, QStringLiteral("pictureGroup"), QStringLiteral("照片")),
      picture(*this, QStringLiteral("picture")),
      balanceChart(*this, QStringLiteral("balanceChart"), kit::Chart::Kind::Line),
      detailsButton(*this, QStringLiteral("detailsButton"), QStringLiteral("详细记录")),
      closeButton(*this, QStringLiteral("closeButton"), QStringLiteral("退出")),
      searchBox(*this, QStringLiteral("searchBox"), QString()),
      searchGrid(*this, QStringLiteral("searchGrid"), dm.ADOQuery7),
      hideButton(*this, QStringLiteral("hideButton"), QStringLiteral("隐藏")),
      dm_(dm),
      main_(main) {
    position = std::make_pair(150, 0);
    minimizeButton = true;
    // Only the fields that can start a search stay editable; the others are read-only.
    for (kit::Edit* e : {&category, &sex, &birthday, &address, &balance, &issueDate}) e->setReadOnly(true);
    idNumber.widthChars = 19;
    address.widthChars = 40;
    balance.setStyle({.color = QStringLiteral("red"), .bold = true, .pointSize = 14});

    kit::Box& top = layout();
    top.text(QStringLiteral("会员信息查询"),
             {.color = QStringLiteral("blue"), .bold = true, .align = kit::Align::Center});
    top.text(QStringLiteral("刷卡或输入卡号后回车"), {.color = QStringLiteral("red"), .bold = true});
    kit::Box& body = top.box(kit::Box::Kind::Row);
    kit::Box& fields = body.box(kit::Box::Kind::Fields);
    kit::Box& cardRow = fields.box(kit::Box::Kind::Row);
    cardRow.add(cardNumber, QStringLiteral("会员卡号")).add(verballyLost);
    fields.add(category, QStringLiteral("卡类别"));
    auto searchable = [&](kit::Edit& edit, kit::Button& button, const QString& caption) {
        fields.box(kit::Box::Kind::Row).add(edit, caption).add(button);
    };
    searchable(memberName, searchNameButton, QStringLiteral("会员姓名"));
    searchable(idNumber, searchIdButton, QStringLiteral("身份证号"));
    searchable(phone, searchPhoneButton, QStringLiteral("固定电话"));
    searchable(mobile, searchMobileButton, QStringLiteral("手机号码"));
    fields.add(sex, QStringLiteral("会员性别"));
    fields.add(birthday, QStringLiteral("会员生日"));
    fields.add(address, QStringLiteral("地址"));
    fields.add(balance, QStringLiteral("现有积分"));
    fields.add(issueDate, QStringLiteral("起用日期"));
    body.add(pictureGroup);
    pictureGroup.content().add(picture);
    balanceChart.timeAxis = true;
    balanceChart.valueCaption = QStringLiteral("积分");
    top.add(balanceChart);
    top.overlay(searchBox, &cardNumber);
    top.box(kit::Box::Kind::Row).stretch().add(detailsButton).add(closeButton);

    searchBox.content().add(searchGrid);
    searchBox.content().box(kit::Box::Kind::Row).stretch().add(hideButton);
    searchGrid.rowSelect = true;
    searchGrid.titleClick = kit::DataGrid::TitleClick::None;
    searchGrid.setColumns({{QStringLiteral("会员卡号")}, {QStringLiteral("会员姓名")}, {QStringLiteral("身份证号")}});
    for (kit::Button* b : {&searchNameButton, &searchIdButton, &searchPhoneButton, &searchMobileButton}) {
        b->setHint(QStringLiteral("模糊查找"));
        // The search buttons take no focus, so clicking one leaves the caret in the field whose
        // text is searched.
        b->takesFocus = false;
    }

    // Each showing starts from an empty card: the fields, photo, search box and current card are
    // cleared, and the caret waits in the card number field.
    onShow = [this] {
        picture.setVisible(false);
        clearFields(nullptr);
        cardNumber.clear();
        verballyLost.setChecked(false);
        searchBox.setVisible(false);
        currentCard_.clear();
        cardNumber.setFocus();
    };
    cardNumber.onEnter = [this] { lookup(); };
    // These are the member table's column names: 手机 matches what fillFrom reads, while the label
    // shows 手机号码.
    const std::pair<kit::Edit*, QString> searchFields[] = {{&memberName, QStringLiteral("会员姓名")},
                                                           {&idNumber, QStringLiteral("身份证号")},
                                                           {&phone, QStringLiteral("固定电话")},
                                                           {&mobile, QStringLiteral("手机")}};
    kit::Button* buttons[] = {&searchNameButton, &searchIdButton, &searchPhoneButton, &searchMobileButton};
    for (int i = 0; i < 4; ++i) {
        kit::Edit* field = searchFields[i].first;
        const QString column = searchFields[i].second;
        // Enter in a field and a click on its button run the same search on that field's column;
        // field and column are captured by value on each loop pass.
        field->onEnter = [this, field, column] { search(column, *field); };
        buttons[i]->onClick = [this, field, column] { search(column, *field); };
    }
    searchGrid.onDoubleClick = [this] { pick(); };
    searchGrid.onEnter = [this] { pick(); };
    hideButton.onClick = [this] { searchBox.setVisible(false); };
    detailsButton.onClick = [this] { openDetails(); };
    closeButton.onClick = [this] { close(); };
}

// keep is the one field left untouched, the one a search reads from; nullptr clears them all. The
// chart is emptied too, so no earlier card's line remains.
void Tjifenchaxun::clearFields(const kit::Edit* keep) {
    for (kit::Edit* e : {&cardNumber, &category, &memberName, &idNumber, &phone, &mobile, &sex, &birthday, &address,
                         &balance, &issueDate})
        if (e != keep) e->clear();
    balanceChart.setTitle(QString());
    balanceChart.clearData();
}

void Tjifenchaxun::showBalanceLine(const QString& card) {
    QStringList when;
    kit::ChartSeries balance{QStringLiteral("积分余额"), {}};
    // balanceHistory is empty for a card that is not there, which leaves the chart without points.
    for (const BalancePoint& p : balanceHistory(dm_.ADOConnection1, card)) {
        when << p.when;
        balance.values.push_back(p.balance);
    }
    // The title reads the name field, so fillFrom must fill that field before calling here.
    balanceChart.setTitle(QStringLiteral("%1的积分变化").arg(memberName.text()));
    balanceChart.setData(when, {std::move(balance)});
}

void Tjifenchaxun::lookup() {
    const QString card = cardNumber.text();
    db::Query& q = dm_.ADOall;
    // A card whose number appears as 旧卡号 in 挂失记录 has been replaced, and lookup does not show it,
    // whatever its row in 会员卡信息.
    q.openWith(QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 =?"), {card});
    const bool replaced = !q.fieldByName(QStringLiteral("旧卡号")).asString().isEmpty();
    q.close();
    if (replaced) {
        if (shell().message(QStringLiteral("此卡已经挂失，不能查询,需要打开挂失记录吗？"), QStringLiteral("系统提示"),
                            kit::Icon::Question, kit::Buttons::OkCancel) == kit::Answer::Ok)
            loss::openLossRecordsOf(dm_, main_, card);
        return;
    }
    if (!fillFrom(card)) {
        shell().message(kNotFound, QStringLiteral("提示！"), kit::Icon::Error);
        return;
    }
    closeButton.setFocus();
}

// Returns false when no row has the card, leaving every field as it was. On success it fills the
// form, the photo and the chart, and makes the card current.
bool Tjifenchaxun::fillFrom(const QString& card) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 会员卡信息 where 会员卡号 =?"), {card});
    if (q.recordCount() == 0) {
        q.close();
        return false;
    }
    auto text = [&q](const char* column) { return q.fieldByName(QString::fromUtf8(column)).asString(); };
    cardNumber.setText(text("会员卡号"));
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
    verballyLost.setChecked(q.fieldByName(QStringLiteral("口头挂失标志")).asBoolean());
    const QString photo = text("照片");
    // The shared query is released as soon as its values are copied; the chart below reads through
    // the connection directly.
    q.close();
    picture.setVisible(false);
    // An empty photo value, or one that does not load, keeps the picture hidden.
    if (!photo.isEmpty() && picture.load(photo)) picture.setVisible(true);
    // currentCard_ changes only here and in onShow, so the details button opens the card that was
    // last shown.
    currentCard_ = card;
    showBalanceLine(card);
    return true;
}

void Tjifenchaxun::search(const QString& column, kit::Edit& field) {
    const QString text = field.text();
    picture.setVisible(false);
    // The searched field keeps its text while every other field and the chart are cleared, since a
    // search result replaces the card on show.
    clearFields(&field);
    dm_.searchMembers(column, text);
    searchBox.setVisible(true);
    searchGrid.setFocus();
}

void Tjifenchaxun::pick() {
    // The card comes from DM1's picked search row. The box is hidden before the fill, even when
    // the card is not found.
    const QString card = dm_.pickedMember();
    searchBox.setVisible(false);
    if (!fillFrom(card)) shell().message(kNotFound, QStringLiteral("提示"), kit::Icon::Error);
}

void Tjifenchaxun::openDetails() {
    // ADOQuery8 is opened on this card's rows before the window opens. Under this caption the
    // history window's onShow does not query again, so it shows just these rows.
    dm_.ADOQuery8.openWith(QStringLiteral("select * from 流水记录 where 会员卡号=?"), {currentCard_});
    main_.openWindow(QStringLiteral("Txiangxijilu"), QStringLiteral("会员积分增减详细记录"));
}

} // namespace reports
