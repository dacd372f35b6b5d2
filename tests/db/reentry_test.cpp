// A statement started while the engine is inside a callback of another one
// (a progress dialog handling events) never reaches the engine.

#include "db/connection.h"
#include "db/error.h"
#include "db/progresswatch.h"
#include "db/reentry.h"
#include "db/query.h"
#include "db/schema.h"
#include "temp_home.h"

#include <gtest/gtest.h>

namespace {

struct Reentry : ::testing::Test {
    testing_support::TempHome home;
    db::Connection conn;
    void SetUp() override {
        conn.open(home.file("test.db"), db::databaseKey(), true);
        conn.execScript(
            "CREATE TABLE t (x); "
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
            "INSERT INTO t SELECT x FROM n;");
    }
    // Runs a long statement whose progress check runs inside.
    void whileLongStatementRuns(const std::function<void()>& inside) {
        bool ran = false;
        db::ProgressWatch watch(conn, [&] {
            if (!ran) {
                ran = true;
                inside();
            }
            return true;
        });
        conn.exec("UPDATE t SET x = x + 1");
        ASSERT_TRUE(ran);
    }
};

} // namespace

// The program as it ships: the statement inside is refused with a message,
// and the long one goes on to its end.
TEST_F(Reentry, AStatementInsideIsRefusedAndTheLongOneCompletes) {
    db::setReentryIsFault(false);
    db::Query pending(conn, "q", "select x from t");
    pending.beginSteps(10);
    pending.open();
    ASSERT_FALSE(pending.complete());
    QStringList refused;
    whileLongStatementRuns([&] {
        for (const auto& start : std::vector<std::function<void()>>{
                 [&] { conn.select("select count(*) from t"); },
                 [&] { conn.exec("delete from t"); },
                 [&] { pending.fetchMore(100); },
             }) {
            try {
                start();
            } catch (const db::Error& e) {
                refused << e.message();
            }
        }
    });
    db::setReentryIsFault(true);
    EXPECT_EQ(refused.size(), 3);
    EXPECT_EQ(refused.value(0), "数据库正在执行另一项操作，请稍候再试");
    EXPECT_EQ(conn.select("select sum(x) from t").number(0, 0), 20000.0 * 20001 / 2 + 20000);
}

// In the tests it is a fault that ends the program.
TEST_F(Reentry, InTheTestsAStatementInsideIsAFault) {
    EXPECT_DEATH(whileLongStatementRuns([&] { conn.select("select 1"); }), "FAULT");
}
