// An HTML page holding one table: a title row, then one row per table row.

#include "kit/export.h"
#include "kit/export_file.h"

#include <QFileInfo>

namespace kit {

namespace {

// The rest of a text cell's opening tag.
constexpr char kTextCell[] = " class=\"t\" sdnum=\"2052;0;@\">";

// Escapes & < > " and turns line breaks (CRLF, CR or LF) into <br>.
void appendEscaped(QString& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            out += QLatin1String("<br>");
            break;
        case '\n':
            out += QLatin1String("<br>");
            break;
        default:
            out += c;
        }
    }
}

} // namespace

void writeHtmlFile(const ExportTable& table, const QString& path) {
    ExportFile out(path);
    QString head = QStringLiteral(
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n<title>");
    appendEscaped(head, QFileInfo(path).completeBaseName());
    // Text cells are marked as text, so that a spreadsheet keeps a card
    // number's leading zeros and an identity number's digits: Excel reads
    // the class's number format, LibreOffice the sdnum attribute. A <br>
    // stays inside its cell: spreadsheets otherwise start a new row there.
    head += QStringLiteral(
        "</title>\r\n<style>.t{mso-number-format:\"\\@\";}br{mso-data-placement:same-cell;}</style>\r\n"
        "</head>\r\n<body>\r\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n");
    out.write(head.toUtf8());

    const int cols = int(table.titles.size());
    QString line;
    // isNumber(c) tells a number cell, written as it is; text cells are
    // marked and formula-guarded.
    auto writeRow = [&](QLatin1String tag, const auto& cellText, const auto& isNumber) {
        line = QStringLiteral("<tr>");
        for (int c = 0; c < cols; ++c) {
            const bool number = isNumber(c);
            line += QLatin1Char('<') + tag + (number ? QLatin1String(">") : QLatin1String(kTextCell));
            appendEscaped(line, number ? cellText(c) : formulaGuarded(cellText(c)));
            line += QLatin1String("</") + tag + QLatin1Char('>');
        }
        line += QLatin1String("</tr>\r\n");
        out.write(line.toUtf8());
    };
    writeRow(
        QLatin1String("th"), [&](int c) { return table.titles[c]; }, [](int) { return false; });
    for (qsizetype r = 0; r < table.rows; ++r)
        writeRow(
            QLatin1String("td"), [&](int c) { return table.cell(r, c); },
            [&](int c) { return isNumberCell(table, r, c); });
    out.write("</table>\r\n</body>\r\n</html>\r\n");
    out.commit();
}

} // namespace kit
