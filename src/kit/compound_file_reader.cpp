/*
 * Reads a compound file held in memory in two stages. The constructor checks the header, gathers
 * the FAT from the sector lists in the header and the DIFAT chain, and reads the directory chain.
 * stream() then finds a stream entry by name and returns its bytes, from regular sectors or, below
 * the cutoff, from the mini stream. Sector reads go through sector(), which refuses offsets past
 * the file. Chain walks go through chainSectors(), which refuses loops and out-of-table numbers,
 * so bad structures end in ReadError.
 */
#include "kit/compound_file_reader.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace kit {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSect = 0xFFFFFFFF;
constexpr quint32 kHeaderDifatEntries = 109;
constexpr qsizetype kHeaderSize = 512;
constexpr qsizetype kEntrySize = 128;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;
const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// The message names the part that is damaged.
QString damaged(const QString& what) { return QStringLiteral("文件结构已损坏（%1）").arg(what); }

quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : file_(file) {
        if (!isCompoundFile(file_) || file_.size() < kHeaderSize) throw ReadError(QStringLiteral("不是Excel 97-2003工作簿"));
        const quint16 shift = u16(file_, 30);
        // Only 512-byte (shift 9) and 4096-byte (shift 12) sectors are accepted.
        if (shift != 9 && shift != 12) throw ReadError(damaged(QStringLiteral("扇区大小")));
        sectorSize_ = qsizetype(1) << shift;
        const quint16 miniShift = u16(file_, 32);
        // Mini sectors must be 64 bytes, as miniChain assumes.
        if (miniShift != 6) throw ReadError(damaged(QStringLiteral("小扇区大小")));
        readFat();
        directory_ = chain(u32(file_, 48), QStringLiteral("目录"));
        miniCutoff_ = u32(file_, 56);
        miniFatStart_ = u32(file_, 60);
    }

    std::optional<QByteArray> stream(const QStringList& names) {
        for (const QString& wanted : names) {
            // Names are tried in the order given, so the first listed name that exists wins,
            // whatever the directory order.
            for (qsizetype at = 0; at + kEntrySize <= directory_.size(); at += kEntrySize) {
                // Only stream entries are matched; storages and unused entries are skipped.
                if (quint8(directory_[at + 66]) != kStreamEntry) continue;
                if (entryName(at).compare(wanted, Qt::CaseInsensitive) != 0) continue;
                return entryData(at);
            }
        }
        return std::nullopt;
    }

private:
    // The sector's bytes; the last sector of a file may be cut short.
    QByteArray sector(quint32 s, bool whole) const {
        // Sector s starts after the header block. With 512-byte sectors, sector 0 is at byte 512
        // and sector 3 at byte 2048.
        const qint64 at = (qint64(s) + 1) * sectorSize_;
        if (at >= file_.size()) throw ReadError(QStringLiteral("文件不完整"));
        // A stream's last sector may be short in the file. FAT and DIFAT sectors are read whole
        // because every entry in them is used.
        const qsizetype n = qsizetype(std::min<qint64>(sectorSize_, file_.size() - at));
        if (whole && n < sectorSize_) throw ReadError(QStringLiteral("文件不完整"));
        return file_.mid(qsizetype(at), n);
    }

    void readFat() {
        // This bounds the sectors the file can hold. It is used to refuse an oversized FAT count
        // and to stop a DIFAT chain that loops.
        const qint64 fileSectors = file_.size() / sectorSize_ + 1;
        const quint32 fatCount = u32(file_, 44);
        if (fatCount > fileSectors) throw ReadError(damaged(QStringLiteral("分配表")));
        std::vector<quint32> fatSectors;
        // The header lists up to 109 FAT sectors; the DIFAT chain supplies the rest.
        for (quint32 k = 0; k < kHeaderDifatEntries && fatSectors.size() < fatCount; ++k)
            fatSectors.push_back(u32(file_, 76 + 4 * k));
        quint32 difat = u32(file_, 68);
        // Each DIFAT sector holds sectorSize/4 - 1 entries (127 for 512-byte sectors); its last
        // word links to the next.
        const quint32 perDifat = quint32(sectorSize_ / 4 - 1);
        // The guard counts DIFAT sectors read; more than the file can hold means the chain loops.
        for (qint64 guard = 0; fatSectors.size() < fatCount; ++guard) {
            if (difat == kEndOfChain || difat == kFreeSect || guard > fileSectors)
                throw ReadError(damaged(QStringLiteral("分配表索引")));
            const QByteArray d = sector(difat, true);
            for (quint32 k = 0; k < perDifat && fatSectors.size() < fatCount; ++k) fatSectors.push_back(u32(d, 4 * k));
            difat = u32(d, 4 * perDifat);
        }
        // The FAT has one entry per sector, sectorSize/4 from each FAT sector; the numbers are
        // checked when sector() reads them.
        fat_.reserve(size_t(fatCount) * size_t(sectorSize_ / 4));
        for (quint32 s : fatSectors) {
            const QByteArray f = sector(s, true);
            for (qsizetype k = 0; k < sectorSize_; k += 4) fat_.push_back(u32(f, k));
        }
    }

    // The sectors of a chain in order; a loop or a sector number outside the
    // table is damage.
    std::vector<quint32> chainSectors(quint32 start, const std::vector<quint32>& table, const QString& what) const {
        std::vector<quint32> sectors;
        // seen marks the sectors visited, so a chain that comes back to one throws instead of
        // looping.
        std::vector<bool> seen(table.size(), false);
        for (quint32 s = start; s != kEndOfChain;) {
            if (s >= table.size() || seen[s]) throw ReadError(damaged(what));
            seen[s] = true;
            sectors.push_back(s);
            s = table[s];
        }
        return sectors;
    }

    QByteArray chain(quint32 start, const QString& what) const {
        QByteArray data;
        // The chain's last sector may be short; entryData cuts the result to the entry's size.
        for (quint32 s : chainSectors(start, fat_, what)) data += sector(s, false);
        return data;
    }

    QString entryName(qsizetype at) const {
        // The stored byte count is capped at the 64-byte field, and reading stops at a zero unit.
        // E.g. 22 bytes allow 11 units, the last being the terminator.
        const qsizetype bytes = std::min<qsizetype>(u16(directory_, at + 64), 64);
        QString name;
        for (qsizetype i = 0; i + 1 < bytes; i += 2) {
            const quint16 c = u16(directory_, at + i);
            if (c == 0) break;
            name += QChar(c);
        }
        return name;
    }

    QByteArray entryData(qsizetype at) {
        const qint64 size = u32(directory_, at + 120); // the high half is unused below 4 GB
        // A size larger than the whole file is refused before any chain is read.
        if (size > file_.size()) throw ReadError(QStringLiteral("文件不完整"));
        const quint32 start = u32(directory_, at + 116);
        // Streams below the cutoff live in the mini stream; larger ones are in regular sectors.
        QByteArray data = size < miniCutoff_ ? miniChain(start) : chain(start, QStringLiteral("数据流"));
        // The chain must cover the size; the sector padding beyond it is then cut off.
        if (data.size() < size) throw ReadError(QStringLiteral("文件不完整"));
        data.truncate(qsizetype(size));
        return data;
    }

    QByteArray miniChain(quint32 start) {
        // The mini stream is the root entry's chain, so entry 0 must be the root.
        if (directory_.size() < kEntrySize || quint8(directory_[66]) != kRootEntry) throw ReadError(damaged(QStringLiteral("根目录")));
        const QByteArray miniStream = chain(u32(directory_, 116), QStringLiteral("小数据流"));
        // Without a mini FAT the table is empty, and chainSectors throws for any start except
        // end-of-chain.
        const QByteArray miniFatBytes = miniFatStart_ == kEndOfChain ? QByteArray() : chain(miniFatStart_, QStringLiteral("小分配表"));
        std::vector<quint32> miniFat;
        for (qsizetype k = 0; k + 4 <= miniFatBytes.size(); k += 4) miniFat.push_back(u32(miniFatBytes, k));
        QByteArray data;
        for (quint32 s : chainSectors(start, miniFat, QStringLiteral("小分配表"))) {
            // Mini sector s is the 64 bytes at offset 64·s in the mini stream, e.g. s = 3 starts
            // at 192.
            const qint64 offset = qint64(s) * 64;
            if (offset + 64 > miniStream.size()) throw ReadError(QStringLiteral("文件不完整"));
            data += miniStream.mid(qsizetype(offset), 64);
        }
        return data;
    }

    // This is a reference, so the bytes must outlive the object, as they do in readCompoundStream.
    const QByteArray& file_;
    qsizetype sectorSize_ = 512;
    std::vector<quint32> fat_;
    QByteArray directory_;
    quint32 miniCutoff_ = 4096;
    quint32 miniFatStart_ = kEndOfChain;
};

} // namespace

// Only the first 8 bytes are compared with the signature; the rest of the header is checked by
// CompoundFile.
bool isCompoundFile(const QByteArray& file) { return file.size() >= 8 && std::memcmp(file.constData(), kSignature, 8) == 0; }

std::optional<QByteArray> readCompoundStream(const QByteArray& file, const QStringList& names) {
    CompoundFile cf(file);
    return cf.stream(names);
}

} // namespace kit
