/*
 * Imports member records from one or more worksheets of an .xls workbook in two stages. First a
 * dry run reads and checks every row and writes all problems into dryRunReport. Then, for 开始导入
 * only, the checked rows are imported inside one database transaction, and only when the dry run
 * passed. Both buttons go through pathChosen and sheetsToRead before dryRun. One progress bar of
 * 1,000 steps is split between the stages by phase, and changing the path or sheet name clears the
 * report so it matches the current file and sheet.
 */
#include "members/tdaoru.h"

#include "kit/shell.h"
#include "members/memberimport.h"

#include <QDir>
#include <memory>

namespace members {

namespace {

const QString kNotice = QStringLiteral("提示");
const QString kCaption = QStringLiteral("导入会员档案");

// Reports a phase of the work as the part [from, to] of a bar of 1,000 steps.
members::ProgressStep phase(kit::Progress& progress, qint64 from, qint64 to) {
    // The lambda holds progress by reference, so it must not be called after that Progress is
    // gone. Example: phase(progress, 300, 1000) at done 50 of total 200 steps to 300 + 700 * 50 /
    // 200 = 475. With total 0 it stays at from instead of dividing by zero. Whatever progress.step
    // returns is passed on to the caller.
    return [&progress, from, to](qint64 done, qint64 total) {
        return progress.step(from + (total > 0 ? (to - from) * done / total : 0), 1000);
    };
}
// The message names this many problems; the report lists them all.
constexpr int kProblemsInMessage = 10;

} // namespace

Tdaoru::Tdaoru(kit::Shell& shell, db::TDM1& dm, const QString& home)
    : kit::Form(shell, QStringLiteral("Tdaoru"), kCaption, Kind::Dialog),
      noteGroup(*this, QStringLiteral("noteGroup"), QStringLiteral("说明")),
      fileGroup(*this, QStringLiteral("fileGroup"), QStringLiteral("选择EXCEL文件")),
      filePath(*this, QStringLiteral("filePath")),
      chooseFileButton(*this, QStringLiteral("chooseFileButton"), QStringLiteral("...")),
      sheetName(*this, QStringLiteral("sheetName")),
      reportGroup(*this, QStringLiteral("reportGroup"), QStringLiteral("检查结果")),
      dryRunReport(*this, QStringLiteral("dryRunReport")),
      checkButton(*this, QStringLiteral("checkButton"), QStringLiteral("检查")),
      importButton(*this, QStringLiteral("importButton"), QStringLiteral("开始导入")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm) {
    noteGroup.content()
        .text(QStringLiteral("  1、可以从EXCEL文件中批量导入会员档案。"))
        .text(QStringLiteral("  2、EXCEL文件的格式请严格按照%1下的“会员档案.xls”文件的格式编辑，")
                  .arg(QDir::toNativeSeparators(home)))
        .text(QStringLiteral("否则格式不正确，无法导入。"));
    filePath.widthChars = 40;
    fileGroup.content().box(kit::Box::Kind::Row).add(filePath, QStringLiteral("文件路径")).add(chooseFileButton);
    fileGroup.content().box(kit::Box::Kind::Row).add(sheetName, QStringLiteral("工作表名称")).stretch();
    dryRunReport.setMultiLine(true);
    dryRunReport.setReadOnly(true);
    reportGroup.content().add(dryRunReport);
    layout().add(noteGroup).add(fileGroup).add(reportGroup);
    layout().box(kit::Box::Kind::Row).stretch().add(checkButton).add(importButton).add(exitButton).stretch();

    // Each showing starts afresh: no path, the default sheet1 and no report left from an earlier
    // run.
    onShow = [this] {
        filePath.clear();
        sheetName.setText(QStringLiteral("sheet1"));
        dryRunReport.clear();
        filePath.setFocus();
    };
    // A report is about the file and sheet it was made for.
    filePath.onChange = [this] { dryRunReport.clear(); };
    sheetName.onChange = [this] { dryRunReport.clear(); };
    filePath.onEnter = [this] { sheetName.setFocus(); };
    // Enter leads the operator from the path to the sheet name to the import button, so a
    // keyboard-only run imports without pressing 检查 first.
    sheetName.onEnter = [this] { importButton.setFocus(); };
    chooseFileButton.onClick = [this] { chooseFile(); };
    checkButton.onClick = [this] { checkOnly(); };
    importButton.onClick = [this] { startImport(); };
    exitButton.onClick = [this] { close(); };
}

void Tdaoru::chooseFile() {
    kit::FileDialog dialog;
    dialog.title = QStringLiteral("请选择相应的Excel文件");
    dialog.filters = {{QStringLiteral("Excel(*.xls)"), QStringLiteral("*.xls")}};
    if (const std::optional<kit::FileChoice> choice = shell().openFile(dialog)) filePath.setText(choice->path);
}

bool Tdaoru::pathChosen() {
    if (filePath.text().trimmed().isEmpty()) {
        shell().message(QStringLiteral("请正确选择相关EXCEL文件的路径！"), QStringLiteral("警告"), kit::Icon::Warning);
        filePath.setFocus();
        return false;
    }
    // Only a truly empty sheet name is replaced; unlike the path, a name of blanks is kept as
    // typed.
    if (sheetName.text().isEmpty()) sheetName.setText(QStringLiteral("sheet1"));
    return true;
}

void Tdaoru::checkOnly() {
    if (!pathChosen()) return;
    const QStringList sheets = sheetsToRead();
    const std::unique_ptr<kit::Progress> progress =
        shell().beginProgress(kCaption, QStringLiteral("正在检查EXCEL文件……"), true);
    // The check alone uses the whole bar. Its result is not needed here, because dryRun has
    // already written the report.
    dryRun(*progress, 1000, sheets);
}

QStringList Tdaoru::sheetsToRead() {
    const QStringList same = sheetsWithSameHeadings(filePath.text().trimmed());
    if (same.size() < 2) return {sheetName.text()};
    const QString question =
        QStringLiteral("工作簿的%1个工作表（%2）有相同的列标题，是导出时分成多个工作表的会员档案吗？\n"
                       "点击“是”检查并导入全部工作表，点击“否”只导入工作表“%3”。")
            .arg(same.size())
            .arg(same.join(QStringLiteral("、")), sheetName.text());
    if (shell().message(question, QStringLiteral("系统提示"), kit::Icon::Question, kit::Buttons::YesNo) ==
        kit::Answer::Yes)
        return same;
    return {sheetName.text()};
}

std::optional<Tdaoru::Checked> Tdaoru::dryRun(kit::Progress& progress, qint64 upTo, const QStringList& sheets) {
    // Reading and checking write nothing: the operator may stop them.
    MemberSheet sheet = readMemberSheets(filePath.text().trimmed(), sheets, phase(progress, 0, upTo / 2));
    // Reading fills the first half of the given range and checking the second; with upTo 300 that
    // is steps 0 to 150 and 150 to 300. Checking is skipped once reading was cancelled.
    if (!sheet.cancelled) checkAgainstMembers(sheet, dm_, phase(progress, upTo / 2, upTo));
    if (sheet.cancelled) {
        dryRunReport.setText(QStringLiteral("检查已取消，没有导入任何会员。"));
        return std::nullopt;
    }
    Checked checked;
    // The sheet passes only with no problem at all. The rows are still returned when it fails, but
    // startImport then imports none of them.
    checked.ok = sheet.problems.isEmpty();
    if (checked.ok)
        dryRunReport.setText(QStringLiteral("检查通过，可以导入%1个会员。").arg(sheet.rows.size()));
    else
        dryRunReport.setText(QStringLiteral("发现%1处错误，请修改EXCEL文件后重新导入：\n%2")
                                 .arg(sheet.problems.size())
                                 .arg(sheet.problems.join(QLatin1Char('\n'))));
    checked.rows = std::move(sheet.rows);
    return checked;
}

void Tdaoru::startImport() {
    if (!pathChosen()) return;
    const QStringList sheets = sheetsToRead();
    // One progress for the check and the import; the operator may cancel
    // either, and a cancelled import is rolled back whole.
    std::unique_ptr<kit::Progress> progress =
        shell().beginProgress(kCaption, QStringLiteral("正在导入会员档案……"), true);
    // The check gets steps 0 to 300 of the bar, and importMembers gets the remaining 300 to 1,000.
    constexpr qint64 kChecked = 300;
    std::optional<Checked> checked = dryRun(*progress, kChecked, sheets);
    // A cancelled check has already put its notice in the report.
    if (!checked) return;
    if (!checked->ok) {
        progress.reset();
        QStringList lines = dryRunReport.text().split(QLatin1Char('\n'));
        // The message copies the report's heading line plus at most ten problem lines. Example: 25
        // problems give 26 report lines, so 11 are shown, followed by the pointer to the full
        // report. Three problems give 4 lines, all shown, with no pointer.
        const qsizetype shown = std::min<qsizetype>(lines.size(), kProblemsInMessage + 1);
        QString text =
            QStringLiteral("EXCEL文件有错误，没有导入任何会员！\n") + lines.mid(0, shown).join(QLatin1Char('\n'));
        if (lines.size() > shown) text += QStringLiteral("\n……（全部错误见“检查结果”）");
        shell().message(text, kNotice, kit::Icon::Error);
        filePath.setFocus();
        return;
    }
    bool finished = false;
    const bool saved = attempt([&] {
        try {
            db::Transaction tx(dm_.ADOConnection1);
            finished = importMembers(dm_, checked->rows, QDate::currentDate(), phase(*progress, kChecked, 1000));
            // The transaction is committed only when importMembers ran to the end; after a cancel
            // it leaves scope without a commit.
            if (finished) tx.commit();
        } catch (...) {
            progress.reset(); // rolled back; the error's message comes next, alone
            throw;
        }
    });
    progress.reset();
    // After a failed save the dialog stays open with its fields unchanged.
    if (!saved) return;
    // finished stays false when importMembers stopped on a cancel, so the report says so in place
    // of the passed check.
    if (!finished) {
        dryRunReport.setText(QStringLiteral("导入已取消，没有导入任何会员。"));
        filePath.setFocus();
        return;
    }
    shell().message(QStringLiteral("从EXCEL批量导入会员档案成功!"), kNotice, kit::Icon::Information);
    // Reopening ADOQuery5 with its last statement lets a member list that shares it show the new
    // members. A query never given a statement is left alone.
    if (!dm_.ADOQuery5.sql().isEmpty()) dm_.ADOQuery5.open();
    close();
}

} // namespace members
