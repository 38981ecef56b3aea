#pragma once

#include <QDialog>
#include <functional>

#include "shell/Organizer.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

struct AppContext;

// Tools > Pool Organizer: named folders of pool files from FOLDERS.DAT, the facts of the chosen
// pool, Run to open it and the mark of the pool opened at start-up. Changes reach the file and
// the start-up preferences only through OK (or Run answered Yes).
class PoolOrg : public QDialog {
    Q_OBJECT
public:
    // folder: where FOLDERS.DAT lives and relative entries are completed, ending with a separator.
    PoolOrg(AppContext& ctx, const QString& folder, QWidget* parent = nullptr);

    QString OrganizerChanged = "N";
    int OrganizerLineCount = 0;
    // "" at load, "A"/"E" while the Folder window creates or renames, "Y" after it created one,
    // "R" when the window was left with Run.
    QString OrganizerAction;
    // The full path of the pool shown or chosen.
    QString OrganizerPath;

    std::function<int(QDialog*)> showModal;
    // For tests: makes the next write of FOLDERS.DAT fail after its text was written.
    SafeFileWriter::Fault failWrite;

    bool WriteOrganizerFile();
    void ClearPoolDetails();
    void NodeClick(QTreeWidgetItem* node);

    QTreeWidget* PoolTree;
    QLabel* LAB_Location;
    QLabel* LAB_Contact;
    QLabel* LAB_Year;
    QLabel* LAB_Players;
    QLabel* LAB_Date;
    QLabel* LAB_Size;
    QPushButton* BUT_Ok;
    QPushButton* BUT_Close;
    QPushButton* BUT_AddFolder;
    QPushButton* BUT_Edit;
    QPushButton* BUT_AddPool;
    QPushButton* BUT_Delete;
    QPushButton* BUT_Run;
    QPushButton* BUT_Startup;

private:
    friend class Folder;
    // Set when FOLDERS.DAT was there but could not be read at all: an OK without changes then
    // leaves it alone instead of writing the empty list over it.
    bool unreadable_ = false;
    void ReadOrganizerFile();
    void ShowPoolDetails(QTreeWidgetItem* node);
    void SelectParentFolder();
    QTreeWidgetItem* AddPoolNode(QTreeWidgetItem* folder, const QString& key, const QString& tourneyName);
    QTreeWidgetItem* AddFolderNode(const QString& name, bool expanded);
    void SetFolderImage(QTreeWidgetItem* folder);
    void EnableEditing(bool enabled);
    int RunModal(QDialog* dialog);
    QString FullPath(const QString& key) const;
    bool IsPool(const QTreeWidgetItem* node) const;
    bool IsStartup(const QTreeWidgetItem* node) const;
    void SetStartup(QTreeWidgetItem* node, bool startup);
    QTreeWidgetItem* Selected() const;

    void NewFolder();
    void RenameFolder();
    void AddPool();
    void Delete();
    void Startup();
    void Run();
    void Ok();

    AppContext& ctx_;
    QString folder_;
};

// The small window that names a folder: "A" creates one at the end of the tree, "E" renames the
// selected one.
class Folder : public QDialog {
    Q_OBJECT
public:
    Folder(AppContext& ctx, PoolOrg& organizer, QWidget* parent = nullptr);

    QLineEdit* TXT_FolderName;
    QPushButton* BUT_Ok;

private:
    void Ok();

    PoolOrg& organizer_;
};

}  // namespace kv
