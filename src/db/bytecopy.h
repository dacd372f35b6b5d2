#pragma once
// Copying bytes that only a reader function can reach (a file the engine
// holds open, read through the engine's own descriptor) into a new file,
// checked as copyFileChecked checks its copy.

#include "db/filecopy.h"

#include <functional>

namespace db {

// Reads size bytes from offset into buffer; false on a failure to read.
using ByteReader = std::function<bool(char* buffer, qint64 size, qint64 offset)>;

// Copies size bytes given by read into a new file to (replaced if it exists)
// and flushes it to disk. Throws db::Error naming the file on any failure;
// the partial target is left for the caller to remove.
void copyBytesChecked(const ByteReader& read, qint64 size, const QString& to, const CopyProgress& progress = {});

} // namespace db
