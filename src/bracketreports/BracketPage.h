#pragma once

#include <QString>
#include <array>
#include <functional>

#include "output/BracketPageHeader.h"

namespace kv {

struct AppContext;
struct Pool;
struct ColorTables;
struct StandingsState;

// How a pick of a player-picks page stands against the results.
enum class PickMark { None, Correct, Wrong, NotPlayed };

// One game cell of a bracket page. On web pages Text is markup (team names escaped, "&nbsp;" for
// an empty cell); on paper it is plain text ("" for an empty cell).
struct BracketCell {
    QString Text;
    QString Color;     // HTML colour on web pages, the decimal paper colour value on paper
    QString Prefix;    // "<strike>", "<center>" or an entry page's pick control
    QString Suffix;    // "</strike>", "</center>"
    QString Points;    // " (8, 3)": the points a correct pick earned, with Game Points
    QString RowClass;  // "row", or on player-picks web pages "correctpick", "wrongpick", "notplayed"
    PickMark Mark = PickMark::None;
    // The entry page: the game's pick is a hidden field in the cell (a game decided by a bye).
    bool HiddenPick = false;
};

// The header values of a bracket page, as plain text (the web page frame escapes them).
struct BracketHeaderValues {
    // [0] the player ID, [1..5] player information fields 1 to 5; "" for a row the layout leaves out.
    std::array<QString, 6> HeaderCaptions;
    QString PlayerIDValue;
    std::array<QString, 5> InfoValues;
    // Web player-picks pages: the player ID, or information field 1 to 3, that the Route Using
    // setting names is written as its mail link.
    bool PlayerIDMailLink = false;
    int InfoMailLinkField = 0;
    std::array<QString, 2> InstructionLines;
    int CommentsShown = 0;  // -1: the pool's comments are shown
    QString TieBreakText;
};

// The data every writer of a bracket page reads: built once per run (region teams, opening
// captions, colours, description lines, row spans) and per page by the loaders (cells, header).
struct BracketPage {
    std::array<BracketCell, 64> Cells;  // [g] is game g (1..63); [0] unused
    QString CorrectPickColor;
    QString WrongPickColor;
    QString NotPlayedColor;
    BracketHeaderValues Header;
    std::array<QString, 3> ScoringLines;
    std::array<QString, 3> TieBreakLines;
    // [0] the region column's span, [1..5] the spans of rounds 2 to 6 ("" for a round the pool
    // does not play).
    std::array<QString, 6> RowSpans;
    // [r - 1][p]: the team at position p (0..15) of region r as stored; [16] "" (undecided).
    std::array<std::array<QString, 17>, 4> RegionTeams;
    // [s - 1]: the opening caption of TeamSlot s ("(1) Rivertown (25-4)"), plain text, whole.
    std::array<QString, 64> FirstRoundTeams;
    // [s - 1]: what the grid's pair column shows for slot s (escaped on web pages).
    std::array<QString, 64> FirstRoundTeamCells;
    QString TeamPairSeparator = QStringLiteral("<br> ");
    // The entry page: the controls of the player ID and information fields 1-5, and the
    // TIEBREAKER field the champion cell holds.
    std::array<QString, 6> EntryPlayerFields;
    QString EntryTieBreakerField;
};

// The page frames' header (both media) from the page's values and description lines.
BracketPageHeader PageHeaderOf(const BracketPage& page);

// What the builders and loaders read of the running report.
struct BracketRunInfo {
    QString ReportCode;    // "PS", "TR", "PP" or "TE"
    bool Paper = false;    // paper pages instead of web pages
    bool Export = false;   // an export run (OutputChoice 2)
    bool CarryForwardWrongPicks = true;
};

// The include flags of the bracket grids: 0 pick sheet and entry page, 5 player picks, 6 results.
int BracketGridOf(const QString& reportCode);
// Whether row `row` (1-based) of the report's grid is included.
bool GridIncludes(const Pool& pool, int grid, int row);
// The bracket grid rows by name.
enum BracketGridRow {
    kRowInstructions = 7,
    kRowTieBreakRules = 8,
    kRowScoringRules = 9,
    kRowComments = 10,
    kRowGamePoints = 11,
    kResultsRowInstructions = 1,
    kResultsRowTieBreakRules = 2,
    kResultsRowScoringRules = 3,
    kResultsRowComments = 4,
    kResultsRowScores = 5,
};

// " (25-4)" or " (25-4-1)" with ties; "" when the counts are blank.
QString TeamRecordText(const QString& wins, const QString& losses, const QString& ties, bool includeTies);

// --- built once per run
void LoadPrintTeams(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
void LoadRegionTeamNames(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
void InitBracketCells(BracketPage& page, const Pool& pool, const ColorTables& colors, const BracketRunInfo& info);
void SetBracketRowSpans(BracketPage& page, int poolSize);
void BuildScoringLines(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
void BuildTieBreakLines(BracketPage& page, const Pool& pool, const BracketRunInfo& info);

// --- per page
void SetPickRowClasses(BracketPage& page, const BracketRunInfo& info);
void LoadResultsPage(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
void LoadBlankPickSheet(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
void FillOpeningCells(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
void FillByeWinners(BracketPage& page, const Pool& pool, const BracketRunInfo& info);
// The page of player `player` (1..PlayerCount). With Game Points the player is scored through
// `calculate` (the standings in single-player mode, which fills state.GamePoints); false when it
// stopped (cancelled or failed) and the page is not complete.
bool LoadPlayerPicksPage(BracketPage& page, Pool& pool, const ColorTables& colors, const BracketRunInfo& info,
                         int player, StandingsState& state, const std::function<bool()>& calculate);
void MarkPickCell(BracketPage& page, const Pool& pool, const BracketRunInfo& info, int result, int pick, int game);
void MarkEliminatedPick(BracketPage& page, const Pool& pool, int game, int pick);

// The text of game `game` from its winner code: a regional team through RegionTeams, a side of a
// later game the text of its feeding cell; "" for an undecided or out-of-range code.
QString CodeText(const BracketPage& page, int game, int code);

}  // namespace kv
