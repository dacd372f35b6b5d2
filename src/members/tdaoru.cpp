#include "members/tdaoru.h"

#include "kit/shell.h"
#include "members/memberimport.h"

namespace members {

namespace {

const QString kNotice = QStringLiteral("提示");
// The message names this many problems; the report lists them all.
constexpr int kProblemsInMessage = 10;

} // namespace

Tdaoru::Tdaoru(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Tdaoru"), QStringLiteral("导入会员档案"), Kind::Dialog),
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
        .text(QStringLiteral("  2、EXCEL文件的格式请严格按照软件安装目录下的“会员档案.xls”文件的格式编辑，"))
        .text(QStringLiteral("否则格式不正确，无法导入。"));
    filePath.widthChars = 40;
    fileGroup.content().box(kit::Box::Kind::Row).add(filePath, QStringLiteral("文件路径")).add(chooseFileButton);
    fileGroup.content().box(kit::Box::Kind::Row).add(sheetName, QStringLiteral("工作表名称")).stretch();
    dryRunReport.setMultiLine(true);
    dryRunReport.setReadOnly(true);
    reportGroup.content().add(dryRunReport);
    layout().add(noteGroup).add(fileGroup).add(reportGroup);
    layout().box(kit::Box::Kind::Row).stretch().add(checkButton).add(importButton).add(exitButton).stretch();

    onShow = [this] {
        filePath.clear();
        sheetName.setText(QStringLiteral("sheet1"));
        dryRunReport.clear();
        filePath.setFocus();
    };
    filePath.onEnter = [this] { sheetName.setFocus(); };
    sheetName.onEnter = [this] { importButton.setFocus(); };
    chooseFileButton.onClick = [this] { chooseFile(); };
    checkButton.onClick = [this] { dryRun(); };
    importButton.onClick = [this] { startImport(); };
    exitButton.onClick = [this] { close(); };
}

void Tdaoru::chooseFile() {
    kit::FileDialog dialog;
    dialog.title = QStringLiteral("请选择相应的Excel文件");
    dialog.filters = {{QStringLiteral("Excel(*.xls)"), QStringLiteral("*.xls")}};
    if (const std::optional<kit::FileChoice> choice = shell().openFile(dialog)) filePath.setText(choice->path);
}

std::optional<Tdaoru::Checked> Tdaoru::dryRun() {
    const QString path = filePath.text().trimmed();
    if (path.isEmpty()) {
        shell().message(QStringLiteral("请正确选择相关EXCEL文件的路径！"), QStringLiteral("警告"), kit::Icon::Warning);
        filePath.setFocus();
        return std::nullopt;
    }
    if (sheetName.text().isEmpty()) sheetName.setText(QStringLiteral("sheet1"));
    MemberSheet sheet = readMemberSheet(path, sheetName.text());
    checkAgainstMembers(sheet, dm_);
    Checked checked;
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
    std::optional<Checked> checked = dryRun();
    if (!checked) return;
    if (!checked->ok) {
        QStringList lines = dryRunReport.text().split(QLatin1Char('\n'));
        const qsizetype shown = std::min<qsizetype>(lines.size(), kProblemsInMessage + 1);
        QString text =
            QStringLiteral("EXCEL文件有错误，没有导入任何会员！\n") + lines.mid(0, shown).join(QLatin1Char('\n'));
        if (lines.size() > shown) text += QStringLiteral("\n……（全部错误见“检查结果”）");
        shell().message(text, kNotice, kit::Icon::Error);
        filePath.setFocus();
        return;
    }
    if (!attempt([&] {
            db::Transaction tx(dm_.ADOConnection1);
            importMembers(dm_, checked->rows, QDate::currentDate());
            tx.commit();
        }))
        return;
    shell().message(QStringLiteral("从EXCEL批量导入会员档案成功!"), kNotice, kit::Icon::Information);
    if (!dm_.ADOQuery5.sql().isEmpty()) dm_.ADOQuery5.open();
    close();
}

} // namespace members
