#pragma once
// The member import dialog: reads the members of a worksheet of an Excel
// 97-2003 workbook, checks the whole sheet first (the dry run) and adds them
// all in one transaction, or none when the sheet has a problem.

#include "db/dm1.h"
#include "kit/controls.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "kit/shell.h"
#include "members/memberimport.h"

#include <optional>
#include <vector>

namespace members {

class Tdaoru : public kit::Form {
public:
    // home: the program's home folder, where the sample workbook lies.
    Tdaoru(kit::Shell& shell, db::TDM1& dm, const QString& home);

    kit::GroupBox noteGroup;      // 说明
    kit::GroupBox fileGroup;      // 选择EXCEL文件
    kit::Edit filePath;           // 文件路径
    kit::Button chooseFileButton; // "..."
    kit::Edit sheetName;          // 工作表名称
    kit::GroupBox reportGroup;    // 检查结果
    kit::Edit dryRunReport;       // every problem of the sheet, one a line
    kit::Button checkButton;      // 检查 (the dry run)
    kit::Button importButton;     // 开始导入
    kit::Button exitButton;       // 退出

private:
    void chooseFile();
    // Refuses a path of blanks; an empty sheet name becomes sheet1.
    bool pathChosen();
    // The dry run alone (检查).
    void checkOnly();
    // Reads and checks the sheet, reporting on the progress up to the step
    // upTo of 1,000, and shows the report; nothing when the operator cancelled.
    struct Checked {
        bool ok = false;
        std::vector<MemberRow> rows;
    };
    std::optional<Checked> dryRun(kit::Progress& progress, qint64 upTo, const QStringList& sheets);
    // The worksheet named, or every worksheet when they all carry the same
    // headings (a long list the program exported) and the operator says so.
    QStringList sheetsToRead();
    void startImport();

    db::TDM1& dm_;
};

} // namespace members
