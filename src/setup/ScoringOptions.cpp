/*
 * Decides which scoring controls are enabled from the state of the check boxes, and stores the
 * scoring settings. ScoringEnablesAfterLoad sets every flag at once. The click handlers each
 * change only the flags their control affects and leave the rest as they were, so the result
 * depends on the order of the clicks. SaveScoringFields writes the points and switches to
 * SetupRecord. The remaining functions ask their questions through Interface.
 */
#include "setup/ScoringOptions.h"

#include "core/Interface.h"
#include "core/SetupRecord.h"

namespace kv {

ScoringEnables ScoringEnablesAfterLoad(const ScoringChecks& checks) {
    ScoringEnables e;
    e.seedType = checks.seed;
    // After load, a points-based seed type enables the boxes even when Seed is unchecked. For
    // example, Standard off, Seed off and type 3 enable both the boxes and Scenarios.
    e.standardBoxes = e.scenarios = checks.standard || IsPointsBasedSeedType(checks.seedType);
    OnUnderdogChanged(e, checks);
    return e;
}

void OnStandardClicked(ScoringEnables& enables, const ScoringChecks& checks) {
    // Unlike load, this also requires the seed list to be enabled. With Standard off, type 4 and
    // Seed off, both are disabled.
    enables.standardBoxes = enables.scenarios =
        checks.standard || (IsPointsBasedSeedType(checks.seedType) && enables.seedType);
}

void OnSeedClicked(ScoringEnables& enables, const ScoringChecks& checks) {
    enables.seedType = checks.seed;
    // With Standard on or a seed type that is not points-based, the standard boxes keep their
    // state.
    if (IsPointsBasedSeedType(checks.seedType) && !checks.standard) enables.standardBoxes = checks.seed;
}

void OnSeedTypeChosen(ScoringEnables& enables, const ScoringChecks& checks) {
    // Only the standard boxes change here; the seed list and Scenarios keep their state.
    if (!checks.standard) enables.standardBoxes = IsPointsBasedSeedType(checks.seedType);
}

void OnUnderdogChanged(ScoringEnables& enables, const ScoringChecks& checks) {
    enables.underdogOptions = checks.underdog;
    // Choosing "Seed Difference" disables the boxes while the underdog options stay enabled.
    enables.underdogBoxes = checks.underdog && checks.roundPoints;
}

ScoringChecks DefaultScoringChecks() {
    ScoringChecks c;
    c.standard = true;
    c.roundPoints = true;
    return c;
}

bool SaveScoringFields(SetupRecord& setup, const ScoringForm& form, const std::array<int16_t, kRoundBoxes>& working,
                       int roundOffset) {
    std::array<int16_t, kRoundBoxes> underdog{};
    // The underdog points are read from the box texts via BoxNumber, while the standard points
    // come already numeric in working. Both are shifted by the same roundOffset.
    for (std::size_t i = 0; i < underdog.size(); ++i) underdog[i] = BoxNumber(form.underdogBoxes[i]);
    StoreBoxesAsRounds(setup.RoundPoints, working, roundOffset);
    StoreBoxesAsRounds(setup.UnderdogRoundPoints, underdog, roundOffset);
    setup.UseStandardScoring.SetFlag(form.checks.standard);
    setup.UseSeedScoring.SetFlag(form.checks.seed);
    setup.UseUnderdogScoring.SetFlag(form.checks.underdog);
    // "R" for Round Points, otherwise "S".
    setup.UnderdogMethod.Set(form.checks.roundPoints ? "R" : "S");
    // Compared before the overwrite. Changes to points or switches are not reported by the return
    // value.
    const bool changed = form.checks.seedType != setup.SeedScoringMethod;
    setup.SeedScoringMethod = static_cast<int16_t>(form.checks.seedType);
    return changed;
}

void ShowScoringExamplesHelp(Interface& iface) {
    iface.HelpContextID = help::ScoringExamples;
    iface.ShowHelp("Sensative");
}

void OfferScoringExamples(Interface& iface) {
    const QString text =
        "You have selected the Underdog Scoring option.  Before proceeding to use this option it is **HIGHLY** "
        "recommended that you review the scoring examples to ensure you fully understand how this type of scoring "
        "works.  Specifically, you need to know how the program determines what an 'underdog' pick is and when it "
        "qualifies for the underdog points.\n\nWould you like to review the scoring examples?";
    // Only Yes opens the examples; No or closing the question does nothing.
    if (iface.Ask(text, BoxButtons::YesNo, BoxIcon::Warning, "Underdog Scoring") == MsgYes) ShowScoringExamplesHelp(iface);
}

char AskUnderdogSeedSource(Interface& iface) {
    iface.PlaySound("DING");
    const QString text =
        "This is a hidden feature to award Seed Scoring based on the actual game played and NOT using the player "
        "picks.  However, the possible points on games not yet played will be 'skewed' due to the unknown factor of "
        "what seeds will be playing.\n\nSelect YES to enable this feature and NO to disable this feature.";
    const int answer =
        iface.Ask(text, BoxButtons::YesNoCancel, BoxIcon::Warning, "Seed Scoring using Actual Game Seeds");
    // Anything other than Yes or No, Cancel included, gives 0.
    if (answer == MsgYes) return 'G';
    if (answer == MsgNo) return 'P';
    return 0;
}

}  // namespace kv
