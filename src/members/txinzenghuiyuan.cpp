/*
 * Runs the add member dialog on top of the shared MemberDialog fields. Each showing resets every
 * field, leaving the card number field checks it, and an ID number that yields a birth date fills
 * in the birthday. The save button passes through a chain of checks; each failing check calls
 * refuse with the control it concerns and stops the save. A save that passes all the checks runs
 * one insert inside a transaction. The dialog then stays open and clears only the per-member
 * fields, and the member list is read again once, on closing, if any member was added.
 */
#include "members/txinzenghuiyuan.h"

#include "db/error.h"
#include "db/numtext.h"
#include "kit/shell.h"
#include "members/birthday.h"
#include "members/categoryform.h"

#include <memory>

namespace members {

namespace {

const QString kCardExists = QStringLiteral("此卡号已经存在！");
// The exit check on the card field and the duplicate check in save both use this query, so both
// look for the same exact card number.
const QString kMemberByCard = QStringLiteral("select * from 会员卡信息 where 会员卡号 =?");

} // namespace

Txinzenghuiyuan::Txinzenghuiyuan(kit::Shell& shell, db::TDM1& dm)
    : MemberDialog(shell, dm, QStringLiteral("Txinzenghuiyuan"), QStringLiteral("新增会员")),
      address(*this, QStringLiteral("address")),
      openingPoints(*this, QStringLiteral("openingPoints")) {
    // The second argument is the points field; the modify dialog passes nullptr because it has
    // none.
    layOut(address, &openingPoints);
    openingPoints.setKeyFilter(kit::KeyFilter::Numeric);
    // This gives the birthday choice a place to move to when no birthday is kept, which completes
    // the Enter order described below.
    setAfterNoBirthday(openingPoints);

    // From the birthday choice Enter goes to the birthday when it is kept,
    // else on to the points.
    setEnterOrder({&cardNumber, &category, &memberName, &sex, &idNumber, &address, &phone, &mobile, &issueDate,
                   &birthdayChoice, &birthday, &openingPoints});
    // The birthday and the points are the last two steps before the save button, so their Enter
    // handlers send focus straight on.
    birthday.onEnter = [this] { openingPoints.setFocus(); };
    openingPoints.onEnter = [this] { saveButton.setFocus(); };
    // Choosing from a list moves on; typing into the box does not.
    category.onSelect = [this] { memberName.setFocus(); };
    sex.onSelect = [this] { idNumber.setFocus(); };
    address.onSelect = [this] { phone.setFocus(); };

    // The dialog is made once, so every showing starts from reset instead of from the previous
    // member's leftover input.
    onShow = [this] { reset(); };
    onClose = [this] {
        if (!membersAdded_) return;
        // The flag is cleared before the refresh, so closing the dialog later without a save does
        // not read the list again.
        membersAdded_ = false;
        refreshMemberList();
    };
    cardNumber.onExit = [this] { cardNumberExit(); };
    idNumber.onExit = [this] { idNumberExit(); };
    // The list is filled on each drop-down, so addresses saved earlier in the same session appear.
    address.onDropDown = [this] { fillAddresses(); };
    saveButton.onClick = [this] { save(); };
}

void Txinzenghuiyuan::reset() {
    fillCategories();
    // With no categories the box is left blank instead of selecting an index that does not exist;
    // save then refuses the empty category.
    if (category.items().isEmpty())
        category.setText(QString());
    else
        category.setItemIndex(0);
    fillSexes();
    sex.setItemIndex(0);

    // These are the same edits clearForNextMember clears; reset also empties the address and
    // resets the dates and the birthday choice.
    for (kit::Edit* e : {&cardNumber, &memberName, &idNumber, &openingPoints, &phone, &mobile, &picturePath})
        e->clear();
    address.clearItems();
    address.setText(QString());
    picture.clear();
    picture.setVisible(false);

    // Both dates start at today, and the birthday stays disabled until the choice or an ID number
    // switches it on.
    issueDate.setDate(QDate::currentDate());
    birthday.setDate(QDate::currentDate());
    birthdayChoice.setItemIndex(NoBirthday);
    birthday.setEnabled(false);
    cardNumber.setFocus();
}

void Txinzenghuiyuan::cardNumberExit() {
    const QString card = cardNumber.text();
    if (isReplacedCard(card)) {
        refuse(kReplacedCard, kSystemCaption, kit::Icon::Error, cardNumber, true);
        return;
    }
    db::Query& q = dm_.ADOall;
    q.openWith(kMemberByCard, {card});
    // A card with no member row reads as an empty card number, so an empty value means the card is
    // free.
    const bool taken = !q.fieldByName(QStringLiteral("会员卡号")).asString().isEmpty();
    q.close();
    if (taken) refuse(kCardExists, kNoticeCaption, kit::Icon::Error, cardNumber, true);
}

void Txinzenghuiyuan::idNumberExit() {
    // When the ID number yields no birth date text, the birthday and its choice stay as they were.
    if (const std::optional<QString> text = birthDateText(idNumber.text())) {
        // A day that does not exist stops here with the conversion's message.
        birthday.setDate(readDate(*text));
        birthdayChoice.setItemIndex(SolarBirthday);
        birthday.setEnabled(true);
    }
    address.setFocus();
}

void Txinzenghuiyuan::fillAddresses() {
    // Through the address index: one seek per address, not a read of every member.
    address.setItems(db::readDistinct(dm_.ADOall, QStringLiteral("会员卡信息"), QStringLiteral("地址"),
                                      QStringLiteral("地址 <> ''")));
}

void Txinzenghuiyuan::save() {
    // The trimmed text is written back, so the operator sees what is checked and stored, and every
    // check below runs on the trimmed card.
    cardNumber.setText(cardNumber.text().trimmed());
    idNumber.setText(idNumber.text().trimmed());
    const QString card = cardNumber.text();
    const QString id = idNumber.text();
    if (card.isEmpty()) {
        refuse(QStringLiteral("卡号不能为空!"), kSystemCaption, kit::Icon::Error, cardNumber);
        return;
    }
    // An empty result from cardNumberProblem means the card number's form is acceptable.
    if (const QString why = cardNumberProblem(card); !why.isEmpty()) {
        refuse(why, kSystemCaption, kit::Icon::Error, cardNumber);
        return;
    }
    // The opening points are a number, or nothing for 0.
    std::optional<double> points =
        openingPoints.text().isEmpty() ? std::optional<double>(0) : db::parseNumber(openingPoints.text());
    // Stored as shown, so that a points range finds it.
    if (points) *points = db::shownValue(*points);
    if (!points) {
        refuse(notANumberMessage(QStringLiteral("现有积分"), openingPoints.text()), kNoticeCaption, kit::Icon::Error,
               openingPoints);
        openingPoints.selectAll();
        return;
    }
    const QString chosenCategory = category.text();
    // A category that is typed in must also exist, not merely be non-empty.
    if (chosenCategory.isEmpty() || !categoryExists(chosenCategory)) {
        refuse(
            QStringLiteral(
                "必须为会员选择一个正确的卡类别！否则无法进行积分！如果你还没有设置卡类别，请到“卡类别设置”中进行设置！!"),
            kSystemCaption, kit::Icon::Error, category);
        return;
    }
    // The replaced-card and duplicate checks from cardNumberExit are repeated here, so every save
    // runs them on the final trimmed card number.
    if (isReplacedCard(card)) {
        refuse(kReplacedCard, kSystemCaption, kit::Icon::Error, cardNumber, true);
        return;
    }
    if (found(kMemberByCard, {card})) {
        refuse(kCardExists, kNoticeCaption, kit::Icon::Error, cardNumber, true);
        return;
    }
    // A shared ID number only asks for confirmation: OK carries on with the save, and Cancel
    // returns focus to the ID field.
    if (!id.isEmpty() && found(QStringLiteral("select * from 会员卡信息 where 身份证号 =?"), {id}) &&
        shell().message(kSharedIdNumber, kNoticeCaption, kit::Icon::Question, kit::Buttons::OkCancel) !=
            kit::Answer::Ok) {
        idNumber.setFocus();
        return;
    }
    // The 0 is written back so the field shows the value that the insert stores.
    if (openingPoints.text().isEmpty()) openingPoints.setText(QStringLiteral("0"));
    if (refuseFutureBirthday()) return;

    const QDate birthDate = birthday.date();
    // attempt returns false when the work fails; nothing below runs then, and the fields keep
    // their input for another try.
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            dm_.ADOall.execWith(
                QStringLiteral(
                    "insert into 会员卡信息([照片],[积分],[生日类型],[会员生日],[会员卡号],[卡类别],[会员姓名],"
                    "[性别],[身份证号],[生日],[地址],[固定电话],[手机],[起用日期]) "
                    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {picturePath.text(), *points, birthdayType(), monthDayKey(birthDate), card, chosenCategory,
                 memberName.text(), sex.text(), id, birthDate, address.text(), phone.text(), mobile.text(),
                 issueDate.date()});
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("新增会员成功！"), kNoticeCaption, kit::Icon::Information);
    clearForNextMember();
    // The list is read again once, when the dialog closes: reading a long
    // list after every member typed in would make each save wait for it.
    membersAdded_ = true;
}

// Unlike reset, this keeps the category, sex, address, dates and birthday choice, so entering a
// run of similar members needs only the fields that differ.
void Txinzenghuiyuan::clearForNextMember() {
    for (kit::Edit* e : {&cardNumber, &memberName, &idNumber, &openingPoints, &phone, &mobile, &picturePath})
        e->clear();
    picture.clear();
    picture.setVisible(false);
    cardNumber.setFocus();
}

} // namespace members
