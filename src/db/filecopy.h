#pragma once
// Copying a database file byte for byte, as fast as the disk allows, with
// every write and the final flush to disk checked: a full disk or a failing
// device is an error, never a short copy reported as done.

#include <QString>
#include <functional>

namespace db {

// Called now and then with the bytes copied and the total; returning false
// cancels the copy (db::Cancelled is thrown).
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

// Copies from into a new file to (replaced if it exists) and flushes it to
// disk. Throws db::Error naming the file on any failure; the partial target
// is left for the caller to remove.
void copyFileChecked(const QString& from, const QString& to, const CopyProgress& progress = {});

} // namespace db
