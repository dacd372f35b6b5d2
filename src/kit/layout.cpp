/*
 * Builds the layout tree a form describes. Each Box keeps its Items in order, and every adder
 * appends one item and returns the same box for chaining, except box(), which returns the new
 * nested box. Nested boxes are owned through unique_ptr, while controls are only pointed to.
 * GroupBox and TabPages own their own boxes and call changed() when their caption or page changes.
 */
#include "kit/layout.h"

namespace kit {

Box& Box::add(Control& control, const QString& caption, Style captionStyle) {
    Item item;
    item.type = Item::Type::Control;
    item.control = &control;
    item.caption = caption;
    item.style = captionStyle;
    items_.push_back(std::move(item));
    return *this;
}

Box& Box::text(const QString& text, Style style) {
    Item item;
    item.type = Item::Type::Text;
    item.caption = text;
    item.style = style;
    items_.push_back(std::move(item));
    return *this;
}

Box& Box::box(Kind kind) {
    Item item;
    item.type = Item::Type::Box;
    item.box = std::make_unique<Box>(kind);
    // The reference is taken before the push and stays valid even when items_ reallocates, because
    // the Box lives on the heap and only its owning pointer moves.
    Box& inner = *item.box;
    items_.push_back(std::move(item));
    return inner;
}

Box& Box::stretch() {
    Item item;
    item.type = Item::Type::Stretch;
    items_.push_back(std::move(item));
    return *this;
}

Box& Box::overlay(Control& control, const Control* below) {
    Item item;
    item.type = Item::Type::Overlay;
    item.control = &control;
    item.below = below;
    items_.push_back(std::move(item));
    return *this;
}

bool Box::hasOverlay() const {
    for (const Item& item : items_)
        if (item.type == Item::Type::Overlay) return true;
    return false;
}

GroupBox::GroupBox(Form& form, QString name, QString caption, Box::Kind kind)
    : Control(form, std::move(name)), caption_(std::move(caption)), content_(kind) {}

void GroupBox::setCaption(const QString& c) {
    caption_ = c;
    changed();
}

TabPages::TabPages(Form& form, QString name) : Control(form, std::move(name)) {}

Box& TabPages::addPage(const QString& caption, Box::Kind kind) {
    pages_.push_back(Page{caption, std::make_unique<Box>(kind)});
    return *pages_.back().box;
}

void TabPages::setCurrentIndex(int i) {
    // An index outside the pages, or the current one, is ignored, so onChange fires only on a real
    // change; with 3 pages, setCurrentIndex(3) does nothing.
    if (i < 0 || i >= pageCount() || i == current_) return;
    current_ = i;
    changed();
    if (onChange) onChange();
}

} // namespace kit
