#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "setup/PlayerFields.h"
#include "setup/ScoringOptions.h"
#include "setup/TieBreakerLists.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kv {

struct AppContext;

// What the Options dialog changes outside itself, wired by the program.
struct OptionsHooks {
    // The main window's caption from the tournament name.
    std::function<void()> setMainCaption;
    // The board's champion label from the stored champion caption.
    std::function<void()> setChampionCaption;
    // The main window's tie-breaker box (the text box and its three labels).
    std::function<bool()> tieBreakerBoxShown;
    std::function<void(bool shown)> showTieBreakerBox;
    // The Scoring Scenarios form over the scoring tab's point boxes; while it is not part of the
    // program the Scenarios button stays disabled.
    std::function<void(QDialog& caller)> openScenarios;
};

// The Options dialog: the open pool's tournament settings on six tabs (General, Scoring, Tie
// Breaker, Locations, Matchups, Players), each with its own Ok, Cancel, Defaults and Help. The
// tab being left is validated first and a refusal keeps it shown; Ok validates the shown tab,
// stores every tab into the pool's records and marks the pool changed when a setting changed.
// Cancel and the close box store nothing.
class Setup : public QDialog {
    Q_OBJECT
public:
    // setupStartTab "P" opens the Players tab, anything else the General tab.
    Setup(AppContext& ctx, const QString& setupStartTab, OptionsHooks hooks, QWidget* parent = nullptr);

    // "Y" once a setting was changed while the dialog is open.
    QString OptionsChanged = QStringLiteral("N");
    // "Y" while the controls are filled on opening: handlers mark and validate nothing.
    QString OptionsLoading = QStringLiteral("Y");
    // "Y" after a validator refused its tab.
    QString TabRejected = QStringLiteral("N");
    // The letter of the tab shown (G, S, T, L, M, P) and its frame index.
    QString CurrentTab = QStringLiteral("G");
    int CurrentFrame = 0;

    int RoundOffset() const { return roundOffset_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildFrame(int frame, QWidget* content);
    QWidget* BuildGeneral();
    QWidget* BuildScoring();
    QWidget* BuildTieBreaker();
    QWidget* BuildLocations();
    QWidget* BuildMatchups();
    QWidget* BuildPlayers();
    QLineEdit* Box(QWidget* parent, const QString& name, int width, bool marks = true);

    void Mark();
    bool Refuse(QWidget* focus, const QString& message);
    bool Loading() const { return OptionsLoading == "Y"; }

    // Tab switching: the validator of the shown tab before, the bookkeeping after.
    bool AllowTabChange(int target);
    void TabChanged(int index);
    int TargetOfKey(QObject* watched, int key, Qt::KeyboardModifiers modifiers) const;
    void MakeDefaultButtons(int frame);
    bool ValidateCurrentTab();

    void Ok();
    void Defaults();

    void LoadAllTabs();
    void SaveAllTabs();

    void LoadGeneralTab();
    bool ValidateGeneralTab();
    void SaveGeneralTab();
    void SetDefaultGeneral();

    void LoadScoringTab();
    bool ValidateScoringTab();
    bool ValidateUnderdogScores();
    void SaveScoringTab();
    void SetDefaultPoints();
    ScoringChecks Checks() const;
    void ApplyScoringEnables();
    void UnderdogClicked(bool checked);
    void SeedDifferenceChosen();
    void AskSeedSource();

    void LoadTieBreakerTab();
    bool ValidateTieBreakerTab();
    void SaveTieBreakerTab();
    void SetDefaultTieBreakers();
    void FillTieBreakerLists(const std::array<QString, 7>& absoluteRoundNames);
    void TieBreakerChosen(int list, int index);
    void BreakTiesClicked(bool checked);
    int DefaultTieBreakerChoice() const;

    void LoadLocationsTab();
    void SaveLocationsTab();

    void LoadRoundNames();
    bool ApplyMatchupChanges();
    void SaveRegionAndRoundNames();
    void SetDefaultRoundNames();
    void ShowRoundNameRows(const std::array<QString, 7>& texts, const std::array<QString, 7>& labels,
                           const std::array<bool, 7>& shown);

    void ShowPlayerFields(const PlayerFieldsForm& form);
    void LoadPlayerTab();
    bool ValidatePlayerTab();
    void SavePlayerTab();
    void SetDefaultPlayerFields();

    AppContext& ctx_;
    OptionsHooks hooks_;
    int roundOffset_ = -1;
    QString regionWord_;
    // The hidden seed-source choice ('G' or 'P'), stored on Ok; 0 when none was made.
    char seedSource_ = 0;
    // A refused click is being undone: the control's handler does not run again.
    bool undoingClick_ = false;
    // The tie-breaker lists are being filled or set from lists_: their handler does not run.
    bool syncingLists_ = false;

    QTabWidget* tabs_ = nullptr;
    std::array<QPushButton*, 6> ok_{};
    std::array<QPushButton*, 6> cancel_{};

    // General.
    QLineEdit* tourneyName_ = nullptr;
    QLineEdit* year_ = nullptr;
    QLineEdit* contactName_ = nullptr;
    QLineEdit* contactEmail_ = nullptr;
    QLabel* tourneyType_ = nullptr;
    QLabel* tourneySize_ = nullptr;
    QLabel* entryStyle_ = nullptr;
    QLabel* yearNote_ = nullptr;

    // Scoring.
    QCheckBox* standard_ = nullptr;
    QCheckBox* seed_ = nullptr;
    QCheckBox* underdog_ = nullptr;
    QComboBox* seedType_ = nullptr;
    QRadioButton* roundPoints_ = nullptr;
    QRadioButton* seedDifference_ = nullptr;
    std::array<QLineEdit*, 6> points_{};
    std::array<QLineEdit*, 6> underdogPoints_{};
    std::array<QLabel*, 6> pointLabels_{};
    std::array<QLabel*, 6> underdogLabels_{};
    QPushButton* scenarios_ = nullptr;
    ScoringEnables enables_;

    // Tie Breaker.
    QCheckBox* breakTies_ = nullptr;
    QComboBox* breakType_ = nullptr;
    std::array<QComboBox*, 3> tieLists_{};
    TieBreakerLists lists_;

    // Locations, by region (index 4 the finals).
    std::array<QLabel*, 4> regionCaptions_{};
    std::array<QLineEdit*, 5> locations_{};
    std::array<QLineEdit*, 5> dates_{};

    // Matchups.
    QGroupBox* assignment_ = nullptr;
    std::array<QLabel*, 4> quadrants_{};
    std::array<QComboBox*, 4> regions_{};
    std::array<QLabel*, 7> roundLabels_{};
    std::array<QLineEdit*, 7> roundNames_{};
    std::array<QLineEdit*, 6> multipliers_{};

    // Players.
    QLineEdit* playerId_ = nullptr;
    std::array<QLineEdit*, 5> playerInfo_{};
    QComboBox* routeUsing_ = nullptr;
    QComboBox* routeDefault_ = nullptr;
    QComboBox* info4Default_ = nullptr;
    QComboBox* info5Default_ = nullptr;
};

// Tournament > Options, its toolbar button and the player dialog's Options button: the hourglass,
// then the dialog on the tab setupStartTab names, shown through showModal (exec when empty).
int ShowTournamentOptions(AppContext& ctx, const QString& setupStartTab, const OptionsHooks& hooks,
                          const std::function<int(QDialog*)>& showModal, QWidget* parent);

}  // namespace kv
