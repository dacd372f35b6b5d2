/*
 * Wires a date picker to restyle itself whenever its date changes, and checks the date before a
 * save. The highlight wraps onChange once, so a handler assigned later would replace the wrapper
 * rather than join it.
 */
#include "points/transactiondate.h"

#include "kit/shell.h"

namespace points {

namespace {

void showWhetherToday(kit::DatePicker& date) {
    const bool today = date.date() == QDate::currentDate();
    date.setStyle(today ? kit::Style{}
                        : kit::Style{.color = QStringLiteral("red"), .background = QStringLiteral("yellow"), .bold = true});
}

} // namespace

void highlightDateOtherThanToday(kit::DatePicker& date) {
    // The earlier handler is moved into the wrapper and still runs after the restyle; the picker
    // must outlive this handler.
    date.onChange = [&date, shown = std::move(date.onChange)] {
        showWhetherToday(date);
        if (shown) shown();
    };
    // Styles the current date at once, before any change fires.
    showWhetherToday(date);
}

bool refuseDateAfterToday(kit::DatePicker& date) {
    // Today passes; only a later date is refused.
    if (date.date() <= QDate::currentDate()) return false;
    date.form().shell().message(QStringLiteral("消费日期“%1”晚于今天，不能保存！")
                                    .arg(date.date().toString(QStringLiteral("yyyy-MM-dd"))),
                                QStringLiteral("提示"), kit::Icon::Error);
    date.setFocus();
    return true;
}

} // namespace points
