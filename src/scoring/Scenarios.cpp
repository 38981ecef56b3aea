/*
 * Works out what can still happen in the bracket for each player and for the final four. For
 * players, every win/loss outcome of the still-open games is enumerated on top of the real
 * results. Each player's best and worst finish, points and root-for teams are recorded in
 * ScenarioState, using the fast engine when every scenario plays the same games and a full ranking
 * per outcome otherwise. For the final four, RunFinalFourScenarios overwrites the real results of
 * games 61 to 63 in the pool for one scenario at a time. It must start at ScenarioIndex 0, which
 * saves the real results, and RestoreFinalFourResults must follow the last scenario.
 */
#include "scoring/Scenarios.h"

#include <QElapsedTimer>
#include <exception>
#include <map>
#include <new>

#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "core/TournamentStatus.h"
#include "scoring/ScoringRules.h"
#include "scoring/Standings.h"
#include "scoring/Workers.h"

namespace kv {

namespace {

// Loads the name of the team at `position` in `region` through the shared lookup buffers and
// returns a copy of it.
FixedText<20> RegionTeam(const PairingsRecord& pairings, int region, int position) {
    TeamLookupBuffers buffers;
    LoadRegionTeam(pairings, region, position, buffers);
    return buffers.TeamNameBuffer;
}

// The team of regional game g's region at the position its result names.
FixedText<20> WinnerName(const PairingsRecord& pairings, const ScenarioGrid& results, int game) {
    return RegionTeam(pairings, RegionOfGame(game), results[static_cast<size_t>(game - 1)]);
}

// Indexed by slot number from 1, so entry 0 stays false; entry k tells whether slot k holds a team
// named BYE.
std::array<bool, 66> ByeTeamSlots(const PairingsRecord& pairings) {
    std::array<bool, 66> out{};
    for (int slot = 1; slot <= kSlotCount; ++slot) out[static_cast<size_t>(slot)] = IsByeTeamSlot(pairings, slot);
    return out;
}

// Lets CountPossibleScenarios return 2^m at once when no BYE is in the bracket, without
// enumerating.
bool AnyByeTeam(const std::array<bool, 66>& byes) {
    for (bool b : byes) {
        if (b) return true;
    }
    return false;
}

// Whether the pick of an enumerated game's scenario puts a BYE through.
bool ByeWins(const std::array<bool, 66>& byes, const ScenarioGrid& results, int game) {
    // WinnerSlot turns the game's result code into the bracket slot of its winner, which indexes
    // the BYE table.
    return byes[static_cast<size_t>(WinnerSlot(results, game))];
}

// Outcome s of the m open games from `first` played on top of the real results, game by game in
// enumeration order. False when a BYE would win one of them: that outcome cannot happen.
bool OutcomeGrid(const ScenarioGrid& real, int first, int m, int32_t s, const std::array<bool, 66>& byes,
                 ScenarioGrid& grid) {
    // Starts from a copy of the real results, so games before `first` keep their real outcome in
    // every scenario.
    grid = real;
    // Bit m-1-j of s picks game first+j, so the first open game takes the highest bit: with m = 3
    // and s = 5 (101), the first and third games take pick 1 and the second takes pick 0.
    for (int j = 0; j < m; ++j) {
        const int game = first + j;
        // Each winner code is written before the next game is handled, because ScenarioWinnerCode
        // reads the grid and a later game depends on the winners already placed.
        grid[static_cast<size_t>(game - 1)] =
            static_cast<int16_t>(ScenarioWinnerCode(grid, game, (s >> (m - 1 - j)) & 1));
        // Stops at the first BYE winner, leaving `grid` only partly filled; callers skip the
        // outcome in that case.
        if (ByeWins(byes, grid, game)) return false;
    }
    return true;
}

// "VB error" numbers for what can go wrong in C++ here.
QString FailureTail(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return ErrorTail(7, "Out of memory");
    } catch (const std::exception& e) {
        return ErrorTail(5, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ErrorTail(5, "Invalid procedure call or argument");
    }
}

// Maps a game number to its round. For example, game 58 gives 4 and game 63 gives 6.
int RoundOfOpenGame(int game) {
    return game <= 56 ? 3 : game <= 60 ? 4 : game <= 62 ? 5 : 6;
}

// Counts the early rounds left out of scoring for a pool size. For example, 16 gives 2, so only
// rounds 3 to 6 are counted. Sizes not listed give 0.
int LackingRounds(int poolSize) {
    switch (poolSize) {
        case 32:
            return 1;
        case 16:
            return 2;
        case 8:
            return 3;
        case 4:
            return 4;
        case 2:
            return 5;
        default:
            return 0;
    }
}

// One full ranking per scenario: used when the fast engine's assumptions do not hold (a game
// feeding the open games is undecided, so scenarios differ in which games are played).
ScenarioEngineOutput RankEveryScenario(const Pool& pool, int32_t scenarioCount,
                                       const std::function<bool(int64_t)>& poll) {
    // One summary per player, indexed by the 0-based row value RankPlayers returns; it stays empty
    // when no game is open.
    ScenarioEngineOutput out;
    const int first = FirstOpenGame(scenarioCount);
    const int m = OpenGameCount(first);
    out.players.resize(static_cast<size_t>(std::max(0, pool.Players.PlayerCount)));
    if (m == 0) return out;
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const std::vector<PlayerInput> players = PlayerInputsFromPool(pool);
    const auto byes = ByeTeamSlots(pool.Pairings);
    const ScenarioGrid real = NormalizedGrid(pool.Pairings.GameResults);
    QElapsedTimer clock;
    clock.start();
    // Tries all 2^m outcomes in order of s, so the scenario number passed to Observe is the same s
    // that ApplyScenario later rebuilds.
    for (int32_t s = 0; s < (int32_t{1} << m); ++s) {
        // The callback is asked at most about every 50 ms with the number of outcomes tried so
        // far. When it returns true, the output returned so far is marked cancelled.
        if (poll && clock.elapsed() >= 50) {
            clock.restart();
            if (poll(s)) {
                out.cancelled = true;
                return out;
            }
        }
        ScenarioGrid grid;
        // Impossible outcomes are skipped and not counted in `evaluated`.
        if (!OutcomeGrid(real, first, m, s, byes, grid)) continue;
        std::vector<PlayerScore> scores;
        const StandingsOrder order = RankPlayers(settings, grid, players, &scores);
        for (size_t row = 0; row < order.Rows.size(); ++row) {
            const QByteArray& place = order.Places[row];
            // Encodes a finish as twice the place number plus 1 when tied, so a smaller number is
            // better. For example, " 3    " gives 6 and " 3t   " gives 7, and a tie ranks below
            // the clear place. CalculateBestFinish decodes the number with >> 1 and & 1.
            const int32_t state = 2 * PlaceNumber(place) + (place.trimmed().endsWith('t') ? 1 : 0);
            const size_t player = static_cast<size_t>(order.Rows[row]);
            out.players[player].Observe(state, scores[player].TotalPoints, s);
        }
        ++out.evaluated;
    }
    return out;
}

}  // namespace

// Slots outside 1..kSlotCount are never BYE. The name is compared after dropping trailing spaces,
// in any letter case.
bool IsByeTeamSlot(const PairingsRecord& pairings, int slot) {
    if (slot < 1 || slot > kSlotCount) return false;
    QByteArray name = pairings.TeamNames[static_cast<size_t>(slot - 1)].Bytes();
    while (!name.isEmpty() && name.endsWith(' ')) name.chop(1);
    return name.toUpper() == "BYE";
}

// Maps a scenario count to the round whose games are all open: 32768 = 2^15, 128 = 2^7, 8 = 2^3
// and 2 = 2^1 outcomes. Any other count gives 0, which CalculateBestFinish treats as nothing to
// enumerate.
int ScenarioRound(int32_t scenarioCount) {
    switch (scenarioCount) {
        case 32768:
            return 3;
        case 128:
            return 4;
        case 8:
            return 5;
        case 2:
            return 6;
        default:
            return 0;
    }
}

// Gives 0 with no open game. Otherwise it counts the outcomes OutcomeGrid accepts, which is 2^m
// when no BYE is present.
int32_t CountPossibleScenarios(const Pool& pool, int32_t scenarioCount) {
    const int first = FirstOpenGame(scenarioCount);
    const int m = OpenGameCount(first);
    if (m == 0) return 0;
    const auto byes = ByeTeamSlots(pool.Pairings);
    if (!AnyByeTeam(byes)) return int32_t{1} << m;
    const ScenarioGrid real = NormalizedGrid(pool.Pairings.GameResults);
    int32_t possible = 0;
    for (int32_t s = 0; s < (int32_t{1} << m); ++s) {
        ScenarioGrid grid;
        if (OutcomeGrid(real, first, m, s, byes, grid)) ++possible;
    }
    return possible;
}

// Reads the root-for teams of one scenario grid into `out`. Rounds other than 3 to 6 leave `out`
// unchanged.
void LoadScenarioTeams(const PairingsRecord& pairings, const ScenarioGrid& results, int round, int pairIndex,
                       BestFinish& out) {
    auto result = [&](int game) { return results[static_cast<size_t>(game - 1)]; };
    auto name = [&](int game) { return WinnerName(pairings, results, game); };
    if (round == 3 || round == 4) {
        std::array<FixedText<20>, 4> champions;
        for (int r = 1; r <= 4; ++r) {
            if (round == 3) {
                // Games 47+2r and 48+2r feed regional final 56+r. For r = 1, games 49 and 50 feed
                // game 57.
                const int a = 47 + 2 * r, b = 48 + 2 * r;
                // The regional final's result code matches the code of whichever feeder's team won
                // it. If it matches game a, a's winner is champion and b's winner is the loser to
                // root for.
                const bool firstWon = result(56 + r) == result(a);
                champions[static_cast<size_t>(r - 1)] = firstWon ? name(a) : name(b);
                out.RootForRegionalLosers[static_cast<size_t>(r - 1)] = firstWon ? name(b) : name(a);
            } else {
                champions[static_cast<size_t>(r - 1)] = name(56 + r);
            }
        }
        // Semifinal result 1 means the second region of the pair won: region 2 for game 61, region
        // 4 for game 62. Result 0 means the first region won.
        const FixedText<20> winner61 = result(61) == 1 ? champions[1] : champions[0];
        out.RootForSemifinalLosers[0] = result(61) == 1 ? champions[0] : champions[1];
        const FixedText<20> winner62 = result(62) == 1 ? champions[3] : champions[2];
        out.RootForSemifinalLosers[1] = result(62) == 1 ? champions[2] : champions[3];
        // Final result 1 means the winner of game 62 is champion; 0 means the winner of game 61.
        out.RootForChampion = result(63) == 1 ? winner62 : winner61;
        out.RootForRunnerUp = result(63) == 1 ? winner61 : winner62;
        return;
    }
    if (round != 5 && round != 6) return;
    // From round 5 on, the regional champions are read straight from the results of games 57 to
    // 60.
    const FixedText<20> winner61 = result(61) == 1 ? name(58) : name(57);
    const FixedText<20> winner62 = result(62) == 1 ? name(60) : name(59);
    const FixedText<20> champion = result(63) == 1 ? winner62 : winner61;
    const FixedText<20> runnerUp = result(63) == 1 ? winner61 : winner62;
    // Pair index 0, and round 6 always, fill the main root-for pair. Indexes 1 to 7 fill
    // FinalPairs[index - 1]. Larger indexes are dropped.
    if (round == 6 || pairIndex == 0) {
        out.RootForChampion = champion;
        out.RootForRunnerUp = runnerUp;
    } else if (pairIndex >= 1 && pairIndex <= 7) {
        out.FinalPairs[static_cast<size_t>(pairIndex - 1)] = {champion, runnerUp};
    }
}

// Builds the root-for text from results that CalculateBestFinish has already filled.
QString BuildRootForText(const ScenarioState& state, int player) {
    const BestFinish& b = state.Results[player];
    QString text;
    // Trailing spaces are cut before each piece is appended, so padded team names leave no gaps.
    auto add = [&](const QString& piece) { text = RightTrimmed(text) + piece; };
    switch (state.ScenarioCount) {
        case 2:
            text = b.RootForChampion.Trimmed();
            break;
        case 8:
            text = b.RootForChampion.Trimmed();
            add(" over " + b.RootForRunnerUp.Trimmed());
            // Lists at most 7 further pairs, matching the FinalPairs slots that
            // CalculateBestFinish fills for up to 8 equal scenarios.
            for (int k = 1; k <= std::min<int32_t>(b.OtherBestCount, 7); ++k) {
                const FinalPair& pair = b.FinalPairs[static_cast<size_t>(k - 1)];
                add(", " + pair.Winner.Trimmed() + " over " + pair.Loser.Trimmed());
            }
            break;
        case 128:
        case 32768:
            text = b.RootForChampion.Trimmed();
            add(", " + b.RootForRunnerUp.Trimmed());
            for (const auto& loser : b.RootForSemifinalLosers) add(", " + loser.Trimmed());
            if (state.ScenarioCount == 32768) {
                for (const auto& loser : b.RootForRegionalLosers) add(", " + loser.Trimmed());
            }
            break;
        default:
            break;
    }
    // A PossibleScenarioCount of 0 (not yet counted) falls back to ScenarioCount.
    const int32_t possible = state.PossibleScenarioCount > 0 ? state.PossibleScenarioCount : state.ScenarioCount;
    // The best place is reached in every possible scenario. For example, 8 possible scenarios with
    // 7 others gives "Doesn't matter".
    if (b.OtherBestCount + 1 == possible) {
        text = QStringLiteral("Doesn't matter");
    } else if (b.OtherBestCount > 0 && state.ScenarioCount > 8) {
        text += " (+" + QString::number(b.OtherBestCount) + " others)";
    }
    return text;
}

// Describes the open games and each player's fixed part for the fast engine. Returns nullopt when
// no game is open or when the open games are not the same in every scenario.
std::optional<ScenarioEngineInput> BuildScenarioEngineInput(const Pool& pool, int32_t scenarioCount) {
    const int first = FirstOpenGame(scenarioCount);
    const int m = OpenGameCount(first);
    if (m == 0) return std::nullopt;
    const ScenarioGrid real = NormalizedGrid(pool.Pairings.GameResults);
    // Every scenario must play the same games: the feeders of the open regional games are decided.
    for (int game = first; game <= 60; ++game) {
        for (int side = 1; side <= 2; ++side) {
            const int feeder = FeedingGame(game, side);
            if (feeder < first && !IsDecidedCode(feeder, real[static_cast<size_t>(feeder - 1)])) return std::nullopt;
        }
    }
    // When enumeration starts at the semifinals or the final, every regional final before `first`
    // must be decided.
    if (first >= 61) {
        for (int game = 57; game < std::min(first, 61); ++game) {
            if (!IsDecidedCode(game, real[static_cast<size_t>(game - 1)])) return std::nullopt;
        }
    }
    if (first == 63) {
        for (int game = 61; game <= 62; ++game) {
            if (!IsDecidedCode(game, real[static_cast<size_t>(game - 1)])) return std::nullopt;
        }
    }

    ScenarioEngineInput in;
    in.firstGame = first;
    in.results = real;
    in.byeTeamSlot = ByeTeamSlots(pool.Pairings);
    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const int poolSize = pool.Setup.PoolSize;

    // Scenario 0 on top of the real results is the baseline for the scoring tables, the
    // played-game count and the progress. Open games contribute per pick and are not taken from
    // it.
    ScenarioGrid grid0 = real;
    ApplyScenario(grid0, first, 0);
    const GameScoringTables tables0 = BuildGameScoringTables(settings, grid0);
    const int played = CountPlayedGames(settings, grid0);
    const double progress = ComputeTournamentStatus(grid0, poolSize, pool.Setup.TourneySize, {}).TournamentProgress;

    for (int j = 0; j < m; ++j) {
        const int game = first + j;
        const int round = RoundOfOpenGame(game);
        in.standardPoints[static_cast<size_t>(j)] = StandardPointsForPick(pool.Setup, round);
        // Whether the game's round counts for this pool size. Round 3 needs a pool of at least 16,
        // round 4 at least 8, round 5 at least 4, and the final always counts.
        in.inPool[static_cast<size_t>(j)] = round == 3   ? poolSize >= 16
                                            : round == 4 ? poolSize >= 8
                                            : round == 5 ? poolSize >= 4
                                                         : true;
        // BYE results are tested only for round 3 in pools of 16 or fewer and round 4 in pools of
        // 8 or fewer. All 16 result codes are flagged per open game.
        const bool byeTest = (round == 3 && poolSize <= 16) || (round == 4 && poolSize <= 8);
        for (int code = 0; code < 16; ++code) {
            in.byeResult[static_cast<size_t>(j)][static_cast<size_t>(code)] =
                byeTest && IsByeResult(settings, code, RegionOfGame(game));
        }
    }
    const int lacking = LackingRounds(poolSize);
    const int firstRound = RoundOfOpenGame(first);
    // Marks rounds from the first open one to 6 as counted when they lie past the lacking ones.
    // For example, pool size 8 lacks 3 rounds, so rounds 4 to 6 count.
    for (int r = firstRound; r <= 6; ++r) in.countedRounds[static_cast<size_t>(r)] = r > lacking;
    // Rebuilds the full scoring tables from the results it is given on each call, so a game's
    // underdog and margins reflect that scenario's winners.
    in.gameUnderdog = [settings](const ScenarioGrid& results, int game) {
        const GameScoringTables t = BuildGameScoringTables(settings, results);
        GameUnderdogInfo info;
        info.gameUnderdog = t.GameUnderdog[static_cast<size_t>(game)];
        info.margin1 = t.UnderdogMargin1[static_cast<size_t>(game)];
        info.margin2 = t.UnderdogMargin2[static_cast<size_t>(game)];
        return info;
    };
    const SetupRecord& setup = pool.Setup;
    in.useUnderdogScoring = setup.UseUnderdogScoring.Is("Y");
    // Method "R" takes the per-round points. Otherwise seed source "G" takes the game margin, and
    // anything else takes the pick margin.
    in.underdogAmount = setup.UnderdogMethod.Is("R")       ? ScenarioEngineInput::UnderdogAmount::RoundPoints
                        : setup.UnderdogSeedSource.Is("G") ? ScenarioEngineInput::UnderdogAmount::GameMargin
                                                           : ScenarioEngineInput::UnderdogAmount::PickMargin;
    for (int j = 0; j < m; ++j) {
        in.underdogRoundPoints[static_cast<size_t>(j)] = UnderdogPointsForPick(setup, RoundOfOpenGame(first + j), 0, 0);
    }

    const std::vector<PlayerInput> players = PlayerInputsFromPool(pool);
    in.players.resize(players.size());
    // Fills only in.players[p] and reads shared data, which is why separate players can be
    // described in parallel.
    const auto describe = [&](size_t p) {
        const PlayerInput& pi = players[p];
        const WinnerGrid normalizedPicks = NormalizedGrid(pi.Picks);
        ScenarioPlayer& sp = in.players[p];
        PickScoringTables picks;
        GamePointsTable points;
        // The player is scored once against the baseline. Only games before `first` are summed
        // into fixedPoints, because open games are scored per scenario by the engine.
        const PlayerScore score = ScorePlayer(settings, tables0, grid0, played, pi, 'C', &picks, &points);
        for (int g = 1; g < first; ++g) {
            sp.fixedPoints[0] += points.Standard[static_cast<size_t>(g)];
            sp.fixedPoints[1] += points.Seed[static_cast<size_t>(g)];
            sp.fixedPoints[2] += points.Underdog[static_cast<size_t>(g)];
        }
        // Adjustments and carried points are widened to int64_t before they are added.
        for (int k = 0; k < 3; ++k) {
            sp.fixedPoints[static_cast<size_t>(k)] +=
                int64_t{pi.PointAdjustments[static_cast<size_t>(k)]} + pi.CarriedPoints[static_cast<size_t>(k)];
        }
        // Uncounted rounds keep the baseline pick counts as fixed values, since the engine does
        // not rebuild them.
        for (int r = 1; r <= 6; ++r) {
            if (!in.countedRounds[static_cast<size_t>(r)])
                sp.fixedRoundPicks[static_cast<size_t>(r)] = score.RoundPicks[static_cast<size_t>(r)];
        }
        // The decided regional finals and semifinals before the open games, as the scorers pass them.
        auto code = [&](int game) { return real[static_cast<size_t>(game - 1)]; };
        auto pick = [&](int game) { return normalizedPicks[static_cast<size_t>(game - 1)]; };
        for (int game = 57; game <= 60 && game < first; ++game) {
            const bool bye = poolSize <= 8 && IsByeResult(settings, code(game), game - 56);
            // Bit game-49 marks a regional final as passed (57 gives bit 8, 60 gives bit 11). It
            // passes on a correct pick, or on a BYE result when the pool size is 8 or fewer.
            if (bye || code(game) == pick(game)) sp.fixedPass |= 1u << (game - 49);
        }
        for (int game = 61; game <= 62 && game < first; ++game) {
            const int p61 = pick(game);
            // A semifinal passes only on a correct 0/1 pick whose picked regional winner also
            // passed. For example, game 61 with pick 1 needs bit 9, from game 58; game 62 with
            // pick 0 needs bit 10, from game 59.
            if ((p61 == 0 || p61 == 1) && code(game) == p61 &&
                (sp.fixedPass & (1u << (57 + 2 * (game - 61) + p61 - 49))))
                sp.fixedPass |= 1u << (game - 49);
        }
        for (int j = 0; j < m; ++j) {
            const int game = first + j;
            sp.picks[static_cast<size_t>(j)] = pick(game);
            sp.seedPoints[static_cast<size_t>(j)] =
                SeedPointsForPick(pool.Setup, picks.PickSeed[static_cast<size_t>(game)], RoundOfOpenGame(game));
            sp.pickUnderdog[static_cast<size_t>(j)] = picks.PickUnderdog[static_cast<size_t>(game)];
            sp.pickMargin[static_cast<size_t>(j)] = picks.PickMargin[static_cast<size_t>(game)];
        }
    };
    // Players are described independently: a large pool's are spread over the workers.
    constexpr size_t kSpreadFrom = 256;
    // Below 256 players the loop runs on this thread. Otherwise worker k takes players [n*k/parts,
    // n*(k+1)/parts); for example, 1000 players on 4 workers gives 0-250, 250-500 and so on, with
    // no overlap.
    if (players.size() < kSpreadFrom) {
        for (size_t p = 0; p < players.size(); ++p) describe(p);
    } else {
        Workers& workers = SharedWorkers();
        const size_t parts = static_cast<size_t>(workers.Count());
        workers.Run(workers.Count(), [&](int k) {
            const size_t from = players.size() * static_cast<size_t>(k) / parts;
            const size_t to = players.size() * static_cast<size_t>(k + 1) / parts;
            for (size_t p = from; p < to; ++p) describe(p);
        });
    }
    for (int s = 0; s < 3; ++s)
        in.tieBreakCodes[static_cast<size_t>(s)] = pool.Setup.TieBreakers[static_cast<size_t>(s)];
    // Index 63 holds the real total that tie-breaks compare with each player's prediction at the
    // same index.
    const int actualTotal = grid0[63];
    std::vector<int> predictions(players.size());
    for (size_t p = 0; p < players.size(); ++p) predictions[p] = players[p].Picks[63];
    // Captures the setup, progress, total and predictions by value, so the callable does not
    // depend on this function's locals. Its PlayerScore carries only the round picks and
    // percentage the engine supplies.
    in.tieBreakValues = [setup = pool.Setup, progress, actualTotal, predictions](
                            int player, const std::array<int16_t, 7>& roundPicks, float percentage) {
        PlayerScore score;
        score.RoundPicks = roundPicks;
        score.PickPercentage = percentage;
        return TieBreakValues(setup, progress, actualTotal, predictions[static_cast<size_t>(player)], score);
    };
    in.playedGames = played;
    in.knownPoolSize = IsValidPoolSize(poolSize);
    return in;
}

// `threads` is passed only to the fast engine; the full ranking runs on the calling thread.
ScenarioEngineOutput EvaluateScenarios(const Pool& pool, int32_t scenarioCount, int threads,
                                       const std::function<bool(int64_t)>& poll) {
    std::optional<ScenarioEngineInput> input = BuildScenarioEngineInput(pool, scenarioCount);
    if (!input) return RankEveryScenario(pool, scenarioCount, poll);
    input->threads = threads;
    return RunScenarioEngine(*input, poll);
}

bool CalculateBestFinish(AppContext& ctx, Pool& pool, StandingsState& standings, ScenarioState& state) {
    // Results stay valid until BestFinishDone is cleared, so repeated calls within a report run do
    // no work.
    if (state.BestFinishDone) return true;
    const int count = std::max(0, pool.Players.PlayerCount);
    state.Results.Reset(count);
    state.ScenarioNumber = 0;
    const int round = ScenarioRound(state.ScenarioCount);

    try {
        ctx.iface.ShowProgressText("Calculating current standings baseline");
        // Current standings on the real results give each player's CurrentPlace and CurrentPoints.
        // Rows whose player index is outside 1..count are ignored.
        standings.StandingsType = 'C';
        standings.CalcMode = 'G';
        standings.CalcPlayer = 0;
        if (!CalculateStandings(pool, ctx, standings)) return false;
        for (const StandingsRow& row : standings.StandingsRows) {
            if (row.PlayerIndex < 1 || row.PlayerIndex > count) continue;
            BestFinish& b = state.Results[row.PlayerIndex];
            b.CurrentPlace = row.Place;
            b.CurrentPoints = row.TotalPoints;
        }
    } catch (...) {
        ctx.iface.ShowMessage(
            "An error occurred calculating the best finish.  The tournament results may not be reset correctly." +
            FailureTail(std::current_exception()));
        return false;
    }

    bool completed = true;
    if (round != 0 && count > 0) {
        try {
            state.PossibleScenarioCount = CountPossibleScenarios(pool, state.ScenarioCount);
            // Records progress on every poll. Progress is shown and cancellation checked only
            // while WorkingWindowOpen is -1; otherwise the run is never cancelled from here.
            auto cancelled = [&](int64_t done) {
                state.ScenarioNumber = static_cast<int32_t>(done);
                if (ctx.iface.WorkingWindowOpen != -1) return false;
                ctx.iface.ShowProgressText("Calculating current standings for scenario # " + QString::number(done));
                return ctx.iface.WorkingCancelled != 0 || (standings.StopRequested && standings.StopRequested());
            };
            const ScenarioEngineOutput out = EvaluateScenarios(pool, state.ScenarioCount, 0, cancelled);
            state.ScenarioNumber = out.evaluated;
            // On cancellation the partial summaries are still stored below and the run is marked
            // done, but the call returns false.
            completed = !out.cancelled;

            // Root-for teams by scenario, looked up once however many players share a scenario.
            const ScenarioGrid real = NormalizedGrid(pool.Pairings.GameResults);
            const int first = FirstOpenGame(state.ScenarioCount);
            // Caches each rebuilt scenario grid by number, so players who share a best scenario
            // reuse one grid.
            std::map<int32_t, ScenarioGrid> grids;
            auto gridOf = [&](int32_t scenario) -> const ScenarioGrid& {
                auto it = grids.find(scenario);
                if (it == grids.end()) {
                    ScenarioGrid g = real;
                    ApplyScenario(g, first, scenario);
                    it = grids.emplace(scenario, g).first;
                }
                return it->second;
            };
            for (int p = 1; p <= count; ++p) {
                const ScenarioPlayerSummary& sum = out.players[static_cast<size_t>(p - 1)];
                // A player never observed, for example when every outcome was skipped, keeps empty
                // best and worst fields.
                if (sum.bestCount == 0) continue;
                BestFinish& b = state.Results[p];
                b.BestPlaceNumber = sum.bestState >> 1;
                b.BestTied = (sum.bestState & 1) != 0;
                b.BestPlace = PlaceText(b.BestPlaceNumber, b.BestTied);
                b.BestPoints = sum.bestPoints;
                // bestCount counts every scenario giving the best state, so the others are one
                // fewer.
                b.OtherBestCount = sum.bestCount - 1;
                b.WorstPlaceNumber = sum.worstState >> 1;
                b.WorstTied = (sum.worstState & 1) != 0;
                b.WorstPlace = PlaceText(b.WorstPlaceNumber, b.WorstTied);
                b.WorstPoints = sum.worstPoints;
                // In round 5, up to 8 equally good scenarios each fill pair slot k. Slot 0 is the
                // root-for pair and slots 1 to 7 go into FinalPairs.
                if (round == 5) {
                    for (int k = 0; k < std::min<int32_t>(sum.bestCount, 8); ++k) {
                        LoadScenarioTeams(pool.Pairings, gridOf(sum.firstBest[static_cast<size_t>(k)]), 5, k, b);
                    }
                } else {
                    LoadScenarioTeams(pool.Pairings, gridOf(sum.bestScenario), round, 0, b);
                }
            }
        } catch (...) {
            ctx.iface.ShowMessage("An error occurred calculating the best finish for round " + QString::number(round) +
                                  ".  The tournament results may not be reset correctly." +
                                  FailureTail(std::current_exception()));
            completed = false;
        }
    }
    state.BestFinishDone = true;
    return completed;
}

// ---- Tournament scenarios ----------------------------------------------------------------------

namespace {

// The result of a semifinal for the scenarios: its real result, or, while it is open and one
// side's team is a BYE, the other side (a BYE never wins).
int EffectiveSemifinalResult(const Pool& pool, int game) {
    const ScenarioGrid& results = pool.Pairings.GameResults;
    const int code = results[static_cast<size_t>(game - 1)];
    if (code == 0 || code == 1) return code;
    const bool bye0 = IsByeTeamSlot(pool.Pairings, WinnerSlot(results, FeedingGame(game, 1)));
    const bool bye1 = IsByeTeamSlot(pool.Pairings, WinnerSlot(results, FeedingGame(game, 2)));
    // Side 0 is a BYE, so side 1 wins, and the other way round.
    if (bye0 && !bye1) return 1;
    if (bye1 && !bye0) return 0;
    return kSideUndecided;
}

FixedText<50> Label(const FixedText<20>& winner, const FixedText<20>& loser) {
    return FixedText<50>(winner.Trimmed() + " over " + loser.Trimmed());
}

}  // namespace

// Both semifinals open gives 8 scenarios and both decided gives 2. One open gives 4, with
// DecidedSemifinal 12 when game 61 is decided and 34 when game 62 is. DecidedSemifinal is left
// unchanged for 8 or 2.
void CountFinalFourScenarios(const Pool& pool, ScenarioState& state) {
    const int r61 = EffectiveSemifinalResult(pool, 61);
    const int r62 = EffectiveSemifinalResult(pool, 62);
    if (r61 == kSideUndecided || r62 == kSideUndecided) {
        if (r61 == kSideUndecided && r62 == kSideUndecided) {
            state.FinalFourScenarioCount = 8;
        } else {
            state.FinalFourScenarioCount = 4;
            state.DecidedSemifinal = r61 == kSideUndecided ? 34 : 12;
        }
    } else {
        state.FinalFourScenarioCount = 2;
    }
}

// The regional champions come from the results of games 57 to 60. A finalist is set only for a
// semifinal whose effective result is decided; otherwise it keeps its earlier value.
void GetFinalFourScenarioTeams(const Pool& pool, ScenarioState& state) {
    for (int r = 1; r <= 4; ++r) {
        state.FinalFourTeams[static_cast<size_t>(r - 1)] =
            RegionTeam(pool.Pairings, r, pool.Pairings.GameResults[static_cast<size_t>(56 + r - 1)]);
    }
    const int r61 = EffectiveSemifinalResult(pool, 61);
    const int r62 = EffectiveSemifinalResult(pool, 62);
    if (r61 == 0 || r61 == 1) state.Finalists[0] = r61 == 1 ? state.FinalFourTeams[1] : state.FinalFourTeams[0];
    if (r62 == 0 || r62 == 1) state.Finalists[1] = r62 == 1 ? state.FinalFourTeams[3] : state.FinalFourTeams[2];
}

bool RunFinalFourScenarios(AppContext& ctx, Pool& pool, StandingsState& standings, ScenarioState& state) {
    state.ScenarioLabels.fill(FixedText<50>());
    auto& results = pool.Pairings.GameResults;
    // Scenario 0 saves the real results of games 61 to 63 before any overwrite, so it must run
    // before every other index.
    if (state.ScenarioIndex == 0) {
        state.SavedSemifinalResults = {results[60], results[61]};
        state.SavedFinalResult = results[62];
        GetFinalFourScenarioTeams(pool, state);
    }
    const int n = state.ScenarioIndex;
    const auto& t = state.FinalFourTeams;
    const auto& f = state.Finalists;
    // Winner and loser of each label; the winner is the label's first team.
    std::array<std::pair<FixedText<20>, FixedText<20>>, 8> labels{};
    int labelCount = 0;
    // Semifinals decided by a BYE keep their winner in every scenario.
    const int r61 = EffectiveSemifinalResult(pool, 61);
    const int r62 = EffectiveSemifinalResult(pool, 62);
    if (state.FinalFourScenarioCount == 2) {
        labels[0] = {f[0], f[1]};
        labels[1] = {f[1], f[0]};
        labelCount = 2;
        // Only the final varies: scenario 0 has the game 61 winner f[0] win, and scenario 1 has
        // f[1] win.
        if (n >= 0 && n < 2) {
            results[60] = static_cast<int16_t>(r61);
            results[61] = static_cast<int16_t>(r62);
            results[62] = static_cast<int16_t>(n);
        }
    } else if (state.FinalFourScenarioCount == 4 && state.DecidedSemifinal == 12) {
        labels[0] = {f[0], t[2]};
        labels[1] = {t[2], f[0]};
        labels[2] = {f[0], t[3]};
        labels[3] = {t[3], f[0]};
        labelCount = 4;
        // Game 61 stays decided. n / 2 picks game 62's winner and n % 2 picks the final. For
        // example, n = 1 gives t[2] over f[0].
        if (n >= 0 && n < 4) {
            results[60] = static_cast<int16_t>(r61);
            results[61] = static_cast<int16_t>(n / 2);
            results[62] = static_cast<int16_t>(n % 2);
        }
    } else if (state.FinalFourScenarioCount == 4 && state.DecidedSemifinal == 34) {
        labels[0] = {t[0], f[1]};
        labels[1] = {f[1], t[0]};
        labels[2] = {t[1], f[1]};
        labels[3] = {f[1], t[1]};
        labelCount = 4;
        if (n >= 0 && n < 4) {
            results[60] = static_cast<int16_t>(n / 2);
            results[61] = static_cast<int16_t>(r62);
            results[62] = static_cast<int16_t>(n % 2);
        }
    } else if (state.FinalFourScenarioCount == 8) {
        labels[0] = {t[0], t[2]};
        labels[1] = {t[2], t[0]};
        labels[2] = {t[0], t[3]};
        labels[3] = {t[3], t[0]};
        labels[4] = {t[1], t[2]};
        labels[5] = {t[2], t[1]};
        labels[6] = {t[1], t[3]};
        labels[7] = {t[3], t[1]};
        labelCount = 8;
        // n / 4 picks game 61, (n / 2) % 2 picks game 62 and n % 2 picks the final. For example, n
        // = 5 gives 1, 0, 1: t[1] and t[2] reach the final and game 62's winner t[2] wins, which
        // is label 6.
        if (n >= 0 && n < 8) {
            results[60] = static_cast<int16_t>(n / 4);
            results[61] = static_cast<int16_t>((n / 2) % 2);
            results[62] = static_cast<int16_t>(n % 2);
        }
    }
    for (int k = 0; k < labelCount; ++k) {
        state.ScenarioLabels[static_cast<size_t>(k)] =
            Label(labels[static_cast<size_t>(k)].first, labels[static_cast<size_t>(k)].second);
    }
    // An index outside the labels leaves the results and the champion and runner-up of the
    // previous call in place.
    if (n >= 0 && n < labelCount) {
        state.ScenarioChampion = labels[static_cast<size_t>(n)].first;
        state.ScenarioRunnerUp = labels[static_cast<size_t>(n)].second;
    }
    const QString names =
        "(" + RightTrimmed(state.ScenarioChampion.Text()) + " over " + RightTrimmed(state.ScenarioRunnerUp.Text()) + ")";
    ctx.iface.ShowProgressText("Calculating standings for scenario #" + QString::number(n + 1) + names);
    standings.StandingsType = 'C';
    standings.CalcMode = 'G';
    standings.CalcPlayer = 0;
    // The current standings are recalculated on the overwritten results. On failure the results
    // stay overwritten until RestoreFinalFourResults runs.
    if (!CalculateStandings(pool, ctx, standings)) return false;
    ctx.iface.ShowProgressText("Updating report file for scenario #" + QString::number(n + 1) + names);
    return true;
}

// Writes back the values saved at scenario 0. Without that run it writes ScenarioState's defaults,
// 0 and 0 for the semifinals and 2 for the final.
void RestoreFinalFourResults(Pool& pool, const ScenarioState& state) {
    auto& results = pool.Pairings.GameResults;
    results[60] = state.SavedSemifinalResults[0];
    results[61] = state.SavedSemifinalResults[1];
    results[62] = state.SavedFinalResult;
}

}  // namespace kv
