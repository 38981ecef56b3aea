/*
 * Runs the Deploy via Network window. The constructor builds the settings box, the fixed-width
 * entry list and the buttons, then loads the check boxes from the pool's Setup while loading_
 * keeps their click handlers idle. When deployment is on, the controls stay off until a queued
 * StartNetwork checks the folder and fills the list. entries_ holds the listed entries, and each
 * list item carries its index into entries_. Turning deployment on passes through a chain of
 * checks, the Browser and the Install window, and any failure ends in StopTurningOn. done marks
 * the pool changed when the switch or the folder differs from what the window opened with.
 */
#include "web/ui/Network.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "board/PlayerCommands.h"
#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "core/NetworkFolder.h"
#include "core/ui/HelpKey.h"
#include "core/ui/NamedButton.h"
#include "platform/PathNames.h"
#include "web/Deployment.h"
#include "web/ui/Browser.h"
#include "web/ui/Install.h"

namespace kv {

namespace {

// Item data role holding the item's index into entries_, so a selected row maps back to its entry
// without matching texts.
constexpr int kEntryRole = Qt::UserRole + 1;
// Characters in the longest list line of an entry the players' program names.
constexpr int kWidestListLine = 92;

// Makes a check box carrying its control name, by which tests and the window find it.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

Network::Network(AppContext& ctx, NetworkHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName("Network");
    SetWindowHelpTopic(this, ctx.iface, help::DeployNetwork);
    setWindowTitle("Deploy via Network");
    auto* settings = new QGroupBox("Settings", this);
    UseNetworker = Check(settings, "UseNetworker", "&Deploy via Network");
    AllowPicks = Check(settings, "AllowPicks", "&Allow players to submit entries");
    AllowView = Check(settings, "AllowView", "Allow players to &view reports");
    BUT_PendingOnly = Check(settings, "BUT_PendingOnly", "D&isplay Pending entries only");
    BUT_Message = NamedPushButton(settings, "BUT_Message", "&Message...");
    LAB_NetworkerPathTitle = new QLabel("Network path:", settings);
    LAB_NetworkerPathTitle->setObjectName("LAB_NetworkerPathTitle");
    LAB_NetworkerPath = new QLabel(settings);
    LAB_NetworkerPath->setObjectName("LAB_NetworkerPath");
    LAB_NetworkerPath->setTextFormat(Qt::PlainText);
    auto* settingsLayout = new QGridLayout(settings);
    settingsLayout->addWidget(UseNetworker, 0, 0);
    settingsLayout->addWidget(BUT_Message, 0, 1, Qt::AlignRight);
    settingsLayout->addWidget(AllowPicks, 1, 0);
    settingsLayout->addWidget(AllowView, 2, 0);
    settingsLayout->addWidget(BUT_PendingOnly, 3, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(LAB_NetworkerPathTitle);
    pathRow->addWidget(LAB_NetworkerPath, 1);
    settingsLayout->addLayout(pathRow, 4, 0, 1, 2);

    // One fixed-pitch font for the list and for measuring the headings, so that a count of
    // characters gives a width in pixels.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    PlayerIDLAB = new QLabel(this);
    PlayerIDLAB->setObjectName("PlayerIDLAB");
    auto* headings = new QHBoxLayout;
    // The headings stand over the list's fixed columns: 21 characters, then 10.
    const int column = QFontMetrics(fixed).horizontalAdvance(QString(21, ' '));
    // Set to exactly the list's first column, so the Status heading starts where the list's second
    // column starts.
    PlayerIDLAB->setFixedWidth(column);
    auto* statusLab = new QLabel("Status", this);
    statusLab->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(QString(10, ' ')));
    headings->addWidget(PlayerIDLAB);
    headings->addWidget(statusLab);
    headings->addWidget(new QLabel("Date / Time Submitted", this), 1);
    // Zero spacing keeps the headings from drifting right of the list's columns by the layout's
    // gaps.
    headings->setSpacing(0);
    NetworkList = new QListWidget(this);
    NetworkList->setObjectName("NetworkList");
    NetworkList->setSelectionMode(QAbstractItemView::MultiSelection);
    NetworkList->setFont(fixed);

    BUT_Process = NamedPushButton(this, "BUT_Process", "&Process");
    BUT_Delete = NamedPushButton(this, "BUT_Delete", "&Delete");
    BUT_Refresh = NamedPushButton(this, "BUT_Refresh", "&Refresh");
    BUT_All = NamedPushButton(this, "BUT_All", "&Select All");
    BUT_None = NamedPushButton(this, "BUT_None", "&None");
    BUT_Close = NamedPushButton(this, "BUT_Close", "&Close");
    BUT_Help = NamedPushButton(this, "BUT_Help", "&Help");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BUT_Process, BUT_Delete, BUT_Refresh, BUT_All, BUT_None}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BUT_Close);
    buttons->addWidget(BUT_Help);
    auto* listColumn = new QVBoxLayout;
    listColumn->addLayout(headings);
    listColumn->addWidget(NetworkList, 1);
    auto* lower = new QHBoxLayout;
    lower->addLayout(listColumn, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addLayout(lower, 1);
    // The list shows a whole line without scrolling: the 51 columns, an entry's name and what an
    // Invalid line says in brackets.
    const int lineWidth = QFontMetrics(fixed).horizontalAdvance(QString(kWidestListLine, 'M')) +
                          NetworkList->verticalScrollBar()->sizeHint().width() + 2 * NetworkList->frameWidth();
    // Whatever the layout wants beyond the list's own hint, plus the width a whole list line
    // needs; the window is at least 640 wide and opens 460 high.
    const int width = layout->sizeHint().width() - NetworkList->sizeHint().width() + lineWidth;
    resize(std::max(640, width), 460);

    connect(UseNetworker, &QCheckBox::clicked, this, &Network::UseNetworkerClicked);
    connect(AllowPicks, &QCheckBox::clicked, this, [this](bool on) {
        // Clicks are ignored until loading ends, which for an enabled pool is only after the
        // queued StartNetwork has run.
        if (loading_) return;
        // Entries are let in only where every player can add one.
        if (on && ctx_.pool.Setup.NetworkEnabled.IsY() && !PlayersMaySubmitAt(ctx_, NetworkFolder())) {
            // setChecked emits no clicked signal, so unticking here does not call this handler
            // again, and the pool's flag is left as it was.
            AllowPicks->setChecked(false);
            return;
        }
        ctx_.pool.Setup.AllowSubmitEntries.SetFlag(on);
        ctx_.pool.PoolChanged = true;
    });
    connect(AllowView, &QCheckBox::clicked, this, [this](bool on) {
        if (loading_) return;
        ctx_.pool.Setup.AllowViewReports.SetFlag(on);
        ctx_.pool.PoolChanged = true;
    });
    connect(BUT_PendingOnly, &QCheckBox::clicked, this, [this](bool on) {
        if (loading_) return;
        // Switching the filter relists the folder at once, so the list shows only what the new
        // setting lets through.
        ctx_.iface.SetMousePointer(PointerHourglass);
        ctx_.pool.Setup.PendingOnly.SetFlag(on);
        RefreshPickList();
        ctx_.pool.PoolChanged = true;
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    connect(NetworkList, &QListWidget::itemSelectionChanged, this, &Network::SelectionChanged);
    connect(BUT_All, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        NetworkList->selectAll();
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    connect(BUT_None, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        NetworkList->clearSelection();
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    connect(BUT_Refresh, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        RefreshPickList();
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    connect(BUT_Process, &QPushButton::clicked, this, &Network::ProcessSelected);
    connect(BUT_Delete, &QPushButton::clicked, this, &Network::DeleteSelected);
    connect(BUT_Message, &QPushButton::clicked, this, &Network::ShowMessageWindow);
    connect(BUT_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_Help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // Load: the boxes are set from the pool while the loading flag keeps their clicks idle.
    const SetupRecord& setup = ctx_.pool.Setup;
    // loading_ stays true until the branch below, or the queued StartNetwork, ends the load.
    loading_ = true;
    // Both opening values are kept for done, which compares them with the pool when the window
    // closes.
    enabledAtOpening_ = setup.NetworkEnabled.Trimmed();
    folderAtOpening_ = ShownNetworkFolder(setup);
    lastDeployed_ = folderAtOpening_;
    PlayerIDLAB->setText(setup.PlayerIDCaption.Trimmed());
    LAB_NetworkerPath->setText(NetworkFolder().isEmpty() ? "(N/A)" : NetworkFolder() + kRemoteProgramFile);
    UseNetworker->setChecked(setup.NetworkEnabled.IsY());
    BUT_PendingOnly->setChecked(setup.PendingOnly.IsY());
    // Any value other than "N", blank included, shows the box ticked.
    AllowPicks->setChecked(!setup.AllowSubmitEntries.Is("N"));
    AllowView->setChecked(!setup.AllowViewReports.Is("N"));
    if (!setup.NetworkEnabled.IsY()) {
        // With deployment off, nothing of the folder is listed and loading ends here, because no
        // start is queued.
        DisableNetworkControls();
        LAB_NetworkerPath->setText("(N/A)");
        loading_ = false;
        ctx_.iface.SetMousePointer(PointerDefault);
    } else {
        // With deployment on, the controls stay off until the queued start has checked the folder.
        DisableNetworkControls();
        QueueStart();
    }
}

// The folder as the pool's Setup shows it now, read fresh each time because TurnOn and TurnOff
// change it.
QString Network::NetworkFolder() const { return ShownNetworkFolder(ctx_.pool.Setup); }

// The call runs only once the event loop turns again, after the window is shown. startPending_
// lets exactly one run act on each request, so a direct call by a test makes the queued one return
// at once.
void Network::QueueStart() {
    startPending_ = true;
    QMetaObject::invokeMethod(this, &Network::StartNetwork, Qt::QueuedConnection);
}

void Network::StartNetwork() {
    if (!startPending_) return;
    startPending_ = false;
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx_.pool.Setup);
    if (access.Usable()) {
        // The folder passed: the controls come on, the path label is set, and the entries are
        // listed.
        EnableNetworkControls();
        RefreshPickList();
    } else {
        // A folder not found, or one that no longer passes: nothing of it is listed or used until
        // deployment is turned on again.
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage(access.Refusal());
        DisableNetworkControls();
    }
    // Loading ends in either case, so the check boxes react to clicks from here on.
    loading_ = false;
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Network::SetControlsEnabled(bool enabled) {
    // UseNetworker, Close and Help are left out, so deployment can still be switched and the
    // window closed while the rest is off.
    for (QWidget* w : std::initializer_list<QWidget*>{BUT_Process, BUT_Delete, BUT_Message, BUT_All, BUT_None,
                                                      BUT_Refresh, NetworkList, AllowPicks, AllowView,
                                                      BUT_PendingOnly})
        w->setEnabled(enabled);
}

void Network::EnableNetworkControls() {
    SetControlsEnabled(true);
    LAB_NetworkerPath->setText(NetworkFolder() + kRemoteProgramFile);
}

void Network::DisableNetworkControls() {
    // entries_ is cleared along with the list, so no item index points into stale entries.
    entries_.clear();
    NetworkList->clear();
    SetControlsEnabled(false);
}

void Network::RefreshPickList() {
    // The list is rebuilt with nothing selected, so the two buttons wait for a new selection.
    BUT_Process->setEnabled(false);
    BUT_Delete->setEnabled(false);
    NetworkList->clear();
    std::optional<std::vector<PickListEntry>> listed = ListPickFiles(ctx_);
    if (!listed) {
        // The folder no longer passes: nothing more of it is used until deployment again.
        DisableNetworkControls();
        return;
    }
    // Item i gets index i, so list order is entries_ order.
    entries_ = std::move(*listed);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        auto* item = new QListWidgetItem(entries_[i].line, NetworkList);
        item->setData(kEntryRole, static_cast<int>(i));
    }
}

void Network::SelectionChanged() {
    const bool any = !NetworkList->selectedItems().isEmpty();
    BUT_Process->setEnabled(any);
    BUT_Delete->setEnabled(any);
}

// Returns entry indexes in list order, read from each selected item's stored role.
std::vector<int> Network::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < NetworkList->count(); ++i)
        if (NetworkList->item(i)->isSelected()) rows.push_back(NetworkList->item(i)->data(kEntryRole).toInt());
    return rows;
}

void Network::ProcessSelected() {
    // Nothing is loaded while RefuseWhenPlayersLocked refuses the "load" action.
    if (RefuseWhenPlayersLocked(ctx_, "load")) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    const std::vector<int> rows = SelectedRows();
    // beginLoading is paired with endLoading in the guard below, which runs on every exit from
    // this method.
    if (hooks_.tree.beginLoading) hooks_.tree.beginLoading();
    PickProcessRun run;
    // Also after a file that stopped the run: the players node comes back and the list shows
    // what the folder holds now (nothing, when the folder was refused).
    const auto restore = qScopeGuard([this, &run] {
        if (hooks_.tree.endLoading) hooks_.tree.endLoading();
        if (run.folderRefused)
            DisableNetworkControls();
        else
            RefreshPickList();
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    run.index.LoadSortedPlayers(ctx_.pool.Players);
    run.dialog = hooks_.duplicateDialog;
    run.addPlayerNode = hooks_.tree.addPlayerNode;
    // The pointers handed over stay valid while processing runs, because the refresh that replaces
    // entries_ runs only in the guard, after ProcessPickFiles returns.
    ProcessPickFiles(ctx_, run, SelectedEntries(rows));
}

// Pointers into entries_ for the given indexes, in the order given; they hold only until entries_
// is next replaced or cleared.
std::vector<const PickListEntry*> Network::SelectedEntries(const std::vector<int>& rows) const {
    std::vector<const PickListEntry*> selected;
    for (int row : rows) selected.push_back(&entries_[static_cast<std::size_t>(row)]);
    return selected;
}

void Network::DeleteSelected() {
    const std::vector<int> rows = SelectedRows();
    // Asks only when the DeleteNetworkEntryConfirmation setting is "Y"; with 3 rows selected the
    // text reads "You are about to delete 3 pick sheets.", and any answer but Yes deletes nothing.
    if (ctx_.settings.DeleteNetworkEntryConfirmation == "Y" &&
        ctx_.iface.Ask("You are about to delete " + QString::number(rows.size()) + " pick sheets." + LF + LF +
                           "Are you sure?",
                       BoxButtons::YesNo, BoxIcon::Question, "Delete Pick Sheets") != MsgYes)
        return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    // Every name that can go goes; one message names those left.
    const PickDeleteResult result = DeletePickFiles(ctx_, SelectedEntries(rows));
    // A refused folder empties and disables the window; otherwise the list is read again to show
    // what remains.
    if (result.folderRefused)
        DisableNetworkControls();
    else
        RefreshPickList();
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Network::ShowMessageWindow() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    // The folder is checked again at this moment, not trusted from when the list was filled.
    const NetworkFolderAccess access = CheckPoolNetworkFolder(ctx_.pool.Setup);
    if (!access.Usable()) {
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage(access.Refusal());
        DisableNetworkControls();
        return;
    }
    // Runs before the message window opens, on the folder that just passed the check.
    MendSecondNames(ctx_, access);
    if (hooks_.openMessage) hooks_.openMessage(access.folder);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Network::UseNetworkerClicked(bool checked) {
    // Clicks during loading change nothing in the pool.
    if (loading_) return;
    if (checked) {
        TurnOn();
        return;
    }
    // Entries still pending would vanish from the window: the organiser is told which, and may
    // keep deployment on.
    const QString pending = PendingEntriesWarning(entries_, NetworkFolder());
    // The question defaults to No, and any answer but Yes ticks the box again and leaves
    // deployment on.
    if (!pending.isEmpty() &&
        ctx_.iface.Ask(pending, BoxButtons::YesNo, BoxIcon::Warning, "Deploy via Network", MsgNo) != MsgYes) {
        UseNetworker->setChecked(true);
        return;
    }
    TurnOff();
}

// The one way out of a failed TurnOn: the box is unticked and the pool's switch and folder are
// cleared, as in TurnOff.
void Network::StopTurningOn() {
    UseNetworker->setChecked(false);
    TurnOff();
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Network::TurnOn() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    // An unsaved pool that is not saved, or remote tools that fail their check, stop the turn-on
    // before any folder is chosen.
    if (!ReadyToDeploy(ctx_, hooks_.saveFileAs) || !CheckRemoteTools(ctx_)) return StopTurningOn();
    ctx_.iface.SetMousePointer(PointerHourglass);
    bool chosen = false;
    {
        // The folder deployed to last is proposed again, itself, in the folder that holds it.
        const QString last = FolderWithoutSeparator(lastDeployed_);
        // With no earlier folder the Browser gets empty texts; otherwise it opens in the parent
        // folder with the last one proposed.
        Browser browser(ctx_, last.isEmpty() ? QString() : ParentFolderOf(last), this, last);
        if (hooks_.showModal) hooks_.showModal(&browser);
        else browser.exec();
        chosen = browser.result() == QDialog::Accepted;
    }
    // The folder is read back from the pool after the Browser closes, and an empty one counts as
    // no choice.
    if (!chosen || NetworkFolder().isEmpty()) return StopTurningOn();
    // The folder may be refused for another one made beside it.
    const std::optional<QString> target = EnsureNetworkFolder(ctx_, NetworkFolder());
    if (!target) return StopTurningOn();
    // The folder deployed to is the one the pool keeps: none is deployed to that the save would
    // drop or change.
    if (!ctx_.pool.Setup.NetworkFolder.Set(*target) || NetworkFolder() != *target) {
        ctx_.iface.SetMousePointer(PointerDefault);
        const QString unstorable = UnstorableFolderText(*target);
        ctx_.iface.ShowMessage(unstorable.isEmpty() ? "The path of the folder " + *target +
                                                          " is too long to be kept in the pool.  Please choose "
                                                          "another folder."
                                                    : unstorable);
        return StopTurningOn();
    }
    // The switch is turned on only after the Install window reports the copy went through.
    if (!RunInstallWindow(ctx_, InstallMode::Network, *target, this, hooks_.showModal)) return StopTurningOn();
    ctx_.pool.Setup.NetworkEnabled.Set("Y");
    lastDeployed_ = *target;
    // The new folder is checked and listed by the queued start, as at opening.
    QueueStart();
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Network::TurnOff() {
    DisableNetworkControls();
    ctx_.pool.Setup.NetworkEnabled.Set("N");
    // The folder is cleared along with the switch, so the path label shows "(N/A)" and
    // StartNetwork finds nothing to check.
    ctx_.pool.Setup.NetworkFolder.Set({});
    LAB_NetworkerPath->setText("(N/A)");
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Every way of closing passes through done, so changes made by TurnOn or TurnOff mark the pool
// changed here whether the window is closed or cancelled.
void Network::done(int result) {
    if (ctx_.pool.Setup.NetworkEnabled.Trimmed() != enabledAtOpening_ ||
        ShownNetworkFolder(ctx_.pool.Setup) != folderAtOpening_)
        ctx_.pool.PoolChanged = true;
    QDialog::done(result);
}

}  // namespace kv
