#include "platform/AccountLists.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>

#include "platform/SafeFile.h"

namespace kv {

namespace {

// Walks one of the system's databases through its name services from where set*ent left it: next
// is getpwent_r or getgrent_r, and each entry goes to take; an entry too large for the buffer
// grows it.
template <typename Entry, typename Next, typename Take>
void WalkDatabase(Next next, Take take) {
    std::vector<char> buffer(16384);
    for (;;) {
        Entry entry{};
        Entry* found = nullptr;
        const int rc = next(&entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE && buffer.size() < (std::size_t(1) << 24)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (rc != 0 || !found) return;
        take(*found);
    }
}

}  // namespace

AccountDatabase AccountDatabase::OfSystem() {
    AccountDatabase db;
    ::setpwent();
    WalkDatabase<struct passwd>(::getpwent_r, [&db](const struct passwd& p) {
        db.accounts.push_back({QByteArray(p.pw_name), static_cast<uint>(p.pw_uid), static_cast<uint>(p.pw_gid)});
    });
    ::endpwent();
    ::setgrent();
    WalkDatabase<struct group>(::getgrent_r, [&db](const struct group& g) {
        GroupEntry entry{QByteArray(g.gr_name), static_cast<uint>(g.gr_gid), {}};
        for (char** member = g.gr_mem; member && *member; ++member) entry.members << QByteArray(*member);
        db.groups.push_back(std::move(entry));
    });
    ::endgrent();
    return db;
}

const AccountDatabase& Accounts::Get() {
    if (trust_.accounts) return *trust_.accounts;
    if (!system_) system_ = std::make_unique<AccountDatabase>(AccountDatabase::OfSystem());
    return *system_;
}

Accounts::Member Accounts::OtherMember(uint gid) {
    const AccountDatabase& db = Get();
    bool known = false;
    bool holdsUser = false;
    bool holdsAlso = false;
    const auto in = [&](uint uid) {
        holdsUser = holdsUser || uid == trust_.user;
        holdsAlso = holdsAlso || (trust_.alsoTrusted && uid == *trust_.alsoTrusted);
    };
    for (const GroupEntry& g : db.groups) {
        if (g.gid != gid) continue;
        known = true;
        for (const QByteArray& member : g.members) {
            bool account = false;
            bool trusted = true;
            for (const AccountEntry& a : db.accounts)
                if (a.name == member) {
                    account = true;
                    trusted = trusted && trust_.Trusts(a.uid);
                    in(a.uid);
                }
            if (!account || !trusted) return {QString::fromLocal8Bit(member), !account};
        }
    }
    for (const AccountEntry& a : db.accounts) {
        if (a.gid != gid) continue;
        known = true;
        if (!trust_.Trusts(a.uid)) return {QString::fromLocal8Bit(a.name)};
        in(a.uid);
    }
    if (!known) return {QStringLiteral("?")};
    // Where the one trusted besides is only whoever owns the folder at the end now, a group of
    // the user's and theirs is one the user cannot tell from a group of the user's and another
    // user's who has put a folder of their own in that place.
    const uint also = trust_.alsoTrusted.value_or(0);
    if (!trust_.alsoTrustedCertain && holdsUser && holdsAlso && also != 0 && also != trust_.user)
        return {UserName(also), false, true};
    return {};
}

std::vector<Accounts::Account> Accounts::OthersIn(uint gid) {
    const AccountDatabase& db = Get();
    std::vector<const AccountEntry*> in;
    const auto add = [&](const AccountEntry& a) {
        if (a.uid == 0 || a.uid == trust_.user) return;
        for (const AccountEntry* known : in)
            if (known->uid == a.uid) return;
        in.push_back(&a);
    };
    for (const GroupEntry& g : db.groups)
        if (g.gid == gid)
            for (const QByteArray& member : g.members)
                for (const AccountEntry& a : db.accounts)
                    if (a.name == member) add(a);
    for (const AccountEntry& a : db.accounts)
        if (a.gid == gid) add(a);
    std::vector<Account> accounts;
    for (const AccountEntry* a : in) {
        Account account{QString::fromLocal8Bit(a->name), a->uid, {a->gid}};
        for (const GroupEntry& g : db.groups)
            if (g.members.contains(a->name)) account.groups.push_back(g.gid);
        accounts.push_back(std::move(account));
    }
    return accounts;
}

QString Accounts::GroupName(uint gid) {
    for (const GroupEntry& g : Get().groups)
        if (g.gid == gid) return QString::fromLocal8Bit(g.name);
    return QString::number(gid);
}

QString Accounts::UserName(uint uid) {
    // The machine's answer for one user needs no walk through all of them.
    if (!trust_.accounts) return UserNameOf(uid);
    for (const AccountEntry& a : trust_.accounts->accounts)
        if (a.uid == uid) return QString::fromLocal8Bit(a.name);
    return "user " + QString::number(uid);
}

}  // namespace kv
