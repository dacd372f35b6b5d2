#pragma once
// The redemption screen: a member spends points on gifts from the store
// (picked into the gift grid) or for cash at the cash ratio. The card's
// category decides which of the two it may do; the mode is read at lookup.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "kit/stringgrid.h"
#include "points/cardlookup.h"
#include "points/receipt.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace points {

class Txuanzelipin;

class Tduihuan : public kit::Form {
public:
    // The picker and the cash ratio dialog live for the whole run.
    Tduihuan(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, Txuanzelipin& picker, kit::Form& cashRatioDialog);

    enum Mode { Gifts = 0, Cash = 1 };
    enum GiftColumn { Number = 0, Name = 1, Unit = 2, Quantity = 3, PointsEach = 4, LinePoints = 5 };
    static constexpr int kGiftRows = 50;

    kit::Label banner;    // 积分兑换
    kit::RadioGroup mode; // 请选择兑换方式: 礼品 / 现金
    CardLookup lookup;
    kit::Edit points;        // 本次兑换积分
    kit::Edit cash;          // 本次兑换现金
    kit::Edit balanceAfter;  // 保存后的总积分
    kit::DatePicker date;    // 消费日期
    kit::GroupBox giftGroup; // 本次兑换礼品清单
    kit::StringGrid giftGrid;
    kit::Button saveButton;        // 保存
    kit::Button exitButton;        // 退出
    kit::Button cashRatioButton;   // 现金兑换比例设置
    kit::GroupBox helpGroup;       // 说明
    kit::Label journalNumberLabel; // hidden: the number the next save will probably get

    const QString& journalNumber() const { return journalNumberLabel.text(); }

    // A click on a gift name cell: the picker, then the chosen gift in that row.
    void PickGift(int row);
    void CashForPoints();
    void SaveRedemption();

private:
    // One filled gift line as the save writes it.
    struct GiftLine {
        QString name;
        QString unit;
        double quantity;
    };
    // What the checks hand to the save.
    struct Redemption {
        double points;
        double cash;
        double balance;
        std::vector<GiftLine> lines;
    };

    void show();
    void clearGiftLines();
    void modeChanged();
    void UnlockByMode();
    void refuseCard(const QString& message);
    void lockEntry();
    void clearEntry();
    void reset();
    void computeJournalNumber();
    void updateBalanceAfter();
    // The cash value of one point as the settings file holds it now, and
    // the cash that points buy at it (to the cent); nothing when the
    // ratio is not a number.
    std::optional<double> cashRatio() const;
    std::optional<double> cashFor(double takenPoints) const;
    void enterFromPoints();
    // GiftLineTotals: the line points of a row, the points field from the lines.
    void lineTotal(int row);
    std::optional<double> linePointsSum() const;
    void GiftLineTotalsOnLeave();
    std::optional<Redemption> checkedRedemption();
    QString giftNames() const;

    db::TDM1& dm_;
    app::TMAIN& main_;
    Txuanzelipin& picker_;
    kit::Form& cashRatioDialog_;
    ReceiptSettings receiptSettings_;
};

} // namespace points
