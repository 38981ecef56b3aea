#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

struct AppContext;

// The network folder the Browser's Ok stores: the typed path trimmed and cleaned, with one "/" at
// the end ("/" itself stays). Nothing, with the reason in *message, when the path is empty, not a
// full path, or does not fit the pool's 100-character NetworkFolder.
std::optional<QString> NetworkFolderFromTyped(const QString& typed, QString* message);
// The folder the Browser proposes under folder F: F + "kvremote" for "/", else F + "/kvremote".
QString ProposedFolder(const QString& folder);

// "Select Folder": the network folder of a network deployment. Drives lists the mounted volumes,
// Paths the folder shown with its parents and subfolders (double-click or Enter opens one); the
// proposal under the folder shown can be edited freely. Ok stores the folder in NetworkFolder.
// proposal, when given, is proposed at first in place of the one under startFolder (the folder
// deployed to last).
class Browser : public QDialog {
    Q_OBJECT
public:
    Browser(AppContext& ctx, const QString& startFolder, QWidget* parent = nullptr, const QString& proposal = {});

    QLineEdit* PathName;
    QListWidget* Paths;
    QComboBox* Drives;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Cancel;

    // The folder Paths shows.
    const QString& PathsFolder() const { return folder_; }
    // Paths moves to a folder (its Change): the proposal follows. A folder whose path the pool
    // cannot store is refused with the message that says how to reach it (false); the list stays.
    bool ShowFolder(const QString& folder);
    // Drives moves to the volume at rootPath (its Change).
    void ChooseDrive(const QString& rootPath);

private:
    void FillPaths();
    void FillDrives();
    void SelectDriveOf(const QString& folder);
    void OkClicked();

    AppContext& ctx_;
    QString folder_;
};

}  // namespace kv
