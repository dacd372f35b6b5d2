/*
 * A receipt is built from the rows that one committed save left behind, and is sent to the printer
 * through the shell. buildReceipt picks the page from the width setting. readData collects the
 * journal row, its detail rows, the card's balance and, for a purchase, the card's totals, all
 * through the shared query dm.ADOall. addLines lays these out for the width and kind into a Lines
 * builder, whose lines become the document. PrintReceipt checks the settings and the copies text
 * first, then builds the document once and prints each copy, turning every failure into a message
 * because the save is already kept.
 */
#include "points/receipt.h"

#include "app/settings.h"
#include "db/error.h"
#include "db/numtext.h"
#include "points/journal.h"

#include <QRegularExpression>

namespace points {

namespace {

using kit::Align;
using kit::ReportCell;
using kit::ReportLine;

// Page set-up and type sizes of one paper width.
struct Page {
    double paperMm;
    double sideMarginMm;
    int bodySize;
    int titleSize;
};

// Only the four setting texts give a page: "120" prints on 115 mm paper and "241" on 240 mm paper,
// both with 10 mm sides. Any other text gives nothing, which makes buildReceipt, buildTestReceipt
// and PrintReceipt do nothing.
std::optional<Page> pageOf(const QString& width) {
    if (width == QStringLiteral("58")) return Page{58, 5.5, 8, 12};
    if (width == QStringLiteral("76")) return Page{76, 5.5, 10, 14};
    if (width == QStringLiteral("120")) return Page{115, 10, 10, 14};
    if (width == QStringLiteral("241")) return Page{240, 10, 10, 14};
    return std::nullopt;
}

// This is the top margin of real receipts; the test receipt uses 5.5 mm instead.
constexpr double kTopMarginMm = 5;
constexpr double kBottomMarginMm = 15;
// The empty band that ends every receipt, so that the last text clears the
// printer's tear bar.
constexpr double kEmptyBoxMm = 8;

// What a receipt shows, read from the committed rows of one save.
struct ReceiptData {
    QString card;
    QString name;
    QString points; // 增减积分, as stored (negative for a return or a redemption)
    QString operatorNumber;
    QString cash;    // 返现金 (redemption)
    QString balance; // 积分 after the save
    QString purchaseCount = QStringLiteral("0");
    QString totalSpent = QStringLiteral("0");
    struct Detail {
        QString what;   // goods or gift name
        QString amount; // amount or quantity
    };
    std::vector<Detail> details;
};

// Each openWith on q replaces the rows read before it, so every field is read right after its own
// statement. The journal row is found by number, while the balance and the totals use the card
// passed in. A failure in any read other than the two guarded totals leaves this function as
// db::Error, which PrintReceipt reports.
ReceiptData readData(db::TDM1& dm, ReceiptKind kind, const QString& number, const QString& card) {
    ReceiptData d;
    db::Query& q = dm.ADOall;
    q.openWith(QStringLiteral("select * from 流水记录 where 编号=?"), {number});
    d.card = q.fieldByName(QStringLiteral("会员卡号")).asString();
    d.name = q.fieldByName(QStringLiteral("会员姓名")).asString();
    d.points = q.fieldByName(QStringLiteral("增减积分")).asString();
    d.operatorNumber = q.fieldByName(QStringLiteral("经手人")).asString();
    d.cash = q.fieldByName(QStringLiteral("返现金")).asString();

    // The detail rows in the order they were written.
    if (kind == ReceiptKind::Redemption) {
        // Ordering by rowid keeps the lines in the order the save wrote them. Gift rows are keyed
        // by 单据号, purchase and return rows by 编号.
        q.openWith(QStringLiteral("select * from 礼品使用记录 where 单据号=? order by rowid"), {number});
        for (q.first(); !q.eof(); q.next())
            d.details.push_back({q.fieldByName(QStringLiteral("礼品名称")).asString(),
                                 q.fieldByName(QStringLiteral("数量")).asString()});
    } else {
        q.openWith(QStringLiteral("select * from 消费记录 where 编号=? order by rowid"), {number});
        for (q.first(); !q.eof(); q.next())
            d.details.push_back({q.fieldByName(QStringLiteral("商品")).asString(),
                                 q.fieldByName(QStringLiteral("消费金额")).asString()});
    }

    q.openWith(QStringLiteral("select * from 会员卡信息 where 会员卡号=?"), {card});
    d.balance = q.fieldByName(QStringLiteral("积分")).asString();

    if (kind == ReceiptKind::Purchase) {
        // Either figure prints as "0" when it cannot be read.
        try {
            // This counts every journal row of this card whose reason is kPurchase.
            q.openWith(QStringLiteral("select count(*) as 次数 from 流水记录 where 会员卡号=? and 增减原因=?"),
                       {card, kPurchase});
            d.purchaseCount = q.fieldByName(QStringLiteral("次数")).asString();
        } catch (const db::Error&) {
            d.purchaseCount = QStringLiteral("0");
        }
        try {
            q.openWith(QStringLiteral("select sum(消费金额) as 总消费 from 消费记录 where 会员卡号=?"), {card});
            const db::Field total = q.fieldByName(QStringLiteral("总消费"));
            // sum() over no rows gives null, which is printed as "0".
            d.totalSpent = total.isNull() ? QStringLiteral("0") : total.asString();
        } catch (const db::Error&) {
            d.totalSpent = QStringLiteral("0");
        }
    }
    q.close();
    return d;
}

// Builds the lines of one receipt in the body face of its width.
class Lines {
public:
    explicit Lines(const Page& page) : page_(page) {}

    Lines& text(const QString& text, bool bold = false, Align align = Align::Left) {
        ReportLine line{text, ReportLine::Face::Song, page_.bodySize, bold, align};
        lines_.push_back(std::move(line));
        return *this;
    }
    // Two or three captions with their values side by side, equally wide.
    Lines& together(std::initializer_list<QString> texts) {
        ReportLine line{QString(), ReportLine::Face::Song, page_.bodySize};
        for (const QString& t : texts) line.cells.push_back({t});
        lines_.push_back(std::move(line));
        return *this;
    }
    // A line of the detail columns: number, name, amount. On the widest
    // paper the columns take the first two thirds, where the amounts stay
    // within reach of their names, and a blank cell takes the rest.
    Lines& columns(const QString& number, const QString& name, const QString& amount) {
        ReportLine line{QString(), ReportLine::Face::Song, page_.bodySize};
        // The share weights per width are 1:4:2 below 100 mm and 1:6:2 on 115 mm. On 240 mm they
        // are 1:6:3:5, so number, name and amount take 10 of the 15 shares.
        if (page_.paperMm < 100)
            line.cells = {{number, 1}, {name, 4}, {amount, 2, Align::Right}};
        else if (page_.paperMm < 200)
            line.cells = {{number, 1}, {name, 6}, {amount, 2, Align::Right}};
        else
            line.cells = {{number, 1}, {name, 6}, {amount, 3, Align::Right}, {QString(), 5}};
        lines_.push_back(std::move(line));
        return *this;
    }
    Lines& title(const QString& text) {
        lines_.push_back({text, ReportLine::Face::Hei, page_.titleSize, true, Align::Center});
        return *this;
    }
    Lines& emptyBox() {
        ReportLine line{QString(), ReportLine::Face::Song, page_.bodySize};
        line.minHeightMm = kEmptyBoxMm;
        lines_.push_back(std::move(line));
        return *this;
    }

    // take moves the lines out and leaves the builder empty, so it is called once per document.
    std::vector<ReportLine> take() { return std::move(lines_); }

private:
    Page page_;
    std::vector<ReportLine> lines_;
};

// The top margin is a parameter because the test receipt uses 5.5 mm, where real receipts use
// kTopMarginMm.
kit::ReportDocument pageDocument(const Page& page, const QString& title, double topMm) {
    kit::ReportDocument doc;
    doc.title = title;
    doc.paperWidthMm = page.paperMm;
    doc.paperHeightMm = 0; // continuous paper: as long as the receipt
    doc.marginLeftMm = doc.marginRightMm = page.sideMarginMm;
    doc.marginTopMm = topMm;
    doc.marginBottomMm = kBottomMarginMm;
    return doc;
}

// This is the heading under the shop name; together with the journal number it also forms the
// document title, e.g. "积分兑换 123".
QString titleOf(ReceiptKind kind) {
    switch (kind) {
    case ReceiptKind::Purchase:
        return QStringLiteral("增加积分");
    case ReceiptKind::Return:
        return QStringLiteral("退货减积分");
    case ReceiptKind::Redemption:
        return QStringLiteral("积分兑换");
    }
    // This return is reached only for a value outside the three enumerators.
    return {};
}

// The width text decides the layout. On 58 and 76 mm each caption gets its own line, on 120 mm
// captions go in pairs, and on 241 mm up to three share a line. Example for a redemption on 241
// mm: date, card and name form the first line, and points, balance and operator form the closing
// line.
void addLines(Lines& l, ReceiptKind kind, const QString& width, const ReceiptData& d, const QString& date,
              const QString& tail) {
    const bool narrow = width == QStringLiteral("58") || width == QStringLiteral("76");
    const bool widest = width == QStringLiteral("241");
    const QString dateText = QStringLiteral("日期：") + date;
    const QString shortCard = QStringLiteral("卡号：") + d.card;
    const QString card = QStringLiteral("会员卡号：") + d.card;
    const QString name = QStringLiteral("姓名：") + d.name;
    const QString numberHead = width == QStringLiteral("58") ? QStringLiteral("序") : QStringLiteral("序号");
    const QString points =
        (kind == ReceiptKind::Purchase ? QStringLiteral("增加积分：") : QStringLiteral("减少积分：")) + d.points;
    const QString balance = QStringLiteral("现有积分：") + d.balance;
    const QString operatorText = QStringLiteral("经手人：") + d.operatorNumber;

    // Header lines.
    if (widest) {
        // A purchase on 241 mm leaves the name for the next line, which it shares with the count
        // and the total.
        if (kind == ReceiptKind::Purchase)
            l.together({dateText, card});
        else
            l.together({dateText, card, name});
    } else {
        l.text(dateText);
        if (narrow) {
            // The 76 mm return receipt names the card in full.
            const bool fullCard = kind == ReceiptKind::Return && width == QStringLiteral("76");
            l.text(fullCard ? card : shortCard).text(name);
        } else {
            l.together({card, name});
        }
    }
    // A return has no extra line before its columns. A redemption first adds the cash in bold,
    // with a shorter caption on narrow paper.
    switch (kind) {
    case ReceiptKind::Purchase: {
        const QString count = QStringLiteral("消费次数：") + d.purchaseCount;
        const QString total = QStringLiteral("历史总金额：") + d.totalSpent;
        if (narrow)
            l.text(count).text(total);
        else if (widest)
            l.together({name, count, total});
        else
            l.together({count, total});
        l.columns(numberHead, QStringLiteral("商品名"), QStringLiteral("金额"));
        break;
    }
    case ReceiptKind::Return:
        l.columns(numberHead, QStringLiteral("商品名"), QStringLiteral("金额"));
        break;
    case ReceiptKind::Redemption:
        l.text((narrow ? QStringLiteral("兑换现金：") : QStringLiteral("兑换现金数量：")) + d.cash, true);
        l.text(QStringLiteral("兑换礼品详细情况："), true);
        l.columns(numberHead, QStringLiteral("兑换礼品"), QStringLiteral("数量"));
        break;
    }

    // One detail line per row.
    int n = 0;
    // Lines are numbered 1, 2, 3 and so on, in the order readData returned them.
    for (const auto& detail : d.details) l.columns(QString::number(++n), detail.what, detail.amount);

    // Closing lines.
    if (narrow)
        l.text(points).text(balance).text(operatorText);
    else if (widest && kind != ReceiptKind::Purchase)
        l.together({points, balance, operatorText});
    else
        l.together({points, balance}).text(operatorText);
    l.text(tail, false, Align::Center);
    l.emptyBox();
}

const QString kNoticeCaption = QStringLiteral("提示");

} // namespace

// Absent keys fall back to 58 mm, one copy, preview on and printing off. Copies stays text so that
// PrintReceipt can report a value that is not a number.
ReceiptSettings ReceiptSettings::read(const QString& home) {
    const app::Settings file(home);
    ReceiptSettings s;
    s.width = file.readText(kWidthKey, QStringLiteral("58"));
    s.shopName = file.readText(kShopNameKey);
    s.copies = file.readText(kCopiesKey, QStringLiteral("1"));
    s.tail = file.readText(kTailKey);
    s.print = file.readFlag(kPrintKey, false);
    s.preview = file.readText(kPreviewKey, QStringLiteral("是"));
    return s;
}

std::optional<kit::ReportDocument> buildReceipt(db::TDM1& dm, ReceiptKind kind, const QString& number,
                                                const QString& card, const ReceiptSettings& settings,
                                                const QDateTime& now) {
    // The width is checked before any read, so an unknown width touches no table.
    const std::optional<Page> page = pageOf(settings.width);
    if (!page) return std::nullopt;
    const ReceiptData data = readData(dm, kind, number, card);

    kit::ReportDocument doc = pageDocument(*page, titleOf(kind) + QLatin1Char(' ') + number, kTopMarginMm);
    Lines lines(*page);
    lines.text(settings.shopName, false, Align::Center).title(titleOf(kind));
    // The date shown is the moment the receipt is built, not the transaction date of the save.
    addLines(lines, kind, settings.width, data, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), settings.tail);
    doc.lines = lines.take();
    return doc;
}

// This needs no database: it shows the shop name and one test sentence for the width, on the same
// page sizes as real receipts.
std::optional<kit::ReportDocument> buildTestReceipt(const QString& width, const QString& shopName) {
    const std::optional<Page> page = pageOf(width);
    if (!page) return std::nullopt;
    QString sentence;
    if (width == QStringLiteral("58"))
        sentence = QStringLiteral("    恭喜你，如果你能看到这段文字，说明58毫米宽的打印是正常的！");
    else if (width == QStringLiteral("76"))
        sentence = QStringLiteral("    恭喜你，如果你能看到这段完整的文字，说明76毫米宽的打印是正常的！");
    else if (width == QStringLiteral("120"))
        sentence = QStringLiteral("   恭喜你，如果你能看到这段完整的文字，那就说明120毫米宽的打印是正常的！");
    else
        sentence = QStringLiteral("   恭喜你，如果你能看到这段完整的文字，那就说明241毫米宽的打印是正常的！");

    // The test receipts keep 5.5 mm on three sides whatever the width.
    Page testPage = *page;
    // The side margin is forced to 5.5 mm; the bottom margin stays kBottomMarginMm.
    testPage.sideMarginMm = 5.5;
    kit::ReportDocument doc = pageDocument(testPage, QStringLiteral("小票打印测试"), 5.5);
    Lines lines(testPage);
    lines.title(QStringLiteral("欢迎光临")).text(shopName, false, Align::Center).text(sentence).emptyBox();
    doc.lines = lines.take();
    return doc;
}

std::optional<int> receiptCopies(const QString& copies) {
    // The pattern takes an optional sign and digits, with blanks allowed around them. For example,
    // " +3 " gives 3 and "-2" gives -2, while "2.5" and "" fail.
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!whole.match(copies).hasMatch()) return std::nullopt;
    bool ok = false;
    // toInt still fails when the digits overflow an int, e.g. "99999999999", which then gives
    // nothing.
    const int n = copies.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

void PrintReceipt(kit::Shell& shell, db::TDM1& dm, ReceiptKind kind, const QString& number, const QString& card,
                  const ReceiptSettings& settings) {
    // When printing is off or the width is unknown, this returns silently, before the copies text
    // is even looked at.
    if (!settings.print || !pageOf(settings.width)) return;
    const std::optional<int> copies = receiptCopies(settings.copies);
    if (!copies) {
        shell.message(
            QStringLiteral(
                "小票打印份数“%1”不是整数，小票没有打印！\n本次数据已经保存。请在“店铺名称及小票打印设置”中把份数改为整数。")
                .arg(settings.copies),
            kNoticeCaption, kit::Icon::Error);
        return;
    }
    // Zero or a negative count, both of which receiptCopies accepts, prints nothing and shows no
    // message.
    if (*copies <= 0) return;

    // The save is committed: whatever goes wrong from here on is reported
    // and leaves the saved data as they are.
    std::optional<kit::ReportDocument> doc;
    // Only db::Error from the reads is caught. The document is built once and reused for every
    // copy.
    try {
        doc = buildReceipt(dm, kind, number, card, settings, QDateTime::currentDateTime());
    } catch (const db::Error& e) {
        shell.message(QStringLiteral("读取小票内容失败，小票没有打印！本次数据已经保存。\n%1").arg(e.message()),
                      kNoticeCaption, kit::Icon::Error);
        return;
    }
    // Any 预览 other than "否", including an empty one, previews each copy.
    const bool preview = settings.preview != QStringLiteral("否");
    for (int i = 0; i < *copies; ++i) {
        QString failure;
        // The first copy that fails stops the rest. An empty failure text is replaced by a general
        // one.
        if (!shell.print(*doc, preview, &failure)) {
            shell.message(
                QStringLiteral("小票没有打印出来：%1。\n本次数据已经保存。请安装小票打印机，并把它设为默认打印机。")
                    .arg(failure.isEmpty() ? QStringLiteral("打印机不能打印") : failure),
                kNoticeCaption, kit::Icon::Error);
            return;
        }
    }
}

} // namespace points
