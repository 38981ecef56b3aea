#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

#include "upgrade/WizardBoxes.h"
#include "upgrade/WizardState.h"
#include "upgrade/ui/frmResults.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kv {
class UserInterface;
}

namespace kv::upgrade {

// The upgrade wizard's window: seven steps, one shown at a time, with Back, Next, Finish and
// Cancel. It asks for no close box; Esc, and a close box the window manager shows anyway, are
// Cancel. Finish converts the file and replaces the wizard by the results window.
class frmWizard : public QDialog {
    Q_OBJECT
public:
    struct Options {
        // The program's command line after its name, as one text.
        QString commandLine;
        // What is said, instead of filling the input box, of a command line whose name cannot be
        // used (UnnamedPathText); "" when it can.
        QString refusedCommandLine;
        // The folder the program was started in: a relative path on the command line counts from it.
        QString startFolder;
        // Where a typed relative input path and the choosers start when there is no input yet.
        QString documentsFolder;
        // The per-user folder converted pools get their report and web folders under.
        QString programFolder;
        QDate today = QDate::currentDate();
    };

    frmWizard(UserInterface& ui, const Options& options, QWidget* parent = nullptr);
    ~frmWizard() override;

    WizardState& State() { return state_; }
    // The results window once Finish has run.
    frmResults* Results() const { return results_; }

    // Runs when the program is to end: Cancel confirmed, or the results window closed.
    std::function<void()> onExit;

    // Esc: the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitWizard(const Options& options);
    void ShowStep();
    void HideStep();
    void Next();
    void Back();
    void Cancel();
    void Finish();
    void Browse(bool input);
    void TypeSelected();
    void TakeTypedTexts();
    void EnableInfoBoxes();
    // The two boxes of the tournament or of the contact step.
    struct InfoTexts {
        QRadioButton* newOption = nullptr;
        std::array<QLineEdit*, 2> boxes{};
        std::array<QString, 2> typed;  // for "Use New Information", while the boxes show others
        bool showsTyped = true;
    };
    void ShowInfoTexts(InfoTexts& info, const std::array<QString, 2>& converted);
    void ShowInfoTexts();

    UserInterface& ui_;
    WizardBoxes boxes_;
    WizardState state_;
    bool exiting_ = false;
    InfoTexts tourneyTexts_;
    InfoTexts contactTexts_;
    // The input file passed its check: the converted information is known.
    bool inputRead_ = false;

    std::array<QFrame*, 7> fraStep{};
    QLineEdit* txtInput;
    QPushButton* cmdInput;
    QListWidget* lstTypes;
    QPlainTextEdit* txtDescription;
    QRadioButton* rbTourneyInfoOld;
    QRadioButton* rbTourneyInfoNew;
    QLineEdit* txtTourneyName;
    QLineEdit* txtTourneyYear;
    QRadioButton* rbContactInfoOld;
    QRadioButton* rbContactInfoNew;
    QLineEdit* txtContactName;
    QLineEdit* txtContactEmail;
    QLineEdit* txtOutput;
    QPushButton* cmdOutput;
    QPushButton* cmdHelp;
    QPushButton* cmdCancel;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdFinish;
    QPointer<frmResults> results_;
};

}  // namespace kv::upgrade
