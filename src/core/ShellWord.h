#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// A byte string as one word of a POSIX shell's command line (sh, dash, bash, ...): the shell gives
// exactly these bytes, whatever they hold. A word of letters, digits and "_./:+,@%=-" stands as it
// is; any other is quoted: text in single quotes ('\'' for a quote), and every byte that is not
// part of UTF-8 text, or that the screen would not show as itself (a control character but the
// line feed, a format or unassigned character, a blank other than the plain one, an accent
// written apart from its letter, U+FFFD), as "$(printf '\ooo')", which every POSIX
// shell reads (the $'...' form is not read by dash). A line feed stays a line feed inside the
// quotes: a command substitution would drop one at its end. Where a word starts with "-" decides
// the command it is given to: see ShellPath.
QString ShellWord(const QByteArray& bytes);

// A path as a shell word that no command takes for an option: a relative one starting with "-" is
// given as "./-...".
QString ShellPath(const QByteArray& path);

}  // namespace kv
