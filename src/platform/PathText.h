#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct stat;

namespace kv {

// Why a path cannot be named as text.
enum class PathFlaw {
    None,
    NotUtf8,       // its bytes are not UTF-8 text: decoding would make up another name
    ReplacedBytes  // its text holds U+FFFD, the mark decoding leaves where bytes were not UTF-8
                   // text (or names no bytes at all): it may stand for another file than the one meant
};

// A path judged where it comes in: the text the programs name it by, or why it has none. Every
// door a path comes through (the command line, a chooser, a link's target, a real path the system
// works out, a folder's listing, a setting, a paste) judges it here and nowhere else, and a path
// is never changed as text on the way (no composing, no replacing).
struct PathText {
    QString name;      // the path as text, when it may be used; "" otherwise
    QByteArray bytes;  // the path as the file system holds it, for checks alone (never a name)
    QString shown;     // the path for a message, as ShownName shows its bytes
    PathFlaw flaw = PathFlaw::None;
    bool Ok() const { return flaw == PathFlaw::None; }
};

// A path as the file system holds it.
PathText PathTextOf(const QByteArray& bytes);
// A path that arrived as text (a chooser's answer, a setting, a paste): usable only where it holds
// no U+FFFD and names bytes that read back as the very same text.
PathText PathTextOf(const QString& text);

// The command line the program was given after its name, taken from the bytes of its arguments,
// joined by one blank: Qt's own list of arguments is decoded text.
PathText CommandLineOf(int argc, char** argv);

// The path with every link followed and "." and ".." taken, as text; none when it cannot be
// resolved or its real path has no name the programs may use. For comparisons and checks only:
// the name a program opens, shows and keeps is the one it was given.
std::optional<QString> RealPathText(const QString& path);

// The name in folder (as the file system holds it) that decoding turns into the same text as name,
// where name holds the bytes of U+FFFD and is not that entry itself: the name on the disk that a
// decoded name stands for. None when there is no such entry.
std::optional<QByteArray> EntryReadAs(const QByteArray& folder, const QByteArray& name);

// The names in folder (as the file system holds them) that cannot be named as text, in the file
// system's order: what a chooser cannot show as they are, nor give.
QList<QByteArray> UnnamableNamesIn(const QByteArray& folder);

// The text Qt's own decoding makes of a name (U+FFFD where its bytes are not UTF-8 text): only to
// tell Qt which of the names it made up itself to drop, never to reach a file.
QString QtsNameOf(const QByteArray& bytes);

// The first of the candidate names (as the file system holds them) that is UTF-8 text and, cleaned
// ("a/./b" is "a/b"), still reaches that very folder; "" when none does.
QString NameReaching(const QList<QByteArray>& candidates, const struct stat& folder);

}  // namespace kv
