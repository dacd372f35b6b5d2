/*
 * Declares one factory per kit control kind. Each takes the form widget that owns the binding, the
 * kit control to mirror and the Qt parent widget, and returns the binding through a unique_ptr, so
 * the caller owns it. Because the controls are passed only by reference, forward declarations of
 * the kit classes and of QWidget are enough here. bindChart, for example, places a QChartView
 * under the parent and rebuilds its whole chart on each refresh.
 */
#pragma once
// Factories of the control bindings, one per control kind (internal).

#include "ui/formwidget.h"

#include <memory>

class QWidget;

namespace kit {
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
class Chart;
}

namespace ui {

std::unique_ptr<ControlBinding> bindLabel(FormWidget& owner, kit::Label& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindEdit(FormWidget& owner, kit::Edit& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindComboBox(FormWidget& owner, kit::ComboBox& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindCheckBox(FormWidget& owner, kit::CheckBox& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindRadioGroup(FormWidget& owner, kit::RadioGroup& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindButton(FormWidget& owner, kit::Button& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindDatePicker(FormWidget& owner, kit::DatePicker& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindPictureBox(FormWidget& owner, kit::PictureBox& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindDataGrid(FormWidget& owner, kit::DataGrid& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindStringGrid(FormWidget& owner, kit::StringGrid& c, QWidget* parent);
std::unique_ptr<ControlBinding> bindChart(FormWidget& owner, kit::Chart& c, QWidget* parent);

} // namespace ui
