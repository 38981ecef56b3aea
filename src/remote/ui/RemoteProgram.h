#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "core/AppContext.h"
#include "platform/ProgramFolder.h"
#include "remote/RemoteCommands.h"
#include "remote/RemoteReports.h"
#include "remote/RemoteState.h"

class QDialog;

namespace kv::remote {

class KVNET;

// The players' program: its start-up, its main window and the windows the commands open.
class RemoteProgram {
public:
    struct Options {
        // The folder of the executable; the program's folder unless a folder is passed.
        QString executableFolder;
        // The executable's folder when it has no name the program can use (executableFolder is
        // then empty): its bytes, for the message that says so.
        QByteArray unnamableFolder;
        QString iniPath;          // the settings file; RemoteIniPath() when empty
        QString documentsFolder;  // the user's documents; the desktop's when empty
        // How modal windows are shown (tests drive them instead of blocking).
        std::function<int(QDialog*)> showModal;
        // The clock of the entry files' date and time.
        std::function<QDateTime()> clock;
        // The screen's size in pixels for placing windows; the primary screen's when empty.
        QSize screen;
    };

    RemoteProgram(UserInterface& ui, Options options);
    ~RemoteProgram();

    // The start-up sequence: finds and loads the pool copy and shows the main window. A
    // failure is reported and the window opens with "NO POOL LOADED". A command line whose name
    // cannot be used is refused, naming it; a relative one counts from the start's current folder.
    void StartFrom(const ProgramStart& start);
    // The same with a command line given as text, from the current folder.
    void Start(const QString& commandLine);

    // For the smoke tests only: KV_EXIT_AFTER_START_MS=n prints "kvremote: " and the pool title
    // n ms after start-up and closes the main window. Without the variable nothing happens.
    void InstallTestExit();

    AppContext& Context() { return ctx_; }
    RemoteState& State() { return state_; }
    RemoteCommands& Commands() { return commands_; }
    RemoteReports& Reports() { return *reports_; }
    KVNET* MainWindow() const { return main_.get(); }

    // Where a new entry is saved by default: in the player's files folder (PlayerFilesFolder).
    QString DefaultSaveFile() const;

private:
    int RunModal(QDialog* dialog);
    void Place(QDialog* dialog);
    void ShowInformation();
    void ShowPickWizard();
    void ShowAdminMessage();
    void ShowAbout();
    void Unload();
    void UpdateTitle();

    AppContext ctx_;
    Options options_;
    RemoteState state_;
    RemoteCommands commands_;
    std::unique_ptr<RemoteReports> reports_;
    std::unique_ptr<KVNET> main_;
};

}  // namespace kv::remote
