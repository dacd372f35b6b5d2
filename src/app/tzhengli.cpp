/*
 * The screen lays out two red warning lines, a date row and the two buttons, and 确定 runs
 * clearHistory. clearHistory asks for confirmation, then has backupBefore save the database, then
 * runs the deletion under runWithProgress inside one transaction and reports how many rows went
 * from each table. A refusal, a failed backup or any outcome other than WorkOutcome::Done ends it
 * without the success message.
 */
#include "app/tzhengli.h"

#include "app/historystore.h"
#include "app/longwork.h"
#include "app/maintenance.h"

namespace app {

Tzhengli::Tzhengli(kit::Shell& shell, db::Connection& conn, QString home)
    : kit::Form(shell, QStringLiteral("Tzhengli"), QStringLiteral("数据整理"), Kind::Child),
      warningLine(*this, QStringLiteral("warningLine"), QStringLiteral("历史数据删除（请谨慎操作）")),
      backupLine(*this, QStringLiteral("backupLine"), QStringLiteral("删除前必须做数据库备份！")),
      cutOff(*this, QStringLiteral("cutOff")),
      okButton(*this, QStringLiteral("okButton"), QStringLiteral("确定")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      conn_(conn),
      home_(std::move(home)) {
    position = std::make_pair(310, 100);
    minimizeButton = true;
    const kit::Style warning{.color = QStringLiteral("red"), .bold = true, .pointSize = 16};
    warningLine.setStyle(warning);
    backupLine.setStyle(warning);
    layout().add(warningLine);
    layout().add(backupLine);
    layout()
        .box(kit::Box::Kind::Row)
        .text(QStringLiteral("删除"))
        .add(cutOff)
        .text(QStringLiteral("之前的历史流水数据"))
        .stretch();
    layout().box(kit::Box::Kind::Row).stretch().add(okButton).add(exitButton).stretch();
    // The picker opens on today, so pressing 确定 at once removes everything dated before today.
    cutOff.setDate(QDate::currentDate());
    okButton.onClick = [this] { clearHistory(); };
    exitButton.onClick = [this] { close(); };
}

void Tzhengli::clearHistory() {
    if (shell().message(QStringLiteral("确实删除历史记录？该操作不可恢复！"), QStringLiteral("删除历史记录"),
                        kit::Icon::Question, kit::Buttons::OkCancel) != kit::Answer::Ok)
        return;
    QString reason;
    // Nothing is deleted unless the backup succeeded; on failure reportBackupFailure shows the
    // reason and the method returns.
    if (!backupBefore(shell(), conn_, home_, QStringLiteral("历史数据清除前"), &reason))
        return reportBackupFailure(shell(), reason);
    // Rows of the chosen day itself stay.
    const QString day = cutOff.date().toString(QStringLiteral("yyyy-MM-dd"));
    QStringList removed; // "table: rows", said once the deletion is committed
    if (runWithProgress(*this, conn_, QStringLiteral("历史数据清除"), QStringLiteral("正在删除历史记录，请稍候……"), [&] {
            // Emptied at the start of the work so the list holds only the counts of this run of
            // the lambda.
            removed.clear();
            db::Transaction tx(conn_);
            for (const RowsRemoved& r : deleteHistoryBefore(conn_, day))
                removed << QStringLiteral("%1：%2 条").arg(r.table).arg(r.rows);
            // The commit comes only after deleteHistoryBefore has returned for every table, so the
            // message lists counts of a committed deletion.
            tx.commit();
        }) != WorkOutcome::Done)
        return;
    // Each counted table gives one line such as "table：12 条", joined by newlines under 删除成功！.
    shell().message(QStringLiteral("删除成功！\n%1").arg(removed.join(QLatin1Char('\n'))), QStringLiteral("提示"),
                    kit::Icon::Information);
}

} // namespace app
