/*
 * Scores one player's bracket against the normalized results. ScorePlayer normalizes the picks,
 * loads the per-pick seed and underdog tables when they are needed, then runs Scorer in two
 * passes. ScoreGames adds earned points and correct-pick counts while marking each pick alive, bye
 * or eliminated in the PickScoringTables. AddPossiblePoints then reads those marks to add what
 * live picks can still earn. The sums take the player's adjustments and carried points and pass
 * through ClampTotal, and the round counts give the pick percentage over CountPlayedGames.
 */
#include "scoring/PlayerScoring.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/PlayerTable.h"

namespace kv {

PlayerInput PlayerInputFromTable(const PlayerTable& players, int row) {
    PlayerInput in;
    in.Picks = players.Picks[row];
    in.PointAdjustments = players.PointAdjustments[row];
    in.CarriedPoints = players.CarriedPoints[row];
    in.CarriedCorrectPicks = players.CarriedCorrectPicks[row];
    return in;
}

// Counts the decided games of the rounds inside the pool, plus GamesPlayedBefore, plus every game
// of the rounds before the pool. Example: TourneySize 64, PoolSize 16, nothing played before and
// all decided: 8 + 4 + 2 + 1 = 15, plus 64 - 16 = 48, gives 63.
int CountPlayedGames(const ScoringSettings& s, const WinnerGrid& results) {
    int played = s.GamesPlayedBefore;
    auto count = [&](int first, int last, int undecided) {
        for (int g = first; g <= last; ++g)
            if (results[g - 1] != undecided) ++played;
    };
    if (s.PoolSize == 64) count(1, 32, kRegionalUndecided);
    if (s.PoolSize >= 32) count(33, 48, kRegionalUndecided);
    if (s.PoolSize >= 16) count(49, 56, kRegionalUndecided);
    if (s.PoolSize >= 8) count(57, 60, kRegionalUndecided);
    if (s.PoolSize >= 4) count(61, 62, kSideUndecided);
    // The final (index 62) is counted at every pool size.
    if (results[62] != kSideUndecided) ++played;
    return played + s.TourneySize - s.PoolSize;
}

namespace {

// Scores one player: the game scorers, the point adders and the possible points.
class Scorer {
public:
    Scorer(const ScoringSettings& s, const GameScoringTables& games, const WinnerGrid& results, const WinnerGrid& picks,
           PickScoringTables& t, GamePointsTable* gamePoints)
        : s_(s), games_(games), r_(results), p_(picks), t_(t), gp_(gamePoints) {
        // With standard points off the table is all zero, so the branch-free multiplications below
        // add nothing.
        for (int r = 1; r <= 6; ++r) standardPoints_[r] = s.UseStandard ? s.StandardPoints[r] : 0;
        // inPool_[r] holds when round r lies inside the pool; index 0 is unused and round 6 is
        // always in. With PoolSize 16, rounds 3 to 6 are in.
        inPool_ = {false, s.PoolSize == 64, s.PoolSize >= 32, s.PoolSize >= 16, s.PoolSize >= 8, s.PoolSize >= 4, true};
    }

    int64_t standard = 0, seed = 0, underdog = 0;
    int64_t possibleStandard = 0, possibleSeed = 0, possibleUnderdog = 0;
    std::array<int16_t, 7> roundPicks{};

    void ScoreGames() {
        for (int g = 1; g <= 32; ++g) ScoreRoundGame(g, 1, /*byeTest*/ true);
        for (int g = 33; g <= 48; ++g) ScoreRoundGame(g, 2, s_.PoolSize <= 32);
        for (int g = 49; g <= 56; ++g) ScoreRoundGame(g, 3, s_.PoolSize <= 16);
        for (int k = 1; k <= 4; ++k) ScoreRegionalFinal(k);
    }

    void AddPossiblePoints() {
        static constexpr int kFirst[8] = {0, 1, 33, 49, 57, 61, 63, 64};
        const bool extraKinds = s_.UseSeed || s_.UseUnderdog;
        for (int round = 1; round <= 6; ++round) {
            // Every player's bracket differs: arithmetic rather than branches where it can.
            for (int g = kFirst[round]; g < kFirst[round + 1]; ++g) {
                // A pick earns when it is alive, its round is in the pool and, in rounds 1 to 4,
                // its game was no bye; rounds 5 and 6 ignore the bye mark.
                const bool earns = (int(t_.PickAlive[g] == 'Y') & int(inPool_[round]) &
                                    (int(round >= 5) | int(t_.PickBye[g] != 'Y'))) != 0;
                possibleStandard += standardPoints_[round] * earns;
                if (extraKinds) AddSeedAndUnderdog(g, round, /*actual*/ false, earns);
            }
            // Round 6 has no next round, and kFirst[round + 2] would be past the array.
            if (round == 6) break;
            // Before the next round: a pick both of whose feeder picks are dead cannot win.
            for (int n = kFirst[round + 1]; n < kFirst[round + 2]; ++n) {
                // f and f + 1 are the two games feeding game n. Since round r's marks are settled
                // before round r + 1 is read, a dead mark travels forward round by round.
                const int f = L_.FirstFeeder[n];
                const bool dead = (int(t_.PickAlive[f] != 'Y') & int(t_.PickAlive[f + 1] != 'Y')) != 0;
                t_.PickAlive[n] = static_cast<char>(dead * 'N' + !dead * t_.PickAlive[n]);
            }
        }
    }

private:
    // A correct pick (actual) or a live pick (possible): standard, seed and underdog in this order.
    // A correct pick (actual) or a live pick (possible): standard, seed and underdog in this order.
    void AddPoints(int game, int round, bool actual) {
        if (s_.UseStandard) {
            const int64_t pts = s_.StandardPoints[round];
            if (actual) {
                standard += pts;
                if (gp_) gp_->Standard[game] = static_cast<int32_t>(pts);
            } else {
                possibleStandard += pts;
            }
        }
        AddSeedAndUnderdog(game, round, actual);
    }

    // Seed and underdog points of a pick, added when `take` holds. Written with selects rather
    // than branches: whether a pick earns depends on each player's bracket.
    void AddSeedAndUnderdog(int game, int round, bool actual, bool take = true) {
        if (s_.UseSeed) {
            const int pickSeed = t_.PickSeed[game];
            const bool inTable = (pickSeed >= 0) & (pickSeed <= 64);
            // Seeds 0 to 64 index the points table directly; any other seed is priced by
            // SeedPointsForPick, except kNoSeed, which earns nothing.
            int64_t pts = s_.SeedPoints[round][inTable ? pickSeed : 0] * take;
            if (!inTable) pts = (take && pickSeed != kNoSeed) ? SeedPointsForPick(s_.Setup, pickSeed, round) : 0;
            if (actual) {
                seed += pts;
                if (gp_ && take) gp_->Seed[game] = static_cast<int32_t>(pts);
            } else {
                possibleSeed += pts;
            }
        }
        if (s_.UseUnderdog) {
            const char pickUnderdog = t_.PickUnderdog[game];
            // The & 15 keeps both indices in 0 to 15.
            const bool qualifies = take & s_.UnderdogQualifies[games_.GameUnderdog[game] & 15][pickUnderdog & 15];
            int64_t pts = s_.UnderdogPoints[round];
            // Underdog points are either the round's fixed points, the pick's own margin, or the
            // game margin for the pick's side: '1' takes UnderdogMargin1, any other value
            // UnderdogMargin2.
            if (s_.UnderdogPaysBy == ScoringSettings::UnderdogPays::PickMargin) {
                pts = t_.PickMargin[game];
            } else if (s_.UnderdogPaysBy == ScoringSettings::UnderdogPays::GameMargin) {
                const bool first = pickUnderdog == '1';
                pts = int64_t(games_.UnderdogMargin1[game]) * first + int64_t(games_.UnderdogMargin2[game]) * !first;
            }
            // Zero unless the pick qualifies, so in both passes a pick that does not qualify adds
            // nothing.
            pts *= qualifies;
            if (actual) {
                underdog += pts;
                // The per-game table is written only for qualifying picks, so others keep the zero
                // set at the start of ScorePlayer.
                if (gp_ && qualifies) gp_->Underdog[game] = static_cast<int32_t>(pts);
            } else {
                possibleUnderdog += pts;
            }
        }
    }

    int R(int game) const { return r_[game - 1]; }
    int P(int game) const { return p_[game - 1]; }

    // Rounds 1 to 3. An undecided game's pick lives while its team can still arrive; a decided
    // game's pick lives when it won, or when the game was a bye (which earns nothing). Each game
    // is written once and only by its own scorer, so the tables are set outright.
    void ScoreRoundGame(int g, int round, bool byeTest) {
        const int result = R(g);
        const int pick = P(g);  // 0..16
        const bool undecided = result == kRegionalUndecided;
        const bool decided = !undecided;
        // A bye needs a decided game and a round where byeTest holds; the bye earns nothing but
        // keeps the pick alive.
        const bool bye = decided & byeTest & IsByeResult(s_, result, L_.Region[g]);
        const bool correct = decided & (result == pick) & !bye;
        const bool arrives =
            round == 1 ? pick != kRegionalUndecided : t_.PickAlive[L_.FeederOfPosition[g][pick]] == 'Y';
        const bool alive = (undecided & arrives) | (decided & (bye | correct));
        // Writes 'Y' when alive and otherwise keeps the earlier value; the bye mark works the same
        // way.
        t_.PickAlive[g] = static_cast<char>(alive * 'Y' + !alive * t_.PickAlive[g]);
        t_.PickBye[g] = static_cast<char>(bye * 'Y' + !bye * t_.PickBye[g]);
        // A correct pick in a round outside the pool earns nothing and is not counted.
        const bool counts = correct & inPool_[round];
        roundPicks[round] = static_cast<int16_t>(roundPicks[round] + counts);
        standard += standardPoints_[round] * counts;
        if (gp_ && counts && s_.UseStandard) gp_->Standard[g] = static_cast<int32_t>(standardPoints_[round]);
        if (s_.UseSeed || s_.UseUnderdog) AddSeedAndUnderdog(g, round, /*actual*/ true, counts);
    }

    void ScoreRegionalFinal(int k) {
        // Regional finals are games 57 to 60: k 1 and 2 feed semifinal 61 on sides 0 and 1, k 3
        // and 4 feed semifinal 62, and semifinal 61 is side 0 of the final, 62 side 1.
        const int g = 56 + k;
        const int semi = k <= 2 ? 61 : 62;
        const int semiSide = (k == 1 || k == 3) ? 0 : 1;
        const int finalSide = semi == 61 ? 0 : 1;
        const int result = R(g);
        const int pick = P(g);
        // Still undecided: the regional final pick is marked, and when the player sends that team
        // on through the semifinal, and then the final, those picks are marked too; no points are
        // earned.
        if (result == kRegionalUndecided) {
            MarkEliminatedPicks(L_, pick, g, t_);
            if (P(semi) == semiSide) {
                MarkEliminatedPicks(L_, P(semi), semi, t_);
                if (P(63) == finalSide) MarkEliminatedPicks(L_, semi == 61 ? 1 : 2, 63, t_);
            }
            return;
        }
        // Only pools of 8 or fewer can have a bye at the regional final.
        if (s_.PoolSize <= 8 && IsByeResult(s_, result, k)) {
            t_.PickAlive[g] = 'Y';
            t_.PickBye[g] = 'Y';
            // The team that went through the bye can still be picked right in the semifinal.
            ScoreSemifinalPath(semi, semiSide, finalSide);
            return;
        }
        // A wrong regional final pick ends scoring of this path: its semifinal and final picks
        // earn nothing.
        if (result != pick) return;
        t_.PickAlive[g] = 'Y';
        // Round 4 points and counts only when round 4 lies inside the pool.
        if (s_.PoolSize >= 8) {
            AddPoints(g, 4, true);
            ++roundPicks[4];
        }
        ScoreSemifinalPath(semi, semiSide, finalSide);
    }

    void ScoreSemifinalPath(int semi, int semiSide, int finalSide) {
        if (P(semi) != semiSide) return;
        const int finalistSide = semi == 61 ? 1 : 2;
        // An undecided semifinal marks the pick, and the final pick too when the final is also
        // undecided and the player picked this side.
        if (R(semi) == kSideUndecided) {
            MarkEliminatedPicks(L_, P(semi), semi, t_);
            if (P(63) == finalSide && R(63) == kSideUndecided) MarkEliminatedPicks(L_, finalistSide, 63, t_);
        }
        // The semifinal went to the other side, so neither it nor the final can earn.
        if (R(semi) != semiSide) return;
        t_.PickAlive[semi] = 'Y';
        if (s_.PoolSize >= 4) {
            AddPoints(semi, 5, true);
            ++roundPicks[5];
        }
        // Final path.
        if (P(63) != finalSide) return;
        if (R(63) == kSideUndecided) MarkEliminatedPicks(L_, finalistSide, 63, t_);
        if (R(63) == finalSide) {
            t_.PickAlive[63] = 'Y';
            AddPoints(63, 6, true);
            ++roundPicks[6];
        }
    }

    const ScoringSettings& s_;
    const GameScoringTables& games_;
    const WinnerGrid& r_;
    const WinnerGrid& p_;
    PickScoringTables& t_;
    GamePointsTable* gp_;
    const GameLayout& L_ = Layout();
    std::array<int64_t, 7> standardPoints_{};
    std::array<bool, 7> inPool_{};
};

}  // namespace

PlayerScore ScorePlayer(const ScoringSettings& s, const GameScoringTables& games, const WinnerGrid& results,
                        int playedGames, const PlayerInput& player, char standingsType, PickScoringTables* pickTables,
                        GamePointsTable* gamePoints) {
    std::optional<PickScoringTables> local;
    // The caller's tables are reset and filled; without them a local set is used and discarded.
    PickScoringTables& t = pickTables ? *pickTables : local.emplace();
    if (pickTables) t.Reset();
    if (gamePoints) *gamePoints = GamePointsTable();

    const WinnerGrid picks = NormalizedGrid(player.Picks);
    // Seeds are read only by seed and underdog points, pick underdogs only by underdog points;
    // a caller that asked for the tables gets them whole.
    if (pickTables || s.UseSeed || s.UseUnderdog) LoadPickSeeds(s, picks, t);
    // Pick underdogs come after the pick seeds are loaded.
    if (pickTables || s.UseUnderdog) FindPickUnderdogs(s, t);

    Scorer scorer(s, games, results, picks, t, gamePoints);
    scorer.ScoreGames();

    PlayerScore out;
    const auto& adj = player.PointAdjustments;
    const auto& car = player.CarriedPoints;
    // Each kind adds adjustment and carried points of the same index (0 standard, 1 seed, 2
    // underdog) before the clamp; the total sums the clamped parts.
    out.StandardPoints = ClampTotal(scorer.standard + adj[0] + car[0]);
    out.SeedPoints = ClampTotal(scorer.seed + adj[1] + car[1]);
    out.UnderdogPoints = ClampTotal(scorer.underdog + adj[2] + car[2]);
    out.TotalPoints = ClampTotal(int64_t(out.StandardPoints) + out.SeedPoints + out.UnderdogPoints);

    scorer.AddPossiblePoints();
    out.PossibleStandardPoints = ClampTotal(scorer.possibleStandard + adj[0] + car[0]);
    out.PossibleSeedPoints = ClampTotal(scorer.possibleSeed + adj[1] + car[1]);
    out.PossibleUnderdogPoints = ClampTotal(scorer.possibleUnderdog + adj[2] + car[2]);
    out.PossiblePoints =
        ClampTotal(int64_t(out.PossibleStandardPoints) + out.PossibleSeedPoints + out.PossibleUnderdogPoints);

    // Standings of type 'P' rank by possible points, so the two totals trade places.
    if (standingsType == 'P') std::swap(out.TotalPoints, out.PossiblePoints);

    out.RoundPicks = scorer.roundPicks;
    // While the final is undecided, round 6 holds 2 when the player's final pick still lives and 0
    // otherwise; the percentage below adds only a value of 1.
    if (results[62] == kSideUndecided) out.RoundPicks[6] = t.PickAlive[63] == 'Y' ? 2 : 0;

    int lacking = 0;
    // Rounds before the pool are taken from the carried counts: PoolSize 16 lacks rounds 1 and 2,
    // filled from CarriedCorrectPicks[0] and [1].
    switch (s.PoolSize) {
        case 32:
            lacking = 1;
            break;
        case 16:
            lacking = 2;
            break;
        case 8:
            lacking = 3;
            break;
        case 4:
            lacking = 4;
            break;
        case 2:
            lacking = 5;
            break;
        default:
            lacking = 0;
            break;
    }
    for (int r = 1; r <= lacking; ++r) out.RoundPicks[r] = player.CarriedCorrectPicks[r - 1];

    // Pick percentage.
    const bool knownSize = s.PoolSize == 2 || s.PoolSize == 4 || s.PoolSize == 8 || s.PoolSize == 16 ||
                           s.PoolSize == 32 || s.PoolSize == 64;
    int correct = 0;
    // For any other pool size, rounds 1 to 5 add nothing to the correct count.
    if (knownSize)
        for (int r = 1; r <= 5; ++r) correct += out.RoundPicks[r];
    if (out.RoundPicks[6] == 1) ++correct;
    // A fraction, not a percent: 30 correct of 60 played gives 0.5; 0 when no game has been
    // played.
    out.PickPercentage = playedGames == 0 ? 0.0f : static_cast<float>(double(correct) / double(playedGames));
    return out;
}

}  // namespace kv
