/*
 * The shared base of the two category forms: the constructor builds the details group, the bounds
 * group and the Enter order, and leaves the buttons to the subclasses. readBoundsSwitch enables
 * the bounds only when the automatic change is on. checkNumbers reads the ratio and the bounds
 * through readNumber and, only while the bounds are enabled, tests their order and then whether
 * they overlap another category's range through rangeMeetsAnother. Every failed check goes through
 * refuse, and all queries use the shared ADOall query and close it before returning.
 */
#include "members/categoryform.h"

#include "db/numtext.h"
#include "kit/shell.h"

namespace members {

QString notANumberMessage(const QString& what, const QString& text) {
    return QStringLiteral("%1“%2”不是有效的数字，请重新输入！").arg(what, text);
}

CategoryForm::CategoryForm(kit::Shell& shell, db::TDM1& dm, const QString& className, const QString& caption, Kind kind)
    : kit::Form(shell, className, caption, kind),
      detailsGroup(*this, QStringLiteral("detailsGroup"), QStringLiteral("卡类别详细信息")),
      categoryName(*this, QStringLiteral("categoryName")),
      ratio(*this, QStringLiteral("ratio")),
      allowGifts(*this, QStringLiteral("allowGifts"), QStringLiteral("本类别的卡允许兑换礼品")),
      allowCash(*this, QStringLiteral("allowCash"), QStringLiteral("本类别的卡允许返还现金")),
      boundsGroup(*this, QStringLiteral("boundsGroup"), QStringLiteral("积分上下限设置"), kit::Box::Kind::Fields),
      lowerBound(*this, QStringLiteral("lowerBound")),
      upperBound(*this, QStringLiteral("upperBound")),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm) {
    const kit::Style red{.color = QStringLiteral("red")};
    const kit::Style blue{.color = QStringLiteral("blue")};
    kit::Box& details = detailsGroup.content();
    details.box(kit::Box::Kind::Row).text(QStringLiteral("卡类别名称")).add(categoryName);
    details.box(kit::Box::Kind::Row)
        .text(QStringLiteral("本类别的会员消费"))
        .add(ratio)
        .text(QStringLiteral("元积"))
        .text(QStringLiteral("1"), {.color = QStringLiteral("red"), .bold = true, .pointSize = 20})
        .text(QStringLiteral("分"));
    details.add(allowGifts).add(allowCash).add(boundsGroup);
    boundsGroup.content()
        .add(lowerBound, QStringLiteral("本卡类别的积分下限"))
        .add(upperBound, QStringLiteral("本卡类别的积分上限"), red);
    details.text(QStringLiteral("   “积分下限”和“积分上限”的设置是指会员卡类别自动"), blue)
        .text(QStringLiteral("根据积分升级的情况下根据下限和上限自动判断本会员属于哪"), blue)
        .text(QStringLiteral("种卡类别，如果卡类别不自动升级就不必设置积分上限和下限！"), blue);

    upperBound.setStyle(red);
    // Only numeric keys are accepted in the three number fields; parseNumber still checks the
    // whole text.
    for (kit::Edit* e : {&ratio, &lowerBound, &upperBound}) e->setKeyFilter(kit::KeyFilter::Numeric);
    setEnterOrder({&categoryName, &ratio, &allowGifts, &allowCash, &lowerBound, &upperBound, &saveButton});
}

void CategoryForm::readBoundsSwitch() {
    db::Query& q = dm_.ADOall;
    // Only the first row's 自动变卡 value is read; any value other than 是 disables the bounds.
    q.openWith(QStringLiteral("select * from 自动变卡 "));
    const bool on = q.fieldByName(QStringLiteral("自动变卡")).asString() == QStringLiteral("是");
    q.close();
    for (kit::Control* c : std::initializer_list<kit::Control*>{&boundsGroup, &lowerBound, &upperBound})
        c->setEnabled(on);
}

void CategoryForm::refuse(const QString& text, kit::Control& focus) {
    shell().message(text, kNoticeCaption, kit::Icon::Error);
    focus.setFocus();
}

// On a parse failure the message names the field and the text as typed, and the text is selected
// so it can be typed over.
std::optional<double> CategoryForm::readNumber(kit::Edit& field, const QString& what) {
    const std::optional<double> value = db::parseNumber(field.text());
    if (!value) {
        refuse(notANumberMessage(what, field.text()), field);
        field.selectAll();
        return value;
    }
    // Stored as shown, as balances are, so that a bound compares with a
    // balance exactly as the two read on screen.
    return db::shownValue(*value);
}

// Example with a new range of 100-200: a category at 150-300 meets it through its lower bound, one
// at 50-120 through its upper bound, and one at 0-500 through the third clause, because it holds
// 100.
bool CategoryForm::rangeMeetsAnother(double lower, double upper, const std::optional<OldBounds>& exclude) {
    // Another category meets the range when one of its ends lies in the
    // range, or when the whole range lies inside its own.
    QString sql = QStringLiteral(
        "select * from 卡类别 where ((自动变卡下限>=? and 自动变卡下限<=?)"
        " or (自动变卡上限>=? and 自动变卡上限<=?)"
        " or (自动变卡下限<=? and 自动变卡上限>=?))");
    // The six values follow the six placeholders: both ends twice, then the new lower bound twice
    // for the third clause.
    db::Params params{lower, upper, lower, upper, lower, lower};
    // A row is left out when either of its bounds equals the matching old bound; with old bounds
    // 100-200, a category at 100-500 is skipped as well.
    if (exclude) {
        sql += QStringLiteral(" and 自动变卡下限<>? and 自动变卡上限<>?");
        params.push_back(exclude->lower);
        params.push_back(exclude->upper);
    }
    db::Query& q = dm_.ADOall;
    q.openWith(sql, params);
    const bool found = q.recordCount() > 0;
    q.close();
    return found;
}

std::optional<CategoryValues> CategoryForm::checkNumbers(const std::optional<OldBounds>& exclude) {
    CategoryValues v;
    v.name = categoryName.text();
    v.gifts = allowGifts.checked();
    v.cash = allowCash.checked();

    // An empty ratio is written back as "1", so the field shows the value that is checked and
    // stored.
    if (ratio.text().isEmpty()) ratio.setText(QStringLiteral("1"));
    const std::optional<double> ratioValue = readNumber(ratio, QStringLiteral("积分比例"));
    if (!ratioValue) return std::nullopt;
    // The negated comparison refuses 0 and every negative ratio.
    if (!(*ratioValue > 0)) {
        refuse(QStringLiteral("积分比例必须大于零！"), ratio);
        return std::nullopt;
    }
    v.ratio = *ratioValue;

    // Empty bounds become 0 and are read even when the bounds group is disabled, so the values
    // always carry both numbers.
    if (lowerBound.text().isEmpty()) lowerBound.setText(QStringLiteral("0"));
    if (upperBound.text().isEmpty()) upperBound.setText(QStringLiteral("0"));
    const std::optional<double> lower = readNumber(lowerBound, QStringLiteral("积分下限"));
    if (!lower) return std::nullopt;
    const std::optional<double> upper = readNumber(upperBound, QStringLiteral("积分上限"));
    if (!upper) return std::nullopt;
    v.lower = *lower;
    v.upper = *upper;

    if (boundsEnabled()) {
        // Equal bounds such as 100-100 are refused as well as reversed ones.
        if (!(v.lower < v.upper)) {
            refuse(QStringLiteral("积分上限必须大于下限！"), upperBound);
            return std::nullopt;
        }
        // The overlap is tested only after the order check has passed, with ends included: a range
        // that starts where another ends meets it.
        if (rangeMeetsAnother(v.lower, v.upper, exclude)) {
            refuse(QStringLiteral("请正确分配积分下限和上限，确定全部卡类别的积分下限和上限不重叠！"), upperBound);
            return std::nullopt;
        }
    }
    return v;
}

} // namespace members
