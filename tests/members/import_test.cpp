// The member import dialog: reading a worksheet, the dry run that names
// every problem with its sheet row, the all-or-nothing import and the
// normalisation of every member afterwards.

#include "kit/export.h"
#include "members/birthday.h"
#include "members/memberimport.h"
#include "members/tdaoru.h"
#include "member_sample.h"
#include "members_env.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using kit::Icon;

namespace {

const QStringList kHeadings = {"会员卡号", "卡类别", "会员姓名", "性别",     "身份证号", "生日类型", "生日",
                               "积分",     "地址",   "固定电话", "起用日期", "手机",     "照片路径"};

// A sheet row by the cells that matter here; the rest stay empty.
struct SheetRow {
    QString card, category = "金卡", name, birthday, points, issueDate;
};

QStringList cells(const SheetRow& r) {
    return {r.card, r.category, r.name, "男", "", "公历", r.birthday, r.points, "", "", r.issueDate, "", ""};
}

struct ImportEnv : MembersEnv {
    // A workbook written by our own writer; its sheet is "Sheet1".
    QString workbook(const std::vector<SheetRow>& rows, QStringList headings = kHeadings) {
        QList<QStringList> table;
        for (const SheetRow& r : rows) table << cells(r);
        return rawWorkbook(headings, table);
    }
    QString rawWorkbook(const QStringList& headings, const QList<QStringList>& table) {
        const QString path = home.path() + "/import.xls";
        kit::ExportTable t;
        t.titles = headings;
        t.rows = table.size();
        t.cell = [table](qsizetype r, int c) { return c < table[r].size() ? table[r][c] : QString(); };
        kit::writeXlsFile(t, path);
        return path;
    }
    // Opens the dialog from the member list and drives it with the script.
    void inImportDialog(std::function<void(members::Tdaoru&)> script) {
        members::Txinhuiyuan& list = openMemberList();
        shell.modalScripts.push_back([script](kit::Form& f) { script(dynamic_cast<members::Tdaoru&>(f)); });
        list.importButton.click();
    }
    // Types the path and the sheet name and clicks the button.
    void runImport(const QString& path, const QString& sheet = "sheet1", bool dryRunOnly = false,
                   QString* report = nullptr) {
        inImportDialog([&](members::Tdaoru& d) {
            retype(d, d.filePath, path);
            retype(d, d.sheetName, sheet);
            (dryRunOnly ? d.checkButton : d.importButton).click();
            if (report) *report = d.dryRunReport.text();
            dialogClosed = d.isClosing();
        });
    }
    bool dialogClosed = false; // whether the last run closed the dialog
    qsizetype memberCount() { return count("select * from 会员卡信息"); }
};

TEST(MemberImport, PathOfBlanksIsRefusedAndFocusesThePath) {
    ImportEnv env;
    env.inImportDialog([&](members::Tdaoru& d) {
        EXPECT_EQ(d.sheetName.text(), "sheet1");
        retype(d, d.filePath, "   ");
        d.importButton.click();
        ASSERT_EQ(env.shell.messages.size(), 1u);
        EXPECT_EQ(env.shell.messages[0].text, "请正确选择相关EXCEL文件的路径！");
        EXPECT_EQ(env.shell.messages[0].caption, "警告");
        EXPECT_EQ(env.shell.messages[0].icon, Icon::Warning);
        EXPECT_EQ(d.focused(), &d.filePath);
    });
}

TEST(MemberImport, ImportsRowsSkipsCardlessOnesAndNormalisesEveryMember) {
    ImportEnv env;
    // An older member without a birthday or issue date is normalised too.
    env.addMember(
        {.card = "old", .name = "老会员", .points = std::nullopt, .startDate = "", .birthday = "", .monthDay = ""});
    const QString path = env.workbook({
        {.card = "A1", .name = "三月", .birthday = "1990-03-15", .points = "12.5", .issueDate = "2020/1/2"},
        {.card = "", .name = "无卡号"},
        {.card = "A2", .category = "不存在的类别", .name = "空白"},
    });
    env.runImport(path, ""); // an empty sheet name reads sheet1

    ASSERT_EQ(env.shell.messages.size(), 1u);
    EXPECT_EQ(env.shell.messages[0].text, "从EXCEL批量导入会员档案成功!");
    EXPECT_EQ(env.shell.messages[0].caption, "提示");
    EXPECT_EQ(env.shell.messages[0].icon, Icon::Information);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString todayKey = members::monthDayKey(QDate::currentDate());
    const QString columns = "卡类别, 会员姓名, 生日, 会员生日, 积分, 起用日期";
    EXPECT_EQ(env.memberRow("A1", columns), "金卡|三月|1990-03-15|3-15|12.5|2020-01-02");
    EXPECT_EQ(env.memberRow("A2", columns), "不存在的类别|空白|" + today + "|" + todayKey + "|0|" + today);
    EXPECT_EQ(env.memberRow("old", columns), "金卡|老会员|" + today + "|" + todayKey + "|0|" + today);
    EXPECT_EQ(env.memberCount(), 3);
    EXPECT_TRUE(env.dialogClosed);
}

TEST(MemberImport, SheetOfCardlessRowsAddsNothingButNormalises) {
    ImportEnv env;
    env.addMember({.card = "old", .name = "老会员", .points = std::nullopt});
    env.runImport(env.workbook({{.card = "", .name = "甲"}, {.card = "", .name = "乙"}}));
    EXPECT_EQ(env.shell.lastMessage(), "从EXCEL批量导入会员档案成功!");
    EXPECT_EQ(env.memberCount(), 1);
    EXPECT_EQ(env.memberRow("old", "积分"), "0");
}

// Each broken workbook is refused as a whole, with the rows named, and
// nothing is written.
TEST(MemberImport, BrokenWorkbooksAreRefusedWholeWithTheirRows) {
    struct Case {
        const char* what;
        std::function<QString(ImportEnv&)> make;
        QStringList expected; // fragments of the report and the message
        QString sheet = "sheet1";
    };
    const QString longName(members::kMaxCellLength + 1, QChar(0x4E2D));
    const std::vector<Case> cases = {
        {"repeated card",
         [](ImportEnv& e) {
             return e.workbook({{.card = "B1"}, {.card = "B2"}, {.card = "B1"}});
         },
         {"第2、4行：会员卡号“B1”在表中重复"}},
        {"card of a member",
         [](ImportEnv& e) {
             return e.workbook({{.card = "B2"}, {.card = "old"}});
         },
         {"第3行：会员卡号“old”已经存在"}},
        {"bad date and number",
         [](ImportEnv& e) {
             return e.workbook({{.card = "B3", .birthday = "1990-02-30"}, {.card = "B4", .points = "1.2.3"}});
         },
         {"第2行：生日“1990-02-30”不是日期", "第3行：积分“1.2.3”不是数字"}},
        {"cell too long",
         [longName](ImportEnv& e) { return e.workbook({{.card = "B5", .name = longName}}); },
         {"第2行：“会员姓名”超过255个字符"}},
        {"missing heading",
         [](ImportEnv& e) {
             QStringList h = kHeadings;
             h.removeAll("照片路径");
             h.removeAll("积分");
             return e.workbook({{.card = "B6"}}, h);
         },
         {"第1行缺少列标题：积分、照片路径"}},
        {"no such sheet",
         [](ImportEnv& e) { return e.workbook({{.card = "B7"}}); },
         {"没有名为“其他”的工作表！（工作表有：Sheet1）"},
         "其他"},
        // Saved by spreadsheet programs with a 9,000-character name, spread
        // over three records of the workbook's string table.
        {"long text saved by LibreOffice",
         [](ImportEnv&) { return QString(KORVANA_TEST_DATA "/long_text_libreoffice.xls"); },
         {"第3行：“会员姓名”超过255个字符"},
         "long_lo"},
        {"long text saved by Gnumeric",
         [](ImportEnv&) { return QString(KORVANA_TEST_DATA "/long_text_gnumeric.xls"); },
         {"第2行：“会员姓名”超过255个字符"},
         "long_gn"},
        {"birthday of a member that cannot be read",
         [](ImportEnv& e) {
             e.addMember({.card = "old2", .name = "旧", .birthday = "1990-02-30"});
             return e.workbook({{.card = "B9"}});
         },
         {"已有会员“old2”的生日“1990-02-30”不是日期"}},
        {"comma-separated text named .xls",
         [](ImportEnv& e) {
             QFile f(e.home.path() + "/plain.xls");
             f.open(QIODevice::WriteOnly);
             f.write("会员卡号,卡类别\n1,金卡\n");
             return f.fileName();
         },
         {"是文本文件（如CSV）", "另存为Excel 97-2003工作簿（.xls）"}},
        {"truncated workbook",
         [](ImportEnv& e) {
             const QString path = e.workbook({{.card = "B8"}});
             QFile f(path);
             f.open(QIODevice::ReadWrite);
             f.resize(700);
             return path;
         },
         {"不是Excel 97-2003工作簿"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportEnv env;
        env.addMember({.card = "old", .name = "老会员", .points = std::nullopt});
        const QString path = c.make(env);
        QString report;
        env.runImport(path, c.sheet, false, &report);
        ASSERT_EQ(env.shell.messages.size(), 1u);
        EXPECT_EQ(env.shell.messages[0].icon, Icon::Error);
        EXPECT_TRUE(env.shell.messages[0].text.startsWith("EXCEL文件有错误，没有导入任何会员！"))
            << env.shell.messages[0].text.toStdString();
        for (const QString& fragment : c.expected) {
            EXPECT_TRUE(report.contains(fragment)) << report.toStdString();
            EXPECT_TRUE(env.shell.messages[0].text.contains(fragment)) << env.shell.messages[0].text.toStdString();
        }
        // Nothing written: not even the normalisation of the older member.
        EXPECT_EQ(env.count("select * from 会员卡信息 where 会员卡号 like 'B%'"), 0);
        EXPECT_EQ(env.memberRow("old", "积分"), "");
        EXPECT_FALSE(env.dialogClosed);
    }
}

// A row the database refuses during the import: the error's own text, shown
// once the progress is closed and the import rolled back.
TEST(MemberImport, DatabaseRefusalRollsBackAndShowsItsText) {
    ImportEnv env;
    env.addMember({.card = "old", .name = "老会员", .points = std::nullopt});
    env.conn().exec("create trigger refuse_b2 before insert on 会员卡信息 when new.会员卡号='B2' "
                    "begin select raise(abort, '拒绝B2'); end");
    bool progressClosed = false;
    env.shell.onMessage = [&, outsideTransaction = env.shell.onMessage](const testing_support::ShownMessage& m) {
        outsideTransaction(m);
        progressClosed = !env.shell.progress.empty() && env.shell.progress.back().closed;
    };
    env.runImport(env.workbook({{.card = "B1"}, {.card = "B2"}}));
    ASSERT_EQ(env.shell.messages.size(), 1u);
    EXPECT_TRUE(env.shell.messages[0].text.contains("拒绝B2")) << env.shell.messages[0].text.toStdString();
    EXPECT_TRUE(progressClosed);
    EXPECT_EQ(env.memberCount(), 1);
    EXPECT_EQ(env.memberRow("old", "积分"), "");
    EXPECT_FALSE(env.dialogClosed);
}

TEST(MemberImport, DryRunListsEveryProblemAndWritesNothing) {
    ImportEnv env;
    const QString path = env.workbook({{.card = "C1", .birthday = "昨天"},
                                       {.card = "C2", .points = "十"},
                                       {.card = "C1", .issueDate = "2024-13-01"}});
    QString report, afterRetyping;
    env.inImportDialog([&](members::Tdaoru& d) {
        retype(d, d.filePath, path);
        d.checkButton.click();
        report = d.dryRunReport.text();
        retype(d, d.filePath, path + "x"); // the report belonged to the other file
        afterRetyping = d.dryRunReport.text();
    });
    EXPECT_EQ(afterRetyping, "");
    EXPECT_TRUE(env.shell.messages.empty());
    EXPECT_EQ(report,
              "发现4处错误，请修改EXCEL文件后重新导入：\n"
              "第2行：生日“昨天”不是日期\n"
              "第3行：积分“十”不是数字\n"
              "第4行：起用日期“2024-13-01”不是日期\n"
              "第2、4行：会员卡号“C1”在表中重复");
    EXPECT_EQ(env.memberCount(), 0);
}

// Card numbers are read as the member dialogs take them: the blanks around
// them go, and what they refuse (a dead number, a tab, a direction override,
// a number too long) is named with its row.
TEST(MemberImport, DryRunRefusesCardNumbersTheMemberDialogsWouldRefuse) {
    ImportEnv env;
    env.addMember({.card = "M0", .name = "老会员"});
    env.replaceCard("OLD", "M0");
    const QString path = env.workbook({{.card = " OLD "},
                                       {.card = "A\tB"},
                                       {.card = QString(QChar(0x202E)) + "1000"},
                                       {.card = QString(51, 'A')},
                                       {.card = " B1"},
                                       {.card = "B1\u3000"},
                                       {.card = " M0 "}});
    QString report;
    env.runImport(path, "sheet1", true, &report);
    EXPECT_EQ(report,
              "发现6处错误，请修改EXCEL文件后重新导入：\n"
              "第3行：会员卡号不能包含换行、制表符等控制字符！\n"
              "第4行：会员卡号不能包含改变文字方向等看不见的格式字符！\n"
              "第5行：会员卡号不能超过50个字符！\n"
              "第2行：会员卡号“OLD”已经挂失，不能使用\n"
              "第6、7行：会员卡号“B1”在表中重复\n"
              "第8行：会员卡号“M0”已经存在");
    EXPECT_EQ(env.memberCount(), 1);
}

TEST(MemberImport, CardNumbersAreStoredWithoutTheBlanksAroundThem) {
    ImportEnv env;
    env.runImport(env.workbook({{.card = " N1 ", .name = "甲"}, {.card = "\u3000N2\t", .name = "乙"}, {.card = "  "}}));
    EXPECT_EQ(env.shell.lastMessage(), "从EXCEL批量导入会员档案成功!");
    EXPECT_EQ(env.memberRow("N1", "会员姓名"), "甲");
    EXPECT_EQ(env.memberRow("N2", "会员姓名"), "乙");
    EXPECT_EQ(env.memberCount(), 2) << "a card number of blanks is none: the row is skipped";
}

// Saved by spreadsheet programs: dates are date cells, points and a mobile
// number are number cells; in the Gnumeric one a card number and points are
// formulas, read through their last computed values.
TEST(MemberImport, ReadsWorkbooksSavedBySpreadsheetPrograms) {
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString todayKey = members::monthDayKey(QDate::currentDate());
    struct Case {
        const char* file;
        QString sheet;
        std::vector<std::pair<QString, QString>> members; // card, columns below
    };
    const std::vector<Case> cases = {
        {"members_libreoffice.xls",
         "MEMBERS_LO",
         {{"L1", "金卡|王五|公历|1985-03-15|3-15|20|2021-06-01"},
          {"L2", "银卡|赵六|无|" + today + "|" + todayKey + "|0|" + today}}},
        {"members_gnumeric.xls",
         "members_gn", // the sheet name in another case
         {{"G1", "金卡|孙七|公历|1985-03-15|3-15|20|2021-06-01|110101198503150022|13900000000"},
          {"G2", "银卡|周八|无|" + today + "|" + todayKey + "|7.5|" + today + "||"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImportEnv env;
        env.runImport(QStringLiteral(KORVANA_TEST_DATA "/") + c.file, c.sheet);
        EXPECT_EQ(env.shell.lastMessage(), "从EXCEL批量导入会员档案成功!");
        for (const auto& [card, expected] : c.members) {
            QString columns = "卡类别, 会员姓名, 生日类型, 生日, 会员生日, 积分, 起用日期";
            if (expected.count('|') > 6) columns += ", 身份证号, 手机";
            EXPECT_EQ(env.memberRow(card, columns), expected) << card.toStdString();
        }
        EXPECT_EQ(env.memberCount(), qsizetype(c.members.size()));
    }
}

// A large sheet: the check and the import report progress on one dialog
// that the operator may cancel; a cancelled import leaves nothing behind.
TEST(MemberImport, LargeSheetShowsProgressAndCancellingRollsBack) {
    std::vector<SheetRow> rows;
    for (int i = 0; i < 1500; ++i) rows.push_back({.card = QString("P%1").arg(i), .name = "会员"});

    ImportEnv done;
    done.runImport(done.workbook(rows));
    ASSERT_EQ(done.shell.lastMessage(), "从EXCEL批量导入会员档案成功!");
    ASSERT_EQ(done.shell.progress.size(), 1u);
    const auto& shown = done.shell.progress[0];
    EXPECT_EQ(shown.title, "导入会员档案");
    EXPECT_TRUE(shown.cancellable);
    EXPECT_TRUE(shown.closed);
    ASSERT_GE(shown.steps.size(), 4u);
    EXPECT_EQ(shown.steps.back(), std::make_pair(qint64(1000), qint64(1000)));
    EXPECT_EQ(done.memberCount(), 1500);

    // Cancelled at the last step but one, deep in the normalisation.
    ImportEnv cancelled;
    cancelled.addMember({.card = "old", .name = "老会员", .points = std::nullopt});
    cancelled.shell.cancelProgressAfterSteps = int(shown.steps.size()) - 2;
    QString report;
    cancelled.runImport(cancelled.workbook(rows), "sheet1", false, &report);
    EXPECT_EQ(report, "导入已取消，没有导入任何会员。");
    EXPECT_TRUE(cancelled.shell.messages.empty());
    EXPECT_EQ(cancelled.memberCount(), 1);
    EXPECT_EQ(cancelled.memberRow("old", "积分"), "");
    EXPECT_FALSE(cancelled.dialogClosed);
    ASSERT_EQ(cancelled.shell.progress.size(), 1u);
    EXPECT_TRUE(cancelled.shell.progress[0].closed);
}

TEST(MemberImport, SampleWorkbookIsWrittenOnStartAndImports) {
    ImportEnv env;
    const QString sample = env.home.path() + "/会员档案.xls";
    ASSERT_TRUE(QFile::exists(sample));
    const members::MemberSheet sheet = members::readMemberSheet(sample, "sheet1");
    EXPECT_TRUE(sheet.problems.isEmpty()) << sheet.problems.join('\n').toStdString();
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0].sheetRow, 2);
    EXPECT_EQ(sheet.rows[0].values[6], "1990-03-15");
}

} // namespace

// A file of another kind is named for what it is, with the way forward,
// once: no reason repeating the sentence before it.
TEST(MemberImport, AFileOfAnotherKindIsNamedWithTheWayForward) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString expected;
    } files[] = {
        {"members.xlsx",
         QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml....xl/workbook.xml",
         "是Excel 2007或更新版本的工作簿（.xlsx），请另存为Excel 97-2003工作簿（.xls）后再导入！"},
        {"members.ods",
         QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet",
         "是OpenDocument电子表格（.ods），请另存为Excel 97-2003工作簿（.xls）后再导入！"},
        {"members.csv", QByteArray("\xEF\xBB\xBF会员卡号,卡类别\r\n000123,金卡\r\n"),
         "是文本文件（如CSV），请用Excel打开后另存为Excel 97-2003工作簿（.xls）再导入！"},
        {"members.htm", QByteArray("<!DOCTYPE html>\r\n<html><table><tr><td>1</td></tr></table></html>"),
         "是网页文件（HTML），请另存为Excel 97-2003工作簿（.xls）后再导入！"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ImportEnv env;
        const QString path = env.home.path() + "/" + file.name;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.bytes);
        f.close();
        QString report;
        env.runImport(path, "sheet1", true, &report);
        EXPECT_EQ(report, "发现1处错误，请修改EXCEL文件后重新导入：\n“" + path + "”" + file.expected);
        EXPECT_EQ(report.count("Excel 97-2003"), 1) << report.toStdString();
    }
}

// A member list exported with its verbal loss flags comes back with them:
// the column is optional, read as the lists show it.
TEST(MemberImport, TheOptionalLossFlagColumnKeepsBlockedCardsBlocked) {
    ImportEnv env;
    QList<QStringList> table;
    const QStringList flags = {"是", "否", "", "TRUE", "1", "0"};
    for (int i = 0; i < flags.size(); ++i)
        table << (cells({.card = QString("F%1").arg(i), .name = "甲"}) << flags[i]);
    env.runImport(env.rawWorkbook(kHeadings + QStringList{"口头挂失标志"}, table));
    EXPECT_EQ(env.shell.lastMessage(), "从EXCEL批量导入会员档案成功!");
    const QStringList lost = {"1", "0", "0", "1", "1", "0"};
    for (int i = 0; i < flags.size(); ++i)
        EXPECT_EQ(env.memberRow(QString("F%1").arg(i), "口头挂失标志"), lost[i]) << flags[i].toStdString();

    // The overview's shorter title reads the same; a value that is neither is named.
    ImportEnv other;
    QString report;
    other.runImport(other.rawWorkbook(kHeadings + QStringList{"口头挂失"},
                                      {cells({.card = "G1"}) << "是", cells({.card = "G2"}) << "也许"}),
                    "sheet1", true, &report);
    EXPECT_EQ(report, "发现1处错误，请修改EXCEL文件后重新导入：\n第3行：口头挂失标志“也许”不是“是”或“否”");
}

// A list longer than one worksheet is exported on several sheets with the
// same headings: the import offers to read them all, as one dry run.
TEST(MemberImport, SheetsWithTheSameHeadingsAreOfferedAndCheckedAsOne) {
    ImportEnv env;
    const QString path = env.home.path() + "/long.xls";
    kit::ExportTable t;
    t.titles = kHeadings;
    t.rows = 65535 + 3; // two rows past the first worksheet
    t.cell = [](qsizetype r, int c) {
        if (c == 0) return r == 65536 ? QString("M1") : QString("M%1").arg(r); // the second sheet repeats M1
        return cells({.card = "x", .name = "乙"})[c];
    };
    kit::writeXlsFile(t, path);
    EXPECT_EQ(members::sheetsWithSameHeadings(path), QStringList({"Sheet1", "Sheet2"}));
    EXPECT_TRUE(members::sheetsWithSameHeadings(env.workbook({{.card = "A"}})).isEmpty()) << "one sheet";

    QString report;
    env.shell.answers = {kit::Answer::Yes};
    env.runImport(path, "sheet1", true, &report);
    ASSERT_EQ(env.shell.messages.size(), 1u);
    EXPECT_EQ(env.shell.messages[0].caption, "系统提示");
    EXPECT_EQ(env.shell.messages[0].icon, Icon::Question);
    EXPECT_TRUE(env.shell.messages[0].text.startsWith("工作簿的2个工作表（Sheet1、Sheet2）有相同的列标题"))
        << env.shell.messages[0].text.toStdString();
    EXPECT_EQ(report, "发现1处错误，请修改EXCEL文件后重新导入：\n"
                      "工作表“Sheet1”第3行、工作表“Sheet2”第3行：会员卡号“M1”在表中重复");

    // No: the named worksheet alone, its rows numbered as before.
    env.shell.messages.clear();
    env.shell.answers = {kit::Answer::No};
    env.runImport(path, "sheet1", true, &report);
    EXPECT_EQ(report, "检查通过，可以导入65535个会员。");
}

// The member list exported as a workbook by its button and imported into a
// new home gives every member back with every field: blocked cards stay
// blocked, dates stay dates, texts that look like formulas or numbers stay
// texts. (bench/member_roundtrip_bench does the same with 70,000 members.)
TEST(MemberImport, AnExportedMemberListComesBackWhole) {
    ImportEnv from;
    member_sample::addMembers(from.conn(), 120);
    const QString path = from.home.path() + "/会员档案.xls";
    members::Txinhuiyuan& list = from.openMemberList();
    from.shell.fileChoices.push_back(kit::FileChoice{path, 4});
    list.exportButton.click();
    ASSERT_EQ(from.shell.lastMessage(), "导出数据成功！");

    ImportEnv to;
    to.runImport(path);
    EXPECT_EQ(to.shell.lastMessage(), "从EXCEL批量导入会员档案成功!");
    const QStringList before = member_sample::allMembers(from.conn());
    const QStringList after = member_sample::allMembers(to.conn());
    ASSERT_EQ(after.size(), 120);
    for (qsizetype i = 0; i < before.size(); ++i) EXPECT_EQ(after.value(i), before[i]);
    EXPECT_EQ(to.count("select * from 会员卡信息 where 口头挂失标志=1"), 12);
}
