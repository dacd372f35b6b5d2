// Bindings of the simple controls: label, edit, combo box, check box, radio
// group, button, date picker, picture box.

#include "kit/controls.h"
#include "ui/bindings.h"
#include "ui/style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QWheelEvent>
#include <QAbstractItemView>

namespace ui {

namespace {

// The widgets' caret and selection as the kit holds them: an anchor and a
// caret position.
struct Caret {
    int anchor = 0;
    int cursor = 0;
    bool operator==(const Caret&) const = default;
};

Caret caretOf(const QLineEdit* line) {
    const int cursor = line->cursorPosition();
    if (!line->hasSelectedText()) return {cursor, cursor};
    const int start = line->selectionStart();
    const int end = line->selectionEnd();
    return {cursor == start ? end : start, cursor};
}

void showCaret(QLineEdit* line, Caret caret) {
    if (caretOf(line) == caret) return;
    if (caret.anchor == caret.cursor)
        line->setCursorPosition(caret.cursor); // also deselects
    else
        line->setSelection(caret.anchor, caret.cursor - caret.anchor);
}

Caret caretOf(const QPlainTextEdit* memo) {
    const QTextCursor c = memo->textCursor();
    return {c.anchor(), c.position()};
}

void showCaret(QPlainTextEdit* memo, Caret caret) {
    if (caretOf(memo) == caret) return;
    QTextCursor c = memo->textCursor();
    c.setPosition(caret.anchor);
    c.setPosition(caret.cursor, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
}

// --- label ------------------------------------------------------------------------

// Reports a left click (press and release) on a widget that has no click
// of its own, such as a text or a picture.
class ClickForwarder : public QObject {
public:
    ClickForwarder(QWidget* widget, std::function<void()> onClick) : QObject(widget), onClick_(std::move(onClick)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            onClick_();
            return true; // the click was this widget's, not the form background's
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onClick_;
};

class LabelBinding : public ControlBinding {
public:
    LabelBinding(FormWidget& owner, kit::Label& c, QWidget* parent)
        : ControlBinding(owner, c), label_(new QLabel(parent)) {
        new ClickForwarder(label_, [this] { act([this] { static_cast<kit::Label&>(control_).click(); }); });
    }
    QWidget* widget() const override { return label_; }
    void refresh() override {
        auto& l = static_cast<kit::Label&>(control_);
        if (label_->text() != l.text()) label_->setText(l.text());
        label_->setAlignment(alignment(l.style().align));
    }

private:
    QLabel* label_;
};

// --- edit and memo ---------------------------------------------------------------

// Typed keys go to the kit, which puts them at its caret; edits the widget
// makes itself (Delete, paste, an input method, a drag) reach the kit as a
// new text, which it filters. The caret and the selection are mirrored both
// ways while the widget has the focus; a field without the focus shows the
// beginning of its text.
class EditBinding : public ControlBinding {
public:
    EditBinding(FormWidget& owner, kit::Edit& c, QWidget* parent) : ControlBinding(owner, c) {
        if (c.multiLine()) {
            memo_ = new QPlainTextEdit(parent);
            memo_->setTabChangesFocus(true);
            QObject::connect(memo_, &QPlainTextEdit::textChanged, memo_, [this] {
                if (owner_.refreshing()) return;
                edited(memo_->toPlainText(), caretOf(memo_));
            });
            QObject::connect(memo_, &QPlainTextEdit::cursorPositionChanged, memo_, [this] { caretMoved(); });
            QObject::connect(memo_, &QPlainTextEdit::selectionChanged, memo_, [this] { caretMoved(); });
        } else {
            line_ = new QLineEdit(parent);
            if (c.widthChars > 0) {
                // Room for the digits beside the frame and the text margins.
                const QFontMetrics digits(line_->font());
                line_->setMinimumWidth(digits.horizontalAdvance(QString(c.widthChars, u'0')) + 14);
            }
            QObject::connect(line_, &QLineEdit::textEdited, line_,
                             [this](const QString& text) { edited(text, caretOf(line_)); });
            QObject::connect(line_, &QLineEdit::cursorPositionChanged, line_, [this] { caretMoved(); });
            QObject::connect(line_, &QLineEdit::selectionChanged, line_, [this] { caretMoved(); });
        }
    }
    kit::Edit& edit() const { return static_cast<kit::Edit&>(control_); }
    QWidget* widget() const override { return line_ ? static_cast<QWidget*>(line_) : memo_; }

    void refresh() override {
        const kit::Edit& e = edit();
        const Caret caret{e.selectionAnchor(), e.cursorPosition()};
        const bool focused = widget()->hasFocus();
        if (line_) {
            line_->setEchoMode(e.masked() ? QLineEdit::Password : QLineEdit::Normal);
            line_->setReadOnly(e.readOnly());
            line_->setAlignment(alignment(e.style().align));
            const bool changed = line_->text() != e.text();
            if (changed) line_->setText(e.text());
            if (focused)
                showCaret(line_, caret);
            else if (changed)
                line_->setCursorPosition(0);
        } else {
            memo_->setReadOnly(e.readOnly());
            if (memo_->toPlainText() != e.text()) memo_->setPlainText(e.text());
            if (focused) showCaret(memo_, caret);
        }
        showReadOnly(widget(), e.readOnly() || !e.enabled(), appliedStyle);
    }

    bool typed(QWidget*, const QString& text) override {
        kit::Edit& e = edit();
        if (e.readOnly() || !e.enabled()) return false;
        const Caret shown = line_ ? caretOf(line_) : caretOf(memo_);
        act([&e, shown, text] {
            kit::Form& form = e.form();
            if (form.focused() == &e)
                e.select(shown.anchor, shown.cursor);
            else
                form.moveFocusTo(e);
            if (form.focused() != &e) return;
            e.type(text);
        });
        return true;
    }

private:
    void edited(const QString& text, Caret caret) {
        act([this, text, caret] {
            kit::Edit& e = edit();
            e.userEdited(text);
            // Nothing was refused: the caret stays where the widget put it.
            if (e.text() == text) e.select(caret.anchor, caret.cursor);
        });
    }
    void caretMoved() {
        if (owner_.refreshing() || !owner_.attached() || !widget()->hasFocus()) return;
        kit::Edit& e = edit();
        if (e.form().focused() != &e) return;
        const Caret caret = line_ ? caretOf(line_) : caretOf(memo_);
        const QString shownText = line_ ? line_->text() : memo_->toPlainText();
        if (shownText == e.text()) e.select(caret.anchor, caret.cursor);
    }

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};

// --- combo box -------------------------------------------------------------------

// A combo box that lets the form refill its list before it drops down.
class DropDownComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

// The step through the list that an arrow key or the wheel asks for on a
// closed combo box (0: the key is not one of them).
int stepFor(int key, bool editable) {
    constexpr int kToEnd = 1 << 20;
    switch (key) {
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
        return +1;
    case Qt::Key_PageUp:
        return -kToEnd;
    case Qt::Key_PageDown:
        return +kToEnd;
    case Qt::Key_Home:
        return editable ? 0 : -kToEnd; // an editable box moves its caret
    case Qt::Key_End:
        return editable ? 0 : +kToEnd;
    default:
        return 0;
    }
}

class ComboBoxBinding : public ControlBinding, public QObject {
public:
    ComboBoxBinding(FormWidget& owner, kit::ComboBox& c, QWidget* parent)
        : ControlBinding(owner, c), combo_(new DropDownComboBox(parent)) {
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setMaxVisibleItems(20);
        combo_->beforePopup = [this] { act([this] { combo().dropDown(); }); };
        // Only a choice from the open list is a choice; the arrow keys and
        // the wheel step through the items (see navigated and eventFilter).
        QObject::connect(combo_, &QComboBox::activated, combo_,
                         [this](int index) { act([this, index] { combo().choose(index); }); });
        combo_->installEventFilter(this);
        setEditable(c.editable());
    }
    kit::ComboBox& combo() const { return static_cast<kit::ComboBox&>(control_); }
    QWidget* widget() const override { return combo_; }

    void refresh() override {
        const kit::ComboBox& c = combo();
        if (c.editable() != combo_->isEditable()) setEditable(c.editable());
        if (shownItems_ != c.items()) {
            combo_->clear();
            combo_->addItems(c.items());
            shownItems_ = c.items();
        }
        if (combo_->currentIndex() != c.itemIndex()) combo_->setCurrentIndex(c.itemIndex());
        if (QLineEdit* line = combo_->lineEdit()) {
            const bool changed = line->text() != c.text();
            if (changed) line->setText(c.text());
            line->setAlignment(alignment(c.style().align));
            if (line->hasFocus())
                showCaret(line, {c.selectionAnchor(), c.cursorPosition()});
            else if (changed)
                line->setCursorPosition(0);
        } else {
            combo_->setPlaceholderText(c.itemIndex() < 0 ? c.text() : QString());
        }
    }

    bool typed(QWidget*, const QString& text) override {
        kit::ComboBox& c = combo();
        QLineEdit* line = combo_->lineEdit();
        if (!line || !c.enabled()) return false; // a fixed list searches by the key
        const Caret shown = caretOf(line);
        act([&c, shown, text] {
            kit::Form& form = c.form();
            if (form.focused() == &c)
                c.select(shown.anchor, shown.cursor);
            else
                form.moveFocusTo(c);
            if (form.focused() != &c) return;
            c.type(text);
        });
        return true;
    }

    bool navigated(QWidget*, int key) override {
        if (combo_->view()->isVisible()) return false; // the open list has the keys
        const int delta = stepFor(key, combo_->isEditable());
        if (delta == 0) return false;
        act([this, delta] { combo().step(delta); });
        return true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel || combo_->view()->isVisible()) return false;
        // The wheel over a closed box steps through it when it has the focus
        // and does nothing otherwise.
        if (!combo_->hasFocus() && !(combo_->lineEdit() && combo_->lineEdit()->hasFocus())) return true;
        const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (dy != 0) act([this, dy] { combo().step(dy > 0 ? -1 : +1); });
        return true;
    }

private:
    void setEditable(bool editable) {
        combo_->setEditable(editable);
        if (QLineEdit* line = combo_->lineEdit()) {
            owner_.watchKeys(line, &control_);
            QObject::connect(line, &QLineEdit::textEdited, line, [this, line](const QString& text) {
                const Caret caret = caretOf(line);
                act([this, text, caret] {
                    kit::ComboBox& c = combo();
                    c.userEdited(text);
                    if (c.text() == text) c.select(caret.anchor, caret.cursor);
                });
            });
            auto moved = [this, line] {
                if (owner_.refreshing() || !owner_.attached() || !line->hasFocus()) return;
                kit::ComboBox& c = combo();
                if (c.form().focused() == &c && line->text() == c.text()) {
                    const Caret caret = caretOf(line);
                    c.select(caret.anchor, caret.cursor);
                }
            };
            QObject::connect(line, &QLineEdit::cursorPositionChanged, line, moved);
            QObject::connect(line, &QLineEdit::selectionChanged, line, moved);
        }
    }

    DropDownComboBox* combo_;
    QStringList shownItems_;
};

// --- check box -------------------------------------------------------------------

class CheckBoxBinding : public ControlBinding {
public:
    CheckBoxBinding(FormWidget& owner, kit::CheckBox& c, QWidget* parent)
        : ControlBinding(owner, c), box_(new QCheckBox(c.caption(), parent)) {
        QObject::connect(box_, &QCheckBox::clicked, box_,
                         [this] { act([this] { static_cast<kit::CheckBox&>(control_).click(); }); });
    }
    QWidget* widget() const override { return box_; }
    void refresh() override {
        const auto& c = static_cast<kit::CheckBox&>(control_);
        if (box_->text() != c.caption()) box_->setText(c.caption());
        box_->setChecked(c.checked());
    }

private:
    QCheckBox* box_;
};

// --- radio group -----------------------------------------------------------------

class RadioGroupBinding : public ControlBinding {
public:
    RadioGroupBinding(FormWidget& owner, kit::RadioGroup& c, QWidget* parent)
        : ControlBinding(owner, c), box_(new QGroupBox(c.caption(), parent)), group_(new QButtonGroup(box_)) {
        box_->setLayout(new QGridLayout);
        QObject::connect(group_, &QButtonGroup::idClicked, box_,
                         [this](int id) { act([this, id] { radio().choose(id); }); });
    }
    kit::RadioGroup& radio() const { return static_cast<kit::RadioGroup&>(control_); }
    QWidget* widget() const override { return box_; }

    void refresh() override {
        const kit::RadioGroup& r = radio();
        if (box_->title() != r.caption()) box_->setTitle(r.caption());
        if (shownItems_ != r.items()) rebuild();
        group_->setExclusive(false);
        const auto buttons = group_->buttons();
        for (QAbstractButton* b : buttons) b->setChecked(group_->id(b) == r.itemIndex());
        group_->setExclusive(true);
        QAbstractButton* current = group_->button(r.itemIndex());
        if (!current && !buttons.isEmpty()) current = group_->button(0);
        box_->setFocusProxy(current);
    }

private:
    void rebuild() {
        const kit::RadioGroup& r = radio();
        for (QAbstractButton* b : group_->buttons()) {
            group_->removeButton(b);
            delete b;
        }
        auto* grid = static_cast<QGridLayout*>(box_->layout());
        const int count = int(r.items().size());
        const int columns = std::max(1, r.columns());
        const int rows = (count + columns - 1) / columns;
        // The buttons, made after every widget of the form, take the group's
        // place in the Tab order rather than the end of it: after the last
        // widget before the group that takes the focus (Qt orders only those).
        box_->setFocusProxy(nullptr);
        QWidget* before = box_->previousInFocusChain();
        while (before && before != box_ && (before->focusPolicy() == Qt::NoFocus || box_->isAncestorOf(before)))
            before = before->previousInFocusChain();
        if (before == box_) before = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* b = new QRadioButton(r.items()[i], box_);
            group_->addButton(b, i);
            grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
            owner_.watchKeys(b, &control_);
            if (before) QWidget::setTabOrder(before, b);
            before = b;
        }
        shownItems_ = r.items();
    }

    QGroupBox* box_;
    QButtonGroup* group_;
    QStringList shownItems_;
};

// --- button ------------------------------------------------------------------------

class ButtonBinding : public ControlBinding {
public:
    ButtonBinding(FormWidget& owner, kit::Button& c, QWidget* parent)
        : ControlBinding(owner, c), button_(new QPushButton(c.caption(), parent)) {
        button_->setAutoDefault(false);
        // A button captioned with dots only (a search or a file chooser
        // beside a field) is small.
        if (c.caption() == QStringLiteral("…") || c.caption() == QStringLiteral("...")) {
            const int side = button_->sizeHint().height();
            button_->setFixedWidth(std::max(side, button_->fontMetrics().horizontalAdvance(c.caption()) + 12));
        }
        // A mouse click leaves the focus to the kit: the click moves it there
        // after the exit handler of the control that had it.
        button_->setFocusPolicy(c.takesFocus ? Qt::TabFocus : Qt::NoFocus);
        QObject::connect(button_, &QPushButton::clicked, button_,
                         [this] { act([this] { static_cast<kit::Button&>(control_).click(); }); });
    }
    QWidget* widget() const override { return button_; }
    void refresh() override {
        const auto& b = static_cast<kit::Button&>(control_);
        if (button_->text() != b.caption()) button_->setText(b.caption());
    }

private:
    QPushButton* button_;
};

// --- date picker -------------------------------------------------------------------

// A click on a part of the date (year, month, day) selects that part, so
// that digits typed next replace it and go on into the parts after it; a
// caret left inside a full part would take no digit at all.
class DatePickerBinding : public ControlBinding, public QObject {
public:
    DatePickerBinding(FormWidget& owner, kit::DatePicker& c, QWidget* parent)
        : ControlBinding(owner, c), edit_(new QDateEdit(parent)) {
        edit_->setCalendarPopup(true);
        edit_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit_->setMinimumDate(QDate(1900, 1, 1));
        QObject::connect(edit_, &QDateEdit::dateChanged, edit_,
                         [this](QDate d) { act([this, d] { static_cast<kit::DatePicker&>(control_).pick(d); }); });
        if (QLineEdit* line = edit_->findChild<QLineEdit*>()) line->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            auto* line = static_cast<QLineEdit*>(watched);
            // A part dragged over by the operator stays as selected.
            if (!line->hasSelectedText()) edit_->setSelectedSection(edit_->currentSection());
        }
        return false;
    }

public:
    QWidget* widget() const override { return edit_; }
    void refresh() override {
        const auto& d = static_cast<kit::DatePicker&>(control_);
        if (edit_->date() != d.date()) edit_->setDate(d.date());
    }

private:
    QDateEdit* edit_;
};

// --- picture box -------------------------------------------------------------------

class PictureBoxBinding : public ControlBinding {
public:
    PictureBoxBinding(FormWidget& owner, kit::PictureBox& c, QWidget* parent)
        : ControlBinding(owner, c), label_(new QLabel(parent)) {
        label_->setScaledContents(true); // stretched to the box
        label_->setMinimumSize(96, 120);
        // The box keeps its room while it shows no picture, so that its
        // window does not change size when a picture comes or goes.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        policy.setRetainSizeWhenHidden(true);
        label_->setSizePolicy(policy);
        label_->setFrameShape(QFrame::StyledPanel);
        new ClickForwarder(label_, [this] { act([this] { static_cast<kit::PictureBox&>(control_).click(); }); });
    }
    QWidget* widget() const override { return label_; }
    void refresh() override {
        const auto& p = static_cast<kit::PictureBox&>(control_);
        if (p.path() == shownPath_) return;
        shownPath_ = p.path();
        label_->setPixmap(shownPath_.isEmpty() ? QPixmap() : QPixmap(shownPath_));
    }

private:
    QLabel* label_;
    QString shownPath_;
};

} // namespace

std::unique_ptr<ControlBinding> bindLabel(FormWidget& o, kit::Label& c, QWidget* p) {
    return std::make_unique<LabelBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindEdit(FormWidget& o, kit::Edit& c, QWidget* p) {
    return std::make_unique<EditBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindComboBox(FormWidget& o, kit::ComboBox& c, QWidget* p) {
    return std::make_unique<ComboBoxBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindCheckBox(FormWidget& o, kit::CheckBox& c, QWidget* p) {
    return std::make_unique<CheckBoxBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindRadioGroup(FormWidget& o, kit::RadioGroup& c, QWidget* p) {
    return std::make_unique<RadioGroupBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindButton(FormWidget& o, kit::Button& c, QWidget* p) {
    return std::make_unique<ButtonBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindDatePicker(FormWidget& o, kit::DatePicker& c, QWidget* p) {
    return std::make_unique<DatePickerBinding>(o, c, p);
}
std::unique_ptr<ControlBinding> bindPictureBox(FormWidget& o, kit::PictureBox& c, QWidget* p) {
    return std::make_unique<PictureBoxBinding>(o, c, p);
}

} // namespace ui
