// The verbal and the formal loss histories: captions by opener, the exact
// search, listing all, sorting and the export.

#include "loss_env.h"
#include "points/tzengjiajifen.h"

#include <QFileInfo>

using kit::Answer;
using loss::LossHistory;

namespace {

// Adds verbal and formal loss records on top of the base environment. A001 has two verbal reports:
// one cancelled, and one still open with null cancellation columns. The formal records chain X to
// Y to Z, plus an unrelated C1 to C2. Their dates run 01-01, 03-01, 02-01, so the insertion order
// differs from the date order.
struct HistoryEnv : LossEnv {
    HistoryEnv() {
        conn().exec(
            "insert into 口头挂失记录 values "
            "('A001', '张三', '2026-01-01', '08:00:00', '0002', '2026-01-05', '09:00:00', '0003'), "
            "('A001', '张三', '2026-02-01', '08:30:00', '0002', null, null, null), "
            "('B001', '李四', '2026-02-03', '10:00:00', '0002', null, null, null)");
        conn().exec(
            "insert into 挂失记录 values ('X', 'Y', '王五', 120.5, '2026-01-01', '08:00:00', '0002'), "
            "('Y', 'Z', '王五', 130, '2026-03-01', '09:00:00', '0002'), "
            "('C1', 'C2', '赵六', 5, '2026-02-01', '10:00:00', '0002')");
    }
    // Each history window carries its menu item as its caption. A window of another type fails the
    // test with std::bad_cast, because the reference dynamic_cast throws.
    LossHistory& fromMenu(const QString& item) {
        main().menuItem("查询报表", item)->click();
        return dynamic_cast<LossHistory&>(*shell.childWindow(item));
    }
    // Chooses the column, types the value and presses Enter.
    static void search(LossHistory& h, const QString& column, const QString& value) {
        // Both columns are picked by their caption, so a renamed column shows up as a failed
        // search rather than a search on the wrong column.
        h.searchColumn.choose(h.searchColumn.items().indexOf(column));
        h.moveFocusTo(h.searchValue);
        // Selecting all first makes the typed value replace the previous search text. For an empty
        // value, the backspace deletes that selection and the Enter still submits the search.
        h.searchValue.selectAll();
        h.typeText(value.isEmpty() ? QStringLiteral("\b\r") : value + "\r");
    }
    // One column of the rows a history lists, in its order.
    static QStringList listed(const LossHistory& h, const QString& column) {
        QStringList out;
        const db::Result& r = h.grid.query().result();
        // Reads the grid's own query by column name, so the order checked is the order the grid
        // shows, sorting included.
        for (qsizetype row = 0; row < h.grid.query().recordCount(); ++row) out << r.text(row, r.columnIndex(column));
        return out;
    }
};

} // namespace

// Opened from the menu, both windows start with no rows; the verbal one searches by card number by
// default.
TEST(LossHistory, EachOpenerGivesItsCaptionAndList) {
    HistoryEnv env;
    // From the menu: the last result of the list, empty before any.
    LossHistory& verbal = env.fromMenu("会员卡口头挂失历史记录");
    EXPECT_EQ(verbal.className(), "Tkoutoujilu");
    EXPECT_EQ(verbal.grid.query().recordCount(), 0);
    EXPECT_EQ(verbal.searchColumn.items(), QStringList({"会员卡号", "会员姓名"}));
    EXPECT_EQ(verbal.searchColumn.text(), "会员卡号");
    EXPECT_EQ(verbal.position, std::make_pair(100, 0));
    LossHistory& formal = env.fromMenu("会员卡正式挂失/换卡历史记录");
    EXPECT_EQ(formal.className(), "Tguashilishi");
    EXPECT_EQ(formal.searchColumn.items(), QStringList({"旧卡号", "新卡号", "会员姓名"}));
    EXPECT_EQ(formal.position, std::make_pair(180, 0));

    // The purchase lookup of a verbally lost card: that card's records.
    env.conn().exec("insert into 会员卡信息 (会员卡号, 会员姓名, 口头挂失标志) values ('A001', '张三', 1)");
    env.main().menuItem("基本业务", "增加积分")->click();
    auto& purchase = dynamic_cast<points::Tzengjiajifen&>(*env.shell.childWindow("购物或换货增加积分"));
    env.shell.answers = {Answer::Ok};
    purchase.lookup.cardNumber.setFocus();
    purchase.typeText("A001\r");
    auto* byCard = dynamic_cast<LossHistory*>(env.shell.childWindow("口头挂失记录"));
    ASSERT_NE(byCard, nullptr);
    EXPECT_EQ(byCard->className(), "Tkoutoujilu");
    EXPECT_EQ(HistoryEnv::listed(*byCard, "口头挂失日期"), QStringList({"2026-01-01", "2026-02-01"}));
    // Both windows now show two rows although only the lookup asked for A001, so the menu window
    // lists whatever the last verbal query returned.
    EXPECT_EQ(HistoryEnv::listed(verbal, "口头挂失日期").size(), 2) << "the menu's window shows the same list";

    // The formal loss screen's button: every replacement.
    loss::Tguashi& screen = env.formal();
    // Lists every formal record in insertion order: X, Y, C1.
    screen.allRecordsButton.click();
    auto* all = dynamic_cast<LossHistory*>(env.shell.childWindow("全部挂失历史记录"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->className(), "Tguashilishi");
    EXPECT_EQ(HistoryEnv::listed(*all, "旧卡号"), QStringList({"X", "Y", "C1"}));

    // A lookup of a replaced number while that window is open: it follows,
    // and its search fields keep their state.
    all->moveFocusTo(all->searchValue);
    // Leaves "C" in the open window's search field before the lookup of Y.
    all->typeText("C");
    env.shell.answers = {Answer::Ok};
    // Y was replaced by Z, so the lookup refuses it; the queued Ok opens the history. It reuses
    // the open window and narrows its list to the one record whose old number is Y.
    LossEnv::lookUp(screen, screen.lookup, "Y");
    EXPECT_EQ(env.shell.childWindow("全部挂失历史记录"), all);
    EXPECT_EQ(HistoryEnv::listed(*all, "新卡号"), QStringList{"Z"});
    EXPECT_EQ(all->searchValue.text(), "C");
}

TEST(LossHistory, SearchIsAnExactMatchOnTheChosenColumn) {
    HistoryEnv env;
    LossHistory& verbal = env.fromMenu("会员卡口头挂失历史记录");
    // A001 gives two rows: 2026-01-05 for the cancelled report and empty for the open one.
    HistoryEnv::search(verbal, "会员卡号", "A001");
    EXPECT_EQ(HistoryEnv::listed(verbal, "取消挂失日期"), QStringList({"2026-01-05", ""}))
        << "every report of the card, the open one with empty cancellation columns";
    HistoryEnv::search(verbal, "会员姓名", "张");
    EXPECT_EQ(verbal.grid.query().recordCount(), 0) << "the name must be exact";
    HistoryEnv::search(verbal, "会员姓名", "李四");
    EXPECT_EQ(HistoryEnv::listed(verbal, "会员卡号"), QStringList{"B001"});
    verbal.showAllButton.click();
    EXPECT_EQ(verbal.grid.query().recordCount(), 3);

    // A chain followed by hand: 新卡号 finds the record that made a number,
    // 旧卡号 the one that replaced it.
    LossHistory& formal = env.fromMenu("会员卡正式挂失/换卡历史记录");
    HistoryEnv::search(formal, "新卡号", "Y");
    EXPECT_EQ(HistoryEnv::listed(formal, "旧卡号"), QStringList{"X"});
    // Pressing find with unchanged fields repeats the last search and gives the same single row.
    formal.findButton.click();
    EXPECT_EQ(HistoryEnv::listed(formal, "旧卡号"), QStringList{"X"});
    HistoryEnv::search(formal, "旧卡号", "Y");
    EXPECT_EQ(HistoryEnv::listed(formal, "新卡号"), QStringList{"Z"});
    // Every formal record has a name, so searching names for the empty text lists nothing.
    HistoryEnv::search(formal, "会员姓名", "");
    EXPECT_EQ(formal.grid.query().recordCount(), 0) << "an empty value finds only empty names";
}

TEST(LossHistory, TitleClicksSortAndFindMovesToAMatch) {
    HistoryEnv env;
    LossHistory& formal = env.fromMenu("会员卡正式挂失/换卡历史记录");
    formal.showAllButton.click();
    EXPECT_EQ(formal.grid.hint(), "单击列头可实现排序");
    // Sorting by date (01-01 X, 02-01 C1, 03-01 Y) gives X, C1, Y. 赵六 then sits at row index 1.
    formal.grid.clickTitle(4); // 日期
    EXPECT_EQ(HistoryEnv::listed(formal, "旧卡号"), QStringList({"X", "C1", "Y"}));
    EXPECT_EQ(formal.grid.find("赵六"), 1);
}

// The formal history's default file name uses a full-width slash where its menu item has "/",
// since a path cannot hold the plain one.
TEST(LossHistory, ExportsOfferTheScreensFileNamesAndSaySo) {
    HistoryEnv env;
    const struct Case {
        QString menuItem, fileName;
    } cases[] = {
        {"会员卡口头挂失历史记录", "会员卡口头挂失历史记录"},
        {"会员卡正式挂失/换卡历史记录", "会员卡正式挂失／换卡历史记录"},
    };
    for (const Case& c : cases) {
        // Cleared per case so that each export must show exactly one success message.
        env.shell.messages.clear();
        LossHistory& h = env.fromMenu(c.menuItem);
        h.showAllButton.click();
        const QString target = env.home.file(c.fileName);
        // The export writes to the chosen path with ".csv" added.
        env.shell.fileChoices = {kit::FileChoice{target, 1}};
        h.exportButton.click();
        EXPECT_EQ(env.shell.fileDialogs.back().defaultName, c.fileName);
        ASSERT_EQ(env.shell.messageTexts(), QStringList{"倒出数据成功！"});
        EXPECT_EQ(env.shell.messages[0].caption, "提示！");
        EXPECT_TRUE(QFileInfo::exists(target + ".csv")) << target.toStdString();
    }
}
