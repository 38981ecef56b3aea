/*
 * Turns a pool's setup record into the texts and box values the Options dialog and setup wizard
 * show, stores the general boxes back, and decides when changed region names need the matchup
 * confirmation. Loading and saving mirror each other: both right-trim and both fall back to the
 * current year's tournament name for a blank name.
 */
#include "setup/GeneralOptions.h"

#include "core/BracketState.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "core/PoolDefaults.h"

namespace kv {

namespace {

// A year n gives "n Tournament", used wherever a stored or typed name is blank.
QString TournamentNameOf(int year) {
    return QString::number(year) + " Tournament";
}

}  // namespace

QString EntryTypeText(const SetupRecord& setup) {
    return setup.EntryStyle.Is("Y") ? QStringLiteral("Round By Round RePick Pool")
                                    : QStringLiteral("Fill Out Entire Bracket");
}

QString TourneySizeText(const TemplateRecord& tmpl, const SetupRecord& setup) {
    // Any PlayInRegion other than "0" counts as chosen; without the template flag the play-in is
    // ignored.
    if (tmpl.TemplatePlayIn == "Y" && !setup.PlayInRegion.Is("0")) return QStringLiteral("65 Teams");
    return QString::number(setup.TourneySize) + " Teams";
}

bool ShowsYearNote(int templateID) {
    // Both ends of the range are inclusive.
    return templateID >= 500 && templateID <= 550;
}

GeneralForm LoadGeneralForm(const SetupRecord& setup, int currentYear) {
    GeneralForm f;
    f.year = RightTrimmed(setup.TournamentYear.Text());
    f.contactName = RightTrimmed(setup.ContactName.Text());
    f.contactEmail = RightTrimmed(setup.ContactEmail.Text());
    f.tourneyName = RightTrimmed(setup.TourneyName.Text());
    // The fallback name is only shown; the record keeps its blank until saved.
    if (f.tourneyName.isEmpty()) f.tourneyName = TournamentNameOf(currentYear);
    return f;
}

GeneralForm DefaultGeneralForm(int currentYear) {
    GeneralForm f;
    f.year = QString::number(currentYear);
    f.tourneyName = TournamentNameOf(currentYear);
    return f;
}

void SaveGeneralForm(SetupRecord& setup, const GeneralForm& form, int currentYear) {
    setup.TournamentYear.Set(form.year);
    setup.ContactName.Set(form.contactName);
    setup.ContactEmail.Set(form.contactEmail);
    // Read before the Set below so ReportFolderFollowsName can compare old and new; read after,
    // both would be the same.
    const QString oldName = setup.TourneyName.Trimmed();
    // A name that is not blank is stored as typed, trailing blanks included.
    setup.TourneyName.Set(RightTrimmed(form.tourneyName).isEmpty() ? TournamentNameOf(currentYear) : form.tourneyName);
    ReportFolderFollowsName(setup, oldName);
}

bool MatchupWarningNeeded(const Pool& pool, const std::array<QString, 4>& regionTexts) {
    // With an entry status of NONE no warning is needed, whatever the names.
    if (GetTeamEntryStatus(pool) == "NONE") return false;
    for (std::size_t j = 0; j < 4; ++j) {
        // Only trailing blanks and letter case are ignored, so " East" and "East" differ.
        if (RightTrimmed(regionTexts[j]).toUpper() != RightTrimmed(pool.Setup.RegionNames[j].Text()).toUpper())
            return true;
    }
    return false;
}

QString MatchupWarningText(const QString& regionWord, bool picksOrResultsRecorded) {
    // The region word is lowered once and spliced into every sentence of both texts.
    const QString w = regionWord.toLower();
    const QString crlf2 = "\r\n\r\n";
    // This form adds that existing picks and results must be checked and advises starting a new
    // pool.
    if (picksOrResultsRecorded) {
        return "You have changed the matchup information but you have already entered some teams into the pairings "
               "AND have recorded either player picks, default picks or game results.  Changing the matchups at this "
               "point in the tournament is ok as long as you are just changing the name of the " +
               w + " label (eg. East to EAST)." + crlf2 +
               "However, if you are trying to switch the regions (eg. East to West) you will need to go back to the "
               "Pairings and make sure the teams are assigned to the correct " +
               w +
               " and make sure the existing picks and/or results are correct.  This is because just changing the "
               "description of the " +
               w +
               " will not automatically switch the teams, picks or results to correspond to these changes and the "
               "result may be incorrect picks/results." +
               crlf2 +
               "If you have the wrong matchups assigned the best way to correct this at this point is to start a new "
               "pool and reload the picks/results. " +
               crlf2 + "Would you like to continue and change the matchups anyway?";
    }
    return "You have changed the matchup information but you have already entered some teams into the pairings.  "
           "Changing the matchups at this point in the tournament is ok as long as you are just changing the name of "
           "the " +
           w + " label (eg. East to EAST)." + crlf2 +
           "However, if you are trying to switch the regions (eg. East to West) you will need to go back to the "
           "Pairings and make sure the teams are assigned to the correct " +
           w + ".  This is because just changing the description of the " + w +
           " will not automatically switch the teams to correspond to these changes.\n\n"
           "Would you like to continue and change the matchups anyway?";
}

}  // namespace kv
