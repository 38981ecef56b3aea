#include "web/ServiceReply.h"

#include "core/Cp1252.h"

namespace kv {

namespace {

constexpr QByteArrayView kTagStart = "<KVRC=";
constexpr QByteArrayView kRecordEnd = "^^^^";
constexpr QByteArrayView kFieldEnd = "^{^{";
constexpr int kMaxCodeDigits = 9;

bool IsTagStartAt(QByteArrayView reply, qsizetype at) {
    if (at < 0 || at + kTagStart.size() > reply.size()) return false;
    return reply.sliced(at, kTagStart.size()).compare(kTagStart, Qt::CaseInsensitive) == 0;
}

// The code of the tag starting at `at` when the tag is whole; nothing when it is malformed.
// *end receives the position after its ">".
std::optional<int> TagCodeAt(QByteArrayView reply, qsizetype at, qsizetype* end) {
    qsizetype i = at + kTagStart.size();
    const qsizetype digitsStart = i;
    while (i < reply.size() && reply[i] >= '0' && reply[i] <= '9') ++i;
    const qsizetype digits = i - digitsStart;
    if (digits == 0 || digits > kMaxCodeDigits || i >= reply.size() || reply[i] != '>') return std::nullopt;
    if (end) *end = i + 1;
    return reply.sliced(digitsStart, digits).toInt();
}

bool IsLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

qsizetype LeadingTagAt(QByteArrayView reply) {
    qsizetype at = 0;
    while (at < reply.size() && IsLeadingSpace(reply[at])) ++at;
    return IsTagStartAt(reply, at) ? at : -1;
}

QByteArray ReplyTag(int code) {
    return "<KVRC=" + QByteArray::number(code) + ">";
}

int ParseReplyCode(QByteArrayView reply, bool missingTagAllowed) {
    const int none = missingTagAllowed ? kReplyOk : kReplyNoTag;
    if (reply.size() <= 7) return none;
    // A reply that starts with the tag, after any blanks and line breaks a server put before it:
    // a refusal or failure with its message after it, or a tag before the records.
    if (const qsizetype at = LeadingTagAt(reply); at >= 0) return TagCodeAt(reply, at, nullptr).value_or(kReplyNoTag);
    // Otherwise the service's tag after all of the data: the last tag of the reply, after the last
    // record. Records, and an entries file sent whole, carry what players typed, tags included.
    const qsizetype lastRecordEnd = reply.lastIndexOf(kRecordEnd);
    const qsizetype from = lastRecordEnd < 0 ? 0 : lastRecordEnd + kRecordEnd.size();
    for (qsizetype at = reply.size() - kTagStart.size(); at >= from; --at) {
        if (IsTagStartAt(reply, at)) return TagCodeAt(reply, at, nullptr).value_or(kReplyNoTag);
    }
    return none;
}

QList<QByteArray> SplitReplyRecords(QByteArrayView reply) {
    QList<QByteArray> records;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = reply.indexOf(kRecordEnd, from);
        if (at < 0) break;
        records.append(reply.sliced(from, at - from).toByteArray());
        from = at + kRecordEnd.size();
    }
    if (records.isEmpty()) records.append("EOF");
    return records;
}

QByteArray GetReplyField(QByteArrayView record, int n) {
    qsizetype from = 0;
    for (int field = 1; field <= n; ++field) {
        qsizetype at = record.indexOf(kFieldEnd, from);
        if (at < 0) at = record.indexOf(kRecordEnd, from);
        if (at < 0) return {};
        if (field == n) return record.sliced(from, at - from).toByteArray();
        from = at + kFieldEnd.size();
    }
    return {};
}

QByteArray UrlEncode(QByteArrayView text) {
    static constexpr QByteArrayView kKept = ".$-_@!*(),";
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || kKept.contains(ch)) {
            out.append(ch);
        } else {
            out.append('%');
            out.append(kHex[c >> 4]);
            out.append(kHex[c & 0xF]);
        }
    }
    return out;
}

void RequestBody::AddFormField(QByteArrayView name, QByteArrayView value) {
    bytes_.append('&');
    bytes_.append(name);
    bytes_.append('=');
    bytes_.append(UrlEncode(value));
}

void RequestBody::AddFormField(QByteArrayView name, const QString& value) {
    // As a browser sends a form of this code page: a character it lacks as a character reference.
    const QByteArray bytes = ToCp1252WithReferences(value);
    AddFormField(name, QByteArrayView(bytes));
}

std::optional<QString> TextBetweenMarkers(const QString& line, const QString& startMarker, const QString& endMarker) {
    const qsizetype start = line.indexOf(startMarker);
    const qsizetype end = line.indexOf(endMarker);
    if (start < 0 || end < 0 || end < start + startMarker.size()) return std::nullopt;
    const qsizetype from = start + startMarker.size();
    return line.mid(from, end - from);
}

}  // namespace kv
