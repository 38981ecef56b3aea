/*
 * Builds the "Select Players To Print" list in case-insensitive ID order, maps the "Search For:"
 * text to a row, and turns the selected rows back into per-player print flags. The entries'
 * players vector links these steps: rows index it, and its values are 1-based player indices.
 */
#include "output/PlayerPicksChoice.h"

#include <algorithm>
#include <numeric>

#include "core/PlayerTable.h"

namespace kv {

PlayerPicksEntries SortedPlayerPicksEntries(const PlayerTable& players) {
    const int count = players.PlayerCount;
    std::vector<QString> keys(static_cast<std::size_t>(count));
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int p = 1; p <= count; ++p) keys[static_cast<std::size_t>(p - 1)] = players.PlayerID[p].Text();
    // order starts as 1..count, so stable_sort leaves equal IDs in player order; e.g. IDs "bob",
    // "Al", "BOB" for players 1..3 sort to order 2, 1, 3.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(keys[static_cast<std::size_t>(a - 1)], keys[static_cast<std::size_t>(b - 1)],
                                Qt::CaseInsensitive) < 0;
    });
    PlayerPicksEntries entries;
    entries.ids.reserve(count);
    for (int p : order) entries.ids << keys[static_cast<std::size_t>(p - 1)];
    entries.players = std::move(order);
    return entries;
}

int PlayerPicksSearchRow(const QStringList& ids, const QString& typed) {
    if (ids.isEmpty()) return -1;
    const QString wanted = typed.trimmed().toUpper();
    for (qsizetype row = 0; row < ids.size(); ++row)
        if (ids[row].trimmed().toUpper() >= wanted) return static_cast<int>(row);
    return static_cast<int>(ids.size() - 1);
}

std::vector<char> PrintFlagsForRows(const PlayerPicksEntries& entries, const std::vector<int>& selectedRows,
                                    int playerCount) {
    // Slot 0 is never set, and a negative count still yields that one slot, all 'N'.
    std::vector<char> flags(static_cast<std::size_t>(std::max(playerCount, 0)) + 1, 'N');
    for (int row : selectedRows) {
        // Rows outside the entries are skipped, so stale or bogus selections cannot index past
        // players.
        if (row < 0 || row >= static_cast<int>(entries.players.size())) continue;
        const int player = entries.players[static_cast<std::size_t>(row)];
        if (player >= 1 && player <= playerCount) flags[static_cast<std::size_t>(player)] = 'Y';
    }
    return flags;
}

}  // namespace kv
