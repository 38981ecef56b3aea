#include "shell/ui/Program.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "board/PlayerCommands.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/ImportFile.h"
#include "board/ui/PlayerCommandsUi.h"
#include "board/ui/PlayerTreeLoading.h"
#include "board/ui/PlayerView.h"
#include "board/ui/Verify.h"
#include "board/ui/frmDuplicate.h"
#include "bracketreports/PickSheetReport.h"
#include "core/EntryPage.h"
#include "core/FileErrors.h"
#include "core/PathRefusals.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "output/PageSetupPreferences.h"
#include "output/ReportDocuments.h"
#include "output/ui/ReportPreview.h"
#include "output/ui/frmText.h"
#include "platform/DataFolders.h"
#include "platform/SafeFile.h"
#include "platform/SecretStore.h"
#include "reportoptions/ui/frmPage.h"
#include "reportoptions/ui/frmReportOptions.h"
#include "scoring/ScenarioReports.h"
#include "scoring/ui/ScoringWindows.h"
#include "setup/TemplateDownload.h"
#include "setup/ui/LoadPair.h"
#include "setup/ui/Scenario.h"
#include "setup/ui/Setup.h"
#include "setup/ui/SetupLaunchers.h"
#include "setup/ui/Wizard.h"
#include "shell/CorePoolSession.h"
#include "shell/Preferences.h"
#include "shell/Startup.h"
#include "shell/ui/ProgramReports.h"
#include "shell/ui/ScoringCommands.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/ToolCommands.h"
#include "shell/ui/Warning.h"
#include "shell/ui/frmMain.h"
#include "web/Downloads.h"
#include "web/HostedService.h"
#include "web/Mail.h"
#include "web/Upload.h"
#include "web/WebPicksLoad.h"
#include "web/WebSite.h"
#include "web/ui/Install.h"
#include "web/ui/Network.h"
#include "web/ui/Web.h"
#include "web/ui/WebIn.h"
#include "web/ui/frmDeployEmail.h"
#include "web/ui/frmFTP.h"
#include "web/ui/frmInet.h"
#include "web/ui/frmMyFenmark.h"
#include "web/ui/frmWebSite.h"

namespace kv {

namespace {

// Sees every window of the program close (a dialog's OK or Cancel, a menu's item, a box) and
// says so: what the window changed is then written.
class WindowClosedWatch : public QObject {
public:
    WindowClosedWatch(QObject* parent, std::function<void()> closed) : QObject(parent), closed_(std::move(closed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            closed_();
        return false;
    }

private:
    std::function<void()> closed_;
};

std::unique_ptr<PoolSession> MakeSession(const Program::Options& options, AppContext& ctx) {
    if (options.makeSession) return options.makeSession(ctx);
    return std::make_unique<CorePoolSession>(ctx);
}

// What the Options dialog and the setup wizard change on the main window and its board.
OptionsHooks MainWindowOptionsHooks(AppContext& ctx, frmMain& w, Board& board, std::function<int(QDialog*)> modal) {
    OptionsHooks h;
    h.setMainCaption = [&ctx, &w] { w.setWindowTitle(MainCaption(ctx.iface.ProgramName(), ctx)); };
    h.setChampionCaption = [&board] { board.SetChampionCaption(); };
    h.tieBreakerBoxShown = [&board] { return board.TieBreakerBoxShown(); };
    h.showTieBreakerBox = [&board](bool shown) { board.ShowTieBreakerBox(shown); };
    h.openScenarios = [&ctx, modal](QDialog& caller) { ShowScoringScenarios(ctx, caller, modal); };
    return h;
}
}  // namespace

Program::Program(UserInterface& ui, Options options)
    : ctx_(ui),
      options_(std::move(options)),
      session_(MakeSession(options_, ctx_)),
      user_(options_.userSettingsPath),
      machine_(options_.machineSettingsPath),
      commands_(ctx_, *session_),
      internet_(std::make_unique<Internet>(ctx_)),
      mail_(std::make_unique<MailSender>(ctx_)) {}

Program::~Program() {
    // The reports and the scoring windows go before the windows they use.
    site_.reset();
    reports_.reset();
    scoringWindows_.reset();
    tools_.reset();
    main_.reset();
    splash_.reset();
}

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
        Warning window(ctx_, warningFacts ? warningFacts() : CurrentWarningFacts(), QApplication::activeWindow());
        RunModal(&window);
    };
}

bool Program::Main(const QString& commandLine) {
    return Main(ProgramStart{PathTextOf(commandLine), CurrentFolderName()});
}

bool Program::Main(const ProgramStart& start) {
    ctx_.iface.SetMousePointer(PointerHourglass);
    ctx_.iface.WorkingWindowOpen = 0;
    CommandLineFile = start.commandLine.name;
    // A relative name on the command line is the user's, from where the program was started.
    startFolder_ = start.currentFolder;
    if (!start.commandLine.Ok()) ctx_.iface.ShowStartupError(UnnamedPathText(start.commandLine));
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
    // Showing a window may run pending events: the timer starts only after, so the start-up never
    // runs inside the splash window's own show().
    splash_->show();
    splash_->STart_Timer.start();
    return true;
}

void Program::InitializeProgram() {
    // The program folder is not made the current folder: the shipped data is always found by its
    // full path, and the current folder stays the user's (where choosers and typed names go).
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("Adwaita");
    // The desktop's icon folders, which not every Qt platform searches (the offscreen one, where
    // the documents' pictures are drawn, searches none): the toolbar's icons are the theme's.
    QStringList iconFolders = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory))
        if (!iconFolders.contains(folder)) iconFolders << folder;
    QIcon::setThemeSearchPaths(iconFolders);
    if (!SetupRegistry(ctx_.settings, user_, machine_, options_.olderSettingsFolder, ctx_.iface)) FileError = "Y";
    if (!ReadSettings(ctx_.settings, user_, true, ctx_.iface)) FileError = "Y";
    ctx_.pool.Players.PlayerCapacity = ctx_.settings.PlayerCapacity;
    ctx_.paper.Setup() = PageSetupFromSettings(ctx_.settings, [this] { return ctx_.ui.DefaultPaper(); });
    // The custom web sites are read with the board (BoardPane::Startup); the colour tables of the
    // reports are built with the context.
    LoadMainWindow();
}

void Program::WriteChangedSettings() {
    commands_.RecentFilesToSettings();
    ProgramSettings current = ctx_.settings;
    current.PlayerCapacity = ctx_.pool.Players.PlayerCapacity;
    kv::WriteChangedSettings(current, user_);
}

void Program::Shutdown() {
    commands_.RecentFilesToSettings();
    ctx_.settings.PlayerCapacity = ctx_.pool.Players.PlayerCapacity;
    WriteSettings(ctx_.settings, user_, machine_, ctx_.iface);
    if (pane_) pane_->Shutdown();
    QCoreApplication::quit();
}

bool Program::LoadPairingsResults(LoadPairingsMode mode) {
    LoadPairingsHooks board;
    board.movePairingsToScreen = [this] { pane_->board.MovePairingsToScreen(); };
    board.clearPasteBuffer = [this] { pane_->board.PasteBufferFull = false; };
    board.warnPairingsNotFromTemplate = [this] { WarnPairingsNotFromTemplate(ctx_); };
    return RunLoadPairingsResults(ctx_, mode, std::move(board), options_.showModal, main_.get());
}

void Program::InstallRemoteCommands() {
    frmMain& w = *main_;
    const auto saveFileAs = [this] { return commands_.SaveFileAs(); };
    w.SetCommand("MNU_DeployNetworker", [this, &w, saveFileAs] {
        NetworkHooks hooks;
        hooks.saveFileAs = saveFileAs;
        hooks.showModal = options_.showModal;
        hooks.openMessage = [this, &w](const QString& folder) {
            const StoredAdminMessage stored = ReadAdminMessage(folder);
            if (stored.status == StoredAdminMessage::Status::Failed) {
                ctx_.iface.SetMousePointer(PointerDefault);
                ctx_.iface.ShowMessage(stored.error);
                return;
            }
            // A player's file under the message's name is theirs: it may be replaced, but its text
            // is never offered as the organiser's to publish.
            if (stored.status == StoredAdminMessage::Status::NotTheirs &&
                ctx_.iface.Ask(stored.error, BoxButtons::YesNo, BoxIcon::Warning, "From the Administrator...") !=
                    MsgYes)
                return;
            Message window(ctx_, folder, stored.text, &w);
            RunModal(&window);
        };
        hooks.tree = PlayerTreeLoading(ctx_, *pane_->Tree());
        hooks.duplicateDialog = MakeDuplicateDialog(ctx_, &w, options_.showModal);
        ctx_.iface.SetMousePointer(PointerHourglass);
        Network window(ctx_, std::move(hooks), &w);
        RunModal(&window);
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    w.SetCommand("MNU_DeployPickDisk", [this, &w, saveFileAs] {
        DeployPickDisk(ctx_, &w, saveFileAs, [this, &w](const QString& folder) {
            return RunInstallWindow(ctx_, InstallMode::PickDisk, folder, &w, options_.showModal);
        });
    });
    // Remote > Deploy via Web (Ctrl+W) and its toolbar button: the wizard learns first whether
    // every team of the pairings is entered.
    w.SetCommand("MNU_DeployWeb", [this, &w] {
        ShowDeployWeb(ctx_, pane_->launchers, [this, &w] {
            WebHooks hooks;
            hooks.pairingsIncomplete = pane_->launchers.PairingsIncomplete;
            hooks.warnPairingsNotFromTemplate = [this] { WarnPairingsNotFromTemplate(ctx_); };
            // The hosted service is named as the Load Web Picks menu names it.
            if (QAction* site = w.Item("MNU_Load_Web_Site"))
                hooks.serviceSiteName = site->text().remove(QStringLiteral("From ")).remove(QStringLiteral("...")).remove(QLatin1Char('&'));
            // The page and the script are offered for upload as the report runs offer theirs.
            hooks.offerFtpUpload = [this](const QString& fileSpec, int outputChoice, const QString& title) {
                ctx_.report.OutputChoice = outputChoice;
                ctx_.report.UploadFileSpec = fileSpec;
                ctx_.report.ReportTitle = title;
                return OfferFtpUpload(ctx_, *internet_);
            };
            // The entry page through the report engine; the scripts post-check the same number.
            ReportEngine& engine = reports_->engine;
            hooks.simpleEntryAddress = [this, &engine] { return EntryPageBase(ctx_.pool, engine.entryService); };
            hooks.buildEntryUrl = [this, &engine](const QString& email, const QString& poolId, bool copy,
                                                  bool oneFile) {
                return BuildEntryUrl(ctx_.pool, engine.entryService, email, poolId, copy, oneFile);
            };
            hooks.validNumber = [&engine] {
                bool drawn = false;
                const QString number = EnsureEntryCheckNumber(engine.entryService, &drawn);
                if (drawn && engine.hooks.saveEntryServiceSettings) engine.hooks.saveEntryServiceSettings();
                return number;
            };
            hooks.hostedSwitchWord = [&engine] { return engine.entryService.SwitchWord.trimmed(); };
            hooks.writeEntryPage = [this, &engine](const WebChoices& c) {
                EntryPageOptions& o = engine.entryPage;
                o = EntryPageOptions();
                o.WebFolder = c.webFolder;
                for (std::size_t i = 0; i < 5; ++i) {
                    o.IncludeInfo[i] = c.includeInfo[i] ? 1 : 0;
                    o.RequireInfo[i] = c.requireInfo[i] ? 1 : 0;
                }
                o.AllowComments = c.allowComments ? 1 : 0;
                o.CommentsBefore = c.commentsBefore;
                o.CommentsAfter = c.commentsAfter;
                o.SendTo = c.sendTo;
                o.PoolID = c.poolId;
                o.WebReceiptMode = c.receiptMode;
                o.PlayerCopy = c.playerCopy ? 1 : 0;
                o.WebMethod = c.method;
                o.ScriptPath = c.scriptPath;
                o.ScriptFile = c.scriptFile;
                o.TeamSelection = c.teamSelection;
                o.CheckNumber = c.checkNumber;
                engine.PairingsIncomplete = pane_->launchers.PairingsIncomplete;
                return GenerateEntryPage(engine) ? engine.Run().CurrentPageFile : QString();
            };
            Web window(ctx_, std::move(hooks), &w);
            RunModal(&window);
        });
    });
    // Load Remote Picks... is the import command's mode "R": several files at once.
    ImportLoader remotePicks;
    remotePicks.choose = [this](QWidget* owner) {
        const ImportChooser chooser = ImportChooserFor("R");
        return ctx_.iface.ShowOpenFilesDialog(owner, chooser.filter, chooser.title, {});
    };
    remotePicks.load = [this, &w](const QStringList& paths) {
        const LoadedPlayerTree tree = PlayerTreeLoading(ctx_, *pane_->Tree());
        if (tree.beginLoading) tree.beginLoading();
        LoadRemotePicksFiles(ctx_, paths, MakeDuplicateDialog(ctx_, &w, options_.showModal), tree);
        if (tree.endLoading) tree.endLoading();
    };
    tools_->SetImportLoader("R", std::move(remotePicks));
}

WarningFacts Program::CurrentWarningFacts() {
    WarningFacts f;
    f.programName = ctx_.iface.ProgramName();
    f.reportFolder = ctx_.pool.Setup.ReportFolder.Trimmed();
    f.htmlExtension = ctx_.pool.Report.HtmlExtension.Trimmed();
    f.reportCode = ctx_.report.ReportCode;
    f.standingsType = ctx_.report.StandingsType;
    f.buildingReportPackage = ctx_.report.PackageRun == "Y";
    f.emailDeployMethod = ctx_.pool.Setup.EmailDeployMethod.Trimmed();
    f.webDeployMethod = ctx_.pool.Setup.WebDeployMethod.Trimmed();
    f.webFolder = ctx_.pool.Setup.WebFolder.Trimmed();
    f.downloadAddress = RemoteDownloadAddress(ctx_);
    f.warningText = importStatistics_;
    for (const MailAttachment& a : mail_->LastAttachments()) f.attachmentPaths << a.path;
    return f;
}

void Program::InstallMailCommands() {
    frmMain& w = *main_;
    mail_->hooks.chooseDeployMethod = [this, &w] {
        frmDeployEmail window(ctx_, &w);
        RunModal(&window);
        return window.Confirmed();
    };
    mail_->hooks.entryAddress = [this] { return PoolEntryUrl(ctx_.pool, reports_->engine.entryService); };
    mail_->hooks.createPdf = [this](const QString& path) {
        ReportDocuments documents(ctx_, ctx_.paperRun);
        documents.owner = &*main_;
        const QString status = ctx_.report.ReportStatus;
        ctx_.report.ReportStatus = "N";
        documents.CreatePdf(path, 0);
        const bool written = ctx_.report.ReportStatus != "Y";
        if (written) ctx_.report.ReportStatus = status;
        return written;
    };
    const auto send = [this](const QString& mode, const QString& address) {
        ctx_.iface.SetMousePointer(PointerHourglass);
        mail_->SendMail(mode, address);
        ctx_.iface.SetStatusReady();
        ctx_.iface.SetMousePointer(PointerDefault);
    };
    w.SetCommand("MN_File_Send", [send] { send("NORMAL", QString()); });
    w.SetCommand("MNU_Mail_General", [this] { mail_->SendGeneralMail(); });
    w.SetCommand("MNU_DeployEmail", [this] { mail_->DeployByEmail(); });
    pane_->Players()->sendMail = [this](const QString& mode, const QString& address) {
        mail_->SendMail(mode, address);
    };
    reports_->engine.hooks.sendMail = [this](const QString& mode, const QString& address) {
        mail_->SendMail(mode, address);
    };
}

void Program::InstallUploadCommands() {
    frmMain& w = *main_;
    // The report runner, the PDF writer and the export offer what they wrote for upload.
    ctx_.paperRun.OfferFtpUpload = [this] { return OfferFtpUpload(ctx_, *internet_) ? -1 : 0; };
    w.SetCommand("MNU_Tools_FTP_Manager", [this, &w] {
        SecretStore secrets;
        frmFTP window(ctx_, secrets, &w);
        RunModal(&window);
    });
    // Tools > Build Web Site...: the home page is the report "WS" of the site's package run.
    site_ = std::make_unique<WebSite>(ctx_, reports_->engine, *internet_);
    site_->customSites = [this] { return pane_->sites.All(); };
    reports_->engine.RegisterWriter("WS", [this](ReportEngine& engine) { site_->WriteHomePage(engine); });
    w.SetCommand("MNU_Tools_WebSite", [this, &w] {
        site_->BuildWebSite([this, &w] {
            frmWebSite window(ctx_, &w);
            RunModal(&window);
        });
    });
}

void Program::ShowWebIn(const QString& importMode, const QString& importFilePath) {
    frmMain& w = *main_;
    WebInHooks hooks;
    hooks.duplicateDialog = MakeDuplicateDialog(ctx_, &w, options_.showModal);
    hooks.tree = PlayerTreeLoading(ctx_, *pane_->Tree());
    hooks.clipboardText = [] { return ClipboardText(); };
    hooks.setWarningText = [this](const QString& text) { importStatistics_ = text; };
    WebIn window(ctx_, std::move(hooks), importMode, importFilePath, &w);
    RunModal(&window);
}

void Program::InstallWebPicksCommands() {
    for (const QString& mode : {QStringLiteral("W"), QStringLiteral("T")}) {
        ImportLoader loader;
        loader.load = [this, mode](const QStringList& paths) { ShowWebIn(mode, paths.first()); };
        tools_->SetImportLoader(mode, std::move(loader));
    }
    main_->SetCommand("MNU_Load_Web_Email", [this] {
        if (RefuseWhenPlayersLocked(ctx_, "import")) return;
        WarnPairingsIncomplete(ctx_);
        ctx_.iface.SetMousePointer(PointerHourglass);
        ShowWebIn("E", EmailPicksPath());
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    main_->SetCommand("MNU_Load_Web_Site", [this] {
        frmMain& w = *main_;
        LoadWebPicksFromSite(
            ctx_,
            [this, &w] {
                // The entry page's service setting: one address for the page and the service.
                frmMyFenmark window(ctx_, *internet_,
                                    EntryServiceAddress(reports_->engine.entryService).value_or(QString()), &w);
                RunModal(&window);
                return HostedResult{window.Result(), window.EntriesPath()};
            },
            [this](const QString& path) { ShowWebIn("W", path); });
    });
}

SetupWindowHooks Program::SetupWindows() {
    SetupWindowHooks h;
    BoardPane& pane = *pane_;
    h.setup.showHistoryMenus = [this, &pane] {
        ShowHistoryMenus(ctx_, pane.commands, pane.board.CurrentTemplateNamesHistoryFile());
    };
    // Laid out for the new size with the new template's champion caption.
    h.setup.setupGrid = [&pane](int) { pane.RefreshMainWindow(); };
    h.setup.showPairingsView = [&pane] { pane.ShowPairingsView(); };
    h.setup.selectTournamentNode = [&pane] {
        pane.Tree()->TreeMouseButton = 0;
        pane.Tree()->NodeClick(pane.Tree()->TournamentNode());
    };
    h.pairings.clearPasteBuffer = [&pane] { pane.board.PasteBufferFull = false; };
    h.pairings.movePairingsToScreen = [&pane] { pane.board.MovePairingsToScreen(); };
    h.downloadPairings = [this](Pairings& window) {
        DownloadPairingsIntoWindow(ctx_, *internet_, window,
                                   [this](LoadPairingsMode m) { return LoadPairingsResults(m); });
    };
    h.showModal = options_.showModal;
    h.parent = main_.get();
    return h;
}

void Program::LoadMainWindow() {
    main_ = std::make_unique<frmMain>(ctx_, *session_, commands_);
    frmMain& w = *main_;
    pane_ = new BoardPane(ctx_, &w);
    if (options_.showModal) pane_->showModal = options_.showModal;
    w.SetBoardWidget(pane_->Widget());
    w.SetPlayerTree(pane_->Tree());
    scoringWindows_ = std::make_unique<ScoringWindows>(ctx_, scoring_, &w);
    scoringWindows_->showModal = options_.showModal;
    InstallScoringCommands(ctx_, w, *pane_, *scoringWindows_);
    tools_ = std::make_unique<ToolCommands>(ctx_, w, *pane_, commands_);
    tools_->showModal = options_.showModal;
    tools_->Install();
    w.SetCommand("MNU_Tournament_Setup", [this] { ShowTournamentSetup(ctx_, SetupWindows()); });
    w.SetCommand("MNU_Enter_Pairings", [this] { ShowPairings(ctx_, SetupWindows()); });
    pane_->BindHost([&w](const QString& n) { return w.Item(n); }, [&w](const QString& n) { return w.HasCommand(n); },
                    [&w](const QString& n) { w.Dispatch(n); },
                    [&w](const QString& n, std::function<void()> f) { w.SetCommand(n, std::move(f)); });
    w.AttachBoardCommands(&pane_->commands);
    // Tournament > Options (F2) and its toolbar button open on General, the player dialog's Options
    // button on Players.
    const auto modal = [this](QDialog* d) { return RunModal(d); };
    const auto options = [this, &w, modal](const QString& startTab) {
        pane_->launchers.SetupStartTab = startTab;
        ShowTournamentOptions(ctx_, startTab, MainWindowOptionsHooks(ctx_, w, pane_->board, modal), modal, &w);
    };
    w.SetCommand("MNU_Tournament_Options", [options] { options("A"); });
    // Tournament > Rules..., Prizes... and News...: the texts of their reports.
    for (const auto& text : {std::pair{"MNU_Tournament_Rules", 'R'}, std::pair{"MNU_Tournament_Prizes", 'P'},
                             std::pair{"MNU_Tournament_News", 'N'}}) {
        const char kind = text.second;
        w.SetCommand(text.first, [this, &w, modal, kind] {
            frmText window(ctx_, QChar(kind), &w);
            modal(&window);
        });
    }
    // File > Page Orientation (through the report commands) and the report options' button.
    const auto pageSetup = [this, &w, modal] {
        ShowPageSetup(ctx_, [this, &w, modal] { OpenPageOrientation(ctx_, modal, &w); });
    };
    // Report Options on a start tab; answers the report index it left (99 after Cancel).
    const auto reportOptions = [this, &w, modal, pageSetup](const QString& startTab, int reportIndex,
                                                           const QString& title) {
        ReportOptionsOpening opening;
        opening.startTab = startTab;
        opening.reportIndex = reportIndex;
        opening.selectionTitle = title;
        opening.confirmScenarioField = [this](const QString& kind) {
            return ConfirmScenarioReports(ctx_, ctx_.pool, scoring_.Scenarios, "ST", kind, {}, "FIELD");
        };
        opening.showPageSetup = pageSetup;
        OpenReportOptions(ctx_, opening, modal, &w);
        return opening.reportIndex;
    };
    w.SetCommand("MNU_Report_Options", [this, reportOptions] {
        LauncherState& state = pane_->launchers;
        ShowReportOptions(ctx_, state, [&state, reportOptions] {
            state.ReportIndex = reportOptions(state.ReportOptionsStartTab, state.ReportIndex, {});
        });
    });
    pane_->Players()->openPlayerOptions = [options] { options("P"); };
    reports_ = std::make_unique<ProgramReports>(ctx_, scoring_, w, *pane_, *scoringWindows_, *tools_);
    reports_->showModal = options_.showModal;
    reports_->showReportOptions = [this, reportOptions](int reportIndex, const QString& title) {
        pane_->launchers.ReportOptionsStartTab = "R";
        pane_->launchers.ReportIndex = reportOptions("R", reportIndex, title);
        return pane_->launchers.ReportIndex;
    };
    reports_->commands.hooks.showPageOrientation = pageSetup;
    reports_->Install();
    ReadEntryServiceSettings(reports_->engine.entryService, user_);
    reports_->engine.hooks.saveEntryServiceSettings = [this] {
        WriteEntryServiceSettings(reports_->engine.entryService, user_, ctx_.iface);
    };
    ReportPreview::Install(
        ctx_, ctx_.paperRun, w, [&w](const QString& n, std::function<void()> f) { w.SetCommand(n, std::move(f)); },
        [&w] { w.SizeControls(w.SplitterLeft()); });
    // Tools > Setup Wizard (also the first run's start), Create 2nd Chance Pool and Create Repick Pool.
    const auto wizard = [this, &w, modal](char mode, bool repick) {
        WizardHooks h{MainWindowOptionsHooks(ctx_, w, pane_->board, modal),
                      [this] { ShowPairings(ctx_, SetupWindows()); },
                      [this](const QString& path) { commands_.OpenWizardPool(path); }, modal, {}};
        CreatePoolWithWizard(ctx_, mode, repick, h, &w);
    };
    w.SetCommand("MNU_Tools_Setup_Wizard", [wizard] { wizard('S', false); });
    w.SetCommand("MNU_Tools_2nd_Chance_Pool", [wizard] { wizard('M', false); });
    w.SetCommand("MNU_Tools_Repick_Pool", [wizard] { wizard('M', true); });
    w.poolLaidOutSteps = pane_->PoolLaidOutSteps();
    w.showModal = options_.showModal;
    commands_.owner = &w;
    commands_.poolReplaced = [this] {
        if (StartMode != "S" && main_) main_->LayPoolIntoWindow();
    };
    commands_.newPoolMade = [this] {
        if (pane_) pane_->AfterNewPool();
    };
    // The preferences are written as they change, not only at a normal close: after every
    // command and every window that closes (soon after, once the command has run), and when the
    // recent files change. A run that ends in a crash or is killed keeps them.
    auto* settingsWrite = new QTimer(&w);
    settingsWrite->setSingleShot(true);
    settingsWrite->setInterval(0);
    QObject::connect(settingsWrite, &QTimer::timeout, &w, [this] { WriteChangedSettings(); });
    // Windows close while the main window is taken down too, its timer perhaps gone already.
    const auto writeSoon = [timer = QPointer<QTimer>(settingsWrite)] {
        if (timer) timer->start();
    };
    w.commandDone = writeSoon;
    qApp->installEventFilter(new WindowClosedWatch(&w, writeSoon));
    commands_.recentFilesChanged = [this] {
        if (main_) main_->BuildRecentFilesMenu();
        // The start-up's own list is written with the rest at its end.
        if (StartMode == "A") WriteChangedSettings();
    };
    if (auto* qt = dynamic_cast<QtUserInterface*>(&ctx_.ui)) {
        QPointer<frmMain> guard(&w);
        qt->statusSink = [guard](int panel, const QString& text) {
            if (!guard) return;
            if (auto* label = guard->findChild<QLabel*>(QString("Panel%1").arg(panel))) label->setText(text);
        };
    }
    w.onShutdown = [this] { Shutdown(); };
    InstallInternetWindows(*internet_, ctx_, options_.showModal);
    w.SetCommand("MNU_Help_Updates", [this] { CheckForUpdates(ctx_, *internet_); });
    w.SetCommand("MNU_Tools_Pairings_Results", [this] { LoadPairingsResults(LoadPairingsMode::Local); });
    InstallRemoteCommands();
    InstallMailCommands();
    InstallUploadCommands();
    InstallWebPicksCommands();
    QObject::connect(pane_->Widget()->UpdateBracketButton(), &QPushButton::clicked, &w, [this] {
        UpdateBracketFromWeb(
            ctx_, *internet_, [this] { WarnPairingsNotFromTemplate(ctx_); },
            [this](LoadPairingsMode mode) { return LoadPairingsResults(mode); });
    });

    commands_.RecentFilesFromSettings();
    w.BuildRecentFilesMenu();
    w.SetBars();
    w.setWindowTitle(ctx_.iface.ProgramName());
    w.placementStored = user_.Contains(SettingsKey(), "MDI Width");
    w.ApplyPlacement();
    pane_->Startup();
    w.show();
    w.ApplyPlacement();  // the splitter takes its place once the window has its size

    StartMode = "S";
    // The start-up runs inside the splash window's timer: the window goes once that has returned.
    if (splash_) {
        splash_->hide();
        splash_.release()->deleteLater();
    }
    commands_.OpenStartupFile(CommandLineFile, startFolder_);
    w.LayPoolIntoWindow();
    ctx_.iface.SetMousePointer(PointerDefault);
    if (commands_.StartFileStatus == "Y") ctx_.iface.ShowMessage(commands_.StartFileName + " was not found.");
    else if (commands_.StartFileStatus == "X") ctx_.iface.ShowMessage(commands_.StartFileName + " is not valid.");
    else if (commands_.StartFileStatus == "K")
        ctx_.iface.ShowMessage(NotAFileText(commands_.StartFileName, commands_.StartFileKind));
    else if (commands_.StartFileStatus == "U")
        ctx_.iface.ShowMessage(commands_.StartFileRefusal);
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
    // The first run is over once the program is up: a later start does not greet the user again.
    WriteChangedSettings();
    if (options_.started) options_.started();
}

}  // namespace kv

namespace kv {

void Program::InstallTestExit() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KV_EXIT_AFTER_START_MS", &ok);
    if (!ok || ms < 0) return;
    const QString screenshot = qEnvironmentVariable("KV_SCREENSHOT");
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(ms);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, screenshot] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            modal->reject();
            return;  // the main window's load goes on; the next tick closes the window
        }
        if (!main_ || StartMode != "A") return;  // still starting
        timer->stop();
        std::printf("kvpool: open pool %s\n", qPrintable(ctx_.pool.PoolPath));
        std::printf("kvpool: data folder %s\n", qPrintable(ShippedDataDir()));
        std::fflush(stdout);
        if (!screenshot.isEmpty()) {
            // Drawn in memory in the kind the name's ending asks for, written through the safe writer.
            QByteArray picture;
            QBuffer buffer(&picture);
            buffer.open(QIODevice::WriteOnly);
            const QByteArray kind = QFileInfo(screenshot).suffix().toLatin1();
            if (main_->grab().save(&buffer, kind.isEmpty() ? "PNG" : kind.constData()))
                WriteFileSafely(screenshot, picture);
        }
        main_->close();
    });
    timer->start();
}

}  // namespace kv
