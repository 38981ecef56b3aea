#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

struct stat;

namespace kv {

// The one test of "the same file or folder": the same device and inode, whatever names reach
// them. A name reaches a file when it leads to it, links followed; false when a name cannot be
// looked at.
bool SameFileOrFolder(const struct stat& a, const struct stat& b);
bool SameFileOrFolder(const QByteArray& path, const struct stat& file);
bool SameFileOrFolder(const QString& a, const QString& b);

// The path with every link followed and "." and ".." taken, as the file system holds its names;
// none when a name on the way is missing or cannot be reached.
std::optional<QByteArray> RealPathOf(const QByteArray& path);

// The character at `at` of a name as the file system holds it: the length of its UTF-8 sequence,
// with the character in *code; 0 where the bytes there are no UTF-8 text (a stray or overlong
// byte, a surrogate, a value past U+10FFFF, a sequence cut short).
int Utf8CharAt(const QByteArray& bytes, qsizetype at, char32_t* code);

// A name or path as the file system holds it, for a message: UTF-8 as it stands, each byte that
// is not part of UTF-8 text as \xNN ("/srv/lat\xE9"), and so are the bytes of U+FFFD, which on
// the screen would look like any byte decoding lost ("/srv/lat\xEF\xBF\xBD").
QString ShownName(const QByteArray& bytes);

// Whether a reader cannot see a character on its own, or tell it from another: a control
// character (a tab and a line break too), a blank of any width (a no-break space, a line or
// paragraph separator), a character of formatting that takes no room, one not assigned or of
// private use, and an accent, which shows only on the letter before it.
bool CannotBeSeen(char32_t c);

// An account's or group's name for a message: as ShownName, and also, as the \xNN of their bytes,
// the characters that cannot be seen but a plain blank between two others ("kvporg\x0D",
// "kvporg\x20", "jose\xCC\x81"), so that a name is never read as another that only looks like it.
QString VisibleName(const QByteArray& bytes);

// The folder that holds a folder given without a trailing "/": "/" for one in the root. The one
// parent of the programs' paths, as text and as the file system holds them.
QString ParentFolderOf(const QString& folder);
QByteArray ParentFolderOf(const QByteArray& folder);
// A folder as it is looked up and shown: without its trailing "/", but for "/" itself.
QString FolderWithoutSeparator(const QString& folder);

QString WithTrailingSeparator(const QString& folder);

// The file name part of a path: what follows its last "/" or "\" (the whole path without one).
QString FileNameFromPath(const QString& path);

}  // namespace kv
