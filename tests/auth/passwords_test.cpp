// How passwords are kept: salted hashes, and the conversion at start of
// passwords still stored as typed.

#include "access_env.h"

// The login check folds only ASCII case, so "AB密1" and "ab密1" pass the login but fail the exact
// check. A trailing space, another CJK character in the third place and empty text fail both
// checks.
TEST(PasswordHash, TheExactCheckKeepsTheCaseAndTheLoginCheckFoldsOnlyAscii) {
    // Every case is checked against this one hash of the mixed-case original, so each difference
    // in the typed text comes from the typed side alone.
    const QString stored = testHash("Ab密1");
    struct Case {
        QString typed;
        bool login, exact;
    } cases[] = {
        {"Ab密1", true, true},    {"AB密1", true, false},  {"ab密1", true, false},
        {"Ab密1 ", false, false}, {"Ab蜜1", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        // The typed text is streamed after each expectation so that a failure names the case that
        // broke.
        EXPECT_EQ(auth::loginPasswordMatches(c.typed, stored), c.login) << c.typed.toStdString();
        EXPECT_EQ(auth::exactPasswordMatches(c.typed, stored), c.exact) << c.typed.toStdString();
    }
}

TEST(PasswordHash, IsSaltedAndAPasswordStoredAsTypedMatchesNothing) {
    // Two hashes of the same password must differ, which shows a fresh salt per hash, and neither
    // may contain the password's text.
    const QString a = testHash("abc"), b = testHash("abc");
    EXPECT_NE(a, b);
    EXPECT_TRUE(auth::isPasswordHash(a));
    EXPECT_FALSE(a.contains("abc"));
    // A null string, the plain password and a string that starts like a hash but is not one are
    // all refused as hashes. A stored plain text never matches even itself, so a password left
    // unconverted cannot log anyone in.
    for (const QString& plain : {QString(), QString("abc"), QString("pbkdf2-sha256$1000$x$y$z$w")}) {
        EXPECT_FALSE(auth::isPasswordHash(plain)) << plain.toStdString();
        EXPECT_FALSE(auth::loginPasswordMatches(plain, plain)) << plain.toStdString();
    }
    // A hash made now with the program's count of rounds.
    EXPECT_TRUE(
        auth::hashPassword("").startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(auth::kPasswordHashIterations)));
}

TEST(PasswordConversion, PasswordsStoredAsTypedBecomeHashesAtStart) {
    LoginEnv env(false); // the new installation's administrator, no password
    env.addStoredOperator("0002", "收银员", "abc", {13});
    // db::Value() stores NULL, the case of an operator with no password at all.
    env.addStoredOperator("0003", "无密码", db::Value());
    const QString kept = testHash("xyz");
    env.addStoredOperator("0004", "已转换", kept);

    // The conversion runs at start, before the login compares. "ABC" passes only because the login
    // check folds ASCII case against the hash just made from "abc".
    ASSERT_TRUE(env.loginAs("0002", "ABC")) << "the login compares the hash, case folded";
    db::Result rows = env.conn().select("select 操作员, 密码 from 操作员 order by 操作员");
    // Ordered by operator code, the administrator's row sorts first and 0002 to 0004 follow. The
    // row indexes below depend on that order.
    ASSERT_EQ(rows.rowCount(), 4);
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        EXPECT_TRUE(auth::isPasswordHash(rows.text(r, 1))) << rows.text(r, 0).toStdString();
    EXPECT_TRUE(auth::exactPasswordMatches("", rows.text(0, 1))) << "the administrator: the empty password";
    EXPECT_TRUE(auth::exactPasswordMatches("abc", rows.text(1, 1)));
    EXPECT_TRUE(auth::exactPasswordMatches("", rows.text(2, 1))) << "none stored: the empty password";
    // The existing hash must come back byte for byte, since hashing it again would give a new salt
    // and a different string.
    EXPECT_EQ(rows.text(3, 1), kept) << "a hash stays as it is";
}

TEST(PasswordConversion, ARefusedWriteConvertsNothingAndEndsTheStart) {
    LoginEnv env(false);
    env.addStoredOperator("0002", "收银员", "abc");
    env.addStoredOperator("0003", "店长", "xyz");
    // The trigger aborts only the update of 0003, so the failure comes after 0002's row has
    // already been written within the same start.
    env.conn().exec(
        "create trigger refuse before update on 操作员 when new.操作员='0003' "
        "begin select raise(abort, 'database is read-only'); end");
    EXPECT_FALSE(env.loginAs("0002", "abc"));
    // Exactly one message is shown: the engine's own text under the error caption, and the start
    // then ends without asking anyone to log in.
    EXPECT_EQ(env.shell.messageTexts().size(), 1);
    EXPECT_TRUE(env.shell.lastMessage().contains("database is read-only")) << env.shell.lastMessage().toStdString();
    EXPECT_EQ(env.shell.messages.back().caption, "错误");
    EXPECT_TRUE(env.shell.modalShown.empty()) << "no login dialog";
    // 0002 still holds "abc", which shows that the whole conversion is rolled back together and no
    // row is left half-converted.
    EXPECT_EQ(env.conn().select("select 密码 from 操作员 where 操作员='0002'").text(0, 0), "abc")
        << "one transaction: the first row is not converted either";
}

TEST(PasswordStorage, NoOperatorsPasswordIsInTheOperatorRows) {
    AccessEnv env;
    env.addStoredOperator("0002", "旧员工", "Old-Secret1", {1}); // from an older installation
    // The lower-case login both triggers the start-time conversion of the older row and relies on
    // the ASCII case folding.
    ASSERT_TRUE(env.loginAs("0002", "old-secret1"));
    const QStringList passwords = {"Old-Secret1", "Fresh-Secret2", "Changed-Secret3", "Own-Secret4"};

    auth::Tcaozuorenyuan& list = env.openOperators();
    auth::Txinzengcaozuorenyuan& add = env.openAdd(list);
    // The same password is given to 0003 and 0004 so that the salt check at the end compares two
    // hashes of one password.
    add.typeText("0003\r新员工\rFresh-Secret2\rFresh-Secret2\r\r");
    add.typeText("0004\r同密码\rFresh-Secret2\rFresh-Secret2\r\r");
    list.redrawn();
    list.operatorGrid.selectCell(0, 3);
    env.inModifyDialog(list,
                       [](auth::Txiugaicaozuoyuan& d) { d.typeText("\r\rChanged-Secret3\rChanged-Secret3\r\r"); });
    auth::Txiugaimima& own = env.openPasswordChange();
    // Changing one's own password needs the current password first, then the new one twice.
    own.typeText("Old-Secret1\rOwn-Secret4\rOwn-Secret4\r\r");
    // The four messages confirm, in order, the two adds, the modify and the own password change,
    // so every password in the list has really been saved.
    EXPECT_EQ(env.shell.messageTexts(), QStringList({"新增操作人员成功！", "新增操作人员成功！",
                                                     "修改操作人员成功！请牢记编号和密码！", "修改成功！"}));

    // Every column of every operator row, as text.
    db::Result rows = env.conn().select("select * from 操作员");
    QStringList cells;
    for (qsizetype r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c) cells << rows.text(r, c);
    // Each password is looked for in its typed, upper-case and lower-case forms,
    // case-insensitively, across all cells joined. Any plain copy in any column would therefore
    // fail.
    for (const QString& password : passwords)
        for (const QString& variant : {password, password.toUpper(), password.toLower()})
            EXPECT_FALSE(cells.join('|').contains(variant, Qt::CaseInsensitive)) << variant.toStdString();
    EXPECT_NE(env.storedPassword("0003"), env.storedPassword("0004")) << "salted: the same password, other hashes";
}
