// The member import at its largest: a full worksheet of 65,536 rows (the
// headings and 65,535 members) written by our own workbook writer, read,
// checked (the dry run) and imported in one transaction into a database that
// already holds members, which the import normalises as well.
//   member_import_bench [existing members]   (default 100000)

#include "db/dm1.h"
#include "db/schema.h"
#include "kit/export.h"
#include "members/memberimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Existing card numbers start with 8 and the sheet's start with 9, so no sheet row collides
    // with a member already held.
    const int existing = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir home;
    db::createInstallationIfMissing(home.path());
    db::TDM1 dm;
    dm.openDatabase(home.path());
    {
        db::Transaction tx(dm.ADOConnection1);
        // There is one exec per member inside a single transaction. Only the card number is bound;
        // the other listed columns take the literal values.
        for (int i = 0; i < existing; ++i)
            dm.ADOConnection1.exec(QStringLiteral("insert into 会员卡信息 (会员卡号, 生日, 会员生日, 积分, 起用日期) "
                                                  "values (?, '1990-03-07', '3-7', 1, '2025-01-02')"),
                                   {QStringLiteral("8%1").arg(i, 9, 10, QLatin1Char('0'))});
        tx.commit();
    }

    const QString path = home.filePath(QStringLiteral("members.xls"));
    kit::ExportTable table;
    for (const QString& h : members::kImportHeadings) table.titles << h;
    // 65,535 member rows plus the heading row make the 65,536 sheet rows the message reports.
    table.rows = 65535;
    table.cell = [](qsizetype row, int col) -> QString {
        switch (col) {
        case 0:
            return QStringLiteral("9%1").arg(row, 9, 10, QLatin1Char('0'));
        case 1:
            return QStringLiteral("金卡");
        case 2:
            return QStringLiteral("会员%1").arg(row);
        case 6:
            // A third of the rows (row % 3 == 0) leave this column empty. The rest give unpadded
            // dates; row 7, for example, gives "1985-8-8".
            return row % 3 ? QStringLiteral("1985-%1-%2").arg(row % 12 + 1).arg(row % 28 + 1) : QString();
        case 7:
            // Rows divisible by 5 stay empty; row 1234 gives "234".
            return row % 5 ? QString::number(row % 1000) : QString();
        case 10:
            return QStringLiteral("2024-01-02");
        default:
            return QString();
        }
    };
    QElapsedTimer t;
    t.start();
    kit::writeXlsFile(table, path);
    std::printf("wrote a workbook of 65,536 sheet rows in %.0f ms\n", t.nsecsElapsed() / 1e6);

    // The timer is restarted before each phase, so reading, checking and importing are timed
    // separately.
    t.restart();
    members::MemberSheet sheet = members::readMemberSheet(path, QStringLiteral("sheet1"));
    const double read = t.nsecsElapsed() / 1e6;
    t.restart();
    members::checkAgainstMembers(sheet, dm);
    const double check = t.nsecsElapsed() / 1e6;
    // The dry run collects problems in sheet.problems. Any problem ends the run with exit code 1
    // before anything is imported.
    if (!sheet.problems.isEmpty()) {
        std::printf("unexpected problems: %s\n", qPrintable(sheet.problems.first()));
        return 1;
    }
    t.restart();
    {
        db::Transaction tx(dm.ADOConnection1);
        // The import runs inside this transaction and is committed only once importMembers
        // returns.
        members::importMembers(dm, sheet.rows, QDate::currentDate());
        tx.commit();
    }
    const double import = t.nsecsElapsed() / 1e6;
    std::printf(
        "read %zu rows in %.0f ms, dry run against %d members in %.0f ms, import and normalisation in %.0f ms\n",
        sheet.rows.size(), read, existing, check, import);
    return 0;
}
