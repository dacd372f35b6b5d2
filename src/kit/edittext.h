#pragma once
// The text of an edit field as the operator edits it: the text, the caret
// and the selection (from its anchor to the caret), and what a key or a
// replaced range does to them. The edit field and the editable combo box
// share it, so that the renderer can show exactly the selection the form
// holds and typing lands where the operator sees the caret.

#include "kit/types.h"

#include <QString>
#include <algorithm>
#include <cstdlib>

namespace kit {

class EditText {
public:
    const QString& text() const { return text_; }
    // A text from the program: the caret goes to its end, nothing selected.
    void setText(const QString& t);

    int cursor() const { return cursor_; }
    int anchor() const { return anchor_; }
    int selectionStart() const { return std::min(anchor_, cursor_); }
    int selectionLength() const { return std::abs(cursor_ - anchor_); }
    QString selectedText() const { return text_.mid(selectionStart(), selectionLength()); }
    // The whole text is selected (typing replaces it); an empty text counts.
    bool allSelected() const { return selectionLength() == text_.size(); }

    void selectAll();
    // Places the anchor and the caret, each kept within the text.
    void select(int anchor, int cursor);

    // One key: Backspace removes the selection, else the character before
    // the caret; any other character replaces the selection or goes in at
    // the caret.
    void key(QChar ch);
    // Replaces a range by a text; the caret stands after the inserted text.
    void replace(int start, int length, const QString& with);

    // Where a new text differs from the current one: the range of the
    // current text that was replaced and the text that replaced it (the
    // common beginning and end are kept).
    struct Change {
        int start = 0;
        int length = 0;
        QString inserted;
    };
    Change changeTo(const QString& newText) const;

private:
    QString text_;
    int anchor_ = 0;
    int cursor_ = 0;
};

// The characters of a text that a field with this key filter takes when the
// operator pastes it or an input method commits it: the keys the filter
// refuses are dropped, and so are control characters (a memo keeps its line
// breaks).
QString acceptedText(KeyFilter filter, const QString& text, bool multiLine);

} // namespace kit
