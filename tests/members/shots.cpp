// Saves pictures of the category screen, the modify dialog, the rules dialog,
// the cash ratio dialog, the member dialogs and the member lists as the Qt
// layer draws them, to look at by eye.
// Usage: members_shots [folder]   (default /tmp/shots); runs offscreen.

#include "kit/export.h"
#include "members/memberimport.h"
#include "members/tcanshu.h"
#include "members/tdaoru.h"
#include "members_env.h"
#include "shots_app.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

namespace {

using testing_support::ShotsApp;
// Passes through to ShotsApp::shoot. The boolean result is folded into ok, so a single failed
// picture makes main return 1.
bool shoot(kit::Form& form, const QString& path) { return ShotsApp::shoot(form, path); }

} // namespace

int main(int argc, char** argv) {
    // ShotsApp supplies the output folder, taken from the first argument or the default named in
    // the usage line.
    testing_support::ShotsApp app(argc, argv);
    const QString& folder = app.folder();
    bool ok = true;

    MembersEnv env;
    // Automatic category change is turned on, so the rules dialog and the category screen show
    // that state in their pictures.
    env.setAutomatic(true);
    // The four categories carry increasing bounds and falling ratios. The trailing flags are
    // passed only for the first two.
    env.addCategory(QStringLiteral("普通卡"), 0, 999, 10, false, false);
    env.addCategory(QStringLiteral("银卡"), 1000, 4999, 8, true, false);
    env.addCategory(QStringLiteral("金卡"), 5000, 19999, 5);
    env.addCategory(QStringLiteral("钻石卡"), 20000, 999999, 2.5);

    members::Tleibie& list = env.openCategories();
    // Text is typed into the category screen before its picture is taken, so the picture shows a
    // filled entry field.
    list.typeText(QStringLiteral("白金卡"));
    ok &= shoot(list, folder + QStringLiteral("/categories.png"));

    // Row 2 is selected first, because the modify button acts on the selected category.
    list.categoryGrid.selectRow(2);
    // Each picture of a modal dialog is taken from a queued script. The script has to be queued
    // before the click that shows the dialog.
    env.shell.modalScripts.push_back(
        [&](kit::Form& d) { ok &= shoot(d, folder + QStringLiteral("/category-modify.png")); });
    list.modifyButton.click();

    env.shell.modalScripts.push_back([&](kit::Form& d) { ok &= shoot(d, folder + QStringLiteral("/rules.png")); });
    env.main().menuItem(QStringLiteral("会员卡管理"), QStringLiteral("会员卡类别自动升级/积分规则设置"))->click();

    env.shell.modalScripts.push_back([&](kit::Form& d) { ok &= shoot(d, folder + QStringLiteral("/cash-ratio.png")); });
    // The cash ratio dialog is shown straight from the program's kept instance, not through a
    // menu.
    env.shell.showModal(*env.program.kept<members::Txianjinbili>());

    // A few members, one with a picture.
    const QString photo = env.home.file(QStringLiteral("image/001.jpg"));
    // Only the first member gets the photo path. Its other fields fill the member dialogs with
    // typical values.
    env.addMember({.card = QStringLiteral("8800001"),
                   .name = QStringLiteral("张伟"),
                   .points = 1280.5,
                   .idNumber = QStringLiteral("110105198503151234"),
                   .address = QStringLiteral("北京市朝阳区建国路88号"),
                   .birthdayType = QStringLiteral("公历"),
                   .birthday = QStringLiteral("1985-03-15"),
                   .photo = photo});
    env.addMember({.card = QStringLiteral("8800002"),
                   .name = QStringLiteral("李娜"),
                   .category = QStringLiteral("银卡"),
                   .points = 3560,
                   .startDate = QStringLiteral("2026-02-14"),
                   .address = QStringLiteral("上海市黄浦区南京东路1号")});
    env.addMember({.card = QStringLiteral("8800003"),
                   .name = QStringLiteral("王芳"),
                   .category = QStringLiteral("钻石卡"),
                   .points = 25000,
                   .startDate = QStringLiteral("2025-11-30")});
    // The apostrophe in this name shows how quoted text is drawn in the list.
    env.addMember({.card = QStringLiteral("8800004"),
                   .name = QStringLiteral("O'Neil"),
                   .category = QStringLiteral("普通卡"),
                   .points = 99.5});

    members::Txinhuiyuan& memberList = env.openMemberList();
    // Row 1 is selected so the list picture shows a highlighted row.
    memberList.memberGrid.selectRow(1);
    ok &= shoot(memberList, folder + QStringLiteral("/member-list.png"));

    // The queued file choice answers the picture button pressed inside the add dialog below.
    env.shell.fileChoices.push_back(kit::FileChoice{photo});
    env.inAddDialog(memberList, [&](members::Txinzenghuiyuan& d) {
        // Each "\r" moves from one field to the next, so the typed texts fill the fields in tab
        // order.
        d.typeText(QStringLiteral("8800005\r"));
        d.category.choose(2);
        d.typeText(QStringLiteral("赵敏\r"));
        d.sex.choose(1);
        d.typeText(QStringLiteral("110105199208203021\r"));
        d.choosePictureButton.click();
        d.openingPoints.setText(QStringLiteral("100"));
        ok &= shoot(d, folder + QStringLiteral("/member-add.png"));
    });

    // Row 0 is selected before opening, because the modify dialog edits the selected member.
    memberList.memberGrid.selectRow(0);
    env.inModifyDialog(
        memberList, [&](members::Txiugaihuiyuan& d) { ok &= shoot(d, folder + QStringLiteral("/member-modify.png")); });

    members::Tquanbuhuiyuan& overview = env.openOverview();
    ok &= shoot(overview, folder + QStringLiteral("/member-overview.png"));

    // The import dialog after a dry run of a workbook with problems.
    const QString workbook = env.home.file(QStringLiteral("members.xls"));
    kit::ExportTable table;
    // The workbook's titles are kImportHeadings, and each data row fills as many of those columns
    // as it lists.
    for (const QString& h : members::kImportHeadings) table.titles << h;
    // The rows give the import dry run something to report: a card already on file, the date
    // 1990-02-30, the text 一百 where a number goes, and the card 9900003 listed twice.
    const QList<QStringList> rows = {{"8800001", "金卡", "张伟"},
                                     {"9900001", "金卡", "孙丽", "女", "", "公历", "1990-02-30"},
                                     {"9900002", "银卡", "周杰", "男", "", "无", "", "一百"},
                                     {"9900003", "金卡", "吴刚"},
                                     {"9900003", "金卡", "郑洁"}};
    table.rows = rows.size();
    // Cells past a row's last value read as empty, so short rows need no padding.
    table.cell = [&rows](qsizetype r, int c) { return c < rows[r].size() ? rows[r][c] : QString(); };
    kit::writeXlsFile(table, workbook);
    env.shell.modalScripts.push_back([&](kit::Form& f) {
        // A dynamic_cast is used, so a form of any other type throws std::bad_cast rather than
        // being misread.
        auto& d = dynamic_cast<members::Tdaoru&>(f);
        d.filePath.setText(workbook);
        // Runs the check alone, before any import, and takes the picture of what the check shows.
        d.checkButton.click();
        ok &= shoot(d, folder + QStringLiteral("/member-import-dry-run.png"));
    });
    memberList.importButton.click();
    return ok ? 0 : 1;
}
