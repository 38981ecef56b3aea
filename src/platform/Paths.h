#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct stat;

namespace kv {

// The folder of the data shipped with the programs (templates, tips, history, help, sounds),
// ending with a separator. KV_DATA_DIR overrides it; otherwise the first of share/kvpool beside
// the installed program, the source tree's data folder for a build that was not installed, and
// the installation's share/kvpool (for a copy of a program elsewhere) that holds the data and
// passes IsTrustedDataFolder; failing all, a folder that does not exist.
QString ShippedDataDir();

// Whether a folder of shipped data may be used: it and every folder above it belong to the
// superuser, the user running the program or the owner of the program's file (whose code the
// user runs already), and no other user may write them, but for a folder above it with the
// sticky bit; a link on the way counts only when one of them made it (CheckFolderPath, rule
// Private). A program copied into a folder players write so never takes data that a player put
// beside it.
bool IsTrustedDataFolder(const QString& folder);

// One account of the password database and one group of the group database, as the system's
// name services list them (getent passwd, getent group).
struct AccountEntry {
    QByteArray name;
    uint uid = 0;
    uint gid = 0;  // the account's primary group
};
struct GroupEntry {
    QByteArray name;
    uint gid = 0;
    QList<QByteArray> members;  // the names the group lists
};
// Every account and group a trust decision may have to weigh.
struct AccountDatabase {
    std::vector<AccountEntry> accounts;
    std::vector<GroupEntry> groups;
    // The machine's, walked through its name services (setpwent/getpwent, setgrent/getgrent).
    static AccountDatabase OfSystem();
};

// How CheckFolderPath judges the folder at the end of a path. Whatever the rule, every folder
// above it, and every folder a symbolic link on the way lies in, must belong to a trusted user
// (FolderTrust::Trusts) and may let other users write only with the sticky bit (they may then add
// names there, but not take the place of the next folder down); every symbolic link on the way
// counts only when a trusted user made it. A group lets other users write only when an account
// belongs to it, as a member its entry lists or through its primary group, of anyone but the
// trusted users, or when it lists a name no account has, or when the account lists do not know
// it; its name does not matter. An access control list is read entry by entry: a user or group it
// names that may write counts the same way.
enum class FolderRule {
    AsAbove,       // as a folder above it: the place a new folder is about to be made in
    Private,       // a trusted user's, and no other user may write it
    UsersPrivate,  // the user's own, and no other user may write it (a player's report folder)
    PoolFolder,    // the pool's organiser's (alsoTrusted, else the user's); others may write it only
                   // with the sticky bit (a network folder)
};

struct FolderTrust {
    // The user whose folder it is: the one running the program unless a test says otherwise.
    uint user;
    // One more user trusted besides the superuser and the user (the owner of the program's own
    // file, or the pool's organiser, whose files the user takes already), or none.
    std::optional<uint> alsoTrusted;
    FolderRule rule = FolderRule::PoolFolder;
    // The accounts that decide who is in a group: the machine's (read when a folder's group may
    // write) unless a test gives its own.
    std::shared_ptr<const AccountDatabase> accounts;
    // False where alsoTrusted is only whoever owns the folder at the end of the path now: a group
    // of the user's and theirs on the way then counts as one that lets another user write.
    bool alsoTrustedCertain = true;
    static FolderTrust Of(FolderRule rule);  // for the user running the program
    // Whether uid is one of the trusted: the superuser, the user or the one trusted besides. The
    // one test of an owner, of a link's maker, of a group's members and of a list's entries.
    bool Trusts(uint uid) const { return uid == 0 || uid == user || (alsoTrusted && uid == *alsoTrusted); }
};

enum class PathFault {
    None,
    Missing,           // a name on the way does not exist
    Unreachable,       // a name on the way cannot be reached: PathCheck::error says why
    LinkOfOther,       // a symbolic link that an untrusted user made
    OwnerOfOther,      // a folder of an untrusted user (for the end, of a user the rule refuses)
    WritableByOthers,  // a folder other users may write (without the sticky bit, where it counts)
};

// Who else may write a folder that fails as WritableByOthers.
struct OtherWriters {
    enum class Route {
        OthersRight,     // the others' write right
        Group,           // its group's write right
        ListedUser,      // an access control list's entry for a user
        ListedGroup,     // an access control list's entry for a group
        UnreadableList,  // an access control list that cannot be read, behind the group's right
    };
    Route route = Route::OthersRight;
    uint id = 0;                     // the user or group
    QString name;                    // its name as the account lists give it (else its number)
    QString member;                  // Group and ListedGroup: an account of another user in the group, "" when
                                     // the account lists do not know the group
    bool memberIsNoAccount = false;  // member is a name the group lists that no account has
    // member is the owner of the pool's folder, in the group with the user, who cannot tell them
    // from another user who put a folder in its place (FolderTrust::alsoTrustedCertain)
    bool memberSharesWithUser = false;
};

struct PathCheck {
    PathFault fault = PathFault::None;
    QString where;               // the name that fails, as reached (links followed before it), shown as
                                 // ShownName shows it
    QByteArray native;           // that name as the file system holds it
    uint owner = 0;              // its owner, where it has one
    QString ownerName;           // LinkOfOther and OwnerOfOther: the owner's name, for the words
    bool stickyWouldDo = false;  // WritableByOthers: the sticky bit would have made it pass
    // Unreachable: the system's error: EACCES (where cannot be looked into), ENAMETOOLONG,
    // ENOTDIR (where is no folder), ELOOP (links that lead on for ever), EILSEQ (the name given
    // stands for a name on the disk that is not UTF-8, which where shows: see ShownName) or
    // another.
    int error = 0;
    OtherWriters writers;  // WritableByOthers
    bool Ok() const { return fault == PathFault::None; }
    // A fault that another user could have caused or use: not merely a path that is not there or
    // cannot be reached.
    bool Unsafe() const {
        return fault == PathFault::LinkOfOther || fault == PathFault::OwnerOfOther ||
               fault == PathFault::WritableByOthers;
    }
};

// Walks the path from the root down, looking at each name with lstat and following each link by
// hand, so that a name is judged where it really lies. The first name that fails is returned; the
// path itself need not be canonical (".." is taken after the link before it is followed). Names
// are taken as the file system holds them, whatever their encoding. A name that is missing but
// stands, decoded, for a name of its folder that is not UTF-8 (what a file chooser or an argument
// gives for it) fails as Unreachable with EILSEQ rather than as Missing: it is there, but cannot
// be reached by that name, and a folder made under it would be another folder. A folder the user
// may not look into fails as Unreachable with EACCES whoever it belongs to: nothing in it could be
// used, and that is what is said of it.
PathCheck CheckFolderPath(const QString& folder, const FolderTrust& trust);

// The one test of "the same file or folder": the same device and inode, whatever names reach
// them. A name reaches a file when it leads to it, links followed; false when a name cannot be
// looked at.
bool SameFileOrFolder(const struct stat& a, const struct stat& b);
bool SameFileOrFolder(const QByteArray& path, const struct stat& file);
bool SameFileOrFolder(const QString& a, const QString& b);

// A folder's name, given as the file system holds it, as the programs name files: the bytes
// decoded where they are UTF-8 text, so that the name reaches that very folder; "" where they are
// not (no name made up by decoding may stand for them, as it may be another folder's), and then
// *unnamable, when given, holds why, as CheckFolderPath says it (Unreachable, EILSEQ).
QString FolderNameOf(const QByteArray& folder, PathCheck* unnamable = nullptr);
// The first of the candidate names (as the file system holds them) that is UTF-8 text and, cleaned
// ("a/./b" is "a/b"), still reaches that very folder; "" when none does.
QString NameReaching(const QList<QByteArray>& candidates, const struct stat& folder);

// The path with every link followed and "." and ".." taken, as the file system holds its names;
// none when a name on the way is missing or cannot be reached.
std::optional<QByteArray> RealPathOf(const QByteArray& path);

// A name or path as the file system holds it, for a message: UTF-8 as it stands, each byte that
// is not part of UTF-8 text as \xNN ("/srv/lat\xE9").
QString ShownName(const QByteArray& bytes);

// The folder of the running program, as a name its files can be reached by. The folder is the one
// that holds the program's file, known by its device and inode, never by a name: its own name
// when that is UTF-8 text, else a name it was started through (the folder of the path it was
// started by, of the current folder as the shell reached it, or of PATH's entry) that is UTF-8
// text and reaches that very folder. A folder that merely holds a link to the program file is
// another folder, and a name decoding made up may be another user's. "" when there is none;
// unnamable (when given) then holds the folder's bytes.
QString RunningProgramFolder(QByteArray* unnamable = nullptr);

// The one rule of both programs for the path to a pool's network folder: trusted on every folder
// and link of the path, as owner, as a member of a group that may write and in an access control
// list, are the superuser, the user running the program and the pool's organiser; the folder
// itself must be the organiser's, and others may write it only with the sticky bit (rule
// PoolFolder). organiser: given by the organiser's own programs (the user running them); none for
// the players' program, which takes the owner of the folder as it stands at the end of its path,
// whose pool and program the player takes already. So what the organiser's check accepts, every
// player's accepts, as long as it stays as it was. Only where the players' program runs from its
// copy in that folder, a file of the folder's owner, is the owner sure to be the organiser; else a
// folder on the way whose group holds the player and the folder's owner is refused, as another
// player in it could have put a folder of their own in the pool's place.
PathCheck CheckPoolFolderPath(const QString& folder, std::optional<uint> organiser);

// Why the check failed, as a clause naming the name and its owner ("/srv/team belongs to mallory
// and ..."), for a message that says which folder cannot be used; "" when it passed.
QString PathFaultText(const PathCheck& check);

// Why the pool's folder at the end of a path is refused, as the one clause both programs' messages
// give: the fault as PathFaultText words it, with, for a folder others may write, whose it is (for
// the user's own that lacks only the sticky bit, the command that mends it). Where the fault lies
// above the folder the path reaches (links followed by the bytes of their names), that folder is
// named where it really lies ("/srv/team/pool (where /home/ann/pool leads)") and whose it is: "...
// belongs to ann but lies in /srv/team, which belongs to bob" when the fault is another user's
// folder above it, else, when it is not the organiser's, "; ... belongs to ann now" (another user
// could have put it in the pool's place). organiser: the user running the pool manager; none for
// the players' program, which takes the folder's owner for its organiser.
struct PathRefusal {
    QString clause;
    // The folder the path reaches is the user's own, in a folder of another user's.
    bool ownFolderInOthers = false;
};
PathRefusal ExplainPathRefusal(const QString& folder, const PathCheck& check, std::optional<uint> organiser);

// Where the pool's players may not go on the path to its folder. They must pass every folder on
// the way (links followed, by the names as given) and look into the folder itself; the players are
// the accounts in the folder's group but the user running the program (the organiser) and the
// superuser, and every other user where that group holds none of them (the organiser's own).
struct PlayersReach {
    QString closed;  // the first folder they may not look into; "" when they reach the pool's
    QString who;     // "kvann, of the players' group kvplayers," or "other users"
    QString mend;    // the command that lets them through ("chmod o+x /home/kvorg")
    QString mender;  // who may run it: "" for the user, else the folder's owner's name
    bool Ok() const { return closed.isEmpty(); }
};
// trust: the user (the organiser) and the account lists; the path must have passed CheckFolderPath.
PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust);

// The folder that holds a folder given without a trailing "/": "/" for one in the root. The one
// parent of the programs' paths, as text and as the file system holds them.
QString ParentFolderOf(const QString& folder);
QByteArray ParentFolderOf(const QByteArray& folder);
// A folder as it is looked up and shown: without its trailing "/", but for "/" itself.
QString FolderWithoutSeparator(const QString& folder);

// The per-user folder the programs write their own files to, ending with a separator. It is
// created when missing. Tests point it elsewhere through XDG_DATA_HOME or KV_USER_DATA_DIR.
QString UserDataDir();

// The user's documents folder (the desktop's own, else "Documents" in the home folder), without a
// trailing separator. It is not created here.
QString UserDocumentsDir();

// A file the program may have edited: the user's copy when there is one, else the shipped one.
QString UserOrShippedFile(const QString& relativePath);

// Copies the shipped file into the user data folder unless a copy is already there; returns
// the user copy's path, or "" when neither could be had.
QString SeedUserFile(const QString& relativePath);

QString WithTrailingSeparator(const QString& folder);

// True when path (a file or folder, existing or not) lies in the shipped data folder, links
// followed. That folder is the program's own and is never written to.
bool IsInShippedDataDir(const QString& path);

// The file name part of a path: what follows its last "/" or "\" (the whole path without one).
QString FileNameFromPath(const QString& path);

}  // namespace kv
