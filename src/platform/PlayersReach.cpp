#include "platform/PlayersReach.h"

#include <sys/stat.h>

#include <QFile>

#include "platform/AccessLists.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"

namespace kv {

PlayersReach CheckPlayersReach(const QString& folder, const FolderTrust& trust) {
    PlayersReach reach;
    struct stat end {};
    if (::stat(QFile::encodeName(folder).constData(), &end) != 0) return reach;
    Accounts accounts(trust);
    // The players: the others in the folder's group; where there are none, every other user (as
    // an account in no group).
    const std::vector<Accounts::Account> players = accounts.OthersIn(end.st_gid);
    const std::vector<Accounts::Account> everyone{{QString(), static_cast<uint>(-1), {}}};
    WalkPath(folder, trust, accounts, [&](const QByteArray& path, const struct stat& st, bool atEnd) {
        constexpr quint16 kRead = 04;
        constexpr quint16 kSearch = 01;
        const quint16 want = atEnd ? kRead | kSearch : kSearch;
        std::vector<AccessEntry> list;
        if (ReadAccessList(path, list) != ListRead::Read) list.clear();
        for (const Accounts::Account& player : players.empty() ? everyone : players) {
            if (Permits(st, list, player, want)) continue;
            reach.closed = ShownName(path);
            reach.who = players.empty()
                            ? QStringLiteral("other users")
                            : player.name + ", of the players' group " + accounts.GroupName(end.st_gid) + ",";
            // Through the players' group where it is the folder's, else for every user.
            const bool byGroup = !players.empty() && st.st_gid == end.st_gid;
            reach.mend = QStringLiteral("chmod ") + (byGroup ? "g" : "o") + (atEnd ? "+rx " : "+x ") + reach.closed;
            reach.mender = st.st_uid == trust.user ? QString() : accounts.UserName(st.st_uid);
            return UnreachableCheck(path, EACCES, st.st_uid);
        }
        return PathCheck{};
    });
    return reach;
}

}  // namespace kv
