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

// The reply's code without showing anything. The tag counts where a reply puts it: at its end
// (after the data) or at its start (a refusal or local failure whose message follows). A tag
// inside the data is data. No tag gives 0 when missingTagAllowed, else 9999; a tag in one of
// those places that is not "<KVRC=" digits ">" gives 9999; so does a reply of 7 bytes or fewer
// only when the tag is required.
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
