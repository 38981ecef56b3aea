#pragma once

#include <QString>
#include <array>
#include <functional>

#include "bracketreports/BracketPage.h"

namespace kv {

struct ColorTables;
struct EntryPageOptions;
struct Pool;
struct StyleRules;

// The teams of the entry page's drop-downs and hidden pick fields, named by TeamCode (the team's
// TeamSlot - 1, 0..63; 64 is no pick). Names are as RegionTeams holds them (escaped on the web).
struct EntryTeamLists {
    // [r - 1][i]: the pool's teams of region r in bracket order, then one empty entry.
    std::array<std::array<QString, 17>, 4> TeamNames;
    std::array<std::array<int, 17>, 4> TeamCodes{};
    // [k], k = 1..32: the TeamCode of the recorded winner of the k-th game of the pool's first
    // played round; [0] unused.
    std::array<int, 33> FirstRoundWinnerCodes{};
};

// Builds the lists for the pool's size from the results of the games before its first round.
EntryTeamLists LoadEntryTeamLists(const BracketPage& page, const Pool& pool);
// The two option entries of game n's drop-down (games 33-63 of pools of 8 to 64 teams), from its
// feeding cells; q is the FirstRoundWinnerCodes index of the first feeding game.
QString BuildTeamOptions(const BracketPage& page, const EntryTeamLists& lists, int game, int q);

// Prepares the entry page's body in page: player field controls, every game cell's pick control
// (drop-down, hidden field or point-and-click links and anchors), the tie-breaker field and the
// header captions. lastPickRound must lie between the pool's first round and 6.
void WriteEntryForm(BracketPage& page, EntryTeamLists& lists, const Pool& pool, const BracketRunInfo& info,
                    const EntryPageOptions& options, bool hostedPage, int lastPickRound);

// The first and last game of a board round 1..6 ({0, 0} otherwise).
std::pair<int, int> RoundGames(int round);

// What the form head, the versus fields and the notice read of the run.
struct EntryHeadInput {
    const Pool& pool;
    const BracketPage& page;
    const EntryTeamLists& lists;
    const EntryPageOptions& options;
    const StyleRules& rules;
    const ColorTables& colors;
    QString reportTitle;
    QString checkNumber;     // VALID
    QString serviceAddress;  // the hosted service's address (Simple and Basic pages)
    bool hostedPage = false;
    bool pairingsPending = false;
    QString centeredRegionNames[4];  // CenterRegionName of region names 1-4, as returned
};

// The form's opening with its hidden head fields (or the bare form while pairings are pending).
void WritePickEntryFormHead(const EntryHeadInput& in, int lastPickRound, int lastGame,
                            const std::function<void(const QString&)>& writeLine);
// The hidden VERSUSn fields (nothing while pairings are pending).
void WriteVersusFields(const EntryHeadInput& in, const std::function<void(const QString&)>& writeLine);
// The notice that stands in place of the grid while pairings are pending.
void WritePairingsPendingNotice(const EntryHeadInput& in, const std::function<void(const QString&)>& writeLine);

}  // namespace kv
