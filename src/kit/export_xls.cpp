// An Excel 97-2003 workbook (BIFF8) in a compound file's "Workbook" stream.
//
// The stream holds the workbook globals (code page, window, fonts, cell
// formats, the sheet list and the shared string table) followed by one
// substream per worksheet. A number cell is a NUMBER record; every other
// cell is a reference into the shared string table (LABELSST) or, for an
// empty text, a blank cell (BLANK). Rows are grouped in
// blocks of 32 with a DBCELL record each, indexed by the INDEX record at the
// start of the worksheet, as Excel itself writes them.
//
// The table is read once to collect the distinct texts, measure the columns
// and plan each cell; the cells are then written from the plan, reading the
// table again only for the rows that may wrap and for the texts written in
// their cells. In memory: the distinct texts, two bits a cell, and the
// number cells' values and the repeated texts' indexes.
//
// The title row is bold and frozen at the top of the window. Each column is as wide as its widest text, up to
// 40 characters; text cells wrap, and a row whose texts take several lines
// (line breaks, or wrapping in a capped column) is made tall enough for them.
//
// The shared string table holds at most 1,048,576 texts, as many as common
// readers accept (FreeXL refuses more). Once it is full, a further text of
// up to 255 characters is written in its cell (a LABEL record); only longer
// ones still go into the table.
//
// In a date column, a date, a time or both as the program writes them become
// a date cell (days since 1899-12-30, the time of day as the fraction) with a
// format showing the same text; a date before 1900-03-01, where the format's
// calendar counts a day that never was, stays text.

#include "kit/compound_file.h"
#include "kit/export.h"
#include "kit/export_file.h"
#include "kit/export_measure.h"

#include <QByteArray>
#include <QDate>
#include <QHashFunctions>
#include <QStringView>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kit {

namespace {

// Record identifiers.
constexpr quint16 kEof = 0x000A;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kExtSst = 0x00FF;
constexpr quint16 kBof = 0x0809;
constexpr quint16 kIndex = 0x020B;
constexpr quint16 kDefColWidth = 0x0055;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kBlank = 0x0201;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kDbCell = 0x00D7;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kPane = 0x0041;
constexpr quint16 kSelection = 0x001D;
constexpr quint16 kFormat = 0x041E;

constexpr qsizetype kMaxRecordData = 8224;
constexpr qsizetype kRowsPerSheet = 65536;
constexpr int kMaxColumns = 256;
constexpr qsizetype kMaxCellChars = 32767;
constexpr quint32 kMaxSharedStrings = 1u << 20;
constexpr qsizetype kMaxLabelChars = 255;
constexpr qsizetype kRowsPerBlock = 32;
constexpr quint16 kCellXf = 15;     // the default cell format: numbers, blanks
constexpr quint16 kTitleXf = 16;    // bold, wrapped
constexpr quint16 kTextXf = 17;     // wrapped
constexpr quint16 kDateXf = 18;     // yyyy-mm-dd
constexpr quint16 kTimeXf = 19;     // hh:mm:ss
constexpr quint16 kDateTimeXf = 20; // yyyy-mm-dd hh:mm:ss
constexpr quint16 kDateFormat = 164; // the first number format of a workbook's own
constexpr quint16 kBoldFont = 6;    // the sixth FONT record (Excel skips index 4)
constexpr int kMinColumnWidth = 4;  // characters
constexpr int kMaxColumnWidth = 40; // characters; a longer text wraps
constexpr int kLineHeight = 270;    // twips per line of the 10-point font
constexpr int kMaxRowHeight = 8190; // twips, the format's limit
constexpr quint16 kRowDefaultHeight = 0x00FF;
constexpr qsizetype kRowRecordSize = 4 + 16;

// Little-endian record data.
class Data {
public:
    Data& u8(quint8 v) {
        b_.append(char(v));
        return *this;
    }
    Data& u16(quint16 v) {
        char x[2];
        qToLittleEndian(v, x);
        b_.append(x, 2);
        return *this;
    }
    Data& u32(quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b_.append(x, 4);
        return *this;
    }
    Data& bytes(QByteArrayView v) {
        b_.append(v.data(), v.size());
        return *this;
    }
    const QByteArray& data() const { return b_; }

private:
    QByteArray b_;
};

class BiffStream {
public:
    explicit BiffStream(CompoundFileWriter& out) : out_(out) {}
    quint64 pos() const { return out_.streamSize(); }
    void record(quint16 id, QByteArrayView data) {
        char head[4];
        qToLittleEndian(id, head);
        qToLittleEndian(quint16(data.size()), head + 2);
        out_.write(QByteArrayView(head, 4));
        out_.write(data);
    }
    void record(quint16 id, const Data& d) { record(id, QByteArrayView(d.data())); }
    void patch(quint64 at, QByteArrayView bytes) { out_.patch(at, bytes); }

private:
    CompoundFileWriter& out_;
};

// The distinct texts of the workbook, in order of first use, with a hash
// table of their indexes. The characters are kept in one block; each slot
// holds a text's hash beside its index, so that a probe past another text
// seldom has to look at that text. A table of a million texts is far larger
// than the processor's caches: the caller asks for the slots of a row's
// texts to be fetched before it looks them up, so the waits overlap.
class SharedStrings {
public:
    SharedStrings() : slots_(1024, 0) {}

    static quint32 hashOf(QStringView s) { return quint32(qHash(s)); }
    void prefetch(quint32 h) const { __builtin_prefetch(&slots_[h & (slots_.size() - 1)]); }

    // The text's index, and whether it was added now; h is its hashOf.
    std::pair<quint32, bool> add(QStringView s, quint32 h) {
        qsizetype slot = find(s, h);
        if (slots_[slot]) return {indexIn(slots_[slot]), false};
        if ((count() + 1) * 4 > quint64(slots_.size()) * 3) {
            grow();
            slot = find(s, h);
        }
        chars_.insert(chars_.end(), s.utf16(), s.utf16() + s.size());
        start_.push_back(chars_.size());
        slots_[slot] = (quint64(h) << 32) | count();
        return {count() - 1, true};
    }
    // -1 when the text is not in the table.
    qint64 indexOf(QStringView s, quint32 h) const {
        const quint64 v = slots_[find(s, h)];
        return v ? qint64(indexIn(v)) : -1;
    }
    quint32 count() const { return quint32(start_.size() - 1); }
    QStringView at(quint32 i) const {
        return QStringView(chars_.data() + start_[i], qsizetype(start_[i + 1] - start_[i]));
    }

private:
    static quint32 indexIn(quint64 slot) { return quint32(slot) - 1; }
    static quint32 hashIn(quint64 slot) { return quint32(slot >> 32); }
    // The slot holding the text, or the empty slot where it belongs.
    qsizetype find(QStringView s, quint32 h) const {
        const qsizetype mask = qsizetype(slots_.size()) - 1;
        for (qsizetype i = h & mask;; i = (i + 1) & mask) {
            const quint64 v = slots_[i];
            if (!v || (hashIn(v) == h && at(indexIn(v)) == s)) return i;
        }
    }
    void grow() {
        std::vector<quint64> bigger(slots_.size() * 2, 0);
        const qsizetype mask = qsizetype(bigger.size()) - 1;
        for (const quint64 v : slots_) {
            if (!v) continue;
            qsizetype i = hashIn(v) & mask;
            while (bigger[i]) i = (i + 1) & mask;
            bigger[i] = v;
        }
        slots_.swap(bigger);
    }

    std::vector<char16_t> chars_;
    std::vector<std::size_t> start_{0};
    std::vector<quint64> slots_; // 0 = empty, otherwise hash << 32 | (index + 1)
};

// What reading the table taught about each cell, in the order the cells are
// written, so that writing them need not read the table again: two bits a
// cell for its kind, the value of each number cell, and the index of each
// text cell whose text was already in the table (a new text's index is the
// next one). A text written in its cell is read again when it is written.
class CellPlan {
public:
    enum Kind : quint8 { Blank, Number, NewText, KnownText };
    static constexpr quint32 kInCell = 0xFFFFFFFF; // a known text's index: written in its cell

    void blank() { push(Blank); }
    void number(double v) {
        push(Number);
        numbers_.push_back(v);
    }
    void newText() { push(NewText); }
    void knownText(quint32 index) {
        push(KnownText);
        known_.push_back(index);
    }

    // Reads the plan back, cell by cell, in the same order.
    class Reader {
    public:
        explicit Reader(const CellPlan& plan) : p_(plan) {}
        Kind kind() {
            const quint64 i = cell_++;
            return Kind((p_.kinds_[i / 32] >> (2 * (i % 32))) & 3);
        }
        double number() { return p_.numbers_[numbers_++]; }
        quint32 newText() { return nextNew_++; }
        quint32 knownText() { return p_.known_[known_++]; }

    private:
        const CellPlan& p_;
        quint64 cell_ = 0;
        std::size_t numbers_ = 0;
        std::size_t known_ = 0;
        quint32 nextNew_ = 0;
    };

private:
    void push(Kind k) {
        if (cells_ % 32 == 0) kinds_.push_back(0);
        kinds_.back() |= quint64(k) << (2 * (cells_ % 32));
        ++cells_;
    }

    // In blocks (a deque), so that growing never copies what is held.
    std::deque<quint64> kinds_;
    quint64 cells_ = 0;
    std::deque<double> numbers_;
    std::deque<quint32> known_;
};

// The shared string table: an SST record continued by CONTINUE records.
// A string's header (length and option flags) never straddles two records,
// nor does a character; when the characters of a string go on in a CONTINUE
// record, it starts with the string's option flags again. Every dsst-th
// string's position is kept for the EXTSST record.
class SstWriter {
public:
    SstWriter(BiffStream& out, quint32 total, quint32 unique, quint16 dsst) : out_(out), dsst_(dsst) {
        begin(kSst);
        qToLittleEndian(total, rec_);
        qToLittleEndian(unique, rec_ + 4);
        used_ = 8;
    }

    void add(QStringView s) {
        const bool wide = std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
        const qsizetype charSize = wide ? 2 : 1;
        if (room() < 3 + (s.isEmpty() ? 0 : charSize)) next();
        if (written_++ % dsst_ == 0) buckets_.push_back({quint32(recPos_ + 4 + used_), quint16(4 + used_)});
        const quint8 flags = wide ? 1 : 0;
        qToLittleEndian(quint16(s.size()), rec_ + used_);
        rec_[used_ + 2] = char(flags);
        used_ += 3;
        for (qsizetype i = 0; i < s.size();) {
            const qsizetype n = std::min(s.size() - i, room() / charSize);
            if (n == 0) {
                next();
                rec_[used_++] = char(flags);
                continue;
            }
            char* to = rec_ + used_;
            if (wide) {
                for (qsizetype k = 0; k < n; ++k, to += 2) qToLittleEndian(quint16(s[i + k].unicode()), to);
            } else {
                for (qsizetype k = 0; k < n; ++k) *to++ = char(s[i + k].unicode());
            }
            used_ += n * charSize;
            i += n;
        }
    }

    void finish() {
        out_.record(id_, QByteArrayView(rec_, used_));
        Data ext;
        ext.u16(dsst_);
        for (const auto& [pos, offset] : buckets_) ext.u32(pos).u16(offset).u16(0);
        out_.record(kExtSst, ext);
    }

private:
    qsizetype room() const { return kMaxRecordData - used_; }
    void begin(quint16 id) {
        id_ = id;
        recPos_ = out_.pos();
        used_ = 0;
    }
    void next() {
        out_.record(id_, QByteArrayView(rec_, used_));
        begin(kContinue);
    }

    BiffStream& out_;
    quint16 dsst_;
    quint16 id_ = kSst;
    quint64 recPos_ = 0;
    char rec_[kMaxRecordData]; // the record being filled
    qsizetype used_ = 0;
    quint32 written_ = 0;
    std::vector<std::pair<quint32, quint16>> buckets_;
};

QByteArray bof(quint16 type) {
    Data d;
    d.u16(0x0600).u16(type).u16(0x0DBB).u16(0x07CC).u32(0x00000041).u32(0x00000006);
    return d.data();
}

QByteArray font(bool bold) {
    const QString name = QStringLiteral("宋体");
    Data d;
    d.u16(200)       // height: 10 points
        .u16(bold ? 0x0001 : 0) // bold (as Excel also marks it, for readers that look only here), not italic
        .u16(0x7FFF) // the window text colour
        .u16(bold ? 700 : 400)
        .u16(0)
        .u8(0)
        .u8(0)
        .u8(134) // GB2312 character set
        .u8(0)
        .u8(quint8(name.size()))
        .u8(1);
    for (QChar c : name) d.u16(c.unicode());
    return d.data();
}

// Style formats 0-14 (0 is "Normal") and the default cell format 15.
QByteArray xf(bool style, bool normal) {
    Data d;
    d.u16(0)
        .u16(0)
        .u16(style ? 0xFFF5 : 0x0001) // locked; a style has no parent, a cell format's parent is "Normal"
        .u8(0x20)                     // bottom aligned
        .u8(0)
        .u8(0)
        .u8(style && !normal ? 0xF4 : 0x00)
        .u32(0)
        .u32(0)       // no borders
        .u16(0x20C0); // default pattern colours
    return d.data();
}

// A cell format on "Normal" with its own font, text wrapping or number format.
QByteArray cellXf(quint16 font, bool wrap, quint16 format = 0) {
    Data d;
    d.u16(font)
        .u16(format)
        .u16(0x0001)                  // locked; parent "Normal"
        .u8(0x20 | (wrap ? 0x08 : 0)) // bottom aligned, wrapped
        .u8(0)
        .u8(0)
        .u8((format ? 0x04 : 0) | (font ? 0x08 : 0) | (wrap ? 0x10 : 0)) // attributes of its own
        .u32(0)
        .u32(0)
        .u16(0x20C0);
    return d.data();
}

// A number format of the workbook's own.
QByteArray numberFormat(quint16 index, const QString& code) {
    Data d;
    d.u16(index).u16(quint16(code.size())).u8(0).bytes(code.toLatin1());
    return d.data();
}

int digits(QStringView s, qsizetype at, qsizetype n) {
    int v = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9')) return -1;
        v = v * 10 + (s[i].unicode() - '0');
    }
    return v;
}

// "yyyy-MM-dd", "HH:mm:ss" or "yyyy-MM-dd HH:mm:ss" as days since
// 1899-12-30 with the time of day as the fraction; nothing for any other
// text and for a day before 1900-03-01.
std::optional<double> dateValue(QStringView s) {
    double days = 0;
    qsizetype at = 0;
    if (s.size() == 10 || s.size() == 19) {
        if (s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return std::nullopt;
        const QDate d(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
        if (!d.isValid() || d < QDate(1900, 3, 1)) return std::nullopt;
        days = double(QDate(1899, 12, 30).daysTo(d));
        if (s.size() == 10) return days;
        if (s[10] != QLatin1Char(' ')) return std::nullopt;
        at = 11;
    } else if (s.size() != 8) {
        return std::nullopt;
    }
    if (s[at + 2] != QLatin1Char(':') || s[at + 5] != QLatin1Char(':')) return std::nullopt;
    const int h = digits(s, at, 2), m = digits(s, at + 3, 2), sec = digits(s, at + 6, 2);
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return std::nullopt;
    return days + (h * 3600 + m * 60 + sec) / 86400.0;
}

// The format of a date cell: a whole day, a time of day or both.
quint16 dateXf(double v) {
    if (v < 1) return kTimeXf;
    return v == std::floor(v) ? kDateXf : kDateTimeXf;
}

// A text as a cell holds it: at most 32,767 characters, not ending inside
// a surrogate pair.
QString cellText(QString s) {
    if (s.size() > kMaxCellChars)
        s.truncate(s[kMaxCellChars - 1].isHighSurrogate() ? kMaxCellChars - 1 : kMaxCellChars);
    return s;
}

class Workbook {
public:
    Workbook(const ExportTable& table, BiffStream& out)
        : t_(table), out_(out), cols_(int(table.titles.size())), widths_(size_t(cols_), kMinColumnWidth) {
        // 65,535 data rows below the title row on each sheet; one sheet even without rows.
        sheets_ = std::max<qsizetype>(1, (t_.rows + kRowsPerSheet - 2) / (kRowsPerSheet - 1));
        for (int c = 0; c < cols_; ++c) dateColumns_.push_back(t_.isDateColumn && t_.isDateColumn(c));
    }

    void write() {
        readTable();
        writeGlobals();
        for (qsizetype s = 0; s < sheets_; ++s) writeSheet(s);
    }

private:
    // The data rows of a worksheet; the title row comes first on each.
    qsizetype firstRow(qsizetype sheet) const { return sheet * (kRowsPerSheet - 1); }
    qsizetype rowsOn(qsizetype sheet) const { return std::min(t_.rows - firstRow(sheet), kRowsPerSheet - 1); }
    // The text of a cell; sheet row 0 is the title row.
    QString text(qsizetype sheet, qsizetype sheetRow, int col) const {
        return cellText(sheetRow == 0 ? t_.titles[col] : t_.cell(firstRow(sheet) + sheetRow - 1, col));
    }
    // The value of a number cell, read from the text the grid shows so that
    // the sheet holds what was on the screen; nothing for a text cell.
    std::optional<double> number(qsizetype sheet, qsizetype sheetRow, int col, const QString& text) const {
        if (sheetRow == 0) return std::nullopt;
        if (dateColumns_[size_t(col)]) return dateValue(text);
        if (!t_.isNumber || !t_.isNumber(firstRow(sheet) + sheetRow - 1, col)) return std::nullopt;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    // The first reading: the distinct texts, the column widths, the plan of
    // every cell and the rows that may need more than one line.
    void readTable() {
        std::vector<QString> texts(static_cast<size_t>(cols_));
        std::vector<std::optional<double>> numbers(static_cast<size_t>(cols_));
        std::vector<quint32> hashes(static_cast<size_t>(cols_));
        for (qsizetype s = 0; s < sheets_; ++s) {
            for (qsizetype r = 0; r <= rowsOn(s); ++r) {
                bool tall = false;
                for (int c = 0; c < cols_; ++c) {
                    const QString& v = texts[size_t(c)] = text(s, r, c);
                    const TextExtent extent = textExtent(v);
                    widths_[size_t(c)] = std::max(widths_[size_t(c)], std::min(kMaxColumnWidth, extent.widest));
                    // A column is at least as wide as its texts up to the cap,
                    // so only a text with a line break or beyond the cap wraps.
                    tall = tall || extent.lines > 1 || extent.widest > kMaxColumnWidth;
                    numbers[size_t(c)] = v.isEmpty() ? std::nullopt : number(s, r, c, v);
                    if (v.isEmpty() || numbers[size_t(c)]) continue;
                    hashes[size_t(c)] = SharedStrings::hashOf(v);
                    strings_.prefetch(hashes[size_t(c)]);
                }
                for (int c = 0; c < cols_; ++c) planCell(texts[size_t(c)], numbers[size_t(c)], hashes[size_t(c)]);
                if (tall) tallRows_.push_back(quint64(s) * kRowsPerSheet + quint64(r));
            }
        }
    }

    void planCell(const QString& v, std::optional<double> number, quint32 hash) {
        if (v.isEmpty()) {
            plan_.blank();
        } else if (number) {
            plan_.number(*number);
        } else if (strings_.count() < kMaxSharedStrings || v.size() > kMaxLabelChars) {
            const auto [index, added] = strings_.add(v, hash);
            added ? plan_.newText() : plan_.knownText(index);
            ++references_;
        } else if (const qint64 index = strings_.indexOf(v, hash); index >= 0) {
            plan_.knownText(quint32(index));
            ++references_;
        } else {
            plan_.knownText(CellPlan::kInCell);
        }
    }

    void writeGlobals() {
        out_.record(kBof, bof(0x0005));
        out_.record(kCodePage, Data().u16(1200));
        out_.record(kWindow1, Data().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
        out_.record(kFormat, numberFormat(kDateFormat, QStringLiteral("yyyy-mm-dd")));
        out_.record(kFormat, numberFormat(kDateFormat + 1, QStringLiteral("hh:mm:ss")));
        out_.record(kFormat, numberFormat(kDateFormat + 2, QStringLiteral("yyyy-mm-dd hh:mm:ss")));
        // Five plain fonts, numbered 0-3 and 5 (Excel skips 4), and the bold one.
        for (int i = 0; i < 5; ++i) out_.record(kFont, font(false));
        out_.record(kFont, font(true));
        for (int i = 0; i < 15; ++i) out_.record(kXf, xf(true, i == 0));
        out_.record(kXf, xf(false, false));
        out_.record(kXf, cellXf(kBoldFont, true));
        out_.record(kXf, cellXf(0, true));
        for (quint16 f = 0; f < 3; ++f) out_.record(kXf, cellXf(0, false, quint16(kDateFormat + f)));
        out_.record(kStyle, Data().u16(0x8000).u8(0).u8(0xFF)); // built-in "Normal" on format 0
        for (qsizetype s = 0; s < sheets_; ++s) {
            sheetRefs_.push_back(out_.pos() + 4);
            const QByteArray name = "Sheet" + QByteArray::number(s + 1);
            out_.record(kBoundSheet, Data().u32(0).u8(0).u8(0).u8(quint8(name.size())).u8(0).bytes(name));
        }
        writeSharedStrings();
        out_.record(kEof, QByteArrayView());
    }

    void writeSharedStrings() {
        if (references_ > 0x7FFFFFFF) throw std::length_error("too many texts for one workbook");
        // EXTSST holds at most 1,027 positions in one record.
        quint64 dsst = std::max<quint64>(8, (strings_.count() + 127) / 128);
        if (dsst > 0xFFFF) dsst = 0xFFFF;
        if ((strings_.count() + dsst - 1) / dsst > 1027) throw std::length_error("too many texts for one workbook");
        SstWriter sst(out_, quint32(references_), strings_.count(), quint16(dsst));
        for (quint32 i = 0; i < strings_.count(); ++i) sst.add(strings_.at(i));
        sst.finish();
    }

    void writeSheet(qsizetype sheet) {
        char pos[4];
        qToLittleEndian(quint32(out_.pos()), pos);
        out_.patch(sheetRefs_[sheet], QByteArrayView(pos, 4));

        const qsizetype rows = cols_ > 0 ? 1 + rowsOn(sheet) : 0;
        const qsizetype blocks = (rows + kRowsPerBlock - 1) / kRowsPerBlock;
        out_.record(kBof, bof(0x0010));
        const quint64 indexPos = out_.pos();
        out_.record(kIndex, QByteArray(16 + 4 * blocks, '\0'));
        const quint64 defColWidthPos = out_.pos();
        out_.record(kDefColWidth, Data().u16(8));
        for (int c = 0; c < cols_; ++c) // in 1/256 of a digit's width, with room for the cell's margins
            out_.record(kColInfo, Data()
                                      .u16(quint16(c))
                                      .u16(quint16(c))
                                      .u16(quint16((widths_[size_t(c)] + 2) * 256))
                                      .u16(kCellXf)
                                      .u16(0)
                                      .u16(0));
        out_.record(kDimensions, Data().u32(0).u32(quint32(rows)).u16(0).u16(rows ? quint16(cols_) : 0).u16(0));

        Data index;
        index.u32(0).u32(0).u32(quint32(rows)).u32(quint32(defColWidthPos));
        std::vector<quint64> cellStart;
        for (qsizetype b = 0; b < blocks; ++b) {
            const qsizetype from = b * kRowsPerBlock, to = std::min(rows, from + kRowsPerBlock);
            const quint64 firstRowPos = out_.pos();
            for (qsizetype r = from; r < to; ++r) {
                const int lines = linesOf(sheet, r);
                // A taller row is flagged as one whose height differs from the font's.
                const quint16 height =
                    lines > 1 ? quint16(std::min(kMaxRowHeight, lines * kLineHeight)) : kRowDefaultHeight;
                out_.record(kRow, Data()
                                      .u16(quint16(r))
                                      .u16(0)
                                      .u16(quint16(cols_))
                                      .u16(height)
                                      .u16(0)
                                      .u16(0)
                                      .u16(lines > 1 ? 0x0140 : 0x0100)
                                      .u16(kCellXf));
            }
            cellStart.clear();
            for (qsizetype r = from; r < to; ++r) {
                cellStart.push_back(out_.pos());
                for (int c = 0; c < cols_; ++c) writeCell(sheet, r, c);
            }
            const quint64 dbCellPos = out_.pos();
            Data db;
            db.u32(quint32(dbCellPos - firstRowPos));
            db.u16(quint16(cellStart[0] - (firstRowPos + kRowRecordSize)));
            for (size_t i = 1; i < cellStart.size(); ++i) db.u16(quint16(cellStart[i] - cellStart[i - 1]));
            out_.record(kDbCell, db);
            index.u32(quint32(dbCellPos));
        }
        out_.patch(indexPos + 4, index.data());

        // The title row frozen at the top: the pane below it is the active one.
        out_.record(kWindow2,
                    Data().u16(sheet == 0 ? 0x07BE : 0x01BE).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u16(0).u16(0));
        out_.record(kPane, Data().u16(0).u16(1).u16(1).u16(0).u8(2).u8(0));
        out_.record(kSelection, Data().u8(2).u16(1).u16(0).u16(0).u16(1).u16(1).u16(1).u8(0).u8(0));
        out_.record(kEof, QByteArrayView());
    }

    // The lines the tallest text of a row takes in its column; only the rows
    // the first reading found may be tall are read again.
    int linesOf(qsizetype sheet, qsizetype row) {
        const quint64 key = quint64(sheet) * kRowsPerSheet + quint64(row);
        if (nextTallRow_ == tallRows_.size() || tallRows_[nextTallRow_] != key) return 1;
        ++nextTallRow_;
        int lines = 1;
        for (int c = 0; c < cols_; ++c) lines = std::max(lines, wrappedLines(text(sheet, row, c), widths_[size_t(c)]));
        return lines;
    }

    void writeCell(qsizetype sheet, qsizetype row, int col) {
        const CellPlan::Kind kind = cells_.kind();
        char rec[10];
        qToLittleEndian(quint16(row), rec);
        qToLittleEndian(quint16(col), rec + 2);
        qToLittleEndian(row == 0 ? kTitleXf : kind == CellPlan::Blank || kind == CellPlan::Number ? kCellXf : kTextXf,
                        rec + 4);
        switch (kind) {
        case CellPlan::Blank:
            out_.record(kBlank, QByteArrayView(rec, 6));
            return;
        case CellPlan::Number: {
            const double v = cells_.number();
            // A number of a date column is a date: it became one there.
            if (dateColumns_[size_t(col)]) qToLittleEndian(dateXf(v), rec + 4);
            char value[14];
            std::memcpy(value, rec, 6);
            qToLittleEndian(v, value + 6);
            out_.record(kNumber, QByteArrayView(value, 14));
            return;
        }
        case CellPlan::NewText:
        case CellPlan::KnownText:
            break;
        }
        const quint32 index = kind == CellPlan::NewText ? cells_.newText() : cells_.knownText();
        if (index != CellPlan::kInCell) {
            qToLittleEndian(index, rec + 6);
            out_.record(kLabelSst, QByteArrayView(rec, 10));
            return;
        }
        // The first reading found at most 255 characters here; the record is
        // filled in place, so a text read differently now is held to that.
        const QString read = text(sheet, row, col);
        const QStringView v = QStringView(read).left(kMaxLabelChars);
        const bool wide = std::any_of(v.begin(), v.end(), [](QChar c) { return c.unicode() > 0xFF; });
        char label[9 + 2 * kMaxLabelChars];
        std::memcpy(label, rec, 6);
        qToLittleEndian(quint16(v.size()), label + 6);
        label[8] = wide ? 1 : 0;
        char* to = label + 9;
        for (QChar c : v) {
            if (wide) {
                qToLittleEndian(c.unicode(), to);
                to += 2;
            } else {
                *to++ = char(c.unicode());
            }
        }
        out_.record(kLabel, QByteArrayView(label, to - label));
    }

    const ExportTable& t_;
    BiffStream& out_;
    const int cols_;
    std::vector<int> widths_; // of each column, in characters
    std::vector<bool> dateColumns_;
    qsizetype sheets_ = 1;
    SharedStrings strings_;
    CellPlan plan_;
    CellPlan::Reader cells_{plan_}; // where writing the cells has got to in the plan
    std::vector<quint64> tallRows_; // sheet * 65536 + row, in order
    std::size_t nextTallRow_ = 0;
    quint64 references_ = 0;
    std::vector<quint64> sheetRefs_; // where each sheet's position goes in its BOUNDSHEET record
};

} // namespace

void writeXlsFile(const ExportTable& table, const QString& path) {
    if (table.titles.size() > kMaxColumns) throw ExportError(path, QStringLiteral("工作表最多 %1 列").arg(kMaxColumns));
    ExportFile file(path);
    CompoundFileWriter compound(file, QStringLiteral("Workbook"));
    BiffStream out(compound);
    try {
        Workbook(table, out).write();
    } catch (const std::length_error&) {
        throw ExportError(path, QStringLiteral("数据太多，超出工作簿的容量"));
    }
    compound.finish();
    file.commit();
}

} // namespace kit
