/*
 * Runs the Load Pairings/Results dialog, its Verify Matchups dialog, and the step that settles
 * pairings edits before a web download. LoadPair reads its starting state from a
 * LoadPairingsCommand and lets the user choose results or pairings and the parts to load. The user
 * also maps the pool's four regions to the file's, either through combos or by swapping display
 * labels. Start Loading hands a LoadPairSelection snapshot back to the command, and the window
 * accepts only when the command reports success. RunLoadPairingsResults fills the command's hooks
 * so the command can show the LoadPair window and, while it is shown, ask it to confirm mismatched
 * matchups through frmMatchups.
 */
#include "setup/ui/LoadPair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"
#include "setup/TemplateDownload.h"
#include "setup/ui/Pairings.h"
#include "web/Downloads.h"

namespace kv {

namespace {

// The lines of the small bracket: each side's pair joined, and the two pairs joined.
class PairLines : public QWidget {
public:
    // The minimum size keeps the joining lines visible between the region boxes.
    explicit PairLines(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // Example at 60 by 40: the pairs sit at y 10 and 30 with the join at 20, the left pair
        // closes at x 12 and the right at x 47, and the middle line carries a dot at x 30.
        const int top = height() / 4, bottom = 3 * height() / 4, mid = height() / 2;
        const int l = 4, r = width() - 5, c = width() / 2;
        p.drawLine(0, top, l + 8, top);
        p.drawLine(0, bottom, l + 8, bottom);
        p.drawLine(l + 8, top, l + 8, bottom);
        p.drawLine(r - 8, top, width(), top);
        p.drawLine(r - 8, bottom, width(), bottom);
        p.drawLine(r - 8, top, r - 8, bottom);
        p.drawLine(l + 8, mid, r - 8, mid);
        p.drawEllipse(QPoint(c, mid), 2, 2);
    }
};

// A showModal supplied by the caller replaces exec, and its return value is passed on.
int ShowWindow(const std::function<int(QDialog*)>& showModal, QDialog* d) {
    return showModal ? showModal(d) : d->exec();
}

}  // namespace

LoadPair::LoadPair(AppContext& ctx, LoadPairingsCommand& command, std::function<int(QDialog*)> showModal,
                   QWidget* parent)
    : QDialog(parent), ctx_(ctx), command_(command), showModal_(std::move(showModal)) {
    setObjectName("LoadPair");
    SetWindowHelpTopic(this, ctx.iface, help::LoadPairings);
    setWindowTitle("Load Pairings/Results");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The command's region word goes into the captions of the region parts.
    const QString W = command.RegionWord();

    auto* options = new QGroupBox("Load Options", this);
    options->setObjectName("LoadOptions");
    auto* info = new QLabel("Select the information you would like to load into your pool:", options);
    info->setObjectName("LAB_Info");
    // Both radio buttons have the options box as parent, so Qt makes them exclusive.
    RB_Results = new QRadioButton("Load &Results", options);
    RB_Results->setObjectName("RB_Results");
    RB_Pairings = new QRadioButton("Load &Pairings", options);
    RB_Pairings->setObjectName("RB_Pairings");
    auto box = [options](const char* name, const QString& caption) {
        auto* b = new QCheckBox(caption, options);
        b->setObjectName(name);
        return b;
    };
    LoadSeeds = box("LoadSeeds", "Team Seeds");
    LoadTeams = box("LoadTeams", "Tournament &Teams (Long Name)");
    LoadShortTeams = box("LoadShortTeams", "Tournament Te&ams (Short  Name)");
    LoadRecords = box("LoadRecords", "Team R&ecords");
    // The doubled ampersand shows one literal ampersand instead of marking a shortcut.
    LoadLocations = box("LoadLocations", "Tournament &Locations && Dates");
    LoadRegions = box("LoadRegions", W + " Matchups");
    LoadTeams6465 = box("LoadTeams6465", "Seed 64/65 &Information (If Applicable)");
    auto* optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(info, 0, 0, 1, 2);
    optionsLayout->addWidget(RB_Results, 1, 0);
    optionsLayout->addWidget(RB_Pairings, 2, 0);
    // The check boxes run down column 1 from row 1, beside the radio buttons in column 0.
    int row = 1;
    for (QCheckBox* b : {LoadSeeds, LoadTeams, LoadShortTeams, LoadRecords, LoadLocations, LoadRegions, LoadTeams6465})
        optionsLayout->addWidget(b, row++, 1);

    AssignRegions = new QGroupBox(W + " Assignments", this);
    AssignRegions->setObjectName("AssignRegions");
    auto* assign = new QGridLayout(AssignRegions);
    assign->addWidget(new QLabel("Current Pool:", AssignRegions), 0, 0);
    assign->addWidget(new QLabel("Bracket File:", AssignRegions), 0, 2);
    DisplayRegions = new QGroupBox(W + " Assignments", this);
    DisplayRegions->setObjectName("DisplayRegions");
    auto* display = new QGridLayout(DisplayRegions);
    for (int k = 0; k < 4; ++k) {
        // The ExportRegion labels and the combos belong to the assignment box and the RegionTeam
        // labels to the display box; only one box is shown at a time.
        ExportRegion[k] = new QLabel(AssignRegions);
        ExportRegion[k]->setObjectName(QString("ExportRegion%1").arg(k + 1));
        // Plain text keeps characters in region names from being read as markup.
        ExportRegion[k]->setTextFormat(Qt::PlainText);
        PairingsRegion[k] = new QComboBox(AssignRegions);
        PairingsRegion[k]->setObjectName(QString("PairingsRegion%1").arg(k + 1));
        assign->addWidget(ExportRegion[k], k + 1, 0);
        assign->addWidget(new QLabel("<==>", AssignRegions), k + 1, 1);
        assign->addWidget(PairingsRegion[k], k + 1, 2);
        RegionTeam[k] = new QLabel(DisplayRegions);
        RegionTeam[k]->setObjectName(QString("Region%1Team").arg(k + 1));
        RegionTeam[k]->setTextFormat(Qt::PlainText);
        RegionTeam[k]->setFrameShape(QFrame::Box);
        RegionTeam[k]->setMinimumWidth(110);
    }
    // 1 top left, 2 bottom left, 3 top right, 4 bottom right.
    display->addWidget(RegionTeam[0], 0, 0);
    display->addWidget(RegionTeam[1], 1, 0);
    // The bracket lines span both rows of column 1, between the left and right pairs.
    display->addWidget(new PairLines(DisplayRegions), 0, 1, 2, 1);
    display->addWidget(RegionTeam[2], 0, 2);
    display->addWidget(RegionTeam[3], 1, 2);
    Flip12 = new QPushButton("Flip", DisplayRegions);
    Flip12->setObjectName("Flip12");
    Flop = new QPushButton("<- Flop ->", DisplayRegions);
    Flop->setObjectName("Flop");
    Flip34 = new QPushButton("Flip", DisplayRegions);
    Flip34->setObjectName("Flip34");
    display->addWidget(Flip12, 2, 0);
    display->addWidget(Flop, 2, 1);
    display->addWidget(Flip34, 2, 2);

    BUT_Ok = new QPushButton("&Start Loading", this);
    BUT_Ok->setObjectName("BUT_Ok");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    // The hidden check box holds the answer of the Verify Matchups window.
    CB_Matchups = new QCheckBox(this);
    CB_Matchups->setObjectName("CB_Matchups");
    CB_Matchups->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BUT_Ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(AssignRegions);
    layout->addWidget(DisplayRegions);
    layout->addLayout(buttons);

    connect(RB_Results, &QRadioButton::clicked, this, [this] { ResultsClicked(); });
    connect(RB_Pairings, &QRadioButton::clicked, this, [this] { PairingsClicked(); });
    connect(LoadRegions, &QCheckBox::clicked, this, [this] { RegionsClicked(); });
    connect(Flip12, &QPushButton::clicked, this, [this] { Exchange(0, 1); });
    connect(Flip34, &QPushButton::clicked, this, [this] { Exchange(2, 3); });
    // Flop swaps 1 with 3 and 2 with 4, moving each pair to the other side while keeping top and
    // bottom.
    connect(Flop, &QPushButton::clicked, this, [this] {
        Exchange(0, 2);
        Exchange(1, 3);
    });
    connect(BUT_Ok, &QPushButton::clicked, this, [this] { StartLoading(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // Opening: the boxes as last used, the region lists, the file's records, what the template
    // lets a download load, then the mode's option.
    const LoadPairParts parts = command.StoredParts();
    LoadSeeds->setChecked(parts.seeds);
    LoadTeams->setChecked(parts.teams);
    LoadShortTeams->setChecked(parts.shortTeams);
    LoadRecords->setChecked(parts.records);
    LoadLocations->setChecked(parts.locations);
    LoadRegions->setChecked(parts.regions);
    LoadTeams6465->setChecked(parts.playIn);
    ArrangeRegionCombos();
    fileHasRecords_ = command.FileHasTeamRecords();
    // A file without team records disables and unchecks that box, whatever was stored.
    if (!fileHasRecords_) {
        LoadRecords->setEnabled(false);
        LoadRecords->setChecked(false);
    }
    RB_Pairings->setEnabled(command.PairingsAllowed());
    RB_Results->setEnabled(command.ResultsAllowed());
    // setChecked does not emit clicked, so the mode's handler is called directly to set the boxes
    // and groups.
    if (command.Mode() == LoadPairingsMode::Results) {
        RB_Results->setChecked(true);
        ResultsClicked();
    } else {
        RB_Pairings->setChecked(true);
        PairingsClicked();
    }
    // From here on, unchecking the regions box can show its warning.
    FormReady = "Y";
    command.LoadedPart.clear();
    ctx.iface.SetMousePointer(PointerDefault);
}

// Fills each region row with the pool's trimmed region name, a combo of the file's four names, and
// the display label. mapping holds 1-based file positions, so a 2 for pool region 1 selects the
// combo's second item and shows the file's second name.
void LoadPair::ArrangeRegionCombos() {
    const std::array<QString, 4> fileNames = command_.FileRegionNames();
    const FileRegionMap mapping = command_.StoredRegionMapping();
    for (int k = 0; k < 4; ++k) {
        ExportRegion[k]->setText(ctx_.pool.Setup.RegionNames[k].Text().trimmed());
        PairingsRegion[k]->clear();
        // The combos list the names right-trimmed, while the display label gets the file's name as
        // given.
        for (const QString& name : fileNames) PairingsRegion[k]->addItem(RightTrimmed(name));
        PairingsRegion[k]->setCurrentIndex(mapping[k] - 1);
        RegionTeam[k]->setText(fileNames[mapping[k] - 1]);
    }
    // With a pool size of 2, the Flip buttons are hidden and disabled and the second and fourth
    // combos cannot change; Flop stays.
    if (ctx_.pool.Setup.PoolSize == 2) {
        for (QPushButton* b : {Flip12, Flip34}) {
            b->setEnabled(false);
            b->hide();
        }
        PairingsRegion[1]->setEnabled(false);
        PairingsRegion[3]->setEnabled(false);
    }
}

// Results mode shows the assignment combos and disables every part box but leaves its check, so
// Selection still reports it.
void LoadPair::ResultsClicked() {
    AssignRegions->show();
    DisplayRegions->hide();
    for (QCheckBox* b : {LoadSeeds, LoadTeams, LoadShortTeams, LoadRecords, LoadLocations, LoadRegions, LoadTeams6465})
        b->setEnabled(false);
}

// Pairings mode shows the display when regions are loaded from the file and the combos otherwise;
// records stay disabled when the file has none, and the play-in box appears only for a template
// with a play-in.
void LoadPair::PairingsClicked() {
    DisplayRegions->setVisible(LoadRegions->isChecked());
    AssignRegions->setVisible(!LoadRegions->isChecked());
    for (QCheckBox* b : {LoadSeeds, LoadTeams, LoadShortTeams, LoadLocations, LoadRegions}) b->setEnabled(true);
    LoadRecords->setEnabled(fileHasRecords_);
    const bool playIn = command_.TemplatePlayIn();
    LoadTeams6465->setEnabled(playIn);
    LoadTeams6465->setVisible(playIn);
}

// The warning appears once per window, because the first unchecking turns FormReady to N.
void LoadPair::RegionsClicked() {
    if (FormReady == "Y" && !LoadRegions->isChecked()) {
        FormReady = "N";
        const QString w = command_.RegionWord().toLower();
        ctx_.iface.ShowMessage("If you choose not to load the " + w + " matchups then you must match up the correct " +
                               w + "s to the " + w +
                               "s you have defined in your pool file in order for the pairings "
                               "to be loaded correctly.");
    }
    DisplayRegions->setVisible(LoadRegions->isChecked());
    AssignRegions->setVisible(!LoadRegions->isChecked());
}

// Only the display labels' texts are swapped; the combos are not touched.
void LoadPair::Exchange(int a, int b) {
    const QString held = RegionTeam[a]->text();
    RegionTeam[a]->setText(RegionTeam[b]->text());
    RegionTeam[b]->setText(held);
}

// Snapshot for the command: dropDowns holds 0-based combo positions and regionTeams the display
// labels in their current order.
LoadPairSelection LoadPair::Selection() const {
    LoadPairSelection s;
    s.results = RB_Results->isChecked();
    s.parts.seeds = LoadSeeds->isChecked();
    s.parts.teams = LoadTeams->isChecked();
    s.parts.shortTeams = LoadShortTeams->isChecked();
    s.parts.records = LoadRecords->isChecked();
    s.parts.locations = LoadLocations->isChecked();
    s.parts.regions = LoadRegions->isChecked();
    s.parts.playIn = LoadTeams6465->isChecked();
    for (int k = 0; k < 4; ++k) {
        s.dropDowns[k] = PairingsRegion[k]->currentIndex();
        s.regionTeams[k] = RegionTeam[k]->text();
    }
    return s;
}

// Both ShowWindow's return and the window's own result are checked, so a caller's showModal that
// returns some other value still counts an accepted window. The answer is kept in CB_Matchups, and
// continuing restores the hourglass for the load.
bool LoadPair::VerifyMatchups(const QStringList& lines) {
    frmMatchups window(ctx_, lines, this);
    CB_Matchups->setChecked(false);
    if (ShowWindow(showModal_, &window) == QDialog::Accepted || window.result() == QDialog::Accepted)
        CB_Matchups->setChecked(true);
    if (CB_Matchups->isChecked()) ctx_.iface.SetMousePointer(PointerHourglass);
    return CB_Matchups->isChecked();
}

void LoadPair::StartLoading() {
    // The window closes only when the command returns true; otherwise it stays open for another
    // try.
    if (command_.StartLoading(Selection())) accept();
}

// Lists the mismatched matchups in a fixed-width font, wide enough for 58 M characters, above a
// warning in red; Continue accepts and Cancel rejects.
frmMatchups::frmMatchups(AppContext& ctx, const QStringList& lines, QWidget* parent) : QDialog(parent) {
    setObjectName("frmMatchups");
    SetWindowHelpTopic(this, ctx.iface, help::VerifyMatchups);
    setWindowTitle("Verify Matchups");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    QLabel* important = label(
        "IMPORTANT NOTE: Unless the team names are just spelled differently you should NOT "
        "continue and load these results.  If you load results that do not match your pairings "
        "setup then your pool will become corrupted and the results will not be correct!");
    important->setStyleSheet("color: red;");
    Matchups = new QListWidget(this);
    Matchups->setObjectName("Matchups");
    Matchups->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Matchups->addItems(lines);
    Matchups->setMinimumWidth(Matchups->fontMetrics().horizontalAdvance(QString(58, 'M')));
    auto* cont = new QPushButton("Continue", this);
    cont->setObjectName("BUT_Ok");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        label("The following teams do not appear to match up between your file and the template file "
              "you are trying to load."));
    layout->addWidget(
        label("Review the list and select \"Continue\" to load the results anyway or \"Cancel\" to go "
              "back to the Load Pairings/Results screen."));
    layout->addWidget(Matchups);
    layout->addWidget(important);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cont);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(cont, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [&ctx] { ctx.iface.ShowHelp("Context"); });
    ctx.iface.SetMousePointer(PointerDefault);
}

bool RunLoadPairingsResults(AppContext& ctx, LoadPairingsMode mode, LoadPairingsHooks board,
                            std::function<int(QDialog*)> showModal, QWidget* parent) {
    // shown points at the LoadPair window only while it is on screen, so verifyMatchups answers
    // false at any other time. The lambdas capture locals by reference, and they stay valid
    // because command.Run finishes before this function returns.
    LoadPair* shown = nullptr;
    // The command gets the same parent the windows use.
    board.owner = parent;
    board.showLoadPair = [&](LoadPairingsCommand& command) {
        LoadPair window(ctx, command, showModal, parent);
        shown = &window;
        ShowWindow(showModal, &window);
        shown = nullptr;
    };
    board.verifyMatchups = [&](const QStringList& lines) { return shown && shown->VerifyMatchups(lines); };
    LoadPairingsCommand command(ctx, mode, std::move(board),
                                mode == LoadPairingsMode::Local ? QString() : DownloadFilePath());
    return command.Run();
}

void DownloadPairingsIntoWindow(AppContext& ctx, Internet& net, Pairings& window,
                                const std::function<bool(LoadPairingsMode)>& load) {
    // Unsaved pairings edits are settled before downloading: Yes stores them and a failed store
    // stops here, No reloads the window from the records, and Cancel stops.
    if (ctx.PairingsEdited) {
        const int answer = ctx.iface.Ask(
            "The pairings window holds changes that have not been stored." + QString("\n\n") +
                "Yes stores them before the download, No discards them, Cancel returns to the pairings window.",
            BoxButtons::YesNoCancel, BoxIcon::Question, "Download from the Web");
        if (answer == MsgYes) {
            if (window.Store() != PairingsOkResult::Stored) return;
        } else if (answer == MsgNo) {
            window.RefreshFromRecords();
        } else {
            return;
        }
    }
    // The window is reloaded again only when the download succeeds.
    if (DownloadPairingsFromWeb(ctx, net, load)) window.RefreshFromRecords();
}

}  // namespace kv
