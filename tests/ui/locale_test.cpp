// The program switches to a locale only when the C library has it.

#include "ui/translations.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <clocale>

// Probes setlocale first to learn whether zh_CN.UTF-8 and C.UTF-8 exist on this machine, because
// the expected LANG in each case depends on which of them the C library can set.
TEST(Locale, OnlyALocaleTheCLibraryHasIsChosen) {
    const QByteArray lang = qgetenv("LANG"), all = qgetenv("LC_ALL");
    const QByteArray current = std::setlocale(LC_ALL, nullptr);
    const bool chinese = std::setlocale(LC_ALL, "zh_CN.UTF-8") != nullptr;
    const bool utf8 = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    // The probes change the process locale, so the saved one is put back before the cases run and
    // compared after each call.
    std::setlocale(LC_ALL, current.constData());
    struct Case {
        QByteArray lang;
        QByteArray chosen;
    } cases[] = {
        {"", chinese ? "zh_CN.UTF-8" : utf8 ? "C.UTF-8" : ""},
        {"C", chinese ? "zh_CN.UTF-8" : utf8 ? "C.UTF-8" : "C"},
        {"C.UTF-8", chinese ? "zh_CN.UTF-8" : "C.UTF-8"},
        {"en_GB.UTF-8", "en_GB.UTF-8"}, // the machine's own language stays
    };
    // With LC_ALL unset, only LANG is in play; the saved LANG and LC_ALL are restored after the
    // loop.
    qunsetenv("LC_ALL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.constData());
        qputenv("LANG", c.lang);
        ui::preferChineseWhenNoLanguageIsSet();
        EXPECT_EQ(qgetenv("LANG"), c.chosen);
        EXPECT_EQ(QByteArray(std::setlocale(LC_ALL, nullptr)), current) << "the process's locale is left alone";
    }
    qputenv("LANG", lang);
    if (!all.isEmpty()) qputenv("LC_ALL", all);
}
