#pragma once
// Reading the members of a worksheet of an Excel 97-2003 workbook, the dry
// run that finds every problem of the sheet at once, and the import itself.
// The import dialog uses these; the benchmark and the tests call them too.

#include "db/dm1.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace members {

// The thirteen headings of the first sheet row, in the order of kImportColumns.
extern const std::array<QString, 13> kImportHeadings;
// The member column each heading fills (照片路径 fills 照片).
extern const std::array<QString, 13> kImportColumns;
// An optional heading: the verbal loss flag as the member list exports it
// ("是" or "否"), so that a card blocked before stays blocked. The member
// overview titles the column "口头挂失", read the same.
extern const QString kLossFlagHeading;

// A cell longer than this is refused with its row: no member field is that
// long, so such a cell is a mistake of the sheet (a note pasted into the
// wrong column), better fixed there than stored.
constexpr int kMaxCellLength = 255;

struct MemberRow {
    QString sheet;                  // the worksheet when several are read; empty for one
    int sheetRow = 0;               // 1-based, as a spreadsheet numbers it
    std::array<QString, 13> values; // as read; card number, dates and points trimmed
    std::optional<double> points;   // nothing when the cell is empty
    bool verbalLoss = false;        // the optional 口头挂失标志 column
};

// Where a row stands, for a problem: "第5行", or "工作表“Sheet2”第5行" when
// several worksheets are read.
QString rowName(const MemberRow& row);

struct MemberSheet {
    std::vector<MemberRow> rows; // rows with a card number, sheet order
    QStringList problems;        // each names its sheet row; empty: importable
    bool cancelled = false;      // the operator stopped the reading or the check
};

// Called now and then with how far a long piece of work has come; returns
// false when the operator asks to stop.
using ProgressStep = std::function<bool(qint64 done, qint64 total)>;

// Reads the named worksheet (compared without regard to case; empty names
// "sheet1"). Never throws for a bad file: a file that is no workbook, a
// missing sheet or heading, an unreadable date or number, a cell too long,
// a card number the member dialogs would refuse are problems. Reading is done from a reader of our own that checks every
// length in the file, so a damaged workbook is a problem, never a crash.
MemberSheet readMemberSheet(const QString& path, const QString& sheetName, const ProgressStep& progress = {});
// The same over several worksheets, read as one list whose problems name the
// worksheet of each row.
MemberSheet readMemberSheets(const QString& path, const QStringList& sheetNames, const ProgressStep& progress = {});

// The names of the workbook's worksheets when it has several and every one
// of them holds the same first row, the import's headings among them, as the
// member list's export writes a list longer than one worksheet; otherwise
// none. Reads the first rows alone; a file that cannot be read has none.
QStringList sheetsWithSameHeadings(const QString& path);

// Adds the problems the database sees: a card number repeated in the sheet,
// already a member's or replaced by a formal loss report (旧卡号). Each
// lookup uses an index on the card number.
void checkAgainstMembers(MemberSheet& sheet, db::TDM1& dm, const ProgressStep& progress = {});

// Inserts the rows and normalises every member (生日, 会员生日, 起用日期,
// 积分). Runs inside the caller's transaction; throws on any error. Returns
// false when the operator stopped it: the caller then rolls back.
bool importMembers(db::TDM1& dm, const std::vector<MemberRow>& rows, const QDate& today,
                   const ProgressStep& progress = {});

// Writes the sample workbook with the headings and one example member.
void writeSampleWorkbook(const QString& path);

} // namespace members
