/*
 * Runs the players' program. The constructor settles the settings and documents paths, and
 * StartFrom builds the report engine and main window, connects the commands' callbacks to the
 * windows they open, loads the pool copy and shows the window. Every modal window goes through
 * RunModal, which places it over the main window, so main_ must exist before any window is shown.
 */
#include "remote/ui/RemoteProgram.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "core/FileErrors.h"
#include "platform/DataFolders.h"
#include "remote/RemotePool.h"
#include "remote/RemoteStartup.h"
#include "remote/ui/InfoWindows.h"
#include "remote/ui/KVNET.h"
#include "remote/ui/PickWiz.h"

namespace kv::remote {

RemoteProgram::RemoteProgram(UserInterface& ui, Options options)
    : ctx_(ui, kProgramNameRemote), options_(std::move(options)), commands_(ctx_, state_) {
    // An empty option means the default settings path.
    state_.IniPath = options_.iniPath.isEmpty() ? RemoteIniPath() : options_.iniPath;
    // The desktop's documents folder, even while it does not exist: it is made when a chooser
    // is to start there.
    const QString documents = options_.documentsFolder.isEmpty() ? UserDocumentsDir() : options_.documentsFolder;
    state_.DocumentsFolder = ProgramFolderPath(documents);
}

RemoteProgram::~RemoteProgram() = default;

// Tests may supply showModal to drive the window instead of blocking; its return value stands in
// for exec's.
int RemoteProgram::RunModal(QDialog* dialog) {
    Place(dialog);
    if (options_.showModal) return options_.showModal(dialog);
    return dialog->exec();
}

void RemoteProgram::Place(QDialog* dialog) {
    dialog->adjustSize();
    QSize screen = options_.screen;
    // With no size option and no primary screen, the size stays empty and CenterOnMainForm
    // receives it as it is.
    if (screen.isEmpty() && QGuiApplication::primaryScreen()) screen = QGuiApplication::primaryScreen()->size();
    const QRect main = main_->frameGeometry();
    dialog->move(CenterOnMainForm(main, dialog->frameGeometry().size(), screen).toPoint());
}

void RemoteProgram::Start(const QString& commandLine) {
    StartFrom(ProgramStart{PathTextOf(commandLine), CurrentFolderName()});
}

void RemoteProgram::StartFrom(const ProgramStart& start) {
    Interface& iface = ctx_.iface;
    iface.SetMousePointer(PointerHourglass);
    // Every report runs without the selection window, as a web page; nothing runs in a working window.
    ctx_.settings.DisplayReportSelection = "N";
    ctx_.settings.ReportDefault = "0";
    iface.WorkingWindowOpen = 0;
    // The pool manager's report engine, run as this program runs it (ProgramMode "NET").
    reports_ = std::make_unique<RemoteReports>(ctx_, state_);
    commands_.reports = reports_->Runner();

    main_ = std::make_unique<KVNET>(commands_);
    reports_->owner = main_.get();
    commands_.dialogOwner = main_.get();
    commands_.showInformation = [this] { ShowInformation(); };
    commands_.showPickWizard = [this] { ShowPickWizard(); };
    commands_.showAdminMessage = [this] { ShowAdminMessage(); };
    commands_.closeMainWindow = [this] { main_->close(); };
    commands_.afterOpen = [this] { UpdateTitle(); };
    main_->unload = [this] { Unload(); };
    main_->showAbout = [this] { ShowAbout(); };

    main_->adjustSize();
    QSize screen = options_.screen;
    if (screen.isEmpty() && QGuiApplication::primaryScreen()) screen = QGuiApplication::primaryScreen()->size();
    // Centred on the screen: a 1920 pixel wide screen and an 800 pixel wide window give an x of
    // (1920 - 800) / 2 = 560.
    main_->move((screen.width() - main_->width()) / 2, (screen.height() - main_->height()) / 2);

    const StartupPlan plan =
        PlanStartup(options_.executableFolder, start.commandLine, options_.unnamableFolder, start.currentFolder);
    state_.ProgramFolder = plan.programFolder;
    state_.PoolPath = plan.poolPath;
    // A refused argument is reported and start-up goes on with whatever the plan found.
    if (plan.refused) iface.ShowStartupError(RefusedArgumentText());
    if (!plan.unusable.isEmpty()) iface.ShowMessage(plan.unusable);
    // A blank pool path skips the load, so PoolLoaded keeps its earlier value and the title reads
    // NO POOL LOADED unless a pool was already loaded.
    if (!state_.PoolPath.trimmed().isEmpty()) {
        state_.PoolLoaded = false;
        try {
            state_.PoolLoaded = commands_.ReloadPool();
        } catch (const std::exception& e) {
            // Reported, and the window opens without a pool rather than the program ending.
            iface.ShowError("Error trying to load " + QString::fromLatin1(kProgramNameRemote) + "." +
                            ErrorTail(kErrOverflow, e.what()));
            state_.PoolLoaded = false;
        }
    }
    // Decided here once, by how the program was installed: a copy opened later changes nothing.
    main_->SetAdminVisible(state_.RemoteMode == kModeNetwork);
    UpdateTitle();
    main_->RefreshCommands();
    main_->show();
    iface.SetMousePointer(PointerDefault);
}

void RemoteProgram::UpdateTitle() {
    main_->SetPoolTitle(state_.PoolLoaded ? ctx_.pool.Setup.TourneyName.Trimmed() : QStringLiteral("NO POOL LOADED"));
}

QString RemoteProgram::DefaultSaveFile() const {
    return PlayerFilesFolder(state_) + "mypicks.kvp";
}

void RemoteProgram::ShowInformation() {
    INFO window(ctx_, main_.get());
    RunModal(&window);
}

void RemoteProgram::ShowPickWizard() {
    PickWiz wizard(ctx_, state_, DefaultSaveFile(), options_.clock, main_.get());
    RunModal(&wizard);
    // The entered pick sheet is shown only after the wizard reports a successful save, using the
    // entry it saved.
    if (wizard.Saved()) commands_.ShowEnteredPickSheet(wizard.Entry());
}

void RemoteProgram::ShowAdminMessage() {
    Message window(ctx_, state_, main_.get());
    RunModal(&window);
}

void RemoteProgram::ShowAbout() {
    About window(ctx_, state_, main_.get());
    RunModal(&window);
}

void RemoteProgram::Unload() {
    // Only network and pick disk modes keep the report directory when the window unloads.
    if (state_.RemoteMode == kModeNetwork || state_.RemoteMode == kModePickDisk) SaveReportDirectory(ctx_, state_);
}

void RemoteProgram::InstallTestExit() {
    bool ok = false;
    // ok is false when the variable is missing or not a number. Without a main window, that is
    // before StartFrom, nothing is installed.
    const int ms = qEnvironmentVariableIntValue("KV_EXIT_AFTER_START_MS", &ok);
    if (!ok || !main_) return;
    QTimer::singleShot(ms, main_.get(), [this] {
        const auto* title = main_->findChild<QLabel*>("LAB_PoolTitle");
        std::printf("kvremote: %s\n", qPrintable(title ? title->text() : QString()));
        std::fflush(stdout);
        main_->close();
    });
}

}  // namespace kv::remote
