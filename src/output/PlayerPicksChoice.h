#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kv {

class PlayerTable;

// The players of the "Select Players To Print" list: every player's ID in the list's order
// (case-insensitive, stable, so equal IDs keep their player order) with the player index each
// entry stands for.
struct PlayerPicksEntries {
    QStringList ids;
    std::vector<int> players;  // [row] is the player index (1..PlayerCount) of that entry
};
PlayerPicksEntries SortedPlayerPicksEntries(const PlayerTable& players);

// The row the "Search For:" box moves to: the first entry that starts with the typed text or
// sorts after it (both trimmed and upper-cased); the last entry when none does; -1 for an empty
// list. The search never changes which entries are selected.
int PlayerPicksSearchRow(const QStringList& ids, const QString& typed);

// PrintPlayerFlags for the selected rows: [0] unused, [p] 'Y' when player p's entry is selected.
std::vector<char> PrintFlagsForRows(const PlayerPicksEntries& entries, const std::vector<int>& selectedRows,
                                    int playerCount);

}  // namespace kv
