#pragma once
// A screen: caption, kind (child window or modal dialog), its controls laid
// out in a box, the focus with the Enter order, exit handlers that know where
// the focus goes, and the show/close/activate/redraw events.
//
// Everything from outside (renderer or test) enters through the operator
// methods below, which run the handlers under the general error handler:
// an error a handler does not catch stops that handler and is shown with
// its own text, the product title as caption and an error icon.
//
// The contract, in the order things happen:
// - Enter a field (Tab, Enter, a click, setFocus): the old control's onExit
//   runs first, with focusDestination() saying where the focus is going; if
//   it moves the focus elsewhere (a refusal sends it back to its own field),
//   that wins and the move, or the click that caused it, goes no further.
//   Then the new control's onFocus. Entering by Tab or Enter selects a
//   field's whole text; a click puts the caret where it was.
// - A key: onKeyPress (and the key filter) may change or drop it; the text
//   changes at the caret (a selection is replaced), then onChange.
// - Enter: the focused control's onEnter when it has one; else a memo types
//   a line break, a button clicks, and any other control passes the focus
//   to the next control of the Enter order that can take it.
// - A click on a button: the focus moves to it first (exit handlers as
//   above), then onClick, unless an exit handler kept the focus.
// - Setters from code: Edit::setText, CheckBox::setChecked,
//   RadioGroup::setItemIndex and DatePicker::setDate fire onChange/onClick
//   like the old form library did; ComboBox::setText/setItemIndex do not.
//   Setters and performClick() run outside the error handler: an error there
//   belongs to the handler that called them.
// - A save runs its transaction inside attempt(); messages come after it.

#include "kit/control.h"
#include "kit/layout.h"
#include "kit/types.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kit {

class Button;
class Shell;

// What the renderer implements to follow a form.
class FormView {
public:
    virtual ~FormView() = default;
    virtual void captionChanged() = 0;
    virtual void focusChanged(Control* now) = 0;
    virtual void closeRequested() = 0; // the form asked to close
};

class Form {
public:
    enum class Kind { Child, Dialog, Frame };

    Form(Shell& shell, QString className, QString caption, Kind kind);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Shell& shell() const { return shell_; }
    const QString& className() const { return className_; }
    Kind kind() const { return kind_; }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);

    Box& layout() { return layout_; }
    const Box& layout() const { return layout_; }

    // Placement hints: top-left within the frame, or centred (the default).
    std::optional<std::pair<int, int>> position; // {left, top}
    // The least size the window opens at, in pixels {width, height}; the
    // window is larger when its layout needs more.
    std::optional<std::pair<int, int>> minimumSize;
    bool minimizeButton = false;
    bool closeButton = true;

    // Every control the form owns, in creation order (kept by Control).
    const std::vector<Control*>& controls() const { return controls_; }
    Control* controlByName(const QString& name) const;

    // --- focus -------------------------------------------------------------
    Control* focused() const { return focused_; }
    // Where the focus is going while an exit handler runs (else nullptr).
    Control* focusDestination() const { return destination_; }
    // Moves the focus: the old control's onExit runs first (it may move the
    // focus elsewhere, which then wins), then the new one's onFocus.
    // Ignored (false) for a control that cannot take the focus.
    bool setFocus(Control* to);

    // The Enter order: Enter on a control of this list without its own
    // onEnter moves to the next one that can take the focus.
    void setEnterOrder(std::vector<Control*> order) { enterOrder_ = std::move(order); }
    const std::vector<Control*>& enterOrder() const { return enterOrder_; }

    // --- operator actions ----------------------------------------------------
    // Enter on the focused control: its onEnter, else a memo's line break,
    // else a button's click, else the next control of the Enter order.
    void pressEnter();
    // Types one key at a time into whichever control has the focus at that
    // key (a handler may move the focus between two keys); "\r" is Enter,
    // "\t" Tab, and a grid takes the keys into its current cell.
    void typeText(const QString& chars);
    // The operator moves the focus (Tab or mouse).
    void moveFocusTo(Control& to);
    // Tab: a grid moves to its next editable cell while it has one; else
    // the focus goes to the next control of the Tab order that can take it
    // (after the last, the first again).
    void pressTab();
    // The Tab order: the controls in the order the layout places them (a
    // box's overlays after its other items, only the current tab page), as
    // the renderer creates their widgets.
    std::vector<Control*> tabOrder() const;
    // Escape: a dialog ends as its cancel button would end it (the button
    // whose modal result is Cancel, else the one captioned 退出, 取消 or
    // 关闭), clicked without moving the focus, so no field is checked on the
    // way out; a dialog without one closes as its title bar's close would.
    // Other forms ignore it.
    void pressEscape();
    Button* cancelButton() const;
    // Runs a piece of the form's work under the general error handler.
    void run(const std::function<void()>& work);
    // The one way a save fails: runs the work (typically a transaction that
    // commits at its end); on any error the work is abandoned (the
    // transaction rolls back as it goes out of scope), the error's own text
    // is shown in a plain box with the product title and logged, and false
    // is returned so the screen keeps what the operator entered. The caller
    // shows its success message only after true, i.e. after the commit.
    bool attempt(const std::function<void()>& work);

    // --- lifecycle -------------------------------------------------------------
    std::function<void()> onShow;     // each time the form is shown
    std::function<void()> onActivate; // the form became the active window
    std::function<void()> onRedraw;   // the form was uncovered/redrawn
    std::function<void()> onClose;    // the form is closing
    std::function<void()> onClick;    // a click on the form's background

    void clickBackground(); // operator

    // Called by the shell/renderer; run the handlers under the error handler.
    void shown();
    void activated();
    void redrawn();

    // The form closes itself ("Close"): a dialog ends with modalResult
    // (Cancel when none was set), a child window is destroyed.
    void close();
    // The operator or the window manager asks the window to close (title
    // bar, the system's close shortcut): the form closes unless canClose
    // says no, as a screen that must stay up (the screen lock) does.
    void requestClose();
    std::function<bool()> canClose;
    ModalResult modalResult = ModalResult::None;
    bool isClosing() const { return closing_; }
    // Called by the shell once the form is really gone from the screen.
    void closed();

    void setView(FormView* v) { view_ = v; }
    FormView* view() const { return view_; }

private:
    friend class Control;
    void registerControl(Control* c) { controls_.push_back(c); }
    void unregisterControl(Control* c);

    Shell& shell_;
    QString className_;
    QString caption_;
    Kind kind_;
    Box layout_{Box::Kind::Column};
    std::vector<Control*> controls_;
    std::vector<Control*> enterOrder_;
    Control* focused_ = nullptr;
    Control* destination_ = nullptr;
    Control* redirect_ = nullptr; // where an exit handler sent the focus
    bool inExit_ = false;
    bool closing_ = false;
    FormView* view_ = nullptr;
};

// The text an operator sees for an error: the error's own words (a database
// error's text is the engine's, already in what()).
QString failureText(const std::exception& e);

// Shows an error that no handler caught, as the general error handler does.
void showUnhandledError(Shell& shell, const std::exception& e);

} // namespace kit
