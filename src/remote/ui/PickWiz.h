/*
 * Declares the pick sheet wizard dialog: the model it drives, the widget pointers its pages fill
 * in, and the saved flag and entry a caller reads after the dialog closes.
 */
#pragma once

#include <QDateTime>
#include <QDialog>
#include <array>
#include <functional>

#include "remote/PickWizardModel.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kv {
struct AppContext;
}

namespace kv::remote {

struct RemoteState;

// The Pick Sheet Wizard: the pages of PickWizardModel on widgets. A successful save closes it
// with Saved() true; the entry saved is Entry().
class PickWiz : public QDialog {
    Q_OBJECT
public:
    PickWiz(AppContext& ctx, const RemoteState& state, QString defaultSaveFile, std::function<QDateTime()> clock,
            QWidget* parent = nullptr);

    bool Saved() const { return saved_; }
    const PlayerRecord& Entry() const { return model_.Entry(); }
    const PickWizardModel& Model() const { return model_; }

private:
    QWidget* BuildWelcome();
    QWidget* BuildPlayer();
    QWidget* BuildPicks();
    QWidget* BuildTieBreaker();
    QWidget* BuildSubmit();
    QWidget* BuildSave();
    WizardInputs Inputs() const;
    void FixSize();
    void Show(const WizardStep& step, bool enteringSavePage);
    void Focus(const WizardStep& step);
    void NextClicked();
    void BackClicked();
    void BrowseClicked();
    void Save();

    AppContext& ctx_;
    const RemoteState& state_;
    PickWizardModel model_;
    // May be empty; Save then stamps the file with the current date and time.
    std::function<QDateTime()> clock_;
    // Set only by Save, from the result of SavePicks.
    bool saved_ = false;

    QStackedWidget* panels_;
    QLineEdit* PlayerID;
    std::array<QLabel*, 3> infoLabels_{};
    std::array<QLineEdit*, 3> infoBoxes_{};
    std::array<QCheckBox*, 2> infoChecks_{};
    QLabel* RegionRound;
    std::array<QGroupBox*, kFramesPerPage> frames_{};
    // Indexed by frame and then by side; side 0 is button id 1 in the frame's group.
    std::array<std::array<QRadioButton*, 2>, kFramesPerPage> teams_{};
    std::array<QButtonGroup*, kFramesPerPage> groups_{};
    QLineEdit* TotalPoints;
    QLineEdit* TXT_SaveFile;
    QLabel* LAB_SubmitSave;
    QPushButton* BUT_Exit;
    QPushButton* BUT_Back;
    QPushButton* BUT_Next;
};

}  // namespace kv::remote
