// Writes that fail as on a full disk (the child's files may not grow): the
// old files and the database stay as they were and the messages say so.

#include "fault_env.h"

#include <QFile>

using namespace testing_support;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FullDisk, AFailedWriteSaysSoAndLeavesTheOldFileAndTheDatabase) {
    const struct Case {
        const char* what;
        QString file; // the file the write would replace, relative to the home
        QString arg;  // what the child's file dialog answers, relative to the home
        QString messageStart;
    } cases[] = {
        {"settings", "myini.ini", "", "保存失败！\n"},
        {"export", "会员.csv", "会员.csv", "导出数据失败"},
        {"backup", "手动.bak", "手动", "备份数据失败，请重试！\n原因：磁盘空间已满"},
        {"purchase", "database/database.db", "", "保存失败！\n原因：磁盘空间已满"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        makeShopHome(home.path());
        if (c.file != "myini.ini" && !c.file.startsWith("database")) writeFile(home.file(c.file), "the old file");
        const QByteArray before = bytesOf(home.file(c.file));
        int exitCode = -1;
        const QString output = runChild({"full", c.what, home.path(), home.file(c.arg)}, &exitCode);
        ASSERT_EQ(exitCode, 0) << output.toStdString();
        QStringList messages = output.split('\n', Qt::SkipEmptyParts);
        for (QString& m : messages) m.replace("\\n", "\n");
        // The export asks first whether to replace the old file (answered yes).
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.last().startsWith(c.messageStart)) << output.toStdString();
        EXPECT_FALSE(output.contains("成功")) << output.toStdString();
        if (!c.file.startsWith("database")) {
            EXPECT_EQ(bytesOf(home.file(c.file)), before);
        }

        db::Connection conn;
        conn.open(db::databasePath(home.path()), db::databaseKey(), false, db::tableNames());
        EXPECT_EQ(conn.select("select * from 流水记录").rowCount(), 0);
        EXPECT_EQ(conn.select("select 积分 from 会员卡信息 where 会员卡号='C000'").text(0, 0), "100");
        EXPECT_EQ(conn.select("pragma integrity_check").text(0, 0), "ok");
    }
}
