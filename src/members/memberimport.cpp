/*
 * Reads members from the worksheets of an .xls workbook, checks them against the database and
 * imports them. readMemberSheets finds each named sheet and locates the thirteen required headings
 * in its first row, plus an optional loss-flag column. It turns every row that has a card number
 * into a MemberRow and gathers problems instead of throwing for a bad workbook.
 * checkAgainstMembers adds the problems only the database can show. importMembers then inserts the
 * rows and rewrites the birthday, birthday key and issue date of every member.
 */
#include "members/memberimport.h"

#include "db/numtext.h"
#include "kit/export.h"
#include "kit/xls_reader.h"
#include "members/birthday.h"
#include "members/memberdialog.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace members {

// The headings and the columns differ only in the last entry: the 照片路径 heading fills the 照片
// column. Both arrays are indexed by the same constants, so their order must stay aligned.
const std::array<QString, 13> kImportHeadings = {
    QStringLiteral("会员卡号"), QStringLiteral("卡类别"),   QStringLiteral("会员姓名"), QStringLiteral("性别"),
    QStringLiteral("身份证号"), QStringLiteral("生日类型"), QStringLiteral("生日"),     QStringLiteral("积分"),
    QStringLiteral("地址"),     QStringLiteral("固定电话"), QStringLiteral("起用日期"), QStringLiteral("手机"),
    QStringLiteral("照片路径")};
const std::array<QString, 13> kImportColumns = {
    QStringLiteral("会员卡号"), QStringLiteral("卡类别"),   QStringLiteral("会员姓名"), QStringLiteral("性别"),
    QStringLiteral("身份证号"), QStringLiteral("生日类型"), QStringLiteral("生日"),     QStringLiteral("积分"),
    QStringLiteral("地址"),     QStringLiteral("固定电话"), QStringLiteral("起用日期"), QStringLiteral("手机"),
    QStringLiteral("照片")};

const QString kLossFlagHeading = QStringLiteral("口头挂失标志");

namespace {

// The member overview's title of the same column.
const QString kLossFlagShortHeading = QStringLiteral("口头挂失");

// Indexes into both arrays and into MemberRow::values: card 0, birthday 6, points 7, issue date
// 10.
constexpr int kCard = 0, kBirthday = 6, kPoints = 7, kIssueDate = 10;

// "2024-3-15", "2024/03/15" as yyyy-MM-dd; nothing when it names no day.
std::optional<QString> dateText(const QString& text) {
    // Accepts years of one to four digits, with - or / between the parts, mixed too: "2024/3-15"
    // matches.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // QDate refuses impossible days such as 2024-2-30, and a year of 0 is refused here. A valid
    // date comes back padded: "2024-3-15" becomes "2024-03-15".
    if (!d.isValid() || d.year() < 1) return std::nullopt;
    return d.toString(Qt::ISODate);
}

QString rowProblem(const MemberRow& row, const QString& what) { return rowName(row) + QStringLiteral("：") + what; }

// The flag as the lists show it (是/否), as a yes/no cell, or as a number.
std::optional<bool> lossFlag(const QString& text) {
    const QString t = text.trimmed();
    // An empty cell counts as not lost, so a sheet may leave the column blank for most members.
    // Any text not listed here is reported as a problem by the caller.
    if (t.isEmpty() || t == QStringLiteral("否") || t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ||
        t == QStringLiteral("0"))
        return false;
    if (t == QStringLiteral("是") || t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
        t == QStringLiteral("1") || t == QStringLiteral("-1"))
        return true;
    return std::nullopt;
}

// The first row's texts, trimmed, up to the last cell it holds.
QStringList headingsOf(const kit::XlsSheet& cells) {
    QStringList headings;
    // Scans a fixed 256 columns, the width of an Excel 97-2003 sheet. Trailing empty headings are
    // then dropped, so two sheets whose first rows differ only in blank cells at the end compare
    // equal.
    for (int c = 0; c < 256; ++c) {
        const kit::XlsCell& cell = cells.cell(0, c);
        headings << (cell.kind == kit::XlsCell::Kind::Text ? cell.text.trimmed() : QString());
    }
    while (!headings.isEmpty() && headings.back().isEmpty()) headings.removeLast();
    return headings;
}

// Reads one worksheet's members into the list; false when a heading is
// missing, which is the worksheet's one problem.
bool readCells(const kit::XlsWorkbook& book, const kit::XlsSheet& cells, const QString& sheetLabel,
               MemberSheet& sheet);

// A cell as the text stored in its member column; a problem of the row when
// the cell holds an error value or a date that names no day.
QString cellText(const kit::XlsWorkbook& book, const kit::XlsCell& cell, const QString& heading,
                 const MemberRow& sheetRow, QStringList& problems) {
    // Numbers go through db::numberText, so a card number typed as a number is stored as its text.
    // Booleans become TRUE or FALSE, which lossFlag accepts. An error cell or an unreadable date
    // adds a problem and gives an empty text.
    switch (cell.kind) {
    case kit::XlsCell::Kind::Text:
        return cell.text;
    case kit::XlsCell::Kind::Number:
        return db::numberText(cell.number);
    case kit::XlsCell::Kind::Boolean:
        return cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case kit::XlsCell::Kind::Date: {
        const QDate d = book.dateOf(cell);
        if (d.isValid()) return d.toString(Qt::ISODate);
        problems << rowProblem(sheetRow, QStringLiteral("%1“%2”不是日期").arg(heading, db::numberText(cell.number)));
        return {};
    }
    case kit::XlsCell::Kind::Error:
        problems << rowProblem(sheetRow, QStringLiteral("%1是错误值%2").arg(heading, cell.text));
        return {};
    case kit::XlsCell::Kind::Empty:
        break;
    }
    return {};
}

} // namespace

QString rowName(const MemberRow& row) {
    if (row.sheet.isEmpty()) return QStringLiteral("第%1行").arg(row.sheetRow);
    return QStringLiteral("工作表“%1”第%2行").arg(row.sheet).arg(row.sheetRow);
}

MemberSheet readMemberSheet(const QString& path, const QString& sheetName, const ProgressStep& progress) {
    return readMemberSheets(path, {sheetName}, progress);
}

// Stops at the first worksheet that is missing or that lacks a heading, and returns the problems
// gathered so far. Rows read from earlier sheets stay in the result.
MemberSheet readMemberSheets(const QString& path, const QStringList& sheetNames, const ProgressStep& progress) {
    MemberSheet sheet;
    if (!QFile::exists(path)) {
        sheet.problems << QStringLiteral("文件“%1”不存在！").arg(path);
        return sheet;
    }
    try {
        const kit::XlsWorkbook book = kit::XlsWorkbook::open(path);
        const qsizetype count = sheetNames.size();
        for (qsizetype n = 0; n < count; ++n) {
            // A blank name means "sheet1", matched without regard to case like every other name.
            const QString wanted =
                sheetNames[n].trimmed().isEmpty() ? QStringLiteral("sheet1") : sheetNames[n].trimmed();
            qsizetype found = -1;
            for (qsizetype s = 0; s < book.sheetNames().size() && found < 0; ++s)
                if (book.sheetNames()[s].compare(wanted, Qt::CaseInsensitive) == 0) found = s;
            if (found < 0) {
                sheet.problems << QStringLiteral("工作簿中没有名为“%1”的工作表！（工作表有：%2）")
                                      .arg(wanted, book.sheetNames().join(QStringLiteral("、")));
                return sheet;
            }
            // Each worksheet is its share of the progress.
            ProgressStep part;
            if (progress)
                part = [&progress, n, count](qint64 done, qint64 total) {
                    return progress(n * 1000 + (total > 0 ? 1000 * done / total : 0), count * 1000);
                };
            const std::optional<kit::XlsSheet> cells = book.readSheet(found, part);
            // An empty result is taken as the operator stopping the read.
            if (!cells) {
                sheet.cancelled = true;
                return sheet;
            }
            // A worksheet label is given only when several sheets are read, so rowName names the
            // sheet only then.
            if (!readCells(book, *cells, count > 1 ? book.sheetNames()[found] : QString(), sheet)) return sheet;
        }
    } catch (const kit::OtherFormatError& e) {
        sheet.problems << QStringLiteral("“%1”%2！").arg(path, e.why());
    } catch (const kit::ReadError& e) {
        sheet.problems << QStringLiteral("“%1”不是Excel 97-2003工作簿（.xls），或文件已损坏！（%2）").arg(path, e.why());
    }
    return sheet;
}

QStringList sheetsWithSameHeadings(const QString& path) {
    try {
        const kit::XlsWorkbook book = kit::XlsWorkbook::open(path);
        if (book.sheetNames().size() < 2) return {};
        // The first sheet's row must hold every import heading, and extra columns such as the loss
        // flag may stand among them. Every other sheet's first row must equal it exactly, order
        // included.
        const QStringList first = headingsOf(book.readFirstRow(0));
        for (const QString& h : kImportHeadings)
            if (!first.contains(h)) return {};
        for (qsizetype s = 1; s < book.sheetNames().size(); ++s)
            if (headingsOf(book.readFirstRow(s)) != first) return {};
        return book.sheetNames();
    } catch (const kit::ReadError&) {
        return {};
    }
}

namespace {

bool readCells(const kit::XlsWorkbook& book, const kit::XlsSheet& cells, const QString& sheetLabel,
               MemberSheet& sheet) {
    // Where each heading stands in the first row; the loss flag may be missing.
    std::array<int, 13> at;
    at.fill(-1);
    int flagAt = -1;
    for (int c = 0; c < 256; ++c) {
        const kit::XlsCell& cell = cells.cell(0, c);
        if (cell.kind != kit::XlsCell::Kind::Text) continue;
        const QString heading = cell.text.trimmed();
        for (int i = 0; i < 13; ++i)
            if (at[i] < 0 && heading == kImportHeadings[i]) at[i] = c;
        if (heading == kLossFlagHeading || (flagAt < 0 && heading == kLossFlagShortHeading)) flagAt = c;
    }
    QStringList missing;
    for (int i = 0; i < 13; ++i)
        if (at[i] < 0) missing << kImportHeadings[i];
    // All missing headings are named in one problem, e.g. "工作表“Sheet2”第1行缺少列标题：积分、手机", and no row
    // of that sheet is read.
    if (!missing.isEmpty()) {
        const QString where = sheetLabel.isEmpty() ? QString() : QStringLiteral("工作表“%1”").arg(sheetLabel);
        sheet.problems << QStringLiteral("%1第1行缺少列标题：%2").arg(where, missing.join(QStringLiteral("、")));
        return false;
    }

    // Row 0 holds the headings. sheetRow is r+1, the spreadsheet's 1-based number: r=1 is reported
    // as 第2行.
    for (qsizetype r = 1; r < cells.rowCount(); ++r) {
        // Rows without a card number are skipped whatever else they hold; a
        // card number of blanks is none.
        const kit::XlsCell& card = cells.cell(r, at[kCard]);
        // Only an empty cell or a text of blanks skips a row; a numeric card such as 0 still
        // counts.
        if (card.kind == kit::XlsCell::Kind::Empty ||
            (card.kind == kit::XlsCell::Kind::Text && card.text.trimmed().isEmpty()))
            continue;
        MemberRow row;
        row.sheet = sheetLabel;
        row.sheetRow = int(r) + 1;
        for (int i = 0; i < 13; ++i) {
            QString text = cellText(book, cells.cell(r, at[i]), kImportHeadings[i], row, sheet.problems);
            // A cell that is too long is reported once and cleared, so the checks below see it as
            // empty.
            if (text.size() > kMaxCellLength) {
                sheet.problems << rowProblem(
                    row, QStringLiteral("“%1”超过%2个字符").arg(kImportHeadings[i]).arg(kMaxCellLength));
                text.clear();
            }
            row.values[i] = text;
        }
        // As the member dialogs store it: without the blanks around it, and
        // refused when it holds what nobody could type at the counter.
        row.values[kCard] = row.values[kCard].trimmed();
        if (const QString why = cardNumberProblem(row.values[kCard]); !why.isEmpty())
            sheet.problems << rowProblem(row, why);
        // A blank date is stored as empty, and importMembers later fills it with today.
        for (const int i : {kBirthday, kIssueDate}) {
            const QString t = row.values[i].trimmed();
            if (t.isEmpty()) {
                row.values[i].clear();
                continue;
            }
            if (const std::optional<QString> d = dateText(t))
                row.values[i] = *d;
            else
                sheet.problems << rowProblem(row, QStringLiteral("%1“%2”不是日期").arg(kImportHeadings[i], t));
        }
        const QString p = row.values[kPoints].trimmed();
        if (!p.isEmpty()) {
            // A cell that is not a number is a problem and leaves points empty, which the import
            // stores as 0.
            row.points = db::parseNumber(p);
            if (row.points)
                row.points = db::shownValue(*row.points);
            else
                sheet.problems << rowProblem(row, QStringLiteral("积分“%1”不是数字").arg(p));
        }
        if (flagAt >= 0) {
            // This goes through cellText, so a boolean cell arrives as TRUE or FALSE. An error
            // cell yields an empty text, which lossFlag takes as false, so only cellText's problem
            // is reported.
            const QString f = cellText(book, cells.cell(r, flagAt), kLossFlagHeading, row, sheet.problems);
            if (const std::optional<bool> lost = lossFlag(f))
                row.verbalLoss = *lost;
            else
                sheet.problems << rowProblem(row, QStringLiteral("%1“%2”不是“是”或“否”").arg(kLossFlagHeading, f));
        }
        sheet.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

// Groups rows by card number in order of first appearance, so each card is looked up and reported
// once with all its rows. For example, card 7 on rows 3 and 5 gives "第3、5行：会员卡号“7”在表中重复". The
// pointers into sheet.rows stay valid because the rows are not changed here.
void checkAgainstMembers(MemberSheet& sheet, db::TDM1& dm, const ProgressStep& progress) {
    QHash<QString, QList<const MemberRow*>> rowsOf;
    QStringList order;
    for (const MemberRow& r : sheet.rows) {
        QList<const MemberRow*>& list = rowsOf[r.values[kCard]];
        if (list.isEmpty()) order << r.values[kCard];
        list << &r;
    }
    for (qsizetype k = 0; k < order.size(); ++k) {
        // Progress is offered every 1024 cards. Stopping also skips the check of the members'
        // birthdays below.
        if (progress && k % 1024 == 0 && !progress(k, order.size())) {
            sheet.cancelled = true;
            return;
        }
        const QString& card = order[k];
        const QList<const MemberRow*>& list = rowsOf[card];
        // "第1、3行", or each row with its worksheet when several are read.
        QStringList numbers;
        for (const MemberRow* r : list) numbers << (r->sheet.isEmpty() ? QString::number(r->sheetRow) : rowName(*r));
        // The label form follows the first row: with several sheets each number carries its
        // worksheet name, otherwise one "第…行" prefix covers them all.
        const QString rows = list.front()->sheet.isEmpty()
                                 ? QStringLiteral("第%1行").arg(numbers.join(QStringLiteral("、")))
                                 : numbers.join(QStringLiteral("、"));
        if (list.size() > 1)
            sheet.problems << QStringLiteral("%1：会员卡号“%2”在表中重复").arg(rows, card);
        const db::Result found =
            dm.ADOConnection1.select(QStringLiteral("select 会员卡号 from 会员卡信息 where 会员卡号=?"), {card});
        if (found.rowCount() > 0)
            sheet.problems << QStringLiteral("%1：会员卡号“%2”已经存在").arg(rows, card);
        // A replaced card is dead: no lookup would ever reach a member under it.
        const db::Result replaced =
            dm.ADOConnection1.select(QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号=?"), {card});
        if (replaced.rowCount() > 0)
            sheet.problems << QStringLiteral("%1：会员卡号“%2”已经挂失，不能使用").arg(rows, card);
    }
    // The import rewrites every member's birthday key: one that cannot be
    // read would fail it, so it is named here, where it can still be fixed.
    // This reads every member once, as the import itself does.
    const db::Result births = dm.ADOConnection1.select(
        QStringLiteral("select 会员卡号, 生日 from 会员卡信息 where 生日 is not null and 生日<>''"));
    for (qsizetype i = 0; i < births.rowCount(); ++i) {
        try {
            // A birthday for which readDate throws std::runtime_error is reported here, because
            // the same call in importMembers would throw for it.
            readDate(births.text(i, 1));
        } catch (const std::runtime_error&) {
            sheet.problems << QStringLiteral("已有会员“%1”的生日“%2”不是日期，请先在会员资料中修改")
                                  .arg(births.text(i, 0), births.text(i, 1));
        }
    }
}

// Progress counts steps, for example with 100 existing members and 10 rows: total = 10×2+100 =
// 120. Insertion reports 0 to 9, and normalisation reports 10 to 119, because it reads all 110
// members.
bool importMembers(db::TDM1& dm, const std::vector<MemberRow>& rows, const QDate& today,
                   const ProgressStep& progress) {
    db::Connection& conn = dm.ADOConnection1;
    const QString todayText = today.toString(Qt::ISODate);
    QStringList columns;
    for (const QString& c : kImportColumns) columns << c;
    columns << QStringLiteral("会员生日") << kLossFlagHeading;
    // Fifteen placeholders: the thirteen import columns, then 会员生日 and the loss flag.
    const QString insert = QStringLiteral("insert into 会员卡信息(%1) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .arg(columns.join(QLatin1Char(',')));
    // Steps: one per row inserted and one per member normalised.
    const qsizetype added = qsizetype(rows.size());
    const qint64 total =
        added * 2 + qint64(conn.select(QStringLiteral("select count(*) from 会员卡信息")).number(0, 0));
    for (qsizetype i = 0; i < added; ++i) {
        if (progress && i % 1024 == 0 && !progress(i, total)) return false;
        const MemberRow& r = rows[size_t(i)];
        // Each row goes in as the normalisation below would leave it, so
        // that it only has older members to rewrite.
        std::array<QString, 13> v = r.values;
        // An empty birthday or issue date becomes today, the same value the normalisation loop
        // would write.
        if (v[kBirthday].isEmpty()) v[kBirthday] = todayText;
        if (v[kIssueDate].isEmpty()) v[kIssueDate] = todayText;
        db::Params params;
        for (int c = 0; c < 13; ++c) {
            // Points default to 0 when the cell was empty; any other empty value is stored as
            // NULL.
            if (c == kPoints)
                params.emplace_back(r.points.value_or(0.0));
            else if (!v[c].isEmpty())
                params.emplace_back(v[c]);
            else
                params.emplace_back(); // NULL
        }
        // readDate throws on a birthday it cannot read, and that aborts the whole import.
        params.emplace_back(monthDayKey(readDate(v[kBirthday])));
        // The verbal loss flag is stored as 1 or 0.
        params.emplace_back(qint64(r.verbalLoss ? 1 : 0));
        conn.exec(insert, params);
    }

    // Every member, old and new: the birthday as a date, its month-day key,
    // the issue date and the points filled in.
    const db::Result all = conn.select(QStringLiteral("select 会员卡号, 生日, 会员生日, 起用日期 from 会员卡信息"));
    for (qsizetype i = 0; i < all.rowCount(); ++i) {
        if (progress && i % 1024 == 0 && !progress(added + i, total)) return false;
        const QString card = all.text(i, 0);
        QString birth = all.text(i, 1);
        if (birth.isEmpty()) birth = todayText;
        const QString monthDay = monthDayKey(readDate(birth));
        QString start = all.text(i, 3);
        if (start.isEmpty()) start = todayText;
        // A member whose stored values already match is skipped, so only changed rows get an
        // update.
        if (birth == all.text(i, 1) && monthDay == all.text(i, 2) && start == all.text(i, 3)) continue;
        conn.exec(QStringLiteral("update 会员卡信息 set 生日=?,会员生日=?,起用日期=? where 会员卡号=?"),
                  {birth, monthDay, start, card});
    }
    // Points still null, those of older members included, become 0 in one statement.
    conn.exec(QStringLiteral("update 会员卡信息 set 积分=0 where 积分 is null"));
    // A final report at the total, so a progress display reaches its end.
    if (progress) progress(total, total);
    return true;
}

void writeSampleWorkbook(const QString& path) {
    // One value per entry of kImportHeadings, in the same order; the photo path is left empty.
    static const QStringList example = {QStringLiteral("000001"),
                                        QStringLiteral("普通卡"),
                                        QStringLiteral("张三"),
                                        QStringLiteral("男"),
                                        QStringLiteral("110101199003150011"),
                                        QStringLiteral("公历"),
                                        QStringLiteral("1990-03-15"),
                                        QStringLiteral("0"),
                                        QStringLiteral("北京市东城区"),
                                        QStringLiteral("010-12345678"),
                                        QStringLiteral("2024-01-01"),
                                        QStringLiteral("13800000000"),
                                        QString()};
    kit::ExportTable table;
    for (const QString& h : kImportHeadings) table.titles << h;
    table.rows = 1;
    // The sample holds a single row, and every cell is read from the example list by its column.
    table.cell = [](qsizetype, int col) { return example[col]; };
    kit::writeXlsFile(table, path);
}

} // namespace members
