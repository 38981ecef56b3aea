#include "scoring/BlockScorer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/BracketCodes.h"
#include "core/PlayerTable.h"
#include "scoring/ScoringRules.h"
#include "scoring/VectorLoops.h"

namespace kv {

namespace {

constexpr int B = BlockScorer::kBlock;
// One value per player of the block.
using Lane = std::array<int32_t, B>;

// The slot index of a final-four pick that names no team: its seed counts as 0.
constexpr int kNoSlot = 0;

// All ones when the condition holds: the loops select with masks rather than branches.
inline int32_t Mask(bool on) {
    return -static_cast<int32_t>(on);
}

}  // namespace

// What one calculation's settings and results make of each game, indexed by GameNumber 1..63.
struct BlockScorer::Tables {
    std::array<int32_t, 64> result{};    // normalized
    std::array<int32_t, 64> round{};     // absolute round
    std::array<int32_t, 64> slotBase{};  // games 1..60: the slot of code 0 in the game's region
    std::array<int32_t, 64> feeder{};    // games 33..63: the game feeding side 1 (side 2 is the next)
    // Games 33..60: the positions that reach the game through its first feeder are [lo, mid),
    // through its second [mid, hi).
    std::array<int32_t, 64> lo{}, mid{}, hi{};
    std::array<int32_t, 64> byeGame{};  // games 1..60: decided by a BYE (earns nothing, leads on)
    // A right pick on the underdog side 1 or 2 earns underdog points; the real game's margins.
    std::array<int32_t, 64> qualifies1{}, qualifies2{};
    std::array<int32_t, 64> gameMargin1{}, gameMargin2{};
    std::array<int32_t, 66> seedOfSlot{};                     // [kNoSlot] 0, [1..65] the slot's seed
    std::array<std::array<int32_t, 66>, 7> seedPoints{};      // [round][slot index]
    std::array<int32_t, 7> standard{}, underdog{}, inPool{};  // per round
    std::array<int32_t, 33> firstSeed{}, secondSeed{};        // games 1..32: the seeds of its teams
    bool useSeed = false, useUnderdog = false;
    ScoringSettings::UnderdogPays underdogPays = ScoringSettings::UnderdogPays::RoundPoints;
    int lacking = 0;        // rounds before the pool's first, whose correct picks are carried
    bool knownSize = true;  // the pick percentage counts rounds 1-5
    int played = 0;
    char standingsType = 'C';
};

// The block's players, one lane each.
struct BlockScorer::Columns {
    std::array<Lane, 64> pick{};  // normalized picks
    std::array<Lane, 64> slot{};  // the picked team's slot index (seed and underdog scoring)
    std::array<Lane, 64> seed{};  // its seed (underdog scoring)
    std::array<Lane, 64> alive{};
    std::array<Lane, 64> seedIfRight{}, underdogIfRight{};
    Lane standard{}, seed_{}, underdog{}, possibleStandard{}, possibleSeed{}, possibleUnderdog{};
    std::array<Lane, 7> roundPicks{};
};

namespace {

using Tables = BlockScorer::Tables;
using Columns = BlockScorer::Columns;

// The helpers below are inlined into ScoreColumns, so that they are built for the vector units
// it is built for.
#if defined(__GNUC__)
#define KV_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define KV_ALWAYS_INLINE inline
#endif

// The loops over a block's lanes take each column as a separate restricted pointer, so that the
// compiler needs no overlap checks before it runs them on vectors.
using In = const int32_t* __restrict;
using Out = int32_t* __restrict;

// sum += value & on, for each lane.
KV_ALWAYS_INLINE void AddMasked(Out sum, In value, In on) {
    for (int i = 0; i < B; ++i) sum[i] += value[i] & on[i];
}
KV_ALWAYS_INLINE void AddMasked(Out sum, int32_t value, In on) {
    for (int i = 0; i < B; ++i) sum[i] += value & on[i];
}

// Points of a right pick of game g in round r for the lanes in `on` (a mask). Extras: seed or
// underdog points are scored.
template <bool Extras>
KV_ALWAYS_INLINE void AddPoints(const Tables& t, Columns& c, int g, int r, const Lane& on, Lane& standard, Lane& seed,
                                Lane& underdog) {
    AddMasked(standard.data(), t.standard[r], on.data());
    if constexpr (Extras) {
        AddMasked(seed.data(), c.seedIfRight[g].data(), on.data());
        AddMasked(underdog.data(), c.underdogIfRight[g].data(), on.data());
    }
}

// Alive when the picked position came through a feeder whose pick is alive: positions [lo, mid)
// through the first feeder, [mid, hi) through the second.
KV_ALWAYS_INLINE void Arriving(In pick, In first, In second, Out alive, int32_t lo, int32_t mid, int32_t hi) {
    for (int i = 0; i < B; ++i) {
        const int32_t p = pick[i];
        alive[i] = (Mask(p >= lo) & Mask(p < mid) & first[i]) | (Mask(p >= mid) & Mask(p < hi) & second[i]);
    }
}
KV_ALWAYS_INLINE void ArrivingPicks(const Tables& t, Columns& c, int g) {
    const int f = t.feeder[g];
    Arriving(c.pick[g].data(), c.alive[f].data(), c.alive[f + 1].data(), c.alive[g].data(), t.lo[g], t.mid[g], t.hi[g]);
}

// A first-round pick lives while its game is open when it names a team.
KV_ALWAYS_INLINE void Picked(In pick, Out alive) {
    for (int i = 0; i < B; ++i) alive[i] = pick[i] != kRegionalUndecided;
}

// alive = (pick == value), and `on` as its mask.
KV_ALWAYS_INLINE void RightPicks(In pick, int32_t value, Out alive, Out on) {
    for (int i = 0; i < B; ++i) {
        const int32_t right = pick[i] == value;
        alive[i] = right;
        on[i] = -right;
    }
}

// Lanes whose pick is `side`, among those in `on`.
KV_ALWAYS_INLINE void PickedSide(In pick, int32_t side, In on, Out out) {
    for (int i = 0; i < B; ++i) out[i] = on[i] & Mask(pick[i] == side);
}

// alive |= on & other (alive and other 0 or 1, on a mask).
KV_ALWAYS_INLINE void OrAlive(Out alive, In on, In other) {
    for (int i = 0; i < B; ++i) alive[i] |= on[i] & other[i];
}

KV_ALWAYS_INLINE void CountPicks(Out count, In on) {
    for (int i = 0; i < B; ++i) count[i] -= on[i];
}

// A decided game of rounds 1 to 3: its right picks (or every pick, when a BYE decided it) live,
// and the right ones that count earn.
template <bool Extras>
KV_ALWAYS_INLINE void DecidedGame(In pick, Out alive, Out roundPicks, Out standard, Out seed, Out underdog,
                                  In seedIfRight, In underdogIfRight, int32_t result, int32_t bye, int32_t inPool,
                                  int32_t points) {
    const int32_t open = Mask(bye == 0);
    for (int i = 0; i < B; ++i) {
        const int32_t right = open & Mask(pick[i] == result);
        alive[i] = (bye | right) & 1;
        const int32_t counts = right & inPool;
        roundPicks[i] -= counts;
        standard[i] += points & counts;
        if constexpr (Extras) {
            seed[i] += seedIfRight[i] & counts;
            underdog[i] += underdogIfRight[i] & counts;
        }
    }
}

// Before a round's possible points: a pick both of whose feeding picks are dead dies too.
KV_ALWAYS_INLINE void KeepIfFed(Out alive, In first, In second) {
    for (int i = 0; i < B; ++i) alive[i] &= first[i] | second[i];
}

template <bool Extras>
KV_ALWAYS_INLINE void PossiblePoints(In alive, Out standard, Out seed, Out underdog, In seedIfRight, In underdogIfRight,
                                     int32_t points) {
    for (int i = 0; i < B; ++i) {
        const int32_t earns = -alive[i];
        standard[i] += points & earns;
        if constexpr (Extras) {
            seed[i] += seedIfRight[i] & earns;
            underdog[i] += underdogIfRight[i] & earns;
        }
    }
}

KV_ALWAYS_INLINE void Lookup(In index, const int32_t* table, Out out) {
    for (int i = 0; i < B; ++i) out[i] = table[index[i]];
}

// The team slot of each regional pick.
KV_ALWAYS_INLINE void RegionalSlots(In pick, Out slot, int32_t base) {
    for (int i = 0; i < B; ++i) slot[i] = pick[i] == kRegionalUndecided ? kPlayInSlot : base + pick[i];
}

// The semifinal's slot: the first or the second regional champion's, or none.
KV_ALWAYS_INLINE void SideSlots(In pick, In first, In second, Out slot) {
    static_assert(kNoSlot == 0);
    for (int i = 0; i < B; ++i) slot[i] = (first[i] & Mask(pick[i] == 0)) | (second[i] & Mask(pick[i] == 1));
}

// The final's slot: through semifinal 1 for side 0, through semifinal 2 for side 1, when that
// semifinal's pick names a side.
KV_ALWAYS_INLINE void FinalSlots(In pick, In pick61, In pick62, In slot61, In slot62, Out slot) {
    for (int i = 0; i < B; ++i) {
        slot[i] =
            (slot61[i] & Mask((pick[i] == 0) & (pick61[i] < 2))) | (slot62[i] & Mask((pick[i] == 1) & (pick62[i] < 2)));
    }
}

// Underdog points of a right pick: the pick is on a game's underdog side when its seed is one
// side's and the other side's seed is lower; `first` and `second` are the sides' seeds.
KV_ALWAYS_INLINE void UnderdogPicks(In pickSeed, In first, In second, Out out, int32_t q1, int32_t q2,
                                    ScoringSettings::UnderdogPays pays, int32_t roundPoints, int32_t m1, int32_t m2) {
    for (int i = 0; i < B; ++i) {
        const int32_t pick = pickSeed[i], a = first[i], b = second[i];
        const int32_t seeded = Mask(pick != kNoSeed);
        const int32_t side1 = seeded & Mask(b < a) & Mask(pick == a);
        const int32_t side2 = seeded & Mask(a < b) & Mask(pick == b);
        int32_t amount = roundPoints;
        if (pays == ScoringSettings::UnderdogPays::PickMargin) amount = ((pick - b) & side1) | ((pick - a) & side2);
        if (pays == ScoringSettings::UnderdogPays::GameMargin) amount = (m1 & side1) | (m2 & ~side1);
        out[i] = amount & ((side1 & q1) | (side2 & q2));
    }
}

// The first round's underdog sides, against the game's two teams: a pick that is neither team's
// seed is on no side.
KV_ALWAYS_INLINE void FirstRoundUnderdogPicks(In pickSeed, Out out, int32_t a, int32_t b, int32_t q1, int32_t q2,
                                              ScoringSettings::UnderdogPays pays, int32_t roundPoints, int32_t m1,
                                              int32_t m2) {
    for (int i = 0; i < B; ++i) {
        const int32_t pick = pickSeed[i];
        const int32_t seeded = Mask(pick != kNoSeed);
        const int32_t isA = seeded & Mask(a == pick);
        const int32_t isB = seeded & ~isA & Mask(b == pick);
        const int32_t side1 = isA & Mask(a > b);
        const int32_t side2 = isB & Mask(b > a);
        int32_t amount = roundPoints;
        if (pays == ScoringSettings::UnderdogPays::PickMargin) amount = ((a - b) & side1) | ((b - a) & side2);
        if (pays == ScoringSettings::UnderdogPays::GameMargin) amount = (m1 & side1) | (m2 & ~side1);
        out[i] = amount & ((side1 & q1) | (side2 & q2));
    }
}

// The seed and underdog points each pick earns when right.
KV_ALWAYS_INLINE void PickPoints(const Tables& t, Columns& c) {
    for (int g = 1; g <= 60; ++g) RegionalSlots(c.pick[g].data(), c.slot[g].data(), t.slotBase[g]);
    // The semifinals and the final name the team through the picks of the games before them.
    SideSlots(c.pick[61].data(), c.slot[57].data(), c.slot[58].data(), c.slot[61].data());
    SideSlots(c.pick[62].data(), c.slot[59].data(), c.slot[60].data(), c.slot[62].data());
    FinalSlots(c.pick[63].data(), c.pick[61].data(), c.pick[62].data(), c.slot[61].data(), c.slot[62].data(),
               c.slot[63].data());
    for (int g = 1; g <= 63; ++g) {
        if (t.useSeed) {
            Lookup(c.slot[g].data(), t.seedPoints[t.round[g]].data(), c.seedIfRight[g].data());
        } else {
            c.seedIfRight[g].fill(0);
        }
    }
    if (!t.useUnderdog) {
        for (int g = 1; g <= 63; ++g) c.underdogIfRight[g].fill(0);
        return;
    }
    for (int g = 1; g <= 63; ++g) Lookup(c.slot[g].data(), t.seedOfSlot.data(), c.seed[g].data());
    for (int g = 1; g <= 63; ++g) {
        const int32_t q1 = Mask(t.qualifies1[g] != 0), q2 = Mask(t.qualifies2[g] != 0);
        const int32_t roundPoints = t.underdog[t.round[g]];
        if (g <= 32) {
            FirstRoundUnderdogPicks(c.seed[g].data(), c.underdogIfRight[g].data(), t.firstSeed[g], t.secondSeed[g], q1,
                                    q2, t.underdogPays, roundPoints, t.gameMargin1[g], t.gameMargin2[g]);
        } else {
            const int f = t.feeder[g];
            UnderdogPicks(c.seed[g].data(), c.seed[f].data(), c.seed[f + 1].data(), c.underdogIfRight[g].data(), q1, q2,
                          t.underdogPays, roundPoints, t.gameMargin1[g], t.gameMargin2[g]);
        }
    }
}

// A right pick of a regional final, or a regional final won through a BYE (`on`), leads on to
// the semifinal and the final.
template <bool Extras>
KV_ALWAYS_INLINE void SemifinalPath(const Tables& t, Columns& c, int semi, int semiSide, int finalSide,
                                    const Lane& on) {
    const int32_t rs = t.result[semi], r63 = t.result[63];
    Lane go, toFinal;
    PickedSide(c.pick[semi].data(), semiSide, on.data(), go.data());
    PickedSide(c.pick[63].data(), finalSide, go.data(), toFinal.data());
    if (rs == kSideUndecided) {
        OrAlive(c.alive[semi].data(), go.data(), c.alive[56 + 2 * (semi - 61) + semiSide + 1].data());
        if (r63 == kSideUndecided) OrAlive(c.alive[63].data(), toFinal.data(), c.alive[semi].data());
        return;
    }
    if (rs != semiSide) return;
    OrAlive(c.alive[semi].data(), go.data(), c.alive[56 + 2 * (semi - 61) + semiSide + 1].data());
    if (t.inPool[5]) {
        CountPicks(c.roundPicks[5].data(), go.data());
        AddPoints<Extras>(t, c, semi, 5, go, c.standard, c.seed_, c.underdog);
    }
    if (r63 == kSideUndecided) {
        OrAlive(c.alive[63].data(), toFinal.data(), c.alive[semi].data());
    } else if (r63 == finalSide) {
        OrAlive(c.alive[63].data(), toFinal.data(), c.alive[semi].data());
        CountPicks(c.roundPicks[6].data(), toFinal.data());
        AddPoints<Extras>(t, c, 63, 6, toFinal, c.standard, c.seed_, c.underdog);
    }
}

template <bool Extras>
KV_VECTOR_LOOP void ScoreColumns(const Tables& t, Columns& c) {
    for (Lane* lane : {&c.standard, &c.seed_, &c.underdog, &c.possibleStandard, &c.possibleSeed, &c.possibleUnderdog})
        lane->fill(0);
    for (Lane& lane : c.roundPicks) lane.fill(0);
    for (int g = 61; g <= 63; ++g) c.alive[g].fill(0);
    if constexpr (Extras) PickPoints(t, c);

    // Rounds 1 to 3: a decided game's right pick earns; an open game's pick lives while its team
    // can still arrive.
    for (int g = 1; g <= 56; ++g) {
        const int r = t.round[g];
        const int32_t result = t.result[g];
        if (result != kRegionalUndecided) {
            DecidedGame<Extras>(c.pick[g].data(), c.alive[g].data(), c.roundPicks[r].data(), c.standard.data(),
                                c.seed_.data(), c.underdog.data(), c.seedIfRight[g].data(), c.underdogIfRight[g].data(),
                                result, t.byeGame[g], Mask(t.inPool[r] != 0), t.standard[r]);
        } else if (r == 1) {
            Picked(c.pick[g].data(), c.alive[g].data());
        } else {
            ArrivingPicks(t, c, g);
        }
    }

    // The regional finals and the paths through the semifinals to the final.
    for (int k = 1; k <= 4; ++k) {
        const int g = 56 + k;
        const int semi = k <= 2 ? 61 : 62;
        const int semiSide = (k == 1 || k == 3) ? 0 : 1;
        const int finalSide = semi == 61 ? 0 : 1;
        const int32_t result = t.result[g];
        Lane on;
        if (result == kRegionalUndecided) {
            // While it is open, a live pick carries the picks of the same team in the later games.
            ArrivingPicks(t, c, g);
            Lane every, toSemi, toFinal;
            every.fill(-1);
            PickedSide(c.pick[semi].data(), semiSide, every.data(), toSemi.data());
            OrAlive(c.alive[semi].data(), toSemi.data(), c.alive[g].data());
            PickedSide(c.pick[63].data(), finalSide, toSemi.data(), toFinal.data());
            OrAlive(c.alive[63].data(), toFinal.data(), c.alive[semi].data());
            continue;
        }
        if (t.byeGame[g]) {
            c.alive[g].fill(1);
            on.fill(-1);
        } else {
            RightPicks(c.pick[g].data(), result, c.alive[g].data(), on.data());
            if (t.inPool[4]) {
                CountPicks(c.roundPicks[4].data(), on.data());
                AddPoints<Extras>(t, c, g, 4, on, c.standard, c.seed_, c.underdog);
            }
        }
        SemifinalPath<Extras>(t, c, semi, semiSide, finalSide, on);
    }

    // Possible points: every live pick, round by round; before each round, a pick both of whose
    // feeding picks are dead dies too.
    static constexpr int kFirst[8] = {0, 1, 33, 49, 57, 61, 63, 64};
    for (int r = 1; r <= 6; ++r) {
        for (int g = kFirst[r]; g < kFirst[r + 1]; ++g) {
            if (r > 1) {
                const int f = t.feeder[g];
                KeepIfFed(c.alive[g].data(), c.alive[f].data(), c.alive[f + 1].data());
            }
            if (t.inPool[r] == 0 || (r < 5 && t.byeGame[g] != 0)) continue;
            PossiblePoints<Extras>(c.alive[g].data(), c.possibleStandard.data(), c.possibleSeed.data(),
                                   c.possibleUnderdog.data(), c.seedIfRight[g].data(), c.underdogIfRight[g].data(),
                                   t.standard[r]);
        }
    }
}

}  // namespace

BlockScorer::BlockScorer() : tables_(std::make_unique<Tables>()), columns_(std::make_unique<Columns>()) {}
BlockScorer::~BlockScorer() = default;

bool BlockScorer::Prepare(const ScoringSettings& s, const GameScoringTables& games, const WinnerGrid& results,
                          int playedGames, char standingsType) {
    Tables& t = *tables_;
    const GameLayout& layout = Layout();
    t.useSeed = s.UseSeed;
    t.useUnderdog = s.UseUnderdog;
    t.underdogPays = s.UnderdogPaysBy;
    t.played = playedGames;
    t.standingsType = standingsType;
    t.knownSize = IsValidPoolSize(s.PoolSize);
    switch (s.PoolSize) {
        case 32:
            t.lacking = 1;
            break;
        case 16:
            t.lacking = 2;
            break;
        case 8:
            t.lacking = 3;
            break;
        case 4:
            t.lacking = 4;
            break;
        case 2:
            t.lacking = 5;
            break;
        default:
            t.lacking = 0;
            break;
    }
    const std::array<bool, 7> inPool = {
        false, s.PoolSize == 64, s.PoolSize >= 32, s.PoolSize >= 16, s.PoolSize >= 8, s.PoolSize >= 4, true};
    for (int r = 1; r <= 6; ++r) {
        t.inPool[r] = inPool[r];
        t.standard[r] = s.UseStandard ? s.StandardPoints[r] : 0;
        t.underdog[r] = s.UnderdogPoints[r];
    }
    t.seedOfSlot[kNoSlot] = 0;
    for (int slot = 1; slot <= kPlayInSlot; ++slot) t.seedOfSlot[slot] = s.Seeds[slot];
    for (int r = 1; r <= 6; ++r) {
        for (int slot = 0; slot <= kPlayInSlot; ++slot) {
            const int seed = t.seedOfSlot[slot];
            t.seedPoints[r][slot] = seed >= 0 && seed <= 64 ? s.SeedPoints[r][seed]
                                    : seed != kNoSeed       ? SeedPointsForPick(s.Setup, seed, r)
                                                            : 0;
        }
    }
    for (int g = 1; g <= 32; ++g) {
        t.firstSeed[g] = s.Seeds[2 * g - 1];
        t.secondSeed[g] = s.Seeds[2 * g];
    }
    for (int g = 1; g <= 63; ++g) {
        t.result[g] = results[g - 1];
        t.round[g] = layout.Round[g];
        t.feeder[g] = layout.FirstFeeder[g];
        const char underdog = games.GameUnderdog[g];
        t.qualifies1[g] = s.UnderdogQualifies[underdog & 15]['1' & 15];
        t.qualifies2[g] = s.UnderdogQualifies[underdog & 15]['2' & 15];
        t.gameMargin1[g] = games.UnderdogMargin1[g];
        t.gameMargin2[g] = games.UnderdogMargin2[g];
        t.byeGame[g] = 0;
        if (g > 60) continue;
        t.slotBase[g] = kSlotsPerRegion * (layout.Region[g] - 1) + 1;
        const int round = layout.Round[g];
        const bool byeTest = round == 1 || (round == 2 && s.PoolSize <= 32) || (round == 3 && s.PoolSize <= 16) ||
                             (round == 4 && s.PoolSize <= 8);
        t.byeGame[g] =
            results[g - 1] != kRegionalUndecided && byeTest && IsByeResult(s, results[g - 1], layout.Region[g]);
        if (g < 33) continue;
        // The positions of each feeder are one run of codes.
        const int f = layout.FirstFeeder[g];
        t.lo[g] = t.mid[g] = t.hi[g] = 0;
        bool first = true;
        for (int p = 0; p < kRegionalUndecided; ++p) {
            const int through = layout.FeederOfPosition[g][p];
            if (through == 0) continue;
            if (first) t.lo[g] = p;
            first = false;
            if (through == f) t.mid[g] = p + 1;
            t.hi[g] = p + 1;
        }
    }

    // Every sum of a kind adds at most one amount per game.
    int64_t most = 0;
    for (int r = 1; r <= 6; ++r) {
        most = std::max<int64_t>(most, std::abs(int64_t{t.standard[r]}));
        most = std::max<int64_t>(most, std::abs(int64_t{t.underdog[r]}));
        for (int32_t v : t.seedPoints[r]) most = std::max<int64_t>(most, std::abs(int64_t{v}));
    }
    int64_t lowSeed = 0, highSeed = 0;
    for (int32_t v : t.seedOfSlot) {
        lowSeed = std::min<int64_t>(lowSeed, v);
        highSeed = std::max<int64_t>(highSeed, v);
    }
    most = std::max(most, highSeed - lowSeed);
    for (int g = 1; g <= 63; ++g) {
        most = std::max<int64_t>(most, std::abs(int64_t{t.gameMargin1[g]}));
        most = std::max<int64_t>(most, std::abs(int64_t{t.gameMargin2[g]}));
    }
    return most * 64 < (int64_t{1} << 30);
}

void BlockScorer::ScoreBlock(const PlayerTable& players, int first, int last, PlayerScore* out) {
    const Tables& t = *tables_;
    Columns& c = *columns_;
    const int count = last - first + 1;
    for (int i = 0; i < B; ++i) {
        if (i >= count) {
            for (int g = 1; g <= 60; ++g) c.pick[g][i] = kRegionalUndecided;
            for (int g = 61; g <= 63; ++g) c.pick[g][i] = kSideUndecided;
            continue;
        }
        const auto& picks = players.Picks[first + i];
        for (int g = 1; g <= 60; ++g) {
            const int v = picks[g - 1];
            c.pick[g][i] = v < 0 || v > kRegionalUndecided ? kRegionalUndecided : v;
        }
        for (int g = 61; g <= 63; ++g) {
            const int v = picks[g - 1];
            c.pick[g][i] = v < 0 || v > kSideUndecided ? kSideUndecided : v;
        }
    }
    if (t.useSeed || t.useUnderdog) {
        ScoreColumns<true>(t, c);
    } else {
        ScoreColumns<false>(t, c);
    }

    for (int i = 0; i < count; ++i) {
        const int row = first + i;
        const auto& adj = players.PointAdjustments[row];
        const auto& car = players.CarriedPoints[row];
        PlayerScore& s = out[i];
        s.StandardPoints = ClampTotal(int64_t{c.standard[i]} + adj[0] + car[0]);
        s.SeedPoints = ClampTotal(int64_t{c.seed_[i]} + adj[1] + car[1]);
        s.UnderdogPoints = ClampTotal(int64_t{c.underdog[i]} + adj[2] + car[2]);
        s.TotalPoints = ClampTotal(int64_t{s.StandardPoints} + s.SeedPoints + s.UnderdogPoints);
        s.PossibleStandardPoints = ClampTotal(int64_t{c.possibleStandard[i]} + adj[0] + car[0]);
        s.PossibleSeedPoints = ClampTotal(int64_t{c.possibleSeed[i]} + adj[1] + car[1]);
        s.PossibleUnderdogPoints = ClampTotal(int64_t{c.possibleUnderdog[i]} + adj[2] + car[2]);
        s.PossiblePoints =
            ClampTotal(int64_t{s.PossibleStandardPoints} + s.PossibleSeedPoints + s.PossibleUnderdogPoints);
        if (t.standingsType == 'P') std::swap(s.TotalPoints, s.PossiblePoints);
        s.RoundPicks[0] = 0;
        for (int r = 1; r <= 6; ++r) s.RoundPicks[r] = static_cast<int16_t>(c.roundPicks[r][i]);
        if (t.result[63] == kSideUndecided) s.RoundPicks[6] = c.alive[63][i] ? 2 : 0;
        const auto& carried = players.CarriedCorrectPicks[row];
        for (int r = 1; r <= t.lacking; ++r) s.RoundPicks[r] = carried[r - 1];
        int correct = 0;
        if (t.knownSize)
            for (int r = 1; r <= 5; ++r) correct += s.RoundPicks[r];
        if (s.RoundPicks[6] == 1) ++correct;
        s.PickPercentage = t.played == 0 ? 0.0f : static_cast<float>(double(correct) / double(t.played));
    }
}

}  // namespace kv
