#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "setup/OptionsRounds.h"

namespace kv {

class Interface;
struct SetupRecord;

// The scoring settings as the Options scoring tab and the wizard's scoring page show them, and
// the rules by which their controls are enabled.

inline const QStringList kSeedScoringTypes{QStringLiteral("Seed#"), QStringLiteral("Seed# x Round#"),
                                           QStringLiteral("Seed# + Round#"), QStringLiteral("Seed# x Pts/Round"),
                                           QStringLiteral("Seed# + Pts/Round")};
inline const QString kPointsMustBeNumeric = QStringLiteral("Points must be numeric.");
inline const QString kScoringTypeRequired = QStringLiteral("A scoring type must be selected.");
inline const QString kSeedMultiplierMustBeNumeric = QStringLiteral("Seed multiplier must be numeric.");
// Seed types 3 and 4 score with the standard points per round.
constexpr bool IsPointsBasedSeedType(int seedType) {
    return seedType == 3 || seedType == 4;
}

// The state of the tab's check boxes and choices.
struct ScoringChecks {
    bool standard = false;
    bool seed = false;
    bool underdog = false;
    bool roundPoints = true;  // "Round Points" selected, else "Seed Difference"
    int seedType = 0;
};

// Which controls are enabled.
struct ScoringEnables {
    bool seedType = false;
    bool standardBoxes = false;
    bool scenarios = false;
    bool underdogOptions = false;
    bool underdogBoxes = false;
    bool operator==(const ScoringEnables&) const = default;
};

// Once the controls are filled: the seed list with Seed; the standard boxes and Scenarios with
// Standard or a points-based seed type; the underdog options with Underdog and its boxes with
// Underdog and "Round Points".
ScoringEnables ScoringEnablesAfterLoad(const ScoringChecks& checks);
// Standard clicked: the standard boxes and Scenarios with Standard, or with a points-based seed
// type while the seed list is enabled.
void OnStandardClicked(ScoringEnables& enables, const ScoringChecks& checks);
// Seed clicked: the seed list with Seed; the standard boxes follow Seed when the seed type is
// points-based and Standard is off. Scenarios keeps its state.
void OnSeedClicked(ScoringEnables& enables, const ScoringChecks& checks);
// A seed type chosen: with Standard off the standard boxes follow whether it is points-based.
void OnSeedTypeChosen(ScoringEnables& enables, const ScoringChecks& checks);
// Underdog checked or unchecked, or an underdog method chosen.
void OnUnderdogChanged(ScoringEnables& enables, const ScoringChecks& checks);
// Defaults: Standard on, "Round Points", Seed and Underdog off, seed type 0.
ScoringChecks DefaultScoringChecks();

// What the scoring tab stores.
struct ScoringForm {
    ScoringChecks checks;
    std::array<QString, kRoundBoxes> underdogBoxes;
};
// Stores the points (standard from the working points, underdog from the boxes) by absolute
// round, the three switches, the underdog method and the seed type. Returns true when the seed
// type differs from the stored one (no handler marks a change of the list).
bool SaveScoringFields(SetupRecord& setup, const ScoringForm& form, const std::array<int16_t, kRoundBoxes>& working,
                       int roundOffset);

// The "Underdog Scoring" question offered when Underdog is checked; Yes shows the examples.
void OfferScoringExamples(Interface& iface);
// The scoring examples help topic; it stays the help topic until another tab or page is shown.
void ShowScoringExamplesHelp(Interface& iface);

// The hidden choice of where underdog seed scoring takes its seeds from: the DING sound and the
// Yes/No/Cancel question. Returns 'G' (Yes), 'P' (No) or 0 (Cancel).
char AskUnderdogSeedSource(Interface& iface);

}  // namespace kv
