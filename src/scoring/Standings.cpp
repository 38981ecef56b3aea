/*
 * Scores the pool's players against the real results and turns them into ordered standings rows,
 * with cancellation and progress reporting. CalculateStandings either rescores one player straight
 * into the player table, or scores everyone in blocks, builds tie-break values and orders the
 * entries. Only after all that does it write scores, rows and top players into StandingsState.
 * RankPlayers does the same scoring and ordering from PlayerInputs alone, with no window or player
 * table. StandingsScratch keeps the large work buffers alive between calculations.
 */
#include "scoring/Standings.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>

#include "core/AppContext.h"
#include "core/Pool.h"
#include "core/TournamentStatus.h"
#include "scoring/BlockScorer.h"

namespace kv {

namespace {

constexpr qint64 kPollIntervalMs = 50;

// The cancellation test: only while the working window is up, window events run at most every
// 50 ms so that its Cancel button can be handled.
class CancelPoll {
public:
    // stop_ is a reference to the caller's function, which must outlive the poll.
    CancelPoll(AppContext& ctx, const std::function<bool()>& stop) : ctx_(ctx), stop_(stop) {}

    bool operator()() {
        // When that window is not up, the poll answers false at once, so neither the cancel flag
        // nor the stop callback is consulted.
        if (ctx_.iface.WorkingWindowOpen != -1) return false;
        // The timer is read only on every 32nd call. Events run when 50 ms have passed, or at the
        // first such check, when the timer has not yet started.
        if ((calls_++ & 31) == 0 && (!timer_.isValid() || timer_.elapsed() >= kPollIntervalMs)) {
            ctx_.iface.Ui().ProcessEvents();
            timer_.restart();
        }
        return ctx_.iface.WorkingCancelled != 0 || (stop_ && stop_());
    }

private:
    AppContext& ctx_;
    const std::function<bool()>& stop_;
    QElapsedTimer timer_;
    unsigned calls_ = 0;
};

// Moves the Progress window's bars no more often than every 50 ms.
class ProgressBars {
public:
    ProgressBars(const StandingsState& state, int maximum) : state_(state), maximum_(maximum) {}

    void Move(StandingsProgressBar bar, int value) {
        if (!state_.Progress) return;
        // A value that has reached the maximum always goes through, so the final position is shown
        // even within 50 ms of the last move.
        if (value < maximum_ && timer_.isValid() && timer_.elapsed() < kPollIntervalMs) return;
        state_.Progress(bar, value, maximum_);
        timer_.restart();
    }

private:
    const StandingsState& state_;
    int maximum_;
    QElapsedTimer timer_;
};

void StoreScore(PlayerTable& players, int row, const PlayerScore& s) {
    players.StandardPoints[row] = s.StandardPoints;
    players.SeedPoints[row] = s.SeedPoints;
    players.UnderdogPoints[row] = s.UnderdogPoints;
    players.TotalPoints[row] = s.TotalPoints;
    players.PossibleStandardPoints[row] = s.PossibleStandardPoints;
    players.PossibleSeedPoints[row] = s.PossibleSeedPoints;
    players.PossibleUnderdogPoints[row] = s.PossibleUnderdogPoints;
    players.PossibleTotalPoints[row] = s.PossiblePoints;
    auto& picks = players.CorrectPicks[row];
    // RoundPicks is indexed by round 1-6, and CorrectPicks from 0.
    for (int r = 1; r <= 6; ++r) picks[r - 1] = s.RoundPicks[r];
    players.PickPercentage[row] = s.PickPercentage;
}

}  // namespace

std::array<float, 4> TieBreakValues(const SetupRecord& setup, double tournamentProgress, int actualFinalTotal,
                                    int prediction, const PlayerScore& score) {
    std::array<float, 4> values{};
    // Entry 0 is never set. Entries 1-3 come from the three tie-breaker settings, and all stay 0
    // when tie-breakers are off, or when TieBreakTiming is 0 and the progress is not exactly 6.0.
    if (setup.TieBreakersOff == 1 || (setup.TieBreakTiming == 0 && tournamentProgress != 6.0)) return values;
    for (int i = 1; i <= 3; ++i) {
        switch (setup.TieBreakers[i - 1]) {
            case 1:
                // This rewards closeness to the actual total: actual 140 and prediction 135 give
                // 995. An actual total of 0 gives 0 to everyone.
                values[i] = actualFinalTotal == 0 ? 0.0f : 1000.0f - float(std::abs(actualFinalTotal - prediction));
                break;
            case 2:
                // Codes 2 to 7 take the correct picks of rounds 6 down to 1. Unknown codes leave
                // 0.
                values[i] = score.RoundPicks[6];
                break;
            case 3:
                values[i] = score.RoundPicks[5];
                break;
            case 4:
                values[i] = score.RoundPicks[4];
                break;
            case 5:
                values[i] = score.RoundPicks[3];
                break;
            case 6:
                values[i] = score.RoundPicks[2];
                break;
            case 7:
                values[i] = score.RoundPicks[1];
                break;
            case 8:
                values[i] = score.PickPercentage;
                break;
            default:
                break;
        }
    }
    return values;
}

std::vector<PlayerInput> PlayerInputsFromPool(const Pool& pool) {
    std::vector<PlayerInput> inputs;
    // A negative PlayerCount gives an empty list. Input i is player i + 1.
    inputs.reserve(static_cast<size_t>(std::max(0, pool.Players.PlayerCount)));
    for (int p = 1; p <= pool.Players.PlayerCount; ++p) inputs.push_back(PlayerInputFromTable(pool.Players, p));
    return inputs;
}

StandingsOrder RankPlayers(const ScoringSettings& settings, const WinnerGrid& results,
                           const std::vector<PlayerInput>& players, std::vector<PlayerScore>* scores) {
    // The results must already be normalized. Every player is scored as standings type 'C', and
    // scores[i], when requested, matches players[i].
    const GameScoringTables tables = BuildGameScoringTables(settings, results);
    const int played = CountPlayedGames(settings, results);
    const double progress =
        ComputeTournamentStatus(results, settings.PoolSize, settings.TourneySize, {}).TournamentProgress;
    std::vector<RankEntry> entries(players.size());
    if (scores) scores->resize(players.size());
    for (size_t i = 0; i < players.size(); ++i) {
        const PlayerScore s = ScorePlayer(settings, tables, results, played, players[i], 'C');
        entries[i].TotalPoints = s.TotalPoints;
        entries[i].TieBreakValue = TieBreakValues(settings.Setup, progress, results[63], players[i].Picks[63], s);
        if (scores) (*scores)[i] = s;
    }
    return OrderStandings(entries);
}

std::vector<TopPlayer> BuildTopPlayers(const std::vector<StandingsRow>& rows) {
    std::vector<TopPlayer> top;
    for (const StandingsRow& row : rows) {
        // Rows are in standings order, so the loop stops at the first place beyond 10. Every
        // player tied at 10th is kept.
        if (PlaceNumber(row.Place) > 10) break;
        TopPlayer t;
        t.Place = row.Place;
        t.PlayerID = row.PlayerID;
        t.TotalPoints = row.TotalPoints;
        // Player 1's page has no suffix, while player 7's gets "7".
        t.PageSuffix = row.PlayerIndex == 1 ? QByteArray() : QByteArray::number(row.PlayerIndex);
        top.push_back(t);
    }
    return top;
}

struct StandingsScratch::Buffers {
    BlockScorer scorer;
    std::vector<PlayerScore> scores;
    std::vector<RankEntry> entries;
    StandingsOrderer orderer;
};

StandingsScratch::StandingsScratch() = default;
StandingsScratch::~StandingsScratch() = default;
// A copy starts with no buffers, and assignment keeps the target's own. The buffers are only
// reusable work space.
StandingsScratch::StandingsScratch(const StandingsScratch&) {}
StandingsScratch& StandingsScratch::operator=(const StandingsScratch&) {
    return *this;
}

StandingsScratch::Buffers& StandingsScratch::Get() {
    if (!buffers_) buffers_ = std::make_unique<Buffers>();
    return *buffers_;
}

bool CalculateStandings(Pool& pool, AppContext& ctx, StandingsState& state) {
    PlayerTable& players = pool.Players;
    const int n = std::max(0, players.PlayerCount);
    // Mode 'G' scores the whole pool. Any other mode rescores CalcPlayer alone, and 'I' also fills
    // GamePoints.
    const bool whole = state.CalcMode == 'G';

    const ScoringSettings settings = ScoringSettingsFromPool(pool);
    const WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
    state.PlayedGames = CountPlayedGames(settings, results);
    state.GameTables = BuildGameScoringTables(settings, results);

    CancelPoll cancelled(ctx, state.StopRequested);
    ProgressBars bars(state, n);

    if (!whole) {
        const int p = state.CalcPlayer;
        // An out-of-range player scores nothing, and the call still reports success.
        if (p < 1 || p > n) return true;
        if (cancelled()) return false;
        const PlayerScore score =
            ScorePlayer(settings, state.GameTables, results, state.PlayedGames, PlayerInputFromTable(players, p),
                        state.StandingsType, &state.PickTables, state.CalcMode == 'I' ? &state.GamePoints : nullptr);
        StoreScore(players, p, score);
        return !cancelled();
    }

    // A cancelled calculation leaves an empty table of the new size and the player table as it
    // was: scores and tie-break values are stored only at the end.
    const auto stop = [&] {
        state.StandingsRows.assign(static_cast<size_t>(n), StandingsRow{});
        return false;
    };
    StandingsScratch::Buffers& work = state.Scratch.Get();
    std::vector<PlayerScore>& scores = work.scores;
    scores.resize(static_cast<size_t>(n));
    // Prepare may decline these settings. The players are then scored one at a time with
    // ScorePlayer.
    const bool blocks =
        work.scorer.Prepare(settings, state.GameTables, results, state.PlayedGames, state.StandingsType);
    for (int first = 1; first <= n; first += BlockScorer::kBlock) {
        // last is clipped to n, so the final block may be shorter.
        const int last = std::min(n, first + BlockScorer::kBlock - 1);
        // Cancel is looked at before each player, as the block's players are scored together.
        for (int p = first; p <= last; ++p)
            if (cancelled()) return stop();
        if (blocks) {
            work.scorer.ScoreBlock(players, first, last, &scores[static_cast<size_t>(first - 1)]);
        } else {
            for (int p = first; p <= last; ++p)
                scores[static_cast<size_t>(p - 1)] = ScorePlayer(settings, state.GameTables, results, state.PlayedGames,
                                                                 PlayerInputFromTable(players, p), state.StandingsType);
        }
        bars.Move(StandingsProgressBar::Points, last);
    }
    if (cancelled()) return stop();
    // Only the last player's pick tables are kept.
    if (n > 0)
        ScorePlayer(settings, state.GameTables, results, state.PlayedGames, PlayerInputFromTable(players, n),
                    state.StandingsType, &state.PickTables);

    int32_t maxPoints = 0;
    // The best total among all players, or 0 for an empty pool.
    for (const PlayerScore& s : scores) maxPoints = std::max(maxPoints, s.TotalPoints);
    bars.Move(StandingsProgressBar::Sort, n);
    if (cancelled()) return stop();

    const double progress = TournamentProgress(pool);
    std::vector<RankEntry>& entries = work.entries;
    entries.resize(static_cast<size_t>(n));
    for (int p = 1; p <= n; ++p) {
        if (cancelled()) return stop();
        entries[p - 1].TotalPoints = scores[p - 1].TotalPoints;
        // results[63] is the real tie-breaker total, and Picks[p][63] is the player's prediction.
        entries[p - 1].TieBreakValue =
            TieBreakValues(pool.Setup, progress, results[63], players.Picks[p][63], scores[p - 1]);
        bars.Move(StandingsProgressBar::TieBreakCalc, p);
    }
    if (cancelled()) return stop();

    // The orderer keeps the sorted order plus place and tie data, which the row loop below reads
    // by row number.
    work.orderer.Order(entries);
    bars.Move(StandingsProgressBar::TieBreakSort, n);
    if (cancelled()) return stop();

    // Complete: store the scores and copy the players into their rows, which are kept from the
    // last calculation and overwritten member by member.
    state.MaxPoints = maxPoints;
    state.TournamentProgress = progress;
    for (int p = 1; p <= n; ++p) StoreScore(players, p, scores[p - 1]);
    state.StandingsRows.resize(static_cast<size_t>(n));
    // The rows are written in order, one after the other; each reads its player, which lies
    // anywhere in the player table: the players of the rows a little ahead are fetched meanwhile.
    const std::vector<int>& order = work.orderer.Rows();
    constexpr int kAhead = 8;
    const auto fetch = [&](int p) {
        for (const auto* column :
             {&players.PlayerID, &players.PlayerInfo1, &players.PlayerInfo2, &players.PlayerInfo3}) {
            const char* text = reinterpret_cast<const char*>(&(*column)[p]);
            // __builtin_prefetch is only a hint to the processor and changes no result. Both ends
            // of each 50-character text are fetched because it may cross a cache line.
            __builtin_prefetch(text);
            __builtin_prefetch(text + sizeof(FixedText<50>) - 1);
        }
        __builtin_prefetch(&players.PlayerInfo4[p]);
        __builtin_prefetch(&players.PlayerInfo5[p]);
        // GetChampionPick reads the picks of games 57 to 63, which start at entry [56].
        __builtin_prefetch(&players.Picks[p][56]);
        __builtin_prefetch(&scores[static_cast<size_t>(p - 1)]);
        __builtin_prefetch(&entries[static_cast<size_t>(p - 1)]);
    };
    // The first eight rows are fetched before the loop. Each step then fetches the row eight
    // ahead, so its data is requested well before it is read.
    for (int r = 0; r < std::min(n, kAhead); ++r) fetch(order[r] + 1);
    for (int r = 0; r < n; ++r) {
        if (r + kAhead < n) fetch(order[r + kAhead] + 1);
        const int p = order[r] + 1;
        const PlayerScore& s = scores[p - 1];
        StandingsRow& row = state.StandingsRows[r];
        row.PlayerID = players.PlayerID[p];
        row.PlayerInfo1 = players.PlayerInfo1[p];
        row.PlayerInfo2 = players.PlayerInfo2[p];
        row.PlayerInfo3 = players.PlayerInfo3[p];
        row.PlayerInfo4 = players.PlayerInfo4[p];
        row.PlayerInfo5 = players.PlayerInfo5[p];
        row.SeedPoints = s.SeedPoints;
        row.UnderdogPoints = s.UnderdogPoints;
        row.StandardPoints = s.StandardPoints;
        row.TotalPoints = s.TotalPoints;
        row.Prediction = players.Picks[p][63];
        row.TieBreakValue = entries[p - 1].TieBreakValue;
        // Place and tie data come from the orderer by row, so tied players get the shared place
        // text.
        row.Place = SharedPlaceText(work.orderer.Place(r), work.orderer.Tied(r));
        // One lookup buffer in the state serves every row, so its name is copied out right away.
        GetChampionPick(pool, p, state.ChampionLookups);
        row.PickedChampion = state.ChampionLookups.TeamNameBuffer;
        row.RoundPicks = s.RoundPicks;
        row.PossibleStandardPoints = s.PossibleStandardPoints;
        row.PossibleSeedPoints = s.PossibleSeedPoints;
        row.PossibleUnderdogPoints = s.PossibleUnderdogPoints;
        row.PossiblePoints = s.PossiblePoints;
        row.PickPercentage = s.PickPercentage;
        row.PlayerIndex = p;
    }
    // The top-ten list is rebuilt only for a web-site build with standings type 'C'.
    if (state.BuildingWebSite && state.StandingsType == 'C') {
        state.TopPlayers = BuildTopPlayers(state.StandingsRows);
        state.TopPlayerCount = static_cast<int>(state.TopPlayers.size());
    }
    return true;
}

}  // namespace kv
