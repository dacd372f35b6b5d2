#include "gifts/truku.h"

#include "db/numtext.h"
#include "gifts/giftstore.h"
#include "kit/fieldtext.h"
#include "kit/shell.h"

namespace gifts {

namespace {
const QString kNote = QStringLiteral("提示");

// A gift is found by its name and unit as they stand: a character nobody
// sees (a tab, a direction mark) would make a second gift that looks like
// the first. True after saying why the field's text is refused.
bool refusedText(kit::Shell& shell, kit::ComboBox& field, const QString& label, const QString& text) {
    const QString why = kit::fieldTextProblem(label, text);
    if (why.isEmpty()) return false;
    shell.message(why, kNote, kit::Icon::Error);
    field.setFocus();
    field.selectAll();
    return true;
}
} // namespace

Truku::Truku(kit::Shell& shell, db::TDM1& dm, const app::CurrentLogin& login)
    : kit::Form(shell, QStringLiteral("Truku"), QStringLiteral("礼品入库"), Kind::Dialog),
      stockInDate(*this, QStringLiteral("stockInDate")),
      giftName(*this, QStringLiteral("giftName")),
      unit(*this, QStringLiteral("unit")),
      quantity(*this, QStringLiteral("quantity")),
      points(*this, QStringLiteral("points")),
      notes(*this, QStringLiteral("notes")),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm),
      login_(login) {
    minimizeButton = true;
    kit::Box& fields = layout().box(kit::Box::Kind::Fields);
    fields.add(stockInDate, QStringLiteral("入库日期"));
    fields.add(giftName, QStringLiteral("礼品名称"));
    fields.add(unit, QStringLiteral("包装单位"));
    fields.add(quantity, QStringLiteral("入库数量"));
    fields.box(kit::Box::Kind::Row).add(points, QStringLiteral("兑换本礼品需要积分")).text(QStringLiteral("分"));
    fields.add(notes, QStringLiteral("备注"));
    layout().box(kit::Box::Kind::Row).stretch().add(saveButton).add(exitButton).stretch();

    // A delivery taken back is entered with a minus sign.
    quantity.setKeyFilter(kit::KeyFilter::SignedNumeric);
    points.setKeyFilter(kit::KeyFilter::SignedNumeric);
    notes.setMultiLine(true);
    // Enter in the notes types a line break; the save button follows them.
    setEnterOrder({&stockInDate, &giftName, &unit, &quantity, &points, &notes, &saveButton});

    // The lists offer the gifts in store now, refilled at each drop-down.
    giftName.onDropDown = [this] {
        giftName.setItems(db::readColumn(dm_.ADOall, QStringLiteral("select distinct 礼品名称 from 礼品"),
                                         QStringLiteral("礼品名称")));
    };
    unit.onDropDown = [this] {
        unit.setItems(
            db::readColumn(dm_.ADOall, QStringLiteral("select distinct 单位 from 礼品"), QStringLiteral("单位")));
    };
    // A gift in store, once chosen, brings its unit and points price along.
    giftName.onSelect = [this] {
        fillFromStore();
        unit.setFocus();
    };
    unit.onSelect = [this] {
        fillFromStore();
        quantity.setFocus();
    };

    onShow = [this] { show(); };
    saveButton.onClick = [this] { save(); };
    exitButton.onClick = [this] { close(); };
}

void Truku::show() {
    saveButton.setEnabled(true);
    giftName.setText(QString());
    unit.setText(QString());
    quantity.clear();
    points.clear();
    notes.clear();
    stockInDate.setDate(QDate::currentDate());
    stockInDate.setFocus();
}

void Truku::fillFromStore() {
    // The unit chosen with this name, else the gift's first unit.
    if (const auto gift = storedGift(dm_, giftName.text().trimmed(), unit.text().trimmed())) {
        unit.setText(gift->unit);
        points.setText(db::numberText(gift->points));
    }
}

std::optional<Truku::Delivery> Truku::checkedDelivery() {
    // Blanks around a name or a unit would make a second gift of the same one.
    const QString name = giftName.text().trimmed();
    const QString unitName = unit.text().trimmed();
    if (name.isEmpty() || unitName.isEmpty() || quantity.text().isEmpty() || points.text().isEmpty()) {
        shell().message(QStringLiteral("请将信息填写完整！"), kNote, kit::Icon::Error);
        return std::nullopt;
    }
    // Nothing that is not a number reaches the database ("1.2.3", a lone "-").
    auto number = [this](kit::Edit& field, const QString& what) -> std::optional<double> {
        const auto value = db::parseNumber(field.text());
        if (!value) {
            shell().message(QStringLiteral("%1“%2”不是有效的数字，请重新输入！").arg(what, field.text()), kNote,
                            kit::Icon::Error);
            field.setFocus();
            field.selectAll();
        }
        return value;
    };
    const auto received = number(quantity, QStringLiteral("入库数量"));
    if (!received) return std::nullopt;
    const auto price = number(points, QStringLiteral("兑换本礼品需要积分"));
    if (!price) return std::nullopt;
    if (*price < 0) {
        shell().message(QStringLiteral("兑换本礼品需要积分“%1”不能小于0，请重新输入！").arg(points.text()), kNote,
                        kit::Icon::Error);
        points.setFocus();
        points.selectAll();
        return std::nullopt;
    }
    return Delivery{name, unitName, *received, *price, notes.text()};
}

void Truku::writeDelivery(const Delivery& d) {
    db::Query& q = dm_.ADOall;
    q.execWith(QStringLiteral("insert into 礼品入库记录([礼品名称],[单位],[数量],[备注],[日期],[需要积分],[经手人]) "
                              "values (?,?,?,?,?,?,?)"),
               {d.giftName, d.unit, d.quantity, d.notes, stockInDate.date(), d.points, login_.operatorNumber});
    q.openWith(QStringLiteral("select 数量 from 礼品 where 礼品名称=? and 单位=?"), {d.giftName, d.unit});
    const bool known = q.recordCount() > 0;
    q.close();
    if (known)
        q.execWith(QStringLiteral("update 礼品 set 数量=数量+?,需要积分=? where 礼品名称=? and 单位=?"),
                   {d.quantity, d.points, d.giftName, d.unit});
    else
        q.execWith(QStringLiteral("insert into 礼品([需要积分],[礼品名称],[单位],[数量]) values (?,?,?,?)"),
                   {d.points, d.giftName, d.unit, d.quantity});
}

void Truku::save() {
    // The form is checked before the operator is asked to confirm it.
    const auto delivery = checkedDelivery();
    if (!delivery) return;
    if (refusedText(shell(), giftName, QStringLiteral("礼品名称"), delivery->giftName) ||
        refusedText(shell(), unit, QStringLiteral("包装单位"), delivery->unit))
        return;
    if (shell().message(QStringLiteral("请您认真检查核对数据！检查无误了吗？该操作不可恢复！"),
                        QStringLiteral("郑重提示"), kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            writeDelivery(*delivery);
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("礼品入库成功！"), kNote, kit::Icon::Information);
    // The date stays for the next delivery of the same day.
    giftName.setText(QString());
    unit.setText(QString());
    quantity.clear();
    notes.clear();
    points.clear();
    giftName.setFocus();
}

} // namespace gifts
