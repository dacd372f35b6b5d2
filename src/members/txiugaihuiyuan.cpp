/*
 * Runs the modify member dialog. Each showing fills the shared MemberDialog fields from the
 * current row of ADOQuery5 and records the card number and ID number read at that moment. The save
 * checks the edited values, and the recorded card number picks out the row to update. The recorded
 * card number and ID number also let the duplicate checks ignore the member's own row. Any failing
 * check refuses and stops the save; a successful update refreshes the member list and closes the
 * dialog with an Ok result.
 */
#include "members/txiugaihuiyuan.h"

#include "db/error.h"
#include "kit/shell.h"
#include "members/birthday.h"
#include "members/categoryform.h"

namespace members {

namespace {
const QString kCardTaken = QStringLiteral("该会员卡号已经存在！");

// A null or unreadable stored date shows as today rather than as an invalid date.
QDate dateOrToday(const QDate& d) { return d.isValid() ? d : QDate::currentDate(); }
} // namespace

Txiugaihuiyuan::Txiugaihuiyuan(kit::Shell& shell, db::TDM1& dm)
    : MemberDialog(shell, dm, QStringLiteral("Txiugaihuiyuan"), QStringLiteral("修改会员信息")),
      address(*this, QStringLiteral("address")) {
    layOut(address, nullptr);
    setAfterNoBirthday(saveButton);

    // From the birthday choice Enter goes to the birthday when it is kept,
    // else to the save button.
    setEnterOrder({&cardNumber, &category, &memberName, &sex, &idNumber, &address, &phone, &mobile, &issueDate,
                   &birthdayChoice, &birthday, &saveButton});
    // This dialog has no points field, so Enter on the birthday goes straight to the save button.
    birthday.onEnter = [this] { saveButton.setFocus(); };

    onShow = [this] { fillFromCurrentMember(); };
    cardNumber.onExit = [this] { cardNumberExit(); };
    saveButton.onClick = [this] { save(); };
}

void Txiugaihuiyuan::fillFromCurrentMember() {
    fillCategories();
    fillSexes();

    // This precondition holds whenever the dialog is shown: ADOQuery5 must be positioned on the
    // member to modify.
    const db::Query& q = dm_.ADOQuery5;
    auto text = [&q](const char* column) { return q.fieldByName(QString::fromUtf8(column)).asString(); };
    cardNumber.setText(text("会员卡号"));
    category.setText(text("卡类别"));
    memberName.setText(text("会员姓名"));
    sex.setText(text("性别"));
    idNumber.setText(text("身份证号"));
    phone.setText(text("固定电话"));
    address.setText(text("地址"));
    mobile.setText(text("手机"));
    picturePath.setText(text("照片"));
    // These are recorded after the fields are set, so they hold exactly what was read; oldCard_ is
    // the key of the later update.
    oldCard_ = cardNumber.text();
    oldIdNumber_ = idNumber.text();

    showPicture(picturePath.text());

    issueDate.setDate(dateOrToday(q.fieldByName(QStringLiteral("起用日期")).asDate()));
    birthday.setDate(dateOrToday(q.fieldByName(QStringLiteral("生日")).asDate()));

    // Any other birthday type leaves the choice as the dialog last had it.
    const QString type = text("生日类型");
    if (type == QStringLiteral("无")) {
        birthdayChoice.setItemIndex(NoBirthday);
        birthday.setEnabled(false);
    } else if (type == QStringLiteral("公历")) {
        birthdayChoice.setItemIndex(SolarBirthday);
        birthday.setEnabled(true);
    } else if (type == QStringLiteral("农历")) {
        birthdayChoice.setItemIndex(LunarBirthday);
        birthday.setEnabled(true);
    }
    cardNumber.setFocus();
}

// The <> on oldCard_ leaves out the member's own row. If the card is still A, nothing is found; if
// it becomes B, a row is found only when another member already holds B.
bool Txiugaihuiyuan::cardNumberTaken(const QString& card) {
    return found(QStringLiteral("select 会员卡号 from 会员卡信息 where (会员卡号=?)and(会员卡号<>?)"),
                 {card, oldCard_});
}

void Txiugaihuiyuan::cardNumberExit() {
    if (cardNumberTaken(cardNumber.text())) refuse(kCardTaken, kNoticeCaption, kit::Icon::Error, cardNumber, true);
}

void Txiugaihuiyuan::save() {
    cardNumber.setText(cardNumber.text().trimmed());
    idNumber.setText(idNumber.text().trimmed());
    const QString card = cardNumber.text();
    const QString id = idNumber.text();
    const QString chosenCategory = category.text();
    if (card.isEmpty()) {
        refuse(QStringLiteral("会员卡号不能为空！"), kNoticeCaption, kit::Icon::Error, cardNumber);
        return;
    }
    // A number kept as stored is not checked again: refusing it would make
    // the operator renumber the card, and the history stays with the old number.
    if (const QString why = card == oldCard_ ? QString() : cardNumberProblem(card); !why.isEmpty()) {
        refuse(why, kNoticeCaption, kit::Icon::Error, cardNumber);
        return;
    }
    // Unlike the format check, this check also runs when the card number is unchanged.
    if (isReplacedCard(card)) {
        refuse(kReplacedCard, kSystemCaption, kit::Icon::Question, cardNumber, true);
        return;
    }
    if (chosenCategory.isEmpty()) {
        refuse(QStringLiteral("必须选择一种会员卡类别！"), kNoticeCaption, kit::Icon::Error, category);
        return;
    }
    // The category must match a row in 卡类别, not merely be non-empty.
    if (!found(QStringLiteral("select * from 卡类别 where 卡类别=?"), {chosenCategory})) {
        refuse(QStringLiteral("请选择正确的会员卡类型！如果会员卡类别还没有设置，请您设置“卡类别”！"), kNoticeCaption,
               kit::Icon::Error, category);
        return;
    }
    if (cardNumberTaken(card)) {
        refuse(kCardTaken, kNoticeCaption, kit::Icon::Error, cardNumber, true);
        return;
    }
    // If the ID number equals oldIdNumber_ the query finds nothing, so an unchanged ID is never
    // questioned; a changed ID that matches another member asks for confirmation.
    if (!id.isEmpty() &&
        found(QStringLiteral("select * from 会员卡信息 where (身份证号 =?) and (身份证号<>?)"), {id, oldIdNumber_}) &&
        shell().message(kSharedIdNumber, kNoticeCaption, kit::Icon::Question, kit::Buttons::OkCancel) !=
            kit::Answer::Ok) {
        idNumber.setFocus();
        return;
    }

    if (refuseFutureBirthday()) return;

    // Only the member's row changes: earlier journal, consumption, gift and
    // loss rows keep the card number they were written with.
    const QDate birthDate = birthday.date();
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            // The where clause uses oldCard_, so changing the card number rewrites the key of the
            // same row, with the new number passed as 会员卡号.
            dm_.ADOall.execWith(
                QStringLiteral("update 会员卡信息 set 生日类型=?,会员卡号=?,卡类别=?,会员姓名=?,性别=?,"
                               "身份证号=?,生日=?,会员生日=?,地址=?,固定电话=?,手机=?,起用日期=?,照片=? "
                               "where 会员卡号=?"),
                {birthdayType(), card, chosenCategory, memberName.text(), sex.text(), id, birthDate,
                 monthDayKey(birthDate), address.text(), phone.text(), mobile.text(), issueDate.date(),
                 picturePath.text(), oldCard_});
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("修改会员信息成功！"), kNoticeCaption, kit::Icon::Information);
    // The list is refreshed before closing so it shows the edited row.
    refreshMemberList();
    modalResult = kit::ModalResult::Ok;
    close();
}

} // namespace members
