/*
 * Implements the simple controls. Each setter stores its state and calls changed() so the control
 * is redrawn, and some setters also fire a handler. Operator actions wrap their work in form().run
 * so that handler errors reach the form's error handler. Edit and ComboBox keep their text and
 * caret in an EditText value: they edit a copy, then commit it through apply or takeText, which
 * fire onChange. keyAccepted is shared with acceptedText, so typed and pasted characters pass the
 * same filter.
 */
#include "kit/controls.h"

#include <QFileInfo>

#include "kit/form.h"
#include "kit/shell.h"

#include <algorithm>

namespace kit {

// Any lets everything through. Any other filter lets through control characters (so Backspace,
// 0x08, still works), ASCII digits and the dot, and SignedNumeric also lets through the minus
// sign. Non-ASCII digits such as full-width ones are refused by the 0x80 test.
bool keyAccepted(KeyFilter filter, QChar ch) {
    if (filter == KeyFilter::Any) return true;
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7f) return true; // control keys
    if (ch.isDigit() && ch.unicode() < 0x80) return true;
    if (ch == u'.') return true;
    return filter == KeyFilter::SignedNumeric && ch == u'-';
}

// --- Label -------------------------------------------------------------------

Label::Label(Form& form, QString name, QString text) : Control(form, std::move(name)), text_(std::move(text)) {}

void Label::setText(const QString& t) {
    // Setting the same text again causes no redraw.
    if (text_ == t) return;
    text_ = t;
    changed();
}

void Label::click() {
    if (onClick) form().run(onClick);
}

// --- Edit --------------------------------------------------------------------

Edit::Edit(Form& form, QString name) : Control(form, std::move(name)) {}

void Edit::setText(const QString& t) {
    EditText next = edit_;
    next.setText(t);
    apply(next);
}

void Edit::apply(const EditText& next) {
    // The comparison is made before edit_ is overwritten. changed() always runs because the caret
    // may have moved even when the text did not; onChange fires only for a different text.
    const bool textChanged = next.text() != edit_.text();
    edit_ = next;
    changed();
    if (textChanged && onChange) onChange();
}

void Edit::setReadOnly(bool r) {
    readOnly_ = r;
    changed();
}

void Edit::setMasked(bool m) {
    masked_ = m;
    changed();
}

void Edit::setMultiLine(bool m) {
    multiLine_ = m;
    changed();
}

void Edit::selectAll() {
    edit_.selectAll();
    changed();
}

void Edit::select(int anchor, int cursor) {
    edit_.select(anchor, cursor);
    changed();
}

void Edit::type(const QString& chars) {
    // The whole string is typed under one run call, so one error handler covers every character.
    form().run([&] {
        for (QChar ch : chars) typeOne(ch);
    });
}

void Edit::typeOne(QChar ch) {
    if (!enabled() || !visible()) return;
    if (!keyAccepted(keyFilter_, ch)) return;
    if (onKeyPress) {
        onKeyPress(ch);
        // onKeyPress takes the character by reference. A handler can replace it, or set it to 0 to
        // discard it before the field sees it.
        if (ch.isNull()) return;
    }
    // The read-only test comes after onKeyPress, so the handler still sees keys pressed in a
    // read-only field.
    if (readOnly_) return;
    // In a multi-line field both CR and LF become LF. In a single-line field Enter inserts
    // nothing, though onKeyPress has already seen it.
    if (ch == u'\r' || ch == u'\n') {
        if (!multiLine_) return;
        ch = u'\n';
    }
    EditText next = edit_;
    next.key(ch);
    apply(next);
}

void Edit::userEdited(const QString& newText) {
    form().run([&] {
        if (readOnly_ || !enabled()) {
            changed(); // the renderer puts the real text back
            return;
        }
        // Only the inserted span is filtered. For example, with "12" edited to "1a2", the change
        // is start 1, length 0, inserted "a". A filter that refuses "a" leaves "12", and apply
        // still redraws so the renderer drops the "a".
        const EditText::Change change = edit_.changeTo(newText);
        EditText next = edit_;
        next.replace(change.start, change.length, acceptedText(keyFilter_, change.inserted, multiLine_));
        apply(next);
    });
}

// --- ComboBox ------------------------------------------------------------------

ComboBox::ComboBox(Form& form, QString name) : Control(form, std::move(name)) {}

void ComboBox::setItems(const QStringList& items) {
    items_ = items;
    // The text stays as it was, but it no longer matches a list position.
    index_ = -1;
    changed();
}

void ComboBox::addItem(const QString& item) {
    items_.append(item);
    changed();
}

void ComboBox::setItemIndex(int i) {
    // An out-of-range index becomes -1. With -1, an editable box keeps its free text, while a
    // list-only box is cleared.
    if (i < -1 || i >= items_.size()) i = -1;
    index_ = i;
    if (i >= 0)
        edit_.setText(items_[i]);
    else if (!editable_)
        edit_.setText(QString());
    changed();
}

void ComboBox::setText(const QString& t) {
    edit_.setText(t);
    // indexOf gives -1 when no item matches exactly; with duplicate items the first match wins.
    index_ = int(items_.indexOf(t));
    changed();
}

void ComboBox::setEditable(bool e) {
    editable_ = e;
    changed();
}

void ComboBox::selectAll() {
    edit_.selectAll();
    changed();
}

void ComboBox::select(int anchor, int cursor) {
    edit_.select(anchor, cursor);
    changed();
}

void ComboBox::takeText(const EditText& next) {
    edit_ = next;
    index_ = int(items_.indexOf(next.text()));
    changed();
    // Unlike Edit::apply, onChange fires even when the text is unchanged, for example a key the
    // caret change alone absorbed.
    if (onChange) onChange();
}

void ComboBox::choose(int index) {
    form().run([&] {
        // Choosing the current item again still fires onChange and then onSelect.
        if (!enabled() || index < 0 || index >= items_.size()) return;
        index_ = index;
        edit_.setText(items_[index]);
        changed();
        if (onChange) onChange();
        if (onSelect) onSelect();
    });
}

void ComboBox::step(int delta) {
    form().run([&] {
        if (!enabled() || items_.isEmpty()) return;
        // With no current item, a step down starts before the first item and a step up starts
        // after the last. With 5 items: +1 gives 0, -1 gives 4, and +1000 from 2 is clamped to 4.
        const int from = index_ >= 0 ? index_ : (delta > 0 ? -1 : int(items_.size()));
        const int to = std::clamp(from + delta, 0, int(items_.size()) - 1);
        if (to == index_) return;
        index_ = to;
        edit_.setText(items_[to]);
        // The text is selected so that typing replaces the stepped-to item.
        if (editable_) edit_.selectAll();
        changed();
        if (onChange) onChange();
    });
}

void ComboBox::type(const QString& chars) {
    form().run([&] {
        for (QChar ch : chars) {
            // The test runs for each character: if a handler disables, hides or locks the box
            // partway through, the rest of the string is dropped.
            if (!enabled() || !visible() || !editable_) return;
            if (!keyAccepted(keyFilter, ch)) continue;
            if (onKeyPress) {
                onKeyPress(ch);
                if (ch.isNull()) continue;
            }
            // A combo box never takes a line break.
            if (ch == u'\r' || ch == u'\n') continue;
            EditText next = edit_;
            next.key(ch);
            takeText(next);
        }
    });
}

void ComboBox::userEdited(const QString& newText) {
    form().run([&] {
        if (!editable_ || !enabled()) {
            changed();
            return;
        }
        const EditText::Change change = edit_.changeTo(newText);
        EditText next = edit_;
        // Passing false for multi-line drops pasted line breaks.
        next.replace(change.start, change.length, acceptedText(keyFilter, change.inserted, false));
        takeText(next);
    });
}

void ComboBox::dropDown() {
    form().run([&] {
        if (!enabled()) return;
        if (onDropDown) onDropDown();
    });
}

// --- CheckBox ------------------------------------------------------------------

CheckBox::CheckBox(Form& form, QString name, QString caption)
    : Control(form, std::move(name)), caption_(std::move(caption)) {}

void CheckBox::setCaption(const QString& c) {
    caption_ = c;
    changed();
}

void CheckBox::setChecked(bool c) {
    // An unchanged state fires no onClick.
    if (checked_ == c) return;
    checked_ = c;
    changed();
    if (onClick) onClick();
}

void CheckBox::click() {
    form().run([&] {
        if (!enabled() || !visible()) return;
        // The focus moves first, so the exit handlers of the field being left run before the
        // toggle.
        form().moveFocusTo(*this);
        setChecked(!checked_);
    });
}

// --- RadioGroup ----------------------------------------------------------------

RadioGroup::RadioGroup(Form& form, QString name, QString caption, QStringList items, int columns)
    : Control(form, std::move(name)), caption_(std::move(caption)), items_(std::move(items)), columns_(columns) {}

void RadioGroup::setItemIndex(int i) {
    // The same range rule as ComboBox::setItemIndex applies; -1 clears the choice and fires
    // onClick if a choice was set.
    if (i < -1 || i >= items_.size()) i = -1;
    if (index_ == i) return;
    index_ = i;
    changed();
    if (onClick) onClick();
}

void RadioGroup::choose(int i) {
    form().run([&] {
        if (!enabled() || !visible()) return;
        form().moveFocusTo(*this);
        setItemIndex(i);
    });
}

// --- Button --------------------------------------------------------------------

Button::Button(Form& form, QString name, QString caption)
    : Control(form, std::move(name)), caption_(std::move(caption)) {}

void Button::setCaption(const QString& c) {
    caption_ = c;
    changed();
}

void Button::click() {
    form().run([&] {
        if (!enabled() || !visible()) return;
        // A button without takesFocus leaves the focus where it is and clicks at once.
        if (takesFocus) {
            form().moveFocusTo(*this);
            // The field being left refused its value and kept the focus: the
            // click is cancelled, as the press never completed.
            if (!focused()) return;
        }
        performClick();
    });
}

void Button::performClick() {
    if (!enabled() || !visible()) return;
    if (onClick) onClick();
    // The result is applied after onClick and only on a dialog that is not already closing, so an
    // onClick that closed the form itself is not closed again.
    if (modalResult != ModalResult::None && form().kind() == Form::Kind::Dialog && !form().isClosing()) {
        form().modalResult = modalResult;
        form().close();
    }
}

// --- DatePicker ------------------------------------------------------------------

DatePicker::DatePicker(Form& form, QString name) : Control(form, std::move(name)) {}

void DatePicker::setDate(const QDate& d) {
    // An unchanged date fires no onChange.
    if (date_ == d) return;
    date_ = d;
    changed();
    if (onChange) onChange();
}

void DatePicker::pick(const QDate& d) {
    form().run([&] {
        if (!enabled() || !visible()) return;
        setDate(d);
    });
}

// --- PictureBox ------------------------------------------------------------------

PictureBox::PictureBox(Form& form, QString name) : Control(form, std::move(name)) {}

bool PictureBox::load(const QString& path) {
    path_ = path;
    // Only a regular file is read: a named pipe would block the program for
    // ever, a device or a folder is no picture.
    const bool ok = !path.isEmpty() && QFileInfo(path).isFile() && form().shell().pictureLoads(path);
    // On failure path() reads empty and the box is hidden; a successful load shows it.
    if (!ok) path_.clear();
    setVisible(ok);
    changed();
    return ok;
}

void PictureBox::click() {
    if (onClick) form().run(onClick);
}

void PictureBox::clear() {
    // The box's visibility is left as it was.
    path_.clear();
    changed();
}

} // namespace kit
