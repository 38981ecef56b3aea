#include "platform/PdfJoin.h"

#include <algorithm>
#include <cstdio>

// The Qt PDF writer lays a file out the same way every time: a header, numbered objects (each
// "N 0 obj ... endobj"), one cross-reference table listing every object, and a trailer naming the
// document information and the catalogue, whose page tree lists the pages. Joining parts therefore
// needs no general PDF reader: the objects are found through the table, references "N 0 R" in
// their dictionaries are renumbered, stream data is copied as it is, and one page tree lists every
// part's pages.

namespace kv {

namespace {

struct Part {
    const QByteArray* bytes = nullptr;
    std::vector<qint64> offsets;  // by object number; [0] unused
    std::vector<qint64> ends;     // where each object's bytes end
    qint64 xref = 0;
    int info = 0;
    int root = 0;
    int pages = 0;
    std::vector<int> kids;  // the page objects in order

    int Size() const { return static_cast<int>(offsets.size()); }
    QByteArrayView Object(int n) const {
        return QByteArrayView(*bytes).sliced(offsets[static_cast<std::size_t>(n)],
                                             ends[static_cast<std::size_t>(n)] - offsets[static_cast<std::size_t>(n)]);
    }
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number that starts at `at` (after blanks); -1 when there is none.
qint64 NumberAt(QByteArrayView text, qsizetype& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size() || !IsDigit(text[at])) return -1;
    qint64 n = 0;
    while (at < text.size() && IsDigit(text[at])) {
        if (n > (qint64{1} << 40)) return -1;
        n = n * 10 + (text[at++] - '0');
    }
    return n;
}

// The object number of the reference "N 0 R" that follows `key` in `dict`; 0 when there is none.
int ReferenceAfter(QByteArrayView dict, QByteArrayView key) {
    const qsizetype k = dict.indexOf(key);
    if (k < 0) return 0;
    qsizetype at = k + key.size();
    const qint64 n = NumberAt(dict, at);
    if (n <= 0 || n > (1 << 30) || !dict.sliced(at).startsWith(" 0 R")) return 0;
    return static_cast<int>(n);
}

// Every reference "N 0 R" in a dictionary's text, in order, with where each number starts and ends.
struct Reference {
    qsizetype start, end;
    int number;
};
std::vector<Reference> References(QByteArrayView text) {
    std::vector<Reference> refs;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i])) continue;
        const char before = i > 0 ? text[i - 1] : ' ';
        qsizetype end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        const bool wordStart = !(IsDigit(before) || before == '.' || before == '-' || before == '+' ||
                                 (before >= 'A' && before <= 'Z') || (before >= 'a' && before <= 'z'));
        if (wordStart && text.sliced(end).startsWith(" 0 R")) {
            const qsizetype after = end + 4;
            const char next = after < text.size() ? text[after] : ' ';
            if (next == ' ' || next == '\n' || next == '\r' || next == ']' || next == '>' || next == '/') {
                bool ok = false;
                const int n = text.sliced(i, end - i).toInt(&ok);
                if (ok) refs.push_back({i, end, n});
            }
        }
        i = end;
    }
    return refs;
}

bool ReadPart(const QByteArray& bytes, Part& part) {
    part.bytes = &bytes;
    const QByteArrayView all(bytes);
    if (!all.startsWith("%PDF-")) return false;
    const qsizetype start = all.lastIndexOf("startxref");
    if (start < 0) return false;
    qsizetype at = start + 9;
    part.xref = NumberAt(all, at);
    if (part.xref <= 0 || part.xref >= start || !all.sliced(part.xref).startsWith("xref\n0 ")) return false;
    at = part.xref + 7;
    const qint64 size = NumberAt(all, at);
    if (size < 2 || size > (1 << 24)) return false;
    while (at < all.size() && (all[at] == ' ' || all[at] == '\r')) ++at;
    if (at >= all.size() || all[at] != '\n') return false;
    ++at;
    // Entries of 20 bytes: "0000000015 00000 n \n"; the first is the head of the free list.
    constexpr qsizetype kEntry = 20;
    if (at + size * kEntry > start) return false;
    part.offsets.assign(static_cast<std::size_t>(size), 0);
    for (qint64 n = 0; n < size; ++n) {
        const QByteArrayView entry = all.sliced(at + n * kEntry, kEntry);
        const char kind = entry[17];
        if (n == 0) {
            if (kind != 'f') return false;
            continue;
        }
        if (kind != 'n' || entry.sliced(10, 7) != " 00000 ") return false;
        bool ok = false;
        const qint64 offset = entry.first(10).toLongLong(&ok);
        if (!ok || offset <= 0 || offset >= part.xref) return false;
        part.offsets[static_cast<std::size_t>(n)] = offset;
    }
    const QByteArrayView trailer = all.sliced(at + size * kEntry, start - (at + size * kEntry));
    if (!trailer.startsWith("trailer")) return false;
    part.info = ReferenceAfter(trailer, "/Info");
    part.root = ReferenceAfter(trailer, "/Root");
    if (part.info <= 0 || part.root <= 0 || part.info >= size || part.root >= size || part.info == part.root)
        return false;

    // Each object runs up to the next one (or the table).
    std::vector<std::pair<qint64, int>> order;
    for (int n = 1; n < size; ++n) order.push_back({part.offsets[static_cast<std::size_t>(n)], n});
    std::sort(order.begin(), order.end());
    part.ends.assign(static_cast<std::size_t>(size), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const qint64 end = i + 1 < order.size() ? order[i + 1].first : part.xref;
        if (end <= order[i].first) return false;  // two entries at one place
        part.ends[static_cast<std::size_t>(order[i].second)] = end;
        const QByteArray head = QByteArray::number(order[i].second) + " 0 obj\n";
        const QByteArrayView object = part.Object(order[i].second);
        if (!object.startsWith(head) || !object.trimmed().endsWith("endobj")) return false;
    }

    const QByteArrayView catalog = part.Object(part.root);
    if (!catalog.contains("/Type /Catalog")) return false;
    part.pages = ReferenceAfter(catalog, "/Pages");
    if (part.pages <= 0 || part.pages >= size || part.pages == part.info || part.pages == part.root) return false;
    const QByteArrayView tree = part.Object(part.pages);
    const qsizetype kidsAt = tree.indexOf("/Kids");
    const qsizetype open = kidsAt < 0 ? -1 : tree.indexOf('[', kidsAt);
    const qsizetype close = open < 0 ? -1 : tree.indexOf(']', open);
    if (!tree.contains("/Type /Pages") || close < 0) return false;
    for (const Reference& r : References(tree.sliced(open + 1, close - open - 1))) {
        if (r.number <= 0 || r.number >= size) return false;
        part.kids.push_back(r.number);
    }
    // Only the catalogue names the page tree, and the tree names only pages: a nested tree or
    // anything else would need more than this join.
    qsizetype countAt = tree.indexOf("/Count");
    if (countAt < 0) return false;
    countAt += 6;
    if (NumberAt(tree, countAt) != static_cast<qint64>(part.kids.size()) || part.kids.empty()) return false;
    for (int kid : part.kids) {
        const QByteArrayView page = part.Object(kid);
        if (!page.contains("/Type /Page\n") || ReferenceAfter(page, "/Parent") != part.pages) return false;
    }
    return true;
}

// The object's text with its number and its references renumbered; stream data is copied as it is.
// False when it names an object the part does not have.
bool AppendRenumbered(QByteArray& out, QByteArrayView object, const std::vector<int>& numbers, int number,
                      bool retagFont, int partIndex) {
    const qsizetype headEnd = object.indexOf('\n') + 1;  // "N 0 obj\n"
    out += QByteArray::number(number);
    out += " 0 obj\n";
    qsizetype streamAt = object.indexOf("\nstream\n", headEnd);
    const qsizetype dictEnd = streamAt < 0 ? object.size() : streamAt + 8;
    const QByteArrayView dict = object.sliced(headEnd, dictEnd - headEnd);
    qsizetype copied = 0;
    QByteArray text;
    for (const Reference& r : References(dict)) {
        if (r.number <= 0 || static_cast<std::size_t>(r.number) >= numbers.size()) return false;
        text += dict.sliced(copied, r.start - copied);
        text += QByteArray::number(numbers[static_cast<std::size_t>(r.number)]);
        copied = r.end;
    }
    text += dict.sliced(copied);
    if (retagFont) {
        // A subset's name starts with a tag of six capitals; each part's subsets get their own.
        const qsizetype name = text.indexOf("/FontName /");
        if (name >= 0 && name + 18 <= text.size() && text[name + 17] == '+') {
            for (int i = 0; i < 6; ++i) {
                char& c = text[name + 11 + i];
                if (c >= 'A' && c <= 'Z') c = static_cast<char>('A' + (c - 'A' + partIndex * (i + 1)) % 26);
            }
        }
    }
    out += text;
    out += object.sliced(dictEnd);
    return true;
}

}  // namespace

QByteArray JoinPdfParts(const std::vector<QByteArray>& parts) {
    if (parts.empty()) return {};
    if (parts.size() == 1) return parts.front();
    std::vector<Part> read(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!ReadPart(parts[i], read[i])) return {};

    // New numbers: the first part keeps its own; the others follow, less their information,
    // catalogue and page tree, whose references go to the first part's.
    const Part& first = read.front();
    std::vector<std::vector<int>> numbers(read.size());
    int next = first.Size();
    for (std::size_t p = 0; p < read.size(); ++p) {
        std::vector<int>& map = numbers[p];
        map.assign(static_cast<std::size_t>(read[p].Size()), 0);
        for (int n = 1; n < read[p].Size(); ++n) {
            if (p == 0)
                map[static_cast<std::size_t>(n)] = n;
            else if (n == read[p].info)
                map[static_cast<std::size_t>(n)] = first.info;
            else if (n == read[p].root)
                map[static_cast<std::size_t>(n)] = first.root;
            else if (n == read[p].pages)
                map[static_cast<std::size_t>(n)] = first.pages;
            else
                map[static_cast<std::size_t>(n)] = next++;
        }
    }

    qsizetype total = 0;
    for (const QByteArray& part : parts) total += part.size();
    QByteArray out;
    out.reserve(total + 64 * static_cast<qsizetype>(next) + 1024);
    std::vector<qint64> offsets(static_cast<std::size_t>(next), 0);
    out += QByteArrayView(*first.bytes).first(*std::min_element(first.offsets.begin() + 1, first.offsets.end()));
    for (std::size_t p = 0; p < read.size(); ++p) {
        const Part& part = read[p];
        std::vector<std::pair<qint64, int>> order;
        for (int n = 1; n < part.Size(); ++n) order.push_back({part.offsets[static_cast<std::size_t>(n)], n});
        std::sort(order.begin(), order.end());
        for (const auto& [offset, n] : order) {
            if (p > 0 && (n == part.info || n == part.root || n == part.pages)) continue;
            const int number = numbers[p][static_cast<std::size_t>(n)];
            offsets[static_cast<std::size_t>(number)] = out.size();
            if (p == 0 && n == part.pages) {
                // The one page tree: the first part's, listing every part's pages.
                const QByteArrayView tree = part.Object(n);
                const qsizetype open = tree.indexOf('[', tree.indexOf("/Kids"));
                const qsizetype close = tree.indexOf(']', open);
                qsizetype countAt = tree.indexOf("/Count") + 6;
                const qsizetype countStart = countAt;
                NumberAt(tree, countAt);
                QByteArray kids;
                qint64 count = 0;
                for (std::size_t q = 0; q < read.size(); ++q) {
                    for (int kid : read[q].kids) {
                        kids += QByteArray::number(numbers[q][static_cast<std::size_t>(kid)]) + " 0 R\n";
                        ++count;
                    }
                }
                out += tree.first(open + 1);
                out += '\n';
                out += kids;
                out += tree.sliced(close, countStart - close);
                out += ' ';
                out += QByteArray::number(count);
                out += tree.sliced(countAt);
                continue;
            }
            if (!AppendRenumbered(out, part.Object(n), numbers[p], number, p > 0, static_cast<int>(p))) return {};
        }
    }

    const qint64 xref = out.size();
    out += "xref\n0 " + QByteArray::number(next) + "\n";
    out += "0000000000 65535 f \n";
    char entry[32];
    for (int n = 1; n < next; ++n) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(offsets[static_cast<std::size_t>(n)]));
        out += entry;
    }
    out += "trailer\n<<\n/Size " + QByteArray::number(next) + " \n/Info " + QByteArray::number(first.info) +
           " 0 R\n/Root " + QByteArray::number(first.root) + " 0 R\n>>\nstartxref\n" + QByteArray::number(xref) +
           " \n%%EOF\n";
    return out;
}

}  // namespace kv
