/*
 * Holds a text with a selection anchor and a caret, both character offsets into the text. Every
 * edit goes through replace, which clamps its span and leaves the caret right after what was put
 * in. changeTo reduces any new text to one replace against the current one, and acceptedText
 * filters what that replace inserts.
 */
#include "kit/edittext.h"

#include <algorithm>

namespace kit {

void EditText::setText(const QString& t) {
    text_ = t;
    anchor_ = cursor_ = int(t.size());
}

void EditText::selectAll() {
    anchor_ = 0;
    cursor_ = int(text_.size());
}

void EditText::select(int anchor, int cursor) {
    const int size = int(text_.size());
    anchor_ = std::clamp(anchor, 0, size);
    cursor_ = std::clamp(cursor, 0, size);
}

void EditText::key(QChar ch) {
    if (ch == u'\b') {
        // Backspace deletes the selection, or else the character before the caret; at position 0
        // it does nothing.
        if (selectionLength() > 0)
            replace(selectionStart(), selectionLength(), QString());
        else if (cursor_ > 0)
            replace(cursor_ - 1, 1, QString());
        return;
    }
    replace(selectionStart(), selectionLength(), QString(ch));
}

void EditText::replace(int start, int length, const QString& with) {
    const int size = int(text_.size());
    start = std::clamp(start, 0, size);
    // A span running past the end is cut. For example, "abc" with replace(2, 5, "x") gives "abx"
    // with the caret at 3.
    length = std::clamp(length, 0, size - start);
    text_.replace(start, length, with);
    anchor_ = cursor_ = start + int(with.size());
}

EditText::Change EditText::changeTo(const QString& newText) const {
    const int oldSize = int(text_.size());
    const int newSize = int(newText.size());
    int head = 0;
    while (head < oldSize && head < newSize && text_[head] == newText[head]) ++head;
    int tail = 0;
    while (tail < oldSize - head && tail < newSize - head && text_[oldSize - 1 - tail] == newText[newSize - 1 - tail])
        ++tail;
    return {head, oldSize - head - tail, newText.mid(head, newSize - head - tail)};
}

QString acceptedText(KeyFilter filter, const QString& text, bool multiLine) {
    QString kept;
    for (QChar ch : text) {
        if (ch == u'\n' || ch == u'\r') {
            if (multiLine && ch == u'\n') kept.append(ch);
            continue;
        }
        // Tabs and other control characters are dropped from inserted text, even though
        // keyAccepted would pass them.
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) continue;
        if (keyAccepted(filter, ch)) kept.append(ch);
    }
    return kept;
}

} // namespace kit
