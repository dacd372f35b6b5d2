/*
 * Buffers export output and writes it through a QSaveFile, so the target changes only when
 * commit() succeeds. Bytes gather in a buffer that is flushed at 1 MiB; patch() rewrites earlier
 * bytes, in the buffer if they are still there, else in the file. Any write or seek failure
 * cancels the save and throws ExportError with the path and reason. The file also holds the
 * formula guard for text cells and maps the dialog's type index to a format, its writer and its
 * extension.
 */
#include "kit/export.h"

#include "kit/atomic_file.h"
#include "kit/export_file.h"

#include <cstring>

namespace kit {

namespace {
// The buffer reserves 64 KiB beyond this, so a write that crosses the threshold rarely reallocates
// before flush() empties it.
constexpr qsizetype kFlushSize = 1 << 20;
}

ExportFile::ExportFile(const QString& path) : path_(path), file_(path) {
    if (!file_.open(QIODevice::WriteOnly)) fail();
    buffer_.reserve(kFlushSize + 64 * 1024);
}

void ExportFile::write(QByteArrayView bytes) {
    buffer_.append(bytes.data(), bytes.size());
    if (buffer_.size() >= kFlushSize) flush();
}

void ExportFile::flush() {
    if (buffer_.isEmpty()) return;
    if (file_.write(buffer_) != buffer_.size()) fail();
    flushed_ += quint64(buffer_.size());
    buffer_.clear();
}

void ExportFile::patch(quint64 at, QByteArrayView bytes) {
    // The range is still in the buffer only if it starts at or after flushed_ and ends by pos();
    // e.g. flushed_ 1,048,576 and at 1,048,580 lands at buffer offset 4.
    if (at >= flushed_ && at + quint64(bytes.size()) <= pos()) {
        std::memcpy(buffer_.data() + (at - flushed_), bytes.data(), size_t(bytes.size()));
        return;
    }
    // After writing the patch, the file is sought back to flushed_, so later flushes append where
    // the written bytes end.
    flush();
    if (!file_.seek(qint64(at)) || file_.write(bytes.data(), bytes.size()) != bytes.size() ||
        !file_.seek(qint64(flushed_)))
        fail();
}

void ExportFile::commit() {
    flush();
    QString reason;
    if (!commitChecked(file_, &reason)) throw ExportError(path_, reason);
}

void ExportFile::fail() {
    const QString reason = file_.errorString();
    // Cancelling makes any later commit fail, so the temporary file is dropped and the target
    // stays as it was.
    file_.cancelWriting();
    throw ExportError(path_, reason);
}

QString formulaGuarded(const QString& text) {
    if (text.isEmpty()) return text;
    switch (text[0].unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    // A reader takes a leading quote as the mark of a text and drops it:
    // a text that starts with one keeps it only when it gets a second.
    case '\'':
        // "=SUM(A1)" becomes "'=SUM(A1)", and "'abc" becomes "''abc".
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

void writeExportFile(ExportFormat format, const ExportTable& table, const QString& path) {
    switch (format) {
    case ExportFormat::Text:
        return writeTextFile(table, path);
    case ExportFormat::Csv:
        return writeCsvFile(table, path);
    case ExportFormat::Html:
        return writeHtmlFile(table, path);
    case ExportFormat::Rtf:
        return writeRtfFile(table, path);
    case ExportFormat::Xls:
        return writeXlsFile(table, path);
    }
}

ExportFormat exportFormatForType(int typeIndex) {
    // Index 7 or -1 gives Xls.
    if (typeIndex < 0 || typeIndex > int(ExportFormat::Xls)) return ExportFormat::Xls;
    return ExportFormat(typeIndex);
}

QString exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Text:
        return QStringLiteral("txt");
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Html:
        return QStringLiteral("htm");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Xls:
        return QStringLiteral("xls");
    }
    return {};
}

QString withExportExtension(const QString& name, int typeIndex) {
    const QString ext = exportExtension(exportFormatForType(typeIndex));
    // "data" with index 1 gives "data.csv"; "Data.CSV" is returned unchanged.
    if (name.right(3).compare(ext, Qt::CaseInsensitive) == 0) return name;
    return name + QLatin1Char('.') + ext;
}

} // namespace kit
