#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kv {

struct AppContext;
struct Pool;
class Board;

// Entry of results, default picks and players' picks on the bracket board. Board coordinates
// are those of the 64-team layout: round 1 has labels 0-63 (one per team slot), round 2 labels
// 0-31 (winners of games 1-32) and so on down to round 7, the champion label 0. The procedures
// read the labels and shown codes of the board's model, write the grid that the board shows
// (`CurrentGrid`, `SelectedPlayer`) and set the next round's label, whose change event colours
// it, marks the pool changed and asks for the round-by-round advice.
//
// A click advances a team into the next round or, when it already stands there, takes it back
// out; every change cascades through the later rounds. A drop replays the clicks along the
// dragged team's path. Windows only map mouse events to these procedures.
class PickEntry {
public:
    // Installs itself as the board's round-by-round check.
    PickEntry(Board& board, AppContext& ctx);
    ~PickEntry();
    PickEntry(const PickEntry&) = delete;
    PickEntry& operator=(const PickEntry&) = delete;

    // State kept between mouse events of the board.
    bool PickMade = false;    // the running click stored a new winner
    bool GridLocked = false;  // the last lock test refused the grid
    int DropRound = 0;        // round of the label the last drop landed on; 0 before any drop

    // The dragged team: source label, its label index in rounds 1 to 6 (99 before the source
    // round) and its name.
    int DragSourceRound = 0;
    int DragSourceIndex = 0;
    std::array<int, 6> DragPath{99, 99, 99, 99, 99, 99};
    QString DragTeamName;

    static int LabelCount(int round);  // 64, 32, 16, 8, 4, 2, 1 for rounds 1 to 7; 0 otherwise
    static int NextRoundSlot(int round, int index);
    static int OpponentSlot(int index);

    // The text of a team label of the board ("" for an empty label or one that does not exist).
    QString LabelText(int round, int index) const;
    // The label or the other team of its game reads "BYE".
    bool InByeGame(int round, int index) const;
    // A label of a round the pool's size hides (before the pool's first round).
    bool IsHiddenRound(int round) const;

    // The grid shown is one that clicks edit ("Results", "Default" or a valid player's "Picks").
    bool IsEditableGrid() const;
    // The lock flag of the grid shown is set.
    bool IsCurrentGridLocked() const;
    // Lock test of a left-button press: sets or clears GridLocked, shows the lock message.
    bool CheckGridLocked();
    static QString LockMessage(const QString& grid);

    // The left-button press on label `index` of round 1 to 6: false when it does nothing (an
    // empty label, a bye game, a hidden round, or a locked grid, whose message it shows).
    bool PressTeam(int round, int index);

    // The click on label `index` of round 1 to 6.
    void Click(int round, int index);

    // Drag and drop: the left button on a team label starts a drag; `DropAllowed` chooses the
    // icon over a label; `DropTeam` performs a drop on a label of round 1 to 7.
    void BeginTeamDrag(int round, int index);
    bool DropAllowed(int round, int index) const;
    void DropTeam(int round, int index);

    // Round-by-round advice after a decided pick of a game of board round `gameRound`.
    void CheckRoundByRoundLimit(int gameRound);

    // The game summary asked for by a press of another button than the left one on label `index`
    // of round 1 to 6, or of the right button on the champion label (round 7). A game without a
    // summary (a first-round team, teams not yet known, a BYE game) gets its message and no
    // target; otherwise the target is the game's board round (1-6) and index within it.
    struct GameSummaryTarget {
        int round = 0;
        int index = 0;
    };
    std::optional<GameSummaryTarget> GameSummaryFromLabel(int round, int index, bool rightButton) const;

private:
    bool DragStyle() const;
    bool ReplaceNoCascade(int round, int index) const;
    bool UnpickNoCascade(int round, int index) const;
    bool Store(int round, int label, int code, int clickedIndex);
    void ResetTieBreaker();
    void FavouriteTeamMessage(int round, int clickedIndex);

    Board& board_;
    AppContext& ctx_;
};

}  // namespace kv
