// What the Options dialog stores from its tabs, and the tabs whose rules are its own: the tie
// breakers' loading, the matchup confirmation and the round names.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/Interface.h"
#include "setup/GeneralOptions.h"
#include "setup/OptionsRounds.h"
#include "setup/PlayerFields.h"
#include "setup/ScoringOptions.h"
#include "setup/TieBreakerLists.h"
#include "setup/ui/Setup.h"

namespace kv {

// Stores the General form with the current calendar year passed along. Then it refreshes the main
// window caption so that it reads the tournament name just stored.
void Setup::SaveGeneralTab() {
    SaveGeneralForm(ctx_.pool.Setup, general_.Form(), QDate::currentDate().year());
    if (hooks_.setMainCaption) hooks_.setMainCaption();
}

void Setup::SaveScoringTab() {
    SetupRecord& s = ctx_.pool.Setup;
    // OptionsChanged is raised when SaveScoringFields returns true, but a false result never
    // lowers it. An earlier change therefore survives a save that reports none.
    if (SaveScoringFields(s, scoring_->Form(s.SeedScoringMethod), ctx_.files.RoundPointsEdit, roundOffset_))
        OptionsChanged = "Y";
    // A zero seedSource leaves UnderdogSeedSource as stored. Any other value is stored as a
    // one-character string.
    if (scoring_->seedSource) s.UnderdogSeedSource.Set(QString(QChar(scoring_->seedSource)));
}

int Setup::DefaultTieBreakerChoice() const {
    return DefaultTieBreakerIndex(ctx_.pool.Template.DefaultTieBreaker, roundOffset_, tieBreakers_->Count());
}

// The lists are filled from the stored round names first, then the stored choices are selected
// among them, then the enabled state is applied to that selection.
void Setup::LoadTieBreakerTab() {
    const SetupRecord& s = ctx_.pool.Setup;
    tieBreakers_->Load(s, AbsoluteRoundNames(s.RoundNames), roundOffset_);
    tieBreakers_->SelectStored(s, roundOffset_);
    tieBreakers_->ApplyEnabled();
}

void Setup::SaveTieBreakerTab() {
    SetupRecord& s = ctx_.pool.Setup;
    if (SaveTieBreakerChoices(s, tieBreakers_->breakTies->isChecked(),
                              IndexOr(tieBreakers_->breakType, s.TieBreakTiming), tieBreakers_->Indexes(),
                              roundOffset_))
        OptionsChanged = "Y";
    // The main window's tie-breaker box is toggled only when both hooks exist and its shown state
    // differs from what the saved setup wants.
    const bool wanted = TieBreakerBoxWanted(s);
    if (hooks_.tieBreakerBoxShown && hooks_.showTieBreakerBox && hooks_.tieBreakerBoxShown() != wanted)
        hooks_.showTieBreakerBox(wanted);
}

void Setup::LoadRoundNames() {
    const SetupRecord& s = ctx_.pool.Setup;
    matchups_.Load(s, roundOffset_);
    // With a two-team pool the second and fourth region boxes are disabled.
    const bool twoTeams = s.PoolSize == 2;
    matchups_.regions[1]->setEnabled(!twoTeams);
    matchups_.regions[3]->setEnabled(!twoTeams);
}

bool Setup::ApplyMatchupChanges() {
    const std::array<QString, 4> regionTexts = matchups_.RegionTexts();
    // When MatchupWarningNeeded flags the typed regions, the user must answer Yes; No is the
    // default button. A No refocuses the first region box, marks the tab rejected and returns
    // false, so the tab stays shown.
    if (MatchupWarningNeeded(ctx_.pool, regionTexts)) {
        // The default pointer is used during the question, and the hourglass comes back only after
        // Yes.
        ctx_.iface.SetMousePointer(PointerDefault);
        const QString text = MatchupWarningText(regionWord_, PicksOrResultsRecorded(ctx_.pool));
        if (ctx_.iface.Ask(text, BoxButtons::YesNo, BoxIcon::Warning, kMatchupConfirmationTitle, MsgNo) != MsgYes) {
            matchups_.regions[0]->setFocus();
            TabRejected = "Y";
            return false;
        }
        ctx_.iface.SetMousePointer(PointerHourglass);
    }
    const int bad = FirstNonNumeric(Texts(matchups_.multipliers));
    // The first non-numeric multiplier box, by index, receives the refusal and its focus.
    if (bad >= 0) return Refuse(matchups_.multipliers[static_cast<std::size_t>(bad)], kSeedMultiplierMustBeNumeric);

    // Accepted: the names typed here show in the other tabs at once; they are stored on Ok.
    locations_.SetRegionCaptions(regionTexts);
    std::array<QString, 6> captions;
    // Each scoring caption is the right-trimmed round name plus a colon; for example "Final Four
    // " becomes "Final Four:".
    for (std::size_t i = 0; i < 6; ++i) captions[i] = RightTrimmed(matchups_.roundNames[i]->text()) + ":";
    scoring_->SetRoundCaptions(captions);
    tieBreakers_->Refill(AbsoluteRoundNames(Texts(matchups_.roundNames), roundOffset_), roundOffset_);
    return true;
}

void Setup::SaveRegionAndRoundNames() {
    SetupRecord& s = ctx_.pool.Setup;
    const std::array<QString, 4> regionTexts = matchups_.RegionTexts();
    // Region j, counted 1 to 4, goes into RegionNames[j-1]. RegionNameToStore receives the region
    // word and the 1-based number.
    for (int j = 1; j <= 4; ++j)
        s.RegionNames[static_cast<std::size_t>(j - 1)].Set(
            RegionNameToStore(regionTexts[static_cast<std::size_t>(j - 1)], regionWord_, j));
    StoreRoundNameRows(s, Texts(matchups_.roundNames), matchups_.MultiplierValues(), roundOffset_);
    if (hooks_.setChampionCaption) hooks_.setChampionCaption();
}

void Setup::SetDefaultRoundNames() {
    const int k = roundOffset_;
    // An unknown offset leaves every box as it is.
    if (!IsKnownRoundOffset(k)) return;
    const RoundNameRows rows = DefaultRoundNameRows(ctx_.pool.Template.TemplateRoundNames, k);
    // Seven round-name rows are filled, but only six multiplier boxes.
    for (std::size_t i = 0; i < 7; ++i) matchups_.roundNames[i]->setText(rows.text[i]);
    const std::array<int16_t, 6> multipliers = DefaultSeedMultiplierBoxes(k);
    for (std::size_t i = 0; i < 6; ++i) matchups_.multipliers[i]->setText(QString::number(multipliers[i]));
}

void Setup::SavePlayerTab() {
    // OptionsChanged is raised only when SavePlayerFields reports a change; the interface is
    // passed so that it can talk to the user.
    if (SavePlayerFields(ctx_.pool, players_.Form(ctx_.pool.Setup), &ctx_.iface)) OptionsChanged = "Y";
}

}  // namespace kv
