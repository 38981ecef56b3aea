#pragma once

#include <QDate>
#include <QString>
#include <array>

#include "upgrade/WizardState.h"

namespace kv::upgrade {

class WizardBoxes;

inline constexpr int kWizardSteps = 7;
inline constexpr int kLastStep = kWizardSteps - 1;

// The five upgrade types of the second step, in list order, with what each carries over.
struct UpgradeType {
    const char* listText;
    bool convertPlayers;
    bool convertPicks;
    bool newTournament;
    const char* description;
};
const std::array<UpgradeType, 5>& UpgradeTypes();

// What each step shows: the window caption's suffix, the step's text and the buttons it enables.
struct WizardStepInfo {
    const char* captionSuffix;
    QString text;
    bool back;
    bool next;
    bool finish;
};
WizardStepInfo StepInfo(int step);
// "Korvalt File Upgrade Wizard" followed by the step's suffix.
QString WizardCaption(int step);

// The input box's first text: the command line without its surrounding blanks and one pair of
// quotes; a relative path counts from the folder the program was started in.
QString CommandLineInput(const QString& commandLine, const QString& startFolder);

// The tournament name and year the third step offers: "<year> Tournament" and the year.
QString DefaultTourneyName(const QDate& today);
QString DefaultTourneyYear(const QDate& today);

// Sets the three upgrade flags from the chosen type (0 to 4; anything else changes nothing).
void SetUpgradeType(WizardState& state, int index);

// The checks of the steps. Each tells the user what is wrong and sets StepValid when the step
// may be left; ValidateInput stores InputPath and what the file's conversion takes over
// (Converted), ValidateOutput OutputPath.
void ValidateInput(WizardState& state, const QString& inputText, WizardBoxes& boxes);
void ValidateTourneyInfo(WizardState& state, WizardBoxes& boxes);
void ValidateContactInfo(WizardState& state);
void ValidateOutput(WizardState& state, const QString& outputText, WizardBoxes& boxes);

}  // namespace kv::upgrade
