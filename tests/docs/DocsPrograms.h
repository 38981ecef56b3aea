#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

#include "FakeUserInterface.h"
#include "TestSupport.h"

class QAction;
class QDialog;
class QMenuBar;

namespace kv {
class Program;
namespace remote {
class RemoteProgram;
}
}  // namespace kv

namespace kv::test {

// The documents' example pool: the 64-team demo pool with eight players, each with a whole
// bracket of picks, and the results of the first two rounds. Written with the program's own
// writer to path; false when it could not be written.
bool WriteDocsPool(const QString& path);

// A user who cancels every question and chooser and reads every box: for walking through the
// program's menus, where what a window asks first is not what is being looked at.
class CancellingUserInterface : public FakeUserInterface {
public:
    CancellingUserInterface() { allowUnseenBoxes = true; }
    int MessageBox(BoxIcon icon, const QString& title, const QString& text, BoxButtons buttons,
                   int defaultButton) override;
    QString OpenFileDialog(QObject*, const QList<FileFilter>&, const QString&, const QString&) override { return {}; }
    QStringList OpenFilesDialog(QObject*, const QList<FileFilter>&, const QString&, const QString&) override {
        return {};
    }
    QString SaveFileDialog(QObject*, const QList<FileFilter>&, const QString&, const QString&, bool) override {
        return {};
    }
    QString FolderDialog(QObject*, const QString&, const QString&) override { return {}; }
    bool PrintDialog(QObject*, QPrinter&, int, const PagesOnPaper&) override { return false; }
    bool PageSetupDialog(QObject*, PageSetup&) override { return false; }
    bool ColorDialog(QObject*, QColor&) override { return false; }
    ChooserResult ChooseFont(QObject*, FontChoice&) override { return ChooserResult::Cancelled(); }
    // Status texts go to the status bar panels of window ("Panel1" ...), as the desktop interface
    // sends them to the main window's; those shown before are shown at once.
    void ShowStatusIn(QWidget* window);
    void SetStatusPanel(int panel, const QString& text) override;
    QStringList boxTexts;

private:
    QWidget* statusWindow_ = nullptr;
};

// What a program showed: each modal window's object name and caption, in order.
using ShownWindows = QList<QPair<QString, QString>>;

// The pool manager started offscreen on the documents' pool (its first player selected) or on a
// new untitled pool, past its first run. Every modal window it opens is recorded, handed to onShown while it is up,
// and closed; the standings' calculation window is left to run until it closes itself.
struct PoolManager {
    // What the program starts on: the documents' pool, or nothing, as a new user starts it (an
    // untitled pool from the default template).
    enum class Start { DocsPool, NewUser };
    explicit PoolManager(Start start = Start::DocsPool);
    ~PoolManager();
    TempFolder folder;
    CancellingUserInterface ui;
    std::unique_ptr<Program> program;
    ShownWindows shown;
    std::function<void(QDialog*)> onShown;
    QMenuBar* Menus() const;
    // Records the windows a command left open beside the main window (Pick Verification).
    void RecordOpenWindows();
};

// The players' program started offscreen on a demo network folder, its windows handled alike.
struct PlayersProgram {
    PlayersProgram();
    ~PlayersProgram();
    TempFolder folder;
    CancellingUserInterface ui;
    std::unique_ptr<remote::RemoteProgram> program;
    ShownWindows shown;
    std::function<void(QDialog*)> onShown;
    QMenuBar* Menus() const;
};

// The item of a menu bar at a path of captions without their & marks, such as
// {"Remote", "Load Web Picks", "From a File..."}; null when there is none.
QAction* FindItem(QMenuBar* bar, const QStringList& path);

}  // namespace kv::test
