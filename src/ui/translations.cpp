#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
    if (unset("LC_ALL") && unset("LANG")) qputenv("LANG", "zh_CN.UTF-8");
}

} // namespace ui
