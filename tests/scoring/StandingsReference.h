#pragma once

#include <vector>

#include "core/Pool.h"
#include "scoring/PlayerScoring.h"
#include "scoring/ScoringTables.h"
#include "scoring/StandingsRows.h"
#include "scoring/StandingsSort.h"

namespace kv::test {

// The ordering steps of the standings exactly as first written: slow, and kept only to check
// the fast ones against. Rows are 1-based in the comments ([r - 1] is row r).

// Counting sort over every points value from the highest down, players in index order.
// totals[i] is the total of player i + 1; returns the player (0-based) of each row.
std::vector<int> ReferenceBuildOrder(const std::vector<int32_t>& totals);

// Orders each run of equal totals by selection with exchanges and writes every place.
void ReferenceSortTiedPlayers(std::vector<StandingsRow>& rows);

// The whole standings the reference way: every player scored, then the counting sort and the
// tie-run selection sort.
std::vector<StandingsRow> ReferenceRows(const Pool& pool, char standingsType);

// The configurable standings' exchange sort, key by key.
void ReferenceSortStandings(std::vector<StandingsRow>& rows, const StandingsSortKeys& keys);

}  // namespace kv::test

namespace kv::test {

// The pick underdog table filled step by step as first written.
void ReferenceFindPickUnderdogs(const ScoringSettings& settings, PickScoringTables& t);

}  // namespace kv::test

namespace kv::test {

// ScorePlayer as first written, game by game.
PlayerScore ReferenceScorePlayer(const ScoringSettings& settings, const GameScoringTables& games,
                                 const WinnerGrid& results, int playedGames, const PlayerInput& player,
                                 char standingsType, PickScoringTables* pickTables = nullptr,
                                 GamePointsTable* gamePoints = nullptr);

}  // namespace kv::test
