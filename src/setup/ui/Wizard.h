#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "setup/WizardSave.h"
#include "setup/ui/SettingsControls.h"
#include "setup/ui/Setup.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kv {

struct AppContext;

// What the setup wizard reaches outside itself, wired by the program.
struct WizardHooks {
    // The main window's captions and tie-breaker box, and the Scoring Scenarios form.
    OptionsHooks options;
    // The Pairings window, modal; after a set-up whose Finish page asked for it.
    std::function<void()> showPairings;
    // Opens the pool file a mini pool was made in (the save prompt of the open pool first).
    std::function<void(const QString& path)> openWizardPool;
    // How the wizard is shown (tests replace it so that nothing blocks); exec() when empty.
    std::function<int(QDialog*)> showModal;
    // Where an untitled pool's mini pool is proposed; the user's documents folder when empty.
    QString documentsFolder;
};

// The setup wizard: seven pages that lead through a pool's settings, in mode "S" for the open
// pool, in mode "M" for a Repick or 2nd Chance pool made from it. Next checks the page it leaves
// and moves on; Back goes back; nothing reaches a pool before Finish. The pages' rules are those
// of the Options dialog.
class Wizard : public QDialog {
    Q_OBJECT
public:
    // roundOffset: mode "S" the open pool's (from its size); mode "M" the rounds complete.
    Wizard(AppContext& ctx, char wizardMode, bool isRepickPool, int roundOffset, WizardHooks hooks,
           QWidget* parent = nullptr);

    char WizardMode() const { return run_.mode; }
    bool IsRepickPool() const { return run_.isRepickPool; }
    int RoundOffset() const { return run_.roundOffset; }

    int CurrentPage = 0;
    bool WizardLoading = true;
    int PoolSizeAtOpen = 0;
    QString MiniPoolKind;
    // After Finish in mode "M": the new pool's file, or "NOLAUNCH" when it is not to be opened.
    QString MiniPoolPath;
    // After Finish in mode "S": the Pairings window is wanted.
    bool PairingsWanted = false;
    // The step the arrow stands beside (0-6).
    int StepperStep() const;

    // Fills every page from the pool, as the window does when it opens.
    void Initialize();
    // The pages as the save reads them.
    WizardForm Form() const;

private:
    QWidget* BuildPage0();
    QWidget* BuildPage1();
    QWidget* BuildPage2();
    QWidget* BuildPage3();
    QWidget* BuildPage4();
    QWidget* BuildPage5();
    QWidget* BuildPage6();
    QWidget* BuildSteps();
    QWidget* Page(int page, QWidget* content, const QString& text = {});

    void InitializeMode();
    void InitializeTieBreakers();
    bool Refuse(QWidget* focus, const QString& message);
    void ShowPage(int page);
    void Next();
    void Back();
    bool CheckPage(int page);
    void Finish();
    void ChooseMiniPoolFile();
    QString MiniPoolFilePath() const;

    AppContext& ctx_;
    WizardHooks hooks_;
    WizardRun run_;

    QStackedWidget* frames_ = nullptr;
    std::array<QLabel*, 7> steps_{};
    QLabel* stepper_ = nullptr;
    QGridLayout* stepGrid_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* next_ = nullptr;

    // Page 0.
    QLabel* intro_ = nullptr;
    GeneralControls general_;
    QGroupBox* repickFrame_ = nullptr;
    QLabel* miniPoolType_ = nullptr;
    QLabel* miniPoolTeams_ = nullptr;
    QCheckBox* carryOver_ = nullptr;
    // Page 1.
    QLabel* notes_ = nullptr;
    QLabel* matchupWarning_ = nullptr;
    MatchupControls matchups_;
    // Page 2.
    QLabel* locNotes_ = nullptr;
    LocationControls locations_;
    // Page 3.
    PlayerControls players_;
    // Pages 4 and 5.
    ScoringControls* scoring_ = nullptr;
    TieBreakerControls* tieBreakers_ = nullptr;
    // Page 6.
    QLabel* finishMessage_ = nullptr;
    QCheckBox* displayNext_ = nullptr;
    QGroupBox* saveFrame_ = nullptr;
    QLineEdit* miniPoolFile_ = nullptr;
};

// The Tools menu's "Setup Wizard..." (mode "S"), "Create 2nd Chance Pool..." and "Create Repick
// Pool..." (mode "M"), their toolbar buttons and the first run's start. Refuses a Repick pool
// without players and a mini pool the tournament's progress does not allow, each with its
// message; otherwise shows the wizard with the hourglass, and afterwards announces or opens the
// mini pool, or opens the Pairings window when the set-up asked for it.
void CreatePoolWithWizard(AppContext& ctx, char wizardMode, bool isRepickPool, const WizardHooks& hooks,
                          QWidget* parent);

}  // namespace kv
