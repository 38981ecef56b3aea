#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "board/DuplicatePlayers.h"
#include "core/LoadedPlayerCheck.h"
#include "core/RemotePicksFile.h"

namespace kv {

// What loading players from files does to the player tree, which the window installs.
struct LoadedPlayerTree {
    // Before a run: the players node collapsed, its sorting off.
    std::function<void()> beginLoading;
    // A new player's node (key "P" + row), placed in order among the others.
    std::function<void(const QString& playerId, int row)> addPlayerNode;
    // Shows the row's picks on the board, also when that player was shown already.
    std::function<void(int row)> selectPlayerNode;
    // After a run, also one that stopped on a failed file: the node sorted, expanded and
    // selected again, and the player count shown.
    std::function<void()> endLoading;
};

// The messages both remote-picks loaders share: a file whose record fails the field check (or
// whose length is not a remote-picks file's), and a player stored whose file could not be marked.
QString CorruptPicksFileMessage(const QString& name);
QString UnmarkedPicksFileMessage(const QString& playerId, const QString& path, const QString& errorTail);

// Loads one remote-picks file (Load Remote Picks...): checks it whole against the pool, asks
// about another administrator's or an already loaded file, decides through the duplicate check
// and stores the player, then marks the file complete. A refused, declined or skipped file
// changes nothing and sets FileError; a player stored whose file cannot be marked is reported and
// counts as loaded. index must hold the pool's IDs (LoadSortedPlayers) and is kept current.
bool LoadRemotePicks(AppContext& ctx, PlayerIdIndex& index, const QString& path, const DuplicateDialog& dialog,
                     const LoadedPlayerTree& tree);

// The remote-picks road of the import command: every file in the order given, then "The picks
// for n remote players have been successfully loaded." Returns n.
int LoadRemotePicksFiles(AppContext& ctx, const QStringList& paths, const DuplicateDialog& dialog,
                         const LoadedPlayerTree& tree);

}  // namespace kv
