/*
 * Runs the Tournament Pairings window, which edits copy_, a working copy of the pool's pairings,
 * one region page at a time. Sixteen rows of seed, team, short name and record boxes, plus two
 * play-in rows, show one region's slots. Changing region writes the shown page back into copy_,
 * checks bye pairs and duplicate short names, then fills the rows from the new region. Text edits
 * set ctx_.PairingsEdited, and the flags loading_, switching_ and playInRowFlag_ tell the change
 * handlers which changes the code made itself. Ok saves the page and hands copy_ and the options
 * to StorePairings, whose answer closes the window or keeps it open.
 */
#include "setup/ui/Pairings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/BracketState.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"
#include "core/ui/TextBoxes.h"
#include "setup/ByeSlots.h"
#include "setup/PairingsRules.h"
#include "setup/PlayInControls.h"
#include "setup/TeamList.h"

namespace kv {

namespace {

// Builds object names such as "Round1_Seed(3)" for row 3; IsDigitBox matches these names by their
// prefix up to the opening parenthesis.
QString Indexed(const char* name, int row) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

// Digit boxes take at most maxBytes characters, and the validator accepts only 0-9; they are also
// passed to GiveBoxVoice. Other boxes are limited by RestrictToField with the same maxBytes.
QLineEdit* TextBox(QWidget* parent, const QString& name, int maxBytes, bool digitsOnly, Interface& iface) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Its text is selected when the focus enters it, by Tab or by a click, once the click is done.
    SelectTextOnFocus(box);
    if (digitsOnly) {
        box->setMaxLength(maxBytes);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
        GiveBoxVoice(box, iface);
    } else {
        RestrictToField(box, maxBytes, iface);
    }
    return box;
}

// Goes by object name, so it matches the seed and record boxes of every row, the play-in rows'
// record boxes included. It does not match the play-in seed labels, whose names have no
// parenthesis.
bool IsDigitBox(const QObject* o) {
    const QString n = o->objectName();
    return n.startsWith("Round1_Seed(") || n.startsWith("Round1_Wins(") || n.startsWith("Round1_Losses(") ||
           n.startsWith("Round1_Ties(");
}

}  // namespace

// Builds the widgets, then Load fills them from the pool. An empty download leaves the download
// button hidden, because Load shows it only when download_ is set.
Pairings::Pairings(AppContext& ctx, PairingsBoardHooks hooks, std::function<void(Pairings&)> download, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)), download_(std::move(download)) {
    setObjectName("Pairings");
    setWindowTitle("Tournament Pairings");
    SetWindowHelpTopic(this, ctx.iface, help::Pairings);
    BuildControls();
    Load();
}

void Pairings::BuildControls() {
    RegionFrame = new QGroupBox(this);
    RegionFrame->setObjectName("RegionFrame");
    auto* regionLayout = new QVBoxLayout(RegionFrame);
    // Button k selects region k + 1; regions are numbered 1 to 4 throughout.
    for (int k = 0; k < 4; ++k) {
        regionButtons_[k] = new QRadioButton(RegionFrame);
        regionButtons_[k]->setObjectName(QString("But_Region%1").arg(k + 1));
        regionLayout->addWidget(regionButtons_[k]);
        connect(regionButtons_[k], &QRadioButton::clicked, this, [this, k] { SelectRegion(k + 1); });
    }
    regionLayout->addStretch();

    SelectTeamsFromList = new QCheckBox("&Select from Team List", this);
    SelectTeamsFromList->setObjectName("SelectTeamsFromList");
    Use_Team_Records = new QCheckBox("&Use team records", this);
    Use_Team_Records->setObjectName("Use_Team_Records");
    Use_Ties = new QCheckBox("Include &Ties", this);
    Use_Ties->setObjectName("Use_Ties");

    auto* rowsBox = new QWidget(this);
    auto* grid = new QGridLayout(rowsBox);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel("Seed", rowsBox), 0, 0);
    grid->addWidget(new QLabel("Team", rowsBox), 0, 1);
    LabelFor6465andByes = new QLabel("Bye", rowsBox);
    LabelFor6465andByes->setObjectName("LabelFor6465andByes");
    LabelFor6465andByes->hide();
    grid->addWidget(LabelFor6465andByes, 0, 2);
    grid->addWidget(new QLabel("Short", rowsBox), 0, 3);
    LAB_Records = new QLabel("Records (W-L-T)", rowsBox);
    LAB_Records->setObjectName("LAB_Records");
    grid->addWidget(LAB_Records, 0, 4, 1, 5);

    Line6465H = new QFrame(rowsBox);
    Line6465H->setObjectName("Line6465H");
    Line6465H->setFrameShape(QFrame::HLine);
    Line6465V = new QFrame(rowsBox);
    Line6465V->setObjectName("Line6465V");
    Line6465V->setFrameShape(QFrame::VLine);

    // Rows 0-15 sit on grid rows 1-16. Rows 16 and 17 are the play-in rows and sit on grid rows 18
    // and 19, which leaves grid row 17 for Line6465H. For example, r = 15 goes to grid row 16 and
    // r = 16 to grid row 18.
    for (int r = 0; r < 18; ++r) {
        Row& row = rows_[r];
        const int gridRow = r < 16 ? r + 1 : r + 2;
        // Only the sixteen slot rows get a seed box and a bye box. For the play-in rows seed and
        // bye stay null, which is why later loops test them or stop at 16.
        if (r < 16) {
            row.seed = TextBox(rowsBox, Indexed("Round1_Seed", r), 2, true, ctx_.iface);
            row.seed->setMaximumWidth(36);
            grid->addWidget(row.seed, gridRow, 0);
            row.bye = new QCheckBox(rowsBox);
            row.bye->setObjectName(Indexed("ByeBox", r));
            grid->addWidget(row.bye, gridRow, 2);
            connect(row.bye, &QCheckBox::clicked, this, [this, r] { ByeClicked(r); });
        } else {
            row.seedLabel = new QLabel(r == kPlayInRow64 ? "64" : "65", rowsBox);
            row.seedLabel->setObjectName(r == kPlayInRow64 ? "Round1_Seed64" : "Round1_Seed65");
            grid->addWidget(row.seedLabel, gridRow, 0);
        }
        row.team = TextBox(rowsBox, Indexed("Round1_Team", r), 19, false, ctx_.iface);
        row.team->setMinimumWidth(160);
        row.shortName = TextBox(rowsBox, Indexed("TXT_ShortName", r), 3, false, ctx_.iface);
        row.shortName->setMaximumWidth(48);
        row.wins = TextBox(rowsBox, Indexed("Round1_Wins", r), 2, true, ctx_.iface);
        row.losses = TextBox(rowsBox, Indexed("Round1_Losses", r), 2, true, ctx_.iface);
        row.ties = TextBox(rowsBox, Indexed("Round1_Ties", r), 2, true, ctx_.iface);
        for (QLineEdit* b : {row.wins, row.losses, row.ties}) b->setMaximumWidth(36);
        row.dash1 = new QLabel("-", rowsBox);
        row.dash2 = new QLabel("-", rowsBox);
        grid->addWidget(row.team, gridRow, 1);
        grid->addWidget(row.shortName, gridRow, 3);
        grid->addWidget(row.wins, gridRow, 4);
        grid->addWidget(row.dash1, gridRow, 5);
        grid->addWidget(row.losses, gridRow, 6);
        grid->addWidget(row.dash2, gridRow, 7);
        grid->addWidget(row.ties, gridRow, 8);
        // The window filters focus and key events of every box to drive the team list, the digit
        // beeps and the auto-advance; the null seed of a play-in row is skipped.
        for (QLineEdit* b : {row.seed, row.team, row.shortName, row.wins, row.losses, row.ties}) {
            if (b) b->installEventFilter(this);
        }
        connect(row.team, &QLineEdit::textChanged, this, [this, r] { TeamChanged(r); });
        connect(row.shortName, &QLineEdit::textChanged, this, [this, r] { ShortNameChanged(r); });
        connect(row.wins, &QLineEdit::textChanged, this, [this, r] { WinsChanged(r); });
        connect(row.losses, &QLineEdit::textChanged, this, [this, r] { LossesChanged(r); });
        connect(row.ties, &QLineEdit::textChanged, this, [this, r] { TiesChanged(r); });
        if (row.seed) connect(row.seed, &QLineEdit::textChanged, this, [this, r] { SeedChanged(r); });
    }
    Use65Teams = new QCheckBox("65 Teams", rowsBox);
    Use65Teams->setObjectName("Use65Teams");
    Use65Teams->installEventFilter(this);
    // The check box sits beside the play-in slot row of the page, and the vertical line runs down
    // from the row below it.
    grid->addWidget(Use65Teams, 1 + kPlayInSlotRow, 9);
    grid->addWidget(Line6465H, 17, 0, 1, 10);
    grid->addWidget(Line6465V, 1 + kPlayInSlotRow + 1, 9, 16, 1, Qt::AlignLeft);
    Game6465Results = new QComboBox(rowsBox);
    Game6465Results->setObjectName("Game6465Results");
    Game6465Results->addItems({"Not Played Yet", "#64 Seed Won", "#65 Seed Won"});
    grid->addWidget(Game6465Results, 18, 9, 2, 1);
    // The widgets SetupPlayInControls hides together when the play-in section is not shown.
    playInSection_ = {Line6465H, Game6465Results};
    for (int r : {kPlayInRow64, kPlayInRow65}) {
        const Row& row = rows_[r];
        playInSection_ << row.seedLabel << row.team << row.shortName << row.wins << row.losses << row.ties
                       << row.dash1 << row.dash2;
    }
    connect(Use65Teams, &QCheckBox::clicked, this, &Pairings::Use65Clicked);
    connect(Game6465Results, &QComboBox::currentIndexChanged, this, &Pairings::PlayInResultChosen);

    // The list is not in any layout: TeamBoxFocused moves it beside the focused team box and
    // raises it over the rows.
    TeamList = new QListWidget(this);
    TeamList->setObjectName("TeamList");
    TeamList->hide();
    TeamList->installEventFilter(this);
    connect(TeamList, &QListWidget::itemDoubleClicked, this, [this] { TakeListEntry(); });

    BUT_Download = new QPushButton("&Download from the Web...", this);
    BUT_Download->setObjectName("BUT_Download");
    BUT_Download->hide();
    connect(BUT_Download, &QPushButton::clicked, this, [this] {
        if (download_) download_(*this);
    });
    // None of the buttons is an auto default, so Enter in a box presses no button.
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("BUT_Ok");
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("But_Cancel");
    cancel->setAutoDefault(false);
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("Help");
    help->setAutoDefault(false);
    BUT_Download->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &Pairings::Ok);
    connect(cancel, &QPushButton::clicked, this, &Pairings::Cancel);
    connect(help, &QPushButton::clicked, this, [this] {
        ctx_.iface.HelpContextID = help::Pairings;
        ctx_.iface.ShowHelp("Sensative");
    });
    // Clicks made while Load runs do not count as edits; the record boxes are shown or hidden
    // either way.
    connect(Use_Team_Records, &QCheckBox::clicked, this, [this] {
        if (!loading_) MarkEdited();
        ApplyRecordOptions();
    });
    connect(Use_Ties, &QCheckBox::clicked, this, [this] {
        if (!loading_) MarkEdited();
        ApplyTiesOption();
    });
    // Unticking also hides an open list. Ticking only allows the list to show on the next team box
    // focus.
    connect(SelectTeamsFromList, &QCheckBox::clicked, this, [this](bool on) {
        if (!loading_) MarkEdited();
        teamListInUse_ = on;
        if (!on) TeamList->hide();
    });

    auto* side = new QVBoxLayout;
    side->addWidget(RegionFrame);
    side->addWidget(SelectTeamsFromList);
    side->addWidget(Use_Team_Records);
    side->addWidget(Use_Ties);
    side->addStretch();
    for (QPushButton* b : {BUT_Download, ok, cancel, help}) side->addWidget(b);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(rowsBox, 1);
    layout->addLayout(side);
}

// loading_ stays set for the whole fill, so the change handlers and SelectRegion do not treat the
// filled texts as typing or save a stale page.
void Pairings::Load() {
    loading_ = true;
    ctx_.PairingsEdited = false;
    currentRow_ = -1;
    const SetupRecord& setup = ctx_.pool.Setup;
    const TemplateRecord& t = ctx_.pool.Template;
    RegionFrame->setTitle(RegionWord(setup.TemplateID) + ":");

    bool listUsable = false;
    // The check box shows only when the template names a team list file and LoadTeamList returns
    // it. Otherwise teamList_ keeps what it held, and teamListInUse_ is false.
    if (!t.TeamListFile.trimmed().isEmpty()) {
        if (auto list = LoadTeamList(ctx_.iface, TeamListFolder(), t.TeamListFile.trimmed())) {
            teamList_ = *list;
            listUsable = true;
        }
    }
    TeamList->clear();
    TeamList->addItems(teamList_);
    SelectTeamsFromList->setVisible(listUsable);
    teamListInUse_ = listUsable && setup.SelectTeamsFromList.IsY();
    SelectTeamsFromList->setChecked(teamListInUse_);
    BUT_Download->setVisible(download_ && t.PairingsDownload.trimmed() == "Y");

    // Rows must be hidden for the pool size before ApplyRecordOptions runs, since that method
    // judges each row by whether its team box is hidden. The bye column must also be set before
    // SetupPlayInControls reads SlotRowIsBye.
    SetupRowsForPoolSize();
    SetupByeColumn();
    copy_ = PairingsWorkingCopy::FromPairings(ctx_.pool.Pairings);
    for (int k = 0; k < 4; ++k) regionButtons_[k]->setText(EscapeAmpersands(RightTrimmed(setup.RegionNames[k].Text())));
    Use_Team_Records->setChecked(!setup.UseTeamRecords.Is("N"));
    Use_Ties->setChecked(!setup.IncludeTies.Is("N"));
    ApplyRecordOptions();
    ApplyTiesOption();
    SetupPlayInControls();
    // SelectRegion runs with loading_ set, so it only shows page 1 and saves nothing from
    // currentPage_.
    regionButtons_[0]->setChecked(true);
    SelectRegion(1);
    loading_ = false;
    teamChanged_ = false;

    // Once picks or results exist, the organiser is warned, and byesMayChange_ is passed on to
    // StorePairings with the stored state.
    byesMayChange_ = !PicksOrResultsRecorded(ctx_.pool);
    if (!byesMayChange_) {
        ctx_.iface.ShowMessage(
            "You are about to edit the pairings information although you already have recorded game results and/or "
            "have player/default picks entered into the pool.\n\nYou can modify the team information, however, you "
            "should not switch any of the teams/byes that are playing or this will cause your pool file to be "
            "corrupt.");
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Reloads copy_ and the region names from the pool records after something was loaded into them.
// The team list and the record options are left unchanged, and the page stays the same, or page 1
// when no page has been shown yet.
void Pairings::RefreshFromRecords() {
    loading_ = true;
    ctx_.PairingsEdited = false;
    currentRow_ = -1;
    copy_ = PairingsWorkingCopy::FromPairings(ctx_.pool.Pairings);
    for (int k = 0; k < 4; ++k)
        regionButtons_[k]->setText(EscapeAmpersands(RightTrimmed(ctx_.pool.Setup.RegionNames[k].Text())));
    SetupPlayInControls();
    ShowRegionPage(currentPage_ < 1 ? 1 : currentPage_);
    rows_[0].seed->setFocus();
    loading_ = false;
}

// Rows the pool size does not use are hidden box by box, bye box included. A pool of size 2 also
// hides region buttons 2 and 4.
void Pairings::SetupRowsForPoolSize() {
    const int size = ctx_.pool.Setup.PoolSize;
    for (int r = 0; r < 16; ++r) {
        const bool used = RowUsed(size, r);
        const Row& row = rows_[r];
        for (QWidget* w : std::initializer_list<QWidget*>{row.seed, row.team, row.shortName, row.wins, row.losses,
                                                          row.ties, row.dash1, row.dash2, row.bye}) {
            w->setHidden(!used);
        }
    }
    const bool two = size == 2;
    regionButtons_[1]->setHidden(two);
    regionButtons_[3]->setHidden(two);
}

// The bye column shows only when ExpectedByes for the pool and tourney sizes is above zero. The
// label is never hidden here, because SetupPlayInControls may show it with its own heading.
void Pairings::SetupByeColumn() {
    const SetupRecord& s = ctx_.pool.Setup;
    byeBoxesShown_ = ExpectedByes(s.PoolSize, s.TourneySize) > 0;
    for (int r = 0; r < 16; ++r) rows_[r].bye->setVisible(byeBoxesShown_ && RowUsed(s.PoolSize, r));
    if (byeBoxesShown_) {
        LabelFor6465andByes->setText("Bye");
        LabelFor6465andByes->show();
    }
}

// The helper returns the whole play-in setup; rows is optional and is applied only when present.
// When the section is not shown, its widgets, the check box and both lines are hidden.
void Pairings::SetupPlayInControls() {
    const PlayInSetup setup = kv::SetupPlayInControls(ctx_.pool, TiesUsed(), SlotRowIsBye());
    playInRegion_ = setup.playInRegion;
    Use65Teams->setChecked(setup.use65Ticked);
    if (setup.rows) ApplyPlayInRows(*setup.rows);
    Game6465Results->setCurrentIndex(setup.resultIndex);
    SetRowTexts(kPlayInRow64, setup.team64);
    SetRowTexts(kPlayInRow65, setup.team65);
    if (!setup.sectionShown) {
        for (QWidget* w : playInSection_) w->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{Use65Teams, Line6465H, Line6465V}) w->hide();
    }
    if (!setup.heading.isEmpty()) {
        LabelFor6465andByes->setText(setup.heading);
        LabelFor6465andByes->show();
    }
}

void Pairings::SetRowTexts(int r, const PlayInTeamTexts& t) {
    const Row& row = rows_[r];
    row.team->setText(t.Name);
    row.shortName->setText(t.ShortName);
    row.wins->setText(t.Wins);
    row.losses->setText(t.Losses);
    row.ties->setText(t.Ties);
}

// Returns the texts in the same order SetRowTexts writes them: name, short name, wins, losses,
// ties.
PlayInTeamTexts Pairings::PlayInRowTexts(int r) const {
    const Row& row = rows_[r];
    return {row.team->text(), row.shortName->text(), row.wins->text(), row.losses->text(), row.ties->text()};
}

bool Pairings::PageHoldsPlayIn() const { return kv::PageHoldsPlayIn(playInRegion_, currentPage_); }

// False whenever the bye column is hidden, whatever the hidden box holds.
bool Pairings::SlotRowIsBye() const { return byeBoxesShown_ && rows_[kPlayInSlotRow].bye->isChecked(); }

void Pairings::MarkEdited() { ctx_.PairingsEdited = true; }

bool Pairings::RecordsShown() const { return Use_Team_Records->isChecked(); }
bool Pairings::TiesUsed() const { return Use_Ties->isChecked(); }

// Out-of-range regions are ignored. switching_ stays set while the rows are refilled, so
// ByeClicked, Use65Clicked and TeamChanged leave the fill alone. The checks run on the page being
// left, before its rows are replaced.
void Pairings::SelectRegion(int region) {
    if (region < 1 || region > 4) return;
    if (!regionButtons_[region - 1]->isChecked()) regionButtons_[region - 1]->setChecked(true);
    switching_ = true;
    if (!loading_ && currentPage_ >= 1) {
        SaveRegionPage();
        CheckByePairs();
        CheckDuplicateShortNames();
    }
    ShowRegionPage(region);
    if (!loading_) rows_[0].seed->setFocus();
    SelectListEntry(rows_[0].team->text());
    switching_ = false;
}

// With first slot f from RegionFirstSlot, row r writes copy_.Slots[f + r - 1]; for example, row 0
// writes index f - 1. On the play-in page only the slot row's seed is saved, because its other
// boxes show the play-in winner. The play-in teams reach Store as team64 and team65 instead.
void Pairings::SaveRegionPage() {
    if (loading_ || currentPage_ < 1) return;
    const int first = RegionFirstSlot(currentPage_);
    for (int r = 0; r < 16; ++r) {
        PairingsRow& slot = copy_.Slots[first + r - 1];
        const Row& row = rows_[r];
        slot.Seed = row.seed->text();
        if (r == kPlayInSlotRow && PageHoldsPlayIn()) continue;
        slot.Team = row.team->text();
        slot.Wins = row.wins->text();
        slot.Losses = row.losses->text();
        slot.Ties = row.ties->text();
        slot.ShortName = row.shortName->text();
    }
}

// Uses the same slot mapping as SaveRegionPage and right-trims every text. On the play-in page the
// slot row's team texts are left for SetPlayInState to fill.
void Pairings::ShowRegionPage(int page) {
    currentPage_ = page;
    const int first = RegionFirstSlot(page);
    for (int r = 0; r < 16; ++r) {
        const PairingsRow& slot = copy_.Slots[first + r - 1];
        rows_[r].seed->setText(RightTrimmed(slot.Seed));
        if (r == kPlayInSlotRow && PageHoldsPlayIn()) continue;
        SetRowTexts(r, {RightTrimmed(slot.Team), RightTrimmed(slot.ShortName), RightTrimmed(slot.Wins),
                        RightTrimmed(slot.Losses), RightTrimmed(slot.Ties)});
    }
    // The BYE boxes first, so that the play-in slot's row keeps the state the play-in game gives it.
    SetByeBoxes();
    SetPlayInState();
}

// A row counts as a bye only when its trimmed team text is exactly "BYE". The team box of a bye
// row is disabled so the name cannot be typed over.
void Pairings::SetByeBoxes() {
    if (!byeBoxesShown_) return;
    for (int r = 0; r < 16; ++r) {
        const bool bye = RightTrimmed(rows_[r].team->text()) == "BYE";
        rows_[r].bye->setChecked(bye);
        rows_[r].team->setEnabled(!bye);
    }
}

// Each part of the computed state is optional; an unset part leaves its control as it is.
void Pairings::SetPlayInState() {
    const PlayInPageState state = PlayInPageStateOf(playInRegion_, currentPage_, TiesUsed(), SlotRowIsBye());
    Use65Teams->setEnabled(state.use65Enabled);
    if (state.rows) ApplyPlayInRows(*state.rows);
    if (state.use65Ticked) Use65Teams->setChecked(*state.use65Ticked);
    if (state.slotRowShowsWinner) ShowPlayInWinner();
}

// An unset entry in enabled.boxes leaves that box's enabled state untouched. Both play-in rows
// always get the same state.
void Pairings::ApplyPlayInRows(const PlayInRowState& state) {
    const auto apply = [](const Row& row, const RowBoxesEnabled& enabled) {
        const std::array<QLineEdit*, 5> boxes{row.team, row.shortName, row.wins, row.losses, row.ties};
        for (std::size_t k = 0; k < boxes.size(); ++k)
            if (enabled.boxes[k]) boxes[k]->setEnabled(*enabled.boxes[k]);
    };
    apply(rows_[kPlayInRow64], state.playInRows);
    apply(rows_[kPlayInRow65], state.playInRows);
    Game6465Results->setEnabled(state.results);
    apply(rows_[kPlayInSlotRow], state.slotRow);
}

// playInRowFlag_ is raised while the winner is written, so TeamChanged marks the window edited for
// these writes whenever it is neither loading nor switching.
void Pairings::ShowPlayInWinner() {
    playInRowFlag_ = true;
    SetRowTexts(kPlayInSlotRow, kv::ShowPlayInWinner(Game6465Results->currentIndex(), PlayInRowTexts(kPlayInRow64),
                                                     PlayInRowTexts(kPlayInRow65)));
    playInRowFlag_ = false;
}

// A row's record boxes show only when records are on and the row itself is shown, judged by its
// team box. Ties can be chosen only with records on. The list is narrower when the record columns
// take up room.
void Pairings::ApplyRecordOptions() {
    const bool on = RecordsShown();
    for (const Row& row : rows_) {
        const bool rowShown = !row.team->isHidden();
        for (QWidget* w : std::initializer_list<QWidget*>{row.wins, row.losses, row.dash1}) w->setVisible(on && rowShown);
    }
    LAB_Records->setVisible(on);
    Use_Ties->setEnabled(on);
    ApplyTiesOption();
    if (TeamList) TeamList->setFixedWidth(on ? 200 : 260);
}

// Ties boxes and the second dash show only with records and ties both on. With the play-in open
// and ties on, the play-in rows take ties while the slot row, which shows the winner, does not.
// Without ties, a play-in row's ties box is enabled exactly when its losses box is.
void Pairings::ApplyTiesOption() {
    const bool ties = TiesUsed();
    const bool shown = RecordsShown() && ties;
    for (const Row& row : rows_) {
        const bool rowShown = !row.team->isHidden();
        row.ties->setVisible(shown && rowShown);
        row.dash2->setVisible(shown && rowShown);
    }
    LAB_Records->setText(ties ? "Records (W-L-T)" : "Records (W-L)");
    for (int r = 0; r < 16; ++r) rows_[r].ties->setEnabled(ties);
    const bool playInOpen = Use65Teams->isChecked() && Use65Teams->isEnabled() && PageHoldsPlayIn();
    if (ties && playInOpen) {
        rows_[kPlayInRow64].ties->setEnabled(true);
        rows_[kPlayInRow65].ties->setEnabled(true);
        rows_[kPlayInSlotRow].ties->setEnabled(false);
    } else if (!ties) {
        for (int r : {kPlayInRow64, kPlayInRow65}) rows_[r].ties->setEnabled(rows_[r].losses->isEnabled());
    }
}

// All 18 team texts are passed, the play-in rows included, with the pool size to decide which rows
// count.
void Pairings::CheckByePairs() {
    std::array<QString, 18> teams;
    for (int r = 0; r < 18; ++r) teams[r] = rows_[r].team->text();
    kv::CheckByePairs(ctx_.iface, teams, ctx_.pool.Setup.PoolSize);
}

// Only enabled, shown boxes are passed; the rest stay nullopt so the check can skip them. copy_
// and currentPage_ let it compare against the other regions.
void Pairings::CheckDuplicateShortNames() {
    std::array<std::optional<QString>, 18> boxes;
    for (int r = 0; r < 18; ++r) {
        const QLineEdit* box = rows_[r].shortName;
        if (box->isEnabled() && !box->isHidden()) boxes[r] = box->text();
    }
    kv::CheckDuplicateShortNames(ctx_.iface, boxes, copy_, currentPage_);
}

// Seeds have two digits at most, so a second digit moves on: typing 1 then 2 puts the focus in the
// team box.
void Pairings::SeedChanged(int r) {
    if (!HandlesChange()) return;
    MarkEdited();
    if (rows_[r].seed->text().size() == 2) rows_[r].team->setFocus();
}

// teamChanged_ is set for every change, filled ones included; AnnounceTeamMadeTournament clears
// it. A play-in row change rewrites the winner shown in the slot row.
void Pairings::TeamChanged(int r) {
    teamChanged_ = true;
    if (playInRowFlag_ && !loading_ && !switching_) MarkEdited();
    if (!HandlesChange()) return;
    MarkEdited();
    SelectListEntry(rows_[r].team->text());
    if (r >= kPlayInRow64) ShowPlayInWinner();
}

// A full three-letter short name moves on to wins when records show, or else to the next row.
void Pairings::ShortNameChanged(int r) {
    if (!HandlesChange()) return;
    MarkEdited();
    if (r >= kPlayInRow64) ShowPlayInWinner();
    if (rows_[r].shortName->text().size() == 3) {
        if (RecordsShown())
            rows_[r].wins->setFocus();
        else
            MoveToNextRow(r);
    }
}

void Pairings::WinsChanged(int r) {
    if (!HandlesChange()) return;
    MarkEdited();
    if (rows_[r].wins->text().size() == 2) rows_[r].losses->setFocus();
}

// A second digit of losses goes to ties when ties are used, or else to the next row.
void Pairings::LossesChanged(int r) {
    if (!HandlesChange()) return;
    MarkEdited();
    if (rows_[r].losses->text().size() != 2) return;
    if (TiesUsed())
        rows_[r].ties->setFocus();
    else
        MoveToNextRow(r);
}

void Pairings::TiesChanged(int r) {
    if (!HandlesChange()) return;
    MarkEdited();
    if (rows_[r].ties->text().size() == 2) MoveToNextRow(r);
}

// NextRowFocus picks the next row's seed or team box from the pool size and the open play-in; any
// other result moves no focus.
void Pairings::MoveToNextRow(int r) {
    const bool playInOpen = Use65Teams->isChecked() && Use65Teams->isEnabled() && PageHoldsPlayIn();
    const FocusTarget target = NextRowFocus(ctx_.pool.Setup.PoolSize, r, playInOpen);
    if (target.kind == FocusTarget::Seed) rows_[target.row].seed->setFocus();
    if (target.kind == FocusTarget::Team) rows_[target.row].team->setFocus();
}

// Ticking writes "BYE" and locks the team box. Unticking empties the box rather than restoring the
// name it held before.
void Pairings::ByeClicked(int r) {
    if (loading_ || switching_) return;
    const Row& row = rows_[r];
    if (row.bye->isChecked()) {
        row.team->setText("BYE");
        row.team->setEnabled(false);
    } else {
        row.team->clear();
        row.team->setEnabled(true);
    }
}

// opening is taken before the click changes playInRegion_. The helper returns the new region,
// optional row states and optional slot row texts. ApplyTiesOption runs last because the play-in
// may have opened or closed.
void Pairings::Use65Clicked() {
    if (loading_ || switching_) return;
    MarkEdited();
    const bool opening = playInRegion_ == "0";
    const Use65Click click =
        ClickUse65Teams(playInRegion_, currentPage_, TiesUsed(), SlotRowIsBye(), copy_, Game6465Results->currentIndex(),
                        PlayInRowTexts(kPlayInRow64), PlayInRowTexts(kPlayInRow65));
    playInRegion_ = click.playInRegion;
    if (click.rows) ApplyPlayInRows(*click.rows);
    if (click.slotRow) {
        // The winner's texts are written as ShowPlayInWinner writes them; the slot's own texts
        // come back without counting as typed.
        bool& flag = opening ? playInRowFlag_ : switching_;
        flag = true;
        SetRowTexts(kPlayInSlotRow, *click.slotRow);
        flag = false;
    }
    ApplyTiesOption();
}

// A new result changes the winner only when this page holds the play-in slot.
void Pairings::PlayInResultChosen() {
    if (!HandlesChange()) return;
    if (PageHoldsPlayIn()) ShowPlayInWinner();
}

// The matching entry is scrolled to the top of the list; no match leaves the list as it is.
void Pairings::SelectListEntry(const QString& text) {
    if (!teamListInUse_) return;
    const int index = kv::SelectListEntry(teamList_, text);
    if (index < 0) return;
    TeamList->setCurrentRow(index);
    TeamList->scrollToItem(TeamList->item(index), QAbstractItemView::PositionAtTop);
}

// Refocusing the same row neither moves nor reopens the list while it is open, or while Esc is
// handing the focus back. Rows 0-10 open the list below the box and later rows above it; for
// example, row 3 puts its top at the box's bottom edge. The list appears only when a team list is
// in use.
void Pairings::TeamBoxFocused(int r) {
    QLineEdit* box = rows_[r].team;
    if (r == currentRow_ && (TeamList->isVisible() || listDismissed_)) return;
    const QPoint topLeft = box->mapTo(this, QPoint(0, 0));
    TeamList->setFixedHeight(160);
    const int y = r <= 10 ? topLeft.y() + box->height() : topLeft.y() - TeamList->height();
    TeamList->move(topLeft.x(), y);
    TeamList->raise();
    TeamList->setVisible(teamListInUse_);
    currentRow_ = r;
    SelectListEntry(box->text());
}

// Nothing happens without a focused row, a current item, or with the team box disabled, as in a
// bye row. The focus then moves to the short name box.
void Pairings::TakeListEntry() {
    if (currentRow_ < 0 || !TeamList->currentItem()) return;
    QLineEdit* box = rows_[currentRow_].team;
    if (!box->isEnabled()) return;
    box->setText(RightTrimmed(TeamList->currentItem()->text()));
    AnnounceTeamMadeTournament();
    rows_[currentRow_].shortName->setFocus();
    TeamList->hide();
}

// teamChanged_ is cleared before the row test, so each change is judged at most once. The
// favourite team is announced only when EntersFavoriteTeam says the row's name brings it in.
void Pairings::AnnounceTeamMadeTournament() {
    if (!teamChanged_) return;
    teamChanged_ = false;
    if (currentRow_ < 0) return;
    if (EntersFavoriteTeam(ctx_.settings, rows_[currentRow_].team->text()))
        AnnounceFavoriteTeam(ctx_.iface, ctx_.settings.FavoriteTeam);
}

// Enter in the list takes the entry. Focus on Use65Teams hides the list. Every other watched
// object is matched to its row, with team boxes told apart from the rest.
bool Pairings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TeamList) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TakeListEntry();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == Use65Teams) {
        if (event->type() == QEvent::FocusIn) TeamList->hide();
        return QDialog::eventFilter(watched, event);
    }
    int row = -1;
    bool isTeam = false;
    for (int r = 0; r < 18 && row < 0; ++r) {
        if (watched == rows_[r].team) {
            row = r;
            isTeam = true;
        } else if (watched == rows_[r].seed || watched == rows_[r].shortName || watched == rows_[r].wins ||
                   watched == rows_[r].losses || watched == rows_[r].ties) {
            row = r;
        }
    }
    if (row < 0) return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::FocusIn) {
        // The focus back from a message or a menu over the window is no move into the box.
        if (!FocusEntersBox(static_cast<QWidget*>(watched), event)) return QDialog::eventFilter(watched, event);
        if (isTeam)
            TeamBoxFocused(row);
        else
            TeamList->hide();
    } else if (event->type() == QEvent::FocusOut && isTeam) {
        AnnounceTeamMadeTournament();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // In seed and record boxes, a key with text other than one digit 0-9 beeps and is
        // swallowed. Backspace, Esc, Tab and Backtab pass, and so do keys without text, such as
        // the arrows.
        if (IsDigitBox(watched)) {
            const QString text = key->text();
            if (!text.isEmpty() && key->key() != Qt::Key_Backspace && !(text.size() == 1 && text[0].isDigit() &&
                                                                        text[0] >= '0' && text[0] <= '9')) {
                if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                    ctx_.ui.Beep();
                    return true;
                }
            }
        } else if (isTeam) {
            // Once Esc has closed the list, Enter and the arrows leave the typed name alone.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter is always swallowed in a team box; it takes the list entry only while the
                // list is open.
                if (teamListInUse_ && TeamList->isVisible()) TakeListEntry();
                return true;
            }
            // Up and Down move the list's selection, clamped to its first and last entries,
            // instead of the focus.
            if (teamListInUse_ && TeamList->isVisible() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                TeamList->count() > 0) {
                const int step = key->key() == Qt::Key_Up ? -1 : 1;
                const int next = std::clamp(TeamList->currentRow() + step, 0, TeamList->count() - 1);
                TeamList->setCurrentRow(next);
                return true;
            }
            // The ampersand advice is shown once for the whole application context, not once per
            // window.
            if (key->text().contains('&') && !ctx_.AmpersandAdviceShown) {
                ctx_.AmpersandAdviceShown = true;
                ctx_.iface.ShowMessage(
                    ctx_.iface.ProgramName() +
                    " does not recommend using ampersands(&) in team names because they may not work correctly in "
                    "certain web browsers if you use the Deploy via Web feature.\n\nThe ampersand you just entered "
                    "should be replaced with the word 'and' and removed entirely.");
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Short names are checked against the boxes before the page is saved into copy_. The team list
// counts as used only when its check box is shown and ticked.
PairingsOkResult Pairings::Store() {
    CheckDuplicateShortNames();
    SaveRegionPage();
    PairingsOkState state;
    state.copy = copy_;
    state.byesMayChange = byesMayChange_;
    state.useTeamRecords = Use_Team_Records->isChecked();
    state.useTies = Use_Ties->isChecked();
    state.useTeamList = !SelectTeamsFromList->isHidden() && SelectTeamsFromList->isChecked();
    state.playInRegion = playInRegion_;
    state.playInWinner = PlayInWinnerOfResult(Game6465Results->currentIndex());
    state.team64 = PlayInRowTexts(kPlayInRow64);
    state.team65 = PlayInRowTexts(kPlayInRow65);
    return StorePairings(ctx_, state, hooks_);
}

// StayOpen leaves the window open, so the organiser can correct what StorePairings reported.
void Pairings::Ok() {
    switch (Store()) {
        case PairingsOkResult::Stored:
            done(QDialog::Accepted);
            break;
        case PairingsOkResult::LeaveWithoutStore:
            done(QDialog::Rejected);
            break;
        case PairingsOkResult::StayOpen:
            break;
    }
}

// Returns true at once when nothing is edited. Otherwise it asks with No as the default answer.
bool Pairings::DiscardConfirmed() {
    if (!ctx_.PairingsEdited) return true;
    // Typing a whole bracket is long work: one stray key must not throw it away.
    return ctx_.iface.Ask("The changes you have made to the pairings have not been stored." + QString("\n\n") +
                              "Do you want to close the window and discard them?",
                          BoxButtons::YesNo, BoxIcon::Question, windowTitle(), MsgNo) == MsgYes;
}

// The flag is cleared only after the organiser agrees to discard.
void Pairings::Cancel() {
    if (!DiscardConfirmed()) return;
    ctx_.PairingsEdited = false;
    done(QDialog::Rejected);
}

// listDismissed_ is held while the focus goes back to the team box, so TeamBoxFocused does not
// reopen the list just closed.
void Pairings::CloseTeamList() {
    const bool hadFocus = TeamList->hasFocus();
    TeamList->hide();
    if (hadFocus && currentRow_ >= 0) {
        listDismissed_ = true;
        rows_[currentRow_].team->setFocus();
        listDismissed_ = false;
    }
}

void Pairings::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc first closes the team list; only with the list closed does it mean Cancel.
        if (TeamList->isVisible())
            CloseTeamList();
        else
            Cancel();
        return;
    }
    // Enter belongs to the team boxes and the list; it presses no button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void Pairings::closeEvent(QCloseEvent* event) {
    // The close box stores nothing and leaves PairingsEdited as it is, but asks first as Cancel does.
    if (!DiscardConfirmed()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace kv
