#include "kit/fieldtext.h"

namespace kit {

namespace {

enum class Fault { None, Control, Invisible };

Fault faultOf(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return Fault::Control;
    case QChar::Other_Format: // U+200E/F, U+202A–U+202E, U+2066–U+2069, U+200B, U+FEFF …
        return Fault::Invisible;
    default:
        return Fault::None;
    }
}

// The first fault of the text, reading it by code points.
Fault firstFault(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        char32_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, text[i + 1]);
            ++i;
        } else if (ch.isSurrogate()) {
            return Fault::Control; // half a character: no reader or keyboard makes it
        }
        if (const Fault f = faultOf(c); f != Fault::None) return f;
    }
    return Fault::None;
}

} // namespace

QString fieldTextProblem(const QString& field, const QString& text, int maxLength) {
    switch (firstFault(text)) {
    case Fault::Control:
        return QStringLiteral("%1不能包含换行、制表符等控制字符！").arg(field);
    case Fault::Invisible:
        return QStringLiteral("%1不能包含改变文字方向等看不见的格式字符！").arg(field);
    case Fault::None:
        break;
    }
    if (text.size() > maxLength) return QStringLiteral("%1不能超过%2个字符！").arg(field).arg(maxLength);
    return {};
}

} // namespace kit
