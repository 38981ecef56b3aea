#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "board/RemotePicksLoad.h"
#include "web/PickFiles.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kv {

// What the Network window reaches outside the web module; the program installs them.
struct NetworkHooks {
    // File > Save As for an untitled pool; true when the pool was saved.
    std::function<bool()> saveFileAs;
    // Shows a modal window (the Browser and the Install window); exec when empty.
    std::function<int(QDialog*)> showModal;
    // The administrator message window for the network folder.
    std::function<void(const QString& networkFolder)> openMessage;
    LoadedPlayerTree tree;
    DuplicateDialog duplicateDialog;
};

// "Deploy via Network": turns network deployment of the open pool on and off, keeps the two
// switches the players' program obeys, opens the administrator message, and lists, loads and
// deletes the entries the players submitted into the network folder.
class Network : public QDialog {
    Q_OBJECT
public:
    Network(AppContext& ctx, NetworkHooks hooks, QWidget* parent = nullptr);

    QCheckBox* UseNetworker;
    QCheckBox* AllowPicks;
    QCheckBox* AllowView;
    QCheckBox* BUT_PendingOnly;
    QPushButton* BUT_Message;
    QLabel* LAB_NetworkerPathTitle;
    QLabel* LAB_NetworkerPath;
    QLabel* PlayerIDLAB;
    QListWidget* NetworkList;
    QPushButton* BUT_Process;
    QPushButton* BUT_Delete;
    QPushButton* BUT_Refresh;
    QPushButton* BUT_All;
    QPushButton* BUT_None;
    QPushButton* BUT_Close;
    QPushButton* BUT_Help;

    // The queued start: checks the folder's whole path, then lists it. Runs once after the window is shown
    // (it is queued at load and after deployment is turned on).
    void StartNetwork();
    bool StartPending() const { return startPending_; }
    // The entries listed, in list order.
    const std::vector<PickListEntry>& Entries() const { return entries_; }

    void RefreshPickList();
    void ProcessSelected();
    void DeleteSelected();

    void done(int result) override;

private:
    void QueueStart();
    void EnableNetworkControls();
    void DisableNetworkControls();
    void SetControlsEnabled(bool enabled);
    void UseNetworkerClicked(bool checked);
    void TurnOn();
    void TurnOff();
    void StopTurningOn();
    void SelectionChanged();
    void ShowMessageWindow();
    std::vector<int> SelectedRows() const;
    std::vector<const PickListEntry*> SelectedEntries(const std::vector<int>& rows) const;
    QString NetworkFolder() const;

    AppContext& ctx_;
    NetworkHooks hooks_;
    std::vector<PickListEntry> entries_;
    bool loading_ = true;
    bool startPending_ = false;
    QString enabledAtOpening_;
    QString folderAtOpening_;
    // The folder deployed to last (ending with "/"), which turning deployment on again proposes.
    QString lastDeployed_;
};

}  // namespace kv
