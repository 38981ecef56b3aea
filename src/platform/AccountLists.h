#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "platform/FolderTrust.h"

namespace kv {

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

// The accounts a folder walk weighs for a trust: the test's, or the machine's, read once when a
// group first matters.
class Accounts {
public:
    explicit Accounts(const FolderTrust& trust) : trust_(trust) {}
    const AccountDatabase& Get();

    // A member of the group who is not trusted, as a member its entries list or through its
    // primary group: its name (with noAccount for a listed name no account has, whom an account
    // made later under that name would be); "" when there is none. A group the account lists do
    // not know at all gives "?": nothing tells who may hold it.
    struct Member {
        QString name;
        bool noAccount = false;
        bool sharesWithUser = false;  // the one trusted besides, in a group with the user
    };
    Member OtherMember(uint gid);

    // An account and every group it is in, as a member listed or through its primary group.
    struct Account {
        QString name;
        uint uid = 0;
        std::vector<uint> groups;
    };
    // The accounts in a group, but the superuser and the user: its members as listed, then those
    // whose primary group it is.
    std::vector<Account> OthersIn(uint gid);

    // Names as the account lists give them, else the number.
    QString GroupName(uint gid);
    QString UserName(uint uid);

private:
    const FolderTrust& trust_;
    std::unique_ptr<AccountDatabase> system_;
};

}  // namespace kv
