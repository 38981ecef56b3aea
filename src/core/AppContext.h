#pragma once

#include <memory>

#include "core/BracketLookups.h"
#include "core/ColorTable.h"
#include "core/History.h"
#include "core/Interface.h"
#include "core/PaperRun.h"
#include "core/ReportRun.h"
#include "core/Pool.h"
#include "core/PoolFileState.h"
#include "core/ProgramSettings.h"
#include "core/UserInterface.h"
#include "platform/PaperDocument.h"
#include "platform/PrintSystem.h"

namespace kv {

// Program-wide state that windows and procedures receive: the preferences, the interface
// helpers and what the program is currently showing. A test builds its own.
struct AppContext {
    explicit AppContext(UserInterface& ui, QString programName = kProgramNamePro)
        : ui(ui), iface(ui, settings, std::move(programName)) {}
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ProgramSettings settings;
    UserInterface& ui;
    Interface iface;
    // The open pool.
    Pool pool;
    // Short names of the pool's games as report columns head them; refilled (LoadGameCodes)
    // whenever the pairings view is shown.
    GameCodes gameCodes;
    // The team names last looked up and the per-team champion counts of the bracket lookups.
    TeamLookupBuffers teamLookups;
    // State of the pool-file commands (start-up file, recent files, Save As).
    PoolFileState files;
    // The report colours as HTML texts and paper values, filled once at start.
    ColorTables colorTables = InitColorTable();
    // The history table of the open pool's template (ReadHistoryFile, WriteHistoryFile).
    HistoryTable history;
    // The paper document of the reports, with the page setup (paper, orientation, margins) that
    // File > Page Setup edits; it keeps the last report until the next one starts.
    PaperDocument paper;
    // The running report's state; the paper layer sees its PaperRun part.
    ReportRun report;
    PaperRun& paperRun = report;

    // What the bracket board shows: "Results", "Default", "Picks" (the picks of player
    // SelectedPlayer, 1 to PlayerCount), "Clear" (the pairings alone) or "WebSites" (a web-site
    // node of the player tree is selected; the pairings alone).
    QString CurrentGrid = "Clear";
    int SelectedPlayer = 0;
    // Pick verification: "NV" normally, "VP" while a wrong pick found by the verification is
    // being flashed on the board at the place VerifyErrorCode names.
    QString VerifyMode = "NV";
    QString VerifyErrorCode;
    // "Y" while the Pick Verification window is open; the opener shows no second one.
    QString VerifyWindowOpen;
    // The Pairings window was left holding edits it did not store (its close box); the save
    // prompt counts them like unsaved changes of the pool.
    bool PairingsEdited = false;
    // The folder the suite's other programs (the upgrade wizard) are started from; the running
    // program's own folder when empty.
    QString programFolder;
    // The advice against ampersands in team names comes once a program run.
    bool AmpersandAdviceShown = false;
    // The print jobs of the reports, followed to their end for as long as the program runs (last:
    // it goes first, before what it tells through).
    PrintJobs printJobs;
};

}  // namespace kv
