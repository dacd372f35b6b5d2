/*
 * Carries out a form's operator actions and lifecycle events, running each handler through run(),
 * which catches any std::exception and reports it with showUnhandledError. Every focus move ends
 * in setFocus, which runs the old control's onExit with inExit_, destination_ and redirect_ set,
 * so that a setFocus made inside that handler only records a redirect. pressEnter, pressTab,
 * typeText and moveFocusTo all reach setFocus this way, and the Tab order is rebuilt from the
 * layout on each Tab. close() is guarded by closing_ until shown() clears it, and attempt() is the
 * save path, which reports a failure and returns false instead of rethrowing.
 */
#include "kit/form.h"

#include "kit/failurelog.h"

#include "db/errorreason.h"

#include "kit/controls.h"
#include "kit/shell.h"
#include "kit/stringgrid.h"

#include <algorithm>

namespace kit {

Form::Form(Shell& shell, QString className, QString caption, Kind kind)
    : shell_(shell), className_(std::move(className)), caption_(std::move(caption)), kind_(kind) {}

Form::~Form() = default;

void Form::setCaption(const QString& c) {
    caption_ = c;
    if (view_) view_->captionChanged();
}

Control* Form::controlByName(const QString& name) const {
    for (Control* c : controls_)
        if (c->name() == name) return c;
    return nullptr;
}

// Called from Control; every pointer the form keeps to the control is cleared, so the focus, the
// exit destination and the redirect never name a control that has gone.
void Form::unregisterControl(Control* c) {
    std::erase(controls_, c);
    std::erase(enterOrder_, c);
    if (focused_ == c) focused_ = nullptr;
    if (destination_ == c) destination_ = nullptr;
    if (redirect_ == c) redirect_ = nullptr;
}

bool Form::setFocus(Control* to) {
    if (!to || !to->canFocus()) return false;
    if (inExit_) {
        // An exit handler sends the focus elsewhere: that wins once it returns.
        redirect_ = to;
        return true;
    }
    Control* old = focused_;
    if (old == to) return true;
    // What a grid's editor holds is the grid's before its exit handler looks.
    if (auto* grid = dynamic_cast<StringGrid*>(old)) grid->closeEditor();
    if (old && old->onExit) {
        inExit_ = true;
        destination_ = to;
        redirect_ = nullptr;
        run(old->onExit);
        inExit_ = false;
        destination_ = nullptr;
        if (redirect_) to = redirect_;
        redirect_ = nullptr;
        // The handler may have hidden or disabled the target; the focus then stays on the old
        // control, and onFocus and the selection are both skipped because to equals old.
        if (!to->canFocus()) to = old;
    }
    focused_ = to;
    // A one-line field entered from the keyboard or by the program selects
    // its whole text, so typing replaces it.
    if (to != old) {
        if (auto* edit = dynamic_cast<Edit*>(to); edit && !edit->multiLine())
            edit->selectAll();
        else if (auto* combo = dynamic_cast<ComboBox*>(to); combo && combo->editable())
            combo->selectAll();
    }
    if (view_) view_->focusChanged(to);
    if (to != old && to->onFocus) run(to->onFocus);
    return true;
}

void Form::pressEnter() {
    Control* c = focused_;
    if (!c) return;
    // The whole Enter runs as one piece of work, so an error from onEnter or from a button's click
    // is shown once and stops the rest.
    run([&] {
        if (auto* grid = dynamic_cast<StringGrid*>(c)) grid->closeEditor();
        if (c->onEnter) {
            c->onEnter();
            return;
        }
        if (auto* edit = dynamic_cast<Edit*>(c); edit && edit->multiLine()) {
            edit->type(QStringLiteral("\n"));
            return;
        }
        if (auto* button = dynamic_cast<Button*>(c)) {
            button->performClick();
            return;
        }
        auto it = std::find(enterOrder_.begin(), enterOrder_.end(), c);
        // A control outside the Enter order does nothing on Enter, and so does the last one:
        // unlike Tab, the Enter order never wraps to the start.
        if (it == enterOrder_.end()) return;
        for (++it; it != enterOrder_.end(); ++it) {
            if ((*it)->canFocus()) {
                setFocus(*it);
                return;
            }
        }
    });
}

void Form::typeText(const QString& chars) {
    for (QChar ch : chars) {
        // Enter and Tab go through pressEnter and pressTab, which run their own handlers; each
        // other key runs separately and reads the focus again, because the previous key's handler
        // may have moved it.
        if (ch == u'\r') {
            pressEnter();
            continue;
        }
        if (ch == u'\t') {
            pressTab();
            continue;
        }
        Control* c = focused_;
        // With no focus, the remaining keys are dropped rather than skipped one by one.
        if (!c) return;
        run([&] {
            if (auto* edit = dynamic_cast<Edit*>(c))
                edit->type(QString(ch));
            else if (auto* combo = dynamic_cast<ComboBox*>(c))
                combo->type(QString(ch));
            else if (auto* grid = dynamic_cast<StringGrid*>(c))
                grid->type(QString(ch));
        });
    }
}

void Form::pressEscape() {
    // Escape while the form is already closing is ignored, so the cancel button's handler cannot
    // run a second time.
    if (kind_ != Kind::Dialog || closing_) return;
    run([&] {
        if (Button* cancel = cancelButton())
            cancel->performClick();
        else if (closeButton)
            close();
    });
}

Button* Form::cancelButton() const {
    static const QStringList kLeaving = {QStringLiteral("退出"), QStringLiteral("取消"), QStringLiteral("关闭")};
    Button* byCaption = nullptr;
    for (Control* c : controls_) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->visible()) continue;
        // A Cancel modal result wins over a caption even when the captioned button comes first;
        // for example, with [退出, a button whose result is Cancel] the second one is returned.
        // Hidden buttons are never chosen.
        if (b->modalResult == ModalResult::Cancel) return b;
        if (!byCaption && kLeaving.contains(b->caption())) byCaption = b;
    }
    return byCaption;
}

void Form::moveFocusTo(Control& to) {
    run([&] { setFocus(&to); });
}

void Form::pressTab() {
    Control* c = focused_;
    run([&] {
        // A grid that still has an editable cell to move to consumes the Tab.
        if (auto* grid = dynamic_cast<StringGrid*>(c); grid && grid->tab()) return;
        const std::vector<Control*> order = tabOrder();
        const auto at = std::find(order.begin(), order.end(), c);
        // A control missing from the order (or no focus at all) starts from the last index, so the
        // first step lands on index 0; with 4 controls, from is 3 and (3 + 1) % 4 gives 0.
        const std::size_t from = at == order.end() ? order.size() - 1 : std::size_t(at - order.begin());
        for (std::size_t step = 1; step <= order.size(); ++step) {
            Control* next = order[(from + step) % order.size()];
            if (next != c && next->canFocus()) {
                setFocus(next);
                return;
            }
        }
    });
}

namespace {

// Depth first: a group box's content follows the group box itself, and only the current tab page
// is walked. A box's overlays come after all its other items, nested boxes included.
void collectTabOrder(const Box& box, std::vector<Control*>& order) {
    using Type = Box::Item::Type;
    for (const Box::Item& item : box.items()) {
        if (item.type == Type::Box) {
            collectTabOrder(*item.box, order);
        } else if (item.type == Type::Control) {
            order.push_back(item.control);
            if (auto* group = dynamic_cast<GroupBox*>(item.control))
                collectTabOrder(group->content(), order);
            else if (auto* pages = dynamic_cast<TabPages*>(item.control); pages && pages->pageCount() > 0)
                collectTabOrder(pages->page(pages->currentIndex()), order);
        }
    }
    for (const Box::Item& item : box.items())
        if (item.type == Type::Overlay) order.push_back(item.control);
}

} // namespace

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    collectTabOrder(layout_, order);
    return order;
}

void Form::run(const std::function<void()>& work) {
    // An empty handler is skipped; only std::exception is caught, so anything else leaves run().
    if (!work) return;
    try {
        work();
    } catch (const std::exception& e) {
        showUnhandledError(shell_, e);
    }
}

void Form::shown() {
    closing_ = false;
    // A form shown again starts without a focus: the field that had it when
    // the form last closed is not "left" now, so its exit handler stays quiet.
    focused_ = nullptr;
    // Clears the previous showing's result so that a dialog shown again does not end with it.
    if (kind_ == Kind::Dialog) modalResult = ModalResult::None;
    for (Control* c : controls_) c->formShown();
    run(onShow);
}

void Form::clickBackground() { run(onClick); }

void Form::activated() { run(onActivate); }

void Form::redrawn() { run(onRedraw); }

void Form::close() {
    if (closing_) return;
    closing_ = true;
    run(onClose);
    // onClose runs before the default is applied, so a result it sets is kept. Only a child window
    // is reported to the shell, and a Frame is neither.
    if (kind_ == Kind::Dialog && modalResult == ModalResult::None) modalResult = ModalResult::Cancel;
    if (view_) view_->closeRequested();
    if (kind_ == Kind::Child) shell_.childClosed(*this);
}

void Form::requestClose() {
    bool allowed = true;
    // Without a canClose handler, closing is always allowed.
    run([&] { allowed = !canClose || canClose(); });
    if (allowed) close();
}

// After this, caption and focus changes no longer reach the renderer.
void Form::closed() { view_ = nullptr; }

QString failureText(const std::exception& e) { return QString::fromUtf8(e.what()); }

namespace {
// What a failed save shows: the program's own refusal as it stands, an
// engine failure as "保存失败！" with its reason in Chinese (the engine's
// text goes to the log).
QString saveFailureText(const std::exception& e) {
    // The program's own refusals speak for themselves; the engine's failures
    // (disk full, no permission, damaged file) are told in the program's words.
    const auto* error = dynamic_cast<const db::Error*>(&e);
    if (!error || error->code() == 0) return failureText(e);
    return db::withReason(QStringLiteral("保存失败！"), e);
}
} // namespace

bool Form::attempt(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("保存失败"), failureText(e));
        // The failure is logged before the message box is shown, and only a std::exception is
        // turned into false.
        shell_.message(saveFailureText(e), kProductTitle, Icon::Error);
        return false;
    }
}

void showUnhandledError(Shell& shell, const std::exception& e) {
    const QString text = failureText(e);
    logFailure(QStringLiteral("操作中断"), text);
    // Shown with only an Ok button.
    shell.message(text, kProductTitle, Icon::Error, Buttons::Ok);
}

} // namespace kit
