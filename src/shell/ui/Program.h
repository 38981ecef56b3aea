#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/AppContext.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"
#include "scoring/ScoringContext.h"
#include "shell/PoolCommands.h"
#include "shell/Warnings.h"

class QDialog;

namespace kv {

class BoardPane;
class Internet;
class MailSender;
class WebSite;
enum class LoadPairingsMode;
class frmMain;
class ProgramReports;
class QtUserInterface;
class ScoringWindows;
class Splash;
class ToolCommands;

// The pool manager's start-up and shut-down. Main checks the command line and the templates
// file and shows the splash window; the splash timer runs InitializeProgram, which reads the
// preferences and loads the main window; the main window's close check ends the program.
class Program {
public:
    struct Options {
        int splashDelayMs = 4000;
        QString userSettingsPath = SettingsStore::UserFilePath();
        QString machineSettingsPath = SettingsStore::MachineFilePath();
        // Where the settings files of still older versions are looked for.
        QString olderSettingsFolder = Interface::GetWindowsDir();
        // How modal windows are shown (tests replace it so that nothing blocks).
        std::function<int(QDialog*)> showModal;
        // Random numbers of the tip of the day (0 <= r < 1).
        std::function<double()> random;
        // Called when the main window has finished loading.
        std::function<void()> started;
        // The open pool's session; the program's own over the pool file when not given.
        std::function<std::unique_ptr<PoolSession>(AppContext&)> makeSession;
    };

    Program(UserInterface& ui, Options options);
    ~Program();

    // The working window, the keyed warnings and the status bar of the desktop interface.
    void InstallWindows(QtUserInterface& qtUi);

    // For the smoke tests only: KV_EXIT_AFTER_START_MS=n closes, n ms after the main window has
    // loaded, any modal window still open and then the main window (which runs the close
    // check), after printing "kvpool: open pool " and the open pool's path, then
    // "kvpool: data folder " and the shipped data folder in use, on the standard output;
    // KV_SCREENSHOT=file saves a picture of the main window just before. Without these
    // variables nothing happens.
    void InstallTestExit();

    // Returns false when the program must end at once (the templates file is missing). A command
    // line whose name cannot be used is refused aloud, naming it, and start-up goes on without it;
    // a relative one counts from the start's current folder.
    bool Main(const ProgramStart& start);
    // The same with a command line given as text, from the current folder.
    bool Main(const QString& commandLine);
    void InitializeProgram();

    AppContext& Context() { return ctx_; }
    PoolSession& Session() { return *session_; }
    PoolCommands& Commands() { return commands_; }
    frmMain* MainWindow() const { return main_.get(); }
    Splash* SplashWindow() const { return splash_.get(); }
    // The standings and scenario state shared by the scoring windows and the reports.
    ScoringContext& Scoring() { return scoring_; }
    ScoringWindows* ScoringWindowsHost() const { return scoringWindows_.get(); }
    // Preferences, Pool Organizer, History and Import.
    ToolCommands* Tools() const { return tools_.get(); }
    // The report engine, the Reports menu and the Report Selection window.
    ProgramReports* Reports() const { return reports_.get(); }

    QString CommandLineFile;
    QString StartMode;
    QString FileError = "N";
    bool WelcomeShown = false;
    bool TipsShown = false;
    bool SetupWizardRequested = false;

    // What the warnings show of the open pool; the pool's subsystems fill it in.
    std::function<WarningFacts()> warningFacts;

private:
    // The statistics of the last web-picks import, shown by the warning "IMPORTSTATS".
    QString importStatistics_;
    void LoadMainWindow();
    // Load Pairings/Results with its windows over the board; returns PairingsLoadDone.
    bool LoadPairingsResults(LoadPairingsMode mode);
    int RunModal(QDialog* dialog);
    // The preferences and recent files that changed, into the per-user settings file at once.
    void WriteChangedSettings();
    void Shutdown();
    // Remote > Deploy via Network, Deploy via Disk and Load Remote Picks...
    void InstallRemoteCommands();
    // File > Send..., Remote > General E-Mail Message... and Deploy via E-Mail, the player's
    // Send E-Mail... and the report runner's mail.
    void InstallMailCommands();
    // Tools > FTP Manager..., Build Web Site... and the upload offer after reports, PDF files
    // and exports.
    void InstallUploadCommands();
    // The warnings' facts of the open pool and the last mail.
    WarningFacts CurrentWarningFacts();
    // File > Import Text File, Remote > Load Web Picks > From a File and From an E-mail.
    void InstallWebPicksCommands();
    void ShowWebIn(const QString& importMode, const QString& importFilePath);
    // The board steps and modal display the Tournament Setup and Pairings windows use.
    struct SetupWindowHooks SetupWindows();

    AppContext ctx_;
    Options options_;
    std::unique_ptr<PoolSession> session_;
    SettingsStore user_;
    SettingsStore machine_;
    PoolCommands commands_;
    std::unique_ptr<Splash> splash_;
    std::unique_ptr<frmMain> main_;
    BoardPane* pane_ = nullptr;  // owned by the main window
    QString startFolder_;
    ScoringContext scoring_;
    std::unique_ptr<ScoringWindows> scoringWindows_;
    std::unique_ptr<ToolCommands> tools_;
    std::unique_ptr<ProgramReports> reports_;
    std::unique_ptr<Internet> internet_;
    std::unique_ptr<MailSender> mail_;
    std::unique_ptr<WebSite> site_;
};

}  // namespace kv
