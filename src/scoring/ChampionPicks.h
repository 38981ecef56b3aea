#pragma once

#include <QString>
#include <vector>

#include "core/FixedText.h"

namespace kv {

struct Pool;

// The teams picked as champion and how often, as the Champions Summary graph and report list
// them: entries 0 to ChampionCount - 1, the most-picked first and, among equal counts, the
// lower TeamSlot first.
struct ChampionPicks {
    std::vector<FixedText<20>> ChampionTeams;  // the slot's team name
    std::vector<QString> ChampionCounts;       // the count right-aligned in five characters
    std::vector<int> ChampionSlots;            // the TeamSlot (1-64)
    std::vector<int> PickCounts;               // the count as a number
    int ChampionCount = 0;
};

// One pick per player for the team of the player's champion pick (the final's side resolved
// through the player's semifinal and regional-final picks); a player whose bracket names no
// champion counts for no team. Counts from zero on every call and changes nothing.
ChampionPicks CountChampionPicks(const Pool& pool);

// The graph's point label: the team name trimmed, then the five-character count in brackets.
QString ChampionLabel(const FixedText<20>& team, const QString& count);

// The graph's chart type: 1 flat pie, 2 three-dimensional pie, 3 flat bar, 4 three-dimensional bar.
int ChampionChartType(bool bar, bool threeD);
// The preferences' choices: "B" is a bar chart (anything else a pie), "Y" the 3D look.
inline bool GraphIsBar(const QString& graphType) {
    return graphType == QLatin1String("B");
}
inline bool GraphIs3D(const QString& graph3D) {
    return graph3D == QLatin1String("Y");
}

}  // namespace kv
