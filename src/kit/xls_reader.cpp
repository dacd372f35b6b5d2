/*
 * Reads cell values from an Excel 97-2003 workbook. open checks the signature and size, fromBytes
 * takes the workbook stream out of the compound file, and readGlobals walks the global records
 * once. That walk collects the sheet positions and names, the shared text table, the 1904 flag and
 * which cell formats show dates. read then walks one sheet from its BOF to the matching EOF and
 * turns number, text, formula, boolean and error records into XlsCell values. Short or malformed
 * data throws ReadError, and another kind of file throws OtherFormatError with a hint.
 */
#include "kit/xls_reader.h"

#include <QFile>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {

namespace {

// Record identifiers.
constexpr quint16 kBof = 0x0809;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kFormula = 0x0006;
constexpr quint16 kString = 0x0207;
constexpr quint16 kBoolErr = 0x0205;

constexpr quint16 kBiff8 = 0x0600;
constexpr quint16 kWorksheetBof = 0x0010;
constexpr quint16 kMaxColumns = 256;
// Far more than a full sheet of member rows takes; a bigger file is refused
// before it is read into memory.
constexpr qint64 kMaxFileSize = qint64(512) << 20;

QString damaged(const QString& what) { return QStringLiteral("文件结构已损坏（%1）").arg(what); }
QString incomplete() { return QStringLiteral("文件不完整"); }

struct Record {
    quint16 id = 0;
    QByteArrayView data;
    qsizetype end = 0; // where the next record starts
};

// The record at pos; a header or body that runs past the stream is damage.
Record recordAt(const QByteArray& stream, qsizetype pos) {
    // A record is a 2-byte id and a 2-byte length, both little-endian, followed by that many
    // bytes; a length of 10 at pos 0 makes the next record start at 14.
    if (pos < 0 || pos + 4 > stream.size()) throw ReadError(incomplete());
    Record r;
    r.id = qFromLittleEndian<quint16>(stream.constData() + pos);
    const quint16 len = qFromLittleEndian<quint16>(stream.constData() + pos + 2);
    if (pos + 4 + len > stream.size()) throw ReadError(incomplete());
    r.data = QByteArrayView(stream.constData() + pos + 4, len);
    r.end = pos + 4 + len;
    return r;
}

// The three readers below check the offset against the record's own length, so a short record
// throws instead of reading into the next record.
quint16 u16(QByteArrayView d, qsizetype at) {
    if (at + 2 > d.size()) throw ReadError(damaged(QStringLiteral("记录过短")));
    return qFromLittleEndian<quint16>(d.data() + at);
}
quint32 u32(QByteArrayView d, qsizetype at) {
    if (at + 4 > d.size()) throw ReadError(damaged(QStringLiteral("记录过短")));
    return qFromLittleEndian<quint32>(d.data() + at);
}
double f64(QByteArrayView d, qsizetype at) {
    if (at + 8 > d.size()) throw ReadError(damaged(QStringLiteral("记录过短")));
    const quint64 bits = qFromLittleEndian<quint64>(d.data() + at);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A record and the CONTINUE records after it, read as one: raw bytes run on
// from one record into the next, while the characters of a text continued
// into a new record start with a flag byte saying whether they are stored as
// one byte or two.
class ContinuedData {
public:
    // from is the offset in the first record where reading starts, after fields the caller reads
    // itself; collecting stops at the first record that is not CONTINUE, or at the stream's end.
    ContinuedData(const QByteArray& stream, const Record& first, qsizetype from = 0) {
        parts_.push_back(first.data);
        for (qsizetype at = first.end; at + 4 <= stream.size();) {
            const Record next = recordAt(stream, at);
            if (next.id != kContinue) break;
            parts_.push_back(next.data);
            at = next.end;
        }
        pos_ = from;
    }

    // Used-up parts, empty ones included, are passed over, so atEnd is true only when no byte is
    // left in any part; raw reads and skip cross parts with no flag byte.
    bool atEnd() {
        while (part_ < parts_.size() && pos_ >= parts_[part_].size()) nextPart();
        return part_ >= parts_.size();
    }
    quint8 byte() {
        if (atEnd()) throw ReadError(damaged(QStringLiteral("文字表")));
        return quint8(parts_[part_][pos_++]);
    }
    quint16 word() { return quint16(byte() | byte() << 8); }
    quint32 dword() { return quint32(word()) | quint32(word()) << 16; }
    void skip(qint64 n) {
        while (n > 0) {
            if (atEnd()) throw ReadError(damaged(QStringLiteral("文字表")));
            const qint64 take = std::min<qint64>(n, parts_[part_].size() - pos_);
            pos_ += qsizetype(take);
            n -= take;
        }
    }

    // An unformatted or formatted text: its character count, flags, optional
    // run and extension sizes, the characters, then runs and extension skipped.
    QString text(bool countIsByte = false) {
        // FORMAT and SST texts count their characters in 2 bytes and sheet names in 1. Flag 0x01
        // means two bytes a character, 0x08 adds a 2-byte run count, and 0x04 adds a 4-byte
        // extension size.
        const quint32 cch = countIsByte ? byte() : word();
        const quint8 flags = byte();
        const quint16 runs = (flags & 0x08) ? word() : 0;
        const quint32 ext = (flags & 0x04) ? dword() : 0;
        QString s = characters(cch, flags & 0x01);
        skip(qint64(runs) * 4);
        skip(ext);
        return s;
    }

private:
    void nextPart() {
        ++part_;
        pos_ = 0;
    }

    QString characters(quint32 cch, bool wide) {
        QString s;
        // The reservation is capped at 65536 so that a damaged count cannot allocate far more than
        // the file holds.
        s.reserve(qsizetype(std::min<quint32>(cch, 65536)));
        quint32 left = cch;
        while (left > 0) {
            if (part_ >= parts_.size()) throw ReadError(damaged(QStringLiteral("文字表")));
            if (pos_ >= parts_[part_].size()) {
                // The text goes on in the next record, whose first byte
                // says how its characters are stored.
                nextPart();
                if (part_ >= parts_.size() || parts_[part_].isEmpty())
                    throw ReadError(damaged(QStringLiteral("文字表")));
                wide = quint8(parts_[part_][pos_++]) & 0x01;
                continue;
            }
            const QByteArrayView p = parts_[part_];
            const qsizetype width = wide ? 2 : 1;
            // Only whole characters are taken from a part. For example, 5 one-byte characters with
            // 3 bytes left take 3 here, and the next part's flag byte then decides how the last 2
            // are stored; one odd byte left for a two-byte text throws.
            const qsizetype available = (p.size() - pos_) / width;
            if (available == 0) throw ReadError(damaged(QStringLiteral("文字表")));
            const qsizetype take = std::min<qsizetype>(left, available);
            if (wide) {
                for (qsizetype i = 0; i < take; ++i)
                    s += QChar(qFromLittleEndian<quint16>(p.data() + pos_ + 2 * i));
            } else {
                s += QString::fromLatin1(p.data() + pos_, take);
            }
            pos_ += take * width;
            left -= quint32(take);
        }
        return s;
    }

    std::vector<QByteArrayView> parts_;
    size_t part_ = 0;
    qsizetype pos_ = 0;
};

// Whether a number format shows a date: it has a day or a year once quoted
// texts, escaped characters and bracketed colours or locales are left out.
bool formatShowsDate(const QString& format) {
    bool quoted = false, bracket = false;
    // Inside quotes or brackets, each character only checks for the closing one, so "day" or [Red]
    // cannot count as a date; \, _ and * skip the character after them. yyyy-mm-dd is true at its
    // first y, and 0.00 is false.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c.toLower() == QLatin1Char('d') || c.toLower() == QLatin1Char('y')) {
            return true;
        }
    }
    return false;
}

// Built-in formats that show a date, including those of Chinese Excel.
bool builtInFormatShowsDate(quint16 id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) ||
           id == 57 || id == 58;
}

double rkValue(quint32 rk) {
    double v;
    // With bit 1 set, the upper 30 bits are a signed integer, shifted down arithmetically; with it
    // clear, they are the high bits of a double whose low 32 bits are zero. Bit 0 then divides by
    // 100, so 0x1F6 gives 125 and 0x1F7 gives 1.25.
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

QString errorName(quint8 code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

XlsCell boolOrError(quint8 value, bool isError) {
    XlsCell c;
    if (isError) {
        c.kind = XlsCell::Kind::Error;
        c.text = errorName(value);
    } else {
        c.kind = XlsCell::Kind::Boolean;
        c.number = value ? 1 : 0;
    }
    return c;
}

// "请另存为Excel 97-2003工作簿（.xls）" after what the file is.
QString saveAsXls(const QString& what) {
    return what + QStringLiteral("，请另存为Excel 97-2003工作簿（.xls）后再导入");
}

} // namespace

QString otherFormat(const QByteArray& head) {
    if (head.startsWith("PK\x03\x04")) {
        // An Office Open XML or OpenDocument package: the first entry of an
        // OpenDocument file is its uncompressed "mimetype".
        if (head.contains("application/vnd.oasis.opendocument.spreadsheet"))
            return saveAsXls(QStringLiteral("是OpenDocument电子表格（.ods）"));
        if (head.contains("application/vnd.oasis.opendocument"))
            return QStringLiteral("是OpenDocument文档，不是工作簿");
        if (head.contains("xl/") || head.contains("[Content_Types].xml"))
            return saveAsXls(QStringLiteral("是Excel 2007或更新版本的工作簿（.xlsx）"));
        return QStringLiteral("是ZIP压缩文件，不是Excel 97-2003工作簿（.xls）");
    }
    // Markup and RTF are looked for in the first 512 bytes, trimmed and lower-cased, so leading
    // spaces and capitals still match.
    const QByteArray start = head.left(512).trimmed().toLower();
    if (start.startsWith("{\\rtf")) return QStringLiteral("是RTF文档，不是Excel 97-2003工作簿（.xls）");
    if (start.contains("<html") || start.contains("<!doctype html") || start.contains("<table"))
        return saveAsXls(QStringLiteral("是网页文件（HTML）"));
    // Text (a CSV or a tab-separated list) holds no control bytes but line
    // ends and tabs; UTF-8, GBK and UTF-16 with its byte order mark alike.
    const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    // An empty head is never text and falls to the general message; a UTF-16 byte-order mark makes
    // the file text whatever its other bytes are.
    const bool text = !head.isEmpty() && (utf16 || std::none_of(head.begin(), head.end(), [](char c) {
                                              const uchar u = uchar(c);
                                              return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
                                          }));
    if (text) return QStringLiteral("是文本文件（如CSV），请用Excel打开后另存为Excel 97-2003工作簿（.xls）再导入");
    return QStringLiteral("不是Excel 97-2003工作簿（.xls）");
}

const XlsCell& XlsSheet::cell(qsizetype row, qsizetype col) const {
    static const XlsCell empty;
    // Outside the stored rows, or past a row's last stored cell, the result is one shared empty
    // cell, so rows may have different lengths.
    if (row < 0 || row >= rowCount() || col < 0) return empty;
    const std::vector<XlsCell>& r = rows_[size_t(row)];
    return col < qsizetype(r.size()) ? r[size_t(col)] : empty;
}

void XlsSheet::set(quint16 row, quint16 col, XlsCell cell) {
    if (col >= kMaxColumns) return; // beyond what the format allows: ignored
    // Rows and columns grow to fit the index; with quint16 indices a sheet holds at most 65536
    // rows.
    if (row >= rows_.size()) rows_.resize(size_t(row) + 1);
    std::vector<XlsCell>& r = rows_[row];
    if (col >= r.size()) r.resize(size_t(col) + 1);
    r[col] = std::move(cell);
}

XlsWorkbook XlsWorkbook::open(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw ReadError(QStringLiteral("无法打开文件：%1").arg(f.errorString()));
    // Look at the signature before reading a file that may be anything.
    if (const QByteArray head = f.peek(4096); !isCompoundFile(head)) throw OtherFormatError(otherFormat(head));
    // The size is checked only after the signature, so a file of another kind gets its own message
    // whatever its size.
    if (f.size() > kMaxFileSize) throw ReadError(QStringLiteral("文件过大"));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw ReadError(QStringLiteral("无法读取文件：%1").arg(f.errorString()));
    return fromBytes(bytes);
}

XlsWorkbook XlsWorkbook::fromBytes(const QByteArray& file) {
    XlsWorkbook book;
    const std::optional<QByteArray> stream =
        readCompoundStream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!stream) throw OtherFormatError(QStringLiteral("不是Excel工作簿，可能是Word等其他程序的文件"));
    book.stream_ = *stream;
    book.readGlobals();
    return book;
}

void XlsWorkbook::readGlobals() {
    // The globals start with a BOF whose first field is the version; any other version is refused
    // as an older format.
    const Record bof = recordAt(stream_, 0);
    if (bof.id != kBof) throw ReadError(damaged(QStringLiteral("工作簿开头")));
    if (u16(bof.data, 0) != kBiff8) throw OtherFormatError(saveAsXls(QStringLiteral("是Excel 95或更早的格式")));

    QHash<quint16, QString> formats;
    std::vector<quint16> xfFormats;
    // recordAt throws when the stream ends before an EOF record, so this loop ends only at EOF or
    // with an error.
    for (qsizetype at = bof.end;;) {
        const Record r = recordAt(stream_, at);
        at = r.end;
        if (r.id == kEof) break;
        switch (r.id) {
        case kFilePass:
            throw OtherFormatError(QStringLiteral("工作簿有密码保护，请取消密码后再导入"));
        case kDateMode:
            dates1904_ = u16(r.data, 0) == 1;
            break;
        case kFormat: {
            ContinuedData d(stream_, r, 2);
            formats.insert(u16(r.data, 0), d.text());
            break;
        }
        case kXf:
            xfFormats.push_back(u16(r.data, 2));
            break;
        case kBoundSheet: {
            // Byte 5 is the sheet type, and a record too short to hold it reads as 0xFF and is
            // skipped. The first 4 bytes are where the sheet's BOF sits in the stream, and the
            // name starts at byte 6 with a 1-byte count.
            const quint8 type = r.data.size() > 5 ? quint8(r.data[5]) : 0xFF;
            if (type != 0) break; // charts and macro sheets hold no cells to read
            ContinuedData d(stream_, r, 6);
            sheetOffsets_.push_back(u32(r.data, 0));
            sheetNames_ << d.text(true);
            break;
        }
        case kSst: {
            // The first 8 bytes hold two counts; the second, the number of unique texts, drives
            // the loop.
            ContinuedData d(stream_, r, 8);
            const quint32 unique = u32(r.data, 4);
            // Each text takes at least 3 bytes (count and flags), so a stream of N bytes holds at
            // most N/3 texts; the cap stops a false count from reserving more.
            strings_.reserve(std::min<quint32>(unique, quint32(stream_.size() / 3)));
            // A table that ends before its count is read as far as it goes.
            for (quint32 i = 0; i < unique && !d.atEnd(); ++i) strings_.push_back(d.text());
            break;
        }
        default:
            break;
        }
    }
    // Formats are resolved once every record is read, so an XF finds its format wherever the
    // FORMAT record stood, and a custom format with that id wins over the built-in list; the
    // vector's position is the XF index that cells use.
    xfIsDate_.reserve(xfFormats.size());
    for (quint16 f : xfFormats)
        xfIsDate_.push_back(formats.contains(f) ? formatShowsDate(formats.value(f)) : builtInFormatShowsDate(f));
}

XlsCell XlsWorkbook::numberCell(quint16 xf, double value) const {
    XlsCell c;
    // An XF index outside the table reads as a plain number.
    c.kind = xf < xfIsDate_.size() && xfIsDate_[xf] ? XlsCell::Kind::Date : XlsCell::Kind::Number;
    c.number = value;
    return c;
}

std::optional<XlsSheet> XlsWorkbook::readSheet(qsizetype index, const std::function<bool(qint64, qint64)>& progress) const {
    return read(index, progress, false);
}

// No progress callback is passed, so read cannot return nullopt and the dereference holds.
XlsSheet XlsWorkbook::readFirstRow(qsizetype index) const { return *read(index, {}, true); }

std::optional<XlsSheet> XlsWorkbook::read(qsizetype index, const std::function<bool(qint64, qint64)>& progress,
                                          bool firstRowOnly) const {
    if (index < 0 || index >= qsizetype(sheetOffsets_.size())) throw ReadError(QStringLiteral("没有这个工作表"));
    const qsizetype start = qsizetype(sheetOffsets_[size_t(index)]);
    // end is the nearest sheet position after this one, or the stream's end; it only scales
    // progress, since reading stops at the matching EOF.
    qsizetype end = stream_.size();
    for (quint32 o : sheetOffsets_)
        if (qsizetype(o) > start) end = std::min(end, qsizetype(o));
    const Record bof = recordAt(stream_, start);
    if (bof.id != kBof || u16(bof.data, 2) != kWorksheetBof) throw ReadError(damaged(QStringLiteral("工作表位置")));

    XlsSheet sheet;
    // Each BOF opens a level and each EOF closes one; only records at depth 1 belong to the sheet,
    // so an embedded chart's records are passed over.
    int depth = 1; // charts inside a sheet are substreams of their own
    quint32 records = 0;
    int pendingRow = -1, pendingCol = -1; // a formula whose text comes next
    for (qsizetype at = bof.end; depth > 0;) {
        // Progress is asked every 4096 records with the bytes read and the sheet's span; a false
        // answer abandons the sheet and returns nothing.
        if (progress && ++records % 4096 == 0 && !progress(at - start, end - start)) return std::nullopt;
        const Record r = recordAt(stream_, at);
        at = r.end;
        if (r.id == kBof) {
            ++depth;
            continue;
        }
        if (r.id == kEof) {
            --depth;
            continue;
        }
        if (depth > 1) continue;
        // When reading only the first row, a NUMBER record for row 1 stops the walk and keeps the
        // row 0 cells read so far.
        const QByteArrayView d = r.data;
        // Cells come row by row: the first cell of a later row ends the first.
        if (firstRowOnly && d.size() >= 2 && u16(d, 0) > 0 &&
            (r.id == kNumber || r.id == kRk || r.id == kMulRk || r.id == kLabelSst || r.id == kLabel ||
             r.id == kRString || r.id == kFormula || r.id == kBoolErr))
            break;
        switch (r.id) {
        case kNumber:
            sheet.set(u16(d, 0), u16(d, 2), numberCell(u16(d, 4), f64(d, 6)));
            break;
        case kRk:
            sheet.set(u16(d, 0), u16(d, 2), numberCell(u16(d, 4), rkValue(u32(d, 6))));
            break;
        case kMulRk: {
            const quint16 row = u16(d, 0), first = u16(d, 2);
            // After the row and first column, each cell takes 6 bytes (XF, then RK) and the last 2
            // bytes are left out; an 18-byte record holds 2 cells, at columns first and first + 1.
            for (qsizetype k = 0; 4 + 6 * k + 6 <= d.size() - 2; ++k)
                sheet.set(row, quint16(first + k), numberCell(u16(d, 4 + 6 * k), rkValue(u32(d, 6 + 6 * k))));
            break;
        }
        case kLabelSst: {
            const quint32 i = u32(d, 6);
            // An index past the shared table is damage, including one left short by a truncated
            // table.
            if (i >= strings_.size()) throw ReadError(damaged(QStringLiteral("共享文字表索引")));
            sheet.set(u16(d, 0), u16(d, 2), XlsCell{XlsCell::Kind::Text, 0, strings_[i]});
            break;
        }
        case kLabel:
        case kRString: {
            ContinuedData text(stream_, r, 6);
            sheet.set(u16(d, 0), u16(d, 2), XlsCell{XlsCell::Kind::Text, 0, text.text()});
            break;
        }
        case kFormula: {
            const quint16 row = u16(d, 0), col = u16(d, 2);
            // Unless the 2 bytes at offset 12 are 0xFFFF, bytes 6 to 13 are the result as a
            // number; reading offset 12 also proves that bytes 6 and 8, read below, exist.
            if (u16(d, 12) != 0xFFFF) {
                sheet.set(row, col, numberCell(u16(d, 4), f64(d, 6)));
                break;
            }
            const quint8 type = quint8(d[6]);
            // Type 0 leaves the cell waiting for the STRING record that follows; types 1 and 2 are
            // a boolean or an error code in byte 8; any other type stores nothing.
            if (type == 0) {
                pendingRow = row;
                pendingCol = col;
            }
            else if (type == 1 || type == 2)
                sheet.set(row, col, boolOrError(quint8(d[8]), type == 2));
            break;
        }
        case kString:
            // A STRING with no formula waiting is ignored; its text starts at byte 0 with a 2-byte
            // count.
            if (pendingRow >= 0) {
                ContinuedData text(stream_, r);
                sheet.set(quint16(pendingRow), quint16(pendingCol), XlsCell{XlsCell::Kind::Text, 0, text.text()});
                pendingRow = pendingCol = -1;
            }
            break;
        case kBoolErr:
            // Byte 6 is the value or error code and byte 7 marks an error; a record too short for
            // them reads as the boolean false.
            sheet.set(u16(d, 0), u16(d, 2), boolOrError(quint8(d.size() > 6 ? d[6] : 0), d.size() > 7 && d[7]));
            break;
        default:
            break;
        }
    }
    if (progress) progress(end - start, end - start);
    return sheet;
}

QDate XlsWorkbook::dateOf(const XlsCell& cell) const {
    // Only finite Date cells from 0 up to 2958466 are converted, and anything else gives an
    // invalid QDate; floor drops the fraction.
    if (cell.kind != XlsCell::Kind::Date || !std::isfinite(cell.number) || cell.number < 0 || cell.number > 2958466)
        return {};
    const qint64 day = qint64(std::floor(cell.number));
    if (dates1904_) return QDate(1904, 1, 1).addDays(day);
    // The 1900 system counts a 29 February 1900 that never was.
    if (day < 1 || day == 60) return {};
    // Serials below 60 count from a base one day later than serials above it, so 59 and 61 land on
    // consecutive days and 60 has no date.
    return day < 60 ? QDate(1899, 12, 31).addDays(day) : QDate(1899, 12, 30).addDays(day);
}

} // namespace kit
