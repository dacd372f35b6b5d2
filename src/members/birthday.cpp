/*
 * Cuts a birth date out of an identity number by fixed character positions, reads hyphenated date
 * text strictly into a QDate, and builds the unpadded month-day key from a date.
 */
#include "members/birthday.h"

#include <QStringList>
#include <stdexcept>

namespace members {

namespace {

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

} // namespace

std::optional<QString> birthDateText(const QString& idNumber) {
    QString year, month, day;
    // mid() counts from 0, so mid(6, 4) is characters 7-10. An 18-character number whose
    // characters 7-14 are 19850315 gives "1985-03-15".
    if (idNumber.size() == 18) {
        year = idNumber.mid(6, 4);
        month = idNumber.mid(10, 2);
        day = idNumber.mid(12, 2);
    } else if (idNumber.size() == 15) {
        // Fifteen-digit numbers were issued only to people born in the 1900s.
        year = QStringLiteral("19") + idNumber.mid(6, 2);
        month = idNumber.mid(8, 2);
        day = idNumber.mid(10, 2);
    } else {
        return std::nullopt;
    }
    return QStringList{year, month, day}.join(QLatin1Char('-'));
}

QDate readDate(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('-'));
    QDate date;
    // The length limits keep toInt within range and refuse text such as "2024-003-1"; a sign, a
    // space or an empty part fails allDigits.
    if (parts.size() == 3 && allDigits(parts[0]) && allDigits(parts[1]) && allDigits(parts[2]) &&
        parts[0].size() <= 4 && parts[1].size() <= 2 && parts[2].size() <= 2)
        date = QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    // A default-constructed QDate is invalid, so any text that fails the shape test also ends in
    // the throw.
    if (!date.isValid() || date.year() < 1)
        throw std::runtime_error(QStringLiteral("“%1”不是有效的日期！").arg(text).toStdString());
    return date;
}

// The numbers are not zero-padded: 5 March gives "3-5", not "03-05".
QString monthDayKey(const QDate& date) { return QStringLiteral("%1-%2").arg(date.month()).arg(date.day()); }

} // namespace members
