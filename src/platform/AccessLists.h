#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "platform/AccountLists.h"

struct stat;

namespace kv {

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
                                     // no one is named (membersUnlisted says why)
    bool memberIsNoAccount = false;  // member is a name the group lists that no account has
    // member is the owner of the pool's folder, in the group with the user, who cannot tell them
    // from another user who put a folder in its place (FolderTrust::alsoTrustedCertain)
    bool memberSharesWithUser = false;
    // member "": the machine answers for the group but does not list it, so that who has it as
    // primary group is not known; else it does not answer for the group at all
    bool membersUnlisted = false;
    // membersUnlisted: where the machine shows everything else, that the program stopped asking
    // about the names in the group lists, and why
    NamesAsked namesAsked = NamesAsked::All;
};

// The entries of a POSIX access control list, in the kernel's form of the extended attribute.
struct AccessEntry {
    quint16 tag;
    quint16 perm;
    quint32 id;
};
constexpr quint16 kAclUserObj = 0x01;
constexpr quint16 kAclUser = 0x02;
constexpr quint16 kAclGroupObj = 0x04;
constexpr quint16 kAclGroup = 0x08;
constexpr quint16 kAclMask = 0x10;
constexpr quint16 kAclOther = 0x20;
constexpr quint16 kAclRead = 0x04;
constexpr quint16 kAclWrite = 0x02;
constexpr quint16 kAclSearch = 0x01;

enum class ListRead { None, Read, Unreadable };

// A folder's access control list, or (handed down) the default list new names in it take.
ListRead ReadAccessList(const QByteArray& path, std::vector<AccessEntry>& entries, bool handedDown = false);
// Sets a folder's access control list (entries as read, in their order); false with errno.
bool WriteAccessList(const QByteArray& path, const std::vector<AccessEntry>& entries);

// Who but the trusted users may write a folder, if anyone: the others' write right, its group's
// when another user is in the group, or an entry of its access control list (each entry bounded by
// the list's mask, which the group's bits show then).
std::optional<OtherWriters> OthersWrite(const FolderTrust& trust, Accounts& accounts, const QByteArray& path,
                                        const struct stat& st);

// Whether an account may look into a folder (want: the read and search bits, as in a mode), by
// its mode or by its access control list as the kernel reads them.
bool Permits(const struct stat& st, const std::vector<AccessEntry>& list, const Accounts::Account& account,
             quint16 want);

}  // namespace kv
