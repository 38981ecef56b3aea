#pragma once

#include <QString>

#include "core/ColorTable.h"

namespace kv {

struct Pool;
struct PaperLayoutFields;
struct ReportRecord;
struct SetupRecord;

enum class PoolDefaultsKind {
    KV,  // a whole new pool
    FU,  // a pool the upgrade wizard converts into a new tournament: only the old tournament's fields
};

// Gives the setup and report sections the values of a new pool. programFolder is where the
// program keeps its own files (report and web folders default under it); colors supplies the
// paper colours of the custom colour defaults. Fields not listed for a kind are left alone.
void SetPoolDefaults(Pool& pool, PoolDefaultsKind kind, const QString& programFolder, const ColorTables& colors);

// The column layouts of a new pool, worked out from the player-information captions and the tie
// breakers (part of the "KV" defaults).
void SetDefaultColumnLayouts(Pool& pool);
void SetDefaultColumnLayouts(ReportRecord& report, const SetupRecord& setup);

// The report settings a new pool starts with that the Reports tab of the report options edits,
// besides the column layouts and the report package: titles, page breaks and counts, place
// modes, the player listing filter, the summary sort, the pick colours and strike-through, page
// usage, and the pick sheet instructions with their colour and font.
void SetReportTabDefaults(ReportRecord& r);

// The Tournament Summary layout (team name, then the rounds played) and the Player Summary game
// columns (the games of the rounds played; the final and the tie column are left alone) for a
// pool of poolSize teams. A size that is not a bracket size changes nothing.
void SetSummaryLayoutsForSize(ReportRecord& report, int poolSize);

// The printed bracket's round widths of both layouts for a pool of poolSize teams: rounds not
// played 0, the first round played 1500, the later ones 1000 (the champion's column is left).
void SetPaperRoundWidthsForSize(PaperLayoutFields& paper, int poolSize);

// The paper layout, page orientations and web page extension of a new pool's reports. Upgraded
// pools get the same; a new pool then prints its tournament texts upright as well.
void SetPaperLayoutDefaults(ReportRecord& r);

// The program folder used for new pools: the per-user data folder, without a trailing separator.
QString DefaultProgramFolder();

// The report folder a new pool starts with: the tournament's name under the user's documents
// folder, where the organiser finds the pages.
QString DefaultReportFolder(const QString& tournamentName);
// After the tournament was renamed from oldName: a report folder that is still the one named after
// the old name (the default, or the one under the program folder that pools got before) follows
// the new name; a folder the organiser chose stays.
void ReportFolderFollowsName(SetupRecord& setup, const QString& oldName);
// A report folder from the pool's settings as a path here: backslashes read as separators, a
// relative folder (or none) under the program folder.
QString ReportFolderPath(const QString& configured);

// Deploy via Web's folder for the generated components: the one the pool keeps, or, while the pool
// keeps none or still the program's own (hidden) data folder, a folder "entrypage" in the pool's
// report folder, where the organiser finds it beside the reports.
QString DefaultWebFolder(const SetupRecord& setup);
QString ShownWebFolder(const SetupRecord& setup);

// Makes one missing folder of a report path. Its parent must be there already, except the user's
// documents folder, which is made when missing (a new account may not have it yet).
enum class FolderMade { Ok, NotAFolder, ParentMissing, Failed };
FolderMade MakeReportFolder(const QString& path);

// Empties the pairings (teams, results, scores, play-in teams, seeds) and clears the play-in region.
void ClearPairings(Pool& pool);

}  // namespace kv
