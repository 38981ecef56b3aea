/*
 * Builds the Tournament Setup dialog: a tree of template folders and templates read from the
 * template file, a read-only description and a team-count box. Each template node carries the key
 * "I<n>", n being its 1-based place in list_.Entries, while folder nodes carry none, so
 * SelectedEntry gives null for them and Ok stays disabled. Clicks, keyboard moves and the startup
 * selection all pass through NodeClick, which refreshes the description, the size box and the Ok
 * button. Ok hands the selection, size text, team entry status and lock flag to TournamentSetupOk
 * and acts on its result. After the window is first shown, a one-shot timer runs the lock check,
 * which can freeze the tree and size box.
 */
#include "setup/ui/frmSetup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/HelpKey.h"
#include "core/ui/Icons.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/SelectOnFocus.h"

namespace kv {

namespace {

// The key is stored as column 0 data under this role; folder nodes never get it, so reading it
// back gives an empty string.
constexpr int kKeyRole = Qt::UserRole;

// The pictures of the folder lines' numbers: the shipped file uses 1 (custom) to 5.
QIcon FolderPicture(int image) {
    static const char* const names[] = {"folder", "folder-documents", "folder-games", "folder-music", "folder-pictures",
                                        "folder-templates"};
    // Numbers outside 0-5 fall back to the plain folder picture, e.g. image 9 shows index 0.
    const int i = image >= 0 && image < 6 ? image : 0;
    return ThemeIcon(QString::fromLatin1(names[i]));
}

}  // namespace

frmSetup::frmSetup(AppContext& ctx, SetupBoardHooks hooks, QWidget* parent)
    : QDialog(parent), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName("frmSetup");
    SetWindowHelpTopic(this, ctx.iface, help::TournamentSetup);
    setWindowTitle("Tournament Setup");
    auto* frame = new QGroupBox("Tournament Settings", this);
    TourneyTree = new QTreeWidget(frame);
    TourneyTree->setObjectName("TourneyTree");
    TourneyTree->setHeaderHidden(true);
    // A double click acts on a template only (as Ok); on a folder it does nothing.
    TourneyTree->setExpandsOnDoubleClick(false);
    TourneyTree->setMinimumSize(320, 220);
    // A template's name ends with its pool size: the column is as wide as the longest name, with a
    // scroll bar across where the tree is narrower, never a name cut short.
    TourneyTree->header()->setStretchLastSection(false);
    TourneyTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TXT_Description = new QPlainTextEdit(frame);
    TXT_Description->setObjectName("TXT_Description");
    TXT_Description->setReadOnly(true);
    TXT_Description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXT_Description->setMaximumHeight(90);
    TXT_TourneySize = new QLineEdit(frame);
    TXT_TourneySize->setObjectName("TXT_TourneySize");
    RestrictToField(TXT_TourneySize, 2, ctx_.iface);
    SelectTextOnFocus(TXT_TourneySize);
    TXT_TourneySize->setMaximumWidth(50);
    LAB_Version = new QLabel(frame);
    LAB_Version->setObjectName("LAB_Version");
    LAB_Version->hide();

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel("Tournament Size:", frame));
    sizeRow->addWidget(TXT_TourneySize);
    sizeNote_ = new QLabel("(between 2 and 64)", frame);
    sizeNote_->setObjectName("LAB_SizeNote");
    sizeRow->addWidget(sizeNote_);
    sizeRow->addStretch();
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new QLabel("Tournament Template:", frame));
    frameLayout->addWidget(TourneyTree);
    frameLayout->addWidget(new QLabel("Description:", frame));
    frameLayout->addWidget(TXT_Description);
    frameLayout->addLayout(sizeRow);
    frameLayout->addWidget(LAB_Version);

    BUT_Ok = new QPushButton("&Ok", this);
    BUT_Ok->setObjectName("BUT_Ok");
    BUT_Ok->setDefault(true);
    BUT_Ok->setEnabled(false);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("BUT_Cancel");
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BU_Help");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BUT_Ok, cancel, help}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    AfterLoad.setSingleShot(true);
    AfterLoad.setInterval(1);
    connect(&AfterLoad, &QTimer::timeout, this, &frmSetup::RunAfterLoad);
    // itemClicked covers a click on the node that is already current; currentItemChanged covers
    // keyboard moves, and it can report a null item, hence the check.
    connect(TourneyTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    connect(TourneyTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node) NodeClick(node);
    });
    connect(TourneyTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        if (!NodeKey(node).isEmpty()) Ok();
    });
    connect(BUT_Ok, &QPushButton::clicked, this, &frmSetup::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // Order matters: the tree must exist before a node can be selected, and the size text set last
    // replaces whatever NodeClick wrote for the selected template.
    LoadTemplateTree();
    SelectCurrentTemplate();
    TXT_TourneySize->setText(QString::number(ctx_.pool.Setup.TourneySize));
    ctx_.iface.SetMousePointer(PointerDefault);
}

QString frmSetup::NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QTreeWidgetItem* frmSetup::NodeWithKey(const QString& key) const {
    // Walks every node depth-first and returns the first with the key, or null when none has it.
    for (QTreeWidgetItemIterator it(TourneyTree); *it; ++it) {
        if (NodeKey(*it) == key) return *it;
    }
    return nullptr;
}

void frmSetup::LoadTemplateTree() {
    list_ = LoadTemplateList(ctx_.iface, SetupTemplateFilePath(ctx_.files.TemplateFile));
    LAB_Version->setText(list_.Version);
    std::vector<QTreeWidgetItem*> folders;
    for (const TemplateFolder& f : list_.Folders) {
        auto* node = new QTreeWidgetItem(TourneyTree, QStringList{f.Name});
        node->setIcon(0, FolderPicture(f.Image));
        node->setToolTip(0, f.Name);
        node->setExpanded(true);
        folders.push_back(node);
    }
    for (std::size_t i = 0; i < list_.Entries.size(); ++i) {
        const TemplateListEntry& e = list_.Entries[i];
        // A template with Folder 0 or more becomes a child of that folder, counted by position in
        // list_.Folders; a negative Folder puts it at the top level.
        auto* node = e.Folder >= 0 ? new QTreeWidgetItem(folders[static_cast<std::size_t>(e.Folder)], QStringList{e.Name})
                                   : new QTreeWidgetItem(TourneyTree, QStringList{e.Name});
        // The third entry, i = 2, gets "I3", which SelectedEntry maps back to Entries[2].
        node->setData(0, kKeyRole, "I" + QString::number(i + 1));
        node->setToolTip(0, e.Name);
    }
    TourneyTree->expandAll();
    // Wide enough for the names of the shipped file, within reason for the screen.
    const int names = static_cast<const QAbstractItemView*>(TourneyTree)->sizeHintForColumn(0) +
                      2 * TourneyTree->frameWidth() + TourneyTree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    TourneyTree->setMinimumWidth(std::clamp(names, 320, 560));
}

void frmSetup::SelectCurrentTemplate() {
    // With a single template it is selected whatever its ID; otherwise each matching entry is
    // selected in turn, so the last match wins, and with no match nothing is selected and Ok stays
    // disabled.
    if (list_.Entries.size() == 1) {
        NodeClick(NodeWithKey("I1"));
        return;
    }
    for (std::size_t i = 0; i < list_.Entries.size(); ++i) {
        if (list_.Entries[i].TemplateID == ctx_.pool.Setup.TemplateID) NodeClick(NodeWithKey("I" + QString::number(i + 1)));
    }
}

const TemplateListEntry* frmSetup::SelectedEntry() const {
    const QString key = NodeKey(TourneyTree->currentItem());
    if (key.isEmpty()) return nullptr;
    // "I12" gives 12 and Entries[11]; a key whose digits do not parse gives 0 and is refused by
    // the range check.
    const int index = key.mid(1).toInt();
    if (index < 1 || index > static_cast<int>(list_.Entries.size())) return nullptr;
    return &list_.Entries[static_cast<std::size_t>(index - 1)];
}

void frmSetup::NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    if (TourneyTree->currentItem() != node) {
        // Blocks currentItemChanged so that moving the current item here does not call NodeClick a
        // second time.
        const QSignalBlocker block(TourneyTree);
        TourneyTree->setCurrentItem(node);
    }
    TourneyTree->scrollToItem(node);
    const TemplateListEntry* entry = SelectedEntry();
    if (!entry) {
        TXT_Description->setPlainText(node->text(0) + " Folder");
        EnableSizeBox(false);
        BUT_Ok->setEnabled(false);
        return;
    }
    BUT_Ok->setEnabled(true);
    // Only the custom template lets the user type a size, and never once the lock check has set
    // locked_.
    EnableSizeBox(entry->TemplateID == kCustomTemplateID && !locked_);
    TXT_TourneySize->setText(QString::number(ShownTourneySize(*entry, ctx_.pool)));
    TXT_Description->setPlainText(entry->TemplateDescription);
}

void frmSetup::EnableSizeBox(bool enabled) {
    TXT_TourneySize->setEnabled(enabled);
    sizeNote_->setEnabled(enabled);
}

void frmSetup::Ok() {
    const SetupOkResult result =
        TournamentSetupOk(ctx_, {SelectedEntry(), TXT_TourneySize->text(), teamEntryStatus_, locked_}, hooks_);
    // SizeText selects the whole size text so the user can retype it; BadSize only trims it;
    // Refused leaves the window as it is.
    switch (result) {
        case SetupOkResult::Close:
            accept();
            break;
        case SetupOkResult::SizeText:
            SelectAllText(TXT_TourneySize);
            break;
        case SetupOkResult::BadSize:
            TXT_TourneySize->setText(TXT_TourneySize->text().trimmed());
            break;
        case SetupOkResult::Refused:
            break;
    }
}

void frmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from minimized, do not start the check; once
    // teamEntryStatus_ holds a value it is not started again. The 1 ms delay lets the window
    // appear before any lock message.
    if (!event->spontaneous() && teamEntryStatus_.isEmpty()) AfterLoad.start();
}

void frmSetup::RunAfterLoad() {
    AfterLoad.stop();
    // The status is kept for TournamentSetupOk, which gets it on every Ok.
    teamEntryStatus_ = GetTeamEntryStatus(ctx_.pool);
    const QString message = SetupLockMessage(ctx_.pool);
    if (message.isEmpty()) return;
    ctx_.iface.ShowMessage(message);
    // locked_ also stops later NodeClick calls from enabling the size box, and the disabled tree
    // keeps the chosen template fixed.
    locked_ = true;
    EnableSizeBox(false);
    TourneyTree->setEnabled(false);
}

}  // namespace kv
