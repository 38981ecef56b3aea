#include "scoring/ScenarioEngine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/BracketCodes.h"
#include "scoring/VectorLoops.h"
#include "scoring/Workers.h"

namespace kv {

namespace {

constexpr int kFirstScenarioGame = 49;  // bit (game - 49) of the pass and counted masks

uint32_t GameBit(int game) {
    return 1u << (game - kFirstScenarioGame);
}

int32_t ClampTotal(int64_t v) {
    if (v < 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

// The packed walk keeps the passed regional finals and semifinals (games 57-62) in its low bits.
constexpr int kPassBits = 6;
uint32_t PassBit(int game) {
    return game >= 57 && game <= 62 ? 1u << (game - 57) : 0u;
}
// A pick that is no decided code, and a winner code that no pick matches.
constexpr uint32_t kNoPick = 255;
constexpr uint32_t kNoCode = 254;
// Underdog points by the real game's margin are a seed difference.
constexpr int64_t kMaxGameMargin = int64_t{1} << 17;

int BitWidth(uint64_t v) {
    return static_cast<int>(std::bit_width(v));
}

enum class GameKind { Round3, RegionalFinal, Semifinal, Final };

GameKind KindOfGame(int game) {
    if (game <= 56) return GameKind::Round3;
    if (game <= 60) return GameKind::RegionalFinal;
    if (game <= 62) return GameKind::Semifinal;
    return GameKind::Final;
}

// A player's running sums along the walk: points per kind of the games fixed so far and the
// games passed and counted (bits game - 49). P is 32 bits whenever no sum can leave that range,
// which halves the memory every scenario reads.
template <typename P>
struct Running {
    P points[3];
    uint16_t pass;
    uint16_t counted;
};

struct PlaceFoldHot {
    int32_t bestState = INT32_MAX;
    int32_t bestPoints = 0;
    int32_t worstState = -1;
    int32_t worstPoints = 0;
};
struct PlaceFoldCold {
    int32_t bestScenario = -1;
    int32_t bestCount = 0;
    std::array<int32_t, 8> firstBest{};
};

// What one game's outcome means for every player.
template <typename P>
struct LevelParams {
    int code = -1;  // the winner code; -1 when undecided (no pick can match it)
    bool bye = false;
    bool inPool = false;
    P standard = 0;
    uint32_t bit = 0;
    uint32_t feedBase = 0;  // semifinals: the bit of the first regional final feeding them
    bool qualifies1 = false, qualifies2 = false;
    P amount1 = 0, amount2 = 0;
    bool amountFromPick = false;
};

template <typename P>
LevelParams<P> ParamsOf(const ScenarioEngineInput& in, int level, const ScenarioGrid& results) {
    LevelParams<P> lp;
    const int game = in.firstGame + level;
    const int code = results[static_cast<size_t>(game - 1)];
    lp.code = IsDecidedCode(game, code) ? code : -1;
    lp.bye = lp.code >= 0 && lp.code < 16 && in.byeResult[static_cast<size_t>(level)][static_cast<size_t>(lp.code)];
    lp.inPool = in.inPool[static_cast<size_t>(level)];
    lp.standard = static_cast<P>(in.standardPoints[static_cast<size_t>(level)]);
    lp.bit = GameBit(game);
    lp.feedBase = (game == 61 || game == 62) ? GameBit(57 + 2 * (game - 61)) : 0;
    if (in.useUnderdogScoring && in.gameUnderdog && lp.code >= 0) {
        const GameUnderdogInfo info = in.gameUnderdog(results, game);
        lp.qualifies1 = info.gameUnderdog != 'N' && (info.gameUnderdog == '1' || info.gameUnderdog == '3');
        lp.qualifies2 = info.gameUnderdog != 'N' && (info.gameUnderdog == '2' || info.gameUnderdog == '3');
        switch (in.underdogAmount) {
            case ScenarioEngineInput::UnderdogAmount::RoundPoints:
                lp.amount1 = lp.amount2 = static_cast<P>(in.underdogRoundPoints[static_cast<size_t>(level)]);
                break;
            case ScenarioEngineInput::UnderdogAmount::PickMargin:
                lp.amountFromPick = true;
                break;
            case ScenarioEngineInput::UnderdogAmount::GameMargin:
                lp.amount1 = static_cast<P>(info.margin1);
                lp.amount2 = static_cast<P>(info.margin2);
                break;
        }
    }
    return lp;
}

// Where a tie-break value comes from, and the table of its dense ranks.
struct TieBreakSlot {
    int code = 0;
    uint32_t mask = 0;           // open games (bits game - 49) whose right counted picks add one
    int variants = 1;            // values of the scenario-dependent part: 0 .. variants - 1
    int bits = 0;                // bits of the dense rank
    std::vector<uint32_t> rank;  // [player * variants + v]
};

// Everything shared by the workers, computed once.
class Prepared {
public:
    explicit Prepared(const ScenarioEngineInput& in) : in_(in) {
        m = OpenGameCount(in.firstGame);
        n = static_cast<int>(in.players.size());
        for (int j = 0; j < m; ++j) kind[j] = KindOfGame(in.firstGame + j);
        // Per-game player columns, so that one level walks memory in order.
        picks.assign(static_cast<size_t>(m) * n, 0);
        seedPoints.assign(static_cast<size_t>(m) * n, 0);
        pickUnderdog.assign(static_cast<size_t>(m) * n, 0);
        pickMargin.assign(static_cast<size_t>(m) * n, 0);
        for (int p = 0; p < n; ++p) {
            const ScenarioPlayer& pl = in.players[static_cast<size_t>(p)];
            for (int j = 0; j < m; ++j) {
                const size_t at = static_cast<size_t>(j) * n + p;
                picks[at] = pl.picks[static_cast<size_t>(j)];
                seedPoints[at] = pl.seedPoints[static_cast<size_t>(j)];
                pickUnderdog[at] = pl.pickUnderdog[static_cast<size_t>(j)];
                pickMargin[at] = pl.pickMargin[static_cast<size_t>(j)];
            }
        }
        // Masks of the counted games of each round among the open games.
        for (int j = 0; j < m; ++j) {
            const int g = in.firstGame + j;
            const int round = g <= 56 ? 3 : g <= 60 ? 4 : g <= 62 ? 5 : 6;
            roundMask[round] |= GameBit(g);
        }
        for (int r = 1; r <= 5; ++r) {
            if (in.knownPoolSize && in.countedRounds[static_cast<size_t>(r)])
                percentMask |= roundMask[static_cast<size_t>(r)];
        }
        BuildTieBreakSlots();
        narrow = FitsIn32Bits();
        extras = in.useUnderdogScoring;
        for (int64_t v : seedPoints) extras = extras || v != 0;
        compactKeys = BitWidth(static_cast<uint64_t>(MaxTotalBound())) + tieBits <= 32;
        if (in.forcedPath != 0) narrow = compactKeys = false;
        seedPoints32.resize(seedPoints.size());
        for (size_t i = 0; i < seedPoints.size(); ++i) seedPoints32[i] = static_cast<int32_t>(seedPoints[i]);
        if (in.forcedPath == 0) BuildPackedPlan();
        anyBye = std::find(in.byeTeamSlot.begin(), in.byeTeamSlot.end(), true) != in.byeTeamSlot.end();
    }

    bool anyBye = false;
    // Whether a BYE wins `game` under `results`.
    bool ByeWins(const ScenarioGrid& results, int game) const {
        return anyBye && in_.byeTeamSlot[static_cast<size_t>(WinnerSlot(results, game))];
    }

    // The packed walk: when no clip at 0 can act and every tie-break rank grows by one with each
    // right pick it counts, a player's total, tie-break ranks and passed games are one number
    // that each right pick raises by an amount known per game (and per player for seed and
    // underdog points). The key that ranks a scenario is then that number shifted.
    struct PackedPlan {
        bool ok = false;
        bool wide = false;           // the number needs 64 bits
        bool ownSteps = false;       // seed or underdog points, or a player's dead kind: steps per player
        int totalShift = 0;          // kPassBits + tieBits
        std::vector<uint64_t> base;  // per player, before the open games
        // [level * n + p]: a decided code or kNoPick, as wide as the sums so that a game's loop
        // over the players runs on vectors.
        std::vector<uint32_t> picks;
        std::array<uint64_t, kMaxOpenGames> tieStep{};  // per open game, a right counted pick
        // With steps per player ([level * n + p]): the standard and seed points and tie step of a
        // right counted pick, shifted; the underdog side (0, 1 or 2) and pick margin.
        template <typename A>
        struct Columns {
            std::vector<A> steps, sides, margins;
        };
        Columns<uint32_t> own32;  // as wide as the numbers
        Columns<uint64_t> own64;
        template <typename A>
        const Columns<A>& Own() const {
            if constexpr (sizeof(A) == 4) {
                return own32;
            } else {
                return own64;
            }
        }
        std::array<uint64_t, kMaxOpenGames> mostPickStep{}, mostMargin{};  // per open game
    };
    PackedPlan packed;

    // The most points of kind k (0 standard, 1 seed, 2 underdog) player p can earn in the open
    // games.
    int64_t MostEarned(int p, int k) const {
        const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
        int64_t most = 0;
        for (int j = 0; j < m; ++j) {
            const size_t jj = static_cast<size_t>(j);
            if (!in_.inPool[jj]) continue;
            if (k == 0) most += std::max<int64_t>(in_.standardPoints[jj], 0);
            if (k == 1) most += std::max<int64_t>(pl.seedPoints[jj], 0);
            if (k == 2 && in_.useUnderdogScoring && (pl.pickUnderdog[jj] == '1' || pl.pickUnderdog[jj] == '2')) {
                switch (in_.underdogAmount) {
                    case ScenarioEngineInput::UnderdogAmount::RoundPoints:
                        most += std::max<int64_t>(in_.underdogRoundPoints[jj], 0);
                        break;
                    case ScenarioEngineInput::UnderdogAmount::PickMargin:
                        most += std::max<int64_t>(pl.pickMargin[jj], 0);
                        break;
                    case ScenarioEngineInput::UnderdogAmount::GameMargin:
                        most += kMaxGameMargin;
                        break;
                }
            }
        }
        return most;
    }

    // Whether the points player p earns in the open games are never negative.
    bool EarnsNoNegative(int p) const {
        const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
        for (int j = 0; j < m; ++j) {
            const size_t jj = static_cast<size_t>(j);
            if (!in_.inPool[jj]) continue;
            if (in_.standardPoints[jj] < 0 || pl.seedPoints[jj] < 0) return false;
            if (!in_.useUnderdogScoring || (pl.pickUnderdog[jj] != '1' && pl.pickUnderdog[jj] != '2')) continue;
            if (in_.underdogAmount == ScenarioEngineInput::UnderdogAmount::RoundPoints &&
                in_.underdogRoundPoints[jj] < 0)
                return false;
            if (in_.underdogAmount == ScenarioEngineInput::UnderdogAmount::PickMargin && pl.pickMargin[jj] < 0)
                return false;
        }
        return true;
    }

    void BuildPackedPlan() {
        PackedPlan& pp = packed;
        // Each slot's rank must be its rank without the open games plus the right picks it counts
        // (or, when the value does not depend on them, plus nothing).
        std::array<bool, 3> counts{};
        for (size_t t = 0; t < 3; ++t) {
            const TieBreakSlot& slot = slots[t];
            bool plusPicks = true, plusNothing = true;
            for (int p = 0; p < n; ++p) {
                const size_t at = static_cast<size_t>(p) * slot.variants;
                for (int v = 1; v < slot.variants; ++v) {
                    const uint32_t r = slot.rank[at + static_cast<size_t>(v)];
                    plusPicks = plusPicks && r == slot.rank[at] + static_cast<uint32_t>(v);
                    plusNothing = plusNothing && r == slot.rank[at];
                }
            }
            if (!plusPicks && !plusNothing) return;
            counts[t] = !plusNothing;
        }
        // The clip at 0 of each kind: a kind that stays at or below 0 whatever the open games
        // give counts 0 and earns the player nothing (dead); a kind that starts below 0 and may
        // end above it cannot be packed.
        int64_t maxTotal = 0;
        std::vector<int64_t> fixedTotal(static_cast<size_t>(n));
        std::vector<std::array<bool, 3>> dead(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) {
            const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
            if (!EarnsNoNegative(p)) return;
            int64_t total = 0, most = 0;
            for (int k = 0; k < 3; ++k) {
                const int64_t fixed = pl.fixedPoints[static_cast<size_t>(k)];
                const int64_t earned = MostEarned(p, k);
                if (fixed < 0 && fixed + earned > 0) return;
                if (fixed < 0 && earned > 0) {
                    dead[static_cast<size_t>(p)][static_cast<size_t>(k)] = true;
                    pp.ownSteps = true;
                    continue;
                }
                total += std::max<int64_t>(fixed, 0);
                most += earned;
            }
            fixedTotal[static_cast<size_t>(p)] = total;
            maxTotal = std::max(maxTotal, total + most);
        }
        if (maxTotal >= std::numeric_limits<int32_t>::max()) return;
        pp.totalShift = kPassBits + tieBits;
        // The walk compares the numbers as signed words.
        const int bits = BitWidth(static_cast<uint64_t>(maxTotal)) + pp.totalShift;
        if (bits > 63) return;
        pp.wide = bits > 31;

        // Tie-break ranks: slot 0 highest, as the general keys pack them.
        std::array<int, 3> shift{};
        shift[2] = kPassBits;
        shift[1] = kPassBits + slots[2].bits;
        shift[0] = kPassBits + slots[2].bits + slots[1].bits;
        for (int j = 0; j < m; ++j) {
            const uint32_t bit = GameBit(in_.firstGame + j);
            for (size_t t = 0; t < 3; ++t) {
                if (counts[t] && (slots[t].mask & bit) != 0)
                    pp.tieStep[static_cast<size_t>(j)] += uint64_t{1} << shift[t];
            }
        }
        pp.base.resize(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) {
            uint64_t v = static_cast<uint64_t>(fixedTotal[static_cast<size_t>(p)]) << pp.totalShift;
            for (size_t t = 0; t < 3; ++t) {
                if (slots[t].bits > 0)
                    v += uint64_t{slots[t].rank[static_cast<size_t>(p) * slots[t].variants]} << shift[t];
            }
            v |= (in_.players[static_cast<size_t>(p)].fixedPass >> (57 - kFirstScenarioGame)) & ((1u << kPassBits) - 1);
            pp.base[static_cast<size_t>(p)] = v;
        }
        pp.picks.resize(picks.size());
        for (size_t i = 0; i < picks.size(); ++i) {
            pp.picks[i] = picks[i] >= 0 && picks[i] < kRegionalUndecided ? static_cast<uint32_t>(picks[i]) : kNoPick;
        }
        pp.ownSteps = pp.ownSteps || extras;
        if (pp.ownSteps) {
            if (pp.wide) {
                FillOwnColumns(pp.own64, dead);
            } else {
                FillOwnColumns(pp.own32, dead);
            }
        }
        pp.ok = true;
    }

    template <typename Columns>
    void FillOwnColumns(Columns& own, const std::vector<std::array<bool, 3>>& dead) {
        PackedPlan& pp = packed;
        own.steps.assign(picks.size(), 0);
        own.sides.assign(picks.size(), 0);
        own.margins.assign(picks.size(), 0);
        for (int j = 0; j < m; ++j) {
            const size_t jj = static_cast<size_t>(j);
            for (int p = 0; p < n; ++p) {
                const size_t at = jj * static_cast<size_t>(n) + static_cast<size_t>(p);
                const std::array<bool, 3>& off = dead[static_cast<size_t>(p)];
                uint64_t step = 0;
                if (in_.inPool[jj]) {
                    const int64_t points = (off[0] ? 0 : in_.standardPoints[jj]) + (off[1] ? 0 : seedPoints[at]);
                    step = (static_cast<uint64_t>(points) << pp.totalShift) + pp.tieStep[jj];
                }
                const int side = off[2] ? 0 : pickUnderdog[at] == '1' ? 1 : pickUnderdog[at] == '2' ? 2 : 0;
                const uint64_t margin = static_cast<uint64_t>(std::max(pickMargin[at], 0)) << pp.totalShift;
                own.steps[at] = static_cast<typename decltype(own.steps)::value_type>(step);
                own.sides[at] = static_cast<typename decltype(own.sides)::value_type>(side);
                own.margins[at] = static_cast<typename decltype(own.margins)::value_type>(margin);
                pp.mostPickStep[jj] = std::max(pp.mostPickStep[jj], step);
                if (side != 0) pp.mostMargin[jj] = std::max(pp.mostMargin[jj], margin);
            }
        }
    }

    // The open games whose right counted picks raise the tie-break value of code `code` by one.
    uint32_t SlotMask(int code) const {
        switch (code) {
            case 2:
                return GameBit(63);
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: {
                const int round = 8 - code;
                return in_.countedRounds[static_cast<size_t>(round)] ? roundMask[static_cast<size_t>(round)] : 0;
            }
            case 8:
                return percentMask | GameBit(63);
            default:
                return 0;
        }
    }

    // Whether every running sum stays well inside 32 bits whatever the scenario.
    bool FitsIn32Bits() const {
        constexpr int64_t kLimit = int64_t{1} << 30;
        int64_t perGame = 0;
        for (int j = 0; j < m; ++j) {
            perGame = std::max<int64_t>(perGame, std::abs(in_.standardPoints[static_cast<size_t>(j)]));
            perGame = std::max<int64_t>(perGame, std::abs(in_.underdogRoundPoints[static_cast<size_t>(j)]));
        }
        perGame = std::max<int64_t>(perGame, kMaxGameMargin);
        for (int p = 0; p < n; ++p) {
            const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
            int64_t open = 0;
            for (int j = 0; j < m; ++j) {
                open += perGame + std::abs(pl.seedPoints[static_cast<size_t>(j)]) +
                        std::abs(static_cast<int64_t>(pl.pickMargin[static_cast<size_t>(j)]));
            }
            for (int64_t fixed : pl.fixedPoints) {
                if (std::abs(fixed) + open >= kLimit) return false;
            }
        }
        return true;
    }

    const ScenarioEngineInput& in_;
    int m = 0;
    int n = 0;
    std::array<GameKind, kMaxOpenGames> kind{};
    std::vector<int16_t> picks;
    std::vector<int64_t> seedPoints;
    std::vector<int32_t> seedPoints32;
    bool narrow = false;
    bool extras = true;        // seed or underdog points can be earned in the open games
    bool compactKeys = false;  // total and tie-break ranks fit 32 bits in every scenario

    // No total of any scenario can exceed this.
    int64_t MaxTotalBound() const {
        int64_t bound = 0;
        for (int p = 0; p < n; ++p) {
            const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
            int64_t total = 0;
            for (size_t k = 0; k < 3; ++k) {
                int64_t most = pl.fixedPoints[k];
                for (int j = 0; j < m; ++j) {
                    const size_t jj = static_cast<size_t>(j);
                    if (k == 0) most += std::max<int64_t>(0, in_.standardPoints[jj]);
                    if (k == 1) most += std::max<int64_t>(0, pl.seedPoints[jj]);
                    if (k == 2) {
                        most += std::max<int64_t>({0, in_.underdogRoundPoints[jj], pl.pickMargin[jj], kMaxGameMargin});
                    }
                }
                total += std::max<int64_t>(0, most);
            }
            bound = std::max(bound, total);
        }
        return std::min<int64_t>(bound, std::numeric_limits<int32_t>::max());
    }
    std::vector<char> pickUnderdog;
    std::vector<int32_t> pickMargin;
    std::array<uint32_t, 7> roundMask{};
    uint32_t percentMask = 0;  // open games whose right picks count in the pick percentage
    std::array<TieBreakSlot, 3> slots;
    int tieBits = 0;

    // The scenario-dependent part of tie-break slot s for a player's counted games.
    int Variant(const TieBreakSlot& s, uint32_t counted) const { return std::popcount(counted & s.mask); }

private:
    // The tie-break value of slot `slot` for a player whose scenario-dependent part is v.
    float TieBreakValue(int slot, int code, int player, int v) const {
        const ScenarioPlayer& pl = in_.players[static_cast<size_t>(player)];
        std::array<int16_t, 7> roundPicks = pl.fixedRoundPicks;
        int correct = 0;
        if (in_.knownPoolSize) {
            for (int r = 1; r <= 5; ++r) correct += roundPicks[static_cast<size_t>(r)];
        }
        switch (code) {
            case 2:
                roundPicks[6] = static_cast<int16_t>(v);
                break;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: {
                const size_t round = static_cast<size_t>(8 - code);
                roundPicks[round] = static_cast<int16_t>(roundPicks[round] + v);
                break;
            }
            case 8:
                correct += v;
                break;
            default:
                break;
        }
        const float percentage =
            in_.playedGames == 0
                ? 0.0f
                : static_cast<float>(static_cast<double>(correct) / static_cast<double>(in_.playedGames));
        return in_.tieBreakValues ? in_.tieBreakValues(player, roundPicks, percentage)[static_cast<size_t>(slot + 1)]
                                  : 0.0f;
    }

    void BuildTieBreakSlots() {
        for (size_t s = 0; s < 3; ++s) {
            TieBreakSlot& slot = slots[s];
            slot.code = in_.tieBreakCodes[s];
            slot.mask = SlotMask(slot.code);
            slot.variants = std::popcount(slot.mask) + 1;
            std::vector<float> values(static_cast<size_t>(n) * slot.variants);
            for (int p = 0; p < n; ++p) {
                for (int v = 0; v < slot.variants; ++v) {
                    values[static_cast<size_t>(p) * slot.variants + v] =
                        TieBreakValue(static_cast<int>(s), slot.code, p, v);
                }
            }
            std::vector<float> distinct = values;
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            slot.rank.resize(values.size());
            for (size_t i = 0; i < values.size(); ++i) {
                slot.rank[i] = static_cast<uint32_t>(std::lower_bound(distinct.begin(), distinct.end(), values[i]) -
                                                     distinct.begin());
            }
            slot.bits = distinct.empty() ? 0 : BitWidth(distinct.size() - 1);
            tieBits += slot.bits;
        }
    }
};

// The best and the worst place state that any walker of a run has met so far, per player. Each
// walker folds exactly every place at or below the best it knows and at or above the worst it
// knows, and passes over the places between; what one walker meets, the others learn at their
// next chunk, so that they pass over as much as one walker alone would.
struct SharedFolds {
    std::vector<std::atomic<int32_t>> best, worst;

    explicit SharedFolds(size_t n) : best(n), worst(n) {
        for (auto& b : best) b.store(INT32_MAX, std::memory_order_relaxed);
        for (auto& w : worst) w.store(-1, std::memory_order_relaxed);
    }
    // Only places that a walker met and folded exactly are published; a lost race keeps a place
    // that was met too, so every value stays one that some walker holds exactly.
    void Best(size_t p, int32_t state) {
        if (state < best[p].load(std::memory_order_relaxed)) best[p].store(state, std::memory_order_relaxed);
    }
    void Worst(size_t p, int32_t state) {
        if (state > worst[p].load(std::memory_order_relaxed)) worst[p].store(state, std::memory_order_relaxed);
    }
};

// One worker: walks its chunks of scenarios and folds every player's places. A walker is kept by
// its thread from run to run (ThreadWalker), so that its memory is taken once.
class WalkerBase {
public:
    virtual ~WalkerBase() = default;
    // Takes a run's players: every fold empty, nothing walked.
    virtual void Bind(const Prepared& pr) = 0;
    // Scenarios [first, last) in order; stops early when `stop` is set.
    virtual void Walk(int32_t first, int32_t last, const std::atomic<bool>& stop) = 0;
    // True when the walk met what its way of summing cannot hold (its results are then void).
    virtual bool Overflowed() const { return false; }
    // Scenarios this walker has walked or passed over in its run (read by other threads).
    int64_t Done() const { return done_.load(std::memory_order_relaxed); }

    // Folds together with other walkers: publishes the places it meets to `shared`.
    void Share(SharedFolds* shared) { shared_ = shared; }

    // Takes up what the other walkers have met (at the start of a chunk): a player whose best
    // known place is better than this walker's starts its best again at that place, not yet met
    // here (no scenario counted, points below any), so that meeting it folds as a first meeting
    // does; likewise the worst. The places beyond them are still folded exactly, and a merge
    // passes over a fold that never met its place.
    void CatchUp() {
        if (!shared_) return;
        for (size_t p = 0; p < hot_.size(); ++p) {
            PlaceFoldHot& h = hot_[p];
            const int32_t best = shared_->best[p].load(std::memory_order_relaxed);
            const int32_t worst = shared_->worst[p].load(std::memory_order_relaxed);
            bool changed = false;
            if (best < h.bestState) {
                h.bestState = best;
                h.bestPoints = INT32_MIN;
                cold_[p] = PlaceFoldCold{};
                changed = true;
            }
            if (worst > h.worstState) {
                h.worstState = worst;
                h.worstPoints = INT32_MAX;
                changed = true;
            }
            if (changed) Refolded(p);
        }
    }
    // The fold of player p (0-based) over the scenarios walked.
    ScenarioPlayerSummary Summary(int p) const {
        ScenarioPlayerSummary s;
        const PlaceFoldHot& h = hot_[static_cast<size_t>(p)];
        const PlaceFoldCold& c = cold_[static_cast<size_t>(p)];
        s.bestState = h.bestState;
        s.bestPoints = h.bestPoints;
        s.worstState = h.worstState;
        s.worstPoints = h.worstPoints;
        s.bestScenario = c.bestScenario;
        s.bestCount = c.bestCount;
        s.firstBest = c.firstBest;
        return s;
    }
    int32_t evaluated = 0;

protected:
    void BindBase(int n) {
        n_ = n;
        hot_.assign(static_cast<size_t>(n), PlaceFoldHot{});
        cold_.assign(static_cast<size_t>(n), PlaceFoldCold{});
        // As a new walker's: the rankings leave the tie-break ranks alone while there are none.
        totals_.assign(static_cast<size_t>(n), 0);
        tieRanks_.assign(static_cast<size_t>(n), 0);
        keys_.assign(static_cast<size_t>(n), 0);
        states_.assign(static_cast<size_t>(n), 0);
        evaluated = 0;
        done_.store(0, std::memory_order_relaxed);
        shared_ = nullptr;
    }
    // Player p's fold changed outside the walk.
    virtual void Refolded(size_t p) {}

    // Folds one place of player p; a new best or worst is published to the other walkers.
    void FoldShared(size_t p, int32_t state, int32_t points, int32_t scenario) {
        PlaceFoldHot& h = hot_[p];
        const int32_t best = h.bestState, worst = h.worstState;
        FoldPlace(h, cold_[p], state, points, scenario);
        if (shared_) {
            if (h.bestState < best) shared_->Best(p, h.bestState);
            if (h.worstState > worst) shared_->Worst(p, h.worstState);
        }
    }
    // Only this walker's thread writes its count; others read it.
    void AddDone(int64_t k) { done_.store(done_.load(std::memory_order_relaxed) + k, std::memory_order_relaxed); }

    // The rankings below put every player's place state into states_, from keys_ (or, when keys
    // do not pack, from totals_ then tieRanks_).

    // Whether keys spread over range + 1 values are ranked faster by counting them.
    bool CountingFits(uint64_t range) const { return range <= static_cast<uint64_t>(8) * n_ + 4096; }

    // Turns the count of each key into the place state of that key: a key's place is one plus
    // the players above it, so the state 2 x place + tied is 2 x above + 2 + tied.
    static void PlacesFromCounts(uint32_t* counts, size_t span) {
        uint32_t above = 0;
        for (size_t k = span; k-- > 0;) {
            const uint32_t c = counts[k];
            counts[k] = 2 * above + 2 + (c >= 2 ? 1u : 0u);
            above += c;
        }
    }

    // Few distinct keys: count them.
    void RankByHistogram(uint64_t minKey, size_t range) {
        const int n = n_;
        histogram_.assign(range + 1, 0);
        for (int p = 0; p < n; ++p) ++histogram_[keys_[static_cast<size_t>(p)] - minKey];
        PlacesFromCounts(histogram_.data(), range + 1);
        for (int p = 0; p < n; ++p) {
            states_[static_cast<size_t>(p)] = static_cast<int32_t>(histogram_[keys_[static_cast<size_t>(p)] - minKey]);
        }
    }

    // Many distinct keys: a radix sort of key and player together, then runs of equal keys.
    void RankBySort(uint64_t minKey, int keyBits) {
        const int n = n_;
        const int idxBits = std::max(1, BitWidth(static_cast<uint64_t>(n - 1)));
        if (keyBits + idxBits > 64) {
            RankByComparison();
            return;
        }
        sortA_.resize(static_cast<size_t>(n));
        sortB_.resize(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) {
            sortA_[static_cast<size_t>(p)] =
                ((keys_[static_cast<size_t>(p)] - minKey) << idxBits) | static_cast<uint64_t>(p);
        }
        constexpr int kDigit = 11;
        std::vector<uint32_t>& count = histogram_;
        for (int shift = idxBits; shift < idxBits + keyBits; shift += kDigit) {
            count.assign(size_t{1} << kDigit, 0);
            const uint64_t mask = (uint64_t{1} << kDigit) - 1;
            for (uint64_t v : sortA_) ++count[(v >> shift) & mask];
            uint32_t sum = 0;
            for (auto& c : count) {
                const uint32_t t = c;
                c = sum;
                sum += t;
            }
            for (uint64_t v : sortA_) sortB_[count[(v >> shift) & mask]++] = v;
            sortA_.swap(sortB_);
        }
        const uint64_t idxMask = (uint64_t{1} << idxBits) - 1;
        // Ascending order: the best key is last.
        int end = n;
        while (end > 0) {
            const uint64_t key = sortA_[static_cast<size_t>(end - 1)] >> idxBits;
            int begin = end - 1;
            while (begin > 0 && (sortA_[static_cast<size_t>(begin - 1)] >> idxBits) == key) --begin;
            const int32_t place = n - end + 1;
            const int32_t state = 2 * place + (end - begin >= 2 ? 1 : 0);
            for (int i = begin; i < end; ++i)
                states_[static_cast<size_t>(sortA_[static_cast<size_t>(i)] & idxMask)] = state;
            end = begin;
        }
    }

    // Keys too wide to pack: sort by total, then tie-break ranks.
    void RankByComparison() {
        const int n = n_;
        order_.resize(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) order_[static_cast<size_t>(p)] = p;
        auto better = [&](int a, int b) {
            if (totals_[static_cast<size_t>(a)] != totals_[static_cast<size_t>(b)])
                return totals_[static_cast<size_t>(a)] > totals_[static_cast<size_t>(b)];
            return tieRanks_[static_cast<size_t>(a)] > tieRanks_[static_cast<size_t>(b)];
        };
        auto same = [&](int a, int b) {
            return totals_[static_cast<size_t>(a)] == totals_[static_cast<size_t>(b)] &&
                   tieRanks_[static_cast<size_t>(a)] == tieRanks_[static_cast<size_t>(b)];
        };
        std::sort(order_.begin(), order_.end(), better);
        int begin = 0;
        while (begin < n) {
            int end = begin + 1;
            while (end < n && same(order_[static_cast<size_t>(begin)], order_[static_cast<size_t>(end)])) ++end;
            const int32_t state = 2 * (begin + 1) + (end - begin >= 2 ? 1 : 0);
            for (int i = begin; i < end; ++i) states_[static_cast<size_t>(order_[static_cast<size_t>(i)])] = state;
            begin = end;
        }
    }

    int n_;
    std::vector<PlaceFoldHot> hot_;
    std::vector<PlaceFoldCold> cold_;
    std::vector<int32_t> totals_;
    std::vector<uint64_t> tieRanks_;
    std::vector<uint64_t> keys_;
    std::vector<int32_t> states_;
    std::vector<uint32_t> histogram_;
    std::vector<uint64_t> sortA_, sortB_;
    std::vector<int> order_;

private:
    SharedFolds* shared_ = nullptr;
    // Starts a line of its own, apart from the other walkers' counts.
    alignas(64) std::atomic<int64_t> done_{0};
};

template <typename P>
class Walker : public WalkerBase {
public:
    using Run = Running<P>;
    void Bind(const Prepared& pr) override {
        BindBase(pr.n);
        pr_ = &pr;
        in_ = &pr.in_;
        levels_.resize(static_cast<size_t>(pr.m) + 1);
        for (auto& l : levels_) l.resize(static_cast<size_t>(pr.n));
        auto& base = levels_[0];
        for (int p = 0; p < pr.n; ++p) {
            const ScenarioPlayer& pl = in_->players[static_cast<size_t>(p)];
            base[static_cast<size_t>(p)] = Run{{static_cast<P>(pl.fixedPoints[0]), static_cast<P>(pl.fixedPoints[1]),
                                                static_cast<P>(pl.fixedPoints[2])},
                                               static_cast<uint16_t>(pl.fixedPass),
                                               0};
        }
        keys32_.resize(static_cast<size_t>(pr.n));
    }

    void Walk(int32_t first, int32_t last, const std::atomic<bool>& stop) override {
        const int m = pr_->m;
        ScenarioGrid results = in_->results;
        int validLevels = 0;  // levels of the running sums that belong to the current prefix
        int32_t prev = first;
        int32_t s = first;
        while (s < last) {
            if (stop.load(std::memory_order_relaxed)) return;
            if (s != prev) {
                const int highest = BitWidth(static_cast<uint32_t>(s ^ prev)) - 1;
                validLevels = std::min(validLevels, m - 1 - highest);
            }
            prev = s;
            bool skipped = false;
            for (int level = validLevels; level < m; ++level) {
                const int game = in_->firstGame + level;
                const int digit = (s >> (m - 1 - level)) & 1;
                results[static_cast<size_t>(game - 1)] = static_cast<int16_t>(ScenarioWinnerCode(results, game, digit));
                if (pr_->ByeWins(results, game)) {
                    // A BYE never wins: no scenario below this outcome is possible.
                    const int shift = m - 1 - level;
                    AddDone((int64_t{1} << shift) - (s & ((int32_t{1} << shift) - 1)));
                    validLevels = level;
                    s = ((s >> shift) + 1) << shift;
                    skipped = true;
                    break;
                }
                // The last game's running sums are never kept: the ranking takes them as it goes.
                if (level == m - 1) break;
                AdvanceLevel(level, results);
                validLevels = level + 1;
            }
            if (skipped) continue;
            LeafRankAndFold(m - 1, results, s);
            ++evaluated;
            AddDone(1);
            ++s;
        }
    }

    using Params = LevelParams<P>;

    // One player's pick of one decided game, as the game scorers judge it.
    // Extras: seed or underdog scoring is on (otherwise only standard points are added).
    template <GameKind K, bool Extras = true>
    static void Step(const Params& lp, Run& r, int pick, P seed, char side, int32_t margin) {
        bool right = false;
        if constexpr (K == GameKind::Round3) {
            right = !lp.bye && pick == lp.code;
        } else if constexpr (K == GameKind::RegionalFinal) {
            if (lp.bye) r.pass |= lp.bit;  // the team that went through the BYE leads on
            right = !lp.bye && pick == lp.code;
        } else if constexpr (K == GameKind::Semifinal) {
            right = pick == lp.code && (pick == 0 || pick == 1) && (r.pass & (lp.feedBase << pick)) != 0;
        } else {
            right = pick == lp.code && (pick == 0 || pick == 1) && (r.pass & (GameBit(61) << pick)) != 0;
        }
        if (!right) return;
        r.pass |= lp.bit;
        if (!lp.inPool) return;
        r.counted |= lp.bit;
        r.points[0] += lp.standard;
        if constexpr (!Extras) return;
        r.points[1] += seed;
        if (side == '1' && lp.qualifies1) {
            r.points[2] += lp.amountFromPick ? static_cast<P>(margin) : lp.amount1;
        } else if (side == '2' && lp.qualifies2) {
            r.points[2] += lp.amountFromPick ? static_cast<P>(margin) : lp.amount2;
        }
    }

    template <GameKind K, bool Extras>
    void AdvanceLoop(const Params& lp, int level) {
        const int n = pr_->n;
        const Run* from = levels_[static_cast<size_t>(level)].data();
        Run* to = levels_[static_cast<size_t>(level) + 1].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_->picks.data() + col;
        const P* seeds = Seeds() + col;
        const char* sides = pr_->pickUnderdog.data() + col;
        const int32_t* margins = pr_->pickMargin.data() + col;
        for (int p = 0; p < n; ++p) {
            Run r = from[p];
            if constexpr (Extras) {
                Step<K, true>(lp, r, picks[p], seeds[p], sides[p], margins[p]);
            } else {
                Step<K, false>(lp, r, picks[p], 0, ' ', 0);
            }
            to[p] = r;
        }
    }

    template <GameKind K>
    void Advance(const Params& lp, int level) {
        if (pr_->extras) {
            AdvanceLoop<K, true>(lp, level);
        } else {
            AdvanceLoop<K, false>(lp, level);
        }
    }

    void AdvanceLevel(int level, const ScenarioGrid& results) {
        const Params lp = ParamsOf<P>(*in_, level, results);
        switch (pr_->kind[static_cast<size_t>(level)]) {
            case GameKind::Round3:
                Advance<GameKind::Round3>(lp, level);
                break;
            case GameKind::RegionalFinal:
                Advance<GameKind::RegionalFinal>(lp, level);
                break;
            case GameKind::Semifinal:
                Advance<GameKind::Semifinal>(lp, level);
                break;
            case GameKind::Final:
                Advance<GameKind::Final>(lp, level);
                break;
        }
    }

    // The last open game (the final) for every player, then the ranking of the whole scenario and
    // the fold of each player's place.
    void LeafRankAndFold(int level, const ScenarioGrid& results, int32_t scenario) {
        const int n = pr_->n;
        if (n == 0) return;
        const Params lp = ParamsOf<P>(*in_, level, results);
        if (pr_->compactKeys) {
            const bool done =
                pr_->extras ? CompactLeaf<true>(lp, level, scenario) : CompactLeaf<false>(lp, level, scenario);
            if (done) return;
        }
        const Run* from = levels_[static_cast<size_t>(level)].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_->picks.data() + col;
        const P* seeds = Seeds() + col;
        const char* sides = pr_->pickUnderdog.data() + col;
        const int32_t* margins = pr_->pickMargin.data() + col;
        const int tieBits = pr_->tieBits;
        const bool packed = tieBits <= 32;
        const int b2 = pr_->slots[1].bits, b3 = pr_->slots[2].bits;
        uint64_t minKey = std::numeric_limits<uint64_t>::max(), maxKey = 0;
        for (int p = 0; p < n; ++p) {
            Run r = from[p];
            Step<GameKind::Final>(lp, r, picks[p], seeds[p], sides[p], margins[p]);
            const int32_t total =
                ClampTotal(int64_t{ClampTotal(r.points[0])} + ClampTotal(r.points[1]) + ClampTotal(r.points[2]));
            totals_[static_cast<size_t>(p)] = total;
            uint64_t tie = 0;
            if (tieBits > 0) {
                for (size_t t = 0; t < 3; ++t) {
                    const TieBreakSlot& slot = pr_->slots[t];
                    if (slot.bits == 0) continue;
                    const int v = pr_->Variant(slot, r.counted);
                    tie |= static_cast<uint64_t>(slot.rank[static_cast<size_t>(p) * slot.variants + v])
                           << (t == 0   ? b2 + b3
                               : t == 1 ? b3
                                        : 0);
                }
                tieRanks_[static_cast<size_t>(p)] = tie;
            }
            if (packed) {
                const uint64_t key = (static_cast<uint64_t>(total) << tieBits) | tie;
                keys_[static_cast<size_t>(p)] = key;
                minKey = std::min(minKey, key);
                maxKey = std::max(maxKey, key);
            }
        }
        if (packed && in_->forcedPath == 0 && CountingFits(maxKey - minKey)) {
            RankByHistogram(minKey, static_cast<size_t>(maxKey - minKey));
        } else if (packed && in_->forcedPath != 2) {
            RankBySort(minKey, BitWidth(maxKey - minKey));
        } else {
            RankByComparison();
        }
        for (int p = 0; p < n; ++p) {
            FoldShared(static_cast<size_t>(p), states_[static_cast<size_t>(p)], totals_[static_cast<size_t>(p)],
                       scenario);
        }
    }

    // The usual case: total and tie-break ranks fit one 32-bit key, and the keys of a scenario
    // lie close together. Counting them gives each key's place: one plus the players above it.
    // False (nothing folded) when the keys spread too far for counting.
    template <bool Extras>
    bool CompactLeaf(const Params& lp, int level, int32_t scenario) {
        const int n = pr_->n;
        const Run* from = levels_[static_cast<size_t>(level)].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_->picks.data() + col;
        const P* seeds = Seeds() + col;
        const char* sides = pr_->pickUnderdog.data() + col;
        const int32_t* margins = pr_->pickMargin.data() + col;
        const int tieBits = pr_->tieBits;
        const int b2 = pr_->slots[1].bits, b3 = pr_->slots[2].bits;
        uint32_t* keys = keys32_.data();
        uint32_t minKey = std::numeric_limits<uint32_t>::max(), maxKey = 0;
        for (int p = 0; p < n; ++p) {
            Run r = from[p];
            if constexpr (Extras) {
                Step<GameKind::Final, true>(lp, r, picks[p], seeds[p], sides[p], margins[p]);
            } else {
                Step<GameKind::Final, false>(lp, r, picks[p], 0, ' ', 0);
            }
            const int32_t total =
                ClampTotal(int64_t{ClampTotal(r.points[0])} + ClampTotal(r.points[1]) + ClampTotal(r.points[2]));
            uint32_t tie = 0;
            if (tieBits > 0) {
                for (size_t t = 0; t < 3; ++t) {
                    const TieBreakSlot& slot = pr_->slots[t];
                    if (slot.bits == 0) continue;
                    const int v = pr_->Variant(slot, r.counted);
                    tie |= slot.rank[static_cast<size_t>(p) * slot.variants + v] << (t == 0   ? b2 + b3
                                                                                     : t == 1 ? b3
                                                                                              : 0);
                }
            }
            const uint32_t key = (static_cast<uint32_t>(total) << tieBits) | tie;
            keys[p] = key;
            minKey = std::min(minKey, key);
            maxKey = std::max(maxKey, key);
        }
        const size_t range = maxKey - minKey;
        if (!CountingFits(range)) return false;
        histogram_.assign(range + 1, 0);
        uint32_t* hist = histogram_.data();
        for (int p = 0; p < n; ++p) ++hist[keys[p] - minKey];
        PlacesFromCounts(hist, range + 1);
        PlaceFoldHot* hot = hot_.data();
        for (int p = 0; p < n; ++p) {
            const int32_t state = static_cast<int32_t>(hist[keys[p] - minKey]);
            const int32_t total = static_cast<int32_t>(keys[p] >> tieBits);
            PlaceFoldHot& h = hot[p];
            if (state > h.bestState && state < h.worstState) continue;  // neither best nor worst
            FoldShared(static_cast<size_t>(p), state, total, scenario);
        }
        return true;
    }

    const Prepared* pr_ = nullptr;
    const ScenarioEngineInput* in_ = nullptr;
    const P* Seeds() const {
        if constexpr (sizeof(P) == 4) {
            return pr_->seedPoints32.data();
        } else {
            return pr_->seedPoints.data();
        }
    }

    std::vector<std::vector<Run>> levels_;
    std::vector<uint32_t> keys32_;
};

// ---- The packed walk's loops over the players (scoring/VectorLoops.h) ----

// Each player's own step per open game, and what decides the underdog points of a right pick: the
// pick's side (0, 1 or 2) and margin. The game's column of each, as wide as the numbers; empty when
// every player's step is the same.
template <typename A>
struct StepColumns {
    const A* steps = nullptr;
    const A* sides = nullptr;
    const A* margins = nullptr;
};

// What one open game does to a player's number: a pick equal to `code` whose feeding games were
// passed (`need`) is right; a right pick passes the game (`pass`) and, counted, adds its step.
template <typename A>
struct EqualSteps {  // the same step for every player
    A code = 0, need = 0, pass = 0, step = 0;
    A Step(const A*, const A*, const A*, size_t) const { return step; }
};
template <typename A>
struct PlayerSteps {  // each player's own step, and underdog points where the pick's side qualifies
    A code = 0, need = 0, pass = 0;
    A qualifies1 = 0, qualifies2 = 0;  // all ones when that side earns underdog points
    A fromPick = 0;                    // all ones when the amount is the pick's own margin
    A amount1 = 0, amount2 = 0;
    A Step(const A* steps, const A* sides, const A* margins, size_t p) const {
        const A margin = margins[p], side = sides[p];
        const A underdog1 = qualifies1 & static_cast<A>(A{0} - static_cast<A>(side == 1)) &
                            static_cast<A>((margin & fromPick) | (amount1 & ~fromPick));
        const A underdog2 = qualifies2 & static_cast<A>(A{0} - static_cast<A>(side == 2)) &
                            static_cast<A>((margin & fromPick) | (amount2 & ~fromPick));
        return static_cast<A>(steps[p] + (underdog1 | underdog2));
    }
};

// All ones when the pick is right.
template <typename G, typename A>
inline A Hit(const G& g, A a, uint32_t pick) {
    return static_cast<A>(A{0} - static_cast<A>((pick == g.code) & ((a & g.need) == g.need)));
}

// The loops below take the step columns as separate restricted pointers, so that the compiler
// needs no overlap checks before it vectorizes them.

template <typename G, typename A>
KV_VECTOR_LOOP void PlayGame(const A* __restrict from, A* __restrict to, const uint32_t* __restrict picks,
                             const A* __restrict steps, const A* __restrict sides, const A* __restrict margins,
                             size_t n, G g) {
    for (size_t p = 0; p < n; ++p) {
        const A a = from[p];
        const A hit = Hit(g, a, picks[p]);
        to[p] = static_cast<A>((a | (g.pass & hit)) + (g.Step(steps, sides, margins, p) & hit));
    }
}

// The same, with the least and the greatest number after the game (compared as signed words).
template <typename G, typename A, typename S = std::make_signed_t<A>>
KV_VECTOR_LOOP void PlayGameWithRange(const A* __restrict from, A* __restrict to, const uint32_t* __restrict picks,
                                      const A* __restrict steps, const A* __restrict sides, const A* __restrict margins,
                                      size_t n, G g, S* least, S* most) {
    S lo = std::numeric_limits<S>::max(), hi = 0;
    for (size_t p = 0; p < n; ++p) {
        const A a = from[p];
        const A hit = Hit(g, a, picks[p]);
        const A v = static_cast<A>((a | (g.pass & hit)) + (g.Step(steps, sides, margins, p) & hit));
        to[p] = v;
        lo = std::min(lo, static_cast<S>(v));
        hi = std::max(hi, static_cast<S>(v));
    }
    *least = lo;
    *most = hi;
}

// The keys of both outcomes of the last game, less `lo` (the passes a pick adds lie below them).
template <typename G, typename A>
KV_VECTOR_LOOP void LastGameKeys(const A* __restrict sums, const uint32_t* __restrict picks, const A* __restrict steps,
                                 const A* __restrict sides, const A* __restrict margins, size_t n, G g0, G g1, A lo,
                                 A* __restrict k0, A* __restrict k1) {
    for (size_t p = 0; p < n; ++p) {
        const A a = sums[p];
        k0[p] = static_cast<A>(((a + (g0.Step(steps, sides, margins, p) & Hit(g0, a, picks[p]))) >> kPassBits) - lo);
        k1[p] = static_cast<A>(((a + (g1.Step(steps, sides, margins, p) & Hit(g1, a, picks[p]))) >> kPassBits) - lo);
    }
}

// Each player's state in both outcomes from the states of the keys.
template <typename A>
KV_VECTOR_LOOP void StatesOfKeys(const uint32_t* __restrict h0, const uint32_t* __restrict h1, const A* __restrict k0,
                                 const A* __restrict k1, size_t n, uint32_t* __restrict s0, uint32_t* __restrict s1) {
    for (size_t p = 0; p < n; ++p) {
        s0[p] = h0[k0[p]];
        s1[p] = h1[k1[p]];
    }
}

// Lists in `blocks` the first players of the blocks of eight in which some state is not strictly
// between the player's best and worst (the states above .. above + between - 1 change nothing);
// returns how many. Players after the last whole block are left to the caller.
using U32x8 = uint32_t __attribute__((vector_size(32)));
KV_VECTOR_LOOP size_t BlocksToFold(const uint32_t* s0, const uint32_t* s1, const uint32_t* above,
                                   const uint32_t* between, size_t n, uint32_t* blocks) {
    size_t count = 0;
    for (size_t b = 0; b + 8 <= n; b += 8) {
        U32x8 a0, a1, ab, bw;
        std::memcpy(&a0, s0 + b, sizeof a0);
        std::memcpy(&a1, s1 + b, sizeof a1);
        std::memcpy(&ab, above + b, sizeof ab);
        std::memcpy(&bw, between + b, sizeof bw);
        const U32x8 outside = reinterpret_cast<U32x8>(((a0 - ab) >= bw) | ((a1 - ab) >= bw));
        uint64_t parts[4];
        std::memcpy(parts, &outside, sizeof parts);
        blocks[count] = static_cast<uint32_t>(b);
        count += ((parts[0] | parts[1]) | (parts[2] | parts[3])) != 0;
    }
    return count;
}

// The packed walk (see PackedPlan): one number per player and open game, the last game's two
// outcomes ranked together from one pass over the players. A is uint32_t or uint64_t; PerPlayer:
// what a right pick adds differs between players (seed or underdog points, dead kinds).
template <typename A, bool PerPlayer>
class PackedWalker : public WalkerBase {
public:
    void Bind(const Prepared& pr) override {
        BindBase(pr.n);
        pr_ = &pr;
        in_ = &pr.in_;
        plan_ = &pr.packed;
        const size_t n = static_cast<size_t>(pr.n);
        // Every level's numbers but the first are written before they are read.
        sums_.resize(static_cast<size_t>(pr.m) * n);
        for (size_t p = 0; p < n; ++p) sums_[p] = static_cast<A>(plan_->base[p]);
        above_.assign(n, 0);
        between_.assign(n, 0);
        pairStates_.resize(2 * n);
        blocks_.resize(n / 8 + 1);
        pairKeys_.resize(2 * n);
        rangeKnown_ = false;
        overflowed_ = false;
    }

    bool Overflowed() const override { return overflowed_; }

    // Scenarios [first, last) in order, taken by pairs that differ in the last game only.
    void Walk(int32_t first, int32_t last, const std::atomic<bool>& stop) override {
        const int m = pr_->m;
        ScenarioGrid results = in_->results;
        const int32_t pairEnd = (last + 1) >> 1;
        int validLevels = 0;  // open games whose sums belong to the current pair
        int32_t prev = first >> 1;
        int32_t q = prev;
        while (q < pairEnd) {
            if (stop.load(std::memory_order_relaxed) || overflowed_) return;
            if (q != prev) {
                const int highest = BitWidth(static_cast<uint32_t>(q ^ prev)) - 1;
                validLevels = std::min(validLevels, m - 2 - highest);
            }
            prev = q;
            bool skipped = false;
            for (int level = validLevels; level < m - 1; ++level) {
                const int game = in_->firstGame + level;
                const int digit = (q >> (m - 2 - level)) & 1;
                results[static_cast<size_t>(game - 1)] = static_cast<int16_t>(ScenarioWinnerCode(results, game, digit));
                if (pr_->ByeWins(results, game)) {
                    // A BYE never wins: no scenario below this outcome is possible.
                    const int shift = m - 2 - level;
                    const int32_t next = ((q >> shift) + 1) << shift;
                    AddDone(std::min(2 * next, last) - std::max(2 * q, first));
                    validLevels = level;
                    q = next;
                    skipped = true;
                    break;
                }
                Advance(level, results);
                validLevels = level + 1;
            }
            if (skipped) continue;
            LastGame(q, first, last, results);
            ++q;
        }
    }

private:
    // One open game's outcome (see EqualSteps and PlayerSteps).
    struct Move {
        uint32_t code = kNoCode;
        A need = 0;
        A pass = 0;
        A passAll = 0;  // a regional final decided by a BYE: every player's pick leads on
        A step = 0;
        bool qualifies1 = false, qualifies2 = false, fromPick = false;
        A amount1 = 0, amount2 = 0;
        A most = 0;  // the most a right pick can add
    };

    Move MoveOf(int level, const ScenarioGrid& results) {
        const LevelParams<int64_t> lp = ParamsOf<int64_t>(*in_, level, results);
        const int game = in_->firstGame + level;
        const GameKind kind = pr_->kind[static_cast<size_t>(level)];
        Move mv;
        if (lp.bye) {
            if (kind == GameKind::RegionalFinal) mv.passAll = static_cast<A>(PassBit(game));
            return mv;
        }
        if (lp.code < 0) return mv;
        mv.code = static_cast<uint32_t>(lp.code);
        if (kind == GameKind::Semifinal) mv.need = static_cast<A>(PassBit(57 + 2 * (game - 61) + lp.code));
        if (kind == GameKind::Final) mv.need = static_cast<A>(PassBit(61 + lp.code));
        mv.pass = static_cast<A>(PassBit(game));
        if (!lp.inPool) return mv;
        mv.step = static_cast<A>((static_cast<uint64_t>(lp.standard) << plan_->totalShift) +
                                 plan_->tieStep[static_cast<size_t>(level)]);
        mv.qualifies1 = lp.qualifies1;
        mv.qualifies2 = lp.qualifies2;
        mv.fromPick = lp.amountFromPick;
        // Amounts outside what the plan allowed for would break the packing: the walk is void.
        auto amount = [&](bool qualifies, int64_t v) {
            if (qualifies && !lp.amountFromPick && (v < 0 || v > kMaxGameMargin)) overflowed_ = true;
            return static_cast<A>(static_cast<uint64_t>(std::clamp<int64_t>(v, 0, kMaxGameMargin))
                                  << plan_->totalShift);
        };
        mv.amount1 = amount(lp.qualifies1, lp.amount1);
        mv.amount2 = amount(lp.qualifies2, lp.amount2);
        mv.most = mv.step;
        if constexpr (PerPlayer) {
            mv.most = static_cast<A>(
                plan_->mostPickStep[static_cast<size_t>(level)] +
                (mv.fromPick ? plan_->mostMargin[static_cast<size_t>(level)] : std::max(mv.amount1, mv.amount2)));
        }
        return mv;
    }

    // The game's effect on the players.
    auto GameOf(const Move& mv) const {
        if constexpr (PerPlayer) {
            auto all = [](bool on) { return static_cast<A>(on ? ~A{0} : A{0}); };
            return PlayerSteps<A>{static_cast<A>(mv.code), mv.need,          mv.pass,    all(mv.qualifies1),
                                  all(mv.qualifies2),      all(mv.fromPick), mv.amount1, mv.amount2};
        } else {
            return EqualSteps<A>{static_cast<A>(mv.code), mv.need, mv.pass, mv.step};
        }
    }
    // The step columns of the game at `col`.
    StepColumns<A> ColumnsAt(size_t col) const {
        if constexpr (!PerPlayer) return {};
        const auto& own = plan_->template Own<A>();
        return {own.steps.data() + col, own.sides.data() + col, own.margins.data() + col};
    }

    // The numbers after open game `level` from those before it; before the last game also the
    // least and the greatest number, which bound the keys of the last game.
    void Advance(int level, const ScenarioGrid& results) {
        const Move mv = MoveOf(level, results);
        const size_t n = static_cast<size_t>(pr_->n);
        const size_t col = static_cast<size_t>(level) * n;
        const A* from = sums_.data() + col;
        A* to = sums_.data() + col + n;
        const uint32_t* picks = plan_->picks.data() + col;
        rangeKnown_ = false;
        if (mv.passAll != 0) {
            for (size_t p = 0; p < n; ++p) to[p] = static_cast<A>(from[p] | mv.passAll);
        } else if (level + 2 < pr_->m) {
            const StepColumns<A> c = ColumnsAt(col);
            PlayGame(from, to, picks, c.steps, c.sides, c.margins, n, GameOf(mv));
        } else {
            const StepColumns<A> c = ColumnsAt(col);
            PlayGameWithRange(from, to, picks, c.steps, c.sides, c.margins, n, GameOf(mv), &least_, &most_);
            rangeKnown_ = true;
        }
    }

    // The last game: both outcomes of pair q that lie in [first, last) and that no BYE wins.
    void LastGame(int32_t q, int32_t first, int32_t last, ScenarioGrid& results) {
        const int level = pr_->m - 1;
        const int game = in_->firstGame + level;
        std::array<Move, 2> mv;
        std::array<bool, 2> open{};
        for (int d = 0; d < 2; ++d) {
            const int32_t s = 2 * q + d;
            if (s < first || s >= last) continue;
            AddDone(1);
            results[static_cast<size_t>(game - 1)] = static_cast<int16_t>(ScenarioWinnerCode(results, game, d));
            if (pr_->ByeWins(results, game)) continue;
            open[static_cast<size_t>(d)] = true;
            mv[static_cast<size_t>(d)] = MoveOf(level, results);
            ++evaluated;
        }
        if (pr_->n == 0) return;
        if (open[0] && open[1] && RankPairByCounting(level, mv, 2 * q)) return;
        const size_t n = static_cast<size_t>(pr_->n);
        for (int d = 0; d < 2; ++d) {
            if (!open[static_cast<size_t>(d)]) continue;
            const size_t col = static_cast<size_t>(level) * n;
            const A* sums = sums_.data() + col;
            const uint32_t* picks = plan_->picks.data() + col;
            const auto g = GameOf(mv[static_cast<size_t>(d)]);
            const StepColumns<A> c = ColumnsAt(col);
            for (size_t p = 0; p < n; ++p) {
                const A added = static_cast<A>(g.Step(c.steps, c.sides, c.margins, p) & Hit(g, sums[p], picks[p]));
                keys_[p] = static_cast<uint64_t>(sums[p] + added) >> kPassBits;
            }
            RankKeysAndFold(2 * q + d);
        }
    }

    // Both outcomes at once: keys, then each player's place in each outcome by counting, then the
    // fold. False (nothing folded) when the keys spread too far for counting.
    bool RankPairByCounting(int level, const std::array<Move, 2>& mv, int32_t scenario) {
        const size_t n = static_cast<size_t>(pr_->n);
        const size_t col = static_cast<size_t>(level) * n;
        const A* __restrict sums = sums_.data() + col;
        const uint32_t* __restrict picks = plan_->picks.data() + col;
        // The keys lie between the least number before the game and the greatest plus the most a
        // right pick adds; `lo` starts a total.
        if (!rangeKnown_) {
            least_ = std::numeric_limits<S>::max();
            most_ = 0;
            for (size_t p = 0; p < n; ++p) {
                least_ = std::min(least_, static_cast<S>(sums[p]));
                most_ = std::max(most_, static_cast<S>(sums[p]));
            }
            rangeKnown_ = true;
        }
        const int tieBits = pr_->tieBits;
        const A lo = static_cast<A>(static_cast<A>(static_cast<A>(least_) >> pr_->packed.totalShift) << tieBits);
        const A hi = static_cast<A>(static_cast<A>(most_) + std::max(mv[0].most, mv[1].most)) >> kPassBits;
        // The keys are counted while they are little more spread than the players; otherwise the
        // players are ordered by tie-break ranks and totals, while the totals are no more spread
        // than the players and the ranks can be counted; else a sort, one outcome at a time.
        const bool byKeys = static_cast<uint64_t>(hi - lo) <= 2 * n + 1024;
        if (!byKeys && ((static_cast<uint64_t>(hi - lo) >> tieBits) > 2 * n || !CountingFits(uint64_t{1} << tieBits)))
            return false;
        A* k0 = pairKeys_.data();
        A* k1 = k0 + n;
        const StepColumns<A> c = ColumnsAt(col);
        LastGameKeys(sums, picks, c.steps, c.sides, c.margins, n, GameOf(mv[0]), GameOf(mv[1]), lo, k0, k1);
        uint32_t* s0 = pairStates_.data();
        uint32_t* s1 = s0 + n;
        if (byKeys) {
            const size_t span = static_cast<size_t>(hi - lo) + 1;
            histogram_.assign(2 * span, 0);
            uint32_t* h0 = histogram_.data();
            uint32_t* h1 = h0 + span;
            for (size_t p = 0; p < n; ++p) {
                ++h0[k0[p]];
                ++h1[k1[p]];
            }
            PlacesFromCounts(h0, span);
            PlacesFromCounts(h1, span);
            StatesOfKeys<A>(h0, h1, k0, k1, n, s0, s1);
        } else {
            const size_t totals = static_cast<size_t>((hi - lo) >> tieBits) + 1;
            RankByTotals(k0, totals, s0);
            RankByTotals(k1, totals, s1);
        }
        // A check of eight players at a time: most states lie strictly between the player's best
        // and worst and change nothing.
        auto fold = [&](size_t p) {
            if (s0[p] - above_[p] < between_[p] && s1[p] - above_[p] < between_[p]) return;
            Fold(p, static_cast<int32_t>(s0[p]), static_cast<int32_t>((k0[p] + lo) >> tieBits), scenario);
            Fold(p, static_cast<int32_t>(s1[p]), static_cast<int32_t>((k1[p] + lo) >> tieBits), scenario + 1);
        };
        const size_t blocks = BlocksToFold(s0, s1, above_.data(), between_.data(), n, blocks_.data());
        for (size_t i = 0; i < blocks; ++i) {
            for (size_t p = blocks_[i]; p < blocks_[i] + 8; ++p) fold(p);
        }
        for (size_t p = n / 8 * 8; p < n; ++p) fold(p);
        return true;
    }

    // Keys spread too far for one count, as with tie breakers, but whose totals and tie-break
    // ranks are not: the players ordered by tie-break ranks, then, keeping that order, by total
    // (two counts), best first; then the runs of equal keys. `totals` bounds the totals of keys
    // (relative to a key that starts a total).
    void RankByTotals(const A* keys, size_t totals, uint32_t* states) {
        const size_t n = static_cast<size_t>(pr_->n);
        const int tieBits = pr_->tieBits;
        const A tieMask = static_cast<A>((A{1} << tieBits) - 1);
        const size_t ties = size_t{1} << tieBits;
        histogram_.assign(ties + totals, 0);
        uint32_t* byTie = histogram_.data();
        uint32_t* byTotal = byTie + ties;
        for (size_t p = 0; p < n; ++p) {
            ++byTie[keys[p] & tieMask];
            ++byTotal[keys[p] >> tieBits];
        }
        // Each count becomes the number of players before its value, best first.
        for (uint32_t* count : {byTie, byTotal}) {
            uint32_t before = 0;
            for (size_t v = count == byTie ? ties : totals; v-- > 0;) {
                const uint32_t c = count[v];
                count[v] = before;
                before += c;
            }
        }
        byTie_.resize(n);
        byTotal_.resize(n);
        for (size_t p = 0; p < n; ++p) byTie_[byTie[keys[p] & tieMask]++] = KeyOf{keys[p], static_cast<uint32_t>(p)};
        for (const KeyOf& k : byTie_) byTotal_[byTotal[k.key >> tieBits]++] = k;
        for (size_t i = 0; i < n;) {
            size_t j = i + 1;
            while (j < n && byTotal_[j].key == byTotal_[i].key) ++j;
            const uint32_t state = static_cast<uint32_t>(2 * i + 2 + (j - i >= 2 ? 1 : 0));
            for (; i < j; ++i) states[byTotal_[i].player] = state;
        }
    }

    // keys_ holds one scenario's keys.
    void RankKeysAndFold(int32_t scenario) {
        const size_t n = static_cast<size_t>(pr_->n);
        const int tieBits = pr_->tieBits;
        uint64_t lo = std::numeric_limits<uint64_t>::max(), hi = 0;
        for (size_t p = 0; p < n; ++p) {
            lo = std::min(lo, keys_[p]);
            hi = std::max(hi, keys_[p]);
            totals_[p] = static_cast<int32_t>(keys_[p] >> tieBits);
            tieRanks_[p] = keys_[p] & ((uint64_t{1} << tieBits) - 1);
        }
        if (CountingFits(hi - lo)) {
            RankByHistogram(lo, static_cast<size_t>(hi - lo));
        } else {
            RankBySort(lo, BitWidth(hi - lo));
        }
        for (size_t p = 0; p < n; ++p) Fold(p, states_[p], totals_[p], scenario);
    }

    void Fold(size_t p, int32_t state, int32_t points, int32_t scenario) {
        FoldShared(p, state, points, scenario);
        Refolded(p);
    }

    void Refolded(size_t p) override {
        const PlaceFoldHot& h = hot_[p];
        above_[p] = static_cast<uint32_t>(h.bestState) + 1;
        between_[p] = h.worstState > h.bestState ? static_cast<uint32_t>(h.worstState - h.bestState - 1) : 0;
    }

    const Prepared* pr_ = nullptr;
    const ScenarioEngineInput* in_ = nullptr;
    const Prepared::PackedPlan* plan_ = nullptr;
    std::vector<A> sums_;  // [level * n + p]: player p's number before open game `level`
    // The states strictly between a player's best and worst (those that change nothing) are
    // above_ .. above_ + between_ - 1.
    std::vector<uint32_t> above_, between_;
    std::vector<uint32_t> pairStates_;
    std::vector<uint32_t> blocks_;
    struct KeyOf {
        A key;
        uint32_t player;
    };
    std::vector<KeyOf> byTie_, byTotal_;
    std::vector<A> pairKeys_;
    // The numbers are below 2^63 (2^31 when 32 bits), so they compare as signed words.
    using S = std::make_signed_t<A>;
    bool rangeKnown_ = false;  // least_ and most_ hold for the numbers before the last game
    S least_ = 0, most_ = 0;
    bool overflowed_ = false;
};

}  // namespace

void ScenarioPlayerSummary::Merge(const ScenarioPlayerSummary& o) {
    if (o.bestCount > 0) {
        if (bestCount == 0 || o.bestState < bestState) {
            bestState = o.bestState;
            bestPoints = o.bestPoints;
            bestScenario = o.bestScenario;
            bestCount = o.bestCount;
            firstBest = o.firstBest;
        } else if (o.bestState == bestState) {
            if (o.bestPoints > bestPoints || (o.bestPoints == bestPoints && o.bestScenario < bestScenario)) {
                bestPoints = o.bestPoints;
                bestScenario = o.bestScenario;
            }
            std::array<int32_t, 8> merged{};
            const int a = std::min<int32_t>(bestCount, 8), b = std::min<int32_t>(o.bestCount, 8);
            int i = 0, j = 0, k = 0;
            while (k < 8 && (i < a || j < b)) {
                if (j >= b || (i < a && firstBest[static_cast<size_t>(i)] < o.firstBest[static_cast<size_t>(j)])) {
                    merged[static_cast<size_t>(k++)] = firstBest[static_cast<size_t>(i++)];
                } else {
                    merged[static_cast<size_t>(k++)] = o.firstBest[static_cast<size_t>(j++)];
                }
            }
            firstBest = merged;
            bestCount += o.bestCount;
        }
    }
    if (o.worstState >= 0 &&
        (o.worstState > worstState || (o.worstState == worstState && o.worstPoints < worstPoints))) {
        worstState = o.worstState;
        worstPoints = o.worstPoints;
    }
}

int FirstOpenGame(int32_t scenarioCount) {
    switch (scenarioCount) {
        case 32768:
            return 49;
        case 128:
            return 57;
        case 8:
            return 61;
        case 2:
            return 63;
        default:
            return 0;
    }
}

int OpenGameCount(int firstGame) {
    return firstGame >= 49 && firstGame <= 63 ? 64 - firstGame : 0;
}

int ScenarioWinnerCode(const ScenarioGrid& results, int game, int digit) {
    if (game >= kSemifinal1) return digit;
    const int feeder = FeedingGame(game, digit + 1);
    return feeder > 0 ? results[static_cast<size_t>(feeder - 1)] : UndecidedCode(game);
}

void ApplyScenario(ScenarioGrid& results, int firstGame, int32_t scenario) {
    const int m = OpenGameCount(firstGame);
    for (int j = 0; j < m; ++j) {
        const int game = firstGame + j;
        const int digit = (scenario >> (m - 1 - j)) & 1;
        results[static_cast<size_t>(game - 1)] = static_cast<int16_t>(ScenarioWinnerCode(results, game, digit));
    }
}

int WinnerSlot(const ScenarioGrid& results, int game) {
    if (!IsValidGame(game)) return 0;
    const int code = results[static_cast<size_t>(game - 1)];
    if (IsRegionalGame(game)) {
        const int slot = SlotOfPosition(RegionOfGame(game), code);
        return slot >= 1 && slot <= kSlotCount ? slot : 0;
    }
    if (game == 61 || game == 62 || game == 63) {
        if (code != 0 && code != 1) return 0;
        return WinnerSlot(results, FeedingGame(game, code + 1));
    }
    return 0;
}

namespace {

// The walker of the calling thread for a run of this kind, bound to the run. Each thread keeps
// one walker of each kind, with its memory, for the next run.
WalkerBase& ThreadWalker(const Prepared& pr, bool packed) {
    thread_local std::array<std::unique_ptr<WalkerBase>, 6> walkers;
    int kind = 0;
    if (packed) {
        kind = (pr.packed.wide ? 2 : 0) + (pr.packed.ownSteps ? 1 : 0);
    } else {
        kind = pr.narrow ? 4 : 5;
    }
    std::unique_ptr<WalkerBase>& w = walkers[static_cast<size_t>(kind)];
    if (!w) {
        switch (kind) {
            case 0:
                w = std::make_unique<PackedWalker<uint32_t, false>>();
                break;
            case 1:
                w = std::make_unique<PackedWalker<uint32_t, true>>();
                break;
            case 2:
                w = std::make_unique<PackedWalker<uint64_t, false>>();
                break;
            case 3:
                w = std::make_unique<PackedWalker<uint64_t, true>>();
                break;
            case 4:
                w = std::make_unique<Walker<int32_t>>();
                break;
            default:
                w = std::make_unique<Walker<int64_t>>();
                break;
        }
    }
    w->Bind(pr);
    return *w;
}

// Each player's best and worst place over a few short stretches of the run's scenarios, spread
// over all of them, as the places the walkers start from. The walkers walk these scenarios again
// and meet the same places.
void SampleFolds(const Prepared& pr, bool packed, int32_t total, SharedFolds& shared) {
    constexpr int kStretches = 16;
    constexpr int32_t kLength = 4;  // two pairs of scenarios that differ in the last game only
    WalkerBase& w = ThreadWalker(pr, packed);
    const std::atomic<bool> stop{false};
    for (int k = 0; k < kStretches; ++k) {
        const int32_t first = static_cast<int32_t>(int64_t{total} * k / kStretches) & ~(kLength - 1);
        w.Walk(first, std::min(total, first + kLength), stop);
    }
    if (w.Overflowed()) return;
    for (int p = 0; p < pr.n; ++p) {
        const ScenarioPlayerSummary s = w.Summary(p);
        if (s.bestCount == 0) continue;
        shared.Best(static_cast<size_t>(p), s.bestState);
        shared.Worst(static_cast<size_t>(p), s.worstState);
    }
}

}  // namespace

ScenarioEngineOutput RunScenarioEngine(const ScenarioEngineInput& input, const std::function<bool(int64_t)>& poll) {
    ScenarioEngineOutput out;
    const Prepared prepared(input);
    const int m = prepared.m;
    out.players.resize(static_cast<size_t>(prepared.n));
    if (m == 0) return out;
    const int32_t total = int32_t{1} << m;

    int threads = input.threads > 0 ? input.threads : UsableCores();
    // Small runs are not worth the threads; without a poll one thread walks on the caller's.
    if (static_cast<int64_t>(total) * std::max(1, prepared.n) < 20000) threads = 1;
    // The workers' walkers are read after the walk: they stay this run's until the session ends.
    std::optional<Workers::Session> workers;
    if (threads > 1 || poll) {
        workers.emplace(SharedWorkers());
        threads = std::min(threads, SharedWorkers().Count());
    }
    int chunkBits = 0;
    while (chunkBits < m && (int32_t{1} << chunkBits) < threads * 8) ++chunkBits;
    if (threads == 1) chunkBits = 0;
    const int32_t chunks = int32_t{1} << chunkBits;
    const int32_t chunkSize = total / chunks;

    // Should the packed walk meet an underdog amount its plan did not allow for, all is walked
    // again the general way.
    bool packed = prepared.packed.ok;
    bool cancelled = false;
    for (;;) {
        std::atomic<bool> stop{false};
        std::atomic<bool> overflowed{false};
        std::atomic<int32_t> nextChunk{0};
        std::optional<SharedFolds> shared;
        if (threads > 1) {
            shared.emplace(static_cast<size_t>(prepared.n));
            SampleFolds(prepared, packed, total, *shared);
        }
        std::vector<std::atomic<const WalkerBase*>> walkers(static_cast<size_t>(threads));
        for (auto& w : walkers) w = nullptr;

        // Each part claims chunks until none are left; nothing is shared while it walks one.
        auto part = [&](int k) {
            try {
                WalkerBase& w = ThreadWalker(prepared, packed);
                if (shared) w.Share(&*shared);
                walkers[static_cast<size_t>(k)] = &w;
                for (;;) {
                    const int32_t c = nextChunk.fetch_add(1);
                    if (c >= chunks || stop.load(std::memory_order_relaxed)) return;
                    w.CatchUp();
                    w.Walk(c * chunkSize, (c + 1) * chunkSize, stop);
                    if (w.Overflowed()) {
                        overflowed = true;
                        stop = true;
                    }
                }
            } catch (...) {
                stop = true;
                throw;
            }
        };

        if (!workers) {
            part(0);
        } else {
            auto waiting = [&] {
                if (!poll || cancelled) return;
                int64_t done = 0;
                for (const auto& w : walkers) {
                    if (const WalkerBase* walker = w.load()) done += walker->Done();
                }
                if (poll(done)) {
                    cancelled = true;
                    stop = true;
                }
            };
            workers->Run(threads, part, waiting);
        }

        if (overflowed && packed && !cancelled) {
            packed = false;
            continue;
        }
        out.cancelled = stop.load();
        for (const auto& slot : walkers) {
            if (const WalkerBase* w = slot.load()) out.evaluated += w->evaluated;
        }
        // Each part merges the folds of a range of players.
        auto merge = [&](int k) {
            const size_t n = out.players.size();
            const size_t from = n * static_cast<size_t>(k) / static_cast<size_t>(threads);
            const size_t to = n * static_cast<size_t>(k + 1) / static_cast<size_t>(threads);
            for (const auto& slot : walkers) {
                const WalkerBase* w = slot.load();
                if (!w) continue;
                for (size_t p = from; p < to; ++p) out.players[p].Merge(w->Summary(static_cast<int>(p)));
            }
        };
        if (workers) {
            workers->Run(threads, merge);
        } else {
            merge(0);
        }
        return out;
    }
}

}  // namespace kv
