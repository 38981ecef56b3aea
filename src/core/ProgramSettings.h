#pragma once

#include <QString>

namespace kv {

// The per-user preferences, one member per stored value (named as the value without blanks).
// Read once at start-up and written once at a normal close; in between they live only here.
// Texts hold what was read after its check; a one-character flag holds "Y" or "N". The
// defaults below are those a fresh installation starts with (shell/Preferences.cpp reads,
// checks and writes them).
struct ProgramSettings {
    QString FirstTime = "Y";
    QString Graph3D = "Y";
    QString GraphType = "B";  // "B" bar chart, "P" pie chart
    QString ImportIDsOnly = "N";
    QString RecentFile1, RecentFile2, RecentFile3, RecentFile4;  // newest first
    QString StartupFile;
    QString StartupFileIndex = "0";
    QString TipOfTheDay = "Y";
    QString StatusBar = "Y";
    QString ToolBar = "Y";
    QString FavoriteTeam = "My Team";
    QString FavoriteTeamMessages = "Y";
    QString Autosave = "N";
    QString AutosavePlayers = "10";
    QString VerifyLeft = "99999";  // "99999" in both = the window was never placed
    QString VerifyTop = "99999";
    // Main window placement in twips, and its state: "0" normal, "1" minimised, "2" maximised.
    QString MDIWidth = "9780";
    QString MDILeft = "990";
    QString MDITop = "1110";
    QString MDIHeight = "7050";
    QString MDIState = "2";
    QString PlayerTreeExpanded = "Y";
    QString SplitterLeft = "500";
    QString BackgroundColor = "8421504";  // a Windows colour number (0x00BBGGRR)
    QString BackgroundImage;
    QString BackgroundStyle = "D";  // "D" built-in graphic, "I" picture file, "C" colour alone
    QString AccessType = "0";       // 0 Default, 1 Direct, 2 Named Proxy
    QString Proxy;
    QString ProxyUserName;
    QString ProxyPassword;
    QString Timeout = "60";
    QString Rotate = "5";
    QString ToolBarStyle = "1";  // 0 raised, 1 flat
    QString PickStyle = "0";     // 0 point/click, 1 drag/drop
    QString ReportDefault = "0";  // 0 Web, 1 Export, 2 Mail, 3 Print, 4 Preview, 5 PDF
    QString WebDisplay = "0";     // 0 Browser, 1 File Manager
    QString AttachType = "0";     // 0 HTML, 1 PDF
    QString MailType = "0";       // 0 None, 1 MailTo:, 2 MAPI
    QString ExportType = "D";     // "D" delimited, "F" fixed width, "X" XML, "E" spreadsheet
    QString ExportDelimiter = ",";
    QString ExportTextSeparator = "\"";
    QString LaunchMiniPool = "Y";
    QString CarryOverPlayers = "N";
    QString DisplayPairings = "Y";
    QString Pointer = "1";  // 1 arrow, 2 cross, 3 I-beam, 5 size, 10 up arrow, 99 custom
    QString MouseIcon;

    // Browser used for web pages: "C" = the custom program below, otherwise the desktop's.
    QString CustomBrowser;
    QString BrowserType = "D";
    QString TextEditorType = "D";  // "D" the desktop's, "C" CustomTextEditor
    QString CustomTextEditor;

    QString DeletePlayerConfirmation = "Y";
    QString DeleteSiteConfirmation = "Y";
    QString DeleteNetworkEntryConfirmation = "Y";
    QString DeleteOrganizerFolderConfirmation = "Y";
    QString DeleteOrganizerEntryConfirmation = "Y";
    QString AutoSaveWarn = "Y";
    QString NetworkerPickAlreadyProcessedWarn = "Y";
    QString PairingsNotFromTemplate = "Y";
    QString BracketDoesNotFit = "Y";
    QString RemotePickAlreadyProcessedWarn = "Y";
    QString WebPickAlreadyProcessedWarn = "Y";
    QString ImportStatsWarning = "Y";
    QString MailWarning = "Y";
    QString AttachWarning = "Y";
    QString NoBrowserWarning = "Y";
    QString NoTextEditorWarning = "Y";
    QString DisplayReportSelection = "Y";
    QString DisplayPrinterSetup = "Y";
    QString StandingsCalculationStatus = "Y";
    QString CarryForwardWrongPicks = "Y";
    // File > Page Setup: the paper by its standard name ("Letter", "A4", ...; empty until the
    // user chooses one, the default printer's own paper standing in), "P" portrait or "L"
    // landscape, and the margins in twips.
    QString PageSetupPaper;
    QString PageSetupOrientation = "P";
    QString PageSetupLeftMargin = "1440";
    QString PageSetupTopMargin = "1440";
    QString PageSetupRightMargin = "1440";
    QString PageSetupBottomMargin = "1440";

    // Rows of the player table ("PlayerMax"); it may grow during a run.
    int PlayerCapacity = 1000;

    // Address of the maker's web site and of the PDF reader's download page. Both are settings
    // so that no address is built into the program; empty means "not configured".
    QString ProductSiteAddress;
    QString PdfReaderAddress;
    // The download server (template brackets and the version file; also the host of the hosted
    // entry service): https, or http on this machine's loopback addresses only.
    QString DownloadServerAddress;
};

}  // namespace kv
