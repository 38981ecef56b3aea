#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "setup/PairingsFile.h"

class QObject;

namespace kv {

struct AppContext;
class LoadPairingsCommand;

// How Load Pairings/Results was started: Tools menu and toolbar ("L", a file chosen in the open
// dialog), the Pairings window's download ("P") and the results board's Update... ("R"), both on
// the downloaded tempftp.dat.
enum class LoadPairingsMode { Local, Pairings, Results };

// The seven part check boxes of the window.
struct LoadPairParts {
    bool teams = true;       // LoadTeams
    bool shortTeams = true;  // LoadShortTeams
    bool records = true;     // LoadRecords
    bool locations = true;   // LoadLocations
    bool regions = true;     // LoadRegions
    bool playIn = true;      // LoadTeams6465
    bool seeds = true;       // LoadSeeds
    bool Any() const { return teams || shortTeams || records || locations || regions || playIn || seeds; }
};

// What Start Loading reads of the window.
struct LoadPairSelection {
    bool results = false;  // RB_Results, else RB_Pairings
    LoadPairParts parts;
    // Selected entry (0 to 3) of the drop-downs PairingsRegion1 to PairingsRegion4.
    std::array<int, 4> dropDowns{0, 1, 2, 3};
    // The captions of Region1Team to Region4Team of the diagram, at their full 15 characters.
    std::array<QString, 4> regionTeams;
};

// What the command needs of the board and of its windows.
struct LoadPairingsHooks {
    std::function<void()> movePairingsToScreen;
    std::function<void()> clearPasteBuffer;
    std::function<void()> warnPairingsNotFromTemplate;
    // Shows the Load Pairings/Results window modally over the command.
    std::function<void(LoadPairingsCommand&)> showLoadPair;
    // Shows the Verify Matchups window with its list; true when the organiser chose Continue.
    std::function<bool(const QStringList& lines)> verifyMatchups;
    QObject* owner = nullptr;  // of the open dialog
};

// Load Pairings/Results: copies the pairings or the game results of a bracket or pool file into
// the open pool. The file is read whole and checked before the window opens; a file that fails
// any check is refused and the pool is untouched. The chosen parts are read into a copy of the
// pool that replaces it only when all of them were read.
class LoadPairingsCommand {
public:
    // downloadedFile: tempftp.dat, read in modes "P" and "R".
    LoadPairingsCommand(AppContext& ctx, LoadPairingsMode mode, LoadPairingsHooks hooks, QString downloadedFile = {});

    // LoadPairingsResults: the whole command. Returns PairingsLoadDone.
    bool Run();

    // For the window.
    LoadPairingsMode Mode() const { return mode_; }
    const PairingsFileImage& File() const { return file_; }
    const QString& PairingsPath() const { return path_; }
    // The file's four region names at their full 15 characters.
    std::array<QString, 4> FileRegionNames() const;
    // The boxes as last used (the play-in box off when the template has no play-in game).
    LoadPairParts StoredParts() const;
    // The region assignment last loaded; an assignment that is not one of 1 to 4 reads as 1-2-3-4.
    FileRegionMap StoredRegionMapping() const;
    bool FileHasTeamRecords() const;
    bool TemplatePlayIn() const;
    // In modes "P" and "R" the template says what may be downloaded.
    bool PairingsAllowed() const;
    bool ResultsAllowed() const;
    QString RegionWord() const;

    FileRegionMap GetRegionMapping(const LoadPairSelection& selection) const;
    // Start Loading: its checks and questions, then the readers. True when the parts were loaded
    // (the window closes); false leaves the window open with the pool untouched.
    bool StartLoading(const LoadPairSelection& selection);

    QString LoadedPart;  // "", "R" results loaded, "P" pairings loaded
    bool PairingsLoadDone = false;

private:
    bool LoadPairingsFile();
    bool CheckPairingsFile(QByteArrayView bytes);
    bool RegionsPaired(const LoadPairSelection& selection) const;
    bool ResultsAssignmentAccepted(const LoadPairSelection& selection, const FileRegionMap& map);
    QString AssignmentLines(const LoadPairSelection& selection) const;

    AppContext& ctx_;
    LoadPairingsMode mode_;
    LoadPairingsHooks hooks_;
    QString downloadedFile_;
    QString path_;
    PairingsFileImage file_;
};

// The note after results were loaded into a round-by-round pool: time for the repick pool, or a
// result beyond the rounds picked at a time.
void WarnRoundByRound(AppContext& ctx);

}  // namespace kv
