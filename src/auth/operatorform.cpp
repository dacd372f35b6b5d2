/*
 * Builds the layout the add screen and the modify dialog share and gives them the checks they call
 * before saving. checkedNumber cleans the number, writes it back and validates it; passwordsAgree
 * compares the two password edits. A failed check shows a message and puts the focus on the field
 * concerned. toggle ticks or unticks every permission box, with the button's caption telling which
 * way the next click goes.
 */
#include "auth/operatorform.h"

#include "kit/fieldtext.h"
#include "kit/shell.h"

namespace auth {

namespace {
const QString kSelectAll = QStringLiteral("全选");
const QString kClearAll = QStringLiteral("全清");

// Code points up to 0x20, any Unicode white space (such as a no-break space) and control
// characters count as trimmable.
bool blankOrControl(QChar c) { return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control; }
} // namespace

// Only the ends are trimmed: " \t007\n" gives "007", while "0 7" keeps its inner blank; an
// all-blank text gives an empty string.
QString trimmedNumber(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blankOrControl(text[begin])) ++begin;
    while (end > begin && blankOrControl(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

OperatorForm::OperatorForm(kit::Shell& shell, db::TDM1& dm, const QString& className, const QString& caption, Kind kind)
    : kit::Form(shell, className, caption, kind),
      basicGroup(*this, QStringLiteral("basicGroup"), QStringLiteral("基本信息"), kit::Box::Kind::Fields),
      operatorNumber(*this, QStringLiteral("operatorNumber")),
      operatorName(*this, QStringLiteral("operatorName")),
      passwordEdit(*this, QStringLiteral("passwordEdit")),
      repeatPassword(*this, QStringLiteral("repeatPassword")),
      permissions(*this),
      toggleButton(*this, QStringLiteral("toggleButton"), kSelectAll),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm) {
    basicGroup.content()
        .add(operatorNumber, QStringLiteral("编号"))
        .add(operatorName, QStringLiteral("姓名"))
        .add(passwordEdit, QStringLiteral("密码"))
        .add(repeatPassword, QStringLiteral("重复密码"));
    layout().add(basicGroup);
    permissions.footer().stretch().add(toggleButton);
    layout().add(permissions.group);
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(exitButton).stretch();
    passwordEdit.setMasked(true);
    repeatPassword.setMasked(true);
    setEnterOrder({&operatorNumber, &operatorName, &passwordEdit, &repeatPassword, &saveButton});
    exitButton.onClick = [this] { close(); };
    toggleButton.onClick = [this] { toggle(); };
}

void OperatorForm::toggle() {
    // The direction comes from the caption, not from the boxes: after ticking every box by hand,
    // the button still says 全选 and a click ticks them all again.
    const bool tick = toggleButton.caption() == kSelectAll;
    permissions.setAll(tick);
    toggleButton.setCaption(tick ? kClearAll : kSelectAll);
}

void OperatorForm::refuse(const QString& text, kit::Edit& field) {
    shell().message(text, QStringLiteral("提示"), kit::Icon::Error);
    field.setFocus();
}

std::optional<QString> OperatorForm::checkedNumber(const QString& kept) {
    const QString number = trimmedNumber(operatorNumber.text());
    // Written back before any check, so the edit shows the cleaned number even when it is refused.
    operatorNumber.setText(number);
    if (number.isEmpty()) {
        refuse(QStringLiteral("编号不能为空！"), operatorNumber);
        return std::nullopt;
    }
    // A number equal to kept skips fieldTextProblem, so a stored number that fails today's rules
    // can be saved unchanged. With the default empty kept every number is checked, because an
    // empty number was already refused above.
    if (const QString why = number == kept ? QString() : kit::fieldTextProblem(QStringLiteral("编号"), number);
        !why.isEmpty()) {
        refuse(why, operatorNumber);
        return std::nullopt;
    }
    return number;
}

bool OperatorForm::passwordsAgree() {
    if (passwordEdit.text() == repeatPassword.text()) return true;
    shell().message(QStringLiteral("两次密码不一致！"), QStringLiteral("提示"), kit::Icon::Error);
    passwordEdit.clear();
    repeatPassword.clear();
    passwordEdit.setFocus();
    return false;
}

} // namespace auth
