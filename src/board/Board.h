#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "board/BoardLayout.h"
#include "board/BoardPainter.h"
#include "board/PickColours.h"

class QTimer;

namespace kv {

struct AppContext;

// The board's procedures: laying the bracket out for the pool, filling its labels for the grid
// that AppContext::CurrentGrid selects, colouring a player's picks, reacting to label changes
// and flashing a verification error. The window (BoardWidget) paints `model`; everything the
// board decides is here so tests can drive it without a window.
class Board {
public:
    explicit Board(AppContext& ctx);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    BracketBoard model;
    BoardBackground background;

    // "Y" while a fill sets label texts: label changes then colour but are not edits.
    QString FillingBoard = "N";
    // The WinnerCode shown in each label of rounds 2 to 7 for the grid last filled.
    std::array<int16_t, 32> Round2Codes{};
    std::array<int16_t, 16> Round3Codes{};
    std::array<int16_t, 8> Round4Codes{};
    std::array<int16_t, 4> Round5Codes{};
    std::array<int16_t, 2> Round6Codes{};
    int16_t ChampionCode = 2;
    // Result of the last pick-status procedure: "Winner", "Loser" or "".
    QString PickStatus;
    QString FinalistPickOK1 = "NO";
    QString FinalistPickOK2 = "NO";
    QString LastChampionShown;
    int FlashCount = 0;
    // A pick grid copied for pasting; a new layout makes it void.
    bool PasteBufferFull = false;
    // Clicks on the canvas are taken only while true.
    bool CanvasEnabled = true;

    // What the pool's tournament template says (looked up in the template file; a custom
    // template says no to both).
    bool CurrentTemplateNamesHistoryFile() const;
    bool CurrentTemplateOffersResultDownload() const;

    // Tells the window that the model changed (after CanvasEnabled is copied into it).
    void Changed();

    // Hooks to the parts of the program that react to the board. Empty hooks do nothing.
    std::function<void()> onChanged;                           // the model changed: repaint
    std::function<void(int gameRound)> checkRoundByRoundLimit;  // round-by-round advice
    std::function<bool()> templateNamesHistoryFile;            // the current template has a history file
                                                               // (default: CurrentTemplateNamesHistoryFile)
    std::function<void(const QString& champion)> offerHistoryUpdate;  // open the history editor
    std::function<void()> verificationFinished;                // the flash is over: enable its window
    std::function<void()> focusTieBreaker;                     // select the tie-breaker box's text

    // Layout.
    void InitBracketLabels();
    void SetupGrid(int size);
    // SetGridBackground from the preferences.
    bool ApplyBackground();

    // Filling.
    void MovePairingsToScreen();
    void ClearBracket(const QString& mode);
    void ShowSelectedGrid();
    void ShowPairingsView();
    void SetChampionCaption();
    // The tie-breaker box (TieBreaker and its three labels), shown or hidden together.
    bool TieBreakerBoxShown() const { return model.tieBreaker.visible; }
    void ShowTieBreakerBox(bool shown);
    // The board's part of laying a pool into the window: champion caption and layout.
    void RefreshMainWindow();

    // Sets a team label's text; a real change raises the label's change event.
    void SetTeamText(int round, int index, const QString& text);
    // The change event of a label of rounds 2 to 7.
    void TeamLabelChanged(int round, int index);

    // The shown code of a label of rounds 2 to 6, or the champion's (round 7).
    int ShownCode(int round, int index) const;
    void SetShownCode(int round, int index, int code);

    // Pick status of a label on the picks grid ("Winner", "Loser", ""), kept in PickStatus.
    void GetRound2PickStatus(int i) { GetRegionalPickStatus(2, i); }
    void GetRound3PickStatus(int i) { GetRegionalPickStatus(3, i); }
    void GetRound4PickStatus(int i) { GetRegionalPickStatus(4, i); }
    void GetRound5PickStatus(int i) { GetRegionalPickStatus(5, i); }
    void GetRound6PickStatus(int i);
    void GetChampionPickStatus();

    // Verification flash: start the AutoFix timer, one tick, and the flash itself.
    void StartAutoFix();
    void AutoFixTick();
    void FlashVerifyError();
    bool AutoFixRunning() const;

    // The grid CurrentGrid names: the selected player's picks, the results or the default picks;
    // nullptr for the other grids or a player outside the table.
    const std::array<int16_t, 64>* ShownGrid() const;

private:
    void GetRegionalPickStatus(int round, int i);
    void FillLabel(int round, int index, const std::array<int16_t, 64>& grid, int gridArea);
    QColor StatusColour() const;

    AppContext& ctx_;
    std::unique_ptr<QTimer> autoFix_;
};

// Text of the main window's caption: the program title and the tournament's name.
QString MainCaption(const QString& programTitle, const AppContext& ctx);

// Status bar panel 2: "Number of Players: " and the count.
void ShowPlayerCount(AppContext& ctx);

}  // namespace kv
