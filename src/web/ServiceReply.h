#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace kv {

// Result codes of every internet exchange, carried in a reply as the tag "<KVRC=" n ">".
inline constexpr int kReplyOk = 0;
inline constexpr int kReplyLocalError = 9996;  // a failure inside the program; the message follows the tag
inline constexpr int kReplyCancelled = 9997;   // the user pressed Cancel
inline constexpr int kReplyFailed = 9998;      // no connection or a failed step; already shown
inline constexpr int kReplyNoTag = 9999;       // no usable tag (never sent)

// "<KVRC=" + code + ">".
QByteArray ReplyTag(int code);

// Where the tag of a reply that begins with one starts, after any blanks and line breaks in
// front of it (tab, CR and LF count as blanks); -1 when the reply does not begin with a tag.
qsizetype LeadingTagAt(QByteArrayView reply);

// The reply's code without showing anything. A tag counts in two places: at the reply's start,
// after any blanks and line breaks (a refusal or failure whose message follows it, or a tag
// before the records), and else as the reply's last tag, after the last record's "^^^^" (where
// the service writes it after all of the data, also after an entries file that holds no records).
// A tag inside the data is the players': the records and the entries carry what they typed. A tag
// that is not "<KVRC=" + 1 to 9 digits + ">" gives 9999. A reply with no tag that counts, or of 7
// bytes or fewer, gives 0 when missingTagAllowed, else 9999.
int ParseReplyCode(QByteArrayView reply, bool missingTagAllowed);

// The records of a service reply, each ended by "^^^^" (text after the last one belongs to no
// record). A reply without any "^^^^" gives the single record "EOF". Records are in order from
// the first; the service's numbering starts at 1 with the first element here.
QList<QByteArray> SplitReplyRecords(QByteArrayView reply);

// Field n (from 1) of one record: each field is ended by "^{^{" (or, for the last, the record's
// "^^^^"); a field no separator ends is empty.
QByteArray GetReplyField(QByteArrayView record, int n);

// Keeps letters, digits and . $ - _ @ ! * ( ) , (of the code-page bytes); every other byte
// becomes "%" and two upper-case hexadecimal digits.
QByteArray UrlEncode(QByteArrayView text);

// The form fields of a request body, appended as "&" name "=" UrlEncode(value). Names are
// written as given.
class RequestBody {
public:
    void ResetFormFields() { bytes_.clear(); }
    void AddFormField(QByteArrayView name, QByteArrayView value);
    // Values typed by the user, in the code page of the service.
    void AddFormField(QByteArrayView name, const QString& value);
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The text between the first start marker and the first end marker that follows it (letter
// case counts); nothing when either marker is missing.
std::optional<QString> TextBetweenMarkers(const QString& line, const QString& startMarker, const QString& endMarker);

}  // namespace kv
