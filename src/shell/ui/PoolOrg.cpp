/*
 * Pool Organizer dialog that shows pool files grouped under named folders in a two-level tree,
 * read from and written back to the organizer file in folder_. Top-level items are folders and
 * their children are pools; each pool item keeps its key, unmarked name and start-up flag in item
 * data roles. The buttons add, rename and delete folders, add and delete pool entries, and mark
 * one pool to open at start-up. Ok writes the tree back and updates the start-up settings; Run
 * closes with OrganizerPath set to the chosen pool. OrganizerChanged becomes "Y" on edits, and
 * Folder uses OrganizerAction to learn whether to create or rename and to report a creation back.
 */
#include "shell/ui/PoolOrg.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/LineEnds.h"
#include "core/PoolFile.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/Icons.h"
#include "core/ui/NamedButton.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {

namespace {

constexpr int kKeyRole = Qt::UserRole;          // a pool node's stored path
constexpr int kNameRole = Qt::UserRole + 1;     // its text without the start-up mark
constexpr int kStartupRole = Qt::UserRole + 2;  // true on the start-up entry
// The mark appears only in the displayed text; kNameRole keeps the unmarked name so the mark can
// be added or removed cleanly.
const QString kStartupMark = " (startup)";

// Detail labels are selectable by mouse so their text can be copied.
QLabel* MakeDetail(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

PoolOrg::PoolOrg(AppContext& ctx, const QString& folder, QWidget* parent)
    : QDialog(parent), ctx_(ctx), folder_(folder) {
    setObjectName("PoolOrg");
    setWindowTitle("Pool Organizer");
    SetWindowHelpTopic(this, ctx.iface, help::PoolOrganizer);

    PoolTree = new QTreeWidget(this);
    PoolTree->setObjectName("PoolTree");
    PoolTree->setHeaderHidden(true);
    PoolTree->setColumnCount(1);
    PoolTree->setMinimumSize(320, 260);

    auto* details = new QGroupBox("Pool Details:", this);
    LAB_Location = MakeDetail(details, "LAB_Location");
    LAB_Location->setWordWrap(true);
    LAB_Contact = MakeDetail(details, "LAB_Contact");
    LAB_Year = MakeDetail(details, "LAB_Year");
    LAB_Players = MakeDetail(details, "LAB_Players");
    LAB_Date = MakeDetail(details, "LAB_Date");
    LAB_Size = MakeDetail(details, "LAB_Size");
    auto* grid = new QGridLayout(details);
    // One caption and value label per grid row; captions are top-aligned so they stay beside a
    // wrapped location.
    const std::pair<const char*, QLabel*> rows[] = {
        {"Location:", LAB_Location}, {"Contact Name:", LAB_Contact},   {"Tournament Year:", LAB_Year},
        {"Number of Players:", LAB_Players}, {"Last Modfied on:", LAB_Date}, {"File Size:", LAB_Size}};
    int row = 0;
    for (const auto& [caption, label] : rows) {
        grid->addWidget(new QLabel(caption, details), row, 0, Qt::AlignTop);
        grid->addWidget(label, row++, 1);
    }
    grid->setColumnStretch(1, 1);

    BUT_Ok = NamedPushButton(this, "BUT_Ok", "&Ok");
    BUT_Ok->setDefault(true);
    BUT_Close = NamedPushButton(this, "BUT_Close", "&Cancel");
    BUT_AddFolder = NamedPushButton(this, "BUT_AddFolder", "&New Folder...");
    BUT_Edit = NamedPushButton(this, "BUT_Edit", "R&ename Folder...");
    BUT_AddPool = NamedPushButton(this, "BUT_AddPool", "Add &Pool...");
    BUT_Delete = NamedPushButton(this, "BUT_Delete", "&Delete");
    BUT_Run = NamedPushButton(this, "BUT_Run", "&Run");
    BUT_Startup = NamedPushButton(this, "BUT_Startup", "Open at &Startup");
    auto* help = NamedPushButton(this, "BUT_Help", "&Help");
    BUT_Run->setEnabled(false);
    BUT_Startup->setEnabled(false);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BUT_Ok, BUT_Close, BUT_AddFolder, BUT_Edit, BUT_AddPool, BUT_Delete, BUT_Run, BUT_Startup,
                           help})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(PoolTree, 1);
    left->addWidget(details);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(PoolTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    // A double click on a folder is ignored; on a pool it selects the pool and then runs it, which
    // closes the dialog.
    connect(PoolTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (!IsPool(node)) return;
        NodeClick(node);
        Run();
    });
    // Expanding or collapsing a folder is treated as a click, so its icon follows its state and it
    // becomes the selection.
    connect(PoolTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    connect(PoolTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    connect(BUT_Ok, &QPushButton::clicked, this, &PoolOrg::Ok);
    connect(BUT_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(BUT_AddFolder, &QPushButton::clicked, this, &PoolOrg::NewFolder);
    connect(BUT_Edit, &QPushButton::clicked, this, &PoolOrg::RenameFolder);
    connect(BUT_AddPool, &QPushButton::clicked, this, &PoolOrg::AddPool);
    connect(BUT_Delete, &QPushButton::clicked, this, &PoolOrg::Delete);
    connect(BUT_Run, &QPushButton::clicked, this, &PoolOrg::Run);
    connect(BUT_Startup, &QPushButton::clicked, this, &PoolOrg::Startup);
    connect(help, &QPushButton::clicked, this, [this] {
        ctx_.iface.HelpContextID = help::PoolOrganizer;
        ctx_.iface.ShowHelp("Sensative");
    });

    OrganizerAction.clear();
    OrganizerChanged = "N";
    ReadOrganizerFile();
    ClearPoolDetails();
    // The first folder is selected and editing enabled only when the file had lines and at least
    // one folder was built.
    if (OrganizerLineCount > 0 && PoolTree->topLevelItemCount() > 0) {
        NodeClick(PoolTree->topLevelItem(0));
        EnableEditing(true);
    } else {
        EnableEditing(false);
    }
    ctx_.iface.SetMousePointer(PointerDefault);
}

// When the showModal hook is set, it replaces exec and its result is returned instead.
int PoolOrg::RunModal(QDialog* dialog) {
    if (showModal) return showModal(dialog);
    return dialog->exec();
}

// Throughout this dialog, an empty result from CompleteOrganizerPath means the entry's file was
// not found.
QString PoolOrg::FullPath(const QString& key) const { return CompleteOrganizerPath(key, folder_); }

// Top-level items are folders and child items are pools; null is neither.
bool PoolOrg::IsPool(const QTreeWidgetItem* node) const { return node && node->parent(); }

bool PoolOrg::IsStartup(const QTreeWidgetItem* node) const {
    return IsPool(node) && node->data(0, kStartupRole).toBool();
}

// The text is rebuilt from kNameRole each time, so repeated calls never stack marks.
void PoolOrg::SetStartup(QTreeWidgetItem* node, bool startup) {
    node->setData(0, kStartupRole, startup);
    node->setText(0, node->data(0, kNameRole).toString() + (startup ? kStartupMark : QString()));
}

// With nothing selected, the current item stands in for the selection.
QTreeWidgetItem* PoolOrg::Selected() const {
    const QList<QTreeWidgetItem*> selected = PoolTree->selectedItems();
    return selected.isEmpty() ? PoolTree->currentItem() : selected.constFirst();
}

// Run and Startup are not covered here; NodeClick enables them by the kind of node.
void PoolOrg::EnableEditing(bool enabled) {
    for (QPushButton* b : {BUT_Edit, BUT_Delete, BUT_AddPool}) b->setEnabled(enabled);
}

void PoolOrg::SetFolderImage(QTreeWidgetItem* folder) {
    folder->setIcon(0, ThemeIcon(folder->isExpanded() ? "folder-open" : "folder"));
}

// New folders go to the end of the top level, which NewFolder relies on to select the one just
// made.
QTreeWidgetItem* PoolOrg::AddFolderNode(const QString& name, bool expanded) {
    auto* node = new QTreeWidgetItem(PoolTree, QStringList{name});
    node->setExpanded(expanded);
    SetFolderImage(node);
    return node;
}

// The displayed name is the trimmed tournament name, " - ", then PoolFileName of the full path, or
// of the key when the key does not resolve.
QTreeWidgetItem* PoolOrg::AddPoolNode(QTreeWidgetItem* folder, const QString& key, const QString& tourneyName) {
    const QString full = FullPath(key);
    const QString name = tourneyName.trimmed() + " - " + PoolFileName(full.isEmpty() ? key : full);
    auto* node = new QTreeWidgetItem(folder, QStringList{name});
    node->setData(0, kKeyRole, key);
    node->setData(0, kNameRole, name);
    node->setIcon(0, ThemeIcon("x-office-document"));
    return node;
}

// While the tree is rebuilt, an unreadable file shows its error, leaves the tree empty and sets
// unreadable_. A file that does not exist yet is created empty, and the result of that write is
// ignored. A pool that fails its check is still listed, under "File Error".
void PoolOrg::ReadOrganizerFile() {
    OrganizerLineCount = 0;
    // The folders are laid out as read; expanding them here is no click.
    const QSignalBlocker quiet(PoolTree);
    PoolTree->clear();
    const QString file = folder_ + kOrganizerFileName;
    QByteArray bytes;
    QString error;
    unreadable_ = false;
    if (!ReadOrganizerBytes(file, bytes, error)) {
        unreadable_ = true;
        ctx_.iface.ShowMessage(error);
        return;
    }
    // Reached only after a successful read.
    if (!QFileInfo::exists(file)) {
        QString ignored;
        WriteOrganizerBytes(file, {}, ignored);
    }
    // The start-up index from the settings lets the parser locate the start-up entry by position.
    const OrganizerContents contents = ParseOrganizerFile(bytes, ctx_.settings.StartupFileIndex.trimmed().toInt());
    // Every pool that cannot be checked is named in one message, not in a box each.
    QStringList failures;
    for (int f = 0; f < contents.folders.size(); ++f) {
        const OrganizerFolder& folder = contents.folders[f];
        QTreeWidgetItem* node = AddFolderNode(folder.name, folder.expanded);
        for (int e = 0; e < folder.entries.size(); ++e) {
            // OrganizerPath is left holding the last entry's path when the loop ends.
            OrganizerPath = FullPath(folder.entries[e]);
            QString tourneyName = "File Error";
            QString failure;
            if (OrganizerPath.isEmpty()) {
                failure = "File " + folder.entries[e] + " was not found.";
            } else if (const auto setup = CheckOrganizerFile(ctx_, OrganizerPath, &failure)) {
                tourneyName = setup->TourneyName.Trimmed();
            }
            if (!failure.isEmpty()) failures << failure;
            QTreeWidgetItem* pool = AddPoolNode(node, folder.entries[e], tourneyName);
            if (f == contents.startupFolder && e == contents.startupEntry) SetStartup(pool, true);
        }
    }
    // The parser's line count feeds the constructor's test; NewFolder and AddPool raise it as they
    // add lines.
    OrganizerLineCount = contents.lineCount;
    if (!failures.isEmpty()) ctx_.iface.ShowMessage(failures.join(LF));
    if (!contents.error.isEmpty()) ctx_.iface.ShowMessage(contents.error);
}

// Folders and entries are collected in tree order. If several pools were marked, the last one
// found would win; Startup keeps at most one. A failed write shows its error and returns false
// before the settings are touched.
bool PoolOrg::WriteOrganizerFile() {
    QList<OrganizerFolder> folders;
    int startupFolder = -1;
    int startupEntry = -1;
    for (int f = 0; f < PoolTree->topLevelItemCount(); ++f) {
        QTreeWidgetItem* node = PoolTree->topLevelItem(f);
        OrganizerFolder folder{node->text(0), node->isExpanded(), {}};
        for (int e = 0; e < node->childCount(); ++e) {
            folder.entries << node->child(e)->data(0, kKeyRole).toString();
            if (IsStartup(node->child(e))) startupFolder = f, startupEntry = e;
        }
        folders << folder;
    }
    const OrganizerText text = OrganizerFileText(folders, startupFolder, startupEntry);
    QString error;
    if (!WriteOrganizerBytes(folder_ + kOrganizerFileName, text.bytes, error, failWrite)) {
        ctx_.iface.ShowMessage(error);
        return false;
    }
    // The start-up file is opened from the program's own folder: it is kept as a full path.
    ctx_.settings.StartupFile = text.startupPath.isEmpty() ? QString() : FullPath(text.startupPath);
    ctx_.settings.StartupFileIndex = text.startupIndex;
    return true;
}

void PoolOrg::ClearPoolDetails() {
    for (QLabel* l : {LAB_Location, LAB_Contact, LAB_Year, LAB_Players, LAB_Date, LAB_Size}) l->clear();
}

// For a folder, Run and Startup are disabled, the location reads "<name> Folder" and the icon
// follows its expanded state. For a pool, both buttons are enabled, with the Startup caption
// showing whether it is the start-up pool. Either way the node becomes current, selected and
// scrolled into view.
void PoolOrg::NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    ctx_.iface.SetMousePointer(PointerHourglass);
    if (!IsPool(node)) {
        BUT_Run->setEnabled(false);
        BUT_Startup->setEnabled(false);
        ClearPoolDetails();
        LAB_Location->setText(node->text(0) + " Folder");
        SetFolderImage(node);
    } else {
        BUT_Run->setEnabled(true);
        BUT_Startup->setEnabled(true);
        BUT_Startup->setText(IsStartup(node) ? "Reset &Startup" : "Open at &Startup");
        ShowPoolDetails(node);
    }
    PoolTree->setCurrentItem(node);
    node->setSelected(true);
    PoolTree->scrollToItem(node);
    ctx_.iface.SetMousePointer(PointerDefault);
}

// The player count is shown only for data version "7", using whole-number division. For example,
// 36,499 bytes gives (36499 - 35000) / 500 = 2, and a file of 35,000 bytes or less gives 0. When
// the file does not resolve or its check fails, every detail except the location is cleared.
void PoolOrg::ShowPoolDetails(QTreeWidgetItem* node) {
    const QString key = node->data(0, kKeyRole).toString();
    OrganizerPath = FullPath(key);
    std::optional<SetupRecord> setup;
    if (OrganizerPath.isEmpty()) ctx_.iface.ShowMessage("File " + key + " was not found.");
    else setup = CheckOrganizerFile(ctx_, OrganizerPath);
    if (setup) {
        const QFileInfo info(OrganizerPath);
        const QString contact = setup->ContactName.Trimmed();
        LAB_Contact->setText(contact.isEmpty() ? "(None)" : contact);
        LAB_Year->setText(setup->TournamentYear.Trimmed());
        const QDateTime modified = info.lastModified();
        const QLocale locale;
        LAB_Date->setText(locale.toString(modified.date(), QLocale::LongFormat) + " at " +
                          modified.time().toString("h:mm AP"));
        LAB_Size->setText(QString::number(info.size()) + " bytes");
        const qint64 players = info.size() > 35000 ? (info.size() - 35000) / 500 : 0;
        LAB_Players->setText(setup->DataVersion.Trimmed() == "7" ? QString::number(players) : "N/A");
    } else {
        for (QLabel* l : {LAB_Contact, LAB_Year, LAB_Players, LAB_Date, LAB_Size}) l->clear();
    }
    // When the path does not resolve, the stored key is shown instead.
    LAB_Location->setText(OrganizerPath.isEmpty() ? key : OrganizerPath);
}

// Moves the selection from a pool to its folder so folder actions apply to the folder; the details
// are cleared in every case.
void PoolOrg::SelectParentFolder() {
    QTreeWidgetItem* node = Selected();
    if (IsPool(node)) {
        NodeClick(node->parent());
        PoolTree->setFocus();
    }
    ClearPoolDetails();
}

// Folder sets OrganizerAction to "Y" only after creating a folder; a cancel leaves "A", and
// nothing else changes.
void PoolOrg::NewFolder() {
    OrganizerAction = "A";
    Folder window(ctx_, *this, this);
    RunModal(&window);
    if (OrganizerAction == "Y") {
        ++OrganizerLineCount;
        ClearPoolDetails();
        NodeClick(PoolTree->topLevelItem(PoolTree->topLevelItemCount() - 1));
        OrganizerChanged = "Y";
    }
    PoolTree->setFocus();
}

// The organizer is marked changed even when the rename dialog is cancelled.
void PoolOrg::RenameFolder() {
    SelectParentFolder();
    OrganizerAction = "E";
    Folder window(ctx_, *this, this);
    RunModal(&window);
    NodeClick(Selected());
    PoolTree->setFocus();
    OrganizerChanged = "Y";
}

// After SelectParentFolder, the selection is a folder or nothing; with no folder, or no file
// chosen, nothing is added. The pool is stored under its absolute path, and duplicates are
// detected by comparing resolved paths across every folder. A file that fails its check is not
// added.
void PoolOrg::AddPool() {
    ctx_.iface.SetMousePointer(PointerHourglass);
    SelectParentFolder();
    QTreeWidgetItem* folder = Selected();
    ctx_.iface.SetMousePointer(PointerDefault);
    const QString chosen =
        ctx_.iface.ShowOpenDialog(this, "Pool Files (*.kv)|*.kv|All Files|*", "Add Pool to Folder", folder_);
    if (chosen.isEmpty() || !folder) {
        PoolTree->setFocus();
        return;
    }
    OrganizerPath = QFileInfo(chosen).absoluteFilePath();
    const auto setup = CheckOrganizerFile(ctx_, OrganizerPath);
    if (setup) {
        // The same pool twice would be one entry under two names.
        for (int f = 0; f < PoolTree->topLevelItemCount(); ++f) {
            QTreeWidgetItem* other = PoolTree->topLevelItem(f);
            for (int e = 0; e < other->childCount(); ++e) {
                if (FullPath(other->child(e)->data(0, kKeyRole).toString()) == OrganizerPath) {
                    ctx_.iface.ShowMessage("The file " + OrganizerPath + " is already in a folder.");
                    PoolTree->setFocus();
                    return;
                }
            }
        }
        QTreeWidgetItem* node = AddPoolNode(folder, OrganizerPath, setup->TourneyName.Trimmed());
        folder->setExpanded(true);
        NodeClick(node);
        ++OrganizerLineCount;
        OrganizerChanged = "Y";
    }
    PoolTree->setFocus();
    ctx_.iface.SetMousePointer(PointerDefault);
}

// Deleting a top-level item also deletes its child items. A confirmation is asked only when the
// matching setting is "Y"; otherwise the deletion goes ahead. Afterwards the first folder is
// selected, or, when none remain, editing is disabled and the details are cleared.
void PoolOrg::Delete() {
    QTreeWidgetItem* node = Selected();
    if (!node) return;
    int answer = MsgYes;
    if (!IsPool(node)) {
        // The pool files stay on the disk: only the folder and its entries leave the organizer.
        if (ctx_.settings.DeleteOrganizerFolderConfirmation == "Y")
            answer = ctx_.iface.Ask("Delete folder [" + node->text(0) + "] and all of its pool entries?" + LF + LF +
                                        "The pool files themselves are not deleted.",
                                    BoxButtons::YesNo, BoxIcon::Question, "Delete Folder");
    } else if (ctx_.settings.DeleteOrganizerEntryConfirmation == "Y") {
        answer = ctx_.iface.Ask("Delete entry for " + node->text(0) + "?", BoxButtons::YesNo, BoxIcon::Question,
                                "Delete Entry");
    }
    if (answer != MsgYes) {
        PoolTree->setFocus();
        return;
    }
    delete node;
    if (PoolTree->topLevelItemCount() > 0) {
        NodeClick(PoolTree->topLevelItem(0));
    } else {
        EnableEditing(false);
        BUT_Run->setEnabled(false);
        BUT_Startup->setEnabled(false);
        ClearPoolDetails();
    }
    PoolTree->setFocus();
    OrganizerChanged = "Y";
}

// Every mark is cleared first, then put on the node unless it was already the start-up pool.
// Clicking the start-up pool therefore turns the start-up off, and at most one pool is ever
// marked.
void PoolOrg::Startup() {
    QTreeWidgetItem* node = Selected();
    if (!IsPool(node)) {
        ctx_.iface.ShowMessage("Please click on a Pool File that you want to open at startup.");
        return;
    }
    OrganizerChanged = "Y";
    const bool wasStartup = IsStartup(node);
    for (int f = 0; f < PoolTree->topLevelItemCount(); ++f) {
        QTreeWidgetItem* folder = PoolTree->topLevelItem(f);
        for (int e = 0; e < folder->childCount(); ++e)
            if (IsStartup(folder->child(e))) SetStartup(folder->child(e), false);
    }
    if (wasStartup) {
        BUT_Startup->setText("Open at &Startup");
        PoolTree->setFocus();
        return;
    }
    SetStartup(node, true);
    BUT_Startup->setText("Reset &Startup");
}

// Pending changes are saved only if the user agrees, and a failed write does not stop the run.
// OrganizerAction becomes "R" and OrganizerPath is set to the pool's path before the dialog is
// accepted.
void PoolOrg::Run() {
    QTreeWidgetItem* node = Selected();
    if (!IsPool(node)) {
        ctx_.iface.ShowMessage("Please click on a Pool File that you want to run.");
        return;
    }
    if (OrganizerChanged == "Y" &&
        ctx_.iface.Ask("Save changes?", BoxButtons::YesNo, BoxIcon::Question, "Pool Organizer") == MsgYes)
        WriteOrganizerFile();
    OrganizerAction = "R";
    // A drive path completes to nothing here; the entry as stored names the file that is not found.
    const QString key = node->data(0, kKeyRole).toString();
    OrganizerPath = FullPath(key);
    if (OrganizerPath.isEmpty()) OrganizerPath = key.trimmed();
    accept();
}

// If the file could not be read and nothing has changed, the dialog closes without writing, so the
// empty tree never replaces that file.
void PoolOrg::Ok() {
    if (unreadable_ && OrganizerChanged != "Y") {
        accept();
        return;
    }
    // A file that could not be written keeps the window open, so nothing is lost.
    if (WriteOrganizerFile()) accept();
}

// Create starts with Ok disabled. Rename fills the box with the selected item's text, which
// RenameFolder has moved to a folder. Afterwards, Ok is enabled whenever the box is not empty.
Folder::Folder(AppContext& ctx, PoolOrg& organizer, QWidget* parent) : QDialog(parent), organizer_(organizer) {
    setObjectName("Folder");
    SetWindowHelpTopic(this, ctx.iface, help::OrganizerFolder);
    TXT_FolderName = new QLineEdit(this);
    TXT_FolderName->setObjectName("TXT_FolderName");
    RestrictToField(TXT_FolderName, kOrganizerNameWidth, ctx.iface);
    SelectTextOnFocus(TXT_FolderName);
    auto* label = new QLabel("&Folder Name:", this);
    label->setBuddy(TXT_FolderName);
    BUT_Ok = NamedPushButton(this, "BUT_Ok", "&Ok");
    BUT_Ok->setDefault(true);
    auto* cancel = NamedPushButton(this, "BUT_Cancel", "&Cancel");
    auto* help = NamedPushButton(this, "BUT_Help", "&Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BUT_Ok, cancel, help}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(TXT_FolderName);
    layout->addLayout(buttons);

    if (organizer_.OrganizerAction == "A") {
        setWindowTitle("Create Folder");
        BUT_Ok->setEnabled(false);
    } else {
        setWindowTitle("Rename Folder");
        if (QTreeWidgetItem* node = organizer_.Selected()) TXT_FolderName->setText(node->text(0));
        BUT_Ok->setEnabled(!TXT_FolderName->text().isEmpty());
    }
    connect(TXT_FolderName, &QLineEdit::textChanged, this,
            [this](const QString& text) { BUT_Ok->setEnabled(!text.isEmpty()); });
    connect(BUT_Ok, &QPushButton::clicked, this, &Folder::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [&ctx] { ctx.iface.ShowHelp("Context"); });
}

// The name is trimmed. Creation adds an expanded folder at the end and sets OrganizerAction to "Y"
// so NewFolder sees that it happened; renaming sets the selected item's text.
void Folder::Ok() {
    const QString name = TXT_FolderName->text().trimmed();
    if (organizer_.OrganizerAction == "A") {
        organizer_.AddFolderNode(name, true);
        organizer_.OrganizerAction = "Y";
        organizer_.EnableEditing(true);
    } else if (QTreeWidgetItem* node = organizer_.Selected()) {
        node->setText(0, name);
    }
    accept();
}

}  // namespace kv
