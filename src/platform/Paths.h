#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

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
    QString where;               // the name that fails, as reached (links followed before it)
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
// be reached by that name, and a folder made under it would be another folder.
PathCheck CheckFolderPath(const QString& folder, const FolderTrust& trust);

// A name or path as the file system holds it, for a message: UTF-8 as it stands, each byte that
// is not part of UTF-8 text as \xNN ("/srv/lat\xE9").
QString ShownName(const QByteArray& bytes);

// The folder of the running program, as a name its files can be reached by: the folder the
// program lies in when its name is UTF-8 text, else the folder it was started through (a link
// whose name is, in the path it was started by or the current folder's), when that leads to this
// very program. "" when there is none; unnamable (when given) then holds the folder's bytes.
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

// The folder that holds a folder given without a trailing "/": "/" for one in the root.
QString ParentFolderOf(const QString& folder);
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
