// The six tabs of the Options dialog: each tab's loader, validator, saver and Defaults.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/Interface.h"
#include "core/NumericText.h"
#include "setup/GeneralOptions.h"
#include "setup/OptionsRounds.h"
#include "setup/PlayerFields.h"
#include "setup/ScoringOptions.h"
#include "setup/TieBreakerLists.h"
#include "setup/ui/Setup.h"

namespace kv {

namespace {

int CurrentYear() {
    return QDate::currentDate().year();
}

template <std::size_t N>
std::array<QString, N> Texts(const std::array<QLineEdit*, N>& boxes) {
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i) texts[i] = boxes[i]->text();
    return texts;
}

// A list's index, or the stored value while the list shows no choice (a stored value outside
// the list), so that an unchanged setting is stored unchanged.
int IndexOr(const QComboBox* list, int stored) {
    return list->currentIndex() >= 0 ? list->currentIndex() : stored;
}

// Filling the boxes of a per-round row: box i from `values`, shown for the pool's rounds.
void ShowRoundBoxes(const std::array<QLineEdit*, 6>& boxes, const std::array<int16_t, 6>& values, int rounds) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(QString::number(values[i]));
        boxes[i]->setVisible(static_cast<int>(i) < rounds);
    }
}

}  // namespace

// --- General -------------------------------------------------------------------------------------

void Setup::LoadGeneralTab() {
    const GeneralForm f = LoadGeneralForm(ctx_.pool.Setup, CurrentYear());
    year_->setText(f.year);
    contactName_->setText(f.contactName);
    contactEmail_->setText(f.contactEmail);
    tourneyName_->setText(f.tourneyName);
    tourneyType_->setText(ctx_.pool.Template.TemplateName);
    tourneySize_->setText(TourneySizeText(ctx_.pool.Template, ctx_.pool.Setup));
    yearNote_->setVisible(ShowsYearNote(ctx_.pool.Template.TemplateID));
    entryStyle_->setText(EntryTypeText(ctx_.pool.Setup));
}

bool Setup::ValidateGeneralTab() {
    if (!IsNumericText(year_->text())) return Refuse(year_, kYearInvalid);
    return true;
}

void Setup::SaveGeneralTab() {
    SaveGeneralForm(ctx_.pool.Setup, {year_->text(), contactName_->text(), contactEmail_->text(), tourneyName_->text()},
                    CurrentYear());
    if (hooks_.setMainCaption) hooks_.setMainCaption();
}

void Setup::SetDefaultGeneral() {
    const GeneralForm f = DefaultGeneralForm(CurrentYear());
    contactName_->setText(f.contactName);
    contactEmail_->setText(f.contactEmail);
    tourneyName_->setText(f.tourneyName);
    year_->setText(f.year);
}

// --- Scoring -------------------------------------------------------------------------------------

ScoringChecks Setup::Checks() const {
    ScoringChecks c;
    c.standard = standard_->isChecked();
    c.seed = seed_->isChecked();
    c.underdog = underdog_->isChecked();
    c.roundPoints = roundPoints_->isChecked();
    c.seedType = seedType_->currentIndex();
    return c;
}

void Setup::ApplyScoringEnables() {
    seedType_->setEnabled(enables_.seedType);
    for (QLineEdit* box : points_) box->setEnabled(enables_.standardBoxes);
    // The Scoring Scenarios form is not part of the program until its hook is set.
    scenarios_->setEnabled(enables_.scenarios && static_cast<bool>(hooks_.openScenarios));
    roundPoints_->setEnabled(enables_.underdogOptions);
    seedDifference_->setEnabled(enables_.underdogOptions);
    for (QLineEdit* box : underdogPoints_) box->setEnabled(enables_.underdogBoxes);
}

void Setup::LoadScoringTab() {
    const SetupRecord& s = ctx_.pool.Setup;
    const int k = roundOffset_;
    const int n = PoolRoundCount(k);
    if (IsKnownRoundOffset(k)) {
        ShowRoundBoxes(points_, BoxesFromRounds(s.RoundPoints, k), n);
        ShowRoundBoxes(underdogPoints_, BoxesFromRounds(s.UnderdogRoundPoints, k), n);
        const std::array<QString, 7> names = AbsoluteRoundNames(s.RoundNames);
        for (int i = 0; i < 6; ++i) {
            const QString caption = i < n ? names[static_cast<std::size_t>(k + i)] + ":" : QString();
            for (QLabel* label : {pointLabels_[static_cast<std::size_t>(i)], underdogLabels_[static_cast<std::size_t>(i)]}) {
                label->setText(caption);
                label->setVisible(i < n);
            }
        }
    }
    standard_->setChecked(!s.UseStandardScoring.Is("N"));
    seed_->setChecked(!s.UseSeedScoring.Is("N"));
    underdog_->setChecked(!s.UseUnderdogScoring.Is("N"));
    (s.UnderdogMethod.Is("S") ? seedDifference_ : roundPoints_)->setChecked(true);
    seedType_->setCurrentIndex(s.SeedScoringMethod >= 0 && s.SeedScoringMethod < seedType_->count()
                                   ? s.SeedScoringMethod
                                   : -1);
    enables_ = ScoringEnablesAfterLoad(Checks());
    ApplyScoringEnables();
}

bool Setup::ValidateUnderdogScores() {
    const int bad = FirstNonNumeric(Texts(underdogPoints_));
    if (bad >= 0) return Refuse(underdogPoints_[static_cast<std::size_t>(bad)], kPointsMustBeNumeric);
    return true;
}

bool Setup::ValidateScoringTab() {
    const int bad = FirstNonNumeric(Texts(points_));
    if (bad >= 0) return Refuse(points_[static_cast<std::size_t>(bad)], kPointsMustBeNumeric);
    if (underdog_->isChecked() && !ValidateUnderdogScores()) return false;
    if (!standard_->isChecked() && !seed_->isChecked() && !underdog_->isChecked())
        return Refuse(standard_, kScoringTypeRequired);
    return true;
}

void Setup::UnderdogClicked(bool checked) {
    if (undoingClick_) return;
    TabRejected = "N";
    if (!Loading()) {
        // Unchecking disables the boxes, so none may be left holding a text that is not a number.
        if (!checked && !ValidateUnderdogScores()) {
            undoingClick_ = true;
            underdog_->setChecked(true);
            undoingClick_ = false;
            return;
        }
        Mark();
    }
    OnUnderdogChanged(enables_, Checks());
    ApplyScoringEnables();
    if (!Loading() && checked) OfferScoringExamples(ctx_.iface);
}

void Setup::SeedDifferenceChosen() {
    TabRejected = "N";
    if (!Loading()) {
        if (!ValidateUnderdogScores()) {
            undoingClick_ = true;
            roundPoints_->setChecked(true);
            undoingClick_ = false;
            return;
        }
        Mark();
    }
    enables_.underdogBoxes = false;
    ApplyScoringEnables();
}

void Setup::AskSeedSource() {
    const char source = AskUnderdogSeedSource(ctx_.iface);
    if (source == 0) return;
    // Kept with the dialog's other edits: stored on Ok, dropped by Cancel.
    seedSource_ = source;
    OptionsChanged = "Y";
}

void Setup::SaveScoringTab() {
    ScoringForm form;
    form.checks = Checks();
    form.checks.seedType = IndexOr(seedType_, ctx_.pool.Setup.SeedScoringMethod);
    form.underdogBoxes = Texts(underdogPoints_);
    if (SaveScoringFields(ctx_.pool.Setup, form, ctx_.files.RoundPointsEdit, roundOffset_)) OptionsChanged = "Y";
    if (seedSource_) ctx_.pool.Setup.UnderdogSeedSource.Set(QString(QChar(seedSource_)));
}

void Setup::SetDefaultPoints() {
    if (IsKnownRoundOffset(roundOffset_)) {
        const std::array<int16_t, 6> standard = DefaultStandardPointBoxes(roundOffset_);
        const std::array<int16_t, 6> underdog = DefaultUnderdogPointBoxes(roundOffset_);
        for (std::size_t i = 0; i < 6; ++i) {
            points_[i]->setText(QString::number(standard[i]));
            underdogPoints_[i]->setText(QString::number(underdog[i]));
        }
    }
    const ScoringChecks defaults = DefaultScoringChecks();
    standard_->setChecked(defaults.standard);
    roundPoints_->setChecked(defaults.roundPoints);
    seed_->setChecked(defaults.seed);
    underdog_->setChecked(defaults.underdog);
    seedType_->setCurrentIndex(defaults.seedType);
    enables_ = ScoringEnables{false, true, true, false, false};
    ApplyScoringEnables();
}

// --- Tie Breaker ---------------------------------------------------------------------------------

void Setup::FillTieBreakerLists(const std::array<QString, 7>& names) {
    const QStringList entries = TieBreakerEntries(names, roundOffset_);
    syncingLists_ = true;
    for (QComboBox* list : tieLists_) {
        list->clear();
        list->addItems(entries);
        list->setCurrentIndex(-1);
    }
    syncingLists_ = false;
    lists_.Clear();
}

void Setup::TieBreakerChosen(int list, int index) {
    if (syncingLists_ || index < 0) return;
    const QStringList messages = lists_.Choose(list, index);
    for (const QString& message : messages) ctx_.iface.ShowMessage(message);
    syncingLists_ = true;
    for (std::size_t n = 0; n < tieLists_.size(); ++n) {
        if (lists_.index[n] >= 0) tieLists_[n]->setCurrentIndex(lists_.index[n]);
    }
    syncingLists_ = false;
}

int Setup::DefaultTieBreakerChoice() const {
    return DefaultTieBreakerIndex(ctx_.pool.Template.DefaultTieBreaker, roundOffset_, tieLists_[0]->count());
}

void Setup::BreakTiesClicked(bool checked) {
    Mark();
    if (checked) {
        breakType_->setEnabled(true);
        for (QComboBox* list : tieLists_) list->setEnabled(true);
        if (tieLists_[0]->currentIndex() == 0) tieLists_[0]->setCurrentIndex(DefaultTieBreakerChoice());
        return;
    }
    for (int n = 2; n >= 0; --n) tieLists_[static_cast<std::size_t>(n)]->setCurrentIndex(0);
    breakType_->setEnabled(false);
    for (QComboBox* list : tieLists_) list->setEnabled(false);
}

void Setup::LoadTieBreakerTab() {
    const SetupRecord& s = ctx_.pool.Setup;
    breakTies_->setChecked(s.TieBreakersOff == 0);
    breakType_->setCurrentIndex(s.TieBreakTiming >= 0 && s.TieBreakTiming < breakType_->count() ? s.TieBreakTiming : -1);
    FillTieBreakerLists(AbsoluteRoundNames(s.RoundNames));
    for (int n = 2; n >= 0; --n) {
        QComboBox* list = tieLists_[static_cast<std::size_t>(n)];
        list->setCurrentIndex(TieBreakerIndexOfCode(s.TieBreakers[static_cast<std::size_t>(n)], roundOffset_, list->count()));
    }
    breakType_->setEnabled(breakTies_->isChecked());
    for (QComboBox* list : tieLists_) list->setEnabled(breakTies_->isChecked());
}

bool Setup::ValidateTieBreakerTab() {
    if (breakTies_->isChecked() && tieLists_[0]->currentIndex() == 0) return Refuse(nullptr, kSelectTieBreaker);
    return true;
}

void Setup::SaveTieBreakerTab() {
    SetupRecord& s = ctx_.pool.Setup;
    std::array<int, 3> indexes{};
    for (std::size_t n = 0; n < 3; ++n) indexes[n] = std::max(0, tieLists_[n]->currentIndex());
    if (SaveTieBreakerChoices(s, breakTies_->isChecked(), IndexOr(breakType_, s.TieBreakTiming), indexes, roundOffset_))
        OptionsChanged = "Y";
    const bool wanted = TieBreakerBoxWanted(s);
    if (hooks_.tieBreakerBoxShown && hooks_.showTieBreakerBox && hooks_.tieBreakerBoxShown() != wanted)
        hooks_.showTieBreakerBox(wanted);
}

void Setup::SetDefaultTieBreakers() {
    breakTies_->setChecked(true);
    breakType_->setCurrentIndex(0);
    tieLists_[2]->setCurrentIndex(0);
    tieLists_[1]->setCurrentIndex(0);
    tieLists_[0]->setCurrentIndex(DefaultTieBreakerChoice());
}

// --- Locations -----------------------------------------------------------------------------------

void Setup::LoadLocationsTab() {
    const SetupRecord& s = ctx_.pool.Setup;
    for (std::size_t j = 0; j < 4; ++j) regionCaptions_[j]->setText(RightTrimmed(s.RegionNames[j].Text()) + ":");
    for (std::size_t r = 0; r < 5; ++r) {
        locations_[r]->setText(RightTrimmed(s.RegionLocations[r].Text()));
        dates_[r]->setText(RightTrimmed(s.RegionDates[r].Text()));
    }
}

void Setup::SaveLocationsTab() {
    SetupRecord& s = ctx_.pool.Setup;
    for (std::size_t r = 0; r < 5; ++r) {
        s.RegionLocations[r].Set(locations_[r]->text());
        s.RegionDates[r].Set(dates_[r]->text());
    }
}

// --- Matchups ------------------------------------------------------------------------------------

void Setup::ShowRoundNameRows(const std::array<QString, 7>& texts, const std::array<QString, 7>& labels,
                              const std::array<bool, 7>& shown) {
    for (std::size_t i = 0; i < 7; ++i) {
        roundNames_[i]->setText(texts[i]);
        roundLabels_[i]->setText(labels[i]);
        roundNames_[i]->setVisible(shown[i]);
        roundLabels_[i]->setVisible(shown[i]);
    }
}

void Setup::LoadRoundNames() {
    const SetupRecord& s = ctx_.pool.Setup;
    for (std::size_t j = 0; j < 4; ++j) regions_[j]->setEditText(RightTrimmed(s.RegionNames[j].Text()));
    const int k = roundOffset_;
    if (IsKnownRoundOffset(k)) {
        const RoundNameRows rows = LoadRoundNameRows(s.RoundNames, k);
        ShowRoundNameRows(rows.text, rows.label, rows.shown);
        ShowRoundBoxes(multipliers_, BoxesFromRounds(s.SeedPliers, k), PoolRoundCount(k));
    }
    const bool twoTeams = s.PoolSize == 2;
    regions_[1]->setEnabled(!twoTeams);
    regions_[3]->setEnabled(!twoTeams);
}

bool Setup::ApplyMatchupChanges() {
    std::array<QString, 4> regionTexts;
    for (std::size_t j = 0; j < 4; ++j) regionTexts[j] = regions_[j]->currentText();
    if (MatchupWarningNeeded(ctx_.pool, regionTexts)) {
        ctx_.iface.SetMousePointer(PointerDefault);
        const QString text = MatchupWarningText(regionWord_, PicksOrResultsRecorded(ctx_.pool));
        if (ctx_.iface.Ask(text, BoxButtons::YesNo, BoxIcon::Warning, kMatchupConfirmationTitle, MsgNo) != MsgYes) {
            regions_[0]->setFocus();
            TabRejected = "Y";
            return false;
        }
        ctx_.iface.SetMousePointer(PointerHourglass);
    }
    const int bad = FirstNonNumeric(Texts(multipliers_));
    if (bad >= 0) return Refuse(multipliers_[static_cast<std::size_t>(bad)], kSeedMultiplierMustBeNumeric);

    // Accepted: the names typed here show in the other tabs at once; they are stored on Ok.
    for (std::size_t j = 0; j < 4; ++j) regionCaptions_[j]->setText(RightTrimmed(regionTexts[j]) + ":");
    for (std::size_t i = 0; i < 6; ++i) {
        const QString caption = RightTrimmed(roundNames_[i]->text()) + ":";
        pointLabels_[i]->setText(caption);
        underdogLabels_[i]->setText(caption);
    }
    std::array<int, 3> noted{};
    for (std::size_t n = 0; n < 3; ++n) noted[n] = tieLists_[n]->currentIndex();
    FillTieBreakerLists(AbsoluteRoundNames(Texts(roundNames_), roundOffset_));
    for (int n = 2; n >= 0; --n) {
        if (noted[static_cast<std::size_t>(n)] >= 0)
            tieLists_[static_cast<std::size_t>(n)]->setCurrentIndex(noted[static_cast<std::size_t>(n)]);
    }
    return true;
}

void Setup::SaveRegionAndRoundNames() {
    SetupRecord& s = ctx_.pool.Setup;
    for (int j = 1; j <= 4; ++j) {
        s.RegionNames[static_cast<std::size_t>(j - 1)].Set(
            RegionNameToStore(regions_[static_cast<std::size_t>(j - 1)]->currentText(), regionWord_, j));
    }
    std::array<int16_t, 6> multipliers{};
    for (std::size_t i = 0; i < 6; ++i) multipliers[i] = BoxNumber(multipliers_[i]->text());
    StoreRoundNameRows(s, Texts(roundNames_), multipliers, roundOffset_);
    if (hooks_.setChampionCaption) hooks_.setChampionCaption();
}

void Setup::SetDefaultRoundNames() {
    const int k = roundOffset_;
    if (!IsKnownRoundOffset(k)) return;
    const RoundNameRows rows = DefaultRoundNameRows(ctx_.pool.Template.TemplateRoundNames, k);
    for (std::size_t i = 0; i < 7; ++i) roundNames_[i]->setText(rows.text[i]);
    const std::array<int16_t, 6> multipliers = DefaultSeedMultiplierBoxes(k);
    for (std::size_t i = 0; i < 6; ++i) multipliers_[i]->setText(QString::number(multipliers[i]));
}

// --- Players -------------------------------------------------------------------------------------

void Setup::ShowPlayerFields(const PlayerFieldsForm& f) {
    playerId_->setText(f.playerId);
    for (std::size_t j = 0; j < 5; ++j) playerInfo_[j]->setText(f.info[j]);
    routeUsing_->setCurrentIndex(f.routeUsing);
    routeDefault_->setCurrentIndex(f.routeMailDefault);
    info4Default_->setCurrentIndex(f.info4Default);
    info5Default_->setCurrentIndex(f.info5Default);
}

void Setup::LoadPlayerTab() {
    ShowPlayerFields(LoadPlayerFieldsForm(ctx_.pool.Setup));
}

bool Setup::ValidatePlayerTab() {
    PlayerFieldsForm f;
    f.playerId = playerId_->text();
    if (PlayerIdMissing(f)) return Refuse(playerId_, kPlayerIdRequired);
    return true;
}

void Setup::SavePlayerTab() {
    const SetupRecord& s = ctx_.pool.Setup;
    PlayerFieldsForm f;
    f.playerId = playerId_->text();
    f.info = Texts(playerInfo_);
    f.routeUsing = IndexOr(routeUsing_, s.RouteUsing);
    f.routeMailDefault = IndexOr(routeDefault_, s.RouteMailDefault);
    f.info4Default = IndexOr(info4Default_, s.PlayerInfo4Default);
    f.info5Default = IndexOr(info5Default_, s.PlayerInfo5Default);
    if (SavePlayerFields(ctx_.pool, f, &ctx_.iface)) OptionsChanged = "Y";
}

void Setup::SetDefaultPlayerFields() {
    ShowPlayerFields(DefaultPlayerFieldsForm());
}

}  // namespace kv
