#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "setup/PairingsCopy.h"
#include "setup/PairingsStore.h"
#include "setup/PlayIn.h"
#include "setup/PlayInControls.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {

struct AppContext;

// The Tournament Pairings window: the 64 team slots a region page at a time (seed, team, short
// name, record, BYE), the play-in game, the team list and the record options. It edits a working
// copy and stores it on Ok (StorePairings); Cancel, Esc and the close box store nothing, and ask
// first when something was typed. The close box leaves AppContext::PairingsEdited as the last edit
// set it, so the save prompt still asks. Esc on the open team list closes only the list.
class Pairings : public QDialog {
    Q_OBJECT
public:
    // download: runs the template's pairings download for this window; without it the download
    // button stays hidden. It refreshes the window (RefreshFromRecords) once a download stored
    // new pairings.
    Pairings(AppContext& ctx, PairingsBoardHooks hooks, std::function<void(Pairings&)> download = {},
             QWidget* parent = nullptr);

    // Refills the window from the records (after a download stored pairings): the working copy,
    // region captions, play-in controls and the shown page; the edits flag is cleared.
    void RefreshFromRecords();

    // The region page shown (1-4), the current team row (-1: none) and the working copy as saved
    // from the pages so far.
    int CurrentPage() const { return currentPage_; }
    int CurrentTeamRow() const { return currentRow_; }
    const PairingsWorkingCopy& WorkingCopy() const { return copy_; }
    bool ByesMayChange() const { return byesMayChange_; }

    void SelectRegion(int region);
    // Ok's storing without closing the window: the shown page saved, then StorePairings.
    PairingsOkResult Store();
    void Ok();
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        QLineEdit* seed = nullptr;  // rows 0-15
        QLabel* seedLabel = nullptr;  // rows 16, 17: "64", "65"
        QLineEdit* team = nullptr;
        QLineEdit* shortName = nullptr;
        QLineEdit* wins = nullptr;
        QLineEdit* losses = nullptr;
        QLineEdit* ties = nullptr;
        QCheckBox* bye = nullptr;  // rows 0-15
        QLabel* dash1 = nullptr;
        QLabel* dash2 = nullptr;
    };

    void BuildControls();
    void Load();
    void SetupRowsForPoolSize();
    void SetupByeColumn();
    void SetupPlayInControls();
    void SaveRegionPage();
    void ShowRegionPage(int page);
    void SetByeBoxes();
    void SetPlayInState();
    void ApplyPlayInRows(const PlayInRowState& state);
    void ShowPlayInWinner();
    void SetRowTexts(int row, const PlayInTeamTexts& texts);
    PlayInTeamTexts PlayInRowTexts(int row) const;
    void ApplyRecordOptions();
    void ApplyTiesOption();
    bool PageHoldsPlayIn() const;
    bool SlotRowIsBye() const;
    bool RecordsShown() const;
    bool TiesUsed() const;
    void CheckDuplicateShortNames();
    void CheckByePairs();

    // Handlers.
    void SeedChanged(int row);
    void TeamChanged(int row);
    void ShortNameChanged(int row);
    void WinsChanged(int row);
    void LossesChanged(int row);
    void TiesChanged(int row);
    void ByeClicked(int row);
    void Use65Clicked();
    void PlayInResultChosen();
    void TeamBoxFocused(int row);
    void MoveToNextRow(int row);
    void SelectListEntry(const QString& text);
    void TakeListEntry();
    // Esc on the open team list: the list closes, the focus stays with the row's team box.
    void CloseTeamList();
    // Cancel, Esc and the close box: true when nothing typed is pending or the user lets it go.
    bool DiscardConfirmed();
    void AnnounceTeamMadeTournament();
    bool HandlesChange() const { return !loading_ && !switching_ && !playInRowFlag_; }
    void MarkEdited();

    AppContext& ctx_;
    PairingsBoardHooks hooks_;
    std::function<void(Pairings&)> download_;
    PairingsWorkingCopy copy_;
    QStringList teamList_;

    bool loading_ = true;
    bool switching_ = false;
    bool playInRowFlag_ = false;
    bool teamChanged_ = false;
    bool teamListInUse_ = false;
    bool listDismissed_ = false;  // the focus goes back to the team box whose list Esc closed
    QString playInRegion_ = QStringLiteral("0");
    bool byesMayChange_ = true;
    bool byeBoxesShown_ = false;
    int currentPage_ = 0;
    int currentRow_ = -1;

    std::array<Row, 18> rows_;
    std::array<QRadioButton*, 4> regionButtons_{};
    QGroupBox* RegionFrame = nullptr;
    QCheckBox* SelectTeamsFromList = nullptr;
    QCheckBox* Use_Team_Records = nullptr;
    QCheckBox* Use_Ties = nullptr;
    QCheckBox* Use65Teams = nullptr;
    QComboBox* Game6465Results = nullptr;
    QListWidget* TeamList = nullptr;
    QLabel* LabelFor6465andByes = nullptr;
    QLabel* LAB_Records = nullptr;
    QFrame* Line6465H = nullptr;
    QFrame* Line6465V = nullptr;
    // Everything below the region rows that only the play-in game uses.
    QList<QWidget*> playInSection_;
    QPushButton* BUT_Download = nullptr;
};

}  // namespace kv
