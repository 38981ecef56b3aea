#pragma once

namespace kv {

struct AppContext;
class BoardPane;
class frmMain;
class ScoringWindows;

// The Tournament menu's Current Standings (F5), Projected Standings (F6) and Champions Summary
// (F8) with their toolbar buttons, and the board's game summary, opened by the scoring windows.
void InstallScoringCommands(AppContext& ctx, frmMain& main, BoardPane& pane, ScoringWindows& windows);

}  // namespace kv
