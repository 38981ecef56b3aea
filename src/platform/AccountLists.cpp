#include "platform/AccountLists.h"

#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>

#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

constexpr std::size_t kLargestEntry = std::size_t(1) << 24;

// One call of the system's *_r functions (getpwuid_r, getgrgid_r, getgrent_r ...) into a buffer
// that grows while the entry does not fit; the entry found, converted by take while the buffer
// holds it, or nothing.
template <typename Entry, typename Call, typename Take>
auto Ask(Call call, Take take) -> std::optional<decltype(take(std::declval<const Entry&>()))> {
    std::vector<char> buffer(16384);
    for (;;) {
        Entry entry{};
        Entry* found = nullptr;
        const int rc = call(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < kLargestEntry) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found) return std::nullopt;
        return take(*found);
    }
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
    return Ask<struct passwd>([uid](auto... a) { return ::getpwuid_r(static_cast<uid_t>(uid), a...); }, AccountOf);
}

std::optional<AccountEntry> SystemUserNamed(const QByteArray& name) {
    return Ask<struct passwd>([&name](auto... a) { return ::getpwnam_r(name.constData(), a...); }, AccountOf);
}

std::optional<GroupEntry> SystemGroup(uint gid) {
    return Ask<struct group>([gid](auto... a) { return ::getgrgid_r(static_cast<gid_t>(gid), a...); }, GroupOf);
}

// The groups the system gives the account when it logs in.
std::vector<uint> SystemGroupsOf(const AccountEntry& account) {
    std::vector<gid_t> groups(64);
    for (;;) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(account.name.constData(), static_cast<gid_t>(account.gid), groups.data(), &count) >= 0) {
            groups.resize(static_cast<std::size_t>(count));
            break;
        }
        // Too few places: count says how many are needed (grown at least, whatever it says).
        groups.resize(std::max(static_cast<std::size_t>(count), groups.size() * 2));
        if (groups.size() > 65536) return {account.gid};
    }
    return std::vector<uint>(groups.begin(), groups.end());
}

// Walks one of the system's databases from where set*ent left it: next is getpwent_r or
// getgrent_r, and each entry goes to take.
template <typename Entry, typename Next, typename Take>
void WalkDatabase(Next next, Take take) {
    const auto taken = [&take](const Entry& e) {
        take(e);
        return true;
    };
    while (Ask<Entry>(next, taken)) {
    }
}

// The blanks of the C library's reading of its files (isspace in the "C" locale).
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Every entry a walk through one of the system's databases gives, from its start (set: setpwent or
// setgrent, next: getpwent_r or getgrent_r, end: endpwent or endgrent), converted.
template <typename Raw, typename Entry>
std::vector<Entry> WholeDatabase(void (*set)(), int (*next)(Raw*, char*, std::size_t, Raw**), void (*end)(),
                                 Entry (*convert)(const Raw&)) {
    std::vector<Entry> all;
    set();
    WalkDatabase<Raw>(next, [&](const Raw& e) { all.push_back(convert(e)); });
    end();
    return all;
}

// Whether a local account list holds an entry that "compat" takes from another source: a line that
// starts with "+" or "-", after any blanks (the C library skips them). A list that cannot be read
// may hold such entries.
bool ReachesOut(const QString& list) {
    const FileRead read = ReadRegularFile(list, qint64(1) << 26);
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

std::vector<uint> Accounts::GroupsOf(const AccountEntry& account) {
    if (!trust_.accounts) return SystemGroupsOf(account);
    std::vector<uint> groups{account.gid};
    for (const GroupEntry& g : trust_.accounts->groups)
        if (g.gid != account.gid && g.members.contains(account.name)) groups.push_back(g.gid);
    return groups;
}

const std::vector<AccountEntry>& Accounts::ListedAccounts() {
    if (!listedAccounts_)
        listedAccounts_ = trust_.accounts ? trust_.accounts->accounts
                                          : WholeDatabase(::setpwent, ::getpwent_r, ::endpwent, AccountOf);
    return *listedAccounts_;
}

const std::vector<GroupEntry>& Accounts::ListedGroups() {
    if (!listedGroups_)
        listedGroups_ =
            trust_.accounts ? trust_.accounts->groups : WholeDatabase(::setgrent, ::getgrent_r, ::endgrent, GroupOf);
    return *listedGroups_;
}

bool Accounts::Listed(uint gid) {
    const std::vector<GroupEntry>& listed = ListedGroups();
    return std::any_of(listed.begin(), listed.end(), [gid](const GroupEntry& g) { return g.gid == gid; });
}

QList<QByteArray> Accounts::MemberNames(const GroupEntry& group) {
    QList<QByteArray> names = group.members;
    for (const GroupEntry& entry : ListedGroups()) {
        if (entry.gid != group.gid) continue;
        for (const QByteArray& name : entry.members)
            if (!names.contains(name)) names << name;
    }
    return names;
}

bool Accounts::HoldersShown(uint gid) {
    if (!listsEveryone_)
        listsEveryone_ =
            trust_.accounts ? trust_.accounts->listsEveryone : NameServicesListEveryone(MachinesNameServices());
    return *listsEveryone_ && Listed(gid);
}

Accounts::Member Accounts::OtherMember(uint gid) {
    const std::optional<GroupEntry> group = Group(gid);
    if (!group) return {{}, false, false, Member::Unknown::Group};
    bool holdsUser = false;
    bool holdsAlso = false;
    const auto in = [&](uint uid) {
        holdsUser = holdsUser || uid == trust_.user;
        holdsAlso = holdsAlso || (trust_.alsoTrusted && uid == *trust_.alsoTrusted);
    };
    for (const QByteArray& member : MemberNames(*group)) {
        const std::optional<AccountEntry> account = UserNamed(member);
        if (!account || !trust_.Trusts(account->uid)) return {ShownName(member), !account};
        in(account->uid);
    }
    for (const AccountEntry& a : ListedAccounts()) {
        if (a.gid != gid) continue;
        if (!trust_.Trusts(a.uid)) return {ShownName(a.name)};
        in(a.uid);
    }
    // A group the machine does not list may be the primary group of accounts it does not list
    // either; and where a name service may answer for accounts it does not list, any group may.
    if (!HoldersShown(gid)) return {{}, false, false, Member::Unknown::Members};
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
        if (const std::optional<AccountEntry> account = UserNamed(member))
            add(*account);
        else
            members.complete = false;
    }
    for (const AccountEntry& a : ListedAccounts())
        if (a.gid == gid) add(a);
    for (const AccountEntry& a : in) members.others.push_back({ShownName(a.name), a.uid, GroupsOf(a)});
    return members;
}

QByteArray Accounts::GroupNameBytes(uint gid) {
    const std::optional<GroupEntry> group = Group(gid);
    return group ? group->name : QByteArray::number(gid);
}

QString Accounts::GroupName(uint gid) {
    return ShownName(GroupNameBytes(gid));
}

QString Accounts::UserName(uint uid) {
    const std::optional<AccountEntry> account = User(uid);
    return account ? ShownName(account->name) : "user " + QString::number(uid);
}

}  // namespace kv
