/*
 * Edits the cash value of one point, kept as text under kCashRatioKey in the settings of the home
 * folder. Each showing reads the stored value, or 1 when none is stored. save writes the value
 * back only after it is non-empty and parses as a number, and it shows the settings' own reason
 * when the write fails.
 */
#include "members/txianjinbili.h"

#include "app/settings.h"
#include "db/numtext.h"
#include "kit/shell.h"
#include "members/categoryform.h"

namespace members {

Txianjinbili::Txianjinbili(kit::Shell& shell, QString home)
    : kit::Form(shell, QStringLiteral("Txianjinbili"), QStringLiteral("现金兑换比例设置"), Kind::Dialog),
      cashRatio(*this, QStringLiteral("cashRatio")),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      home_(std::move(home)) {
    const kit::Style red{.color = QStringLiteral("red"), .bold = true, .pointSize = 16};
    const kit::Style blue{.color = QStringLiteral("blue"), .bold = true, .pointSize = 16};
    layout()
        .box(kit::Box::Kind::Row)
        .text(QStringLiteral("积分"), red)
        .text(QStringLiteral("1"), blue)
        .text(QStringLiteral("分可以兑换现金"), red)
        .add(cashRatio)
        .text(QStringLiteral("元"), red);
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(exitButton).stretch();
    // The filter limits keys only; text such as 1.2.3 still gets through, and save catches it.
    cashRatio.setKeyFilter(kit::KeyFilter::Numeric);

    onShow = [this] {
        // A fresh Settings is read on every showing, so the dialog shows the value currently
        // stored.
        cashRatio.setText(app::Settings(home_).readText(kCashRatioKey, QStringLiteral("1")));
        cashRatio.setFocus();
    };
    saveButton.onClick = [this] { save(); };
    exitButton.onClick = [this] { close(); };
}

void Txianjinbili::save() {
    const QString caption = QStringLiteral("提示");
    if (cashRatio.text().isEmpty()) {
        shell().message(QStringLiteral("兑换现金比例不能为空！"), caption, kit::Icon::Error);
        cashRatio.setFocus();
        return;
    }
    // The redemption screen multiplies by this value: only a number is kept.
    if (!db::parseNumber(cashRatio.text())) {
        shell().message(notANumberMessage(QStringLiteral("兑换现金比例"), cashRatio.text()), caption, kit::Icon::Error);
        cashRatio.setFocus();
        cashRatio.selectAll();
        return;
    }
    QString reason;
    // The text is written as typed, not the parsed number, so the next showing displays it
    // unchanged.
    if (!app::Settings(home_).writeText(kCashRatioKey, cashRatio.text(), &reason)) {
        shell().message(QStringLiteral("保存失败！\n%1").arg(reason), caption, kit::Icon::Error);
        return;
    }
    shell().message(QStringLiteral("保存成功！"), caption, kit::Icon::Information);
    modalResult = kit::ModalResult::Ok;
    close();
}

} // namespace members
