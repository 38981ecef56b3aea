#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "core/History.h"

namespace kv {

struct AppContext;
class Interface;

// What the history editor's OK does: add a year, change one, or remove one.
enum class HistoryMode { Add, Update, Delete };

// The MVP text of a year without a most valuable player.
inline constexpr const char* kNoMvpSelected = "None Selected";

// The editor's boxes as typed.
struct HistoryForm {
    QString year, champion, championScore, coach, runnerUp, runnerUpScore, mvp, mvpTeam;
};

// The box a refused entry puts the focus into.
enum class HistoryBox { None, Year, Winner, WinnerScore, Coach, Loser, LoserScore, MVP, MVPTeam };

struct HistoryCheck {
    HistoryBox box = HistoryBox::None;
    QString message;
    bool Ok() const { return box == HistoryBox::None; }
};

// The entry's tests in the editor's order; the first failure is returned. The year is tested
// only in Add mode (Update takes it from the list of existing years).
HistoryCheck ValidateHistoryEntry(HistoryMode mode, const HistoryForm& form);

// Row (0-based) of the entry whose trimmed year equals the trimmed year given; -1 when none.
int FindHistoryYear(const HistoryTable& table, const QString& year);

// The years of the table, newest (last) entry first.
QStringList HistoryYearsNewestFirst(const HistoryTable& table);

// The boxes for an entry as the editor shows it: texts without trailing blanks, scores as numbers.
HistoryForm HistoryFormOf(const HistoryEntry& entry);

enum class HistorySaveResult { Saved, KeepOpen, NotFound };

// Stores the form into the table: Add puts a new year in its place in year order (text order) or,
// after "Replace existing entry?" is answered Yes, over the year's entry (No keeps the window
// open); Update overwrites the listed year's entry.
HistorySaveResult SaveHistoryEntry(Interface& iface, HistoryTable& table, HistoryMode mode, const HistoryForm& form);

// Removes the year's entry; "No entry was found for <year>." when there is none.
bool DeleteHistoryEntry(Interface& iface, HistoryTable& table, const QString& year);

// The road of both ways into the editor: the history file of the pool's template is read, the
// editor shown (showEditor), and the table written back after it closed. The file is written
// only when it was read whole, or did not exist yet, and the table changed: a file that could
// not be read in full is never replaced by the part of it that was read.
void RunHistoryEditor(AppContext& ctx, const std::function<void()>& showEditor);

// The runner-up the board offers with a new champion: the finalist that is not the champion (the
// second when the first equals the champion, else the first), without trailing blanks.
QString HistoryRunnerUp(const QString& champion, const QString& finalist1, const QString& finalist2);

}  // namespace kv
