#include "platform/AccountLists.h"

#include <grp.h>
#include <pwd.h>

#include <QSet>
#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

constexpr std::size_t kLargestEntry = std::size_t(1) << 24;
// The largest local account or group list the program reads itself.
constexpr qint64 kLargestList = qint64(1) << 26;

// What one call of the system's *_r functions gave: the entry asked for, none (not found, or
// the end of a walk), or a failure (an entry larger than the program reads, an error of a source).
enum class Asked { Found, None, Failed };

// One call of the system's *_r functions (getpwuid_r, getgrgid_r, getgrent_r ...) into a buffer
// that grows while the entry does not fit; the entry found goes to take while the buffer holds it.
template <typename Entry, typename Call, typename Take>
Asked Ask(Call call, Take take) {
    std::vector<char> buffer(16384);
    for (;;) {
        Entry entry{};
        Entry* found = nullptr;
        const int rc = call(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < kLargestEntry) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc == 0 && found) {
            take(*found);
            return Asked::Found;
        }
        // Nothing found says so with no error, or with ENOENT (the end of a walk).
        return rc == 0 || rc == ENOENT ? Asked::None : Asked::Failed;
    }
}

// The entry one lookup by name or id finds, converted; nothing where it finds none or fails.
template <typename Entry, typename Call, typename Convert>
auto Lookup(Call call, Convert convert) -> std::optional<decltype(convert(std::declval<const Entry&>()))> {
    std::optional<decltype(convert(std::declval<const Entry&>()))> result;
    Ask<Entry>(call, [&](const Entry& e) { result = convert(e); });
    return result;
}

AccountEntry AccountOf(const struct passwd& p) {
    return {QByteArray(p.pw_name), static_cast<uint>(p.pw_uid), static_cast<uint>(p.pw_gid)};
}

GroupEntry GroupOf(const struct group& g) {
    GroupEntry entry{QByteArray(g.gr_name), static_cast<uint>(g.gr_gid), {}};
    for (char** member = g.gr_mem; member && *member; ++member) entry.members << QByteArray(*member);
    return entry;
}

std::optional<AccountEntry> SystemUser(uint uid) {
    return Lookup<struct passwd>([uid](auto... a) { return ::getpwuid_r(static_cast<uid_t>(uid), a...); }, AccountOf);
}

std::optional<AccountEntry> SystemUserNamed(const QByteArray& name) {
    return Lookup<struct passwd>([&name](auto... a) { return ::getpwnam_r(name.constData(), a...); }, AccountOf);
}

std::optional<GroupEntry> SystemGroup(uint gid) {
    return Lookup<struct group>([gid](auto... a) { return ::getgrgid_r(static_cast<gid_t>(gid), a...); }, GroupOf);
}

std::optional<GroupEntry> SystemGroupNamed(const QByteArray& name) {
    return Lookup<struct group>([&name](auto... a) { return ::getgrnam_r(name.constData(), a...); }, GroupOf);
}

// The groups the system gives an account of that name and primary group when it logs in
// (getgrouplist, as login, su and sshd ask it), the primary group first; nothing where it cannot
// say.
std::optional<std::vector<uint>> SystemLoginGroups(const QByteArray& name, uint gid) {
    std::vector<gid_t> groups(64);
    for (;;) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(name.constData(), static_cast<gid_t>(gid), groups.data(), &count) >= 0) {
            groups.resize(static_cast<std::size_t>(std::max(count, 0)));
            return std::vector<uint>(groups.begin(), groups.end());
        }
        // Too few places: count says how many are needed (grown at least, whatever it says).
        groups.resize(std::max(static_cast<std::size_t>(std::max(count, 0)), groups.size() * 2));
        if (groups.size() > 65536) return std::nullopt;
    }
}

// The groups login would give an account made later under a name that no account bears: each
// group an entry of which lists the name, whatever the account's primary group. The system leaves
// the primary group's own entries out, so it is asked with the one id no file or folder can have
// as its group ((gid_t)-1, which chown takes as "leave the group as it is"): it then leaves out no
// group that matters.
std::optional<std::vector<uint>> SystemGroupsListing(const QByteArray& name) {
    constexpr uint kNoGroup = static_cast<uint>(static_cast<gid_t>(-1));
    const std::optional<std::vector<uint>> given = SystemLoginGroups(name, kNoGroup);
    if (!given) return std::nullopt;
    std::vector<uint> groups;
    for (std::size_t i = 1; i < given->size(); ++i)
        if (std::find(groups.begin(), groups.end(), (*given)[i]) == groups.end()) groups.push_back((*given)[i]);
    return groups;
}

// Every entry a walk through one of the system's databases gives, from its start (set: setpwent or
// setgrent, next: getpwent_r or getgrent_r, end: endpwent or endgrent), converted; whole false
// where the walk stopped before the database's end (an entry larger than the program reads, an
// error), so that every entry after it is unseen.
template <typename Raw, typename Entry>
Accounts::Listing<Entry> WholeDatabase(void (*set)(), int (*next)(Raw*, char*, std::size_t, Raw**), void (*end)(),
                                       Entry (*convert)(const Raw&)) {
    Accounts::Listing<Entry> all;
    set();
    Asked asked = Asked::Found;
    while (asked == Asked::Found) asked = Ask<Raw>(next, [&](const Raw& e) { all.entries.push_back(convert(e)); });
    end();
    all.whole = asked == Asked::None;
    return all;
}

// The blanks of the C library's reading of its files (isspace in the "C" locale).
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The names that the lines of a group list may give a group to at login, more rather than fewer:
// the system reads every line when it gives an account its groups, one that starts with "#" too,
// which a walk through the database leaves out. A line's names are what follows its third colon,
// split at commas, without the blanks before them (as the system reads them) and also without the
// blanks after them. Which of them the system gives a group, it says itself.
QList<QByteArray> NamesInGroupList(const QByteArray& list) {
    QList<QByteArray> names;
    QSet<QByteArray> seen;
    for (const QByteArray& line : list.split('\n')) {
        qsizetype at = -1;
        for (int colon = 0; colon < 3; ++colon)
            if ((at = line.indexOf(':', at + 1)) < 0) break;
        if (at < 0) continue;
        for (QByteArray name : line.mid(at + 1).split(',')) {
            // The system's strings end at a NUL byte.
            if (const qsizetype nul = name.indexOf('\0'); nul >= 0) name.truncate(nul);
            qsizetype start = 0;
            while (start < name.size() && IsBlank(name[start])) ++start;
            qsizetype end = name.size();
            while (end > start && IsBlank(name[end - 1])) --end;
            for (const QByteArray& n : {name.mid(start), name.mid(start, end - start)})
                if (!n.isEmpty() && !seen.contains(n)) {
                    seen.insert(n);
                    names << n;
                }
        }
    }
    return names;
}

// Whether a local account list holds an entry that "compat" takes from another source: a line that
// starts with "+" or "-", after any blanks (the C library skips them). A list that cannot be read
// may hold such entries.
bool ReachesOut(const QString& list) {
    const FileRead read = ReadRegularFile(list, kLargestList);
    if (read.status == FileRead::Status::Missing) return false;
    if (!read.Ok()) return true;
    for (const QByteArray& line : read.bytes.split('\n')) {
        qsizetype i = 0;
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) return true;
    }
    return false;
}

// The sources a service list names, read as the C library reads it: a source's name ends at a
// blank or "[", and may be followed by "[STATUS=ACTION ...]" (a status "!"-negated or not, blanks
// around "=" and between the pairs). Nothing where the C library would refuse the list (and with
// it the whole file), or where it would stop reading before the list's end.
std::optional<QList<QByteArray>> SourcesOf(const QByteArray& text) {
    QList<QByteArray> sources;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i])) ++i;
    };
    // A word up to a blank, "=", "]" or the end.
    const auto word = [&] {
        const qsizetype start = i;
        while (i < n && !IsBlank(text[i]) && text[i] != '=' && text[i] != ']') ++i;
        return text.mid(start, i - start).toUpper();
    };
    for (;;) {
        skipBlanks();
        if (i == n) return sources;
        const qsizetype start = i;
        while (i < n && !IsBlank(text[i]) && text[i] != '[') ++i;
        // An action where a source's name should be: the C library reads no further.
        if (i == start) return std::nullopt;
        sources << text.mid(start, i - start);
        skipBlanks();
        if (i == n || text[i] != '[') continue;
        ++i;
        skipBlanks();
        do {
            if (i < n && text[i] == '!') ++i;
            const QByteArray status = word();
            if (status != "SUCCESS" && status != "NOTFOUND" && status != "UNAVAIL" && status != "TRYAGAIN")
                return std::nullopt;
            skipBlanks();
            if (i == n || text[i] != '=') return std::nullopt;
            ++i;
            skipBlanks();
            const QByteArray action = word();
            if (action != "RETURN" && action != "CONTINUE" && action != "MERGE") return std::nullopt;
            skipBlanks();
        } while (i < n && text[i] != ']');
        if (i == n) return std::nullopt;
        ++i;
    }
}

}  // namespace

NameServiceSetup MachinesNameServices() {
    NameServiceSetup setup;
    const FileRead conf = ReadRegularFile(QStringLiteral("/etc/nsswitch.conf"), qint64(1) << 20);
    if (conf.Ok())
        setup.conf = conf.bytes;
    else if (conf.status == FileRead::Status::Missing)
        setup.conf = QByteArray();
    if (setup.conf && setup.conf->contains("compat")) {
        setup.passwdReachesOut = ReachesOut(QStringLiteral("/etc/passwd"));
        setup.groupReachesOut = ReachesOut(QStringLiteral("/etc/group"));
    }
    return setup;
}

bool NameServicesListEveryone(const NameServiceSetup& setup) {
    // A byte the C library's string functions would stop at: the file is not read as it reads it.
    if (!setup.conf || setup.conf->contains('\0')) return false;
    for (const QByteArray& line : setup.conf->split('\n')) {
        qsizetype i = 0;
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i == line.size() || line[i] == '#') continue;
        // The database's name ends at a blank or a colon; blanks and colons after it are skipped.
        const qsizetype start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != ':') ++i;
        if (i == start) continue;
        const QByteArray database = line.mid(start, i - start).toLower();
        while (i < line.size() && (IsBlank(line[i]) || line[i] == ':')) ++i;
        // A list the C library refuses makes it refuse the whole file, whatever the database.
        const std::optional<QList<QByteArray>> sources = SourcesOf(line.mid(i));
        if (!sources) return false;
        // Who is in a group is told by the accounts (their primary groups), the groups (the names
        // they list, and merged entries) and the groups an account is given when it logs in.
        const bool passwd = database == "passwd";
        if (!passwd && database != "group" && database != "initgroups") continue;
        // A line that names no source leaves the sources to the system's choice.
        if (sources->isEmpty()) return false;
        const bool reachesOut = passwd ? setup.passwdReachesOut : setup.groupReachesOut;
        for (const QByteArray& name : *sources)
            if (name != "files" && name != "systemd" && (name != "compat" || reachesOut)) return false;
    }
    return true;
}

std::optional<AccountEntry> Accounts::User(uint uid) {
    if (!trust_.accounts) return SystemUser(uid);
    for (const AccountEntry& a : trust_.accounts->accounts)
        if (a.uid == uid) return a;
    return std::nullopt;
}

std::optional<AccountEntry> Accounts::UserNamed(const QByteArray& name) {
    if (!trust_.accounts) return SystemUserNamed(name);
    for (const AccountEntry& a : trust_.accounts->accounts)
        if (a.name == name) return a;
    return std::nullopt;
}

std::optional<GroupEntry> Accounts::GroupNamed(const QByteArray& name) {
    if (!trust_.accounts) return SystemGroupNamed(name);
    for (const GroupEntry& g : trust_.accounts->groups)
        if (g.name == name) return g;
    return std::nullopt;
}

std::optional<GroupEntry> Accounts::Group(uint gid) {
    if (const auto known = groups_.find(gid); known != groups_.end()) return known->second;
    std::optional<GroupEntry>& group = groups_[gid];
    if (!trust_.accounts) {
        group = SystemGroup(gid);
    } else {
        const auto& all = trust_.accounts->groups;
        const auto g = std::find_if(all.begin(), all.end(), [gid](const GroupEntry& e) { return e.gid == gid; });
        if (g != all.end()) group = *g;
    }
    return group;
}

std::optional<std::vector<uint>> Accounts::LoginGroups(const AccountEntry& account) {
    if (!trust_.accounts) return SystemLoginGroups(account.name, account.gid);
    std::vector<uint> groups{account.gid};
    for (const GroupEntry& g : trust_.accounts->groups)
        if (g.members.contains(account.name) && std::find(groups.begin(), groups.end(), g.gid) == groups.end())
            groups.push_back(g.gid);
    return groups;
}

std::optional<std::vector<uint>> Accounts::GroupsListing(const QByteArray& name) {
    if (!trust_.accounts) return SystemGroupsListing(name);
    std::vector<uint> groups;
    for (const GroupEntry& g : trust_.accounts->groups)
        if (g.members.contains(name) && std::find(groups.begin(), groups.end(), g.gid) == groups.end())
            groups.push_back(g.gid);
    return groups;
}

const Accounts::Listing<AccountEntry>& Accounts::ListedAccounts() {
    if (!listedAccounts_)
        listedAccounts_ = trust_.accounts ? Listing<AccountEntry>{trust_.accounts->accounts, true}
                                          : WholeDatabase(::setpwent, ::getpwent_r, ::endpwent, AccountOf);
    return *listedAccounts_;
}

const Accounts::Listing<GroupEntry>& Accounts::ListedGroups() {
    if (!listedGroups_)
        listedGroups_ = trust_.accounts ? Listing<GroupEntry>{trust_.accounts->groups, true}
                                        : WholeDatabase(::setgrent, ::getgrent_r, ::endgrent, GroupOf);
    return *listedGroups_;
}

bool Accounts::Listed(uint gid) {
    const std::vector<GroupEntry>& listed = ListedGroups().entries;
    return std::any_of(listed.begin(), listed.end(), [gid](const GroupEntry& g) { return g.gid == gid; });
}

QList<QByteArray> Accounts::MemberNames(const GroupEntry& group) {
    QList<QByteArray> names = group.members;
    for (const GroupEntry& entry : ListedGroups().entries) {
        if (entry.gid != group.gid) continue;
        for (const QByteArray& name : entry.members)
            if (!names.contains(name)) names << name;
    }
    return names;
}

std::vector<AccountEntry> Accounts::AccountsNamed(const QByteArray& name) {
    std::vector<AccountEntry> named;
    const auto add = [&named](const AccountEntry& a) {
        if (std::none_of(named.begin(), named.end(), [&a](const AccountEntry& n) { return n.uid == a.uid; }))
            named.push_back(a);
    };
    if (const std::optional<AccountEntry> account = UserNamed(name)) add(*account);
    for (const AccountEntry& a : ListedAccounts().entries)
        if (a.name == name) add(a);
    return named;
}

QString Accounts::ShownAccountName(const AccountEntry& account) {
    const std::vector<AccountEntry>& listed = ListedAccounts().entries;
    const bool shared = std::any_of(listed.begin(), listed.end(), [&account](const AccountEntry& a) {
        return a.name == account.name && a.uid != account.uid;
    });
    return VisibleName(account.name) + (shared ? " (user " + QString::number(account.uid) + ")" : QString());
}

const Accounts::Logins& Accounts::LoginsGiven() {
    if (logins_) return *logins_;
    Logins& logins = logins_.emplace();
    const Listing<AccountEntry>& accounts = ListedAccounts();
    const Listing<GroupEntry>& groups = ListedGroups();
    logins.known = accounts.whole && groups.whole;
    QSet<QByteArray> accountNames;
    const auto addAccount = [&](const AccountEntry& a) {
        accountNames.insert(a.name);
        std::optional<std::vector<uint>> given = LoginGroups(a);
        if (!given) {
            logins.known = false;
            given = std::vector<uint>{a.gid};
        }
        logins.accounts.push_back({a, std::move(*given)});
    };
    for (const AccountEntry& a : accounts.entries) addAccount(a);
    // Every name a group's entry lists, and, on the machine, every name a line of the local group
    // list may give a group at login (the walk leaves out lines that the system still reads then).
    QList<QByteArray> names;
    for (const GroupEntry& g : groups.entries) names += g.members;
    if (!trust_.accounts) {
        // A local list the walks cannot read gives them nothing, while login, as root, reads it.
        const FileRead passwd = ReadRegularFile(QStringLiteral("/etc/passwd"), kLargestList);
        const FileRead group = ReadRegularFile(QStringLiteral("/etc/group"), kLargestList);
        const auto unread = [](const FileRead& read) { return !read.Ok() && read.status != FileRead::Status::Missing; };
        if (unread(passwd) || unread(group)) logins.known = false;
        names += NamesInGroupList(group.bytes);
    }
    // Each question reads the whole lists again: there is a most the program asks, and a longest.
    const qsizetype most = trust_.accounts ? trust_.accounts->mostNamesAsked : kMostNamesAsked;
    const auto until = std::chrono::steady_clock::now() + (trust_.accounts ? trust_.accounts->longestAsking
                                                                           : std::chrono::seconds(kLongestAskingSeconds));
    QSet<QByteArray> asked;
    for (const QByteArray& name : names) {
        if (accountNames.contains(name) || asked.contains(name)) continue;
        if (asked.size() == most || std::chrono::steady_clock::now() > until) {
            logins.asked = asked.size() == most ? NamesAsked::TooMany : NamesAsked::TooLong;
            break;
        }
        asked.insert(name);
        // An account that the walk does not list (a directory's) is in its groups all the same.
        if (const std::optional<AccountEntry> account = UserNamed(name)) {
            addAccount(*account);
            continue;
        }
        const std::optional<std::vector<uint>> given = GroupsListing(name);
        if (!given)
            logins.known = false;
        else if (!given->empty())
            logins.strays.push_back({name, *given});
    }
    return logins;
}

std::vector<uint> Accounts::GroupsOf(const AccountEntry& account) {
    for (const auto& [a, groups] : LoginsGiven().accounts)
        if (a.uid == account.uid && a.name == account.name && a.gid == account.gid) return groups;
    return LoginGroups(account).value_or(std::vector<uint>{account.gid});
}

bool Accounts::ListsEveryone() {
    if (!listsEveryone_)
        listsEveryone_ =
            trust_.accounts ? trust_.accounts->listsEveryone : NameServicesListEveryone(MachinesNameServices());
    return *listsEveryone_;
}

bool Accounts::HoldersShown(uint gid) {
    const Logins& logins = LoginsGiven();
    return ListsEveryone() && Listed(gid) && logins.known && logins.asked == NamesAsked::All;
}

NamesAsked Accounts::OnlyUnasked(uint gid) {
    // Stopped asking, with all else shown: the lists, the group, and every answer to what was asked.
    const Logins& logins = LoginsGiven();
    return ListsEveryone() && Listed(gid) && logins.known ? logins.asked : NamesAsked::All;
}

Accounts::Member Accounts::OtherMember(uint gid) {
    const std::optional<GroupEntry> group = Group(gid);
    if (!group) return {{}, false, false, Member::Unknown::Group};
    bool holdsUser = false;
    bool holdsAlso = false;
    // Whether an account in the group is trusted; the user and the one trusted besides noted.
    const auto trusted = [&](const AccountEntry& a) {
        holdsUser = holdsUser || a.uid == trust_.user;
        holdsAlso = holdsAlso || (trust_.alsoTrusted && a.uid == *trust_.alsoTrusted);
        return trust_.Trusts(a.uid);
    };
    for (const QByteArray& member : MemberNames(*group)) {
        const std::vector<AccountEntry> named = AccountsNamed(member);
        if (named.empty()) return {VisibleName(member), true};
        for (const AccountEntry& a : named)
            if (!trusted(a)) return {ShownAccountName(a)};
    }
    // Those whom login gives the group: by their primary group, by any entry that lists their
    // name (one the walk leaves out too), and names no account bears that an entry lists.
    const Logins& logins = LoginsGiven();
    for (const auto& [a, groups] : logins.accounts)
        if (std::find(groups.begin(), groups.end(), gid) != groups.end() && !trusted(a)) return {ShownAccountName(a)};
    for (const auto& [name, groups] : logins.strays)
        if (std::find(groups.begin(), groups.end(), gid) != groups.end()) return {VisibleName(name), true};
    // A group the machine does not list may be the primary group of accounts it does not list
    // either; where a name service may answer for accounts it does not list, or a walk or a list
    // could not be read to its end, any group may.
    if (!HoldersShown(gid)) return {{}, false, false, Member::Unknown::Members, OnlyUnasked(gid)};
    // Where the one trusted besides is only whoever owns the folder at the end now, a group of
    // the user's and theirs is one the user cannot tell from a group of the user's and another
    // user's who has put a folder of their own in that place.
    const uint also = trust_.alsoTrusted.value_or(0);
    if (!trust_.alsoTrustedCertain && holdsUser && holdsAlso && also != 0 && also != trust_.user)
        return {UserName(also), false, true};
    return {};
}

Accounts::GroupMembers Accounts::MembersOf(uint gid) {
    if (const auto known = members_.find(gid); known != members_.end()) return known->second;
    GroupMembers& members = members_[gid];
    const std::optional<GroupEntry> group = Group(gid);
    members.known = group.has_value();
    members.nameBytes = GroupNameBytes(gid);
    members.name = GroupName(gid);
    if (!group) return members;
    members.complete = HoldersShown(gid);
    std::vector<AccountEntry> in;
    const auto add = [&](const AccountEntry& a) {
        if (a.uid == 0 || a.uid == trust_.user) return;
        for (const AccountEntry& known : in)
            if (known.uid == a.uid) return;
        in.push_back(a);
    };
    for (const QByteArray& member : MemberNames(*group)) {
        const std::vector<AccountEntry> named = AccountsNamed(member);
        if (named.empty()) members.complete = false;
        for (const AccountEntry& a : named) add(a);
    }
    const Logins& logins = LoginsGiven();
    for (const auto& [a, groups] : logins.accounts)
        if (std::find(groups.begin(), groups.end(), gid) != groups.end()) add(a);
    for (const auto& [name, groups] : logins.strays)
        if (std::find(groups.begin(), groups.end(), gid) != groups.end()) members.complete = false;
    for (const AccountEntry& a : in) members.others.push_back({ShownAccountName(a), a.uid, GroupsOf(a)});
    return members;
}

QByteArray Accounts::GroupNameBytes(uint gid) {
    const std::optional<GroupEntry> group = Group(gid);
    return group ? group->name : QByteArray::number(gid);
}

QString Accounts::GroupName(uint gid) {
    return VisibleName(GroupNameBytes(gid));
}

QString Accounts::UserName(uint uid) {
    const std::optional<AccountEntry> account = User(uid);
    return account ? VisibleName(account->name) : "user " + QString::number(uid);
}

}  // namespace kv
