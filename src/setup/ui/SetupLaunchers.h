#pragma once

#include <functional>

#include "setup/PairingsStore.h"
#include "setup/TournamentSetup.h"

class QDialog;
class QWidget;

namespace kv {

struct AppContext;
class Pairings;

// What the program gives the Tournament Setup and Pairings windows.
struct SetupWindowHooks {
    SetupBoardHooks setup;
    PairingsBoardHooks pairings;
    // The Pairings window's download of the template's pairings; empty: the button stays hidden.
    std::function<void(Pairings&)> downloadPairings;
    // Shows a modal window (tests replace it so that nothing blocks); exec() when empty.
    std::function<int(QDialog*)> showModal;
    QWidget* parent = nullptr;
};

// The Tournament menu's "&Setup..." and the toolbar's "Setup": the hourglass, then the Tournament
// Setup window, modal.
void ShowTournamentSetup(AppContext& ctx, const SetupWindowHooks& hooks);

// The Tournament menu's "P&airings..." and the toolbar's "Pairings": the Tournament Pairings
// window, modal, with the hourglass around it.
void ShowPairings(AppContext& ctx, const SetupWindowHooks& hooks);

}  // namespace kv
