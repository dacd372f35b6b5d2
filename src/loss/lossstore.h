#pragma once
// The loss subsystem's store: the verbal loss report and its cancellation,
// and the replacement of a card by a new number. Each runs inside the
// caller's transaction and throws db::Error, so that a failure anywhere
// leaves every table as it was once the transaction rolls back.

#include "db/dm1.h"

#include <QDateTime>
#include <QString>

namespace loss {

// Who did it and when: one date and time for every row of one operation.
struct Stamp {
    QString operatorNumber;
    QDateTime at;
};

// Sets the card's verbal loss flag and opens a verbal loss record with the
// member's name as stored.
void reportVerbalLoss(db::TDM1& dm, const QString& card, const Stamp& stamp);
// Clears the flag and closes every open verbal loss record of the card.
void cancelVerbalLoss(db::TDM1& dm, const QString& card, const Stamp& stamp);

// Why the new number cannot take over a member: journal, consumption or gift
// usage rows are still written under it (a member renumbered in the modify
// dialog leaves them there), and the replacement would merge that history
// into this member's. Empty when the number has none.
QString historyUnderNewCard(db::TDM1& dm, const QString& newCard);

// Moves the member, the journal and the consumption records from the old
// number to the new one, clears the verbal loss flag, records the pair with
// the member's name and points, and closes the old card's open verbal loss
// records. Points that were never set are carried over as 0. Gift usage
// rows keep the number they were written with. A new number with history
// (above) is refused with db::Error before anything is written.
void replaceCard(db::TDM1& dm, const QString& oldCard, const QString& newCard, const Stamp& stamp);

} // namespace loss
