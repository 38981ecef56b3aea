#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/FolderTrust.h"

namespace kv {

// One account and one group as the system's name services give them (getent passwd, getent
// group).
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

// Whether the program asked the machine about every name in the group lists that no account it
// lists bears, or stopped before the last: past kMostNamesAsked names, or after
// kLongestAskingSeconds. Each name takes a read of the whole account and group lists, a millisecond
// or so: an office's few thousand names take a few seconds.
enum class NamesAsked { All, TooMany, TooLong };
inline constexpr qsizetype kMostNamesAsked = 20000;
inline constexpr int kLongestAskingSeconds = 20;

// Accounts and groups a test gives in the machine's place, each answered for by its name or id and
// listed by a walk through the whole databases, as /etc/passwd and /etc/group are.
struct AccountDatabase {
    std::vector<AccountEntry> accounts;
    std::vector<GroupEntry> groups;
    // False: the machine stood for has a name service besides that lists none of what it serves.
    bool listsEveryone = true;
    // The most names the program asks about, and the longest it asks, as on the machine unless the
    // test gives less.
    qsizetype mostNamesAsked = kMostNamesAsked;
    std::chrono::milliseconds longestAsking = std::chrono::seconds(kLongestAskingSeconds);
};

// What decides whether the machine's account lists show everyone: the text of nsswitch.conf (none
// where it is there but cannot be read; empty where there is none, and the system then takes the
// local files alone), and whether /etc/passwd and /etc/group hold entries that reach other sources
// through "compat" ("+name", "-@netgroup", after any blanks).
struct NameServiceSetup {
    std::optional<QByteArray> conf;
    bool passwdReachesOut = false;
    bool groupReachesOut = false;
};
NameServiceSetup MachinesNameServices();
// Whether a walk through the whole account and group databases (getpwent, getgrent) lists every
// account and group the name services answer for, and every group an account is given when it
// logs in: only where each source the passwd, group and initgroups lines name is known to list all
// it serves: the local files ("files", and "compat" where the file reaches no further), and the
// system manager's own records ("systemd"). A directory service (LDAP, SSSD, winbind, NIS through
// "compat") may answer for accounts it does not list, and so may any source not known here.
// The file is read as the C library reads it: a comment is a line that starts with "#" (a "#" later
// in a line is read as a source's name), and a database's name ends at a colon or a blank. Where
// it may be read otherwise, the reading leans to doubt: a line the C library would refuse (it then
// refuses the whole file) and a NUL byte count as a source that may not list all it serves, and a
// database named in capitals and a last line without its line break (which the C library leaves
// out) are read as lines it uses.
bool NameServicesListEveryone(const NameServiceSetup& setup);

// What a walk through a whole database gives: its entries, and whether it reached the database's
// end (false: it stopped at an entry larger than the program reads, or an error). (Here rather than
// in Accounts: clang 14 miscompiles a member initialiser of a class nested in one still being read.)
template <typename Entry>
struct DatabaseListing {
    std::vector<Entry> entries;
    bool whole = true;
};

// Who login gives which groups, as the machine answers for each account: every account a walk lists
// (each of several bearing one name too) and each account a group's entry names that it does not
// list, with their groups; and the names that entries list but no account bears, with the groups an
// account made under the name would get. On the machine, the entries are every line of the local
// group list the system reads at login, one that starts with "#" (which a walk leaves out) too.
// known: nothing was left unseen of what was asked; false where a walk stopped before its end, a local
// list could not be read, or the system could not say which groups it gives a name. asked: whether
// the program asked about every name, or stopped before the last.
struct AccountLogins {
    std::vector<std::pair<AccountEntry, std::vector<uint>>> accounts;
    std::vector<std::pair<QByteArray, std::vector<uint>>> strays;
    bool known = true;
    NamesAsked asked = NamesAsked::All;
};

// What the machine (or the test's database) says of accounts and groups, as a folder walk weighs
// them for a trust and the deployment check for the players. Each question is asked for one name
// or id (getpwuid_r, getpwnam_r, getgrgid_r, getgrouplist), which every name service answers;
// only which accounts there are comes from a walk through the whole databases, which a directory
// service may leave empty, read once when first needed. Who is in a group is who login puts in
// it: the system is asked which groups it gives each account (getgrouplist, as login, su and sshd
// ask it), which counts lines of /etc/group that a walk leaves out. Where the machine has a name
// service that may not list all it serves, or a walk or a local list could not be read to its end,
// who is in a group is known of no group: an account it does not show may have any group, one of
// /etc/group too.
class Accounts {
public:
    explicit Accounts(const FolderTrust& trust) : trust_(trust) {}

    // The account or group of that id or name; nothing where the machine knows none.
    std::optional<AccountEntry> User(uint uid);
    std::optional<AccountEntry> UserNamed(const QByteArray& name);
    std::optional<GroupEntry> Group(uint gid);
    // The group a lookup by name gives (of two groups of one name, the first), as the tools look a
    // name up.
    std::optional<GroupEntry> GroupNamed(const QByteArray& name);

    // A member of the group who is not trusted, as a member the group lists (each account bearing
    // the name), through its primary group, or by any line login reads: its name (with noAccount
    // for a listed name no account has, whom an account made later under that name would be).
    // Where no one is named, the group may still hold someone unknown: the machine does not answer
    // for it (Unknown::Group), or cannot show who is in it (Unknown::Members: it does not list the
    // group, its name services may not list every account, or what they list could not be read to
    // its end; or, where all that is shown, the program stopped asking about the names in the group
    // lists, which `asked` then says). A group holds no one else only where the machine shows so.
    struct Member {
        enum class Unknown { None, Group, Members };
        QString name;
        bool noAccount = false;
        bool sharesWithUser = false;  // the one trusted besides, in a group with the user
        Unknown unknown = Unknown::None;
        NamesAsked asked = NamesAsked::All;
        bool Any() const { return !name.isEmpty() || unknown != Unknown::None; }
    };
    Member OtherMember(uint gid);

    // An account and every group it is in, as the system gives them when it logs in.
    struct Account {
        QString name;
        uint uid = 0;
        std::vector<uint> groups;
    };
    // Who is in a group as far as the machine shows: the accounts but the superuser and the user,
    // its members as listed, then those login gives it (by primary group or by any line).
    struct GroupMembers {
        bool known = false;    // the machine answers for the group
        QString name;          // its name as the machine gives it (ShownName), else its number
        QByteArray nameBytes;  // the same, as the machine gives it
        std::vector<Account> others;
        // The machine shows everyone in it: it shows who login gives it (it lists the group and
        // every account, and read its lists to their end) and every name the group's lines list
        // is an account.
        bool complete = false;
        // The machine shows it holds no one but the superuser and the user.
        bool HoldsNoOther() const { return known && complete && others.empty(); }
    };
    GroupMembers MembersOf(uint gid);

    // Names as the machine gives them for the id, else the number: as bytes, for a command, and as
    // a message shows them (ShownName: a byte that is not part of UTF-8 text as \xNN).
    QByteArray GroupNameBytes(uint gid);
    QString GroupName(uint gid);
    QString UserName(uint uid);

    template <typename Entry>
    using Listing = DatabaseListing<Entry>;

private:
    // The groups an account is given when it logs in: its primary group first, then every group
    // an entry of which lists its name; nothing where the machine cannot say.
    std::optional<std::vector<uint>> LoginGroups(const AccountEntry& account);
    // The groups whose entries list the name, as login gives them to an account of that name.
    std::optional<std::vector<uint>> GroupsListing(const QByteArray& name);
    using Logins = AccountLogins;
    const Logins& LoginsGiven();
    // The groups of an account as login gives them (its primary group alone where that is not
    // known).
    std::vector<uint> GroupsOf(const AccountEntry& account);
    // What a walk through the whole databases gives.
    const Listing<AccountEntry>& ListedAccounts();
    const Listing<GroupEntry>& ListedGroups();
    bool Listed(uint gid);
    // The names every entry of the group lists: the entry the machine gives for its id, and every
    // other entry under the same id a walk lists (a second name for the group, as groupadd -o
    // makes): the system gives each member the id whichever entry names them.
    QList<QByteArray> MemberNames(const GroupEntry& group);
    // Every account that bears the name: the one the machine answers for it, and every other that
    // a walk lists under it (another id on a later line), whom login gives the same groups.
    std::vector<AccountEntry> AccountsNamed(const QByteArray& name);
    // An account's name as a message shows it, with its id where another account bears it too.
    QString ShownAccountName(const AccountEntry& account);
    // Whether the machine's name services list every account and group they answer for.
    bool ListsEveryone();
    // Whether the machine shows everyone who has the group: it lists the group and every account,
    // and saw everything login reads.
    bool HoldersShown(uint gid);
    // Where that was all shown but for the names the program stopped asking about: why it stopped.
    NamesAsked OnlyUnasked(uint gid);

    const FolderTrust& trust_;
    // Each answer is asked for once: a walk judges the same groups again and again.
    std::map<uint, std::optional<GroupEntry>> groups_;
    std::map<uint, GroupMembers> members_;
    std::optional<Listing<AccountEntry>> listedAccounts_;
    std::optional<Listing<GroupEntry>> listedGroups_;
    std::optional<Logins> logins_;
    std::optional<bool> listsEveryone_;
};

}  // namespace kv
