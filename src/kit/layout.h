#pragma once
// How a form arranges its controls, described once by the form and read by
// the renderer: nested boxes of controls, labelled fields, group boxes and
// tab pages. Positions in pixels are never given; the renderer lays out.

#include "kit/control.h"

#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace kit {

class Box {
public:
    enum class Kind {
        Column, // top to bottom
        Row,    // left to right
        Fields, // rows of "caption  control"
    };

    struct Item {
        enum class Type { Control, Box, Stretch, Text, Overlay };
        Type type = Type::Control;
        Control* control = nullptr;     // Control, Overlay
        const Control* below = nullptr; // Overlay: starts below this control's line
        std::unique_ptr<Box> box;       // Box
        QString caption;                // Fields caption, or the Text itself
        Style style;                    // for a Text item or a field caption
    };

    explicit Box(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }

    // Adds a control; in a Fields box with the caption beside it.
    Box& add(Control& control, const QString& caption = {}, Style captionStyle = {});
    // Adds a fixed text (a caption that the program never changes).
    Box& text(const QString& text, Style style = {});
    // Adds a nested box and returns it.
    Box& box(Kind kind);
    // Adds stretchable space.
    Box& stretch();
    // Lays a control over this box instead of in it: it covers the box from
    // below the line of `below` (from the top without one) to the bottom,
    // above the box's own controls, and takes no room of its own. Shown and
    // hidden by its own visibility (a search result over the fields it was
    // searched from).
    Box& overlay(Control& control, const Control* below = nullptr);
    bool hasOverlay() const;

    const std::vector<Item>& items() const { return items_; }

private:
    Kind kind_;
    std::vector<Item> items_;
};

// A framed group with a caption holding its own box.
class GroupBox : public Control {
public:
    void accept(ControlVisitor& visitor) override { visitor.visit(*this); }
    GroupBox(Form& form, QString name, QString caption, Box::Kind kind = Box::Kind::Column);
    bool focusable() const override { return false; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    Box& content() { return content_; }
    const Box& content() const { return content_; }

private:
    QString caption_;
    Box content_;
};

// Tab pages, each with a caption and a box.
class TabPages : public Control {
public:
    void accept(ControlVisitor& visitor) override { visitor.visit(*this); }
    TabPages(Form& form, QString name);
    bool focusable() const override { return false; }
    Box& addPage(const QString& caption, Box::Kind kind = Box::Kind::Column);
    int pageCount() const { return int(pages_.size()); }
    const QString& pageCaption(int i) const { return pages_[i].caption; }
    const Box& page(int i) const { return *pages_[i].box; }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int i); // fires onChange when it changes

    std::function<void()> onChange;

private:
    struct Page {
        QString caption;
        std::unique_ptr<Box> box;
    };
    std::vector<Page> pages_;
    int current_ = 0;
};

} // namespace kit
