#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "setup/GeneralOptions.h"
#include "setup/PlayerFields.h"
#include "setup/ScoringOptions.h"
#include "setup/TieBreakerLists.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kv {

class Interface;
struct Pool;
struct SetupRecord;

// The controls that the Options dialog and the setup wizard share: each group is built once, with
// the control names both windows use, and filled and read by the same code. The windows keep what
// differs: their layout around the groups, marking changes, and when they check.

// The words that name the per-round point boxes ("First_Round_Points" ...).
inline constexpr const char* kRoundWords[6] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {});
QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& entries);
// A text box of a record field `width` bytes wide that selects its text when it gets the focus.
QLineEdit* MakeBox(QWidget* parent, const QString& name, int width, Interface& iface);
// The texts of a row of boxes.
template <std::size_t N>
std::array<QString, N> Texts(const std::array<QLineEdit*, N>& boxes) {
    std::array<QString, N> texts;
    for (std::size_t i = 0; i < N; ++i) texts[i] = boxes[i]->text();
    return texts;
}
// A list's index, or the stored value while the list shows no choice (a stored value outside the
// list), so that an unchanged setting is stored unchanged.
int IndexOr(const QComboBox* list, int stored);
// Box i of a per-round row gets values[i] and is shown for the pool's rounds.
void ShowRoundBoxes(const std::array<QLineEdit*, 6>& boxes, const std::array<int16_t, 6>& values, int rounds);

// How a window answers a refused check: the message, then the box's text selected (or the control
// focused). Returns false, the answer of a refused check.
using RefuseFn = std::function<bool(QWidget* focus, const QString& message)>;

// General information: name, year, contact, and what the pool is.
struct GeneralControls {
    QLineEdit* tourneyName = nullptr;
    QLineEdit* year = nullptr;
    QLabel* yearNote = nullptr;
    QLineEdit* contactName = nullptr;
    QLineEdit* contactEmail = nullptr;
    QLabel* tourneyType = nullptr;
    QLabel* tourneySize = nullptr;
    QLabel* entryCaption = nullptr;
    QLabel* entryStyle = nullptr;

    // Adds the rows to `form`, whose widget is `parent`.
    void Build(QWidget* parent, QFormLayout* form, Interface& iface);
    void Load(const Pool& pool, int currentYear);
    void Show(const GeneralForm& form);
    GeneralForm Form() const;
    std::array<QLineEdit*, 4> Boxes() const { return {tourneyName, year, contactName, contactEmail}; }
};

// The scoring settings: Standard with its six points boxes and Scenarios, Seed with its type,
// Underdog with its method and six boxes, and Examples. The handlers follow the scoring rules; a
// window tells them when it is filling its controls and how it marks a change.
class ScoringControls : public QObject {
    Q_OBJECT
public:
    // workingPoints: the six standard points as the boxes hold them, kept by every change of a box.
    ScoringControls(Interface& iface, std::array<int16_t, 6>& workingPoints, QObject* parent);

    // The three columns and the Examples button.
    QWidget* Build(QWidget* parent);

    // Set by the window.
    std::function<bool()> loading;
    std::function<void()> changed;
    RefuseFn refuse;
    // Runs before a check the handlers make (the Options dialog clears its refusal flag).
    std::function<void()> startCheck;
    // The wizard checks the underdog boxes also while it fills its controls.
    bool checksWhileLoading = false;
    // The Scoring Scenarios form; Scenarios stays disabled while it is not set.
    std::function<void()> openScenarios;

    // The hidden seed-source choice ('G' or 'P'), held until the window stores; 0 when none.
    char seedSource = 0;

    // The points and underdog boxes of the pool's rounds, their captions from the stored round
    // names, then the switches and the enabled states.
    void Load(const SetupRecord& setup, int roundOffset);
    void SetRoundCaptions(const std::array<QString, 6>& captions);
    void SetDefaults(int roundOffset);
    bool ValidateUnderdogScores();
    // Points numeric, underdog points numeric while Underdog is checked, one scoring type chosen.
    bool Validate();
    ScoringChecks Checks() const;
    ScoringForm Form(int storedSeedType) const;

    QCheckBox* standard = nullptr;
    QCheckBox* seed = nullptr;
    QCheckBox* underdog = nullptr;
    QComboBox* seedType = nullptr;
    QRadioButton* roundPoints = nullptr;
    QRadioButton* seedDifference = nullptr;
    std::array<QLineEdit*, 6> points{};
    std::array<QLineEdit*, 6> underdogPoints{};
    std::array<QLabel*, 6> pointLabels{};
    std::array<QLabel*, 6> underdogLabels{};
    QPushButton* scenarios = nullptr;
    QPushButton* examples = nullptr;
    ScoringEnables enables;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Loading() const { return loading && loading(); }
    void Changed();
    void Apply();
    void UnderdogClicked(bool checked);
    void SeedDifferenceChosen();
    void Refuse(QWidget* focus, const QString& message);

    Interface& iface_;
    std::array<int16_t, 6>& working_;
    // A refused click is being undone: the control's handler does not run again.
    bool undoingClick_ = false;
};

// The tie breakers: Use Tie Breakers, the timing and the three lists with the rules between them.
class TieBreakerControls : public QObject {
    Q_OBJECT
public:
    TieBreakerControls(Interface& iface, QObject* parent);

    // The check box above a frame holding the timing and the lists.
    QWidget* Build(QWidget* parent);

    std::function<void()> changed;
    // The index that checking Use Tie Breakers puts into the first list while it shows "None".
    std::function<int()> defaultChoice;

    // Use Tie Breakers and the timing from the record, the lists built from the names.
    void Load(const SetupRecord& setup, const std::array<QString, 7>& absoluteRoundNames, int roundOffset);
    // The lists at the stored codes, third first.
    void SelectStored(const SetupRecord& setup, int roundOffset);
    // The lists set third first, each running its rule.
    void Select(const std::array<int, 3>& indexes);
    // Builds the three lists afresh (no choice shown).
    void Fill(const std::array<QString, 7>& absoluteRoundNames, int roundOffset);
    // Builds them afresh from new names, each list keeping its choice.
    void Refill(const std::array<QString, 7>& absoluteRoundNames, int roundOffset);
    void SetDefaults();
    // The timing and the lists enabled while Use Tie Breakers is checked.
    void ApplyEnabled();
    // With Use Tie Breakers checked the first list must not show "None".
    bool Validate(const RefuseFn& refuse) const;
    std::array<int, 3> Indexes() const;
    int Count() const;

    QCheckBox* breakTies = nullptr;
    QComboBox* breakType = nullptr;
    std::array<QComboBox*, 3> lists{};
    TieBreakerLists rules;

private:
    void Chosen(int list, int index);
    void BreakTiesClicked(bool checked);

    Interface& iface_;
    // The lists are being filled or set from the rules: their handler does not run.
    bool syncing_ = false;
};

// The location and date of each regional final and of the finals, rows in the order 1, 3, 4, 2.
struct LocationControls {
    std::array<QLabel*, 4> regionCaptions{};
    std::array<QLineEdit*, 5> locations{};
    std::array<QLineEdit*, 5> dates{};

    QWidget* Build(QWidget* parent, Interface& iface);
    // The captions from the stored region names, the boxes from the record.
    void Load(const SetupRecord& setup);
    void SetRegionCaptions(const std::array<QString, 4>& names);
    void Store(SetupRecord& setup) const;
};

// The four region boxes drawn as the semifinals pair them, and the round names with their seed
// multipliers.
struct MatchupControls {
    QGroupBox* assignment = nullptr;
    std::array<QLabel*, 4> quadrants{};
    std::array<QComboBox*, 4> regions{};
    QGroupBox* roundFrame = nullptr;
    std::array<QLabel*, 7> roundLabels{};
    std::array<QLineEdit*, 7> roundNames{};
    std::array<QLineEdit*, 6> multipliers{};

    QGroupBox* BuildRegions(QWidget* parent, Interface& iface);
    QGroupBox* BuildRoundNames(QWidget* parent, Interface& iface);
    // The captions under the boxes and their lists from the template's region names.
    void SetRegionWord(const QString& regionWord, const std::array<QString, 4>& templateRegionNames);
    // The region names, and the round names and multipliers of the pool's rounds, as stored.
    void Load(const SetupRecord& setup, int roundOffset);
    void ShowRoundNameRows(const std::array<QString, 7>& texts, const std::array<QString, 7>& labels,
                           const std::array<bool, 7>& shown);
    std::array<QString, 4> RegionTexts() const;
    std::array<int16_t, 6> MultiplierValues() const;
};

// The player ID, the five information fields, the mail routing and the Yes/No defaults.
struct PlayerControls {
    QLineEdit* playerId = nullptr;
    std::array<QLineEdit*, 5> info{};
    QComboBox* routeUsing = nullptr;
    QComboBox* routeDefault = nullptr;
    QComboBox* info4Default = nullptr;
    QComboBox* info5Default = nullptr;

    // The "Text Fields:" and "Check Boxes:" frames side by side.
    QWidget* Build(QWidget* parent, Interface& iface);
    void Show(const PlayerFieldsForm& form);
    PlayerFieldsForm Form(const SetupRecord& stored) const;
    void SetEnabled(bool enabled);
};

}  // namespace kv
