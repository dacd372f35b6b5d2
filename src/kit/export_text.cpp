// Plain text: one line per row, cells separated by tabs.

#include "kit/export.h"
#include "kit/export_file.h"

namespace kit {

namespace {

// Tabs and line breaks (CRLF counts as one) become one space each.
void appendFlat(QString& line, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR followed by LF is skipped here, so the LF alone yields the space: "a\r\nb" becomes
        // "a b".
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            line += QLatin1Char(' ');
        else
            line += c;
    }
}

} // namespace

void writeSeparatedLines(const ExportTable& table, const QString& path, QChar separator,
                         void (*appendCell)(QString& line, const QString& text)) {
    ExportFile out(path);
    out.write(kUtf8Bom);
    const int cols = int(table.titles.size());
    QString line;
    // One line buffer is reused for every row, keeping its capacity instead of allocating per row.
    auto writeRow = [&](const auto& cellText) {
        line.clear();
        for (int c = 0; c < cols; ++c) {
            if (c) line += separator;
            appendCell(line, cellText(c));
        }
        line += QLatin1String("\r\n");
        out.write(line.toUtf8());
    };
    // The title row is always formula-guarded; in data rows only cells isNumber reports as numbers
    // are written unguarded.
    writeRow([&](int c) { return formulaGuarded(table.titles[c]); });
    for (qsizetype r = 0; r < table.rows; ++r)
        writeRow(
            [&](int c) { return isNumberCell(table, r, c) ? table.cell(r, c) : formulaGuarded(table.cell(r, c)); });
    // Commit comes after every row; if a cell callback throws first, the temporary file is never
    // renamed and the target is untouched.
    out.commit();
}

void writeTextFile(const ExportTable& table, const QString& path) {
    writeSeparatedLines(table, path, QLatin1Char('\t'), appendFlat);
}

} // namespace kit
