/*
 * Runs the Setup and Mini Pool wizards: a modal dialog of seven stacked pages beside a step list,
 * whose arrow and strike-through follow the page shown. The constructor builds every page, then
 * fills them from the open pool's setup while WizardLoading is raised. Next checks the page being
 * left through CheckPage and, from the last page, calls Finish; Back rechecks only some pages.
 * Finish either creates a mini pool file from Form() or saves the form into the open pool and
 * refreshes the main window through the options hooks. CreatePoolWithWizard decides whether the
 * wizard may open, shows it, and then acts on MiniPoolPath or PairingsWanted.
 */
#include "setup/ui/Wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/LineEnds.h"
#include "core/NumericText.h"
#include "core/PoolDefaults.h"
#include "core/ui/HelpKey.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/DataFolders.h"
#include "scoring/ScoringRules.h"
#include "setup/MiniPool.h"
#include "setup/OptionsRounds.h"

namespace kv {

namespace {

constexpr int kPages = 7;
// One help topic per page, indexed by CurrentPage, so the array must keep exactly kPages entries.
constexpr help::Topic kPageTopics[kPages] = {help::WizardGeneral, help::WizardMatchups,    help::WizardLocations,
                                             help::WizardPlayers, help::WizardScoring,     help::WizardTieBreakers,
                                             help::WizardFinish};

int CurrentYear() {
    return QDate::currentDate().year();
}

// The arrow beside the current step.
QPixmap StepperPicture() {
    // A 20x16 right-pointing arrow in navy on a transparent pixmap. The shaft runs from x=1 to 10
    // between y=5 and 11, and the head from x=10 to 19 meets at y=8.
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 5);
    arrow.lineTo(10, 5);
    arrow.lineTo(10, 1);
    arrow.lineTo(19, 8);
    arrow.lineTo(10, 15);
    arrow.lineTo(10, 11);
    arrow.lineTo(1, 11);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(0, 0, 128));
    return pixmap;
}

// A magic wand with a star at its tip, at the foot of the steps.
QPixmap WandPicture() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
    // A dark 5-pixel shaft from the lower left to (40,26), with its last few pixels repainted
    // white as the tip.
    p.drawLine(8, 58, 40, 26);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(36, 30, 40, 26);
    QPainterPath star;
    // Ten points 36 degrees apart, starting straight up, alternating between radius 14 at even i
    // (the tips) and radius 6 at odd i (the inner corners). They are centred at (46,18), just past
    // the wand's tip.
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double radius = i % 2 == 0 ? 14 : 6;
        const QPointF point(46 + radius * std::cos(angle), 18 + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(200, 150, 0), 1));
    p.setBrush(QColor(255, 210, 0));
    p.drawPath(star);
    return pixmap;
}

QLabel* TextLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    QLabel* label = MakeLabel(parent, name, text);
    label->setWordWrap(true);
    // Plain text keeps texts that contain markup characters from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

Wizard::Wizard(AppContext& ctx, char wizardMode, bool isRepickPool, int roundOffset, WizardHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName("Wizard");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Any mode other than 'M' becomes 'S' (setup), and the repick flag counts only in mini mode.
    run_.mode = wizardMode == 'M' ? 'M' : 'S';
    run_.isRepickPool = run_.mode == 'M' && isRepickPool;
    run_.roundOffset = roundOffset;
    run_.currentYear = CurrentYear();
    run_.regionWord = RegionWord(ctx_.pool.Template.TemplateID);
    run_.reportsParent = UserDocumentsDir();
    MiniPoolKind = kv::MiniPoolKind(run_.isRepickPool);

    scoring_ = new ScoringControls(ctx_.iface, ctx_.files.RoundPointsEdit, this);
    scoring_->loading = [this] { return WizardLoading; };
    scoring_->checksWhileLoading = true;
    // Refusals from the scoring controls go through Wizard::Refuse, so the pointer is reset and a
    // refused line edit gets its text selected.
    scoring_->refuse = [this](QWidget* focus, const QString& message) { return Refuse(focus, message); };
    // The Scenarios action is wired only when the program supplies it, and it passes the wizard as
    // the calling dialog.
    if (hooks_.options.openScenarios) scoring_->openScenarios = [this] { hooks_.options.openScenarios(*this); };
    tieBreakers_ = new TieBreakerControls(ctx_.iface, this);
    tieBreakers_->defaultChoice = [this] {
        return DefaultTieBreakerIndex(ctx_.pool.Template.DefaultTieBreaker, run_.roundOffset, tieBreakers_->Count());
    };

    frames_ = new QStackedWidget(this);
    frames_->setObjectName("Frames");
    QWidget* (Wizard::*builders[kPages])() = {&Wizard::BuildPage0, &Wizard::BuildPage1, &Wizard::BuildPage2,
                                              &Wizard::BuildPage3, &Wizard::BuildPage4, &Wizard::BuildPage5,
                                              &Wizard::BuildPage6};
    // As in Setup: the builder is taken out of the array before the call.
    for (int page = 0; page < kPages; ++page) {
        const auto build = builders[page];
        frames_->addWidget((this->*build)());
    }

    help_ = new QPushButton("&Help", this);
    help_->setObjectName("BUT_Help");
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("BUT_Cancel");
    back_ = new QPushButton("< &Back", this);
    back_->setObjectName("BUT_Back");
    next_ = new QPushButton("&Next >", this);
    next_->setObjectName("BUT_Next");
    // Next is the default button, so Enter advances. Both Back and Next stay disabled until
    // loading is done.
    next_->setDefault(true);
    back_->setEnabled(false);
    next_->setEnabled(false);
    // Help on any page opens the same fixed topic; the per-page topics are set separately through
    // ShowPage.
    connect(help_, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Sensative"); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(back_, &QPushButton::clicked, this, &Wizard::Back);
    connect(next_, &QPushButton::clicked, this, &Wizard::Next);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    auto* body = new QHBoxLayout;
    body->addWidget(BuildSteps());
    body->addWidget(frames_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // Loading.
    WizardLoading = true;
    CurrentPage = 0;
    // The pool size before any edit is kept both on the wizard and in run_, which goes to
    // CreateMiniPool and SaveAllInfo.
    PoolSizeAtOpen = run_.poolSizeAtOpen = ctx_.pool.Setup.PoolSize;
    Initialize();
    back_->setEnabled(false);
    next_->setEnabled(true);
    frames_->setCurrentIndex(0);
    ctx_.iface.HelpContextID = kPageTopics[0];
    SetWindowHelpTopic(this, ctx_.iface, kPageTopics[0]);
    ctx_.iface.SetMousePointer(PointerDefault);
    // WizardLoading is lowered only after every control is filled and the first page and its help
    // topic are set. Handlers that read it during Initialize see loading.
    WizardLoading = false;
}

QWidget* Wizard::BuildSteps() {
    auto* panel = new QFrame(this);
    panel->setObjectName("StepPanel");
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(panel);
    stepGrid_ = new QGridLayout;
    stepGrid_->setColumnMinimumWidth(0, 22);
    // The second caption is left empty because Initialize replaces it with the region word plus "
    // Matchups".
    const QString captions[kPages] = {
        "General Information", {},       "Locations & Dates", "Player Information", "Scoring Options",
        "Tie Breakers",        "Finish!"};
    for (int i = 0; i < kPages; ++i) {
        QLabel* step = TextLabel(panel, QString("Step%1").arg(i + 1), captions[i]);
        // TextLabel turns word wrap on; it is turned off again so that each caption stays on a
        // single line in its grid row.
        step->setWordWrap(false);
        steps_[static_cast<std::size_t>(i)] = step;
        stepGrid_->addWidget(step, i, 1);
    }
    stepper_ = MakeLabel(panel, "Stepper");
    stepper_->setPixmap(StepperPicture());
    // Column 0 holds only the arrow, in the row of the current step; ShowPage moves it.
    stepGrid_->addWidget(stepper_, 0, 0);
    column->addLayout(stepGrid_);
    column->addStretch();
    QLabel* wand = MakeLabel(panel, "Wand");
    wand->setPixmap(WandPicture());
    column->addWidget(wand, 0, Qt::AlignHCenter);
    return panel;
}

// Wraps a page's content in a frame named after its index, with an optional wrapped plain-text
// heading above it and stretch below.
QWidget* Wizard::Page(int page, QWidget* content, const QString& text) {
    auto* frame = new QWidget;
    frame->setObjectName(QString("Frame%1").arg(page));
    auto* layout = new QVBoxLayout(frame);
    if (!text.isEmpty()) layout->addWidget(TextLabel(frame, {}, text));
    if (content) layout->addWidget(content);
    layout->addStretch();
    return frame;
}

QWidget* Wizard::BuildPage0() {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    intro_ = TextLabel(w, "LAB_Intro");
    layout->addWidget(intro_);
    layout->addWidget(TextLabel(w, {}, "Let's begin by setting up the basic information about your pool:"));
    auto* form = new QFormLayout;
    layout->addLayout(form);
    general_.Build(w, form, ctx_.iface);
    // Kept for its place; the tournament type is only shown.
    auto* typeList = new QComboBox(w);
    typeList->setObjectName("CB_TourneyType");
    typeList->hide();
    // This group holds the mini pool's type, size and carry-over choice; InitializeMode shows it
    // only in mini mode.
    repickFrame_ = new QGroupBox(w);
    repickFrame_->setObjectName("RepickFrame");
    auto* mini = new QFormLayout(repickFrame_);
    miniPoolType_ = MakeLabel(repickFrame_, "LAB_MiniPoolType");
    miniPoolTeams_ = MakeLabel(repickFrame_, "LAB_MiniPoolTeams", "##");
    carryOver_ = new QCheckBox("Carry Over Player Information", repickFrame_);
    carryOver_->setObjectName("CB_CarryOverPlayers");
    mini->addRow("Pool Type:", miniPoolType_);
    mini->addRow("Pool Size:", miniPoolTeams_);
    mini->addRow(carryOver_);
    layout->addWidget(repickFrame_);
    return Page(0, w);
}

QWidget* Wizard::BuildPage1() {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    notes_ = TextLabel(w, "LAB_Notes");
    matchupWarning_ = TextLabel(w, "LAB_MatchupWarning");
    layout->addWidget(notes_);
    layout->addWidget(matchupWarning_);
    auto* row = new QHBoxLayout;
    row->addWidget(matchups_.BuildRegions(w, ctx_.iface));
    QGroupBox* names = matchups_.BuildRoundNames(w, ctx_.iface);
    names->setObjectName("Frame7");
    row->addWidget(names);
    layout->addLayout(row);
    return Page(1, w);
}

QWidget* Wizard::BuildPage2() {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    locNotes_ = TextLabel(w, "LAB_LocNotes");
    layout->addWidget(locNotes_);
    layout->addWidget(locations_.Build(w, ctx_.iface));
    return Page(2, w);
}

QWidget* Wizard::BuildPage3() {
    return Page(3, players_.Build(nullptr, ctx_.iface),
                "This is where you can customize the information that you keep track of for your players.  You can "
                "define 4 different text fields and 2 different Yes/No checkbox fields for your use.");
}

QWidget* Wizard::BuildPage4() {
    return Page(4, scoring_->Build(nullptr),
                "This is where you specify what scoring combinations you would like to use.  Not sure?  Click on "
                "Examples for" +
                    LF + "help on how each option works.");
}

QWidget* Wizard::BuildPage5() {
    return Page(5, tieBreakers_->Build(nullptr),
                "This is where you can customize the different tie breakers to use if players have the same score "
                "and you want to break the tie.  Choose from the different tie breaker options listed below.  The "
                "ties will be broken in the order that you set them up.");
}

QWidget* Wizard::BuildPage6() {
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    finishMessage_ = TextLabel(w, "LAB_FinishMessage");
    displayNext_ = new QCheckBox(w);
    displayNext_->setObjectName("DisplayNext");
    saveFrame_ = new QGroupBox("Save Mini Pool As:", w);
    saveFrame_->setObjectName("SaveMiniPoolFrame");
    auto* row = new QHBoxLayout(saveFrame_);
    miniPoolFile_ = MakeBox(saveFrame_, "TXT_MiniPoolFile", kPathBoxChars, ctx_.iface);
    MarkPathBox(miniPoolFile_);
    // At least 40 'x' widths wide, so that a typical path shows in full.
    miniPoolFile_->setMinimumWidth(miniPoolFile_->fontMetrics().horizontalAdvance(QString(40, 'x')));
    auto* choose = new QPushButton("...", saveFrame_);
    choose->setObjectName("CB_MiniPoolIO");
    connect(choose, &QPushButton::clicked, this, &Wizard::ChooseMiniPoolFile);
    row->addWidget(miniPoolFile_);
    row->addWidget(choose);
    layout->addWidget(finishMessage_);
    layout->addWidget(displayNext_);
    layout->addWidget(saveFrame_);
    return Page(6, w);
}

// Sets the texts that depend on the region word and the mode, then loads each control from the
// stored setup. ShowPage(0) comes first so that the arrow and the help topic start on the first
// page.
void Wizard::Initialize() {
    const SetupRecord& s = ctx_.pool.Setup;
    const int k = run_.roundOffset;
    const QString word = run_.regionWord.toLower();
    steps_[1]->setText(run_.regionWord + " Matchups");
    locNotes_->setText("This is where you can enter the locations and dates for the " + word +
                       " finals.  This is for your information only.");
    notes_->setText("The " + word + " matchups determine which " + word + "s will meet up in the finals.");

    ShowPage(0);
    InitializeMode();
    general_.Load(ctx_.pool, run_.currentYear);

    const bool setUp = run_.mode == 'S';
    matchupWarning_->setText(setUp ? "This is a VERY IMPORTANT step as it is crucial you have the correct " + word +
                                         "s meeting in the finals."
                                   : "The matchups from your current pool will be copied into your " + MiniPoolKind +
                                         " Pool as they are shown below.");
    finishMessage_->setText(
        setUp ? "Your pool is ready to go!" + LF + LF +
                    "Select the Finish button below to complete the setup process.  The next step is to enter the "
                    "tournament pairings when they become available."
              : "Your " + MiniPoolKind + " Pool is ready to go!" + LF + LF +
                    "Enter a file location below where you would like to save your new " + MiniPoolKind +
                    " Pool and then select the Finish button to complete the process of creating your " + MiniPoolKind +
                    " Pool.");
    for (std::size_t j = 0; j < 4; ++j) {
        const bool secondOfPair = j == 1 || j == 3;
        // Regions are editable only in setup mode, and with round offset 5 the second and fourth
        // boxes are disabled as well. For example, j=1 with k=5 gives false, and j=0 with k=5 in
        // setup mode gives true.
        matchups_.regions[j]->setEnabled(setUp && !(k == 5 && secondOfPair));
    }
    matchups_.SetRegionWord(run_.regionWord, ctx_.pool.Template.TemplateRegionNames);
    matchups_.Load(s, k);
    locations_.Load(s);
    players_.Show(LoadPlayerFieldsForm(s));
    scoring_->Load(s, k);
    InitializeTieBreakers();
}

void Wizard::InitializeMode() {
    const SetupRecord& s = ctx_.pool.Setup;
    const bool setUp = run_.mode == 'S';
    general_.tourneyType->show();
    general_.entryCaption->setVisible(setUp);
    general_.entryStyle->setVisible(setUp);
    repickFrame_->setVisible(!setUp);
    saveFrame_->setVisible(!setUp);
    scoring_->scenarios->setVisible(setUp);
    if (setUp) {
        setWindowTitle("Setup Wizard");
        intro_->setText(
            "The Setup Wizard will walk you through the steps necessary to get your tournament pool up and running.");
        displayNext_->setText("Display the pairings window when done");
        return;
    }
    // MiniPoolPath starts empty, so a cancelled wizard leaves nothing for CreatePoolWithWizard to
    // open.
    MiniPoolPath.clear();
    repickFrame_->setTitle(MiniPoolKind + " Pool Settings");
    setWindowTitle("Create " + MiniPoolKind + " Pool");
    intro_->setText("The " + MiniPoolKind + " Pool wizard will walk you through the steps necessary to create a " +
                    MiniPoolKind + " Pool from your current pool.");
    miniPoolTeams_->setText(MiniPoolTeamsText(run_.roundOffset));
    if (NeedsCustomTournamentNotice(s.TemplateID)) ctx_.iface.ShowMessage(CustomTournamentNotice(MiniPoolKind));
    miniPoolType_->setText(TournamentFamilyText(s.TemplateID));
    displayNext_->setText("Launch the " + MiniPoolKind + " Pool when done");
    // A documents folder given by the hooks overrides the user's documents folder.
    const QString documents = hooks_.documentsFolder.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : hooks_.documentsFolder;
    PutPathInBox(miniPoolFile_, DefaultMiniPoolFile(ctx_.pool.PoolPath, MiniPoolKind, run_.roundOffset, documents));
    // A Repick pool always keeps its players.
    carryOver_->setChecked(run_.isRepickPool || ctx_.settings.CarryOverPlayers == "Y");
    // For a repick pool the box is checked, locked and hidden, so it cannot be unchecked.
    carryOver_->setEnabled(!run_.isRepickPool);
    carryOver_->setVisible(!run_.isRepickPool);
}

void Wizard::InitializeTieBreakers() {
    const SetupRecord& s = ctx_.pool.Setup;
    const int k = run_.roundOffset;
    tieBreakers_->Load(s, AbsoluteRoundNames(s.RoundNames), k);
    // Setup mode selects the stored choices. Mini mode starts from the default choice in the first
    // list and index 0 in the other two.
    if (run_.mode == 'S')
        tieBreakers_->SelectStored(s, k);
    else
        tieBreakers_->Select({tieBreakers_->defaultChoice(), 0, 0});
    tieBreakers_->ApplyEnabled();
}

// Reports the grid row of the arrow, which matches the page shown. The row stays -1 if the arrow
// is not in the grid.
int Wizard::StepperStep() const {
    int row = -1;
    int column = 0;
    int rows = 0;
    int columns = 0;
    stepGrid_->getItemPosition(stepGrid_->indexOf(stepper_), &row, &column, &rows, &columns);
    return row;
}

// Always returns false, so callers can write return Refuse(...). A line edit gets its text
// selected; any other widget just gets focus.
bool Wizard::Refuse(QWidget* focus, const QString& message) {
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.iface.ShowMessage(message);
    if (auto* box = qobject_cast<QLineEdit*>(focus))
        SelectAllText(box);
    else if (focus)
        focus->setFocus();
    return false;
}

void Wizard::ShowPage(int page) {
    frames_->setCurrentIndex(page);
    CurrentPage = page;
    // The arrow moves to the row of the step shown.
    stepGrid_->removeWidget(stepper_);
    stepGrid_->addWidget(stepper_, page, 0);
    ctx_.iface.HelpContextID = kPageTopics[page];
    SetWindowHelpTopic(this, ctx_.iface, kPageTopics[page]);
}

// Validates the page being left and prepares the pages after it. A false result keeps the page
// shown, and every refusal has already told the user why.
bool Wizard::CheckPage(int page) {
    const int k = run_.roundOffset;
    switch (page) {
        case 0:
            if (!IsNumericText(general_.year->text())) return Refuse(general_.year, kYearInvalid);
            // This is only a warning: a mini pool that is not a repick and keeps the current
            // pool's name still passes.
            if (run_.mode == 'M' && !run_.isRepickPool &&
                RightTrimmed(general_.tourneyName->text()) == RightTrimmed(ctx_.pool.Setup.TourneyName.Text()))
                ctx_.iface.ShowMessage("You should use a different name than your current pool to avoid confusion.");
            // Back becomes usable once the first page has been passed.
            back_->setEnabled(true);
            return true;
        case 1: {
            const int bad = FirstNonNumeric(Texts(matchups_.multipliers));
            if (bad >= 0)
                return Refuse(matchups_.multipliers[static_cast<std::size_t>(bad)], kSeedMultiplierMustBeNumeric);
            // The region names typed here become the captions on the Locations page before it is
            // shown.
            locations_.SetRegionCaptions(matchups_.RegionTexts());
            return true;
        }
        case 2:
            // Players carried over keep the fields they were entered with.
            if (run_.mode == 'M') players_.SetEnabled(!carryOver_->isChecked());
            return true;
        case 3:
            // In mini mode the scoring page's round captions follow the round names typed on page
            // 1, for example "Elite Eight" becomes "Elite Eight:".
            if (run_.mode == 'M') {
                std::array<QString, 6> captions;
                for (std::size_t i = 0; i < 6; ++i) captions[i] = RightTrimmed(matchups_.roundNames[i]->text()) + ":";
                scoring_->SetRoundCaptions(captions);
            }
            if (PlayerIdMissing(players_.Form(ctx_.pool.Setup))) return Refuse(players_.playerId, kPlayerIdRequired);
            return true;
        case 4:
            if (!scoring_->Validate()) return false;
            // The tie-breaker lists are rebuilt from the round names typed on page 1 before the
            // tie-breaker page is shown.
            tieBreakers_->Refill(AbsoluteRoundNames(Texts(matchups_.roundNames), k), k);
            return true;
        case 5: {
            if (!tieBreakers_->Validate([this](QWidget* focus, const QString& m) { return Refuse(focus, m); }))
                return false;
            // Next reads Finish while the last page is shown; Back from that page restores "&Next
            // >".
            next_->setText("Finish");
            // The check box starts from the saved setting for this mode: pairings display in setup
            // mode, launching the new pool in mini mode.
            const QString& wanted = run_.mode == 'S' ? ctx_.settings.DisplayPairings : ctx_.settings.LaunchMiniPool;
            displayNext_->setChecked(wanted == "Y");
            return true;
        }
        default:
            return true;
    }
}

void Wizard::Next() {
    ctx_.iface.HelpContextID = kPageTopics[CurrentPage];
    // From the last page Next finishes instead of checking. Otherwise the page must pass
    // CheckPage; its step is then struck out and the next page shown. For example, leaving page 2
    // strikes out "Locations & Dates" and shows page 3.
    if (CurrentPage >= kPages - 1) {
        Finish();
        return;
    }
    if (!CheckPage(CurrentPage)) return;
    QFont struck = steps_[static_cast<std::size_t>(CurrentPage)]->font();
    struck.setStrikeOut(true);
    steps_[static_cast<std::size_t>(CurrentPage)]->setFont(struck);
    ShowPage(CurrentPage + 1);
}

void Wizard::Back() {
    // Going back, only pages 1 and 4 are validated, page 6 restores the Next caption, and page 0
    // does nothing.
    if (CurrentPage == 1) {
        const int bad = FirstNonNumeric(Texts(matchups_.multipliers));
        if (bad >= 0) {
            Refuse(matchups_.multipliers[static_cast<std::size_t>(bad)], kSeedMultiplierMustBeNumeric);
            return;
        }
    } else if (CurrentPage == 4) {
        if (!scoring_->Validate()) return;
    } else if (CurrentPage == 6) {
        next_->setText("&Next >");
    } else if (CurrentPage <= 0) {
        return;
    }
    const int page = CurrentPage - 1;
    // The step of the page returned to loses its strike-out, undoing what Next did when it left
    // that page.
    QFont plain = steps_[static_cast<std::size_t>(page)]->font();
    plain.setStrikeOut(false);
    steps_[static_cast<std::size_t>(page)]->setFont(plain);
    ShowPage(page);
    // Back is disabled again on reaching the first page.
    back_->setEnabled(page > 0);
}

// Collects every page's controls into one form for SaveAllInfo or CreateMiniPool. Choices a list
// leaves unset fall back to the stored setup through IndexOr and the stored seed scoring method.
WizardForm Wizard::Form() const {
    const SetupRecord& s = ctx_.pool.Setup;
    WizardForm f;
    f.general = general_.Form();
    f.regions = matchups_.RegionTexts();
    f.roundNames = Texts(matchups_.roundNames);
    f.multipliers = Texts(matchups_.multipliers);
    f.locations = Texts(locations_.locations);
    f.dates = Texts(locations_.dates);
    f.players = players_.Form(s);
    f.scoring = scoring_->Form(s.SeedScoringMethod);
    // The round points being edited come from the shared files state, not from a control on this
    // dialog.
    f.workingPoints = ctx_.files.RoundPointsEdit;
    f.breakTies = tieBreakers_->breakTies->isChecked();
    f.tieBreakTiming = IndexOr(tieBreakers_->breakType, s.TieBreakTiming);
    f.tieBreakers = tieBreakers_->Indexes();
    f.seedSource = scoring_->seedSource;
    f.carryOverPlayers = carryOver_->isChecked();
    return f;
}

QString Wizard::MiniPoolFilePath() const {
    // A name without a folder goes beside the proposed file, not into the program's own folder.
    const QString typed = RightTrimmed(miniPoolFile_->text());
    // Blank or absolute text is returned as typed. For example, "Repick.kv" with a proposed file
    // in folder D becomes D/Repick.kv.
    if (typed.trimmed().isEmpty() || !QFileInfo(typed).isRelative()) return typed;
    const QString documents = hooks_.documentsFolder.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : hooks_.documentsFolder;
    const QString proposed = DefaultMiniPoolFile(ctx_.pool.PoolPath, MiniPoolKind, run_.roundOffset, documents);
    return QFileInfo(proposed).dir().filePath(typed);
}

// In mini mode a new pool file is created and the open pool is left as it was. In setup mode the
// form is saved into the open pool and the main window is refreshed through the option hooks.
void Wizard::Finish() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (run_.mode == 'M') {
        const QString path = MiniPoolFilePath();
        // On failure the path text is selected, MiniPoolPath is cleared and the dialog stays open
        // for another try.
        if (!CreateMiniPool(ctx_, Form(), run_, path)) {
            SelectAllText(miniPoolFile_);
            MiniPoolPath.clear();
            ctx_.iface.SetMousePointer(PointerDefault);
            return;
        }
        ctx_.settings.CarryOverPlayers = carryOver_->isChecked() ? "Y" : "N";
        ctx_.settings.LaunchMiniPool = displayNext_->isChecked() ? "Y" : "N";
        // "NOLAUNCH" tells CreatePoolWithWizard that the pool was created but should not be
        // opened.
        MiniPoolPath = displayNext_->isChecked() ? path : QStringLiteral("NOLAUNCH");
        accept();
        return;
    }
    SaveAllInfo(ctx_.pool, Form(), run_, ctx_.iface);
    const OptionsHooks& h = hooks_.options;
    if (h.setMainCaption) h.setMainCaption();
    if (h.setChampionCaption) h.setChampionCaption();
    const bool wanted = TieBreakerBoxWanted(ctx_.pool.Setup);
    if (h.tieBreakerBoxShown && h.showTieBreakerBox && h.tieBreakerBoxShown() != wanted) h.showTieBreakerBox(wanted);
    ctx_.settings.DisplayPairings = displayNext_->isChecked() ? "Y" : "N";
    PairingsWanted = displayNext_->isChecked();
    // When pairings will follow, the hourglass is left on; CreatePoolWithWizard resets it after
    // the pairings window.
    if (!PairingsWanted) ctx_.iface.SetMousePointer(PointerDefault);
    accept();
}

void Wizard::ChooseMiniPoolFile() {
    ctx_.iface.SetMousePointer(PointerDefault);
    const QString current = MiniPoolFilePath();
    QString chosen =
        ctx_.iface.ShowSaveDialog(this, "Pool Files (*.kv)|*.kv|All Files (*.*)|*.*",
                                  "Save " + MiniPoolKind + " Pool As", QFileInfo(current).absolutePath(), 0);
    if (!chosen.isEmpty()) {
        // A chosen name without an extension gets ".kv" appended, for example "Repick" becomes
        // "Repick.kv".
        if (QFileInfo(chosen).suffix().isEmpty()) chosen += ".kv";
        PutPathInBox(miniPoolFile_, chosen);
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Opens the wizard in setup mode or mini mode, then acts on its result: it opens or announces a
// new mini pool, or shows the pairings when asked.
void CreatePoolWithWizard(AppContext& ctx, char wizardMode, bool isRepickPool, const WizardHooks& hooks,
                          QWidget* parent) {
    const bool mini = wizardMode == 'M';
    // Setup mode keeps the offset from the pool size, while mini mode takes it from
    // CheckMiniPoolStart.
    int roundOffset = kv::RoundOffset(ctx.pool.Setup.PoolSize);
    if (mini) {
        // A repick pool copies players, so it is refused before any other check when there are
        // none.
        if (isRepickPool && ctx.pool.Players.PlayerCount == 0) {
            ctx.iface.ShowMessage("There are no players.");
            return;
        }
        const MiniPoolStart start = CheckMiniPoolStart(ctx.pool, isRepickPool);
        if (!start.Allowed()) {
            ctx.iface.ShowMessage(start.refusal);
            return;
        }
        roundOffset = start.roundOffset;
    }
    ctx.iface.SetMousePointer(PointerHourglass);
    Wizard wizard(ctx, mini ? 'M' : 'S', mini && isRepickPool, roundOffset, hooks, parent);
    if (hooks.showModal)
        hooks.showModal(&wizard);
    else
        wizard.exec();
    // MiniPoolPath is empty after a cancel or a failed creation, and then nothing happens.
    // "NOLAUNCH" only confirms the creation, and any other path is opened through openWizardPool
    // when that hook exists.
    if (mini && !wizard.MiniPoolPath.trimmed().isEmpty()) {
        if (wizard.MiniPoolPath == "NOLAUNCH") {
            ctx.iface.SetMousePointer(PointerDefault);
            ctx.iface.ShowMessage("Your " + wizard.MiniPoolKind + " Pool was created.");
        } else if (hooks.openWizardPool) {
            hooks.openWizardPool(wizard.MiniPoolPath);
        }
        return;
    }
    // Pairings are shown only in setup mode, when Finish asked for them and the hook exists.
    if (!mini && wizard.PairingsWanted && hooks.showPairings) hooks.showPairings();
    ctx.iface.SetMousePointer(PointerDefault);
}

}  // namespace kv
