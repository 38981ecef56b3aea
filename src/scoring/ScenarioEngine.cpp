#include "scoring/ScenarioEngine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "core/BracketCodes.h"

namespace kv {

namespace {

constexpr int kFirstScenarioGame = 49;  // bit (game - 49) of the pass and counted masks

uint32_t GameBit(int game) { return 1u << (game - kFirstScenarioGame); }

int32_t ClampTotal(int64_t v) {
    if (v < 0) return 0;
    return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max()));
}

int BitWidth(uint64_t v) { return static_cast<int>(std::bit_width(v)); }

enum class GameKind { Round3, RegionalFinal, Semifinal, Final };

GameKind KindOfGame(int game) {
    if (game <= 56) return GameKind::Round3;
    if (game <= 60) return GameKind::RegionalFinal;
    if (game <= 62) return GameKind::Semifinal;
    return GameKind::Final;
}

// A player's running sums along the walk: points per kind of the games fixed so far and the
// games passed and counted.
struct Running {
    int64_t points[3];
    uint32_t pass;
    uint32_t counted;
};

// Where a tie-break value comes from, and the table of its dense ranks.
struct TieBreakSlot {
    int code = 0;
    int variants = 1;           // values of the scenario-dependent part: 0 .. variants - 1
    int bits = 0;               // bits of the dense rank
    std::vector<uint32_t> rank; // [player * variants + v]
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
            if (in.knownPoolSize && in.countedRounds[static_cast<size_t>(r)]) percentMask |= roundMask[static_cast<size_t>(r)];
        }
        BuildTieBreakSlots();
    }

    const ScenarioEngineInput& in_;
    int m = 0;
    int n = 0;
    std::array<GameKind, kMaxOpenGames> kind{};
    std::vector<int16_t> picks;
    std::vector<int64_t> seedPoints;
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
            case 3: case 4: case 5: case 6: case 7: {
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
            case 3: case 4: case 5: case 6: case 7: {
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
            in_.playedGames == 0 ? 0.0f
                                 : static_cast<float>(static_cast<double>(correct) / static_cast<double>(in_.playedGames));
        return in_.tieBreakValues ? in_.tieBreakValues(player, roundPicks, percentage)[static_cast<size_t>(slot + 1)]
                                  : 0.0f;
    }

    void BuildTieBreakSlots() {
        for (size_t s = 0; s < 3; ++s) {
            TieBreakSlot& slot = slots[s];
            slot.code = in_.tieBreakCodes[s];
            switch (slot.code) {
                case 2: slot.variants = 2; break;
                case 3: case 4: case 5: case 6: case 7: {
                    const int round = 8 - slot.code;
                    slot.variants = in_.countedRounds[round] ? std::popcount(roundMask[round]) + 1 : 1;
                    break;
                }
                case 8: slot.variants = std::popcount(percentMask) + 2; break;
                default: slot.variants = 1; break;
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
class Walker {
public:
    explicit Walker(const Prepared& pr) : pr_(pr), in_(pr.in_) {
        levels_.resize(static_cast<size_t>(pr.m) + 1);
        for (auto& l : levels_) l.resize(static_cast<size_t>(pr.n));
        auto& base = levels_[0];
        for (int p = 0; p < pr.n; ++p) {
            const ScenarioPlayer& pl = in_.players[static_cast<size_t>(p)];
            base[static_cast<size_t>(p)] = Running{{pl.fixedPoints[0], pl.fixedPoints[1], pl.fixedPoints[2]},
                                                   pl.fixedPass, 0};
        }
        summaries.resize(static_cast<size_t>(pr.n));
        totals_.resize(static_cast<size_t>(pr.n));
        tieRanks_.resize(static_cast<size_t>(pr.n));
        states_.resize(static_cast<size_t>(pr.n));
    }

    std::vector<ScenarioPlayerSummary> summaries;
    int32_t evaluated = 0;

    // Scenarios [first, last) in order; stops early when `stop` is set.
    void Walk(int32_t first, int32_t last, const std::atomic<bool>& stop, std::atomic<int64_t>& done) {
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
                AdvanceLevel(level, results);
                validLevels = level + 1;
            }
            if (skipped) continue;
            RankAndFold(s);
            ++evaluated;
            done.fetch_add(1, std::memory_order_relaxed);
            ++s;
        }
    }

private:
    void AdvanceLevel(int level, const ScenarioGrid& results) {
        const int n = pr_.n;
        const int game = in_.firstGame + level;
        const int code = results[static_cast<size_t>(game - 1)];
        const bool bye = code >= 0 && code < 16 && in_.byeResult[static_cast<size_t>(level)][static_cast<size_t>(code)];
        const bool inPool = in_.inPool[static_cast<size_t>(level)];
        const int64_t standard = in_.standardPoints[static_cast<size_t>(level)];
        const uint32_t bit = GameBit(game);

        // The underdog amounts of this game under this outcome, by the pick's side.
        bool qualifies1 = false, qualifies2 = false;
        int64_t amount1 = 0, amount2 = 0;
        bool amountFromPick = false;
        if (in_.useUnderdogScoring && in_.gameUnderdog) {
            const GameUnderdogInfo info = in_.gameUnderdog(results, game);
            qualifies1 = info.gameUnderdog != 'N' && (info.gameUnderdog == '1' || info.gameUnderdog == '3');
            qualifies2 = info.gameUnderdog != 'N' && (info.gameUnderdog == '2' || info.gameUnderdog == '3');
            switch (in_.underdogAmount) {
                case ScenarioEngineInput::UnderdogAmount::RoundPoints:
                    amount1 = amount2 = in_.underdogRoundPoints[static_cast<size_t>(level)];
                    break;
                case ScenarioEngineInput::UnderdogAmount::PickMargin:
                    amountFromPick = true;
                    break;
                case ScenarioEngineInput::UnderdogAmount::GameMargin:
                    amount1 = info.margin1;
                    amount2 = info.margin2;
                    break;
            }
        }

        const Running* from = levels_[static_cast<size_t>(level)].data();
        Running* to = levels_[static_cast<size_t>(level) + 1].data();
        const size_t col = static_cast<size_t>(level) * n;
        const int16_t* picks = pr_.picks.data() + col;
        const int64_t* seeds = pr_.seedPoints.data() + col;
        const char* sides = pr_.pickUnderdog.data() + col;
        const int32_t* margins = pr_.pickMargin.data() + col;
        const GameKind kind = pr_.kind[static_cast<size_t>(level)];
        const uint32_t semiFeedBase = kind == GameKind::Semifinal ? GameBit(57 + 2 * (game - 61)) : 0;

        for (int p = 0; p < n; ++p) {
            Running r = from[p];
            const int pick = picks[p];
            bool right = false;
            switch (kind) {
                case GameKind::Round3:
                    right = !bye && pick == code;
                    break;
                case GameKind::RegionalFinal:
                    if (bye) {
                        r.pass |= bit;  // the team that went through the BYE leads on
                    } else {
                        right = pick == code;
                    }
                    break;
                case GameKind::Semifinal:
                    right = pick == code && (pick == 0 || pick == 1) && (r.pass & (semiFeedBase << pick)) != 0;
                    break;
                case GameKind::Final:
                    right = pick == code && (pick == 0 || pick == 1) && (r.pass & (GameBit(61) << pick)) != 0;
                    break;
            }
            if (right) {
                r.pass |= bit;
                if (inPool) {
                    r.counted |= bit;
                    r.points[0] += standard;
                    r.points[1] += seeds[p];
                    const char side = sides[p];
                    if (side == '1' && qualifies1) {
                        r.points[2] += amountFromPick ? margins[p] : amount1;
                    } else if (side == '2' && qualifies2) {
                        r.points[2] += amountFromPick ? margins[p] : amount2;
                    }
                }
            }
            to[p] = r;
        }
    }

    void RankAndFold(int32_t scenario) {
        const int n = pr_.n;
        const Running* last = levels_[static_cast<size_t>(pr_.m)].data();
        int32_t minTotal = std::numeric_limits<int32_t>::max();
        int32_t maxTotal = 0;
        uint64_t maxTie = 0;
        const int b2 = pr_.slots[1].bits, b3 = pr_.slots[2].bits;
        for (int p = 0; p < n; ++p) {
            const Running& r = last[p];
            const int32_t total = ClampTotal(int64_t{ClampTotal(r.points[0])} + ClampTotal(r.points[1]) +
                                             ClampTotal(r.points[2]));
            totals_[static_cast<size_t>(p)] = total;
            minTotal = std::min(minTotal, total);
            maxTotal = std::max(maxTotal, total);
            uint64_t tie = 0;
            if (pr_.tieBits > 0) {
                for (size_t s = 0; s < 3; ++s) {
                    const TieBreakSlot& slot = pr_.slots[s];
                    if (slot.bits == 0) continue;
                    const int v = pr_.Variant(slot, r.counted);
                    tie |= static_cast<uint64_t>(slot.rank[static_cast<size_t>(p) * slot.variants + v])
                           << (s == 0 ? b2 + b3 : s == 1 ? b3 : 0);
                }
            }
            tieRanks_[static_cast<size_t>(p)] = tie;
            maxTie = std::max(maxTie, tie);
        }
        if (n == 0) return;
        const int totalBits = BitWidth(static_cast<uint64_t>(maxTotal - minTotal));
        const int tieBits = pr_.tieBits;
        if (totalBits + tieBits <= 40) {
            const uint64_t range = (static_cast<uint64_t>(maxTotal - minTotal) << tieBits) | maxTie;
            if (range <= static_cast<uint64_t>(8) * n + 4096) {
                RankByHistogram(minTotal, static_cast<size_t>(range));
            } else {
                RankBySort(minTotal, totalBits);
            }
        } else {
            RankByComparison();
        }
        for (int p = 0; p < n; ++p) {
            summaries[static_cast<size_t>(p)].Observe(states_[static_cast<size_t>(p)], totals_[static_cast<size_t>(p)],
                                                      scenario);
        }
    }

    uint64_t Key(int p, int32_t minTotal) const {
        return (static_cast<uint64_t>(totals_[static_cast<size_t>(p)] - minTotal) << pr_.tieBits) |
               tieRanks_[static_cast<size_t>(p)];
    }

    // Few distinct keys: count them, then each key's place is one plus the players above it.
    void RankByHistogram(int32_t minTotal, size_t range) {
        const int n = pr_.n;
        histogram_.assign(range + 1, 0);
        for (int p = 0; p < n; ++p) ++histogram_[Key(p, minTotal)];
        uint32_t above = 0;
        for (size_t k = range + 1; k-- > 0;) {
            const uint32_t c = histogram_[k];
            histogram_[k] = (above << 1) | (c >= 2 ? 1u : 0u);
            above += c;
        }
        // 2 x (above + 1) + tied
        for (int p = 0; p < n; ++p) states_[static_cast<size_t>(p)] = static_cast<int32_t>(histogram_[Key(p, minTotal)] + 2);
    }

    // Many distinct keys: a radix sort of key and player together, then runs of equal keys.
    void RankBySort(int32_t minTotal, int totalBits) {
        const int n = pr_.n;
        const int idxBits = std::max(1, BitWidth(static_cast<uint64_t>(n - 1)));
        const int keyBits = totalBits + pr_.tieBits;
        if (keyBits + idxBits > 64) {
            RankByComparison();
            return;
        }
        sortA_.resize(static_cast<size_t>(n));
        sortB_.resize(static_cast<size_t>(n));
        for (int p = 0; p < n; ++p) sortA_[static_cast<size_t>(p)] = (Key(p, minTotal) << idxBits) | static_cast<uint64_t>(p);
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
            for (int i = begin; i < end; ++i) states_[static_cast<size_t>(sortA_[static_cast<size_t>(i)] & idxMask)] = state;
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
    std::vector<std::vector<Running>> levels_;
    std::vector<int32_t> totals_;
    std::vector<uint64_t> tieRanks_;
    std::vector<int32_t> states_;
    std::vector<uint32_t> histogram_;
    std::vector<uint64_t> sortA_, sortB_;
    std::vector<int> order_;
};

}  // namespace

void ScenarioPlayerSummary::Observe(int32_t state, int32_t points, int32_t scenario) {
    if (state < bestState) {
        bestState = state;
        bestPoints = points;
        bestScenario = scenario;
        bestCount = 1;
        firstBest[0] = scenario;
    } else if (state == bestState) {
        const int kept = std::min<int32_t>(bestCount, 8);
        ++bestCount;
        if (points > bestPoints || (points == bestPoints && scenario < bestScenario)) {
            bestPoints = points;
            bestScenario = scenario;
        }
        if (kept < 8 || scenario < firstBest[7]) {
            int at = kept < 8 ? kept : 7;
            while (at > 0 && firstBest[static_cast<size_t>(at - 1)] > scenario) {
                firstBest[static_cast<size_t>(at)] = firstBest[static_cast<size_t>(at - 1)];
                --at;
            }
            firstBest[static_cast<size_t>(at)] = scenario;
        }
    }
    if (state > worstState || (state == worstState && points < worstPoints)) {
        worstState = state;
        worstPoints = points;
    }
}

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
    if (o.worstState >= 0 && (o.worstState > worstState || (o.worstState == worstState && o.worstPoints < worstPoints))) {
        worstState = o.worstState;
        worstPoints = o.worstPoints;
    }
}

int FirstOpenGame(int32_t scenarioCount) {
    switch (scenarioCount) {
        case 32768: return 49;
        case 128: return 57;
        case 8: return 61;
        case 2: return 63;
        default: return 0;
    }
}

int OpenGameCount(int firstGame) { return firstGame >= 49 && firstGame <= 63 ? 64 - firstGame : 0; }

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
    std::vector<std::unique_ptr<Walker>> walkers;
    for (int t = 0; t < threads; ++t) walkers.push_back(std::make_unique<Walker>(prepared));

    auto work = [&](Walker& w) {
        for (;;) {
            const int32_t c = nextChunk.fetch_add(1);
            if (c >= chunks || stop.load(std::memory_order_relaxed)) return;
            w.Walk(c * chunkSize, (c + 1) * chunkSize, stop, done);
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

    out.cancelled = stop.load();
    for (const auto& w : walkers) {
        out.evaluated += w->evaluated;
        for (size_t p = 0; p < out.players.size(); ++p) out.players[p].Merge(w->summaries[p]);
    }
    return out;
}

}  // namespace kv
