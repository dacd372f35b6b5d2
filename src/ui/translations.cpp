#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace ui {

bool installChineseTranslations() {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Lives as long as the application that uses it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void preferChineseWhenNoLanguageIsSet() {
    auto unset = [](const char* name) {
        const QByteArray value = qgetenv(name);
        return value.isEmpty() || value == "C" || value == "POSIX" || value.startsWith("C.");
    };
    if (!unset("LC_ALL") || !unset("LANG")) return;
    // Only a locale the C library has: with one it lacks, it falls back to
    // plain ASCII and window titles reach X11 mis-encoded. Without Chinese
    // the machine's own UTF-8 locale stays (Qt's texts and formats are
    // Chinese anyway: installChineseTranslations).
    const QByteArray current = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"zh_CN.UTF-8", "C.UTF-8"}) {
        if (name == QByteArray("C.UTF-8") && qgetenv("LANG").startsWith("C.")) break;
        if (std::setlocale(LC_ALL, name)) {
            qputenv("LANG", name);
            break;
        }
    }
    std::setlocale(LC_ALL, current.constData());
}

} // namespace ui
