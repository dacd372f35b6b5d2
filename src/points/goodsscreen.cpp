/*
 * Runs the screen that a purchase and a return share. The constructor builds the layout and wires
 * each event to a member method, and show() resets everything each time the screen opens. The card
 * lookup opens and closes amount and points entry through three callbacks. Typing an amount
 * recomputes the points and the balance after save; leaving the goods grid checks it and sums its
 * lines into the amount. A subclass's save() gets parsed figures from checkBeforeSave, then calls
 * saveGoodsTransaction, which writes everything inside one JournalSave and, on success, shows a
 * message, prints the receipt and resets.
 */
#include "points/goodsscreen.h"

#include "db/error.h"
#include "db/numtext.h"
#include "kit/shell.h"
#include "points/journalsave.h"
#include "points/pointsrules.h"
#include "points/transactiondate.h"

#include <QTime>
#include <utility>

namespace points {

namespace {
// Title of each message box this file shows.
const QString kNote = QStringLiteral("提示");

// Red text, used for the help box and for each of its lines.
kit::Style red() { return {.color = QStringLiteral("red")}; }
} // namespace

// Members are built in declaration order. texts_ is moved into last, so the initializers above
// still read texts before it is moved from.
GoodsScreen::GoodsScreen(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, LookupScreen screen, Texts texts)
    : kit::Form(shell, texts.className, texts.banner, Kind::Child),
      banner(*this, QStringLiteral("banner"), texts.banner),
      lookup(*this, dm, main, screen),
      goodsGroup(*this, QStringLiteral("goodsGroup"), texts.goodsGroup),
      goodsGrid(*this, QStringLiteral("goodsGrid"), 3, kGoodsRows + 1),
      amount(*this, QStringLiteral("amount")),
      cashReceived(*this, QStringLiteral("cashReceived")),
      changeFigure(*this, QStringLiteral("changeFigure")),
      points(*this, QStringLiteral("points")),
      balanceAfterSave(*this, QStringLiteral("balanceAfterSave")),
      consumptionDate(*this, QStringLiteral("consumptionDate")),
      saveButton(*this, QStringLiteral("saveButton"), QStringLiteral("保存")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      helpBox(*this, QStringLiteral("helpBox"), QStringLiteral("说明")),
      journalNumberLabel(*this, QStringLiteral("journalNumberLabel")),
      dm_(dm),
      main_(main),
      texts_(std::move(texts)) {
    minimizeButton = true;
    minimumSize = {792, 600};
    banner.setStyle({.color = QStringLiteral("blue"), .bold = true, .pointSize = 16, .align = kit::Align::Center});
    journalNumberLabel.setVisible(false);
    // The key filter only limits keystrokes; every figure is still parsed before it is used.
    amount.setKeyFilter(kit::KeyFilter::Numeric);
    cashReceived.setKeyFilter(kit::KeyFilter::Numeric);
    points.setKeyFilter(kit::KeyFilter::Numeric);
    cashReceived.setStyle({.color = QStringLiteral("blue"), .pointSize = 14});
    // Only PointsForAmount writes this field.
    balanceAfterSave.setReadOnly(true);
    changeFigure.setStyle({.color = QStringLiteral("red"), .bold = true});

    // Layout: the card and member on the left, the goods and the figures on
    // the right, the picture and the notes below.
    layout().add(banner);
    kit::Box& columns = layout().box(kit::Box::Kind::Row);
    kit::Box& left = columns.box(kit::Box::Kind::Column);
    kit::Box& cardFields = left.box(kit::Box::Kind::Fields);
    lookup.placeCardNumber(cardFields);
    lookup.placeMemberPanel(cardFields);
    cardFields.add(lookup.purchaseCount, QStringLiteral("历史消费次数"));
    cardFields.add(lookup.totalPoints, QStringLiteral("历史总积分"));
    // The last-goods field is placed only when the lookup's differences ask for it.
    if (lookup.differences().lastGoods) cardFields.add(lookup.lastGoods, QStringLiteral("上次消费商品"));
    lookup.placeSearchBox(left);
    kit::Box& right = columns.box(kit::Box::Kind::Column);
    goodsGroup.content().add(goodsGrid);
    right.add(goodsGroup);
    kit::Box& figures = right.box(kit::Box::Kind::Fields);
    figures.add(amount, texts_.amountCaption);
    figures.add(cashReceived, QStringLiteral("现金收款"), {.color = QStringLiteral("navy"), .bold = true});
    figures.add(changeFigure, QStringLiteral("找零："), {.color = QStringLiteral("red"), .bold = true});
    figures.add(points, texts_.pointsCaption);
    figures.add(balanceAfterSave, QStringLiteral("保存后的总积分"));
    figures.add(consumptionDate, QStringLiteral("消费日期"));
    right.box(kit::Box::Kind::Row).add(saveButton).add(exitButton).add(lookup.detailsButton).stretch();
    kit::Box& bottom = layout().box(kit::Box::Kind::Row);
    bottom.add(lookup.pictureGroup);
    helpBox.setStyle(red());
    helpBox.content()
        .text(QStringLiteral("1、保存错误的记录，请在“会员积分增减历史记录”中删除后重新录入。"), red())
        .text(QStringLiteral("2、不需要记录商品时，只输入消费金额后保存即可。"), red())
        .text(QStringLiteral("3、商品名称输入一次后，以后可从表格的下拉列表中选择，"), red())
        .text(QStringLiteral("   列表显示包含已输入文字的商品（未输入时显示全部商品）。"), red());
    bottom.add(helpBox);
    layout().add(journalNumberLabel);

    // The goods grid: numbered lines, a goods name chosen from earlier goods, an amount.
    goodsGrid.setColWidth(0, 35);
    goodsGrid.setColWidth(1, texts_.goodsColumnWidth);
    goodsGrid.setColWidth(2, 80);
    goodsGrid.setEditor(0, kit::StringGrid::Editor::None);
    goodsGrid.setEditor(1, kit::StringGrid::Editor::Combo);
    goodsGrid.setEditor(2, kit::StringGrid::Editor::Text);
    // Fills the drop-down with the distinct 商品 from 消费记录 that contain the cell's current text. An
    // empty cell gives the pattern "%%", which matches every name.
    goodsGrid.onComboList = [this](int col, int row, QStringList& items) {
        // Through the goods index: a few hundred names among millions of rows.
        items = db::readDistinct(dm_.ADOall, QStringLiteral("消费记录"), QStringLiteral("商品"),
                                 QStringLiteral("商品 like ?"),
                                 {QStringLiteral("%") + goodsGrid.cell(col, row) + QStringLiteral("%")});
    };

    // The card lookup drives entry through these three callbacks.
    lookup.unlockEntry = [this] { unlockEntry(); };
    lookup.lockEntry = [this] { lockEntry(); };
    lookup.clearEntry = [this] { clearEntry(); };
    highlightDateOtherThanToday(consumptionDate);

    onShow = [this] { show(); };
    // Refreshes the hidden journal number from the database on each redraw.
    onRedraw = [this] { computeJournalNumber(); };
    amount.onFocus = [this] {
        // Clears a bare 0, such as the one zeroAmount leaves, so that typing replaces it.
        if (amount.text() == QStringLiteral("0")) amount.clear();
    };
    // Each change recomputes the points. This includes the sum that GoodsGridCheck(true) writes,
    // so the points follow the goods.
    amount.onChange = [this] { PointsForAmount(); };
    amount.onEnter = [this] { cashReceived.setFocus(); };
    cashReceived.onChange = [this] { updateChange(); };
    goodsGrid.onEnter = [this] { enterInGoodsGrid(); };
    // Leaving for 退出 checks nothing: the window closes whatever it holds.
    goodsGrid.onExit = [this] {
        // Any other destination runs the full check. It sums the lines into the amount, which in
        // turn fires amount.onChange.
        if (focusDestination() != &exitButton) GoodsGridCheck(true);
    };
    saveButton.onClick = [this] { save(); };
    exitButton.onClick = [this] { close(); };
}

// Runs on each showing. Unlike reset(), it rewrites the headers and line numbers, sets the date to
// today, hides the search box and refreshes the journal number.
void GoodsScreen::show() {
    goodsGrid.setCell(0, 0, QStringLiteral("序号"));
    goodsGrid.setCell(1, 0, QStringLiteral("商品名"));
    goodsGrid.setCell(2, 0, QStringLiteral("金额"));
    for (int row = 1; row <= kGoodsRows; ++row) goodsGrid.setCell(0, row, QString::number(row));
    lookup.clearPanel();
    clearEntry();
    cashReceived.clear();
    changeFigure.setText(QString());
    goodsSummary_.clear();
    goodsGrid.clearColumn(1);
    goodsGrid.clearColumn(2);
    consumptionDate.setDate(QDate::currentDate());
    lookup.cardNumber.setFocus();
    // Runs after clearEntry, leaving entry closed until a card is looked up.
    lockEntry();
    lookup.searchBox.setVisible(false);
    computeJournalNumber();
    lookup.enableDetailsByFlag();
}

void GoodsScreen::computeJournalNumber() {
    // Shown for the operator's information; every save takes its own number.
    journalNumberLabel.setText(NextJournalNumber(dm_));
}

void GoodsScreen::unlockEntry() {
    amount.setEnabled(true);
    points.setEnabled(true);
    // Focus goes straight to the amount, the first figure to type.
    amount.setFocus();
    saveButton.setEnabled(true);
    // An amount typed before this card was looked up earns at its ratio.
    PointsForAmount();
}

// Also clears the balance after save, because that figure was computed from the previous card's
// balance.
void GoodsScreen::lockEntry() {
    amount.setEnabled(false);
    points.setEnabled(false);
    saveButton.setEnabled(false);
    balanceAfterSave.clear();
}

void GoodsScreen::clearEntry() {
    amount.clear();
    points.clear();
    balanceAfterSave.clear();
}

// Each step that cannot give a number returns early and keeps the figures already shown. That
// happens for an empty or unparsable amount, for no result from pointsAtRatio, and for a balance
// that is not a number; in the last case the points update but the balance after save does not.
void GoodsScreen::PointsForAmount() {
    if (amount.text().isEmpty()) return;
    // A text that is no number yet leaves the figures as they are; the save
    // refuses it with a message.
    const auto typed = db::parseNumber(amount.text());
    if (!typed) return;
    const auto earned = pointsAtRatio(dm_, lookup.category.text(), *typed);
    if (!earned) return;
    points.setText(db::numberText(*earned));
    const auto balance = db::parseNumber(lookup.balance.text());
    // balanceAfter decides the sign. For a balance of 50 and 10 earned points, a screen that adds
    // shows 60 and one that subtracts shows 40.
    if (balance) balanceAfterSave.setText(db::numberText(balanceAfter(*balance, *earned)));
}

void GoodsScreen::enterInGoodsGrid() {
    // As Tab does: name, amount, the next line's name. Enter on the name of
    // an empty line ends the goods and moves on to the amount.
    const int row = goodsGrid.row();
    if (goodsGrid.col() == 1) {
        if (goodsGrid.cell(1, row).isEmpty() && goodsGrid.cell(2, row).isEmpty())
            amount.setFocus();
        else
            goodsGrid.selectCell(2, row);
        return;
    }
    if (row < kGoodsRows)
        goodsGrid.selectCell(1, row + 1);
    else
        amount.setFocus();
}

// The change is cash minus the amount: 100 received against 86.5 shows the moneyText of 13.5, and
// cash short of the amount gives a negative figure. Only a change to the cash recomputes it. When
// either text is not a number, the old figure stays.
void GoodsScreen::updateChange() {
    const auto cash = db::parseNumber(cashReceived.text());
    const auto due = db::parseNumber(amount.text());
    if (cash && due) changeFigure.setText(db::moneyText(*cash - *due));
}

bool GoodsScreen::GoodsGridCheck(bool total) {
    for (int row = 1; row <= kGoodsRows; ++row) {
        const bool goods = !goodsGrid.cell(1, row).isEmpty();
        const bool amount = !goodsGrid.cell(2, row).isEmpty();
        // A line with both cells empty or both filled passes. With only a name, the amount cell is
        // selected; with only an amount, the name cell is.
        if (goods != amount) {
            shell().message(texts_.incompleteGoods, kNote, kit::Icon::Error);
            goodsGrid.selectCell(goods ? 2 : 1, row);
            goodsGrid.setFocus();
            return false;
        }
    }
    // checkBeforeSave passes false, so only completeness is checked there.
    if (!total) return true;
    const auto lines = readGoodsLines();
    // readGoodsLines has already shown which amount is wrong.
    if (!lines) return false;
    // Cleared before the empty case, so that an emptied grid keeps no summary from an earlier
    // pass.
    goodsSummary_.clear();
    // Without goods lines the amount the operator typed stays as it is.
    if (lines->empty()) return true;
    double sum = 0;
    QStringList names;
    for (const GoodsLine& line : *lines) {
        sum += line.amount;
        names << line.goods;
    }
    amount.setText(db::numberText(db::shownValue(sum)));
    goodsSummary_ = names.join(QLatin1Char(' ')).trimmed();
    return true;
}

std::optional<std::vector<GoodsScreen::GoodsLine>> GoodsScreen::readGoodsLines() {
    std::vector<GoodsLine> lines;
    for (int row = 1; row <= kGoodsRows; ++row) {
        const QString goods = goodsGrid.cell(1, row);
        // A line without a name is skipped, even when it has an amount; GoodsGridCheck catches
        // such lines first.
        if (goods.isEmpty()) continue;
        const QString amount = goodsGrid.cell(2, row);
        const auto value = db::parseNumber(amount);
        if (!value) {
            shell().message(QStringLiteral("商品“%1”的金额“%2”不是有效的数字，请重新输入！").arg(goods, amount), kNote,
                            kit::Icon::Error);
            return std::nullopt;
        }
        lines.push_back({goods, *value});
    }
    return lines;
}

// The receipt settings are read fresh so that this save prints with the current ones. With
// amountFirst, an empty amount becomes 0 before the card check; otherwise it becomes 0 only after
// the card, grid and date checks pass. Each refusal returns nothing and leaves the focus on the
// field to fix.
std::optional<GoodsScreen::SaveFigures> GoodsScreen::checkBeforeSave(bool amountFirst) {
    auto refuse = [this](kit::Edit& field, const QString& what) -> std::optional<SaveFigures> {
        shell().message(QStringLiteral("%1“%2”不是有效的数字，请重新输入！").arg(what, field.text()), kNote,
                        kit::Icon::Error);
        field.setFocus();
        return std::nullopt;
    };
    // An empty amount becomes "0" without recomputing the points: points the
    // operator typed by hand are the ones saved.
    auto zeroAmount = [this] {
        if (!amount.text().isEmpty()) return;
        // std::exchange takes the handler out, so setting "0" does not run PointsForAmount over
        // points typed by hand; the handler is put back afterwards.
        auto recompute = std::exchange(amount.onChange, nullptr);
        amount.setText(QStringLiteral("0"));
        amount.onChange = std::move(recompute);
    };
    receiptSettings_ = ReceiptSettings::read(main_.home());
    if (amountFirst) zeroAmount();
    if (!lookup.checkAtSave()) return std::nullopt;
    if (!GoodsGridCheck(false)) return std::nullopt;
    if (refuseDateAfterToday(consumptionDate)) return std::nullopt;
    zeroAmount();
    // An empty points field is saved as 0.
    if (points.text().isEmpty()) points.setText(QStringLiteral("0"));
    // Nothing that is not a number reaches a statement; the save uses the
    // values read here.
    const auto amountValue = db::parseNumber(amount.text());
    if (!amountValue) return refuse(amount, QStringLiteral("金额"));
    const auto pointsValue = db::parseNumber(points.text());
    if (!pointsValue) return refuse(points, QStringLiteral("积分"));
    // The cash may be empty. It is only validated, because its value is not part of SaveFigures.
    if (!cashReceived.text().isEmpty() && !db::parseNumber(cashReceived.text()))
        return refuse(cashReceived, QStringLiteral("现金收款"));
    // Read after GoodsGridCheck(false), so each named line also has an amount and only a bad
    // number can still refuse.
    auto lines = readGoodsLines();
    if (!lines) return std::nullopt;
    return SaveFigures{*amountValue, *pointsValue, std::move(*lines)};
}

// The time is read when the row is built, inside the save, not when the screen was filled in.
TransactionRow GoodsScreen::rowFor(const QString& number) const {
    return {number,
            lookup.lookedUpCard(),
            lookup.memberName.text(),
            consumptionDate.date(),
            QTime::currentTime(),
            main_.currentLogin.operatorNumber};
}

bool GoodsScreen::saveGoodsTransaction(const SaveFigures& figures, const SaveKind& kind) {
    const double points = figures.points;
    const QString card = lookup.lookedUpCard();
    // The card is remembered before the attempt, so it stays remembered even when the save fails.
    lookup.rememberCard(card);
    // A return negates both the points and the amounts; negated never gives -0.
    auto signedValue = [&](double v) { return kind.takesPoints ? negated(v) : v; };
    QString number;
    // attempt yields false when the body threw. The JournalSave then leaves scope uncommitted and
    // rolls back.
    const bool saved = attempt([&] {
        JournalSave saving(dm_);
        // The label is replaced by the number this transaction actually uses.
        number = saving.number();
        journalNumberLabel.setText(number);
        const TransactionRow row = rowFor(number);
        // The category follows the balance as stored, not as this screen saw it.
        const double newBalance =
            kind.takesPoints ? subtractFromBalance(dm_, card, points) : addToBalance(dm_, card, points);
        writeJournalRow(dm_, row, signedValue(points), kind.reason);
        if (!goodsSummary_.isEmpty() && !figures.lines.empty()) {
            for (const GoodsLine& line : figures.lines)
                writeConsumptionRow(dm_, row, line.goods, signedValue(line.amount), kind.reason);
        } else {
            writeConsumptionRow(dm_, row, QStringLiteral("无商品"), signedValue(figures.amount), kind.reason);
        }
        if (kind.takesPoints)
            CategoryByUpperBound(dm_, card, newBalance);
        else
            CategoryByLowerBound(dm_, card, newBalance);
        // Committed last, so a throw at any earlier step leaves nothing of this save in the
        // database.
        saving.commit();
    });
    // Rolled back on failure: nothing of this save remains, the screen keeps what was typed.
    if (!saved) return false;
    // Said only once the save is committed.
    shell().message(kind.doneMessage, kNote, kit::Icon::Information);
    // The receipt uses the committed number and the settings read in checkBeforeSave.
    if (receiptSettings_.print) PrintReceipt(shell(), dm_, kind.receipt, number, card, receiptSettings_);
    reset();
    return true;
}

// Unlike show(), this keeps the date, the grid headers and the journal label, so consecutive saves
// keep a date chosen for another day.
void GoodsScreen::reset() {
    lookup.clearPanel();
    clearEntry();
    cashReceived.clear();
    goodsSummary_.clear();
    changeFigure.setText(QString());
    lookup.cardNumber.setFocus();
    lockEntry();
    goodsGrid.clearColumn(1);
    goodsGrid.clearColumn(2);
}

} // namespace points
