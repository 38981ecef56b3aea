/*
 * Checks, finds, converts and stores the rows of the tournament history table, and runs the editor
 * between a read and a conditional write of the history file. ValidateHistoryEntry screens a form
 * before SaveHistoryEntry stores it, HistoryFormOf fills a form from a stored row, and
 * FindHistoryYear locates rows for saving and deleting. The table lives in the caller's context
 * and reaches disk only through RunHistoryEditor, after the editor callback returns.
 */
#include "shell/HistoryEditor.h"

#include <QFileInfo>

#include "core/AppContext.h"
#include "core/Interface.h"
#include "core/NumericText.h"

namespace kv {

namespace {

// Only trailing blanks are cut, so a text of spaces alone counts as blank, as an empty one does.
bool Blank(const QString& text) { return RightTrimmed(text).isEmpty(); }

// A stored score that does not parse shows as 0; one that parses shows in QString::number's
// shortest form, for example 12.5.
QString ScoreText(const QString& stored) {
    double value = 0;
    if (!ParseNumericText(stored, &value)) return QStringLiteral("0");
    return QString::number(value);
}

// The year comes in separately so the year SaveHistoryEntry has already trimmed is the one stored;
// every other box loses its trailing blanks.
HistoryEntry EntryOf(const HistoryForm& f, const QString& year) {
    return MakeHistoryEntry(RightTrimmed(year), RightTrimmed(f.champion), RightTrimmed(f.coach),
                            RightTrimmed(f.runnerUp), RightTrimmed(f.mvp), RightTrimmed(f.mvpTeam),
                            RightTrimmed(f.championScore), RightTrimmed(f.runnerUpScore));
}

}  // namespace

HistoryCheck ValidateHistoryEntry(HistoryMode mode, const HistoryForm& f) {
    // The length is of the untrimmed text: 202 is refused, 2024 passes.
    if (mode == HistoryMode::Add && (!IsNumericText(f.year) || f.year.size() <= 3))
        return {HistoryBox::Year, "The tournament year is invalid."};
    if (Blank(f.champion)) return {HistoryBox::Winner, "The championship team must be entered."};
    if (!IsNumericText(f.championScore)) return {HistoryBox::WinnerScore, "The winner's score is invalid."};
    if (Blank(f.coach)) return {HistoryBox::Coach, "The championship coach must be entered."};
    if (Blank(f.runnerUp)) return {HistoryBox::Loser, "The runner-up team must be entered."};
    if (!IsNumericText(f.runnerUpScore)) return {HistoryBox::LoserScore, "The loser's score is invalid."};
    if (Blank(f.mvp)) return {HistoryBox::MVP, "The tournament MVP must be entered."};
    // An MVP equal to the no-MVP text needs no team.
    if (RightTrimmed(f.mvp) != kNoMvpSelected && Blank(f.mvpTeam))
        return {HistoryBox::MVPTeam, "The tournament MVP's team must be entered."};
    return {};
}

int FindHistoryYear(const HistoryTable& table, const QString& year) {
    const QString wanted = year.trimmed();
    // Rows are scanned in table order, so with duplicate years the first row is the one found.
    for (int i = 0; i < table.entries.size(); ++i) {
        if (table.entries[i].HistoryYear.trimmed() == wanted) return i;
    }
    return -1;
}

QStringList HistoryYearsNewestFirst(const HistoryTable& table) {
    QStringList years;
    for (auto it = table.entries.crbegin(); it != table.entries.crend(); ++it) years << it->HistoryYear;
    return years;
}

HistoryForm HistoryFormOf(const HistoryEntry& e) {
    HistoryForm f;
    f.year = RightTrimmed(e.HistoryYear);
    f.champion = RightTrimmed(e.HistoryChampion);
    f.championScore = ScoreText(e.HistoryChampionScore);
    f.coach = RightTrimmed(e.HistoryCoach);
    f.runnerUp = RightTrimmed(e.HistoryRunnerUp);
    f.runnerUpScore = ScoreText(e.HistoryRunnerUpScore);
    f.mvp = RightTrimmed(e.HistoryMVP);
    f.mvpTeam = RightTrimmed(e.HistoryMVPTeam);
    return f;
}

HistorySaveResult SaveHistoryEntry(Interface& iface, HistoryTable& table, HistoryMode mode, const HistoryForm& f) {
    const QString year = RightTrimmed(f.year);
    // Looked up in both modes: Add needs it to spot a year already present, Update to find the row
    // it overwrites.
    int row = FindHistoryYear(table, year);
    if (mode == HistoryMode::Add && row >= 0) {
        iface.Ui().Beep();
        const int answer = iface.Ask("An entry for " + year + " already exists.\n\nReplace existing entry?",
                                     BoxButtons::YesNo, BoxIcon::Question, "Existing Entry Found");
        if (answer != MsgYes) return HistorySaveResult::KeepOpen;
    }
    if (mode == HistoryMode::Update && row < 0) {
        iface.ShowError("No entry was found for " + year + ".");
        return HistorySaveResult::NotFound;
    }
    if (row < 0) {
        // Before the first later year, in text order, else last.
        row = static_cast<int>(table.entries.size());
        for (int i = 0; i < table.entries.size(); ++i) {
            // Stored years are compared untrimmed and as text: with 1999 and 2005 stored, 2001
            // stops at 2005 and goes in at row 1.
            if (table.entries[i].HistoryYear > year) {
                row = i;
                break;
            }
        }
        // An empty placeholder lets the single assignment below serve both a new row and a
        // replaced one.
        table.entries.insert(row, HistoryEntry{});
    }
    table.entries[row] = EntryOf(f, year);
    return HistorySaveResult::Saved;
}

bool DeleteHistoryEntry(Interface& iface, HistoryTable& table, const QString& year) {
    const int row = FindHistoryYear(table, year);
    if (row < 0) {
        iface.ShowError("No entry was found for " + year.trimmed() + ".");
        return false;
    }
    table.entries.removeAt(row);
    return true;
}

void RunHistoryEditor(AppContext& ctx, const std::function<void()>& showEditor) {
    ctx.iface.SetMousePointer(PointerHourglass);
    const QString path = HistoryReadPath(ctx.pool.Template.HistoryFile);
    // Tested before ReadHistoryFile, so it reflects the file as it stood before the editor ran; an
    // empty path never counts as missing.
    const bool missing = !path.isEmpty() && !QFileInfo::exists(path);
    const bool readWhole = ReadHistoryFile(ctx);
    // The editor's changes are measured against this copy; an editor that changes nothing leaves
    // the file untouched.
    const QList<HistoryEntry> before = ctx.history.entries;
    if (showEditor) showEditor();
    if ((readWhole || missing) && ctx.history.entries != before) WriteHistoryFile(ctx);
    ctx.iface.SetMousePointer(PointerDefault);
}

QString HistoryRunnerUp(const QString& champion, const QString& finalist1, const QString& finalist2) {
    // With champion Reds, finalist1 Reds and finalist2 Blues the result is Blues; trailing blanks
    // are ignored on both sides of the comparison.
    return RightTrimmed(RightTrimmed(finalist1) == RightTrimmed(champion) ? finalist2 : finalist1);
}

}  // namespace kv
