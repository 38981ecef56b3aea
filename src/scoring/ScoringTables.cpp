/*
 * Precomputes the plain tables the scorers read for every player. ScoringSettings caches the
 * pool's seeds, BYE slots and per-round points taken from the rules in ScoringRules.
 * GameScoringTables holds each real game's winner seed, its still-possible seed range and its
 * underdog side. PickScoringTables describes one player's picks the same way. Results go through
 * NormalizedGrid first. InitGameResults must run before FindGameUnderdogs, which reads the ranges
 * it fills, and LoadPickSeeds must run before FindPickUnderdogs. Games are walked in increasing
 * number, so a game's two feeders are always filled before it is reached.
 */
#include "scoring/ScoringTables.h"

#include <algorithm>

#include "core/Pool.h"

namespace kv {

const GameLayout& Layout() {
    // Built once on first use as a function-local static, whose initialization C++ makes
    // thread-safe, and shared by every scorer afterwards.
    static const GameLayout layout = [] {
        GameLayout l;
        for (int g = 1; g <= kGameCount; ++g) {
            l.Region[g] = static_cast<int8_t>(RegionOfGame(g));
            l.Round[g] = static_cast<int8_t>(AbsoluteRoundOfGame(g));
            // Only games 33 to 63 have feeders. Throughout this file, side 2's feeder is taken to
            // be FirstFeeder + 1.
            l.FirstFeeder[g] = static_cast<int8_t>(g >= 33 ? FeedingGame(g, 1) : 0);
            for (int p = 0; p <= kRegionalUndecided; ++p)
                l.FeederOfPosition[g][p] =
                    static_cast<int8_t>(g >= 33 && g <= kLastRegionalGame ? FeederOfPosition(g, p) : 0);
        }
        return l;
    }();
    return layout;
}

ScoringSettings::ScoringSettings() {
    Seeds.fill(kNoSeed);
    ByeSlot.fill(false);
    Prepare();
}

void ScoringSettings::Prepare() {
    UseStandard = Setup.UseStandardScoring.Is("Y");
    UseSeed = Setup.UseSeedScoring.Is("Y");
    UseUnderdog = Setup.UseUnderdogScoring.Is("Y");
    // Two margins no real game can have tell which one the underdog method pays.
    constexpr int kPickProbe = -1000001;
    constexpr int kGameProbe = -1000002;
    // UnderdogPointsForPick hands back one of the two margins unchanged when a margin method is
    // chosen. Passing two sentinel margins therefore shows which one is paid, and any other answer
    // means round points.
    const int probe = UnderdogPointsForPick(Setup, 1, kPickProbe, kGameProbe);
    UnderdogPaysBy = probe == kPickProbe   ? UnderdogPays::PickMargin
                     : probe == kGameProbe ? UnderdogPays::GameMargin
                                           : UnderdogPays::RoundPoints;
    for (auto& row : UnderdogQualifies) row.fill(false);
    for (char game : {' ', '1', '2', '3', 'N'})
        for (char pick : {' ', '1', '2', 'N'})
            UnderdogQualifies[game & 15][pick & 15] = UnderdogPickQualifies(Setup, game, pick);
    for (int r = 1; r <= 6; ++r) {
        StandardPoints[r] = StandardPointsForPick(Setup, r);
        // Margins of 0 are passed, so under the two margin methods these entries are 0.
        UnderdogPoints[r] = UnderdogPointsForPick(Setup, r, 0, 0);
        for (int seed = 0; seed <= 64; ++seed) SeedPoints[r][seed] = SeedPointsForPick(Setup, seed, r);
    }
}

ScoringSettings ScoringSettingsFromPool(const Pool& pool) {
    ScoringSettings s;
    s.Setup = pool.Setup;
    s.PoolSize = pool.Setup.PoolSize;
    s.TourneySize = pool.Setup.TourneySize;
    s.GamesPlayedBefore = pool.Setup.GamesPlayedBefore;
    // This must run again because Setup was just replaced and the constructor prepared only the
    // defaults.
    s.Prepare();
    for (int slot = 1; slot <= kSlotCount; ++slot) s.Seeds[slot] = ScoringSeed(pool.Pairings, slot);
    // SlotOfCode returns slot 65 for an undecided code, so that slot must read as no seed.
    s.Seeds[kPlayInSlot] = kNoSeed;
    for (int region = 1; region <= kRegionCount; ++region) {
        for (int code = 0; code < kSlotsPerRegion; ++code) {
            // GetPickKind gets a copy of the region, so the loop counter cannot be changed through
            // it.
            int r = region;
            s.ByeSlot[SlotOfPosition(region, code)] = GetPickKind(pool, code, r) == PickKind::Bye;
        }
    }
    return s;
}

WinnerGrid NormalizedGrid(const WinnerGrid& codes) {
    WinnerGrid out = codes;
    // Games 1 to 60 hold regional codes, capped at kRegionalUndecided. Games 61 to 63 hold side
    // codes, capped at kSideUndecided. Entry [63], the tie-breaker, is left as it is.
    for (int g = 1; g <= kLastRegionalGame; ++g)
        if (out[g - 1] < 0 || out[g - 1] > kRegionalUndecided) out[g - 1] = kRegionalUndecided;
    for (int g = kSemifinal1; g <= kFinalGame; ++g)
        if (out[g - 1] < 0 || out[g - 1] > kSideUndecided) out[g - 1] = kSideUndecided;
    return out;
}

bool IsByeResult(const ScoringSettings& settings, int code, int region) {
    return settings.ByeSlot[SlotOfCode(code, region)];
}

namespace {

int SeedOfSlot(const ScoringSettings& s, int slot) {
    return (slot >= 1 && slot <= 65) ? s.Seeds[slot] : kNoSeed;
}

// The semifinal and final seeds follow the side codes back to the regional finals.
template <typename Seeds>
void ResolveFinalFourSeeds(const WinnerGrid& codes, Seeds& seeds) {
    // Game 61's code 0 takes game 57's winner and code 1 takes game 58's. The final's code 0 takes
    // semifinal 1's team and code 1 takes semifinal 2's. With code 1 at game 61 and code 0 at game
    // 63, both entries get game 58's seed. An undecided code leaves its entries unchanged.
    if (codes[61 - 1] == 0) {
        seeds[61] = seeds[57];
        if (codes[63 - 1] == 0) seeds[63] = seeds[57];
    } else if (codes[61 - 1] == 1) {
        seeds[61] = seeds[58];
        if (codes[63 - 1] == 0) seeds[63] = seeds[58];
    }
    if (codes[62 - 1] == 0) {
        seeds[62] = seeds[59];
        if (codes[63 - 1] == 1) seeds[63] = seeds[59];
    } else if (codes[62 - 1] == 1) {
        seeds[62] = seeds[60];
        if (codes[63 - 1] == 1) seeds[63] = seeds[60];
    }
}

}  // namespace

void InitGameResults(const ScoringSettings& settings, const WinnerGrid& results, GameScoringTables& t) {
    const GameLayout& layout = Layout();
    for (int g = 1; g <= 60; ++g) t.WinnerSeed[g] = SeedOfSlot(settings, SlotOfCode(results[g - 1], layout.Region[g]));
    // These are reset first because ResolveFinalFourSeeds leaves undecided semifinals and the
    // final untouched.
    t.WinnerSeed[61] = t.WinnerSeed[62] = t.WinnerSeed[63] = kNoSeed;
    ResolveFinalFourSeeds(results, t.WinnerSeed);

    for (int g = 1; g <= 32; ++g) {
        const int a = settings.Seeds[2 * g - 1];
        const int b = settings.Seeds[2 * g];
        const int w = t.WinnerSeed[g];
        if (w == kNoSeed) {
            // While a game is undecided, both seeds stay possible and the larger seed's side is
            // the underdog. E.g. seeds 12 and 5 give MaxSeed 12, MinSeed 5, underdog '1' and
            // margin 7.
            if (a > b) {
                t.MaxSeed[g] = a;
                t.MinSeed[g] = b;
                t.GameUnderdog[g] = '1';
                t.UnderdogMargin1[g] = a - b;
            } else if (a == b) {
                t.MaxSeed[g] = t.MinSeed[g] = a;
                t.GameUnderdog[g] = 'N';
            } else {
                t.MaxSeed[g] = b;
                t.MinSeed[g] = a;
                t.GameUnderdog[g] = '2';
                t.UnderdogMargin2[g] = b - a;
            }
        } else {
            // Once decided, the range shrinks to the winner, and there was an underdog only if the
            // winner held the larger seed.
            t.MaxSeed[g] = t.MinSeed[g] = w;
            if (a == w) {
                if (a > b) {
                    t.GameUnderdog[g] = '1';
                    t.UnderdogMargin1[g] = a - b;
                } else {
                    t.GameUnderdog[g] = 'N';
                }
            } else if (b == w) {
                if (b > a) {
                    t.GameUnderdog[g] = '2';
                    t.UnderdogMargin2[g] = b - a;
                } else {
                    t.GameUnderdog[g] = 'N';
                }
            }
        }
    }
    for (int g = 33; g <= 63; ++g) {
        const int f = layout.FirstFeeder[g];
        if (t.WinnerSeed[g] == kNoSeed) {
            // While undecided, a later game's range is the union of its two feeders' ranges.
            t.MaxSeed[g] = std::max(t.MaxSeed[f], t.MaxSeed[f + 1]);
            t.MinSeed[g] = std::min(t.MinSeed[f], t.MinSeed[f + 1]);
        } else {
            t.MaxSeed[g] = t.MinSeed[g] = t.WinnerSeed[g];
        }
    }
}

void FindGameUnderdogs(GameScoringTables& t) {
    const GameLayout& layout = Layout();
    for (int g = 33; g <= 63; ++g) {
        const int f = layout.FirstFeeder[g];
        if (t.WinnerSeed[g] == kNoSeed) {
            // A side can still yield an underdog if its largest possible seed exceeds the other
            // side's smallest, and the margin is that largest difference. E.g. ranges 1-16 and 8-9
            // give '3' with both margins 8.
            const bool side1 = t.MinSeed[f + 1] < t.MaxSeed[f];
            const bool side2 = t.MinSeed[f] < t.MaxSeed[f + 1];
            if (side1) t.UnderdogMargin1[g] = t.MaxSeed[f] - t.MinSeed[f + 1];
            if (side2) t.UnderdogMargin2[g] = t.MaxSeed[f + 1] - t.MinSeed[f];
            t.GameUnderdog[g] = side1 && side2 ? '3' : side1 ? '1' : side2 ? '2' : 'N';
        } else if (t.WinnerSeed[g] == t.WinnerSeed[f]) {
            if (t.WinnerSeed[f + 1] < t.WinnerSeed[f]) {
                t.GameUnderdog[g] = '1';
                t.UnderdogMargin1[g] = t.WinnerSeed[f] - t.WinnerSeed[f + 1];
            } else {
                t.GameUnderdog[g] = 'N';
            }
        } else {
            if (t.WinnerSeed[f] < t.WinnerSeed[f + 1]) {
                t.GameUnderdog[g] = '2';
                t.UnderdogMargin2[g] = t.WinnerSeed[f + 1] - t.WinnerSeed[f];
            } else {
                t.GameUnderdog[g] = 'N';
            }
        }
    }
}

GameScoringTables BuildGameScoringTables(const ScoringSettings& settings, const WinnerGrid& results) {
    GameScoringTables t;
    InitGameResults(settings, results, t);
    FindGameUnderdogs(t);
    return t;
}

void LoadPickSeeds(const ScoringSettings& settings, const WinnerGrid& picks, PickScoringTables& t) {
    const GameLayout& layout = Layout();
    for (int g = 1; g <= 60; ++g) t.PickSeed[g] = SeedOfSlot(settings, SlotOfCode(picks[g - 1], layout.Region[g]));
    ResolveFinalFourSeeds(picks, t.PickSeed);
}

void FindPickUnderdogs(const ScoringSettings& settings, PickScoringTables& t) {
    const GameLayout& layout = Layout();
    // Written without branches: every player's bracket differs, so branches here mispredict.
    for (int g = 1; g <= 32; ++g) {
        const int a = settings.Seeds[2 * g - 1];
        const int b = settings.Seeds[2 * g];
        const int pick = t.PickSeed[g];
        const bool seeded = pick != kNoSeed;
        // A seed that matches both teams counts as side 1, so equal seeds give 'N' because a > b
        // is false.
        const bool isA = seeded & (a == pick);
        const bool isB = seeded & !isA & (b == pick);
        const bool side1 = isA & (a > b);
        const bool side2 = isB & (b > a);
        // A pick matching neither team of the game leaves the entry as it was.
        const bool decided = !seeded | isA | isB;  // a pick matching neither team leaves the entry alone
        const char was = t.PickUnderdog[g];
        t.PickUnderdog[g] =
            static_cast<char>(side1 * '1' + side2 * '2' + (decided & !side1 & !side2) * 'N' + !decided * was);
        t.PickMargin[g] = side1 * (a - b) + side2 * (b - a) + (!side1 & !side2) * t.PickMargin[g];
    }
    for (int g = 33; g <= 63; ++g) {
        const int f = layout.FirstFeeder[g];
        const int s1 = t.PickSeed[f];
        const int s2 = t.PickSeed[f + 1];
        const int pick = t.PickSeed[g];
        const bool seeded = pick != kNoSeed;
        // Later rounds compare the player's own picked teams from the two feeders. Picking seed 11
        // from side 1 over a picked seed 3 from side 2 gives '1' with margin 8. Equal seeds give
        // 'N'.
        const bool side1 = seeded & (s2 < s1) & (pick == s1);
        const bool side2 = seeded & (s1 < s2) & (pick == s2);
        t.PickUnderdog[g] = static_cast<char>(side1 * '1' + side2 * '2' + (!side1 & !side2) * 'N');
        t.PickMargin[g] = side1 * (s1 - s2) + side2 * (s2 - s1) + (!side1 & !side2) * t.PickMargin[g];
    }
}

void MarkEliminatedPicks(int pick, int game, PickScoringTables& t) {
    MarkEliminatedPicks(Layout(), pick, game, t);
}

void MarkEliminatedPicks(const GameLayout& layout, int pick, int game, PickScoringTables& t) {
    int feeder = 0;
    if (game >= 33 && game <= kLastRegionalGame) {
        // The feeder is the game the picked team came from. Regional games use FeederOfPosition.
        // The semifinals use games 57/58 or 59/60 by side code 0 or 1. For the final, side 1 means
        // game 61 and any other value means game 62.
        feeder = (pick >= 0 && pick <= kRegionalUndecided) ? layout.FeederOfPosition[game][pick] : 0;
    } else if (game == kSemifinal1) {
        feeder = pick == 0 ? 57 : pick == 1 ? 58 : 0;
    } else if (game == kSemifinal2) {
        feeder = pick == 0 ? 59 : pick == 1 ? 60 : 0;
    } else if (game == kFinalGame) {
        feeder = pick == 1 ? kSemifinal1 : kSemifinal2;
    }
    // Only 'Y' is carried forward and nothing is cleared. For the mark to pass through several
    // rounds, each feeder must be handled before the games it feeds.
    if (feeder != 0 && t.PickAlive[feeder] == 'Y') t.PickAlive[game] = 'Y';
}

}  // namespace kv
