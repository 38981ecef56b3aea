#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/BracketLookups.h"
#include "scoring/PlayerScoring.h"
#include "scoring/ScoringTables.h"
#include "scoring/StandingsRows.h"
#include "scoring/StandingsSort.h"

namespace kv {

struct AppContext;
struct Pool;
struct SetupRecord;

// The standings engine.
//
// Whole standings: set CalcMode 'G' and StandingsType, call CalculateStandings, read
// StandingsRows (and TopPlayers while a web site is built). The players' score columns in the
// player table are written only when the calculation completes.
//
// One player (the player picks page): CalcMode 'I' and CalcPlayer; the player's score columns,
// PickTables and GamePoints are filled; StandingsRows and TopPlayers are left alone.
//
// Scoring hypothetical results without touching the pool (scenarios):
//
//     const ScoringSettings settings = ScoringSettingsFromPool(pool);          // once
//     std::vector<PlayerInput> players = PlayerInputsFromPool(pool);           // once
//     WinnerGrid results = NormalizedGrid(pool.Pairings.GameResults);
//     results[g - 1] = ...;                                                    // the scenario
//     const StandingsOrder order = RankPlayers(settings, results, players);
//     // order.Rows[r] is the player (0-based) in row r + 1, order.Places[r] its place text.
//
// RankPlayers is ScorePlayer for every player followed by OrderStandings on the totals and the
// tie-break values (TieBreakValues); callers that keep per-player partial scores between
// scenarios can build the RankEntry list themselves and call OrderStandings directly.

// The Progress window's bars.
enum class StandingsProgressBar { Points, Sort, TieBreakCalc, TieBreakSort };

// Working memory that one calculation leaves to the next, so that once a pool's size has been
// met a calculation allocates nothing per player. A copy starts without any.
class StandingsScratch {
public:
    struct Buffers;
    StandingsScratch();
    ~StandingsScratch();
    StandingsScratch(const StandingsScratch&);
    StandingsScratch& operator=(const StandingsScratch&);
    Buffers& Get();

private:
    std::unique_ptr<Buffers> buffers_;
};

struct StandingsState {
    // Inputs, set before each calculation.
    char CalcMode = 'G';       // 'G' the whole standings; any other value scores CalcPlayer only
    int CalcPlayer = 0;        // 1..PlayerCount, used when CalcMode is not 'G'
    char StandingsType = 'C';  // 'C' current, 'P' projected (totals exchanged), 'A' configurable
    bool BuildingWebSite = false;
    // While the Progress window is shown: moves its bars (value 1..maximum). Called at most every
    // 50 ms per bar, and once with each bar's final value.
    std::function<void(StandingsProgressBar bar, int value, int maximum)> Progress;
    // A failed report step (ReportStatus "Y"); looked at together with the working window's Cancel.
    std::function<bool()> StopRequested;

    // Outputs.
    int PlayedGames = 0;
    int32_t MaxPoints = 0;
    double TournamentProgress = 0.0;
    GameScoringTables GameTables;
    PickScoringTables PickTables;             // of the last player scored
    GamePointsTable GamePoints;               // CalcMode 'I' only
    std::vector<StandingsRow> StandingsRows;  // [r - 1] is row r
    std::vector<TopPlayer> TopPlayers;        // TopPlayerCount entries filled
    int TopPlayerCount = 0;
    // The team look-ups of the champion picks; their counts add up from run to run.
    TeamLookupBuffers ChampionLookups;

    StandingsScratch Scratch;
};

// Runs the calculation the state asks for. Inside the working window it lets window events run
// (at most every 50 ms) and stops as soon as Cancel was pressed or StopRequested() holds;
// it then returns false and the pool is unchanged (in 'G' mode StandingsRows is left as an empty
// table of PlayerCount rows). Returns true when the calculation completed.
bool CalculateStandings(Pool& pool, AppContext& ctx, StandingsState& state);

// The three tie-break values of a player (entries 1..3; entry 0 unused). All 0 while tie
// breakers are off, or when they count at the end of the tournament only and the final is open.
std::array<float, 4> TieBreakValues(const SetupRecord& setup, double tournamentProgress, int actualFinalTotal,
                                    int prediction, const PlayerScore& score);

// Every player of the pool as the scorers read them ([i] is player i + 1).
std::vector<PlayerInput> PlayerInputsFromPool(const Pool& pool);

// Scores every player against `results` (normalized) and orders them as the current standings
// do (StandingsType 'C').
StandingsOrder RankPlayers(const ScoringSettings& settings, const WinnerGrid& results,
                           const std::vector<PlayerInput>& players, std::vector<PlayerScore>* scores = nullptr);

// The web site's home page rows: every row placed 10th or better, ties included.
std::vector<TopPlayer> BuildTopPlayers(const std::vector<StandingsRow>& rows);

}  // namespace kv
