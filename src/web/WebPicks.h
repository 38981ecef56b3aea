#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/PlayerRecord.h"

namespace kv {

struct Pool;

// The text in which entries made on the web come back: a data file ("SECTION=HEADER", header
// lines, "SECTION=DATA", one record line per entry) or an entry receipt page carrying the same
// inside an HTML comment. Single-byte text in the code page; the loader also reads a file written
// in UTF-8 as a whole (FindWebCharset), its lines turned into the code page first.
inline constexpr const char* kWebPickVersion = "2002";
inline constexpr const char* kWebPickExtension = "kvw";

enum class WebFileKind { Data, Html };

// How a pass reads the file's lines: ended by CR LF (a lone CR ends one too), by LF alone (a CR
// stays in the line), or not at all (the file could not be identified).
enum class WebLineEnds { CrLf, Lf, Unknown };

// What a line handler tells the reading pass.
enum class WebLineAction { Next, ReadAsLf, Stop };

// One reading pass over a file's bytes. With CR LF ends, empty lines are passed over, and a first
// line whose 15th character is an LF (a data file's "SECTION=HEADER" is 14) switches to LF reading
// from the file's start, as does a handler's ReadAsLf. With LF ends every line is handed on, empty
// ones included, and a last line without LF too. lineNumber counts the lines handed in the current
// reading from 1; charsRead is the sum of the lengths of the lines handled before this one.
void ReadWebLines(QByteArrayView bytes, WebLineEnds& ends,
                  const std::function<WebLineAction(QByteArrayView line, int lineNumber, qint64 charsRead)>& handler);

// A number in a record: one or more ASCII digits and nothing else (values above 99999 are given
// as 99999). Nothing otherwise.
std::optional<int> WebPickNumber(QByteArrayView text);

// The processed marker of a file kind, and whether a line is one.
QByteArray ProcessedMarker(WebFileKind kind);
bool IsProcessedMarker(QByteArrayView line, WebFileKind kind);

// The pool settings a record is decoded against.
struct WebRecordOptions {
    bool includeTies = false;   // the header's INCLUDETIES was "Y": a bad tie breaker is warned about
    bool showComments = false;  // the pool's ShowWebComments: the record must hold "TIMESTAMP="
    // The entry page's labels of PLAYERID and PLAYERINFO1 to PLAYERINFO3 (the header's
    // PLAYERIDLAB and PLAYERINFOnLAB), which name a refused field; a field without one is named
    // by its key.
    std::array<QString, 4> labels = {};
    // The line was read as UTF-8 (and turned into the code page, a letter it lacks as a reference):
    // a field holding such a letter is named with its letters as read.
    bool readAsUtf8 = false;
};

// Settles an entry's ID as soon as it is read, before the rest of its record: false skips the
// entry ("ERROR - ENTRY FOR <ID> - SKIPPED"). It may replace the ID (one typed in place of a
// duplicate).
using SettleDuplicate = std::function<bool(PlayerRecord& record)>;

// One decoded record line.
struct WebRecord {
    enum class Status { Valid, Failed, Warned };
    Status status = Status::Valid;
    QString message;      // the failure or the warning
    PlayerRecord record;  // PlayerID, information fields, route-mail flag, picks and guess
    QString comment;      // the player's comment (only read when showComments)
};

// Decodes a record line (it begins with "PLAYERID=") against the pool: the ID, settled first by
// settleDuplicate when one is given (a blank ID fails at once), then every key in its order,
// every pick by the validity rules of its game, the tie breaker, the yes/no/default fields; then
// the whole record passes the loaded-player check, so a decided semifinal or final whose feeding
// game is undecided, or a blank ID, fails too; so does a text field holding a character reference
// (a character outside the code page), named with its line. lineNumber is the line's number in
// the pass.
WebRecord DecodeWebRecord(const Pool& pool, QByteArrayView line, int lineNumber, const WebRecordOptions& options,
                          const SettleDuplicate& settleDuplicate = {});

// The keys of the text fields of a record line that the pool stores, in their order.
inline constexpr std::array<const char*, 4> kWebRecordTextKeys{"PLAYERID", "PLAYERINFO1", "PLAYERINFO2", "PLAYERINFO3"};
// Those fields, each as DecodeWebRecord takes it (up to the separator before the next key; empty
// when the key after it is missing).
std::array<QByteArrayView, 4> WebRecordTextFields(QByteArrayView line);

// The record key of game g in a pool of poolSize teams ("G" + k, without "=").
int WebPickKeyNumber(int poolSize, int game);

// Rebuilds the one entry of an e-mail whose lines a mail program re-wrapped into the data-file
// layout: from the first "SECTION=HEADER" on, line ends dropped, each key expected in its fixed
// order (the picks "G1=" to the key numbered poolSize - 1), the text before each key right-trimmed
// and ended by CR LF, the record on one line with "," after each value. Text after the last key
// found is dropped; so is everything when there is no "SECTION=HEADER". The result ends without a
// line end.
QString UnwrapEmailPicks(const QString& text, int poolSize);

}  // namespace kv
