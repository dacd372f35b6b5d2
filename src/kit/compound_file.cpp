/*
 * Lays out the file with the stream's sectors from sector 0, then one directory sector, then the
 * FAT sectors, then any DIFAT sectors. The 512-byte header is patched over a placeholder at offset
 * 0 at the very end. The constructor writes that placeholder, and stream bytes are written and
 * patched through the writer while it is open. finish() must come last, once, because it appends
 * the tables and then writes the header.
 */
#include "kit/compound_file.h"

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// These are the FAT marks for a free sector, a chain's end, a FAT sector and a DIFAT sector;
// kNoStream marks a missing directory link.
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr quint32 kEntriesPerSector = 128; // 4-byte sector numbers in a 512-byte sector
constexpr quint32 kHeaderDifatEntries = 109;
constexpr quint32 kDifatEntriesPerSector = 127; // the last one links to the next DIFAT sector

void put16(QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void put64(QByteArray& b, qsizetype at, quint64 v) { qToLittleEndian(v, b.data() + at); }

// Rounds up, e.g. ceilDiv(4097, 512) is 9.
quint64 ceilDiv(quint64 a, quint64 b) { return (a + b - 1) / b; }

// A 128-byte directory entry; an empty name gives an unused entry.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint64 size) {
    QByteArray e(128, '\0');
    if (!name.isEmpty()) {
        // Names are cut to 31 UTF-16 units so that the terminator fits the 64-byte field. The
        // stored length counts bytes including the terminator, so "Root Entry" (10 units) stores
        // 22.
        const QString n = name.left(31);
        for (qsizetype i = 0; i < n.size(); ++i) put16(e, 2 * i, n[i].unicode());
        put16(e, 64, quint16((n.size() + 1) * 2));
        e[66] = char(type);
        e[67] = 1; // black: the tree has one node per level
    }
    put32(e, 68, kNoStream); // left sibling
    put32(e, 72, kNoStream); // right sibling
    put32(e, 76, child);
    put32(e, 116, start);
    put64(e, 120, size);
    return e;
}

} // namespace

CompoundFileWriter::CompoundFileWriter(ExportFile& file, QString streamName)
    : file_(file), streamName_(std::move(streamName)) {
    // Sector numbers count from the end of this 512-byte block, so stream byte n sits at file
    // offset 512 + n.
    file_.write(QByteArray(qsizetype(kSectorSize), '\0')); // the header comes last
}

void CompoundFileWriter::finish() {
    // A stream below the cutoff is padded with zeros up to 4096 bytes, e.g. 1000 bytes gain 3096.
    if (streamSize() < kMiniStreamCutoff) file_.write(QByteArray(qsizetype(kMiniStreamCutoff - streamSize()), '\0'));
    const quint64 size = streamSize();
    if (size > 0x7FFFFFFFu) throw ExportError(file_.path(), QStringLiteral("文件超过 2 GB"));
    // This pads to a whole sector so the directory starts on a sector boundary; the recorded size
    // excludes this padding.
    if (size % kSectorSize) file_.write(QByteArray(qsizetype(kSectorSize - size % kSectorSize), '\0'));

    // Sectors: the stream, one directory sector, the FAT, the DIFAT.
    const quint32 streamSectors = quint32(ceilDiv(size, kSectorSize));
    const quint32 dirSector = streamSectors;
    quint32 fatSectors = 1, difatSectors = 0;
    // The FAT and DIFAT sizes depend on the total sector count, which includes them, so they are
    // recomputed until stable. E.g. with 1000 stream sectors, a total of 1002 needs 8 FAT sectors;
    // the new total of 1009 still needs 8, so the loop stops with no DIFAT.
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
        const quint32 fat = quint32(ceilDiv(total, kEntriesPerSector));
        const quint32 difat =
            fat > kHeaderDifatEntries ? quint32(ceilDiv(fat - kHeaderDifatEntries, kDifatEntriesPerSector)) : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const quint32 fatStart = dirSector + 1;
    const quint32 difatStart = fatStart + fatSectors;

    QByteArray dir;
    // The root is a storage (type 5) whose child is entry 1. With no mini stream, its start is
    // end-of-chain and its size is 0.
    dir += directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // Entry 1 is the stream (type 2). It starts at sector 0, with the size after the 4096 padding
    // but before the sector padding.
    dir += directoryEntry(streamName_, 2, kNoStream, 0, size);
    // Two unused entries fill the sector, since four 128-byte entries make 512 bytes.
    dir += directoryEntry(QString(), 0, kNoStream, 0, 0);
    dir += directoryEntry(QString(), 0, kNoStream, 0, 0);
    file_.write(dir);

    QByteArray sector(qsizetype(kSectorSize), '\0');
    for (quint32 f = 0; f < fatSectors; ++f) {
        for (quint32 k = 0; k < kEntriesPerSector; ++k) {
            const quint32 s = f * kEntriesPerSector + k;
            quint32 next = kFreeSect;
            // Each sector's entry works like this: stream sectors link to the next one, the last
            // stream sector and the directory end their chains, and FAT and DIFAT sectors get
            // their marks. Every other entry, including those past the last sector, is free.
            if (s + 1 < streamSectors)
                next = s + 1;
            else if (s + 1 == streamSectors || s == dirSector)
                next = kEndOfChain;
            else if (s >= fatStart && s < difatStart)
                next = kFatSect;
            else if (s >= difatStart && s < difatStart + difatSectors)
                next = kDifSect;
            put32(sector, 4 * k, next);
        }
        file_.write(sector);
    }
    for (quint32 d = 0; d < difatSectors; ++d) {
        for (quint32 k = 0; k < kDifatEntriesPerSector; ++k) {
            // DIFAT entries continue the header's list: DIFAT sector d covers FAT indices from 109
            // + 127·d onward.
            const quint32 f = kHeaderDifatEntries + d * kDifatEntriesPerSector + k;
            put32(sector, 4 * k, f < fatSectors ? fatStart + f : kFreeSect);
        }
        // The last slot links to the next DIFAT sector, or ends the chain on the last one.
        put32(sector, 4 * kDifatEntriesPerSector, d + 1 < difatSectors ? difatStart + d + 1 : kEndOfChain);
        file_.write(sector);
    }

    QByteArray header(qsizetype(kSectorSize), '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::memcpy(header.data(), signature, 8);
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0003); // major version
    put16(header, 28, 0xFFFE); // little-endian
    put16(header, 30, 9);      // 512-byte sectors
    put16(header, 32, 6);      // 64-byte mini sectors
    put32(header, 44, fatSectors);
    put32(header, 48, dirSector);
    put32(header, 56, quint32(kMiniStreamCutoff));
    // The 4096 padding keeps the stream out of the mini stream, so no mini FAT exists.
    put32(header, 60, kEndOfChain); // no mini FAT
    put32(header, 68, difatSectors ? difatStart : kEndOfChain);
    put32(header, 72, difatSectors);
    // The header lists the first 109 FAT sectors; any further ones are in the DIFAT sectors.
    for (quint32 k = 0; k < kHeaderDifatEntries; ++k)
        put32(header, 76 + 4 * k, k < fatSectors ? fatStart + k : kFreeSect);
    // The header is written last, over the placeholder, because it needs every count computed
    // above.
    file_.patch(0, header);
}

} // namespace kit
