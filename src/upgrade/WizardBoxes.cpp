/*
 * Shows the wizard's information, error and question boxes through the UserInterface and builds
 * the two error headings the checks and the conversion use. Each box first swaps an hourglass
 * pointer for the default one and restores whatever pointer was set once the box closes.
 */
#include "upgrade/WizardBoxes.h"

#include "core/Interface.h"
#include "core/UserInterface.h"

namespace kv::upgrade {

// Only critical boxes get the " Error" title; both kinds beep and offer a single OK button.
void WizardBoxes::Show(bool critical, const QString& text) {
    const int remembered = ui_.MousePointer();
    if (remembered == PointerHourglass) ui_.SetMousePointer(PointerDefault);
    ui_.Beep();
    const QString title = critical ? QString(kWizardTitle) + " Error" : QString(kWizardTitle);
    ui_.MessageBox(critical ? BoxIcon::Critical : BoxIcon::Information, title, text, BoxButtons::Ok, MsgOk);
    ui_.SetMousePointer(remembered);
}

void WizardBoxes::ShowWizardMessage(const QString& text) { Show(false, text); }
void WizardBoxes::ShowWizardError(const QString& text) { Show(true, text); }

// Unlike Show it does not beep; any answer other than MsgYes counts as No.
bool WizardBoxes::AskYesNo(const QString& text, bool noByDefault) {
    const int remembered = ui_.MousePointer();
    if (remembered == PointerHourglass) ui_.SetMousePointer(PointerDefault);
    const int answer = ui_.MessageBox(BoxIcon::Question, kWizardTitle, text, BoxButtons::YesNo,
                                      noByDefault ? MsgNo : MsgYes);
    ui_.SetMousePointer(remembered);
    return answer == MsgYes;
}

void WizardBoxes::SetWizardPointer(int pointer) { ui_.SetMousePointer(pointer); }

// The tail is appended right after the full stop, so it must carry any space it needs at its
// start.
QString CheckFailure(const QString& routine, const QString& tail) {
    return "An error occurred in " + routine + "." + tail;
}

QString ConversionFailure(const QString& routine, const QString& tail) {
    return "An error occurred in " + routine + " trying to convert the file." + tail;
}

}  // namespace kv::upgrade
