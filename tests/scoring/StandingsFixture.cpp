/*
 * Builds the small pools and brackets the scoring tests use. MakeFixturePool gives a pool of a
 * chosen size with every game undecided, standard scoring only and numbered team names;
 * UseFixtureBracket puts that bracket into an existing pool. SetTeam, AddPlayer and SetFlag fill
 * single fields, and ChalkCode gives the code of a game's side when the earlier games went the
 * first side's way.
 */
#include "StandingsFixture.h"

#include "core/BracketState.h"
#include "core/PoolDefaults.h"
#include "core/ScoringServices.h"

namespace kv::test {

void SetFlag(FixedText<1>& field, const char* value) {
    field.SetBytes(value);
}

Pool MakeFixturePool(int size, int tourneySize) {
    Pool pool;
    ClearPairings(pool);
    pool.Setup.PoolSize = static_cast<int16_t>(size);
    pool.Setup.SetupPoolSize = static_cast<int16_t>(size);
    // A tourney size of 0 means the pool size.
    pool.Setup.TourneySize = static_cast<int16_t>(tourneySize ? tourneySize : size);
    SetDefaultScoring(pool.Setup, 1);
    SetFlag(pool.Setup.UseStandardScoring, "Y");
    SetFlag(pool.Setup.UseSeedScoring, "N");
    SetFlag(pool.Setup.UseUnderdogScoring, "N");
    SetFlag(pool.Setup.UnderdogMethod, "R");
    SetFlag(pool.Setup.UnderdogSeedSource, "P");
    pool.Setup.SeedScoringMethod = 0;
    auto& results = pool.Pairings.GameResults;
    // Games 1 to 63 start undecided, and entry 64 starts at 0.
    for (int g = 1; g <= 63; ++g) results[g - 1] = static_cast<int16_t>(UndecidedCode(g));
    results[63] = 0;
    ResetBracketForSize(pool, size, 64, 0, size);
    for (int slot = 1; slot <= 64; ++slot)
        if (IsCompactSlot(size, slot)) SetTeam(pool, slot, ("T" + std::to_string(slot)).c_str(), 0);
    return pool;
}

void UseFixtureBracket(Pool& pool, int size) {
    const Pool fixture = MakeFixturePool(size);
    // Only the pairings and the three size fields change; players and the rest of the setup stay
    // as they are.
    pool.Pairings = fixture.Pairings;
    pool.Setup.PoolSize = static_cast<int16_t>(size);
    pool.Setup.SetupPoolSize = static_cast<int16_t>(size);
    pool.Setup.TourneySize = static_cast<int16_t>(size);
}

void SetTeam(Pool& pool, int slot, const char* name, int seed) {
    pool.Pairings.TeamNames[slot - 1].SetBytes(name);
    pool.Pairings.TeamSeeds[slot - 1] = static_cast<int16_t>(seed);
}

WinnerGrid ResultsGrid(const Pool& pool) {
    return pool.Pairings.GameResults;
}

int AddPlayer(Pool& pool, const char* id, const WinnerGrid& picks) {
    PlayerTable& players = pool.Players;
    // The count goes up before the arrays are resized, so the new row exists; rows are 1-based.
    ++players.PlayerCount;
    players.ResizePlayerArrays();
    const int row = players.PlayerCount;
    players.PlayerID[row].SetBytes(id);
    players.Picks[row] = picks;
    return row;
}

int ChalkCode(int game, int side) {
    if (game >= 61) return side - 1;
    const int feeder = FeedingGame(game, side);
    // First-round game g pairs slots 2g-1 and 2g, e.g. game 3, side 2 is slot 6.
    if (feeder == 0) return PositionOfSlot(2 * game - 2 + side);  // round 1: slots 2g-1 and 2g
    return PositionsOfGame(feeder).first;
}

}  // namespace kv::test
