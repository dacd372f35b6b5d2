// The open member list exported as a workbook against the same list as
// comma-separated text, the floor of any export (the same rows and texts,
// written with the least work a file format allows).
//   export_bench [members] [home folder to keep or reuse] [runs]
// Defaults: 200000 members, a temporary home, 3 runs (best of them).

#include "home_generator.h"
#include "result_export.h"
#include "timing.h"

#include "db/dm1.h"
#include "db/query.h"
#include "db/schema.h"
#include "kit/export.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::HomeSize size;
    size.members = argc > 1 ? std::atoi(argv[1]) : 200000;
    size.historyRows = 0;
    QTemporaryDir temporary;
    const QString home = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QDir().mkpath(home);

    const bool fresh = db::createInstallationIfMissing(home);
    db::TDM1 dm;
    dm.openDatabase(home);
    if (fresh) bench::generateHome(dm.ADOConnection1, size);

    db::Query& list = dm.ADOQuery5;
    list.openWith(QStringLiteral("select * from 会员卡信息"));
    list.fetchAll();
    const db::Result& all = list.result();
    const kit::ExportTable table = bench::exportTableOf(all);
    const QString exported = QDir(home).filePath(QStringLiteral("backup/bench-export"));
    const double xls = bench::bestMs(runs, [&] { kit::writeExportFile(kit::ExportFormat::Xls, table, exported + ".xls"); });
    const double csv = bench::bestMs(runs, [&] { kit::writeExportFile(kit::ExportFormat::Csv, table, exported + ".csv"); });
    std::printf("%lld rows: XLS %.0f ms (%.0f MB), CSV %.0f ms (%.0f MB), %.2f×\n", static_cast<long long>(table.rows),
                xls, QFileInfo(exported + ".xls").size() / 1048576.0, csv,
                QFileInfo(exported + ".csv").size() / 1048576.0, xls / csv);
    QFile::remove(exported + ".xls");
    QFile::remove(exported + ".csv");
    return 0;
}
