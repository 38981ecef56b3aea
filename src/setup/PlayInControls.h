#pragma once

#include <QString>
#include <array>
#include <optional>

#include "setup/PlayIn.h"

namespace kv {

struct Pool;
struct PairingsWorkingCopy;

// What the Pairings window's play-in controls show, decided from the records and the window's
// copy of the play-in region; the window only applies it to its boxes.

// The row of a region page that receives the play-in winner (the region's second slot) and the
// two rows of the play-in teams 64 and 65.
inline constexpr int kPlayInSlotRow = 1;
inline constexpr int kPlayInRow64 = 16;
inline constexpr int kPlayInRow65 = 17;

// The enabled state of a row's five boxes: team, short name, wins, losses, ties. nullopt leaves
// the box as it is.
struct RowBoxesEnabled {
    std::array<std::optional<bool>, 5> boxes;
    bool operator==(const RowBoxesEnabled&) const = default;
};

// What EnablePlayInRow and DisablePlayInRow set: rows 16 and 17 alike, the result list and row 1.
struct PlayInRowState {
    RowBoxesEnabled playInRows;
    bool results = false;
    RowBoxesEnabled slotRow;
    bool operator==(const PlayInRowState&) const = default;
};

// The play-in rows and the result list open, row 1 closed (it shows the play-in winner); the
// ties boxes change only while ties are used.
PlayInRowState EnablePlayInRow(bool useTies);
// The play-in rows and the result list closed, row 1 open; a BYE in row 1 keeps its team box
// closed.
PlayInRowState DisablePlayInRow(bool slotRowIsBye);

// Game6465Results: 0 "Not Played Yet", 1 "#64 Seed Won", 2 "#65 Seed Won"; PlayInWinner 0, 64, 65.
int PlayInResultIndex(int playInWinner);
int PlayInWinnerOfResult(int resultIndex);

// The play-in region's page is the one shown.
bool PageHoldsPlayIn(const QString& playInRegion, int page);

// The play-in controls when the window opens or is refreshed after a download.
struct PlayInSetup {
    QString playInRegion;  // the window's copy: the record's, "0" when blank
    bool use65Ticked = false;
    std::optional<PlayInRowState> rows;  // nullopt: the rows stay as they are
    int resultIndex = 0;
    PlayInTeamTexts team64;  // rows 16 and 17, right-trimmed
    PlayInTeamTexts team65;
    // False for a template without the play-in game: the play-in section, Use65Teams and its
    // lines are out of sight.
    bool sectionShown = true;
    QString heading;  // LabelFor6465andByes: "64/65" with the play-in section, else "" (unchanged)
};
PlayInSetup SetupPlayInControls(const Pool& pool, bool useTies, bool slotRowIsBye);

// The play-in state of a region page once its rows are filled.
struct PlayInPageState {
    bool use65Enabled = true;
    std::optional<bool> use65Ticked;  // nullopt: the tick stays
    std::optional<PlayInRowState> rows;
    bool slotRowShowsWinner = false;  // row 1 is filled by ShowPlayInWinner, not from the copy
};
PlayInPageState PlayInPageStateOf(const QString& playInRegion, int page, bool useTies, bool slotRowIsBye);

// A click of Use65Teams on `page`: the region of the play-in game afterwards, and what row 1
// shows then (nullopt: nothing happens, the click was on another region's page).
struct Use65Click {
    QString playInRegion;
    std::optional<PlayInRowState> rows;
    // Row 1's texts: the play-in winner once ticked, the slot's texts in the copy once unticked.
    std::optional<PlayInTeamTexts> slotRow;
};
Use65Click ClickUse65Teams(const QString& playInRegion, int page, bool useTies, bool slotRowIsBye,
                           const PairingsWorkingCopy& copy, int resultIndex, const PlayInTeamTexts& row64,
                           const PlayInTeamTexts& row65);

// What row 1 of the play-in region's page shows for the chosen result and rows 16 and 17.
PlayInTeamTexts ShowPlayInWinner(int resultIndex, const PlayInTeamTexts& row64, const PlayInTeamTexts& row65);

}  // namespace kv
