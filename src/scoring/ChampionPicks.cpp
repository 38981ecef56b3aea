/*
 * Tallies every player's final-game pick by resolving it to a team slot, then orders the slots by
 * descending count and fills parallel lists of team name, padded count, slot and count for each
 * slot picked at least once. The two small helpers format a chart point label and turn the bar and
 * 3D choices into a chart type number.
 */
#include "scoring/ChampionPicks.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Pool.h"

namespace kv {

ChampionPicks CountChampionPicks(const Pool& pool) {
    std::array<int, kSlotCount> counts{};
    // Only rows 1 to the smaller of PlayerCount and the table's row count are read.
    const int players = std::min(pool.Players.PlayerCount, pool.Players.Rows());
    for (int p = 1; p <= players; ++p) {
        const int code = pool.Players.Picks[p][kFinalGame - 1];
        const int slotIndex = SlotOfPick(pool, code, kAreaPicksFinal, p);
        // Any slot index outside 0 to kSlotCount - 1 counts for no team.
        if (slotIndex >= 0 && slotIndex < kSlotCount) ++counts[static_cast<size_t>(slotIndex)];
    }
    std::array<int, kSlotCount> order{};
    std::iota(order.begin(), order.end(), 0);
    // Stable on slot order, so equal counts keep the lower slot first.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)]; });
    ChampionPicks out;
    for (int index : order) {
        const int n = counts[static_cast<size_t>(index)];
        // The order is descending, so the first zero ends the list: every slot after it is zero
        // too.
        if (n == 0) break;
        out.ChampionTeams.push_back(pool.Pairings.TeamNames[static_cast<size_t>(index)]);
        out.ChampionCounts.push_back(QString::number(n).rightJustified(5, QLatin1Char(' ')));
        out.ChampionSlots.push_back(index + 1);
        out.PickCounts.push_back(n);
    }
    out.ChampionCount = static_cast<int>(out.ChampionTeams.size());
    return out;
}

QString ChampionLabel(const FixedText<20>& team, const QString& count) {
    return team.Trimmed() + QLatin1Char('(') + count + QLatin1Char(')');
}

int ChampionChartType(bool bar, bool threeD) {
    // For example, bar with 3D gives 3 + 1 = 4, and a flat pie gives 1 + 0 = 1.
    return (bar ? 3 : 1) + (threeD ? 1 : 0);
}

}  // namespace kv
