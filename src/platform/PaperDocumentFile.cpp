/*
 * Serializes a PaperDocument to the .kvd byte format and back, and saves or loads it through the
 * platform file helpers. ToBytes pushes every field through Writer, which appends little-endian
 * bytes to one QByteArray. FromBytes pulls the fields back through Reader in exactly the same
 * order, so the two methods must change together. FromBytes builds every table in local variables
 * and checks counts, ranges and cross-table indexes as it goes. It touches the document's members
 * only once the whole input has passed. Save needs a finished document (state Ended), and Load
 * ends in FromBytes.
 */
#include <cmath>
#include <cstring>

#include "platform/PaperDocument.h"
#include "platform/SafeFile.h"

// The report document file (.kvd), our own format, little-endian throughout:
//   magic "KVDOC\x1a\r\n", u16 version, u16 flags (1 guides, 2 physical page), the name
//   (u32 length + UTF-8), then the tables, each a u32 count and its entries:
//   strings (u32 length + UTF-8), fonts (u32 name, f64 size, u8 bold/italic/strike bits),
//   styles (u32 font, i32 text, fill and pen colours, u8 fill style, u8 pen style, i32 pen width,
//   u8 alignment), layouts (u32 lines, each u32 start, u32 length, f64 width) and pages
//   (i32 paper width and height, u8 orientation, i32 four margins, u32 operations, each u8 kind,
//   u8 flags, u32 style, i32 text, i32 layout, i32 four coordinates).
// A reader checks every count against the bytes left and every index against its table.

namespace kv {

namespace {

constexpr char kMagic[8] = {'K', 'V', 'D', 'O', 'C', '\x1a', '\r', '\n'};
// A file whose version is above this is refused as newer, and version 0 is refused as damaged.
constexpr quint16 kVersion = 1;
constexpr int kMaxPaperTwips = 1440 * 200;  // no page beyond 200 inches
// A document of thousands of pages stays far below this; a larger file is not one of ours.
constexpr qint64 kMaxDocumentBytes = qint64(512) * 1024 * 1024;

// Appends each value one byte at a time, low byte first, so the output is the same on any host;
// for example, U32(0x01020304) appends 04 03 02 01.
class Writer {
public:
    void Bytes(const char* p, qsizetype n) { out.append(p, n); }
    void U8(quint8 v) { out.append(static_cast<char>(v)); }
    void U16(quint16 v) {
        U8(static_cast<quint8>(v & 0xFF));
        U8(static_cast<quint8>(v >> 8));
    }
    void U32(quint32 v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<quint8>((v >> (8 * i)) & 0xFF));
    }
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    // Writes the double's raw bit pattern, so any value round-trips bit for bit; the reader
    // rejects non-finite values in the fields where it checks them.
    void F64(double v) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) U8(static_cast<quint8>((bits >> (8 * i)) & 0xFF));
    }
    // The length prefix counts UTF-8 bytes, not QString characters, and that byte count is what
    // Reader::Text consumes.
    void Text(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        U32(static_cast<quint32>(utf8.size()));
        out.append(utf8);
    }
    QByteArray out;
};

// Reads from a view of the caller's bytes, which must outlive the Reader. ok is sticky: after the
// first short read every call returns 0 or an empty string without moving, so a caller may read a
// whole record and test ok once.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : data_(bytes) {}
    bool ok = true;
    qsizetype Left() const { return data_.size() - pos_; }
    // Only checks that n bytes remain; each caller advances pos_ itself after using them.
    bool Take(qsizetype n) {
        if (!ok || n < 0 || Left() < n) return ok = false;
        return true;
    }
    quint8 U8() {
        if (!Take(1)) return 0;
        return static_cast<quint8>(data_[pos_++]);
    }
    // lo is read in its own statement so that the two U8 calls happen in a fixed order; inside one
    // expression their order would be unsequenced.
    quint16 U16() {
        const quint16 lo = U8();
        return static_cast<quint16>(lo | (U8() << 8));
    }
    quint32 U32() {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<quint32>(U8()) << (8 * i);
        return v;
    }
    qint32 I32() { return static_cast<qint32>(U32()); }
    double F64() {
        quint64 bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<quint64>(U8()) << (8 * i);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // On a short string, ok turns false and an empty string is returned.
    QString Text() {
        const quint32 n = U32();
        if (!Take(static_cast<qsizetype>(n))) return {};
        const QString s = QString::fromUtf8(data_.sliced(pos_, n));
        pos_ += n;
        return s;
    }
    // A count of entries of at least minSize bytes each that the bytes left can hold.
    quint32 Count(qsizetype minSize) {
        const quint32 n = U32();
        // The product is formed in 64 bits, so a count near 2^32 times 30 cannot overflow. For
        // example, 1000 fonts of 13 bytes need 13000 bytes left; with fewer, ok turns false and 0
        // is returned, so no vector is sized from a count the file cannot hold.
        if (ok && static_cast<qint64>(n) * minSize > Left()) ok = false;
        return ok ? n : 0;
    }
    // Advances past the n bytes even when they differ; the result says only whether they matched.
    bool Matches(const char* p, qsizetype n) {
        if (!Take(n)) return false;
        const bool same = std::memcmp(data_.data() + pos_, p, static_cast<std::size_t>(n)) == 0;
        pos_ += n;
        return same;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

// Inclusive at both ends. With hi = lo - 1, as strings.size() - 1 gives for an empty table, no
// value is in range.
bool InRange(qint64 v, qint64 lo, qint64 hi) {
    return v >= lo && v <= hi;
}

}  // namespace

// Writes the header and then the tables, each before the tables that refer to it by index: fonts
// refer to strings, styles to fonts, and operations to styles, strings and layouts.
QByteArray PaperDocument::ToBytes() const {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.U16(kVersion);
    w.U16(static_cast<quint16>((ShowGuides ? 1 : 0) | (PhysicalPage ? 2 : 0)));
    w.Text(DocName);
    w.U32(static_cast<quint32>(strings_.size()));
    for (const QString& s : strings_) w.Text(s);
    w.U32(static_cast<quint32>(fonts_.size()));
    for (const PaperFontEntry& f : fonts_) {
        w.U32(static_cast<quint32>(f.name));
        w.F64(f.size);
        w.U8(static_cast<quint8>((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.strike ? 4 : 0)));
    }
    w.U32(static_cast<quint32>(styles_.size()));
    for (const PaperStyle& s : styles_) {
        w.U32(static_cast<quint32>(s.font));
        w.I32(s.textColor);
        w.I32(s.fillColor);
        w.I32(s.penColor);
        w.U8(static_cast<quint8>(s.fillStyle));
        w.U8(static_cast<quint8>(s.penStyle));
        w.I32(s.penWidth);
        w.U8(static_cast<quint8>(s.align));
    }
    w.U32(static_cast<quint32>(layouts_.size()));
    for (const auto& layout : layouts_) {
        w.U32(static_cast<quint32>(layout.size()));
        for (const PaperTextLine& l : layout) {
            w.U32(static_cast<quint32>(l.start));
            w.U32(static_cast<quint32>(l.length));
            w.F64(l.width);
        }
    }
    w.U32(static_cast<quint32>(pages_.size()));
    for (const PaperPage& p : pages_) {
        w.I32(p.paperWidth);
        w.I32(p.paperHeight);
        w.U8(static_cast<quint8>(p.orientation));
        w.I32(p.marginLeft);
        w.I32(p.marginTop);
        w.I32(p.marginRight);
        w.I32(p.marginBottom);
        w.U32(static_cast<quint32>(p.ops.size()));
        for (const PaperOp& op : p.ops) {
            w.U8(op.kind);
            w.U8(op.flags);
            w.U32(static_cast<quint32>(op.style));
            w.I32(op.text);
            w.I32(op.layout);
            w.I32(op.x1);
            w.I32(op.y1);
            w.I32(op.x2);
            w.I32(op.y2);
        }
    }
    return w.out;
}

// On any error, returns false with the error set by Fail and leaves the current content as it was;
// on success, replaces the content and marks the document Ended.
bool PaperDocument::FromBytes(QByteArrayView bytes) {
    ClearError();
    Reader r(bytes);
    // A file shorter than the magic, or with other leading bytes, is reported as not a document
    // rather than as damaged.
    if (bytes.size() < static_cast<qsizetype>(sizeof kMagic) || !r.Matches(kMagic, sizeof kMagic))
        return Fail(PaperNotADocument, QStringLiteral("The file is not a report document."));
    const auto damaged = [this] { return Fail(PaperDamaged, QStringLiteral("The report document is damaged.")); };
    const quint16 version = r.U16();
    if (!r.ok || version == 0) return damaged();
    if (version > kVersion)
        return Fail(PaperNewerVersion,
                    QStringLiteral("The report document was written by a newer version of the program."));
    const quint16 flags = r.U16();
    const QString name = r.Text();

    QStringList strings;
    // Each string takes at least its 4-byte length.
    const quint32 stringCount = r.Count(4);
    for (quint32 i = 0; r.ok && i < stringCount; ++i) strings.append(r.Text());

    // Each font takes 13 bytes: name index, size and style bits.
    std::vector<PaperFontEntry> fonts(r.Count(13));
    for (PaperFontEntry& f : fonts) {
        f.name = static_cast<int>(r.U32());
        f.size = r.F64();
        const quint8 bits = r.U8();
        f.bold = bits & 1;
        f.italic = bits & 2;
        f.strike = bits & 4;
        // A font's name must index a string already read, so a file with fonts but no strings is
        // damaged. The size must be finite, above 0 and at most 1000, and only the three low style
        // bits may be set.
        if (!r.ok || !InRange(f.name, 0, strings.size() - 1) || !std::isfinite(f.size) || f.size <= 0 ||
            f.size > 1000 || bits > 7)
            return damaged();
    }

    // Each style takes 23 bytes, the sum of its fields.
    std::vector<PaperStyle> styles(r.Count(23));
    for (PaperStyle& s : styles) {
        s.font = static_cast<int>(r.U32());
        s.textColor = r.I32();
        s.fillColor = r.I32();
        s.penColor = r.I32();
        s.fillStyle = r.U8();
        s.penStyle = r.U8();
        s.penWidth = r.I32();
        s.align = r.U8();
        // Each enumerated byte must lie in its accepted range, and the pen width may not exceed
        // the page-size limit.
        if (!r.ok || !InRange(s.font, 0, static_cast<qint64>(fonts.size()) - 1) || !InRange(s.fillStyle, 0, 1) ||
            !InRange(s.penStyle, 0, 5) || !InRange(s.penWidth, 0, kMaxPaperTwips) || !InRange(s.align, 6, 8))
            return damaged();
    }

    // A layout takes at least its 4-byte line count, and each of its lines then takes 16 bytes.
    std::vector<std::vector<PaperTextLine>> layouts(r.Count(4));
    for (auto& layout : layouts) {
        layout.resize(r.Count(16));
        for (PaperTextLine& l : layout) {
            const quint32 start = r.U32();
            const quint32 length = r.U32();
            l.width = r.F64();
            // Values above 0x7FFFFFFF are refused so that the casts to int below stay
            // non-negative.
            if (!r.ok || start > 0x7FFFFFFF || length > 0x7FFFFFFF || !std::isfinite(l.width)) return damaged();
            l.start = static_cast<int>(start);
            l.length = static_cast<int>(length);
        }
    }

    // A page takes 29 bytes before its operations, and each operation takes 30.
    std::vector<PaperPage> pages(r.Count(29));
    for (PaperPage& p : pages) {
        p.paperWidth = r.I32();
        p.paperHeight = r.I32();
        p.orientation = r.U8();
        p.marginLeft = r.I32();
        p.marginTop = r.I32();
        p.marginRight = r.I32();
        p.marginBottom = r.I32();
        if (!r.ok || !InRange(p.paperWidth, 1, kMaxPaperTwips) || !InRange(p.paperHeight, 1, kMaxPaperTwips) ||
            !InRange(p.orientation, 0, 1))
            return damaged();
        for (int m : {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom})
            if (!InRange(m, 0, kMaxPaperTwips)) return damaged();
        p.ops.resize(r.Count(30));
        for (PaperOp& op : p.ops) {
            const quint8 kind = r.U8();
            op.flags = r.U8();
            const quint32 style = r.U32();
            op.text = r.I32();
            op.layout = r.I32();
            op.x1 = r.I32();
            op.y1 = r.I32();
            op.x2 = r.I32();
            op.y2 = r.I32();
            // kind must lie between Text and Rectangle in PaperOp::Kind, and flags may use only
            // the two low bits.
            if (!r.ok || !InRange(kind, PaperOp::Text, PaperOp::Rectangle) || style >= styles.size() || op.flags > 3)
                return damaged();
            op.kind = static_cast<PaperOp::Kind>(kind);
            op.style = static_cast<int>(style);
            const bool hasText = op.kind == PaperOp::Text || op.kind == PaperOp::TextBox;
            // For other kinds, this line rejects a valid string index and the next line rejects
            // any value other than -1.
            if (hasText != InRange(op.text, 0, strings.size() - 1)) return damaged();
            if (!hasText && op.text != -1) return damaged();
            if (op.kind == PaperOp::TextBox) {
                if (!InRange(op.layout, 0, static_cast<qint64>(layouts.size()) - 1)) return damaged();
                // Every line of the box's layout must lie within its string, and start + length is
                // summed in 64 bits. For example, a 10-character string accepts a line at start 6
                // with length 4, but not with length 5.
                const qint64 textLength = strings.at(op.text).size();
                for (const PaperTextLine& l : layouts[static_cast<std::size_t>(op.layout)])
                    if (static_cast<qint64>(l.start) + l.length > textLength) return damaged();
            } else if (op.layout != -1 || op.flags != 0) {
                return damaged();
            }
        }
    }
    // Bytes left over after the last page, or a document with no page at all, count as damage.
    if (!r.ok || r.Left() != 0 || pages.empty()) return damaged();

    // Everything checked: the shown document is replaced only now.
    ClearContent();
    DocName = name;
    ShowGuides = flags & 1;
    PhysicalPage = flags & 2;
    strings_ = strings;
    // Rebuilds the string lookup from the new table.
    for (int i = 0; i < strings_.size(); ++i) stringIndex_.insert(strings_.at(i), i);
    fonts_ = std::move(fonts);
    // Gives each loaded font a default-constructed ResolvedFont entry, one per font.
    resolved_.assign(fonts_.size(), ResolvedFont{});
    styles_ = std::move(styles);
    layouts_ = std::move(layouts);
    pages_ = std::move(pages);
    state_ = State::Ended;
    return true;
}

// Only a finished document can be saved. If opening, writing or committing fails, fileError_
// records the writer's error.
bool PaperDocument::Save(const QString& path) {
    ClearError();
    if (state_ != State::Ended) return Fail(PaperNoDocument, QStringLiteral("There is no document to save."));
    SafeFileWriter file(path);
    if (file.Open() && file.Write(ToBytes()) && file.Commit()) return true;
    fileError_ = file.Error();
    return Fail(PaperFileFailed, file.ErrorString());
}

bool PaperDocument::Load(const QString& path) {
    ClearError();
    // The read is capped at kMaxDocumentBytes.
    const FileRead read = ReadRegularFile(path, kMaxDocumentBytes);
    // failedRead_ keeps the details of a read that failed on the file system. An oversized file is
    // reported as not a document, so its read is not kept.
    if (read.status != FileRead::Status::Ok && read.status != FileRead::Status::TooLarge) failedRead_ = read;
    switch (read.status) {
        case FileRead::Status::Ok:
            return FromBytes(read.bytes);
        case FileRead::Status::Missing:
            return Fail(PaperFileFailed, QStringLiteral("The file was not found."));
        case FileRead::Status::NotRegular:
            return Fail(PaperFileFailed, QStringLiteral("The file is not a regular file."));
        case FileRead::Status::TooLarge:
            return Fail(PaperNotADocument, QStringLiteral("The file is not a report document."));
        // Any other status is reported with the read's own error text.
        default:
            return Fail(PaperFileFailed, read.errorString);
    }
}

}  // namespace kv
