#include "web/ui/Browser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/Cp1252.h"
#include "core/NetworkFolder.h"
#include "core/PathRefusals.h"
#include "core/ui/Cp1252Validator.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "web/Deployment.h"

namespace kv {

namespace {

constexpr int kFolderRole = Qt::UserRole + 1;

}  // namespace

std::optional<QString> NetworkFolderFromTyped(const QString& typed, QString* message) {
    const QString text = typed.trimmed();
    const auto refuse = [&](const QString& why) {
        if (message) *message = why;
        return std::optional<QString>();
    };
    if (text.isEmpty()) return refuse("Please enter the folder where you would like to install the files.");
    if (!QDir::isAbsolutePath(text)) return refuse("Please enter the full path of the folder, starting with /.");
    if (const PathText path = PathTextOf(text); !path.Ok()) return refuse(UnnamedPathText(path, "folder"));
    const QString folder = FolderWithSeparator(QDir::cleanPath(text));
    if (!FitsCp1252(folder)) return refuse(UnstorableFolderText(folder));
    if (folder.size() > kNetworkFolderWidth)
        return refuse("The path of the folder is too long.  It may have at most " +
                      QString::number(kNetworkFolderWidth - 1) + " characters.");
    return folder;
}

QString ProposedFolder(const QString& folder) {
    return IsRootFolder(folder) ? folder + "kvremote" : folder + "/kvremote";
}

Browser::Browser(AppContext& ctx, const QString& startFolder, QWidget* parent, const QString& proposal)
    : QDialog(parent), ctx_(ctx) {
    setObjectName("Browser");
    setWindowTitle("Select Folder");
    auto* frame = new QGroupBox(this);
    auto* note = new QLabel("Please select the folder where you would like to install the files.", frame);
    note->setWordWrap(true);
    PathName = new QLineEdit(frame);
    PathName->setObjectName("PathName");
    MarkPathBox(PathName);
    // The folder goes into the pool: one it cannot store is refused as it is typed or pasted, and
    // the message says how to reach such a folder by a name the pool can store.
    RestrictToField(PathName, kNetworkFolderWidth, ctx.iface,
                    {.refusal = [](const QString& refused, const QString& whole) {
                        return Cp1252RefusalMessage(refused) + "\n\n" + UnstorableFolderAdvice(whole);
                    }});
    Paths = new QListWidget(frame);
    Paths->setObjectName("Paths");
    Drives = new QComboBox(frame);
    Drives->setObjectName("Drives");
    BUT_Ok = new QPushButton("&Ok", this);
    BUT_Ok->setObjectName("BUT_Ok");
    BUT_Ok->setDefault(true);
    BUT_Cancel = new QPushButton("&Cancel", this);
    BUT_Cancel->setObjectName("BUT_Cancel");

    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(note);
    inner->addWidget(PathName);
    inner->addWidget(Paths, 1);
    inner->addWidget(Drives);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BUT_Ok);
    buttons->addWidget(BUT_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    // As large as the file choosers, so that long folder names show whole.
    resize(ChooserSize(parent));

    connect(Paths, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowFolder(item->data(kFolderRole).toString()); });
    connect(Drives, &QComboBox::activated, this, [this](int index) { ChooseDrive(Drives->itemData(index).toString()); });
    connect(BUT_Ok, &QPushButton::clicked, this, &Browser::OkClicked);
    connect(BUT_Cancel, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        reject();
    });

    FillDrives();
    QString start = QFileInfo(startFolder).isDir() ? QDir::cleanPath(startFolder) : QDir::homePath();
    // Nothing is proposed that the pool cannot store: the window opens on the nearest folder above
    // such a one (the home of a user named in other letters), where choosing it says why and how.
    while (!FitsCp1252(ProposedFolder(start)) && !IsRootFolder(start)) start = QFileInfo(start).absolutePath();
    ShowFolder(start);
    if (!proposal.isEmpty()) PathName->setText(proposal);
    ctx_.iface.SetMousePointer(PointerDefault);
}

void Browser::FillDrives() {
    Drives->clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid()) continue;
        const QString root = volume.rootPath();
        QString label = root;
        if (!volume.displayName().isEmpty() && volume.displayName() != root) label += " [" + volume.displayName() + "]";
        Drives->addItem(label, root);
    }
    if (Drives->findData("/") < 0) Drives->insertItem(0, "/", "/");
}

void Browser::SelectDriveOf(const QString& folder) {
    const QString root = QStorageInfo(folder).rootPath();
    const int index = Drives->findData(root.isEmpty() ? QString("/") : root);
    if (index >= 0) Drives->setCurrentIndex(index);
}

void Browser::FillPaths() {
    Paths->clear();
    // The folder and each of its parents, from the root down, then its subfolders.
    QStringList chain;
    for (QDir dir(folder_);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    int depth = 0;
    for (const QString& path : chain) {
        const QString name = path == "/" ? QString("/") : QFileInfo(path).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, Paths);
        item->setData(kFolderRole, path);
        ++depth;
    }
    Paths->setCurrentRow(Paths->count() - 1);
    const QStringList subfolders =
        QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        // Listed by decoding: a name that is not UTF-8 text reads as its lookalike would.
        if (!PathTextOf(name).Ok()) continue;
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, Paths);
        item->setData(kFolderRole, QDir(folder_).filePath(name));
    }
    // Those names are shown with their bytes and cannot be opened: no name reaches them.
    for (const QByteArray& name : UnnamableNamesIn(QFile::encodeName(folder_))) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + ShownName(name) + " (not UTF-8 text)", Paths);
        item->setFlags(Qt::NoItemFlags);
    }
}

bool Browser::ShowFolder(const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    // Choosing a folder proposes a path under it for the pool to keep: where the pool cannot store
    // it, the folder is refused here, where it is chosen, with the way round; the list stays.
    if (const QString refused = UnstorableFolderText(cleaned); !refused.isEmpty()) {
        ctx_.iface.SetMousePointer(PointerDefault);
        ctx_.iface.ShowMessage(refused);
        // A link made while the message was up is listed.
        FillPaths();
        SelectDriveOf(folder_);
        return false;
    }
    folder_ = cleaned;
    FillPaths();
    SelectDriveOf(folder_);
    PathName->setText(ProposedFolder(folder_));
    return true;
}

void Browser::ChooseDrive(const QString& rootPath) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    for (;;) {
        const QFileInfo root(rootPath);
        if (root.isDir() && root.isReadable()) {
            ShowFolder(rootPath);
            ctx_.iface.SetMousePointer(PointerDefault);
            return;
        }
        ctx_.iface.SetMousePointer(PointerDefault);
        const int answer = ctx_.iface.Ask("Cannot read drive " + rootPath + "." + "\n\n" +
                                              "Please verify the drive door is closed and that the disk is formatted "
                                              "and free of errors.",
                                          BoxButtons::RetryCancel, BoxIcon::Warning, "Select Network Directory");
        if (answer != MsgRetry) {
            SelectDriveOf(folder_);
            return;
        }
        ctx_.iface.SetMousePointer(PointerHourglass);
    }
}

void Browser::OkClicked() {
    QString message;
    const std::optional<QString> folder = NetworkFolderFromTyped(PathName->text(), &message);
    if (!folder) {
        ctx_.iface.ShowMessage(message);
        PathName->setFocus();
        return;
    }
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.pool.Setup.NetworkFolder.Set(*folder);
    accept();
}

}  // namespace kv
