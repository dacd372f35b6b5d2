#pragma once
// What the purchase and the return screen share: the card lookup, the goods
// grid, the amount with its points, cash received and change, the date, the
// save and the reset. Each screen gives its texts and its save.

#include "app/tmain.h"
#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "kit/stringgrid.h"
#include "points/cardlookup.h"
#include "points/journal.h"
#include "points/receipt.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace points {

class GoodsScreen : public kit::Form {
public:
    struct Texts {
        QString className;
        QString banner;
        QString goodsGroup;
        int goodsColumnWidth;
        QString amountCaption;
        QString pointsCaption;
        QString incompleteGoods; // a goods line with only a name or only an amount
    };

    GoodsScreen(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main, LookupScreen screen, Texts texts);

    kit::Label banner; // banner
    CardLookup lookup;
    kit::GroupBox goodsGroup;
    kit::StringGrid goodsGrid;
    kit::Edit amount;           // amount
    kit::Edit cashReceived;     // cash received
    kit::Label changeFigure;    // change figure
    kit::Edit points;           // points
    kit::Edit balanceAfterSave; // balance after the save
    kit::DatePicker consumptionDate;
    kit::Button saveButton;        // 保存
    kit::Button exitButton;        // 退出
    kit::GroupBox helpBox;         // 说明
    kit::Label journalNumberLabel; // hidden "流水号：" with the journal number

    static constexpr int kGoodsRows = 20;

    const QString& journalNumber() const { return journalNumberLabel.text(); }
    const QString& goodsSummary() const { return goodsSummary_; }

    // Whether the goods grid is complete; at the first line with only a name
    // or only an amount it says so and moves there. With total, also sums the
    // lines into the amount field and sets the goods summary.
    bool GoodsGridCheck(bool total);

protected:
    // The balance shown at lookup combined with the points (+ or -).
    virtual double balanceAfter(double balance, double points) const = 0;
    // The save button.
    virtual void save() = 0;

    // A filled goods line: its goods name and its amount read as a number.
    struct GoodsLine {
        QString goods;
        double amount;
    };
    // The figures a save writes, read once by the checks.
    struct SaveFigures {
        double amount;
        double points;
        std::vector<GoodsLine> lines; // in row order
    };
    // Steps every save shares before its transaction; nothing when refused
    // (the refusal was shown). Leaves the amount and points fields holding
    // numbers.
    std::optional<SaveFigures> checkBeforeSave(bool amountFirst);
    // The filled goods lines in row order; nothing, after saying which, when
    // an amount is not a number.
    std::optional<std::vector<GoodsLine>> readGoodsLines();
    // The values every row of the save shares.
    TransactionRow rowFor(const QString& number) const;
    // The save of a purchase or a return after its checks: in one
    // transaction the balance, the journal row and the consumption rows and
    // the category move; after the commit the success message, then the
    // receipt. False when the save failed and was rolled back
    // (the error was shown; the screen keeps what was typed).
    struct SaveKind {
        ReceiptKind receipt;
        QString reason;
        QString doneMessage;
        bool takesPoints; // a return takes the points back
    };
    bool saveGoodsTransaction(const SaveFigures& figures, const SaveKind& kind);
    void reset();
    void computeJournalNumber();

    db::TDM1& dm_;
    app::TMAIN& main_;
    ReceiptSettings receiptSettings_;

private:
    void show();
    void PointsForAmount();
    void updateChange();
    void enterInGoodsGrid();
    void unlockEntry();
    void lockEntry();
    void clearEntry();

    Texts texts_;
    QString goodsSummary_;
};

} // namespace points
