#pragma once
// Files replaced as a whole: written beside the target and renamed over it
// only when every byte is known to be on the disk. Qt 6.4's
// QSaveFile::commit() reports success after a buffered write failed (a full
// disk) and renames a short file over a good one; these helpers check each
// write, the flush and the sync first.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace kit {

// Flushes and syncs an open save file and commits it. On any failure the
// temporary file is discarded, the target is left as it was, and the
// system's reason is put into reason.
bool commitChecked(QSaveFile& file, QString* reason = nullptr);

// Writes the bytes to path atomically (see above).
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* reason = nullptr);

// Makes a rename inside the folder durable.
void syncFolder(const QString& folder);

} // namespace kit
