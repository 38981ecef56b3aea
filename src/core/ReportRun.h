#pragma once

#include <QString>
#include <limits>
#include <vector>

#include "core/FixedText.h"
#include "core/PaperRun.h"

namespace kv {

// One row of a report's player list: the player's fields as the report prints them.
struct ReportPlayerRow {
    FixedText<50> PlayerID;
    FixedText<50> PlayerInfo1;
    FixedText<50> PlayerInfo2;
    FixedText<50> PlayerInfo3;
    FixedText<1> PlayerInfo4;
    FixedText<1> PlayerInfo5;
    FixedText<1> RouteMail;
    bool operator==(const ReportPlayerRow&) const = default;
};

// The state of the running report, shared by the runner, the dispatcher, the writers, the paper
// layer (its PaperRun part) and the export and upload sides. It lives until the next run
// overwrites it; nothing of it is saved.
struct ReportRun : PaperRun {
    // "NET" in the players' program, empty in the pool manager: the players' program writes
    // every report as web pages in its own report folder, with no dialog, paper, export or upload.
    QString ProgramMode;
    bool RemoteProgram() const { return ProgramMode == QLatin1String("NET"); }
    // -1 the report is laid out on paper (export, print, preview, PDF, mail as PDF); 0 HTML pages.
    int PaperMode = 0;
    // "Y" while the report package or the web site is generated.
    QString PackageRun = "N";
    // -1 while the web site is generated.
    int SiteRun = 0;
    // The reports of the running (or last) package: character n "Y" when report n (1-16) is in
    // it. The builder works on this copy of the pool's selection and turns skipped reports off
    // here, so the pool's own selection never changes.
    QString PackageFlags;
    // Page of a paged HTML report, from 1; kSingleFilePage: the report is one file. The marker
    // lies beyond any page a pool can have (one page a player at most), so page n is always page n.
    int PageNumber = 1;
    static constexpr int kSingleFilePage = std::numeric_limits<int>::max();
    // File name (no folder) of the HTML page being written.
    QString CurrentPageFile;
    // Full path of page 1 of the report.
    QString ReportFilePath;
    // "Y" when the export dialog was cancelled.
    QString ExportCancelled = "N";
    QString ExportReportCode;
    // 0-based Tournament Scenarios scenario being written.
    int ScenarioCounter = 0;
    // Tournament progress in half rounds as the report checks read it (TournamentStatusText).
    double RoundsCompleted = 0;
    // "Y" after the organiser confirmed the players of a Player Picks report.
    QString PlayerPicksChosen = "N";
    // [p] 'Y' when player p's picks are printed (Player Picks); [0] unused.
    std::vector<char> PrintPlayerFlags;
    // Folder of the Deploy via Web wizard's components; the entry page goes there.
    QString WebComponentsFolder;

    // The players of the report in print order (SortReportPlayers): rows 1..ReportPlayerCount
    // are [0]..[count - 1]; ReportPlayerOrder[r] is row r + 1's index in the player table.
    std::vector<ReportPlayerRow> ReportPlayerRows;
    std::vector<int> ReportPlayerOrder;
    int ReportPlayerCount = 0;

    // Page settings of the running writer: breaks on ("Y"), rows a page, all players ("C") or
    // first places only ("P"), places shown.
    QString PageBreakOn = "N";
    int PageBreakEvery = 0;
    QString PlayersShown = "C";
    int PlacesShown = 0;

    // Player Picks pages: [p] the page of player p (its place among the chosen players), and the
    // page being written.
    std::vector<int> PlayerPickPage;
    int CurrentPickPage = 0;
};

}  // namespace kv
