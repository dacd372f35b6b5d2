#include "points/tduihuan.h"

#include "app/settings.h"
#include "db/numtext.h"
#include "kit/shell.h"
#include "members/txianjinbili.h"
#include "points/journal.h"
#include "points/journalsave.h"
#include "points/operatorflags.h"
#include "points/pointsrules.h"
#include "points/transactiondate.h"
#include "points/txuanzelipin.h"

#include <QTime>
#include <cmath>

namespace points {

namespace {
const QString kNote = QStringLiteral("提示");
const QString kOverdrawn = QStringLiteral("兑换积分大于现有积分，不能保存！");

kit::Style red() { return {.color = QStringLiteral("red")}; }
} // namespace

Tduihuan::Tduihuan(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, Txuanzelipin& picker, kit::Form& cashRatioDialog)
    : kit::Form(shell, QStringLiteral("Tduihuan"), QStringLiteral("积分兑换"), Kind::Child),
      banner(*this, QStringLiteral("banner"), QStringLiteral("积分兑换")),
      mode(*this, QStringLiteral("mode"), QStringLiteral("请选择兑换方式"),
           {QStringLiteral("礼品") + QString(11, QLatin1Char(' ')), QStringLiteral("现金")}, 2),
      lookup(*this, dm, main, LookupScreen::Redemption),
      points(*this, QStringLiteral("points")),
      cash(*this, QStringLiteral("cash")),
      balanceAfter(*this, QStringLiteral("balanceAfter")),
      date(*this, QStringLiteral("date")),
      giftGroup(*this, QStringLiteral("giftGroup"), QStringLiteral("本次兑换礼品清单")),
      giftGrid(*this, QStringLiteral("giftGrid"), 6, kGiftRows + 1),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      cashRatioButton(*this, QStringLiteral("cashRatioButton"), QStringLiteral("现金兑换比例设置")),
      helpGroup(*this, QStringLiteral("helpGroup"), QStringLiteral("说明")),
      journalNumberLabel(*this, QStringLiteral("journalNumberLabel")),
      dm_(dm),
      main_(main),
      picker_(picker),
      cashRatioDialog_(cashRatioDialog) {
    position = std::pair{110, 0};
    minimizeButton = true;
    banner.setStyle({.color = QStringLiteral("blue"), .bold = true, .pointSize = 16, .align = kit::Align::Center});
    mode.setItemIndex(Gifts);
    points.setKeyFilter(kit::KeyFilter::Numeric);
    cash.setKeyFilter(kit::KeyFilter::Numeric);
    cash.setStyle({.color = QStringLiteral("blue"), .pointSize = 14});
    balanceAfter.setReadOnly(true);
    journalNumberLabel.setVisible(false);

    // Layout: the mode, the card and the member on the left; the gifts, the
    // figures and the buttons on the right; the picture and the note below.
    layout().add(banner);
    kit::Box& columns = layout().box(kit::Box::Kind::Row);
    kit::Box& left = columns.box(kit::Box::Kind::Column);
    left.add(mode);
    kit::Box& cardFields = left.box(kit::Box::Kind::Fields);
    lookup.placeCardNumber(cardFields);
    lookup.placeMemberPanel(cardFields);
    cardFields.add(lookup.totalPoints, QStringLiteral("历史总积分"));
    cardFields.add(lookup.purchaseCount, QStringLiteral("历史消费次数"));
    lookup.placeSearchBox(left);
    kit::Box& right = columns.box(kit::Box::Kind::Column);
    giftGroup.content().add(giftGrid);
    right.add(giftGroup);
    kit::Box& figures = right.box(kit::Box::Kind::Fields);
    figures.add(points, QStringLiteral("本次兑换积分"));
    figures.add(cash, QStringLiteral("本次兑换现金"), {.color = QStringLiteral("navy"), .bold = true});
    figures.add(balanceAfter, QStringLiteral("保存后的总积分"));
    figures.add(date, QStringLiteral("消费日期"));
    right.box(kit::Box::Kind::Row)
        .add(saveButton)
        .add(exitButton)
        .add(lookup.detailsButton)
        .add(cashRatioButton)
        .stretch();
    kit::Box& bottom = layout().box(kit::Box::Kind::Row);
    bottom.add(lookup.pictureGroup);
    helpGroup.setStyle(red());
    helpGroup.content().text(QStringLiteral("保存错误的记录，请在“会员积分增减历史记录”中删除后重新录入。"), red());
    bottom.add(helpGroup);
    layout().add(journalNumberLabel);

    // The gift grid: numbered lines; name, unit and price come from the
    // picker, the quantity is typed, the line points follow.
    const std::pair<const char*, int> heads[] = {
        {"序号", 35},     {"礼品名称(鼠标单击)", 155},     {"包装", 50},
        {"兑换数量", 65}, {"兑换一个本礼品需要积分", 150}, {"合计兑换积分", 85}};
    for (int col = 0; col < 6; ++col) giftGrid.setColWidth(col, heads[col].second);
    giftGrid.defaultRowHeight = 20;
    // The points a piece costs come from the gift picked, never from typing.
    for (int col : {Name, Unit, PointsEach, LinePoints}) giftGrid.setEditor(col, kit::StringGrid::Editor::None);
    giftGrid.setKeyFilter(Quantity, kit::KeyFilter::SignedNumeric);
    for (int col = 0; col < 6; ++col) giftGrid.setCell(col, 0, QString::fromUtf8(heads[col].first));

    lookup.unlockEntry = [this] { UnlockByMode(); };
    lookup.lockEntry = [this] { lockEntry(); };
    lookup.clearEntry = [this] { clearEntry(); };
    lookup.copyPoints = [this](const QString& balance) { points.setText(balance); };
    highlightDateOtherThanToday(date);

    onShow = [this] { show(); };
    onRedraw = [this] { computeJournalNumber(); };
    // The cash follows every change of the points (in cash mode); a cash
    // typed afterwards stays until the points change again.
    points.onChange = [this] {
        updateBalanceAfter();
        if (cash.enabled()) CashForPoints();
    };
    points.onEnter = [this] { enterFromPoints(); };
    // The computed cash is selected, so a typed amount replaces it.
    cash.onFocus = [this] { cash.selectAll(); };
    // Gift lines belong to one mode and one card.
    mode.onClick = [this] { modeChanged(); };
    cash.onEnter = [this] { saveButton.setFocus(); };
    date.onEnter = [this] { saveButton.setFocus(); };
    giftGrid.onClickCell = [this](int col, int row) {
        if (col == Name) PickGift(row);
    };
    giftGrid.onSelectCell = [this](int, int, bool&) {
        lineTotal(giftGrid.row());
        if (const auto sum = linePointsSum()) points.setText(db::numberText(*sum));
    };
    giftGrid.onCellEdited = [this](int, int row) {
        lineTotal(row);
        if (const auto sum = linePointsSum()) points.setText(db::numberText(*sum));
    };
    // From the keyboard: Enter on an empty gift name opens the picker, on a
    // chosen one it moves to its quantity, elsewhere to the save button.
    giftGrid.onEnter = [this] {
        const int row = giftGrid.row();
        if (giftGrid.col() != Name)
            saveButton.setFocus();
        else if (giftGrid.cell(Name, row).isEmpty())
            PickGift(row);
        else
            giftGrid.selectCell(Quantity, row);
    };
    giftGrid.onExit = [this] { GiftLineTotalsOnLeave(); };
    saveButton.onClick = [this] { SaveRedemption(); };
    exitButton.onClick = [this] { close(); };
    cashRatioButton.onClick = [this] { this->shell().showModal(cashRatioDialog_); };
}

void Tduihuan::show() {
    for (int row = 1; row <= kGiftRows; ++row) giftGrid.setCell(Number, row, QString::number(row));
    clearGiftLines();
    lookup.clearPanel();
    clearEntry();
    lookup.cardNumber.setFocus();
    date.setDate(QDate::currentDate());
    lockEntry();
    lookup.searchBox.setVisible(false);
    computeJournalNumber();
    lookup.enableDetailsByFlag();
    // The value of a point is the shop's rule, not the counter's.
    cashRatioButton.setEnabled(operatorHoldsFlag(dm_, main_.currentLogin.operatorNumber, kRulesFlag));
}

void Tduihuan::clearGiftLines() {
    for (int col = Name; col <= LinePoints; ++col) giftGrid.clearColumn(col);
}

void Tduihuan::modeChanged() {
    clearGiftLines();
    // A card already looked up is looked up again, so that the screen
    // follows the mode now chosen (and the category's permission for it).
    if (!lookup.lookedUpCard().isEmpty()) lookup.lookup();
}

void Tduihuan::computeJournalNumber() {
    // Shown for the operator's information; the save takes its own number.
    journalNumberLabel.setText(NextJournalNumber(dm_));
}

void Tduihuan::UnlockByMode() {
    clearGiftLines();
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select 允许兑换礼品, 允许返现金 from 卡类别 where 卡类别=?"), {lookup.category.text()});
    const bool giftsAllowed = q.fieldByName(QStringLiteral("允许兑换礼品")).asBoolean();
    const bool cashAllowed = q.fieldByName(QStringLiteral("允许返现金")).asBoolean();
    q.close();
    const bool cashMode = mode.itemIndex() == Cash;
    if (!cashMode && !giftsAllowed) return refuseCard(QStringLiteral("对不起！此卡不允许兑换礼品！"));
    if (cashMode && !cashAllowed) return refuseCard(QStringLiteral("对不起！此卡不允许返现金！"));

    points.setEnabled(true);
    saveButton.setEnabled(true);
    points.setFocus();
    if (cashMode) {
        // The whole balance is proposed, and the cash it buys.
        giftGroup.setEnabled(false);
        giftGrid.setEnabled(false);
        cash.setEnabled(true);
        CashForPoints();
        cash.setFocus();
        return;
    }
    giftGroup.setEnabled(true);
    giftGrid.setEnabled(true);
    cash.setEnabled(false);
    // A gift redemption pays no cash and starts from no gift and no points.
    cash.clear();
    points.clear();
    balanceAfter.clear();
}

void Tduihuan::refuseCard(const QString& message) {
    shell().message(message, kNote, kit::Icon::Error);
    lookup.clearPanel();
    clearEntry();
    lockEntry();
    lookup.cardNumber.setFocus();
}

void Tduihuan::lockEntry() {
    points.setEnabled(false);
    cash.setEnabled(false);
    giftGroup.setEnabled(false);
    giftGrid.setEnabled(false);
    saveButton.setEnabled(false);
    balanceAfter.clear();
}

void Tduihuan::clearEntry() {
    points.clear();
    cash.clear();
    balanceAfter.clear();
}

void Tduihuan::updateBalanceAfter() {
    const auto balance = db::parseNumber(lookup.balance.text());
    const auto taken = db::parseNumber(points.text());
    if (balance && taken) balanceAfter.setText(db::numberText(db::shownValue(*balance - *taken)));
}

void Tduihuan::enterFromPoints() {
    if (cash.enabled())
        cash.setFocus();
    else if (giftGrid.enabled())
        giftGrid.setFocus();
}

std::optional<double> Tduihuan::cashRatio() const {
    return db::parseNumber(app::Settings(main_.home()).readText(members::kCashRatioKey, QStringLiteral("1")));
}

std::optional<double> Tduihuan::cashFor(double takenPoints) const {
    const auto perPoint = cashRatio();
    if (!perPoint) return std::nullopt;
    return db::roundHalfUpToCents(takenPoints * *perPoint);
}

void Tduihuan::CashForPoints() {
    const auto taken = db::parseNumber(points.text());
    if (!taken) return;
    if (const auto paid = cashFor(*taken)) cash.setText(db::numberText(*paid));
}

void Tduihuan::PickGift(int row) {
    // The picker opens on the row's own gift; closed without a choice, the
    // grid stays as it was.
    if (!picker_.pick(giftGrid.cell(Name, row), giftGrid.cell(Unit, row))) return;
    db::Query& q = dm_.ADOQuery22;
    const double stock = std::trunc(q.fieldByName(QStringLiteral("数量")).asFloat());
    if (stock <= 0) {
        shell().message(QStringLiteral("该礼品的库存已经小于或等于0，因此无法兑换该礼品！"), kNote, kit::Icon::Error);
        return;
    }
    giftGrid.setCell(Name, row, q.fieldByName(QStringLiteral("礼品名称")).asString());
    giftGrid.setCell(Unit, row, q.fieldByName(QStringLiteral("单位")).asString());
    giftGrid.setCell(Quantity, row, QStringLiteral("1"));
    giftGrid.setCell(PointsEach, row, q.fieldByName(QStringLiteral("需要积分")).asString());
    lineTotal(row);
    if (const auto sum = linePointsSum()) points.setText(db::numberText(*sum));
}

void Tduihuan::lineTotal(int row) {
    if (row < 1 || row > kGiftRows || giftGrid.cell(Name, row).isEmpty()) return;
    const auto quantity = db::parseNumber(giftGrid.cell(Quantity, row));
    const auto each = db::parseNumber(giftGrid.cell(PointsEach, row));
    // A line whose figures are no numbers shows no total rather than an old one.
    giftGrid.setCell(LinePoints, row, quantity && each ? db::numberText(db::shownValue(*quantity * *each)) : QString());
}

std::optional<double> Tduihuan::linePointsSum() const {
    std::optional<double> sum;
    for (int row = 1; row <= kGiftRows; ++row)
        if (const auto value = db::parseNumber(giftGrid.cell(LinePoints, row))) sum = sum.value_or(0) + *value;
    if (sum) sum = db::shownValue(*sum);
    return sum;
}

void Tduihuan::GiftLineTotalsOnLeave() { points.setText(db::numberText(linePointsSum().value_or(0))); }

QString Tduihuan::giftNames() const {
    QString names;
    for (int row = 1; row <= kGiftRows; ++row)
        if (!giftGrid.cell(Name, row).isEmpty()) names += QLatin1Char(' ') + giftGrid.cell(Name, row);
    return names.trimmed();
}

std::optional<Tduihuan::Redemption> Tduihuan::checkedRedemption() {
    receiptSettings_ = ReceiptSettings::read(main_.home());
    if (!lookup.checkAtSave()) return std::nullopt;
    if (refuseDateAfterToday(date)) return std::nullopt;
    if (points.text().isEmpty()) points.setText(QStringLiteral("0"));
    if (cash.text().isEmpty()) cash.setText(QStringLiteral("0"));
    auto refuse = [this](const QString& message, kit::Control& where) {
        shell().message(message, kNote, kit::Icon::Error);
        where.setFocus();
        return std::nullopt;
    };
    // Nothing that is not a number reaches a statement.
    const auto taken = db::parseNumber(points.text());
    if (!taken) return refuse(QStringLiteral("兑换积分“%1”不是有效的数字，请重新输入！").arg(points.text()), points);
    const auto paid = db::parseNumber(cash.text());
    if (!paid) return refuse(QStringLiteral("兑换现金“%1”不是有效的数字，请重新输入！").arg(cash.text()), cash);
    Redemption r{*taken, *paid, db::parseNumber(lookup.balance.text()).value_or(0), {}};
    // Gift lines only in gift mode: a cash redemption never touches the stock.
    for (int row = 1; row <= kGiftRows && giftGrid.enabled(); ++row) {
        const QString name = giftGrid.cell(Name, row);
        if (name.isEmpty()) continue;
        const QString typed = giftGrid.cell(Quantity, row);
        const auto quantity = db::parseNumber(typed);
        if (!quantity) {
            giftGrid.selectCell(Quantity, row);
            return refuse(QStringLiteral("礼品“%1”的兑换数量“%2”不是有效的数字，请重新输入！").arg(name, typed),
                          giftGrid);
        }
        // A negative line would raise the stock through a redemption.
        if (*quantity <= 0 || *quantity != std::trunc(*quantity)) {
            giftGrid.selectCell(Quantity, row);
            return refuse(QStringLiteral("第%1行礼品“%2”的兑换数量“%3”必须是大于零的整数，请重新输入！")
                              .arg(QString::number(row), name, typed),
                          giftGrid);
        }
        r.lines.push_back({name, giftGrid.cell(Unit, row), *quantity});
    }
    if (r.points < 0) {
        shell().message(QStringLiteral("兑换积分小于零，不能保存！"), kNote, kit::Icon::Error);
        return std::nullopt;
    }
    if (r.balance < r.points) {
        shell().message(kOverdrawn, kNote, kit::Icon::Error);
        return std::nullopt;
    }
    if (r.cash < 0) return refuse(QStringLiteral("兑换现金小于零，不能保存！"), cash);
    if (r.cash > 0) {
        // The ratio as it stands now: the cash may not buy more than the points.
        const auto most = cashFor(r.points);
        if (!most)
            return refuse(QStringLiteral("现金兑换比例“%1”不是有效的数字，请先设置现金兑换比例！")
                              .arg(app::Settings(main_.home()).readText(members::kCashRatioKey)),
                          cash);
        if (r.cash > *most)
            return refuse(QStringLiteral("兑换现金%1元超过了%2积分可兑换的%3元，不能保存！")
                              .arg(db::numberText(r.cash), db::numberText(r.points), db::numberText(*most)),
                          cash);
    }
    return r;
}

void Tduihuan::SaveRedemption() {
    const auto redemption = checkedRedemption();
    if (!redemption) return;
    const QString card = lookup.lookedUpCard();
    lookup.rememberCard(card);
    const QString names = giftNames();
    QString number;
    bool overdrawn = false;
    const bool saved = attempt([&] {
        JournalSave saving(dm_);
        number = saving.number();
        const TransactionRow row{number,
                                 card,
                                 lookup.memberName.text(),
                                 date.date(),
                                 QTime::currentTime(),
                                 main_.currentLogin.operatorNumber};
        for (const GiftLine& line : redemption->lines) {
            dm_.ADOall.execWith(QStringLiteral("update 礼品 set 数量=数量-? where 礼品名称=? and 单位=?"),
                                {line.quantity, line.name, line.unit});
            writeGiftUsageRow(dm_, row, line.name, line.unit, line.quantity);
        }
        // Checked against the balance stored now, whatever this screen showed:
        // another till or screen may have spent the points since the lookup.
        const auto newBalance = takeFromBalance(dm_, card, redemption->points);
        if (!newBalance) {
            overdrawn = true;
            return; // rolled back: nothing of this save is kept
        }
        writeRedemptionJournalRow(dm_, row, names, redemption->cash, negated(redemption->points));
        CategoryByUpperBound(dm_, card, *newBalance);
        saving.commit();
    });
    // Rolled back on failure: stock, usage rows, balance and journal stay; so does the screen.
    if (!saved) return;
    if (overdrawn) {
        shell().message(kOverdrawn, kNote, kit::Icon::Error);
        return;
    }
    shell().message(QStringLiteral("兑换积分成功！"), QStringLiteral("系统提示"), kit::Icon::Question);
    if (receiptSettings_.print) PrintReceipt(shell(), dm_, ReceiptKind::Redemption, number, card, receiptSettings_);
    reset();
}

void Tduihuan::reset() {
    lookup.clearPanel();
    clearEntry();
    lookup.cardNumber.setFocus();
    lockEntry();
    clearGiftLines();
    computeJournalNumber();
}

} // namespace points
