#pragma once

#include <QString>

namespace kv {
class UserInterface;
}

namespace kv::upgrade {

// The wizard's title; its error boxes add " Error".
inline constexpr const char* kWizardTitle = "Korvalt File Upgrade Wizard";

// The wizard's boxes and pointer. Wrong entries go to an information box, unexpected failures to
// a critical one; both beep and show the default pointer while they are up.
class WizardBoxes {
public:
    explicit WizardBoxes(UserInterface& ui) : ui_(ui) {}

    void ShowWizardMessage(const QString& text);
    void ShowWizardError(const QString& text);
    // A Yes/No question titled with the wizard's name; true for Yes. noByDefault makes No the
    // button that Enter presses.
    bool AskYesNo(const QString& text, bool noByDefault);
    // 0 the default pointer, 11 the hourglass.
    void SetWizardPointer(int pointer);

    UserInterface& Ui() { return ui_; }

private:
    void Show(bool critical, const QString& text);
    UserInterface& ui_;
};

// "An error occurred in " routine "." and the error tail, as the checks report a failure.
QString CheckFailure(const QString& routine, const QString& tail);
// "An error occurred in " routine " trying to convert the file." and the error tail.
QString ConversionFailure(const QString& routine, const QString& tail);

}  // namespace kv::upgrade
