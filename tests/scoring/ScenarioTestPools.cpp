/*
 * Builds random pools for scenario tests, drawing every choice from a caller's mt19937 so that the
 * same seed rebuilds the same pool. The progress maps to the first game left open and to the
 * number of scenarios. FillScenarioPool first resets the pool. It then names and seeds the teams,
 * places BYEs, and writes real results up to the first open game. Next it draws scoring and
 * tie-break settings, and finally gives each player picks. The small Pick, Chance and Between
 * helpers hold all the randomness.
 */
#include "ScenarioTestPools.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv::test {

namespace {

// Returns a value from 0 to n-1. n must be positive.
int Pick(std::mt19937& rng, int n) {
    return static_cast<int>(rng() % static_cast<unsigned>(n));
}
// Returns true with a probability of percent in 100. 0 never fires and 100 always does.
bool Chance(std::mt19937& rng, int percent) {
    return Pick(rng, 100) < percent;
}
// Both bounds are inclusive, so (1, 16) yields 1 to 16.
int Between(std::mt19937& rng, int lo, int hi) {
    return lo + Pick(rng, hi - lo + 1);
}

// The winner code of a game after the pool's first round when side 1 or 2 wins, from the codes of
// the games before it.
int WinnerCode(const std::array<int16_t, 64>& grid, int game, int side) {
    // From the semifinals on, codes are side indexes: side 1 gives 0 and side 2 gives 1. Earlier
    // games copy the code already written for the game that feeds that side, so the grid must be
    // filled in game order.
    if (game >= kSemifinal1) return side - 1;
    return grid[static_cast<size_t>(FeedingGame(game, side) - 1)];
}

}  // namespace

// Returns 0 for any progress outside 2 to 5.
int FirstOpenGameOfProgress(int progress) {
    switch (progress) {
        case 2:
            return 49;
        case 3:
            return 57;
        case 4:
            return 61;
        case 5:
            return 63;
        default:
            return 0;
    }
}

// The count is 2 raised to the number of open games up to game 63. From game 49 that is 15 games
// and 32768; from 57 it is 7 games and 128.
int32_t ScenarioCountOfProgress(int progress) {
    switch (progress) {
        case 2:
            return 32768;
        case 3:
            return 128;
        case 4:
            return 8;
        case 5:
            return 2;
        default:
            return 0;
    }
}

// A progress fits only if its first open game is not before the pool's own first game.
bool ProgressFitsPool(int poolSize, int progress) {
    return progress >= 2 && progress <= 5 && FirstOpenGameOfProgress(progress) >= PoolFirstGame(poolSize);
}

void FillScenarioPool(Pool& pool, const ScenarioPoolOptions& o, std::mt19937& rng) {
    // Clears everything, so nothing from an earlier fill survives into this pool.
    pool = Pool{};
    const int n = o.poolSize;
    const int firstPoolGame = PoolFirstGame(n);
    const int firstOpen = FirstOpenGameOfProgress(o.progress);
    SetupRecord& setup = pool.Setup;
    PairingsRecord& pairings = pool.Pairings;
    setup.PoolSize = static_cast<int16_t>(n);
    setup.SetupPoolSize = static_cast<int16_t>(n);

    // Teams and seeds; a few without seed, some seeds repeated.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        pairings.TeamNames[static_cast<size_t>(slot - 1)].Set("Team " + QString::number(slot));
        // 15% of slots are unseeded (0). The rest get a seed from 1 to 16, and seeds may repeat.
        pairings.TeamSeeds[static_cast<size_t>(slot - 1)] =
            static_cast<int16_t>(Chance(rng, 15) ? 0 : Between(rng, 1, 16));
    }

    // BYEs: one side of some of the pool's first-round games (never all of them).
    std::vector<bool> byeGame(static_cast<size_t>(n / 2), false);
    // Which side of each first-round pair, 0 or 1, holds the BYE.
    std::vector<int> byeSide(static_cast<size_t>(n / 2), 0);
    int byes = 0;
    if (o.byes && n >= 8) {
        // There are at most n/2-1 draws, and repeated games are skipped. The BYE count therefore
        // stays below n/2, leaving at least one real game.
        const int wanted = Between(rng, 1, n / 2 - 1);
        for (int k = 0; k < wanted; ++k) {
            const int j = Pick(rng, n / 2);
            if (byeGame[static_cast<size_t>(j)]) continue;
            byeGame[static_cast<size_t>(j)] = true;
            byeSide[static_cast<size_t>(j)] = Pick(rng, 2);
            const auto pairSlots = PoolFirstRoundSlots(n, j);
            // Alternates "BYE" and "bye " so that name matching must ignore case and trailing
            // blanks.
            pairings.TeamNames[static_cast<size_t>(pairSlots[static_cast<size_t>(byeSide[static_cast<size_t>(j)])] - 1)]
                .Set(Chance(rng, 50) ? "BYE" : "bye ");
            ++byes;
        }
    }
    // The tourney size counts only real teams.
    setup.TourneySize = static_cast<int16_t>(n - byes);

    // Real results: folded games, then the pool's games before the open ones; a first-round game
    // against a BYE is decided for the team, as the pairings window leaves it.
    auto& results = pairings.GameResults;
    results.fill(0);
    for (int g = 1; g <= kGameCount; ++g) {
        // Games from the first open one onward keep this undecided code.
        int code = UndecidedCode(g);
        if (g < firstPoolGame) {
            code = FoldedWinnerCode(g);
        } else {
            const bool firstRound = BoardRoundOfGame(g) == PoolFirstBoardRound(n);
            const int j = firstRound ? g - firstPoolGame : -1;  // index of the game in the pool's first round
            // In a game against a BYE, the other side wins. Its code is the team's position, or a
            // side index at semifinal level.
            if (firstRound && byeGame[static_cast<size_t>(j)]) {
                const auto pairSlots = PoolFirstRoundSlots(n, j);
                const int team = pairSlots[static_cast<size_t>(1 - byeSide[static_cast<size_t>(j)])];
                code = g >= kSemifinal1 ? 1 - byeSide[static_cast<size_t>(j)] : PositionOfSlot(team);
            } else if (g < firstOpen) {
                const int side = Pick(rng, 2) + 1;
                if (firstRound && g < kSemifinal1) {
                    code = PositionOfSlot(PoolFirstRoundSlots(n, j)[static_cast<size_t>(side - 1)]);
                } else {
                    // Later rounds pick one of the two feeding games' winners already written to
                    // results.
                    code = WinnerCode(results, g, side);
                }
            }
        }
        results[static_cast<size_t>(g - 1)] = static_cast<int16_t>(code);
    }
    // Cell 63 follows the 63 games. A quarter of wild pools put a value from 100 to 180 there;
    // every other pool writes 0.
    results[63] = static_cast<int16_t>(o.wild && Chance(rng, 25) ? Between(rng, 100, 180) : 0);

    // Scoring.
    setup.UseStandardScoring.SetFlag(!o.wild || Chance(rng, 85));
    setup.UseSeedScoring.SetFlag(o.wild && Chance(rng, 50));
    setup.UseUnderdogScoring.SetFlag(o.wild && Chance(rng, 50));
    setup.SeedScoringMethod = static_cast<int16_t>(Pick(rng, 6));
    setup.UnderdogMethod.Set(Chance(rng, 50) ? "R" : "S");
    setup.UnderdogSeedSource.Set(Chance(rng, 50) ? "P" : "G");
    for (int r = 0; r < 6; ++r) {
        setup.RoundPoints[static_cast<size_t>(r)] =
            static_cast<int16_t>(o.wild ? Between(rng, Chance(rng, 5) ? -3 : 0, 32) : 1 << r);
        setup.SeedPliers[static_cast<size_t>(r)] = static_cast<int16_t>(Between(rng, 0, 6));
        setup.UnderdogRoundPoints[static_cast<size_t>(r)] = static_cast<int16_t>(Between(rng, 0, 6));
    }
    setup.TieBreakersOff = static_cast<int16_t>(o.wild && Chance(rng, 20) ? 1 : 0);
    setup.TieBreakTiming = static_cast<int16_t>(Pick(rng, 2));
    for (int t = 0; t < 3; ++t) {
        // Without wild, only the first tie breaker is set, to 1.
        setup.TieBreakers[static_cast<size_t>(t)] = static_cast<int16_t>(o.wild ? Pick(rng, 10) : (t == 0 ? 1 : 0));
    }
    // Drawn once per pool. It sets GamesPlayedBefore and decides whether every player gets carried
    // values.
    const bool carried = o.wild && Chance(rng, 20);
    setup.GamesPlayedBefore = static_cast<int16_t>(carried ? Between(rng, 0, 20) : 0);

    // Players: mostly brackets that follow themselves, some copies (ties), some odd picks.
    PlayerTable& players = pool.Players;
    players.PlayerCount = o.players;
    players.ResetPlayerArrays();
    for (int p = 1; p <= o.players; ++p) {
        players.PlayerID[p].Set("Player " + QString::number(p));
        auto& picks = players.Picks[p];
        // 20% of players after the first copy an earlier player's picks, which produces ties.
        if (p > 1 && Chance(rng, 20)) {
            picks = players.Picks[Between(rng, 1, p - 1)];
        } else {
            for (int g = 1; g <= kGameCount; ++g) {
                int code = UndecidedCode(g);
                if (g < firstPoolGame) {
                    code = FoldedWinnerCode(g);
                } else if (o.wild && Chance(rng, 3)) {
                    code = Pick(rng, g >= kSemifinal1 ? 3 : 17);  // anything, undecided included
                } else {
                    const int side = Pick(rng, 2) + 1;
                    const bool firstRound = BoardRoundOfGame(g) == PoolFirstBoardRound(n);
                    if (firstRound && g < kSemifinal1) {
                        code = PositionOfSlot(PoolFirstRoundSlots(n, g - firstPoolGame)[static_cast<size_t>(side - 1)]);
                    } else if (g >= kSemifinal1) {
                        code = side - 1;
                    } else {
                        // Later picks follow the player's own earlier picks, keeping each bracket
                        // consistent.
                        code = picks[static_cast<size_t>(FeedingGame(g, side) - 1)];
                    }
                }
                picks[static_cast<size_t>(g - 1)] = static_cast<int16_t>(code);
            }
        }
        // Every player, copies included, gets its own cell-63 value from 90 to 200.
        picks[63] = static_cast<int16_t>(Between(rng, 90, 200));
        if (o.wild && Chance(rng, 30)) {
            // Within the 30% of wild players, each adjustment has a 10% chance of -1000 and is
            // otherwise -15 to 15.
            for (auto& a : players.PointAdjustments[p]) a = Chance(rng, 10) ? -1000 : Between(rng, -15, 15);
        }
        if (carried) {
            for (auto& c : players.CarriedPoints[p]) c = Between(rng, 0, 30);
            for (auto& c : players.CarriedCorrectPicks[p]) c = static_cast<int16_t>(Between(rng, 0, 20));
        }
    }
}

}  // namespace kv::test
