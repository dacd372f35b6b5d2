/*
 * The shared base of the add and modify member dialogs: the constructor creates every field, and a
 * subclass calls layOut with its own address control and, when it has one, a points field. The
 * birthday choice enables or disables the date field, and the picture button loads the chosen file
 * into the hidden picture control. The database helpers run on the shared ADOall query and close
 * it, and refuse shows a message and then moves the focus, emptying an Edit when asked.
 */
#include "members/memberdialog.h"

#include "kit/fieldtext.h"
#include "kit/shell.h"
#include "members/categoryform.h"

namespace members {

MemberDialog::MemberDialog(kit::Shell& shell, db::TDM1& dm, const QString& className, const QString& caption)
    : kit::Form(shell, className, caption, Kind::Dialog),
      detailsGroup(*this, QStringLiteral("detailsGroup"), QString(), kit::Box::Kind::Fields),
      cardNumber(*this, QStringLiteral("cardNumber")),
      category(*this, QStringLiteral("category")),
      memberName(*this, QStringLiteral("memberName")),
      sex(*this, QStringLiteral("sex")),
      idNumber(*this, QStringLiteral("idNumber")),
      phone(*this, QStringLiteral("phone")),
      mobile(*this, QStringLiteral("mobile")),
      issueDate(*this, QStringLiteral("issueDate")),
      birthdayGroup(*this, QStringLiteral("birthdayGroup"), QStringLiteral("会员生日管理")),
      birthdayChoice(*this, QStringLiteral("birthdayChoice"), QString(),
                     {QStringLiteral("不管理生日"), QStringLiteral("公历生日"), QStringLiteral("农历生日")}, 3),
      birthday(*this, QStringLiteral("birthday")),
      pictureGroup(*this, QStringLiteral("pictureGroup"), QStringLiteral("照片")),
      picturePath(*this, QStringLiteral("picturePath")),
      choosePictureButton(*this, QStringLiteral("choosePictureButton"), QStringLiteral("...")),
      picture(*this, QStringLiteral("picture")),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm) {
    minimizeButton = false;
    birthdayGroup.setStyle({.color = QStringLiteral("blue")});
    // The picture stays hidden until showPicture loads one.
    picture.setVisible(false);

    birthdayChoice.onClick = [this] { birthdayChosen(); };
    choosePictureButton.onClick = [this] { choosePicture(); };
    exitButton.onClick = [this] { close(); };
}

// A null points pointer leaves out the 现有积分 row.
void MemberDialog::layOut(kit::Control& address, kit::Edit* points) {
    // The photo group under the details makes their column as wide as its
    // path row, so that an 18-digit identity number and an address fit.
    kit::Box& top = layout().box(kit::Box::Kind::Row);
    kit::Box& left = top.box(kit::Box::Kind::Column);
    left.add(detailsGroup);
    detailsGroup.content()
        .add(cardNumber, QStringLiteral("会员卡号"))
        .add(category, QStringLiteral("卡类别"))
        .add(memberName, QStringLiteral("会员姓名"))
        .add(sex, QStringLiteral("会员性别"))
        .add(idNumber, QStringLiteral("身份证号"))
        .add(address, QStringLiteral("地址"))
        .add(phone, QStringLiteral("固定电话"));
    left.add(pictureGroup);
    pictureGroup.content()
        .box(kit::Box::Kind::Row)
        .text(QStringLiteral("照片存放位置"))
        .add(picturePath)
        .add(choosePictureButton);
    pictureGroup.content().add(picture);

    kit::Box& right = top.box(kit::Box::Kind::Column);
    right.box(kit::Box::Kind::Fields)
        .add(mobile, QStringLiteral("手机号码"))
        .add(issueDate, QStringLiteral("起用日期"));
    right.add(birthdayGroup);
    birthdayGroup.content().add(birthdayChoice);
    birthdayGroup.content().box(kit::Box::Kind::Fields).add(birthday, QStringLiteral("会员生日"));
    if (points) {
        right.box(kit::Box::Kind::Row).text(QStringLiteral("现有积分")).add(*points).text(QStringLiteral("分"));
    }
    // The stretch keeps the right column's fields at the top.
    right.stretch();

    // Stretch on both sides centers the two buttons.
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(exitButton).stretch();
}

// The shared field text rules applied under the label 会员卡号; an empty result means no problem.
QString cardNumberProblem(const QString& card) { return kit::fieldTextProblem(QStringLiteral("会员卡号"), card); }

// Only a solar or lunar birthday is tested, and today's date passes. On refusal the date field is
// enabled again so the operator can correct it, and true tells the caller to stop.
bool MemberDialog::refuseFutureBirthday() {
    if (birthdayChoice.itemIndex() != SolarBirthday && birthdayChoice.itemIndex() != LunarBirthday) return false;
    if (birthday.date() <= QDate::currentDate()) return false;
    birthday.setEnabled(true);
    refuse(QStringLiteral("会员生日“%1”晚于今天，请检查身份证号码或会员生日！")
               .arg(birthday.date().toString(QStringLiteral("yyyy-MM-dd"))),
           kNoticeCaption, kit::Icon::Error, birthday);
    return true;
}

// With no choice selected (index -1) the stored type is an empty string.
QString MemberDialog::birthdayType() const {
    switch (birthdayChoice.itemIndex()) {
    case NoBirthday:
        return QStringLiteral("无");
    case SolarBirthday:
        return QStringLiteral("公历");
    case LunarBirthday:
        return QStringLiteral("农历");
    default:
        return QString();
    }
}

// A negative index means nothing is chosen and nothing changes; afterNoBirthday_ may be null, and
// then the focus stays where it is.
void MemberDialog::birthdayChosen() {
    const int choice = birthdayChoice.itemIndex();
    if (choice < 0) return;
    const bool keep = choice != NoBirthday;
    birthday.setEnabled(keep);
    if (keep)
        birthday.setFocus();
    else if (afterNoBirthday_)
        afterNoBirthday_->setFocus();
}

void MemberDialog::fillCategories() {
    // The items are the values of the 卡类别 column of every category row.
    category.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select * from 卡类别"), QStringLiteral("卡类别")));
}

void MemberDialog::fillSexes() { sex.setItems({QStringLiteral("男"), QStringLiteral("女")}); }

void MemberDialog::showPicture(const QString& path) {
    picture.setVisible(false);
    picture.load(path); // shown only when the picture loads, without a message otherwise
}

void MemberDialog::choosePicture() {
    kit::FileDialog dialog;
    // The dialog is used to open a file, so no overwrite question is wanted.
    dialog.confirmOverwrite = false;
    const std::optional<kit::FileChoice> choice = shell().openFile(dialog);
    if (!choice) return;
    picturePath.setText(choice->path);
    showPicture(choice->path);
}

// Runs the query with its parameters and closes it again, so the shared query is free for the next
// check; true when at least one row came back.
bool MemberDialog::found(const QString& sql, const db::Params& params) {
    db::Query& q = dm_.ADOall;
    q.openWith(sql, params);
    const bool any = q.recordCount() > 0;
    q.close();
    return any;
}

// Unlike found, the answer rests on the 旧卡号 text read back: true only when it is not empty.
bool MemberDialog::isReplacedCard(const QString& card) {
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 =?"), {card});
    const bool replaced = !q.fieldByName(QStringLiteral("旧卡号")).asString().isEmpty();
    q.close();
    return replaced;
}

bool MemberDialog::categoryExists(const QString& name) {
    return found(QStringLiteral("select 卡类别 from 卡类别 where 卡类别 =?"), {name});
}

void MemberDialog::refuse(const QString& text, const QString& caption, kit::Icon icon, kit::Control& focus,
                          bool clear) {
    shell().message(text, caption, icon);
    if (clear) {
        // Clearing applies only when the focus control is an Edit; any other control only receives
        // the focus.
        if (auto* edit = dynamic_cast<kit::Edit*>(&focus)) edit->clear();
    }
    focus.setFocus();
}

// Reopens ADOQuery5, so its rows are read again.
void MemberDialog::refreshMemberList() { dm_.ADOQuery5.open(); }

} // namespace members
