/*
 * Builds and drives the settings controls grouped as general, scoring, tie breaker, location,
 * matchup and player controls. Each group creates its widgets with fixed object names, which other
 * windows look up, such as the Scenario form finding the round point boxes. Load fills a group
 * from the setup record, and Form, Store or the value getters read it back. The scoring and tie
 * breaker groups react to their own signals and report out through optional callbacks (changed,
 * refuse, startCheck, openScenarios, defaultChoice), each checked before use. Rule helpers fill
 * the scoring enables, which Apply then pushes onto the widgets, while the undoingClick_ and
 * syncing_ flags stop changes the code makes itself from being handled again.
 */
#include "setup/ui/SettingsControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Interface.h"
#include "core/Pool.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "setup/OptionsRounds.h"

namespace kv {

namespace {

// The lines that join the four region boxes as the semifinals pair them: 1 with 2 on the left,
// 3 with 4 on the right, and the two pairs in the middle.
class MatchupLines : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // All lines scale with the widget. At 80 by 100, top is 25, bottom is 75 and the verticals
    // stand at x 20 and 60. The middle bar runs from 20 to 60 at y 50.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const int w = width();
        const int h = height();
        const int top = h / 4;
        const int bottom = h * 3 / 4;
        p.drawLine(0, top, w / 4, top);
        p.drawLine(0, bottom, w / 4, bottom);
        p.drawLine(w / 4, top, w / 4, bottom);
        p.drawLine(w - 1, top, w * 3 / 4, top);
        p.drawLine(w - 1, bottom, w * 3 / 4, bottom);
        p.drawLine(w * 3 / 4, top, w * 3 / 4, bottom);
        p.drawLine(w / 4, h / 2, w * 3 / 4, h / 2);
    }
};

// An unselected list, index -1, reads as entry 0.
int CurrentOr(const QComboBox* list) {
    return std::max(0, list->currentIndex());
}

}  // namespace

// An empty name leaves the object name unset, so such labels cannot be found by name.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    return list;
}

// Every box made here is limited by RestrictToField to the given width and selects its text when
// focused.
QLineEdit* MakeBox(QWidget* parent, const QString& name, int width, Interface& iface) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    RestrictToField(box, width, iface);
    SelectTextOnFocus(box);
    return box;
}

// With no selection, -1, the stored value is returned unchanged rather than a default.
int IndexOr(const QComboBox* list, int stored) {
    return list->currentIndex() >= 0 ? list->currentIndex() : stored;
}

// All six boxes get their value, but only the first `rounds` stay visible. With rounds 4, boxes 4
// and 5 are hidden yet still hold numbers.
void ShowRoundBoxes(const std::array<QLineEdit*, 6>& boxes, const std::array<int16_t, 6>& values, int rounds) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setText(QString::number(values[i]));
        boxes[i]->setVisible(static_cast<int>(i) < rounds);
    }
}

// --- General -------------------------------------------------------------------------------------

void GeneralControls::Build(QWidget* w, QFormLayout* form, Interface& iface) {
    // Widgets are created before the form rows that place them, and the year box shares one row
    // with its note.
    tourneyName = MakeBox(w, "TourneyName", 30, iface);
    year = MakeBox(w, "Game_Year", 4, iface);
    yearNote = MakeLabel(w, "LAB_NFLNote", kYearNote);
    contactName = MakeBox(w, "Contact_Name", 30, iface);
    contactEmail = MakeBox(w, "Contact_Email", 50, iface);
    tourneyType = MakeLabel(w, "LAB_TourneyType");
    tourneySize = MakeLabel(w, "LAB_TourneySize");
    entryCaption = MakeLabel(w, "LAB_Entry", "Entry Format:");
    entryStyle = MakeLabel(w, "LAB_EntryStyle");
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(year);
    yearRow->addWidget(yearNote);
    yearRow->addStretch();
    // Wide enough for five zero digits plus 12 pixels of padding.
    year->setMaximumWidth(year->fontMetrics().horizontalAdvance("00000") + 12);
    form->addRow("Tourney Name:", tourneyName);
    form->addRow("Current Year:", yearRow);
    form->addRow("Contact Name:", contactName);
    form->addRow("Contact Email:", contactEmail);
    form->addRow("Tourney Type:", tourneyType);
    form->addRow("Tourney Size:", tourneySize);
    form->addRow(entryCaption, entryStyle);
}

void GeneralControls::Load(const Pool& pool, int currentYear) {
    // The editable boxes go through Show; the template and setup derived captions are set directly
    // since Form never reads them back.
    Show(LoadGeneralForm(pool.Setup, currentYear));
    tourneyType->setText(pool.Template.TemplateName);
    tourneySize->setText(TourneySizeText(pool.Template, pool.Setup));
    yearNote->setVisible(ShowsYearNote(pool.Template.TemplateID));
    entryStyle->setText(EntryTypeText(pool.Setup));
}

void GeneralControls::Show(const GeneralForm& f) {
    year->setText(f.year);
    contactName->setText(f.contactName);
    contactEmail->setText(f.contactEmail);
    tourneyName->setText(f.tourneyName);
}

GeneralForm GeneralControls::Form() const {
    // Brace initialization, so this order must match GeneralForm's member order: year, contact
    // name, contact email, tourney name.
    return {year->text(), contactName->text(), contactEmail->text(), tourneyName->text()};
}

// --- Scoring -------------------------------------------------------------------------------------

ScoringControls::ScoringControls(Interface& iface, std::array<int16_t, 6>& workingPoints, QObject* parent)
    : QObject(parent), iface_(iface), working_(workingPoints) {}

QWidget* ScoringControls::Build(QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);

    standard = new QCheckBox("Standard", w);
    standard->setObjectName("StandardScoring");
    auto* standardFrame = new QGroupBox("Standard Options", w);
    auto* standardGrid = new QGridLayout(standardFrame);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        pointLabels[at] = MakeLabel(standardFrame, QString("LAB_R%1").arg(i + 1));
        points[at] = MakeBox(standardFrame, QString("%1_Round_Points").arg(kRoundWords[i]), 2, iface_);
        // Each edit writes the box's number into the shared working points at the same index, even
        // while loading, so that array always follows the box texts.
        connect(points[at], &QLineEdit::textChanged, this, [this, at](const QString& text) {
            working_[at] = BoxNumber(text);
            Changed();
        });
        standardGrid->addWidget(pointLabels[at], i, 0);
        standardGrid->addWidget(points[at], i, 1);
    }
    scenarios = new QPushButton("Scenarios...", standardFrame);
    scenarios->setObjectName("BUT_Scenarios");
    standardGrid->addWidget(scenarios, 6, 0, 1, 2);

    seed = new QCheckBox("Seed", w);
    seed->setObjectName("SeedScoring");
    auto* seedFrame = new QGroupBox("Seed Options", w);
    auto* seedForm = new QFormLayout(seedFrame);
    seedType = MakeList(seedFrame, "SeedScoringType", kSeedScoringTypes);
    seedForm->addRow("Points are by:", seedType);

    underdog = new QCheckBox("Underdog", w);
    underdog->setObjectName("UnderdogScoring");
    auto* underdogFrame = new QGroupBox("Underdog Options", w);
    auto* underdogGrid = new QGridLayout(underdogFrame);
    roundPoints = new QRadioButton("Round Points", underdogFrame);
    roundPoints->setObjectName("UnderdogRoundScoring");
    roundPoints->setChecked(true);
    seedDifference = new QRadioButton("Seed Difference", underdogFrame);
    seedDifference->setObjectName("UnderdogSeedScoring");
    // Lets eventFilter catch right clicks on this button for the seed source question.
    seedDifference->installEventFilter(this);
    underdogGrid->addWidget(roundPoints, 0, 0, 1, 2);
    underdogGrid->addWidget(seedDifference, 1, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        const auto at = static_cast<std::size_t>(i);
        underdogLabels[at] = MakeLabel(underdogFrame, QString("LAB_R%1U").arg(i + 1));
        underdogPoints[at] = MakeBox(underdogFrame, QString("Underdog_%1_Round_Points").arg(kRoundWords[i]), 2, iface_);
        // Underdog box edits only report a change, because they have no working array and Form
        // reads their texts later.
        connect(underdogPoints[at], &QLineEdit::textChanged, this, [this] { Changed(); });
        underdogGrid->addWidget(underdogLabels[at], i + 2, 0);
        underdogGrid->addWidget(underdogPoints[at], i + 2, 1);
    }

    examples = new QPushButton("E&xamples...", w);
    examples->setObjectName("BUT_Examples");

    auto* columns = new QHBoxLayout;
    for (auto [check, frame] : {std::pair<QCheckBox*, QGroupBox*>{standard, standardFrame},
                                std::pair<QCheckBox*, QGroupBox*>{seed, seedFrame},
                                std::pair<QCheckBox*, QGroupBox*>{underdog, underdogFrame}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(check);
        column->addWidget(frame);
        column->addStretch();
        columns->addLayout(column);
    }
    layout->addLayout(columns);
    layout->addWidget(examples, 0, Qt::AlignLeft);

    // The order matters: the change is reported first, then the rule helper updates enables from
    // the new checks, then Apply shows the result.
    connect(standard, &QCheckBox::toggled, this, [this] {
        Changed();
        OnStandardClicked(enables, Checks());
        Apply();
    });
    connect(seed, &QCheckBox::toggled, this, [this] {
        Changed();
        OnSeedClicked(enables, Checks());
        Apply();
    });
    // Choosing a seed type updates enabling only and does not report a change.
    connect(seedType, &QComboBox::currentIndexChanged, this, [this] {
        OnSeedTypeChosen(enables, Checks());
        Apply();
    });
    connect(underdog, &QCheckBox::toggled, this, &ScoringControls::UnderdogClicked);
    connect(roundPoints, &QRadioButton::toggled, this, [this](bool on) {
        // The unchecking half of a toggle is ignored, and so is a revert made by UnderdogClicked
        // or SeedDifferenceChosen.
        if (!on || undoingClick_) return;
        Changed();
        enables.underdogBoxes = true;
        Apply();
    });
    connect(seedDifference, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !undoingClick_) SeedDifferenceChosen();
    });
    connect(examples, &QPushButton::clicked, this, [this] { ShowScoringExamplesHelp(iface_); });
    connect(scenarios, &QPushButton::clicked, this, [this] {
        // Does nothing until a Scenarios opener is set; Apply also keeps the button disabled in
        // that case.
        if (!openScenarios) return;
        iface_.SetMousePointer(PointerHourglass);
        openScenarios();
        iface_.SetMousePointer(PointerDefault);
    });
    return w;
}

void ScoringControls::Changed() {
    // Edits made while loading never reach the changed callback.
    if (!Loading() && changed) changed();
}

void ScoringControls::Refuse(QWidget* focus, const QString& message) {
    if (refuse) refuse(focus, message);
}

ScoringChecks ScoringControls::Checks() const {
    ScoringChecks c;
    c.standard = standard->isChecked();
    c.seed = seed->isChecked();
    c.underdog = underdog->isChecked();
    c.roundPoints = roundPoints->isChecked();
    // Can be -1 when no seed type is selected; Form replaces that with the stored type.
    c.seedType = seedType->currentIndex();
    return c;
}

void ScoringControls::Apply() {
    seedType->setEnabled(enables.seedType);
    for (QLineEdit* box : points) box->setEnabled(enables.standardBoxes);
    // The Scoring Scenarios form is not part of the window until it is set.
    scenarios->setEnabled(enables.scenarios && static_cast<bool>(openScenarios));
    roundPoints->setEnabled(enables.underdogOptions);
    seedDifference->setEnabled(enables.underdogOptions);
    for (QLineEdit* box : underdogPoints) box->setEnabled(enables.underdogBoxes);
}

// k is the round offset and n the number of rounds the pool plays. With an unknown offset the
// boxes and captions keep their old contents, but the checks are still loaded.
void ScoringControls::Load(const SetupRecord& s, int k) {
    const int n = PoolRoundCount(k);
    if (IsKnownRoundOffset(k)) {
        ShowRoundBoxes(points, BoxesFromRounds(s.RoundPoints, k), n);
        ShowRoundBoxes(underdogPoints, BoxesFromRounds(s.UnderdogRoundPoints, k), n);
        const std::array<QString, 7> names = AbsoluteRoundNames(s.RoundNames);
        for (int i = 0; i < 6; ++i) {
            // Captions use absolute round names shifted by the offset. With k 2, row 0 is
            // captioned by names[2].
            const QString caption = i < n ? names[static_cast<std::size_t>(k + i)] + ":" : QString();
            for (QLabel* label :
                 {pointLabels[static_cast<std::size_t>(i)], underdogLabels[static_cast<std::size_t>(i)]}) {
                label->setText(caption);
                label->setVisible(i < n);
            }
        }
    }
    standard->setChecked(!s.UseStandardScoring.Is("N"));
    seed->setChecked(!s.UseSeedScoring.Is("N"));
    underdog->setChecked(!s.UseUnderdogScoring.Is("N"));
    (s.UnderdogMethod.Is("S") ? seedDifference : roundPoints)->setChecked(true);
    // A stored method outside the list's range shows no selection instead of a wrong entry.
    seedType->setCurrentIndex(s.SeedScoringMethod >= 0 && s.SeedScoringMethod < seedType->count() ? s.SeedScoringMethod
                                                                                                  : -1);
    // Recomputed from the loaded checks, which overrides whatever the toggle handlers set while
    // loading.
    enables = ScoringEnablesAfterLoad(Checks());
    Apply();
}

void ScoringControls::SetRoundCaptions(const std::array<QString, 6>& captions) {
    for (std::size_t i = 0; i < 6; ++i) {
        pointLabels[i]->setText(captions[i]);
        underdogLabels[i]->setText(captions[i]);
    }
}

bool ScoringControls::ValidateUnderdogScores() {
    // Reports the first box, in round order, whose text is not numeric, with the focus sent to it;
    // -1 means all pass.
    const int bad = FirstNonNumeric(Texts(underdogPoints));
    if (bad < 0) return true;
    Refuse(underdogPoints[static_cast<std::size_t>(bad)], kPointsMustBeNumeric);
    return false;
}

bool ScoringControls::Validate() {
    // The standard boxes are checked even when standard scoring is off, while the underdog boxes
    // are checked only when underdog scoring is on.
    const int bad = FirstNonNumeric(Texts(points));
    if (bad >= 0) {
        Refuse(points[static_cast<std::size_t>(bad)], kPointsMustBeNumeric);
        return false;
    }
    if (underdog->isChecked() && !ValidateUnderdogScores()) return false;
    // At least one of the three scoring kinds must stay checked.
    if (!standard->isChecked() && !seed->isChecked() && !underdog->isChecked()) {
        Refuse(standard, kScoringTypeRequired);
        return false;
    }
    return true;
}

void ScoringControls::UnderdogClicked(bool checked) {
    // The re-entry caused by the setChecked(true) revert below ends here.
    if (undoingClick_) return;
    if (startCheck) startCheck();
    // Unchecking disables the boxes, so none may be left holding a text that is not a number.
    if ((!Loading() || checksWhileLoading) && !checked && !ValidateUnderdogScores()) {
        // Re-checks the box under the flag, so the uncheck is undone without reporting a change or
        // running the rules.
        undoingClick_ = true;
        underdog->setChecked(true);
        undoingClick_ = false;
        return;
    }
    Changed();
    OnUnderdogChanged(enables, Checks());
    Apply();
    // The examples offer follows only a check made by the user, never a load.
    if (!Loading() && checked) OfferScoringExamples(iface_);
}

void ScoringControls::SeedDifferenceChosen() {
    if (startCheck) startCheck();
    if ((!Loading() || checksWhileLoading) && !ValidateUnderdogScores()) {
        // Reverting to round points under the flag keeps the round points handler from reporting a
        // change or enabling the boxes.
        undoingClick_ = true;
        roundPoints->setChecked(true);
        undoingClick_ = false;
        return;
    }
    Changed();
    // Seed difference scoring uses no underdog round boxes.
    enables.underdogBoxes = false;
    Apply();
}

bool ScoringControls::eventFilter(QObject* watched, QEvent* event) {
    // Only a right press on the checked and enabled seed difference button asks for a source.
    if (watched == seedDifference && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && seedDifference->isChecked() &&
        seedDifference->isEnabled()) {
        // Kept with the window's other edits: stored with them, dropped by Cancel.
        const char source = AskUnderdogSeedSource(iface_);
        // A zero answer means no choice, and the stored source stays as it was.
        if (source != 0) {
            seedSource = source;
            if (changed) changed();
        }
        // The press is consumed even when nothing was chosen, so a right click never reaches the
        // button itself.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

ScoringForm ScoringControls::Form(int storedSeedType) const {
    ScoringForm form;
    form.checks = Checks();
    // With no seed type selected, the stored type is kept.
    form.checks.seedType = IndexOr(seedType, storedSeedType);
    form.underdogBoxes = Texts(underdogPoints);
    return form;
}

void ScoringControls::SetDefaults(int k) {
    // With an unknown offset the box texts stay as they are. Each setText below also updates the
    // working points through textChanged.
    if (IsKnownRoundOffset(k)) {
        const std::array<int16_t, 6> standardBoxes = DefaultStandardPointBoxes(k);
        const std::array<int16_t, 6> underdogBoxes = DefaultUnderdogPointBoxes(k);
        for (std::size_t i = 0; i < 6; ++i) {
            points[i]->setText(QString::number(standardBoxes[i]));
            underdogPoints[i]->setText(QString::number(underdogBoxes[i]));
        }
    }
    const ScoringChecks defaults = DefaultScoringChecks();
    standard->setChecked(defaults.standard);
    roundPoints->setChecked(defaults.roundPoints);
    seed->setChecked(defaults.seed);
    underdog->setChecked(defaults.underdog);
    seedType->setCurrentIndex(defaults.seedType);
    // Set after the setChecked calls, whose toggle handlers may have changed enables, so this
    // fixed set is what Apply shows.
    enables = ScoringEnables{false, true, true, false, false};
    Apply();
}

// --- Tie breakers --------------------------------------------------------------------------------

TieBreakerControls::TieBreakerControls(Interface& iface, QObject* parent) : QObject(parent), iface_(iface) {}

QWidget* TieBreakerControls::Build(QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    breakTies = new QCheckBox("Use Tie Breakers", w);
    breakTies->setObjectName("BreakTies");
    auto* frame = new QGroupBox(w);
    auto* form = new QFormLayout(frame);
    breakType = MakeList(frame, "BreakType", kTieBreakTimings);
    form->addRow("Break Ties:", breakType);
    const char* const captions[3] = {"First Breaker:", "Second Breaker:", "Third Breaker:"};
    for (int n = 0; n < 3; ++n) {
        auto* list = new QComboBox(frame);
        list->setObjectName(QString("TieBreak%1").arg(n + 1));
        lists[static_cast<std::size_t>(n)] = list;
        form->addRow(captions[n], list);
        // Lists are numbered from 1 when passed to Chosen.
        connect(list, &QComboBox::currentIndexChanged, this, [this, n](int index) { Chosen(n + 1, index); });
    }
    layout->addWidget(breakTies);
    layout->addWidget(frame);
    connect(breakTies, &QCheckBox::toggled, this, &TieBreakerControls::BreakTiesClicked);
    return w;
}

void TieBreakerControls::Chosen(int list, int index) {
    // Changes made while refilling or syncing, and cleared selections, are ignored.
    if (syncing_ || index < 0) return;
    // The rules decide the indexes for all three lists and return messages, which are shown one by
    // one before the lists are synced.
    const QStringList messages = rules.Choose(list, index);
    for (const QString& message : messages) iface_.ShowMessage(message);
    // Syncing sets indexes without going back through Chosen, which would otherwise run again for
    // each list.
    syncing_ = true;
    for (std::size_t n = 0; n < lists.size(); ++n) {
        if (rules.index[n] >= 0) lists[n]->setCurrentIndex(rules.index[n]);
    }
    syncing_ = false;
}

void TieBreakerControls::BreakTiesClicked(bool checked) {
    if (changed) changed();
    if (checked) {
        breakType->setEnabled(true);
        for (QComboBox* list : lists) list->setEnabled(true);
        // When the first breaker is on entry 0, turning breakers on selects the default choice if
        // one is set.
        if (lists[0]->currentIndex() == 0 && defaultChoice) lists[0]->setCurrentIndex(defaultChoice());
        return;
    }
    // Resetting goes from the third list to the first; with syncing_ off, each reset still passes
    // through the rules in Chosen.
    for (int n = 2; n >= 0; --n) lists[static_cast<std::size_t>(n)]->setCurrentIndex(0);
    breakType->setEnabled(false);
    for (QComboBox* list : lists) list->setEnabled(false);
}

void TieBreakerControls::Fill(const std::array<QString, 7>& names, int roundOffset) {
    const QStringList entries = TieBreakerEntries(names, roundOffset);
    // Refilling emits index changes, which Chosen ignores under syncing_. The lists end with no
    // selection and the rules cleared.
    syncing_ = true;
    for (QComboBox* list : lists) {
        list->clear();
        list->addItems(entries);
        list->setCurrentIndex(-1);
    }
    syncing_ = false;
    rules.Clear();
}

// Keeps the current selections across a refill of new entries, for example after round names
// change.
void TieBreakerControls::Refill(const std::array<QString, 7>& names, int roundOffset) {
    std::array<int, 3> noted{};
    for (std::size_t n = 0; n < 3; ++n) noted[n] = lists[n]->currentIndex();
    Fill(names, roundOffset);
    Select(noted);
}

void TieBreakerControls::Select(const std::array<int, 3>& indexes) {
    // Applied from the third list to the first; negative indexes leave a list unselected.
    for (int n = 2; n >= 0; --n) {
        if (indexes[static_cast<std::size_t>(n)] >= 0)
            lists[static_cast<std::size_t>(n)]->setCurrentIndex(indexes[static_cast<std::size_t>(n)]);
    }
}

void TieBreakerControls::SelectStored(const SetupRecord& s, int roundOffset) {
    std::array<int, 3> indexes{};
    // Stored codes are turned into list indexes for the given offset and the current entry count.
    for (std::size_t n = 0; n < 3; ++n) indexes[n] = TieBreakerIndexOfCode(s.TieBreakers[n], roundOffset, Count());
    Select(indexes);
}

void TieBreakerControls::Load(const SetupRecord& s, const std::array<QString, 7>& names, int roundOffset) {
    // Setting the check runs BreakTiesClicked, which reports a change and may apply the default
    // choice.
    breakTies->setChecked(s.TieBreakersOff == 0);
    // A timing outside the list's range shows no selection.
    breakType->setCurrentIndex(s.TieBreakTiming >= 0 && s.TieBreakTiming < breakType->count() ? s.TieBreakTiming : -1);
    // Fill comes last and leaves the breaker lists unselected, so stored breakers need a separate
    // SelectStored.
    Fill(names, roundOffset);
}

void TieBreakerControls::SetDefaults() {
    breakTies->setChecked(true);
    breakType->setCurrentIndex(0);
    // The second and third lists are set before the first, matching the last-to-first order used
    // elsewhere.
    lists[2]->setCurrentIndex(0);
    lists[1]->setCurrentIndex(0);
    if (defaultChoice) lists[0]->setCurrentIndex(defaultChoice());
}

void TieBreakerControls::ApplyEnabled() {
    breakType->setEnabled(breakTies->isChecked());
    for (QComboBox* list : lists) list->setEnabled(breakTies->isChecked());
}

bool TieBreakerControls::Validate(const RefuseFn& refuse) const {
    // The result of refuse is returned. An unselected first list, -1, is not refused here.
    if (breakTies->isChecked() && lists[0]->currentIndex() == 0) return refuse(nullptr, kSelectTieBreaker);
    return true;
}

std::array<int, 3> TieBreakerControls::Indexes() const {
    // Unselected lists read as entry 0.
    return {CurrentOr(lists[0]), CurrentOr(lists[1]), CurrentOr(lists[2])};
}

int TieBreakerControls::Count() const {
    return lists[0]->count();
}

// --- Locations -----------------------------------------------------------------------------------

QWidget* LocationControls::Build(QWidget* parent, Interface& iface) {
    auto* w = new QWidget(parent);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Captured by reference: each call takes two grid rows, the boxes on the first and their
    // captions underneath, and moves the shared row counter on.
    const auto addRow = [&](QLabel* caption, int at, const QString& prefix) {
        locations[static_cast<std::size_t>(at)] = MakeBox(w, prefix + "_Location", 25, iface);
        dates[static_cast<std::size_t>(at)] = MakeBox(w, prefix + "_Date", 20, iface);
        grid->addWidget(caption, row, 0);
        grid->addWidget(locations[static_cast<std::size_t>(at)], row, 1);
        grid->addWidget(dates[static_cast<std::size_t>(at)], row, 2);
        ++row;
        grid->addWidget(MakeLabel(w, {}, "(Location)"), row, 1);
        grid->addWidget(MakeLabel(w, {}, "(Date)"), row, 2);
        ++row;
    };
    // Rows follow the order of kLocationRegionRows, but each region's boxes are stored at index
    // region - 1.
    for (int region : kLocationRegionRows) {
        auto* caption = MakeLabel(w, QString("LAB_Region%1").arg(region));
        regionCaptions[static_cast<std::size_t>(region - 1)] = caption;
        addRow(caption, region - 1, QString("Region%1").arg(region));
    }
    // The finals take slot 4, after the four regions.
    addRow(MakeLabel(w, {}, "Finals:"), 4, "F4");
    return w;
}

void LocationControls::Load(const SetupRecord& s) {
    std::array<QString, 4> names;
    // Region captions come from the record's region names, not from the matchup boxes.
    for (std::size_t j = 0; j < 4; ++j) names[j] = s.RegionNames[j].Text();
    SetRegionCaptions(names);
    for (std::size_t r = 0; r < 5; ++r) {
        // Texts are right trimmed on load but stored untrimmed, as typed.
        locations[r]->setText(RightTrimmed(s.RegionLocations[r].Text()));
        dates[r]->setText(RightTrimmed(s.RegionDates[r].Text()));
    }
}

void LocationControls::SetRegionCaptions(const std::array<QString, 4>& names) {
    for (std::size_t j = 0; j < 4; ++j) regionCaptions[j]->setText(RightTrimmed(names[j]) + ":");
}

void LocationControls::Store(SetupRecord& s) const {
    for (std::size_t r = 0; r < 5; ++r) {
        s.RegionLocations[r].Set(locations[r]->text());
        s.RegionDates[r].Set(dates[r]->text());
    }
}

// --- Matchups ------------------------------------------------------------------------------------

QGroupBox* MatchupControls::BuildRegions(QWidget* parent, Interface& iface) {
    assignment = new QGroupBox(parent);
    assignment->setObjectName("Frame_Assignment");
    auto* bracket = new QGridLayout(assignment);
    // Regions 1 and 2 on the left, 3 and 4 on the right.
    const int column[4] = {0, 0, 2, 2};
    const int row[4] = {0, 2, 0, 2};
    for (int j = 0; j < 4; ++j) {
        const auto at = static_cast<std::size_t>(j);
        auto* region = new QComboBox(assignment);
        region->setObjectName(QString("TXT_Region%1").arg(j + 1));
        region->setEditable(true);
        region->setInsertPolicy(QComboBox::NoInsert);
        // The list's line edit carries the 15 character limit because the box is editable.
        RestrictToField(region->lineEdit(), 15, iface);
        regions[at] = region;
        quadrants[at] = MakeLabel(assignment, QString("Q%1").arg(j + 1));
        bracket->addWidget(region, row[j], column[j]);
        bracket->addWidget(quadrants[at], row[j] + 1, column[j]);
    }
    auto* lines = new MatchupLines(assignment);
    lines->setMinimumWidth(40);
    bracket->addWidget(lines, 0, 1, 4, 1);
    return assignment;
}

QGroupBox* MatchupControls::BuildRoundNames(QWidget* parent, Interface& iface) {
    roundFrame = new QGroupBox("Round Names/Seed Mulitplier", parent);
    auto* grid = new QGridLayout(roundFrame);
    // Seven rows: six rounds and the champion. Only the six rounds get a multiplier box, so
    // multipliers has no champion entry.
    for (int i = 0; i < 7; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString n = i < 6 ? QString::number(i + 1) : QString();
        roundLabels[at] = MakeLabel(roundFrame, i < 6 ? "LAB_R" + n + "_Name" : "LAB_Champion_Name");
        roundNames[at] = MakeBox(roundFrame, i < 6 ? "TXT_Round" + n : "TXT_Champion", 15, iface);
        grid->addWidget(roundLabels[at], i, 0);
        grid->addWidget(roundNames[at], i, 1);
        if (i < 6) {
            multipliers[at] = MakeBox(roundFrame, "Round" + n + "_SeedPlier", 2, iface);
            multipliers[at]->setMaximumWidth(multipliers[at]->fontMetrics().horizontalAdvance("0000") + 12);
            grid->addWidget(multipliers[at], i, 2);
        }
    }
    return roundFrame;
}

void MatchupControls::SetRegionWord(const QString& regionWord, const std::array<QString, 4>& templateRegionNames) {
    // For example, the word Region gives Region 1 through Region 4.
    for (std::size_t j = 0; j < 4; ++j) quadrants[j]->setText(regionWord + QString(" %1").arg(j + 1));
    for (QComboBox* region : regions) region->clear();
    // With no first template name the region lists stay empty; otherwise every list offers all
    // four names.
    if (templateRegionNames[0].isEmpty()) return;
    for (QComboBox* region : regions)
        for (const QString& name : templateRegionNames) region->addItem(name);
}

void MatchupControls::ShowRoundNameRows(const std::array<QString, 7>& texts, const std::array<QString, 7>& labels,
                                        const std::array<bool, 7>& shown) {
    for (std::size_t i = 0; i < 7; ++i) {
        roundNames[i]->setText(texts[i]);
        roundLabels[i]->setText(labels[i]);
        roundNames[i]->setVisible(shown[i]);
        roundLabels[i]->setVisible(shown[i]);
    }
}

void MatchupControls::Load(const SetupRecord& s, int k) {
    // The edit text is set directly, so a stored name need not be one of the list entries.
    for (std::size_t j = 0; j < 4; ++j) regions[j]->setEditText(RightTrimmed(s.RegionNames[j].Text()));
    // With an unknown offset the round names and multipliers keep what they showed before.
    if (!IsKnownRoundOffset(k)) return;
    const RoundNameRows rows = LoadRoundNameRows(s.RoundNames, k);
    ShowRoundNameRows(rows.text, rows.label, rows.shown);
    ShowRoundBoxes(multipliers, BoxesFromRounds(s.SeedPliers, k), PoolRoundCount(k));
}

std::array<QString, 4> MatchupControls::RegionTexts() const {
    std::array<QString, 4> texts;
    for (std::size_t j = 0; j < 4; ++j) texts[j] = regions[j]->currentText();
    return texts;
}

std::array<int16_t, 6> MatchupControls::MultiplierValues() const {
    std::array<int16_t, 6> values{};
    // Hidden multiplier boxes are read too, so all six values are always returned.
    for (std::size_t i = 0; i < 6; ++i) values[i] = BoxNumber(multipliers[i]->text());
    return values;
}

// --- Players -------------------------------------------------------------------------------------

QWidget* PlayerControls::Build(QWidget* parent, Interface& iface) {
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* text = new QGroupBox("Text Fields:", w);
    auto* textForm = new QFormLayout(text);
    playerId = MakeBox(text, "TXT_PlayerID", 15, iface);
    textForm->addRow("Player ID:", playerId);
    for (int j = 0; j < 3; ++j) {
        info[static_cast<std::size_t>(j)] = MakeBox(text, QString("TXT_PlayerInfo%1").arg(j + 1), 15, iface);
        textForm->addRow(QString("Player Info%1:").arg(j + 1), info[static_cast<std::size_t>(j)]);
    }
    routeUsing = MakeList(text, "RouteUsing", kRouteUsingEntries);
    textForm->addRow("Route Using:", routeUsing);

    auto* checks = new QGroupBox("Check Boxes:", w);
    auto* grid = new QGridLayout(checks);
    // This fixed caption box is kept in no member, so Show, Form and SetEnabled never touch it.
    auto* routeMail = new QLineEdit("Route Mail?", checks);
    routeMail->setObjectName("TXT_CheckBox");
    // The standard check box's caption, shown in a box like the other two but fixed.
    routeMail->setReadOnly(true);
    routeMail->setEnabled(false);
    routeDefault = MakeList(checks, "RouteEmailDefault", kNoYesEntries);
    // The last two info boxes live in the check box group, so info spans both groups.
    info[3] = MakeBox(checks, "TXT_PlayerInfo4", 15, iface);
    info4Default = MakeList(checks, "PlayerInfo4Default", kNoYesEntries);
    info[4] = MakeBox(checks, "TXT_PlayerInfo5", 15, iface);
    info5Default = MakeList(checks, "PlayerInfo5Default", kNoYesEntries);
    const std::tuple<const char*, QLineEdit*, QComboBox*> rows[3] = {{"Standard:", routeMail, routeDefault},
                                                                     {"Player Flag1:", info[3], info4Default},
                                                                     {"Player Flag2:", info[4], info5Default}};
    int r = 0;
    // Each row places its caption, box, a Default label and the Yes/No list, in that order.
    for (const auto& [caption, box, list] : rows) {
        grid->addWidget(new QLabel(caption, checks), r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(new QLabel("Default:", checks), r, 2);
        grid->addWidget(list, r, 3);
        ++r;
    }
    layout->addWidget(text);
    layout->addWidget(checks);
    return w;
}

void PlayerControls::Show(const PlayerFieldsForm& f) {
    playerId->setText(f.playerId);
    // All five info boxes, including the two flag captions in the check box group.
    for (std::size_t j = 0; j < 5; ++j) info[j]->setText(f.info[j]);
    routeUsing->setCurrentIndex(f.routeUsing);
    routeDefault->setCurrentIndex(f.routeMailDefault);
    info4Default->setCurrentIndex(f.info4Default);
    info5Default->setCurrentIndex(f.info5Default);
}

PlayerFieldsForm PlayerControls::Form(const SetupRecord& s) const {
    PlayerFieldsForm f;
    f.playerId = playerId->text();
    f.info = Texts(info);
    // Lists without a selection fall back to the record's stored value.
    f.routeUsing = IndexOr(routeUsing, s.RouteUsing);
    f.routeMailDefault = IndexOr(routeDefault, s.RouteMailDefault);
    f.info4Default = IndexOr(info4Default, s.PlayerInfo4Default);
    f.info5Default = IndexOr(info5Default, s.PlayerInfo5Default);
    return f;
}

void PlayerControls::SetEnabled(bool enabled) {
    playerId->setEnabled(enabled);
    for (QLineEdit* box : info) box->setEnabled(enabled);
    // The fixed Route Mail caption box is left out and stays disabled.
    for (QComboBox* list : {routeUsing, routeDefault, info4Default, info5Default}) list->setEnabled(enabled);
}

}  // namespace kv
