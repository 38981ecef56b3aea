#pragma once

#include <unistd.h>

#include <QtGlobal>
#include <memory>
#include <optional>

namespace kv {

struct AccountDatabase;

// How CheckFolderPath judges the folder at the end of a path. Whatever the rule, every folder
// above it, and every folder a symbolic link on the way lies in, must belong to a trusted user
// (FolderTrust::Trusts) and may let other users write only with the sticky bit (they may then add
// names there, but not take the place of the next folder down); every symbolic link on the way
// counts only when a trusted user made it. A group lets other users write only when an account
// belongs to it, as a member its entry lists or through its primary group, of anyone but the
// trusted users, or when it lists a name no account has, or when the machine does not show who
// is in it: it does not answer for the group, or does not list it among its groups (a directory
// service that does not enumerate), so that who has it as primary group is not known. Its name
// does not matter. An access control list is read entry by entry: a user or group it names that
// may write counts the same way.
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
    // The accounts that decide who is in a group: the machine's (asked when a folder's group may
    // write) unless a test gives its own.
    std::shared_ptr<const AccountDatabase> accounts;
    // False where alsoTrusted is only whoever owns the folder at the end of the path now: a group
    // of the user's and theirs on the way then counts as one that lets another user write.
    bool alsoTrustedCertain = true;
    // For the user running the program.
    static FolderTrust Of(FolderRule rule) {
        return FolderTrust{static_cast<uint>(::geteuid()), std::nullopt, rule, nullptr};
    }
    // Whether uid is one of the trusted: the superuser, the user or the one trusted besides. The
    // one test of an owner, of a link's maker, of a group's members and of a list's entries.
    bool Trusts(uint uid) const { return uid == 0 || uid == user || (alsoTrusted && uid == *alsoTrusted); }
};

}  // namespace kv
