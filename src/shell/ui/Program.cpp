#include "shell/ui/Program.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPointer>

#include "core/ui/QtUserInterface.h"
#include "platform/Paths.h"
#include "shell/Preferences.h"
#include "shell/Startup.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/Warning.h"
#include "shell/ui/frmMain.h"

namespace kv {

Program::Program(UserInterface& ui, PoolSession& session, Options options)
    : ctx_(ui),
      session_(session),
      options_(std::move(options)),
      user_(options_.userSettingsPath),
      machine_(options_.machineSettingsPath),
      commands_(ctx_, session) {}

Program::~Program() = default;

int Program::RunModal(QDialog* dialog) {
    if (options_.showModal) return options_.showModal(dialog);
    return dialog->exec();
}

void Program::InstallWindows(QtUserInterface& qtUi) {
    qtUi.workingHooks.run = [this](const QString& text, const std::function<void()>& job,
                                   const std::function<void()>& cancel) {
        frmWorking window(ctx_, text, job, cancel, QApplication::activeWindow());
        QPointer<frmWorking> guard(&window);
        // The status text setter reaches this window while it is up.
        auto* qt = dynamic_cast<QtUserInterface*>(&ctx_.ui);
        if (qt) qt->workingHooks.setText = [guard](const QString& t) { return guard ? guard->SetStatus(t) : false; };
        window.exec();
        if (qt) qt->workingHooks.setText = nullptr;
    };
    qtUi.warningHook = [this](const QString&) {
        Warning window(ctx_, warningFacts ? warningFacts() : WarningFacts{}, QApplication::activeWindow());
        RunModal(&window);
    };
}

bool Program::Main(const QString& commandLine) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.iface.WorkingWindowOpen = 0;
    CommandLineFile = commandLine;
    if (IsRemotePicksCommandLine(CommandLineFile)) {
        ctx_.iface.ShowStartupError(RemotePicksRefusedText());
        CommandLineFile.clear();
    }
    if (!TemplateFilePresent(ShippedDataDir())) {
        ctx_.iface.ShowStartupError(TemplateMissingText());
        ctx_.iface.SetMousePointer(PointerDefault);
        return false;
    }
    splash_ = std::make_unique<Splash>([this] { InitializeProgram(); }, options_.splashDelayMs);
    splash_->show();
    return true;
}

void Program::InitializeProgram() {
    // The shipped data folder stands in for the program folder.
    QDir::setCurrent(ShippedDataDir());
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");
    // SetupRegistry: the key paths are fixed; carrying older settings over is done elsewhere.
    if (!ReadSettings(ctx_.settings, user_, true, ctx_.iface)) FileError = "Y";
    LoadMainWindow();
}

void Program::LoadMainWindow() {
    main_ = std::make_unique<frmMain>(ctx_, session_, commands_);
    frmMain& w = *main_;
    w.showModal = options_.showModal;
    commands_.owner = &w;
    commands_.poolReplaced = [this] {
        if (StartMode != "S" && main_) main_->LayPoolIntoWindow();
    };
    commands_.recentFilesChanged = [this] {
        if (main_) main_->BuildRecentFilesMenu();
    };
    if (auto* qt = dynamic_cast<QtUserInterface*>(&ctx_.ui)) {
        QPointer<frmMain> guard(&w);
        qt->statusSink = [guard](int panel, const QString& text) {
            if (!guard) return;
            if (auto* label = guard->findChild<QLabel*>(QString("Panel%1").arg(panel))) label->setText(text);
        };
    }
    w.onShutdown = [this] {
        WriteSettings(ctx_.settings, user_, machine_, ctx_.iface);
        QCoreApplication::quit();
    };

    w.BuildRecentFilesMenu();
    w.SetBars();
    w.setWindowTitle(ctx_.iface.ProgramName());
    w.ApplyPlacement();
    w.show();
    w.ApplyPlacement();  // the splitter takes its place once the window has its size

    StartMode = "S";
    splash_.reset();
    commands_.OpenStartupFile(CommandLineFile);
    w.LayPoolIntoWindow();
    ctx_.iface.SetMousePointer(PointerDefault);
    if (commands_.StartFileStatus == "Y") ctx_.iface.ShowMessage(commands_.StartFileName + " was not found.");
    else if (commands_.StartFileStatus == "X") ctx_.iface.ShowMessage(commands_.StartFileName + " is not valid.");
    ctx_.iface.SetMousePointer(PointerHourglass);
    StartMode = "A";

    if (ctx_.settings.TipOfTheDay != "N" && ctx_.settings.FirstTime != "Y") {
        Tips tips(ctx_, UserOrShippedFile("TIPS.DAT"), options_.random, &w);
        TipsShown = true;
        RunModal(&tips);
    }
    ctx_.iface.SetStatusReady();
    if (ctx_.settings.FirstTime == "Y") {
        Welcome welcome(ctx_, &w);
        WelcomeShown = true;
        RunModal(&welcome);
        // The wizard starts once this load step has finished.
        if (welcome.SetupWizardChosen()) {
            SetupWizardRequested = true;
            w.NewUser.start();
        }
    }
    ctx_.iface.SetMousePointer(PointerDefault);
    if (options_.started) options_.started();
}

}  // namespace kv
