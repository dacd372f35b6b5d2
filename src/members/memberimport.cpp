#include "members/memberimport.h"

#include "db/numtext.h"
#include "kit/export.h"
#include "members/birthday.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <freexl.h>

namespace members {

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

namespace {

constexpr int kCard = 0, kBirthday = 6, kPoints = 7, kIssueDate = 10;

// Closes the workbook however the reading ends.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle) freexl_close(handle);
    }
};

enum class Cell { Empty, Text, Number, Date };

struct CellText {
    Cell kind = Cell::Empty;
    QString text;
};

CellText readCell(const void* h, unsigned row, unsigned short col) {
    FreeXL_CellValue v;
    if (freexl_get_cell_value(h, row, col, &v) != FREEXL_OK) return {};
    switch (v.type) {
    case FREEXL_CELL_INT:
        return {Cell::Number, QString::number(v.value.int_value)};
    case FREEXL_CELL_DOUBLE:
        return {Cell::Number, QString::number(v.value.double_value, 'g', 15)};
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return {Cell::Text, QString::fromUtf8(v.value.text_value)};
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        return {Cell::Date, QString::fromUtf8(v.value.text_value).left(10)};
    case FREEXL_CELL_TIME:
        return {Cell::Text, QString::fromUtf8(v.value.text_value)};
    default:
        return {};
    }
}

// "2024-3-15", "2024/03/15" or a date cell, as yyyy-MM-dd; nothing when it
// names no day.
std::optional<QString> dateText(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid() || d.year() < 1) return std::nullopt;
    return d.toString(Qt::ISODate);
}

QString rowProblem(int row, const QString& what) { return QStringLiteral("第%1行：%2").arg(row).arg(what); }

} // namespace

MemberSheet readMemberSheet(const QString& path, const QString& sheetName,
                            const std::function<void(qsizetype, qsizetype)>& progress) {
    MemberSheet sheet;
    const QString wanted = sheetName.trimmed().isEmpty() ? QStringLiteral("sheet1") : sheetName.trimmed();
    Workbook book;
    if (!QFile::exists(path)) {
        sheet.problems << QStringLiteral("文件“%1”不存在！").arg(path);
        return sheet;
    }
    if (freexl_open(QFile::encodeName(path).constData(), &book.handle) != FREEXL_OK || !book.handle) {
        sheet.problems << QStringLiteral("“%1”不是Excel 97-2003工作簿（.xls），或文件已损坏！").arg(path);
        return sheet;
    }
    unsigned count = 0;
    freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &count);
    int found = -1;
    for (unsigned s = 0; s < count && found < 0; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle, (unsigned short)s, &name) == FREEXL_OK && name &&
            QString::fromUtf8(name).compare(wanted, Qt::CaseInsensitive) == 0)
            found = int(s);
    }
    if (found < 0) {
        sheet.problems << QStringLiteral("工作簿中没有名为“%1”的工作表！").arg(wanted);
        return sheet;
    }
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(book.handle, (unsigned short)found) != FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK) {
        sheet.problems << QStringLiteral("无法读取工作表“%1”！").arg(wanted);
        return sheet;
    }

    // A text spread over three or more records (thousands of characters)
    // makes FreeXL lose the whole sheet: it reports no rows at all.
    if (rows == 0) {
        sheet.problems << QStringLiteral("工作表“%1”没有内容，或含有过长而无法读取的文字！").arg(wanted);
        return sheet;
    }
    // Where each heading stands in the first row.
    std::array<int, 13> at;
    at.fill(-1);
    for (unsigned short c = 0; rows > 0 && c < cols; ++c) {
        const QString heading = readCell(book.handle, 0, c).text.trimmed();
        for (int i = 0; i < 13; ++i)
            if (at[i] < 0 && heading == kImportHeadings[i]) at[i] = c;
    }
    QStringList missing;
    for (int i = 0; i < 13; ++i)
        if (at[i] < 0) missing << kImportHeadings[i];
    if (!missing.isEmpty()) {
        sheet.problems << QStringLiteral("第1行缺少列标题：%1").arg(missing.join(QStringLiteral("、")));
        return sheet;
    }

    for (unsigned r = 1; r < rows; ++r) {
        if (progress && r % 1024 == 0) progress(r, rows);
        const int sheetRow = int(r) + 1;
        MemberRow row;
        row.sheetRow = sheetRow;
        std::array<CellText, 13> cells;
        for (int i = 0; i < 13; ++i) cells[i] = readCell(book.handle, r, (unsigned short)at[i]);
        // Rows without a card number are skipped whatever else they hold.
        if (cells[kCard].text.isEmpty()) continue;
        for (int i = 0; i < 13; ++i) {
            if (cells[i].text.size() <= kMaxCellLength) continue;
            sheet.problems << rowProblem(
                sheetRow, QStringLiteral("“%1”超过%2个字符").arg(kImportHeadings[i]).arg(kMaxCellLength));
            cells[i].text.clear();
        }
        for (int i = 0; i < 13; ++i) row.values[i] = cells[i].text;
        for (const int i : {kBirthday, kIssueDate}) {
            const QString t = row.values[i].trimmed();
            if (t.isEmpty()) {
                row.values[i].clear();
                continue;
            }
            if (const std::optional<QString> d = dateText(t))
                row.values[i] = *d;
            else
                sheet.problems << rowProblem(sheetRow, QStringLiteral("%1“%2”不是日期").arg(kImportHeadings[i], t));
        }
        const QString p = row.values[kPoints].trimmed();
        if (!p.isEmpty()) {
            row.points = db::parseNumber(p);
            if (row.points)
                row.points = db::shownValue(*row.points);
            else
                sheet.problems << rowProblem(sheetRow, QStringLiteral("积分“%1”不是数字").arg(p));
        }
        sheet.rows.push_back(std::move(row));
    }
    if (progress) progress(rows, rows);
    return sheet;
}

void checkAgainstMembers(MemberSheet& sheet, db::TDM1& dm) {
    QHash<QString, QList<int>> rowsOf;
    QStringList order;
    for (const MemberRow& r : sheet.rows) {
        QList<int>& list = rowsOf[r.values[kCard]];
        if (list.isEmpty()) order << r.values[kCard];
        list << r.sheetRow;
    }
    for (const QString& card : order) {
        const QList<int>& list = rowsOf[card];
        QStringList numbers;
        for (int n : list) numbers << QString::number(n);
        if (list.size() > 1)
            sheet.problems
                << QStringLiteral("第%1行：会员卡号“%2”在表中重复").arg(numbers.join(QStringLiteral("、")), card);
        const db::Result found =
            dm.ADOConnection1.select(QStringLiteral("select 会员卡号 from 会员卡信息 where 会员卡号=?"), {card});
        if (found.rowCount() > 0)
            sheet.problems
                << QStringLiteral("第%1行：会员卡号“%2”已经存在").arg(numbers.join(QStringLiteral("、")), card);
    }
}

void importMembers(db::TDM1& dm, const std::vector<MemberRow>& rows, const QDate& today,
                   const std::function<void(qsizetype, qsizetype)>& progress) {
    db::Connection& conn = dm.ADOConnection1;
    QStringList columns;
    for (const QString& c : kImportColumns) columns << c;
    const QString insert = QStringLiteral("insert into 会员卡信息(%1) values(?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .arg(columns.join(QLatin1Char(',')));
    const qsizetype total = qsizetype(rows.size());
    for (qsizetype i = 0; i < total; ++i) {
        if (progress && i % 1024 == 0) progress(i, total);
        const MemberRow& r = rows[size_t(i)];
        db::Params params;
        for (int c = 0; c < 13; ++c) {
            if (c == kPoints)
                params.push_back(r.points ? db::Value(*r.points) : db::Value());
            else
                params.push_back(r.values[c].isEmpty() ? db::Value() : db::Value(r.values[c]));
        }
        conn.exec(insert, params);
    }

    // Every member, old and new: the birthday as a date, its month-day key,
    // the issue date and the points filled in.
    const QString todayText = today.toString(Qt::ISODate);
    const db::Result all = conn.select(QStringLiteral("select 会员卡号, 生日, 会员生日, 起用日期 from 会员卡信息"));
    for (qsizetype i = 0; i < all.rowCount(); ++i) {
        const QString card = all.text(i, 0);
        QString birth = all.text(i, 1);
        if (birth.isEmpty()) birth = todayText;
        const QString monthDay = monthDayKey(readDate(birth));
        QString start = all.text(i, 3);
        if (start.isEmpty()) start = todayText;
        if (birth == all.text(i, 1) && monthDay == all.text(i, 2) && start == all.text(i, 3)) continue;
        conn.exec(QStringLiteral("update 会员卡信息 set 生日=?,会员生日=?,起用日期=? where 会员卡号=?"),
                  {birth, monthDay, start, card});
    }
    conn.exec(QStringLiteral("update 会员卡信息 set 积分=0 where 积分 is null"));
    if (progress) progress(total, total);
}

void writeSampleWorkbook(const QString& path) {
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
    table.cell = [](qsizetype, int col) { return example[col]; };
    kit::writeXlsFile(table, path);
}

} // namespace members
