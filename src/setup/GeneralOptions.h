#pragma once

#include <QString>
#include <array>

namespace kv {

struct Pool;
struct SetupRecord;
struct TemplateRecord;

// The general information of a pool (name, year, contact) and the matchup rules, as the Options
// dialog and the setup wizard edit them.

// "Round By Round RePick Pool" when EntryStyle is "Y", else "Fill Out Entire Bracket".
QString EntryTypeText(const SetupRecord& setup);
// "65 Teams" when the template has the play-in game and a play-in region is chosen, else the
// TourneySize and " Teams".
QString TourneySizeText(const TemplateRecord& tmpl, const SetupRecord& setup);
// The year note shows for templates 500 to 550.
bool ShowsYearNote(int templateID);
inline const QString kYearNote = QStringLiteral("(eg. Use 2002 for 2002-03 playoffs)");
inline const QString kYearInvalid = QStringLiteral("The current year is invalid.");

// The four general boxes.
struct GeneralForm {
    QString year;
    QString contactName;
    QString contactEmail;
    QString tourneyName;
};
// The stored values right-trimmed; a blank name shows as "<current year> Tournament".
GeneralForm LoadGeneralForm(const SetupRecord& setup, int currentYear);
// Contact blank, the name "<current year> Tournament", the year the current one.
GeneralForm DefaultGeneralForm(int currentYear);
// Stores the boxes; a name blank after right-trimming is stored as "<current year> Tournament".
// A report folder named after the old name follows the new one.
void SaveGeneralForm(SetupRecord& setup, const GeneralForm& form, int currentYear);

// The region names typed differ from the stored ones (right-trimmed, letter case ignored) while
// teams or BYEs are in the pairings: the matchup confirmation is asked.
bool MatchupWarningNeeded(const Pool& pool, const std::array<QString, 4>& regionTexts);
// The confirmation's text: the first form when picks or results are recorded, else the second.
QString MatchupWarningText(const QString& regionWord, bool picksOrResultsRecorded);
inline const QString kMatchupConfirmationTitle = QStringLiteral("Matchup Confirmation");

}  // namespace kv
