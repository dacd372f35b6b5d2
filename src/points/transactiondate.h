#pragma once
// The date of a purchase, a return or a redemption. A date after today is
// refused: saved, it would keep the member off the list of members who
// stopped buying until that day. A date other than today stays from one
// save to the next, so it is shown highlighted for the clerk to notice.

#include "kit/controls.h"
#include "kit/form.h"

namespace points {

// Shows the date highlighted whenever it is not today (after each change).
void highlightDateOtherThanToday(kit::DatePicker& date);

// True, after saying so and putting the focus on the date, when the date
// lies after today.
bool refuseDateAfterToday(kit::DatePicker& date);

} // namespace points
