#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "setup/LoadPairings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;
class Internet;
class Pairings;

// "Load Pairings/Results": what to load from the checked file and which of its regions goes into
// which region of the pool. Start Loading hands the choice to the command; the window closes
// when the command loaded it.
class LoadPair : public QDialog {
    Q_OBJECT
public:
    LoadPair(AppContext& ctx, LoadPairingsCommand& command, std::function<int(QDialog*)> showModal = {},
             QWidget* parent = nullptr);

    // What Start Loading reads.
    LoadPairSelection Selection() const;

    QRadioButton* RB_Results;
    QRadioButton* RB_Pairings;
    QCheckBox* LoadSeeds;
    QCheckBox* LoadTeams;
    QCheckBox* LoadShortTeams;
    QCheckBox* LoadRecords;
    QCheckBox* LoadLocations;
    QCheckBox* LoadRegions;
    QCheckBox* LoadTeams6465;
    QGroupBox* AssignRegions;
    QGroupBox* DisplayRegions;
    std::array<QLabel*, 4> ExportRegion{};
    std::array<QComboBox*, 4> PairingsRegion{};
    std::array<QLabel*, 4> RegionTeam{};
    QPushButton* Flip12;
    QPushButton* Flop;
    QPushButton* Flip34;
    QPushButton* BUT_Ok;
    QCheckBox* CB_Matchups;

    QString FormReady = QStringLiteral("N");

    // Shows the Verify Matchups window; CB_Matchups carries the answer (true: Continue).
    bool VerifyMatchups(const QStringList& lines);

private:
    void ArrangeRegionCombos();
    void ResultsClicked();
    void PairingsClicked();
    void RegionsClicked();
    void Exchange(int a, int b);
    void StartLoading();

    AppContext& ctx_;
    LoadPairingsCommand& command_;
    std::function<int(QDialog*)> showModal_;
    bool fileHasRecords_ = true;
};

// "Verify Matchups": the slots whose seed or team differ between the pool and the file.
class frmMatchups : public QDialog {
    Q_OBJECT
public:
    frmMatchups(AppContext& ctx, const QStringList& lines, QWidget* parent = nullptr);
    QListWidget* Matchups;
};

// The program's Load Pairings/Results: the command with its windows. board supplies the board's
// hooks; the window hooks are filled here. Returns PairingsLoadDone.
bool RunLoadPairingsResults(AppContext& ctx, LoadPairingsMode mode, LoadPairingsHooks board,
                            std::function<int(QDialog*)> showModal = {}, QWidget* parent = nullptr);

// The Pairings window's "&Download from the Web...": edits the window has not stored are first
// stored, discarded or kept (and nothing downloaded), as the organiser answers; then the
// template's pairings are downloaded and loaded, and the window refills from the records when
// something was loaded. load runs Load Pairings/Results in a mode.
void DownloadPairingsIntoWindow(AppContext& ctx, Internet& net, Pairings& window,
                                const std::function<bool(LoadPairingsMode)>& load);

}  // namespace kv
