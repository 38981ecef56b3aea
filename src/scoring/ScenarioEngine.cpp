#include "scoring/ScenarioEngine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "core/BracketCodes.h"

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

// Where a tie-break value comes from, and the table of its dense ranks.
struct TieBreakSlot {
    int code = 0;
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
    }

    // Whether every running sum stays well inside 32 bits whatever the scenario.
    bool FitsIn32Bits() const {
        constexpr int64_t kLimit = int64_t{1} << 30;
        int64_t perGame = 0;
        for (int j = 0; j < m; ++j) {
            perGame = std::max<int64_t>(perGame, std::abs(in_.standardPoints[static_cast<size_t>(j)]));
            perGame = std::max<int64_t>(perGame, std::abs(in_.underdogRoundPoints[static_cast<size_t>(j)]));
        }
        perGame = std::max<int64_t>(perGame, 1 << 17);  // seed differences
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
                        most +=
                            std::max<int64_t>({0, in_.underdogRoundPoints[jj], pl.pickMargin[jj], int64_t{1} << 17});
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
    int Variant(const TieBreakSlot& s, uint32_t counted) const {
        switch (s.code) {
            case 2:
                return (counted & GameBit(63)) ? 1 : 0;
            case 3:
            case 4:
            case 5:
            case 6:
            case 7: {
                const int round = 8 - s.code;
                return in_.countedRounds[round] ? std::popcount(counted & roundMask[round]) : 0;
            }
            case 8:
                return std::popcount(counted & percentMask) + ((counted & GameBit(63)) ? 1 : 0);
            default:
                return 0;
        }
    }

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
            switch (slot.code) {
                case 2:
                    slot.variants = 2;
                    break;
                case 3:
                case 4:
                case 5:
                case 6:
                case 7: {
                    const int round = 8 - slot.code;
                    slot.variants = in_.countedRounds[round] ? std::popcount(roundMask[round]) + 1 : 1;
                    break;
                }
                case 8:
                    slot.variants = std::popcount(percentMask) + 2;
                    break;
                default:
                    slot.variants = 1;
                    break;
            }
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

// One worker: walks its chunks of scenarios and folds every player's places.
class WalkerBase {
public:
    virtual ~WalkerBase() = default;
    virtual void Walk(int32_t first, int32_t last, const std::atomic<bool>& stop, std::atomic<int64_t>& done) = 0;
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
    std::vector<PlaceFoldHot> hot_;
    std::vector<PlaceFoldCold> cold_;
};

template <typename P>
class Walker : public WalkerBase {
public:
    using Run = Running<P>;
    explicit Walker(const Prepared& pr) : pr_(pr), in_(pr.in_) {
        levels_.resize(static_cast<size_t>(pr.m) + 1);
        for (auto& l : levels_) l.resize(static_cast<size_t>(pr.n));
        auto& base = levels_[0];
        for (int p = 0; p < pr.n; ++p) {
            const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
            base[static_cast<size_t>(p)] = Run{{static_cast<P>(pl.fixedPoints[0]), static_cast<P>(pl.fixedPoints[1]),
                                                static_cast<P>(pl.fixedPoints[2])},
                                               static_cast<uint16_t>(pl.fixedPass),
                                               0};
        }
        hot_.resize(static_cast<size_t>(pr.n));
        cold_.resize(static_cast<size_t>(pr.n));
        totals_.resize(static_cast<size_t>(pr.n));
        tieRanks_.resize(static_cast<size_t>(pr.n));
        keys_.resize(static_cast<size_t>(pr.n));
        keys32_.resize(static_cast<size_t>(pr.n));
        states_.resize(static_cast<size_t>(pr.n));
    }

    // Scenarios [first, last) in order; stops early when `stop` is set.
    void Walk(int32_t first, int32_t last, const std::atomic<bool>& stop, std::atomic<int64_t>& done) override {
        const int m = pr_.m;
        ScenarioGrid results = in_.results;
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
                const int game = in_.firstGame + level;
                const int digit = (s >> (m - 1 - level)) & 1;
                results[static_cast<size_t>(game - 1)] = static_cast<int16_t>(ScenarioWinnerCode(results, game, digit));
                if (in_.byeTeamSlot[static_cast<size_t>(WinnerSlot(results, game))]) {
                    // A BYE never wins: no scenario below this outcome is possible.
                    const int shift = m - 1 - level;
                    done.fetch_add((int64_t{1} << shift) - (s & ((int32_t{1} << shift) - 1)),
                                   std::memory_order_relaxed);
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
            done.fetch_add(1, std::memory_order_relaxed);
            ++s;
        }
    }

    // What one game's outcome means for every player.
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

    LevelParams ParamsOf(int level, const ScenarioGrid& results) const {
        LevelParams lp;
        const int game = in_.firstGame + level;
        const int code = results[static_cast<size_t>(game - 1)];
        lp.code = IsDecidedCode(game, code) ? code : -1;
        lp.bye =
            lp.code >= 0 && lp.code < 16 && in_.byeResult[static_cast<size_t>(level)][static_cast<size_t>(lp.code)];
        lp.inPool = in_.inPool[static_cast<size_t>(level)];
        lp.standard = static_cast<P>(in_.standardPoints[static_cast<size_t>(level)]);
        lp.bit = GameBit(game);
        lp.feedBase = (game == 61 || game == 62) ? GameBit(57 + 2 * (game - 61)) : 0;
        if (in_.useUnderdogScoring && in_.gameUnderdog && lp.code >= 0) {
            const GameUnderdogInfo info = in_.gameUnderdog(results, game);
            lp.qualifies1 = info.gameUnderdog != 'N' && (info.gameUnderdog == '1' || info.gameUnderdog == '3');
            lp.qualifies2 = info.gameUnderdog != 'N' && (info.gameUnderdog == '2' || info.gameUnderdog == '3');
            switch (in_.underdogAmount) {
                case ScenarioEngineInput::UnderdogAmount::RoundPoints:
                    lp.amount1 = lp.amount2 = static_cast<P>(in_.underdogRoundPoints[static_cast<size_t>(level)]);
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

    // One player's pick of one decided game, as the game scorers judge it.
    // Extras: seed or underdog scoring is on (otherwise only standard points are added).
    template <GameKind K, bool Extras = true>
    static void Step(const LevelParams& lp, Run& r, int pick, P seed, char side, int32_t margin) {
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
    void AdvanceLoop(const LevelParams& lp, int level) {
        const int n = pr_.n;
        const Run* from = levels_[static_cast<size_t>(level)].data();
        Run* to = levels_[static_cast<size_t>(level) + 1].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_.picks.data() + col;
        const P* seeds = Seeds() + col;
        const char* sides = pr_.pickUnderdog.data() + col;
        const int32_t* margins = pr_.pickMargin.data() + col;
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
    void Advance(const LevelParams& lp, int level) {
        if (pr_.extras) {
            AdvanceLoop<K, true>(lp, level);
        } else {
            AdvanceLoop<K, false>(lp, level);
        }
    }

    void AdvanceLevel(int level, const ScenarioGrid& results) {
        const LevelParams lp = ParamsOf(level, results);
        switch (pr_.kind[static_cast<size_t>(level)]) {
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
        const int n = pr_.n;
        if (n == 0) return;
        const LevelParams lp = ParamsOf(level, results);
        if (pr_.compactKeys) {
            const bool done =
                pr_.extras ? CompactLeaf<true>(lp, level, scenario) : CompactLeaf<false>(lp, level, scenario);
            if (done) return;
        }
        const Run* from = levels_[static_cast<size_t>(level)].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_.picks.data() + col;
        const P* seeds = Seeds() + col;
        const char* sides = pr_.pickUnderdog.data() + col;
        const int32_t* margins = pr_.pickMargin.data() + col;
        const int tieBits = pr_.tieBits;
        const bool packed = tieBits <= 32;
        const int b2 = pr_.slots[1].bits, b3 = pr_.slots[2].bits;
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
                    const TieBreakSlot& slot = pr_.slots[t];
                    if (slot.bits == 0) continue;
                    const int v = pr_.Variant(slot, r.counted);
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
        if (packed && in_.forcedPath == 0 && maxKey - minKey <= static_cast<uint64_t>(8) * n + 4096) {
            FoldByHistogram(minKey, static_cast<size_t>(maxKey - minKey), scenario);
            return;
        }
        if (packed && in_.forcedPath != 2) {
            RankBySort(minKey, BitWidth(maxKey - minKey));
        } else {
            RankByComparison();
        }
        for (int p = 0; p < n; ++p) {
            FoldPlace(hot_[static_cast<size_t>(p)], cold_[static_cast<size_t>(p)], states_[static_cast<size_t>(p)],
                      totals_[static_cast<size_t>(p)], scenario);
        }
    }

    // The usual case: total and tie-break ranks fit one 32-bit key, and the keys of a scenario
    // lie close together. Counting them gives each key's place: one plus the players above it.
    // False (nothing folded) when the keys spread too far for counting.
    template <bool Extras>
    bool CompactLeaf(const LevelParams& lp, int level, int32_t scenario) {
        const int n = pr_.n;
        const Run* from = levels_[static_cast<size_t>(level)].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_.picks.data() + col;
        const P* seeds = Seeds() + col;
        const char* sides = pr_.pickUnderdog.data() + col;
        const int32_t* margins = pr_.pickMargin.data() + col;
        const int tieBits = pr_.tieBits;
        const int b2 = pr_.slots[1].bits, b3 = pr_.slots[2].bits;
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
                    const TieBreakSlot& slot = pr_.slots[t];
                    if (slot.bits == 0) continue;
                    const int v = pr_.Variant(slot, r.counted);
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
        if (range > static_cast<size_t>(8) * n + 4096) {
            return false;
        }
        histogram_.assign(range + 1, 0);
        uint32_t* hist = histogram_.data();
        for (int p = 0; p < n; ++p) ++hist[keys[p] - minKey];
        uint32_t above = 0;
        for (size_t k = range + 1; k-- > 0;) {
            const uint32_t c = hist[k];
            hist[k] = (above << 1) | (c >= 2 ? 1u : 0u);
            above += c;
        }
        PlaceFoldHot* hot = hot_.data();
        for (int p = 0; p < n; ++p) {
            // The state 2 x place + tied is 2 x (above + 1) + tied.
            const int32_t state = static_cast<int32_t>(hist[keys[p] - minKey] + 2);
            const int32_t total = static_cast<int32_t>(keys[p] >> tieBits);
            PlaceFoldHot& h = hot[p];
            if (state > h.bestState && state < h.worstState) continue;  // neither best nor worst
            FoldPlace(h, cold_[static_cast<size_t>(p)], state, total, scenario);
        }
        return true;
    }

    // Few distinct keys: count them; each key's place is one plus the players above it.
    void FoldByHistogram(uint64_t minKey, size_t range, int32_t scenario) {
        const int n = pr_.n;
        histogram_.assign(range + 1, 0);
        for (int p = 0; p < n; ++p) ++histogram_[keys_[static_cast<size_t>(p)] - minKey];
        uint32_t above = 0;
        for (size_t k = range + 1; k-- > 0;) {
            const uint32_t c = histogram_[k];
            histogram_[k] = (above << 1) | (c >= 2 ? 1u : 0u);
            above += c;
        }
        // The state 2 x place + tied is 2 x (above + 1) + tied.
        for (int p = 0; p < n; ++p) {
            const int32_t state = static_cast<int32_t>(histogram_[keys_[static_cast<size_t>(p)] - minKey] + 2);
            FoldPlace(hot_[static_cast<size_t>(p)], cold_[static_cast<size_t>(p)], state,
                      totals_[static_cast<size_t>(p)], scenario);
        }
    }

    // Many distinct keys: a radix sort of key and player together, then runs of equal keys.
    void RankBySort(uint64_t minKey, int keyBits) {
        const int n = pr_.n;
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
        const int n = pr_.n;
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

    const Prepared& pr_;
    const ScenarioEngineInput& in_;
    const P* Seeds() const {
        if constexpr (sizeof(P) == 4) {
            return pr_.seedPoints32.data();
        } else {
            return pr_.seedPoints.data();
        }
    }

    std::vector<std::vector<Run>> levels_;
    std::vector<int32_t> totals_;
    std::vector<uint64_t> tieRanks_;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> keys32_;
    std::vector<int32_t> states_;
    std::vector<uint32_t> histogram_;
    std::vector<uint64_t> sortA_, sortB_;
    std::vector<int> order_;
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

ScenarioEngineOutput RunScenarioEngine(const ScenarioEngineInput& input, const std::function<bool(int64_t)>& poll) {
    ScenarioEngineOutput out;
    const Prepared prepared(input);
    const int m = prepared.m;
    out.players.resize(static_cast<size_t>(prepared.n));
    if (m == 0) return out;
    const int32_t total = int32_t{1} << m;

    int threads = input.threads > 0 ? input.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::max(1, threads);
    // Small runs are not worth the threads.
    if (static_cast<int64_t>(total) * std::max(1, prepared.n) < 20000) threads = 1;
    int chunkBits = 0;
    while (chunkBits < m && (int32_t{1} << chunkBits) < threads * 8) ++chunkBits;
    if (threads == 1) chunkBits = 0;
    const int32_t chunks = int32_t{1} << chunkBits;
    const int32_t chunkSize = total / chunks;

    std::atomic<bool> stop{false};
    std::atomic<int64_t> done{0};
    std::atomic<int32_t> nextChunk{0};
    std::vector<std::unique_ptr<WalkerBase>> walkers;
    for (int t = 0; t < threads; ++t) {
        if (prepared.narrow) {
            walkers.push_back(std::make_unique<Walker<int32_t>>(prepared));
        } else {
            walkers.push_back(std::make_unique<Walker<int64_t>>(prepared));
        }
    }

    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&](WalkerBase& w) {
        try {
            for (;;) {
                const int32_t c = nextChunk.fetch_add(1);
                if (c >= chunks || stop.load(std::memory_order_relaxed)) return;
                w.Walk(c * chunkSize, (c + 1) * chunkSize, stop, done);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure) failure = std::current_exception();
            stop = true;
        }
    };

    if (threads == 1 && !poll) {
        work(*walkers[0]);
    } else {
        std::mutex mutex;
        std::condition_variable finished;
        int running = threads;
        std::vector<std::thread> pool;
        pool.reserve(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&, t] {
                work(*walkers[static_cast<size_t>(t)]);
                std::lock_guard<std::mutex> lock(mutex);
                --running;
                finished.notify_all();
            });
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (running > 0) {
                finished.wait_for(lock, std::chrono::milliseconds(50));
                if (running == 0) break;
                if (poll) {
                    lock.unlock();
                    const bool cancel = poll(done.load());
                    lock.lock();
                    if (cancel) stop = true;
                }
            }
        }
        for (auto& th : pool) th.join();
    }

    if (failure) std::rethrow_exception(failure);
    out.cancelled = stop.load();
    for (const auto& w : walkers) {
        out.evaluated += w->evaluated;
        for (size_t p = 0; p < out.players.size(); ++p) out.players[p].Merge(w->Summary(static_cast<int>(p)));
    }
    return out;
}

}  // namespace kv
