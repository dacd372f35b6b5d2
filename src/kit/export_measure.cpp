#include "kit/export_measure.h"

#include <algorithm>

namespace kit {

namespace {

// East Asian wide and fullwidth characters (CJK, kana, Hangul, fullwidth forms).
// Most texts are Latin letters and digits: one comparison settles those.
inline bool isWide(char32_t u) {
    if (u < 0x1100) return false;
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF && u != 0x303F) ||
           (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
           (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x20000 && u <= 0x3FFFD);
}

// Calls line(width) for each line of the text (CRLF, CR or LF end a line),
// a narrow character counting `narrow`, a wide one `wide`.
template <typename F>
void forEachLine(QStringView text, int narrow, int wide, F line) {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        if (u == '\r' || u == '\n') {
            if (u == '\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            line(width);
            width = 0;
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
        width += isWide(u) ? wide : narrow;
    }
    line(width);
}

} // namespace

bool wrapsWell(QStringView text) {
    for (QChar c : text)
        if (c.isSpace() || isWide(c.unicode()) || c.isSurrogate()) return true;
    return false;
}

int textWidth(QStringView text, int narrow, int wide) {
    int widest = 0;
    forEachLine(text, narrow, wide, [&](int w) { widest = std::max(widest, w); });
    return widest;
}

TextExtent textExtent(QStringView text) {
    TextExtent e{0, 0};
    forEachLine(text, 1, 2, [&](int w) {
        e.widest = std::max(e.widest, w);
        ++e.lines;
    });
    return e;
}

int wrappedLines(QStringView text, int width) {
    width = std::max(width, 1);
    int lines = 0;
    forEachLine(text, 1, 2, [&](int w) { lines += std::max(1, (w + width - 1) / width); });
    return lines;
}

} // namespace kit
