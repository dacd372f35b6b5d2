/*
 * Builds Qt widgets for a kit form from its box layout description and binds each control to its
 * widget. buildBox walks the boxes recursively; buildControl makes a binding through the
 * BindingMaker visitor, registers the widget, builds the content of group boxes and tab pages, and
 * sets the control's observer to refreshBinding. Operator input comes back through call(): widget
 * signals, the event filter on focus-in and key presses, and background clicks run kit methods
 * there, counted by depth_. The Refreshing guard marks kit-to-widget updates so that signals
 * raised by them are ignored. detach cuts both directions before the form or the widget goes away.
 */
#include "ui/formwidget.h"

#include "kit/chart.h"
#include "kit/controls.h"
#include "kit/datagrid.h"
#include "kit/layout.h"
#include "kit/stringgrid.h"
#include "ui/bindings.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// Compares the five style fields the renderer applies: color, background, bold, point size and
// alignment. refreshBinding uses it to skip re-applying an unchanged style.
bool sameStyle(const kit::Style& a, const kit::Style& b) {
    return a.color == b.color && a.background == b.background && a.bold == b.bold && a.pointSize == b.pointSize &&
           a.align == b.align;
}

// A value-initialized Style counts as no style at all, so textLabel leaves such labels with the
// platform look.
bool isDefaultStyle(const kit::Style& s) { return sameStyle(s, kit::Style{}); }

QLabel* textLabel(const QString& text, const kit::Style& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // applyStyle runs only for a non-default style; the alignment is set in every case.
    if (!isDefaultStyle(style)) applyStyle(label, style);
    label->setAlignment(alignment(style.align));
    return label;
}

// --- group box and tab pages: containers whose content the form lays out ----

class GroupBoxBinding : public ControlBinding {
public:
    // The group box starts with its caption. buildControl fills its layout later, because the box
    // must be the parent of its content.
    GroupBoxBinding(FormWidget& owner, kit::GroupBox& c, QWidget* parent)
        : ControlBinding(owner, c), box_(new QGroupBox(c.caption(), parent)) {}
    QWidget* widget() const override { return box_; }
    // Only the title follows the kit; the box's content has bindings of its own.
    void refresh() override { box_->setTitle(static_cast<kit::GroupBox&>(control_).caption()); }
    QGroupBox* box() const { return box_; }

private:
    QGroupBox* box_;
};

class TabPagesBinding : public ControlBinding {
public:
    TabPagesBinding(FormWidget& owner, kit::TabPages& c, QWidget* parent)
        : ControlBinding(owner, c), tabs_(new QTabWidget(parent)) {
        // The tab widget is the connection's context, so the slot goes away with it. Index changes
        // made by refresh also arrive here, which is why refreshing() is checked. An index of -1,
        // reported when there is no current page, is never passed on.
        QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
            if (owner_.refreshing() || !owner_.attached() || index < 0) return;
            auto& pages = static_cast<kit::TabPages&>(control_);
            owner_.call([&] { pages.setCurrentIndex(index); });
        });
    }
    QWidget* widget() const override { return tabs_; }
    void refresh() override {
        auto& pages = static_cast<kit::TabPages&>(control_);
        // The index is set only on a real difference. refreshBinding holds the Refreshing guard,
        // so the currentChanged this raises is ignored by the slot above.
        if (pages.currentIndex() != tabs_->currentIndex()) tabs_->setCurrentIndex(pages.currentIndex());
    }
    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_;
};

} // namespace

// Makes the binding of each control kind; the control says its kind.
class BindingMaker : public kit::ControlVisitor {
public:
    BindingMaker(FormWidget& owner, QWidget* parent) : owner_(owner), parent_(parent) {}
    // Empty until a visit fills it; makeBinding hands on whatever the control's accept produced.
    std::unique_ptr<ControlBinding> made;

    void visit(kit::Label& c) override { made = bindLabel(owner_, c, parent_); }
    void visit(kit::Edit& c) override { made = bindEdit(owner_, c, parent_); }
    void visit(kit::ComboBox& c) override { made = bindComboBox(owner_, c, parent_); }
    void visit(kit::CheckBox& c) override { made = bindCheckBox(owner_, c, parent_); }
    void visit(kit::RadioGroup& c) override { made = bindRadioGroup(owner_, c, parent_); }
    void visit(kit::Button& c) override { made = bindButton(owner_, c, parent_); }
    void visit(kit::DatePicker& c) override { made = bindDatePicker(owner_, c, parent_); }
    void visit(kit::PictureBox& c) override { made = bindPictureBox(owner_, c, parent_); }
    void visit(kit::DataGrid& c) override { made = bindDataGrid(owner_, c, parent_); }
    void visit(kit::StringGrid& c) override { made = bindStringGrid(owner_, c, parent_); }
    // Containers get the bindings defined above; buildControl recognizes them by type to lay out
    // their content.
    void visit(kit::GroupBox& c) override { made = std::make_unique<GroupBoxBinding>(owner_, c, parent_); }
    void visit(kit::TabPages& c) override { made = std::make_unique<TabPagesBinding>(owner_, c, parent_); }
    void visit(kit::Chart& c) override { made = bindChart(owner_, c, parent_); }

private:
    FormWidget& owner_;
    QWidget* parent_;
};

std::unique_ptr<ControlBinding> makeBinding(FormWidget& owner, kit::Control& c, QWidget* parent) {
    BindingMaker maker(owner, parent);
    // Double dispatch: the control calls the visit overload of its own kind.
    c.accept(maker);
    return std::move(maker.made);
}

// --- FormWidget -----------------------------------------------------------------

FormWidget::FormWidget(kit::Form& form, QWidget* parent) : QWidget(parent), form_(form) {
    setWindowTitle(form.caption());
    {
        // Building runs under the refreshing guard, so signals the new widgets emit while they are
        // filled do not reach the kit.
        Refreshing building(*this);
        setLayout(buildBox(form.layout(), this));
    }
    // The form learns of this view only once every widget exists; then each binding is shown once
    // with the kit state. Nested controls were pushed to bindings_ before their containers, so
    // they refresh first.
    form.setView(this);
    for (auto& b : bindings_) refreshBinding(*b);
}

FormWidget::~FormWidget() {
    // Observers are cleared first, so nothing below can trigger a refresh through the kit.
    detach();
    // The widgets go before the bindings whose slots they could still reach.
    delete layout();
    // bindings_ is a member and is destroyed only after this body, so the bindings outlive every
    // widget deleted here.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) delete child;
}

void FormWidget::detach() {
    // Calling it twice is harmless: the destructor calls it again after an explicit detach.
    if (!attached_) return;
    attached_ = false;
    for (auto& b : bindings_) {
        b->control().observer = nullptr;
        b->detach();
    }
    // The view is cleared only if the form still points at this widget, so a newer view is left
    // alone.
    if (form_.view() == this) form_.setView(nullptr);
}

QWidget* FormWidget::widgetFor(const kit::Control* control) const {
    auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second;
}

ControlBinding* FormWidget::bindingFor(const kit::Control* control) const {
    // Linear search over all bindings; nullptr when the control has none.
    for (const auto& b : bindings_)
        if (&b->control() == control) return b.get();
    return nullptr;
}

void FormWidget::call(const std::function<void()>& work, FocusFollows follows) {
    if (!attached_) return;
    // work may destroy this widget, for example through a handler that closes the form. The
    // guarded pointer tells, and after that no member is touched.
    QPointer<FormWidget> self(this);
    // depth_ counts nested calls. Only the outermost one flushes edits and moves the focus, and
    // eventFilter and handleKey ignore input while it is positive.
    ++depth_;
    try {
        form_.run([&] {
            // What a cell editor still holds is the grid's before the form
            // hears of the Enter, the click or the focus change.
            if (depth_ == 1)
                for (auto& b : bindings_) b->flushEdit();
            // Flushing an edit may itself detach or destroy the widget, hence the check before
            // work.
            if (self && attached_) work();
        });
    } catch (...) {
        // form.run shows what a handler throws; nothing may leave a slot.
    }
    if (!self) return;
    --depth_;
    // With FocusFollows::Widget the widget focus is left to move by itself.
    if (depth_ == 0 && attached_ && follows == FocusFollows::Kit) {
        syncFocusFromKit();
        // Once more when the event that started the action is done with: a
        // mouse press gives its widget the focus after its handlers ran.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The queued call runs after the current event. It is skipped if another action
                // has started meanwhile or the form was detached.
                if (attached_ && depth_ == 0) syncFocusFromKit();
            },
            Qt::QueuedConnection);
    }
}

void FormWidget::refreshBinding(ControlBinding& b) {
    // Refreshes are dropped after detach, when the control may no longer exist.
    if (!attached_) return;
    Refreshing guard(*this);
    kit::Control& c = b.control();
    QWidget* w = b.widget();
    // isHidden equal to visible means the two disagree: hidden but meant to show, or shown but
    // meant to hide. Each property is set only when it differs.
    if (w->isHidden() == c.visible()) w->setVisible(c.visible());
    if (w->isEnabled() != c.enabled()) w->setEnabled(c.enabled());
    if (w->toolTip() != c.hint()) w->setToolTip(c.hint());
    // A style is applied only when it differs from the one last applied through this binding.
    if (!sameStyle(b.appliedStyle, c.style())) {
        applyStyle(w, c.style());
        b.appliedStyle = c.style();
    }
    b.refresh();
    auto it = captions_.find(&c);
    // A caption label shows and hides with its field.
    if (it != captions_.end()) it->second->setVisible(c.visible());
}

void FormWidget::hostActivated() {
    if (!attached_) return;
    // Both notifications run in one action, so the focus follows only once, after both.
    call([this] {
        form_.activated();
        form_.redrawn();
    });
}

void FormWidget::redrawn() {
    if (!attached_) return;
    call([this] { form_.redrawn(); });
}

bool FormWidget::hostActive() const {
    // A host-supplied test wins. Otherwise the host counts as active when no modal window is up or
    // the modal window is this form's own.
    if (hostIsActive) return hostIsActive();
    // A window that is not active keeps the widget to focus when it is again.
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == window();
}

void FormWidget::syncFocusFromKit() {
    // Skipped when another window owns the focus, so a form behind a modal dialog does not take
    // it.
    if (!attached_ || !hostActive()) return;
    QWidget* w = widgetFor(form_.focused());
    // A control without a widget, or whose widget is disabled or hidden within the window, cannot
    // take the focus, and the kit's choice then stays unshown.
    if (!w || !w->isEnabled() || !w->isVisibleTo(window())) return;
    QWidget* now = QApplication::focusWidget();
    // The focus is already on the widget or on one of its children, so there is nothing to do.
    if (now && (now == w || w->isAncestorOf(now))) return;
    // A button (or check box) that gets the focus shows its focus frame,
    // which the style draws only in a window whose focus moved by keyboard.
    if (qobject_cast<QAbstractButton*>(w)) w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    w->setFocus(Qt::OtherFocusReason);
}

void FormWidget::captionChanged() {
    setWindowTitle(form_.caption());
    if (onCaptionChanged) onCaptionChanged();
}

void FormWidget::focusChanged(kit::Control*) {
    // During an operator action the focus follows once the action returns.
    if (depth_ == 0) syncFocusFromKit();
}

void FormWidget::closeRequested() {
    // Without a host callback a close request is ignored.
    if (onCloseRequested) onCloseRequested();
}

void FormWidget::registerWidget(kit::Control* control, QWidget* widget, bool keys) {
    // A later registration for the same control replaces the widget; buildControl registers only
    // once per control.
    widgets_[control] = widget;
    if (keys) watchKeys(widget, control);
}

void FormWidget::watchKeys(QWidget* widget, kit::Control* control) {
    keyWidgets_.insert(widget, control);
    widget->installEventFilter(this);
    // The entry leaves the map when the widget dies, so a later object at the same address is not
    // mistaken for it.
    QObject::connect(widget, &QObject::destroyed, this, [this, widget] { keyWidgets_.remove(widget); });
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
    // False is returned except for handled keys, so the widget still gets its focus and key
    // events.
    if (!attached_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::KeyPress) return false;
    auto it = keyWidgets_.constFind(watched);
    if (it == keyWidgets_.constEnd()) return false;
    kit::Control* control = it.value();
    if (type == QEvent::FocusIn) {
        // Focus events raised while the kit itself is acting (a message box
        // of an exit handler, a widget hidden by a refresh) are not the
        // operator's moves.
        if (refreshing_ || depth_ || !control->canFocus()) return false;
        // The move runs as an operator action, and the kit may refuse it; the refresh below then
        // shows what the kit holds.
        if (form_.focused() != control) call([this, control] { form_.moveFocusTo(*control); });
        // The widget shows the kit's caret and selection (all of it when
        // entered from the keyboard); a mouse press then places the caret.
        if (ControlBinding* b = bindingFor(control)) refreshBinding(*b);
        return false;
    }
    return handleKey(control, static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
}

bool FormWidget::handleKey(kit::Control* control, QWidget* widget, QKeyEvent* key) {
    if (refreshing_ || depth_) return false;
    ControlBinding* b = bindingFor(control);
    if (!b) return false;
    // Shift and the keypad flag are masked out. Shift+Enter counts as Enter and Shift+A arrives as
    // typed text "A", while Ctrl+A keeps a modifier and is passed on unhandled.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // An open cell editor keeps its Enter; otherwise the key is consumed here.
        if (b->ownsEnter(widget)) return false;
        call([this, control] {
            // Enter first moves the kit focus to the control; pressEnter runs only if the kit
            // accepted that move.
            if (form_.focused() != control) form_.moveFocusTo(*control);
            if (form_.focused() == control) form_.pressEnter();
        });
        return true;
    }
    if (mods != Qt::NoModifier) return false;
    // Navigation keys are offered to the binding before any text.
    if (b->navigated(widget, key->key())) return true;
    QString text;
    // Backspace is passed as "\b". Other keys count only if their text starts with a printable
    // character, so Escape and Tab fall through to the widget.
    if (key->key() == Qt::Key_Backspace)
        text = QStringLiteral("\b");
    else if (!key->text().isEmpty() && key->text().at(0).isPrint())
        text = key->text();
    else
        return false;
    return b->typed(widget, text);
}

void FormWidget::setCaptionLabel(kit::Control* control, QLabel* label) { captions_[control] = label; }

QLabel* FormWidget::captionLabel(const kit::Box::Item& item, QWidget* field, QWidget* parent) {
    QLabel* label = textLabel(item.caption, item.style, parent);
    // The buddy ties the label to the field, so a mnemonic in the caption focuses the field.
    label->setBuddy(field);
    // Recorded so that refreshBinding can show and hide the label with the control.
    setCaptionLabel(item.control, label);
    return label;
}

QLayout* FormWidget::buildBox(const kit::Box& box, QWidget* parent) {
    // Boxes with overlay items get a host widget; the others become a plain layout.
    return box.hasOverlay() ? buildOverlaidBox(box, parent) : buildFlow(box, parent);
}

QLayout* FormWidget::buildFlow(const kit::Box& box, QWidget* parent) {
    using Kind = kit::Box::Kind;
    using Type = kit::Box::Item::Type;
    // Rows and columns become a QBoxLayout; only a Fields box becomes a two-column form layout.
    if (box.kind() != Kind::Fields) {
        auto* layout = new QBoxLayout(box.kind() == Kind::Row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        addItems(layout, box, 0, parent);
        return layout;
    }
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const auto& item : box.items()) {
        switch (item.type) {
        case Type::Control: {
            QWidget* w = buildControl(*item.control, parent);
            // A control with no binding is left out of the layout.
            if (!w) break;
            if (item.caption.isEmpty()) {
                // An uncaptioned control spans both columns.
                form->addRow(w);
            } else {
                QLabel* label = captionLabel(item, w, parent);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                form->addRow(label, w);
            }
            break;
        }
        case Type::Box: {
            // A captioned field with buttons beside it: its caption stands
            // in the column of the other captions.
            const kit::Box& inner = *item.box;
            const kit::Box::Item* first = inner.items().empty() ? nullptr : &inner.items().front();
            QWidget* w = nullptr;
            // Example: a row of a captioned Edit and two Buttons puts the Edit's caption in the
            // label column and the Edit with both buttons in the field column. Any other inner
            // box, including one with overlays, fills a whole row.
            if (inner.kind() == Kind::Row && first && first->type == Type::Control && !first->caption.isEmpty() &&
                !inner.hasOverlay())
                w = buildControl(*first->control, parent);
            if (!w) {
                form->addRow(buildBox(inner, parent));
                break;
            }
            auto* row = new QHBoxLayout;
            // The field takes the row's spare width. addItems starts at index 1 because the first
            // item is already placed.
            row->addWidget(w, 1);
            addItems(row, inner, 1, parent);
            QLabel* label = captionLabel(*first, w, parent);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            form->addRow(label, row);
            break;
        }
        case Type::Stretch:
            // An expanding spacer takes up the spare height at this point in the rows.
            form->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
            break;
        case Type::Text:
            form->addRow(textLabel(item.caption, item.style, parent));
            break;
        // Overlays are placed by buildOverlaidBox, never in the flow.
        case Type::Overlay:
            break;
        }
    }
    return form;
}

void FormWidget::addItems(QBoxLayout* layout, const kit::Box& box, std::size_t from, QWidget* parent) {
    using Type = kit::Box::Item::Type;
    // from skips the items the caller placed itself; a from at or past the end adds nothing.
    for (std::size_t i = from; i < box.items().size(); ++i) {
        const auto& item = box.items()[i];
        switch (item.type) {
        case Type::Control: {
            QWidget* w = buildControl(*item.control, parent);
            if (!w) break;
            if (item.caption.isEmpty()) {
                layout->addWidget(w);
            } else {
                // A captioned control becomes a caption and field pair, with the field taking the
                // spare width.
                auto* pair = new QHBoxLayout;
                pair->addWidget(captionLabel(item, w, parent));
                pair->addWidget(w, 1);
                layout->addLayout(pair);
            }
            break;
        }
        case Type::Box:
            layout->addLayout(buildBox(*item.box, parent));
            break;
        case Type::Stretch:
            layout->addStretch(1);
            break;
        case Type::Text:
            layout->addWidget(textLabel(item.caption, item.style, parent));
            break;
        case Type::Overlay:
            break;
        }
    }
}

namespace {

// Keeps a widget laid over its host: from below another widget's line (or
// the top) to the bottom, across the whole width, above the host's content.
class OverlayPlacer : public QObject {
public:
    // Parented to the overlay, so the placer lives and dies with it. The host and the below widget
    // are held through guarded pointers.
    OverlayPlacer(QWidget* host, QWidget* overlay, QWidget* below)
        : QObject(overlay), host_(host), overlay_(overlay), below_(below) {
        host->installEventFilter(this);
        overlay->installEventFilter(this);
        overlay->setAutoFillBackground(true); // what lies under it does not show through
        if (below) below->installEventFilter(this);
    }

protected:
    // Any change of size, position, visibility or layout of the watched widgets re-places the
    // overlay; no event is ever consumed.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place() {
        int top = 0;
        // Example: a below widget at y 10 in the host with height 20 gives top 10 + 20 + 4 = 34,
        // and a 200-pixel host then gives an overlay 166 pixels high. A host shorter than top
        // gives height 0.
        if (below_) top = below_->mapTo(host_, QPoint(0, below_->height())).y() + kGap;
        const QRect area(0, top, host_->width(), std::max(0, host_->height() - top));
        if (overlay_->geometry() != area) overlay_->setGeometry(area);
        // The overlay is raised each time, so widgets added to the host later do not cover it.
        overlay_->raise();
    }

    static constexpr int kGap = 4;
    QPointer<QWidget> host_;
    QWidget* overlay_;
    QPointer<QWidget> below_;
};

} // namespace

QLayout* FormWidget::buildOverlaidBox(const kit::Box& box, QWidget* parent) {
    // The box gets a widget of its own for the overlays to lie on.
    auto* host = new QWidget(parent);
    // The flow is built into the host, so overlays and content share a parent. Zero margins keep
    // the host lined up with its neighbours.
    QLayout* content = buildFlow(box, host);
    content->setContentsMargins(0, 0, 0, 0);
    host->setLayout(content);
    for (const auto& item : box.items()) {
        if (item.type != kit::Box::Item::Type::Overlay) continue;
        QWidget* w = buildControl(*item.control, host);
        if (!w) continue;
        // widgetFor finds the below control only if it was built already, as the box's flow was.
        // An unknown one gives nullptr, and the overlay then starts at the top.
        new OverlayPlacer(host, w, widgetFor(item.below));
    }
    // buildBox returns a layout, so the host is wrapped in one.
    auto* wrap = new QVBoxLayout;
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->addWidget(host);
    return wrap;
}

QWidget* FormWidget::buildControl(kit::Control& control, QWidget* parent) {
    std::unique_ptr<ControlBinding> b = makeBinding(*this, control, parent);
    if (!b) return nullptr;
    QWidget* w = b->widget();
    // Only the first binding of a control registers its widget, and key watching is set up only
    // for focusable controls.
    if (!widgets_.count(&control)) registerWidget(&control, w, control.focusable());
    if (auto* group = dynamic_cast<GroupBoxBinding*>(b.get())) {
        // Container content is built after the container's widget exists, and that widget becomes
        // its parent.
        group->box()->setLayout(buildBox(static_cast<kit::GroupBox&>(control).content(), group->box()));
    } else if (auto* tabs = dynamic_cast<TabPagesBinding*>(b.get())) {
        auto& pages = static_cast<kit::TabPages&>(control);
        for (int i = 0; i < pages.pageCount(); ++i) {
            // Pages are created without a parent; addTab reparents them to the tab widget.
            auto* page = new QWidget;
            page->setLayout(buildBox(pages.page(i), page));
            tabs->tabs()->addTab(page, pages.pageCaption(i));
        }
    }
    ControlBinding* raw = b.get();
    // The raw pointer stays valid while bindings_ owns the binding, and detach clears the observer
    // before that ends.
    control.observer = [this, raw] { refreshBinding(*raw); };
    bindings_.push_back(std::move(b));
    return w;
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Releases that child widgets accept do not arrive here, so only clicks on the form's own
    // background reach the kit.
    if (event->button() == Qt::LeftButton && attached_) call([this] { form_.clickBackground(); });
}

} // namespace ui
