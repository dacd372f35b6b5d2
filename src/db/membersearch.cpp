/*
 * Builds the shared member search: a contains-match of the typed text on one column, read through
 * Query's rowid windows.
 */
#include "db/membersearch.h"

namespace db {

namespace {

// The typed text matches as it stands: the pattern's wildcards are escaped.
QString containsPattern(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled first, so the escapes added for % and _ are not doubled again.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // For example, "50%_" becomes "%50\%\_%".
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

void openMemberSearch(Query& query, const QString& columns, const QString& column, const QString& text) {
    // columns and column are spliced into the SQL text, while the pattern is bound after the two
    // window bounds that openInWindows supplies.
    query.openInWindows(QStringLiteral("select %1 from 会员卡信息 where rowid between ? and ? "
                                       "and (%2 like ? escape '\\') order by rowid")
                            .arg(columns, column),
                        QStringLiteral("会员卡信息"), {containsPattern(text)});
}

} // namespace db
