#pragma once
// Reads one stream out of an OLE2 compound file held in memory, as Excel
// 97-2003 keeps its workbook stream. Every sector number, chain and size
// read from the file is checked against the file before it is used, so a
// damaged or hostile file ends in a ReadError, never in a read out of bounds
// or an endless loop.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kit {

// A file that cannot be read; the text says why, for the operator.
class ReadError : public std::runtime_error {
public:
    explicit ReadError(const QString& why) : std::runtime_error(why.toStdString()), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// Whether the bytes start with the compound file signature.
bool isCompoundFile(const QByteArray& file);

// The first stream whose name is one of names (compared without regard to
// case), or nothing when the file has none of them. Throws ReadError when
// the file is no compound file or its structures are damaged.
std::optional<QByteArray> readCompoundStream(const QByteArray& file, const QStringList& names);

} // namespace kit
