#pragma once

#include <QString>
#include <climits>
#include <optional>

#include "platform/FolderWalk.h"
#include "platform/PathText.h"
#include "platform/PlayersReach.h"

namespace kv {

// Why the check failed, as a clause naming the name and its owner ("/srv/team belongs to mallory
// and ..."), for a message that says which folder cannot be used; "" when it passed.
QString PathFaultText(const PathCheck& check);

// Why the pool's folder at the end of a path is refused, as the one clause both programs' messages
// give: the fault as PathFaultText words it, with, for a folder others may write, whose it is (for
// the user's own that lacks only the sticky bit, the command that mends it). Where the fault lies
// above the folder the path reaches (links followed by the bytes of their names), that folder is
// named where it really lies ("/srv/team/pool (where /home/ann/pool leads)") and whose it is: "...
// belongs to ann but lies in /srv/team, which belongs to bob" when the fault is another user's
// folder above it (", but the way to it passes through /home/bob, which belongs to bob" where that
// folder holds a link on the way rather than the folder), else, when it is not the organiser's,
// "; ... belongs to ann now" (another user could have put it in the pool's place). organiser: the
// user running the pool manager; none for the players' program, which takes the folder's owner for
// its organiser.
struct PathRefusal {
    QString clause;
    // The folder the path reaches is the user's own, in a folder of another user's.
    bool ownFolderInOthers = false;
};
PathRefusal ExplainPathRefusal(const QString& folder, const PathCheck& check, std::optional<uint> organiser);

}  // namespace kv

namespace kv {

// What the programs say of a path given to them (the command line, a chooser, a setting, a link)
// whose name cannot be used (PathTextOf): the path with its bytes shown, why, and what to do. what:
// "file" or "folder"; advice: the program's own words for what to do, when it has them.
QString UnnamedPathText(const PathText& path, const QString& what = QStringLiteral("file"), const QString& advice = {});

// The most characters of a path the programs take: the longest path the system opens.
inline constexpr int kLongestPathChars = PATH_MAX - 1;

// What the programs say of a path given to them (the command line, a chooser, a setting) that is
// longer than they take there (maxChars): the file (or folder), its length, the limit and what to
// do. A path is never cut to fit: cut, it would name another file.
QString PathTooLongMessage(const QString& path, int maxChars = kLongestPathChars, bool folder = false);

// A change that lets the players in, as a command for a POSIX shell, every path and name in it a
// shell word ("chgrp kvplayers '/srv/Ann'\''s Office Pool'"). A group is named so that the tool
// reads that group and no other: by its name where the tool takes it as that name, else by its
// number ("setfacl -m g:61600:x", for a group named "3977", which setfacl would read as the number
// 3977; "chown :+61600", as chgrp looks a number up as a name first). A group that cannot be known
// is the variable PLAYERS_GROUP, which MendWords asks the reader to set to the group's name (which
// chgrp looks up before it reads a number): unset, the shell refuses the command.
QString ShellCommand(const FolderChange& change);

// The changes as a message gives them, each with who may run it, run by the user unless it names
// someone: "run a && b, then root can run c". Where the changes need PLAYERS_GROUP, every
// account's command line checks it first (": "${PLAYERS_GROUP:?...}" && mkdir -p ..." and
// ": "${PLAYERS_GROUP:?...}" && chgrp "$PLAYERS_GROUP" ..."), so that any of them pasted with it
// unset changes nothing; pasted again after a stop part way, a line still does all it says. A group
// given by its number though it has a name is said to be that group.
QString MendWords(const QList<FolderChange>& changes);

// Deploy via Network's refusals of a folder its players could not use, by the facts the players'
// checks give (folder: as the organiser gave it): they could not reach it, nor add their entries
// to it; nothing where they can. A folder still to be made is said as such where it could take no
// entries.
std::optional<QString> PlayersUnreachedText(const QString& folder, const PlayersReach& reach);
std::optional<QString> EntriesRefusedText(const QString& folder, const PlayersEntries& entries, bool toBeMade = false);
QString NewFolderRefusedText(const QString& folder, const NewFolderGroup& group);

}  // namespace kv
