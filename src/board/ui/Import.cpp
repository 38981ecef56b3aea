/*
 * Runs the dialog that imports players from another pool's file. One column pairs each of the
 * current pool's four regions with a combo box of the imported regions. The other shows the
 * import's tourney and counts, plus a multi-select list of importable players sorted by ID. Start
 * Import checks the mapping and the selection, disables the controls and reads the file image. It
 * then runs ImportPlayers on the chosen records in list order, updating progress no more often
 * than a set interval. Afterwards the playersImported callback and the player count run, the
 * statistics are shown, and the Player Info Only choice is saved in the settings.
 */
#include "board/ui/Import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "board/Board.h"
#include "board/ui/frmDuplicate.h"
#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/PoolFile.h"
#include "core/ui/HelpKey.h"
#include "core/ui/NamedButton.h"

namespace kv {

namespace {

// Plain-text labels show names read from an imported file literally, never as rich text.
QLabel* Value(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Progress is shown, and events let through, at most this often.
constexpr qint64 kProgressIntervalMs = 50;

}  // namespace

Import::Import(AppContext& ctx, const QString& importFilePath, const ImportPoolInfo& info, QWidget* parent)
    : QDialog(parent), ctx_(ctx), path_(importFilePath), info_(info), regionWord_(RegionWord(ctx.pool.Setup.TemplateID)) {
    setObjectName("Import");
    SetWindowHelpTopic(this, ctx.iface, help::ImportPlayers);
    setWindowTitle("Import File");
    // This dialog is the duplicate dialog's parent; the dialog is handed to ImportPlayers in
    // StartImport.
    duplicateDialog = MakeDuplicateDialog(ctx, this);

    Frame_Regions = new QGroupBox(this);
    Frame_Regions->setObjectName("Frame_Regions");
    auto* note = Value(Frame_Regions, "LAB_Note");
    note->setWordWrap(true);
    note->setText("Due to potential differences in matchup settings, be sure to pair up the correct " +
                  regionWord_.toLower() + "s:");
    auto* regions = new QGridLayout(Frame_Regions);
    regions->addWidget(note, 0, 0, 1, 2);
    regions->addWidget(new QLabel("Current Pool:", Frame_Regions), 1, 0);
    regions->addWidget(new QLabel("Imported Pool:", Frame_Regions), 1, 1);
    // Rows 0 and 1 hold the note and the headers, and row i+2 pairs current region i with a combo
    // box of the imported region names.
    for (int i = 0; i < 4; ++i) {
        ExportRegion[i] = Value(Frame_Regions, qPrintable(QString("ExportRegion%1").arg(i + 1)));
        ImportRegion[i] = new QComboBox(Frame_Regions);
        ImportRegion[i]->setObjectName(QString("ImportRegion%1").arg(i + 1));
        regions->addWidget(ExportRegion[i], i + 2, 0);
        regions->addWidget(ImportRegion[i], i + 2, 1);
    }

    LAB_Players = new QGroupBox(this);
    LAB_Players->setObjectName("LAB_Players");
    LAB_ImportName = Value(LAB_Players, "LAB_ImportName");
    LAB_ContactName = Value(LAB_Players, "LAB_ContactName");
    LAB_CurrentPlayers = Value(LAB_Players, "LAB_CurrentPlayers");
    LAB_PlayersToImport = Value(LAB_Players, "LAB_PlayersToImport");
    LAB_TotalPlayers = Value(LAB_Players, "LAB_TotalPlayers");
    LAB_PlayersImported = Value(LAB_Players, "LAB_PlayersImported");
    LAB_Progress = new QLabel("Progress:", LAB_Players);
    LAB_Progress->setObjectName("LAB_Progress");
    PB_PlayersImported = new QProgressBar(LAB_Players);
    PB_PlayersImported->setObjectName("PB_PlayersImported");
    playerList_ = new QListWidget(LAB_Players);
    playerList_->setObjectName("ImportPlayers");
    playerList_->setSelectionMode(QAbstractItemView::MultiSelection);
    BUT_SelectAll = NamedPushButton(LAB_Players, "BUT_SelectAll", "&Select All");
    BUT_None = NamedPushButton(LAB_Players, "BUT_None", "&None");
    auto* summary = new QFormLayout;
    summary->addRow("Tourney:", LAB_ImportName);
    summary->addRow("Contact:", LAB_ContactName);
    summary->addRow("Current Players:", LAB_CurrentPlayers);
    summary->addRow("Players To Import:", LAB_PlayersToImport);
    summary->addRow("Total Players:", LAB_TotalPlayers);
    summary->addRow(LAB_Progress, LAB_PlayersImported);
    summary->addRow(PB_PlayersImported);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(BUT_SelectAll);
    listButtons->addWidget(BUT_None);
    listButtons->addStretch();
    auto* players = new QVBoxLayout(LAB_Players);
    players->addLayout(summary);
    players->addWidget(playerList_, 1);
    players->addLayout(listButtons);
    // The progress widgets stay hidden until an import starts.
    LAB_Progress->hide();
    LAB_PlayersImported->hide();
    PB_PlayersImported->hide();

    BUT_IDsOnly = new QCheckBox("Player Info Only", this);
    BUT_IDsOnly->setObjectName("BUT_IDsOnly");
    auto* noPicks = new QLabel("(No picks will be loaded)", this);
    BUT_Import = NamedPushButton(this, "BUT_Import", "Start &Import");
    BUT_Import->setDefault(true);
    auto* cancel = NamedPushButton(this, "BUT_Cancel", "&Cancel");
    auto* help = NamedPushButton(this, "BUT_Help", "&Help");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BUT_IDsOnly);
    buttons->addWidget(noPicks);
    buttons->addStretch();
    for (QPushButton* b : {BUT_Import, cancel, help}) buttons->addWidget(b);

    auto* columns = new QHBoxLayout;
    columns->addWidget(Frame_Regions);
    columns->addWidget(LAB_Players, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    Frame_Regions->setTitle(regionWord_ + " Matchups");
    FillRegionMatchups();
    ShowImportSummary();
    FillImportPlayerList();
    // The saved setting sets the checkbox, and the matchup frame is hidden while only player
    // information is imported.
    BUT_IDsOnly->setChecked(ctx_.settings.ImportIDsOnly == "Y");
    Frame_Regions->setVisible(!BUT_IDsOnly->isChecked());

    connect(BUT_IDsOnly, &QCheckBox::toggled, this, [this](bool on) { Frame_Regions->setVisible(!on); });
    connect(playerList_, &QListWidget::itemSelectionChanged, this, [this] {
        // During Select All the flag skips these updates; that button's handler sets the count
        // once afterwards.
        if (!selectingAll_) SetSelected(static_cast<int>(playerList_->selectedItems().size()));
    });
    connect(BUT_SelectAll, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        selectingAll_ = true;
        playerList_->selectAll();
        selectingAll_ = false;
        SetSelected(static_cast<int>(playerList_->selectedItems().size()));
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    // Clearing the selection raises itemSelectionChanged, and the handler above then sets the
    // count back to 0.
    connect(BUT_None, &QPushButton::clicked, this, [this] { playerList_->clearSelection(); });
    connect(BUT_Import, &QPushButton::clicked, this, &Import::StartImport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });
    // Any close, whether accept or reject, sets the hourglass pointer.
    connect(this, &QDialog::finished, this, [this] { ctx_.iface.SetMousePointer(PointerHourglass); });
}

void Import::FillRegionMatchups() {
    for (int i = 0; i < 4; ++i) {
        ExportRegion[i]->setText(RightTrimmed(ctx_.pool.Setup.RegionNames[i].Text()));
        for (const QString& name : info_.ImportRegionNames) ImportRegion[i]->addItem(RightTrimmed(name));
        // Every combo starts at position i, so by default regions are paired in the order the file
        // lists them.
        ImportRegion[i]->setCurrentIndex(i);
    }
}

void Import::ShowImportSummary() {
    // The title shows how many players the file offers, not how many are selected.
    LAB_Players->setTitle("Players - " + QString::number(ctx_.pool.Players.ImportPlayerCount));
    LAB_ImportName->setText(RightTrimmed(info_.ImportTourneyName));
    LAB_ContactName->setText(RightTrimmed(info_.ImportContactName));
    LAB_CurrentPlayers->setText(QString::number(ctx_.pool.Players.PlayerCount));
    // Nothing is selected yet, so Players To Import is 0 and Total Players equals the current
    // count.
    SetSelected(0);
    LAB_PlayersImported->setText("0");
}

void Import::SetSelected(int count) {
    selected_ = count;
    LAB_PlayersToImport->setText(QString::number(count));
    // Example: 12 current players and 5 selected give Total Players 17.
    LAB_TotalPlayers->setText(QString::number(ctx_.pool.Players.PlayerCount + count));
}

void Import::FillImportPlayerList() {
    const PlayerTable& players = ctx_.pool.Players;
    // An empty import shows one inert "None" row and disables Select All, None and Start Import,
    // so StartImport cannot be reached.
    if (players.ImportPlayerCount == 0) {
        auto* none = new QListWidgetItem("None", playerList_);
        none->setFlags(Qt::NoItemFlags);
        for (QPushButton* b : {BUT_SelectAll, BUT_None, BUT_Import}) b->setEnabled(false);
        return;
    }
    struct Row {
        QString id;
        int32_t position;
    };
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(players.ImportPlayerCount));
    // The import tables are read from index 1 through ImportPlayerCount; each row keeps the record
    // position the import later needs.
    for (int k = 1; k <= players.ImportPlayerCount; ++k)
        rows.push_back({RightTrimmed(players.ImportPlayerIDs[k].Text()), players.ImportRecordPositions[k]});
    // A sorted list, without regard to case.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.id.compare(b.id, Qt::CaseInsensitive) < 0; });
    // Updates are off while adding, so the list repaints once at the end.
    playerList_->setUpdatesEnabled(false);
    for (const Row& r : rows) {
        auto* item = new QListWidgetItem(r.id);
        // The record position is kept under UserRole and read back in StartImport.
        item->setData(Qt::UserRole, r.position);
        playerList_->addItem(item);
    }
    playerList_->setUpdatesEnabled(true);
}

std::array<int, 4> Import::Mapping() const {
    std::array<int, 4> m{};
    // Combo index 0 maps to region 1, so the mapping is 1-based; untouched combos give {1, 2, 3,
    // 4}.
    for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(i)] = ImportRegion[i]->currentIndex() + 1;
    return m;
}

void Import::StartImport() {
    std::array<QString, 4> names;
    for (int i = 0; i < 4; ++i) names[static_cast<std::size_t>(i)] = RightTrimmed(info_.ImportRegionNames[i]);
    // A non-empty refusal stops before anything changes, and the dialog stays open for another
    // choice.
    const QString refusal = CheckRegionMapping(Mapping(), names, regionWord_);
    if (!refusal.isEmpty()) {
        ctx_.iface.ShowMessage(refusal);
        return;
    }
    if (selected_ == 0) {
        ctx_.iface.ShowMessage("No players have been selected to be imported");
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    LAB_Progress->show();
    LAB_PlayersImported->show();
    // With a single player no bar is shown; otherwise the bar runs from 1 to the selection count.
    if (selected_ > 1) {
        PB_PlayersImported->setRange(1, selected_);
        PB_PlayersImported->show();
    }
    // ListSelectedImports: the chosen records in list order.
    QList<int32_t> positions;
    // Walking the rows, rather than using selectedItems(), yields the positions in the sorted
    // list's order.
    for (int row = 0; row < playerList_->count(); ++row) {
        QListWidgetItem* item = playerList_->item(row);
        if (item->isSelected()) positions << item->data(Qt::UserRole).toInt();
    }
    // The controls are locked so that neither the selection nor the mapping can change during the
    // run.
    for (QWidget* w : std::initializer_list<QWidget*>{BUT_Import, BUT_SelectAll, BUT_None, playerList_, Frame_Regions})
        w->setEnabled(false);

    // Reset before the read, so a flag left by earlier work does not carry into this import.
    ctx_.pool.FileError = false;
    const std::optional<QByteArray> image = ReadImportFile(ctx_, path_);
    if (!image) {
        // An unreadable file closes the dialog as cancelled before ImportPlayers runs.
        reject();
        return;
    }
    QElapsedTimer shown;
    shown.start();
    const ImportRun run = ImportPlayers(
        ctx_, path_, *image, positions, BUT_IDsOnly->isChecked(), Mapping(), duplicateDialog,
        [&](int done, int imported) {
            // Updates within 50 ms of the last one are skipped, except the final record, so the
            // closing count always shows. Example: 200 records read in 0.3 s refresh about six
            // times, plus once at the end.
            if (shown.elapsed() < kProgressIntervalMs && done < static_cast<int>(positions.size())) return;
            LAB_PlayersImported->setText(QString::number(imported));
            if (PB_PlayersImported->isVisible()) PB_PlayersImported->setValue(done);
            // Letting events through keeps the window painting while the import runs.
            ctx_.ui.ProcessEvents();
            shown.restart();
        });
    // The callback is optional and runs before the player count is shown.
    if (playersImported) playersImported();
    ShowPlayerCount(ctx_);
    // Also after a record that could not be read: the players stored before it stay, and the user
    // learns how many they are.
    ctx_.iface.ShowMessage(ImportStatisticsText(ctx_.pool.Players.ImportPlayerCount, run));
    // The choice is saved only when the run reached this point, not on cancel or on an unreadable
    // file.
    ctx_.settings.ImportIDsOnly = BUT_IDsOnly->isChecked() ? "Y" : "N";
    accept();
}

}  // namespace kv
