#pragma once
// The base of every control: name, visibility, enabled state, focus events,
// and the one hook through which a renderer follows state changes.

#include "kit/types.h"

#include <QString>
#include <functional>

namespace kit {

class Form;
class Label;
class Edit;
class ComboBox;
class CheckBox;
class RadioGroup;
class Button;
class DatePicker;
class PictureBox;
class DataGrid;
class StringGrid;
class GroupBox;
class TabPages;
class Chart;

// What a renderer implements to tell the control kinds apart without casts:
// each control calls the visit of its own kind.
class ControlVisitor {
public:
    virtual ~ControlVisitor() = default;
    virtual void visit(Label&) = 0;
    virtual void visit(Edit&) = 0;
    virtual void visit(ComboBox&) = 0;
    virtual void visit(CheckBox&) = 0;
    virtual void visit(RadioGroup&) = 0;
    virtual void visit(Button&) = 0;
    virtual void visit(DatePicker&) = 0;
    virtual void visit(PictureBox&) = 0;
    virtual void visit(DataGrid&) = 0;
    virtual void visit(StringGrid&) = 0;
    virtual void visit(GroupBox&) = 0;
    virtual void visit(TabPages&) = 0;
    virtual void visit(Chart&) = 0;
};

class Control {
public:
    Control(Form& form, QString name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }
    Form& form() const { return form_; }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    const QString& hint() const { return hint_; }
    void setHint(const QString& h);
    const Style& style() const { return style_; }
    void setStyle(const Style& s);

    // Calls the visitor's visit of this control's kind.
    virtual void accept(ControlVisitor& visitor) = 0;

    // The form is shown (again): a control may pick up work it left while
    // the form was closed.
    virtual void formShown() {}

    // Whether the control can hold the focus at all (labels and boxes cannot).
    virtual bool focusable() const { return true; }
    // Focusable, visible and enabled.
    bool canFocus() const;
    bool focused() const;
    // Programmatic focus (the screen's own "SetFocus"); ignored when the
    // control cannot take it. Exit handlers of the old control run.
    bool setFocus();

    // Enter while focused. When set it replaces the form's Enter order.
    std::function<void()> onEnter;
    // The focus is leaving; Form::focusDestination() says where it goes.
    std::function<void()> onExit;
    // The focus arrived.
    std::function<void()> onFocus;

    // Renderer hook: called after any state change of this control.
    std::function<void()> observer;

protected:
    void changed();

private:
    Form& form_;
    QString name_;
    bool visible_ = true;
    bool enabled_ = true;
    QString hint_;
    Style style_;
};

} // namespace kit
