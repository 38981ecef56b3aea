#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/AppContext.h"
#include "platform/SettingsStore.h"
#include "shell/PoolCommands.h"
#include "shell/Warnings.h"

class QDialog;

namespace kv {

class frmMain;
class QtUserInterface;
class Splash;

// The pool manager's start-up and shut-down. Main checks the command line and the templates
// file and shows the splash window; the splash timer runs InitializeProgram, which reads the
// preferences and loads the main window; the main window's close check ends the program.
class Program {
public:
    struct Options {
        int splashDelayMs = 4000;
        QString userSettingsPath = SettingsStore::UserFilePath();
        QString machineSettingsPath = SettingsStore::MachineFilePath();
        // How modal windows are shown (tests replace it so that nothing blocks).
        std::function<int(QDialog*)> showModal;
        // Random numbers of the tip of the day (0 <= r < 1).
        std::function<double()> random;
        // Called when the main window has finished loading.
        std::function<void()> started;
    };

    Program(UserInterface& ui, PoolSession& session, Options options);
    ~Program();

    // The working window, the keyed warnings and the status bar of the desktop interface.
    void InstallWindows(QtUserInterface& qtUi);

    // Returns false when the program must end at once (the templates file is missing).
    bool Main(const QString& commandLine);
    void InitializeProgram();

    AppContext& Context() { return ctx_; }
    PoolCommands& Commands() { return commands_; }
    frmMain* MainWindow() const { return main_.get(); }
    Splash* SplashWindow() const { return splash_.get(); }

    QString CommandLineFile;
    QString StartMode;
    QString FileError = "N";
    bool WelcomeShown = false;
    bool TipsShown = false;
    bool SetupWizardRequested = false;

    // What the warnings show of the open pool; the pool's subsystems fill it in.
    std::function<WarningFacts()> warningFacts;

private:
    void LoadMainWindow();
    int RunModal(QDialog* dialog);

    AppContext ctx_;
    PoolSession& session_;
    Options options_;
    SettingsStore user_;
    SettingsStore machine_;
    PoolCommands commands_;
    std::unique_ptr<Splash> splash_;
    std::unique_ptr<frmMain> main_;
};

}  // namespace kv
