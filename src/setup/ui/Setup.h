#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "setup/ui/SettingsControls.h"

class QPushButton;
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
    // Every change of the boxes marks the options changed.
    template <std::size_t N>
    void MarkOnChange(const std::array<QLineEdit*, N>& boxes);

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

    void SaveGeneralTab();
    void SaveScoringTab();
    void LoadTieBreakerTab();
    void SaveTieBreakerTab();
    int DefaultTieBreakerChoice() const;
    void LoadRoundNames();
    bool ApplyMatchupChanges();
    void SaveRegionAndRoundNames();
    void SetDefaultRoundNames();
    void SavePlayerTab();

    AppContext& ctx_;
    OptionsHooks hooks_;
    int roundOffset_ = -1;
    QString regionWord_;

    QTabWidget* tabs_ = nullptr;
    std::array<QPushButton*, 6> ok_{};
    std::array<QPushButton*, 6> cancel_{};

    GeneralControls general_;
    ScoringControls* scoring_ = nullptr;
    TieBreakerControls* tieBreakers_ = nullptr;
    LocationControls locations_;
    MatchupControls matchups_;
    PlayerControls players_;
};

// Tournament > Options, its toolbar button and the player dialog's Options button: the hourglass,
// then the dialog on the tab setupStartTab names, shown through showModal (exec when empty).
int ShowTournamentOptions(AppContext& ctx, const QString& setupStartTab, const OptionsHooks& hooks,
                          const std::function<int(QDialog*)>& showModal, QWidget* parent);

}  // namespace kv
