#pragma once

#include <QString>
#include <array>

namespace kv {

struct Pool;
struct PairingsRecord;

// How the players' picks spread over the teams (the Tournament Summary's rows): row k (slot k)
// holds the team name and, per round 1-6 of the 64-team numbering, how many players picked the
// team to win its game of that round (round 5: to reach the final, round 6: champion).
struct PickDistribution {
    std::array<QString, 64> DistributionTeams;                // [k - 1]: 20 characters
    std::array<std::array<int, 64>, 6> RoundPickCounts{};     // [round - 1][slot - 1]
    int Count(int round, int slot) const {
        return RoundPickCounts[static_cast<std::size_t>(round - 1)][static_cast<std::size_t>(slot - 1)];
    }
};

// Counts every player of the pool (games 1-63, whatever the pool's size) from zero. Team names
// are looked up without touching any lookup counter. An undecided pick counts nothing; a
// semifinal side whose regional final is undecided counts nothing either.
PickDistribution CountPickDistribution(const Pool& pool);

// The teams' three-character short names by region: [region - 1][position] for positions 0-15,
// padded to 20; entry 16 (an undecided pick) is empty.
using RegionTeamList = std::array<std::array<QString, 17>, 4>;
RegionTeamList LoadRegionTeams(const PairingsRecord& pairings);

// One player's picks traced to short names, for the Player Summary's export records.
struct TracedPlayer {
    std::array<QString, 63> TracedPicks;  // [g - 1]: three characters, blanks for no pick
    QString TracedPlayerID;               // without trailing blanks
    QString TracedTieBreaker;             // the guess as a plain number, "0" when no tie breaker asks for it
};
// player: the player's row in the player table (1 to PlayerCount).
TracedPlayer TracePlayerPicks(const Pool& pool, const RegionTeamList& regionTeams, int player);

}  // namespace kv
