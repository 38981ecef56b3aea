/*
 * Builds and runs the pool program's main window: a menu bar, a toolbar, a four-panel status bar,
 * and a splitter with the player tree on the left and a scrolling board pane on the right. Every
 * menu item and toolbar button goes through Dispatch by name. A toolbar key is first mapped to its
 * menu command, then the window's own handler table is tried, then the attached BoardCommands.
 * Items start disabled, and UpdateItemState sets them from both sources whenever a handler is set
 * or a board is attached. Placement is read from and written to the settings in twips, and the
 * hooks commandDone, showModal, poolLaidOutSteps and onShutdown let the caller add steps to
 * dispatch, modal runs, pool layout and closing.
 */
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTime>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "board/Board.h"
#include "board/BoardCommands.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "core/ui/Icons.h"
#include "platform/DataFolders.h"
#include "shell/PoolCommands.h"
#include "shell/Startup.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/StatusPanel.h"

namespace kv {

namespace {

// Below this the tree or the bracket side would vanish (1750 twips).
constexpr int kMinPaneTwips = 1750;
// The splitter's drag bar stops this far from either edge of the window.
constexpr int kDragEdgeTwips = 500;
// The least width of the whole window, turned into pixels by ToPixels in the constructor and again
// in ApplyPlacement.
constexpr int kMinWindowTwips = 3000;
// A player's name as the tree should show it whole on the first start.
constexpr int kFirstStartNameChars = 24;

// The board's own grid graphic, shown until the bracket board is laid over it: the lines of a
// 64-team bracket on the board's background colour.
class DefaultGrid : public QWidget {
public:
    // The size is fixed, so inside the resizable scroll area this grid never stretches; the
    // viewport scrolls once it is smaller than 1000 by 1060.
    DefaultGrid(const ProgramSettings& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
        setObjectName("frmMainPicTop");
        setFixedSize(1000, 1060);
    }

protected:
    // Everything is worked out from the widget's own size on each paint, so the drawing keeps no
    // state besides the settings reference.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        bool ok = false;
        // The setting is text: surrounding blanks are trimmed before parsing, and anything that
        // does not parse as a whole number leaves ok false.
        const qint64 bgr = settings_.BackgroundColor.trimmed().toLongLong(&ok);
        QColor background(128, 128, 128);
        // Only values from 0 to 0xFFFFFF are accepted; a negative, oversized or unparsable value
        // keeps the mid-grey default.
        if (ok && bgr >= 0 && bgr <= 0xFFFFFF) background = ColorFromValue(static_cast<qint32>(bgr));
        p.fillRect(rect(), background);
        // With style "C" the board is a plain fill and no bracket lines are drawn.
        if (settings_.BackgroundStyle == "C") return;
        // The line colour is chosen against the fill: dark lines on a light background (lightness
        // above 128), light lines on a dark one.
        p.setPen(QPen(background.lightness() > 128 ? QColor(60, 60, 60) : QColor(235, 235, 235), 1));
        // With the fixed height of 1060 this is 32, since 1060 / 33 truncates to 32.
        const int slotHeight = height() / 33;
        const int roundWidth = 80;
        // Four regions, two on each side; each side draws rounds 1 to 4 toward the middle.
        for (int side = 0; side < 2; ++side) {
            for (int round = 0; round < 4; ++round) {
                const int lines = 32 >> round;
                const int step = slotHeight << round;
                for (int i = 0; i < lines; ++i) {
                    // Each line sits midway between the pair it joins from the round before. In
                    // round 0 the first line is at 16 + 0 + 16 = 32; in round 1 it is at 32 + 0 +
                    // 16 = 48.
                    const int y = step / 2 + i * step + slotHeight / 2;
                    // The left side steps right from x 8 by 80 per round. The right side mirrors
                    // it from the far edge: with width 1000, round 0 starts at 912 and round 3 at
                    // 672.
                    const int x = side == 0 ? 8 + round * roundWidth : width() - 8 - (round + 1) * roundWidth;
                    p.drawLine(x, y, x + roundWidth - 6, y);
                    // Only even lines draw a connector, and it drops one full step to the odd
                    // partner, joining the pair. The connector sits at the inner end of the line,
                    // the right end on the left side and the left end on the right side.
                    if (i % 2 == 0) {
                        const int xv = side == 0 ? x + roundWidth - 6 : x;
                        p.drawLine(xv, y, xv, y + step);
                    }
                }
            }
        }
        // Two final lines lead from the innermost rounds toward the centre, two slots above and
        // below the middle, and a 140 by 24 box is drawn on the centre.
        const int mid = height() / 2;
        p.drawLine(8 + 4 * roundWidth, mid - 2 * slotHeight, width() / 2 - 40, mid - 2 * slotHeight);
        p.drawLine(width() / 2 + 40, mid + 2 * slotHeight, width() - 8 - 4 * roundWidth, mid + 2 * slotHeight);
        p.drawRect(width() / 2 - 70, mid - 12, 140, 24);
    }

private:
    // Held by reference, so later changes to the colour or style settings show on the next
    // repaint; the settings object must outlive the widget.
    const ProgramSettings& settings_;
};

// One toolbar entry from the table below. key is the button's object name and the name Dispatch
// receives, tip is its text and tooltip, and description goes to the status panel.
struct ToolButton {
    const char* key;
    const char* description;
    const char* tip;
    const char* command;  // the menu control whose command the button runs
    const char* themeIcon;
};

// In order; a null key is a separator.
const ToolButton kToolButtons[] = {
    {"New", "Opens a new pool", "New Pool", "MNU_Game_New", "document-new"},
    {"Open", "Opens an existing pool file", "Open", "MNU_Game_Open", "document-open"},
    {"Save", "Saves current pool", "Save", "MNU_Game_Save", "document-save"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Preferences", "Personal preferences", "Preferences", "MNU_View_Preferences", "preferences-system"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Setup", "Setup", "Setup", "MNU_Tournament_Setup", "document-properties"},
    {"EntryStyle", "Entry Style", "Entry Style", "MNU_Tournament_Entry", "format-justify-fill"},
    {"Options", "Tournament Options", "Options", "MNU_Tournament_Options", "preferences-other"},
    {"Pairings", "Tournament Pairings", "Pairings", "MNU_Enter_Pairings", "view-list"},
    {"Results", "Tournament Results", "Results", "MNU_Game_Results", "emblem-default"},
    {"NewWebSite", "New Web Site", "New Web Site", "MNU_Web_Site_New", "web-browser"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"NewPlayer", "New Player", "New Player", "MNU_Players_New", "contact-new"},
    {"DeletePlayer", "Delete Player", "Delete Player", "MNU_Players_Delete", "edit-delete"},
    {"UpdatePlayer", "Update Player", "Update Player", "MNU_Players_Update", "document-edit"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"CurrentStandings", "Current Standings", "Current Standings", "MNU_Calculate_Standings", "view-sort-descending"},
    {"ProjectedStandings", "Projected Standings", "Projected Standings", "MNU_Calculate_Projected_Standings",
     "view-sort-ascending"},
    {"ChampionsSummary", "Champions Summary", "Champions Summary", "MNU_Tournament_Summary", "x-office-presentation"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ReportOptions", "Report Options", "Report Options", "MNU_Report_Options", "document-page-setup"},
    {"ReportPackage", "Report Package", "Report Package", "MNU_ReportPackage", "package-x-generic"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"PoolOrganizer", "Pool Organizer", "Pool Organizer", "MNU_Tools_Pool_Organizer", "folder"},
    {"Import", "Import", "Import", "MNU_Tools_Import", "go-down"},
    {"LoadPairingsResults", "Load Pairings/Results", "Load Pairings/Results", "MNU_Tools_Pairings_Results",
     "document-revert"},
    {"SetupWizard", "Setup Wizard", "Setup Wizard", "MNU_Tools_Setup_Wizard", "system-run"},
    {"PickVerification", "Pick Verification", "Pick Verification", "MNU_Tools_Pick_Verify", "edit-find"},
    {"FTPManager", "FTP Manager", "FTP Manager", "MNU_Tools_FTP_Manager", "network-server"},
    {"BuildWebSite", "Build Web Site", "Build Web Site", "MNU_Tools_WebSite", "applications-internet"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"CreateMiniPool", "Create 2nd Chance Pool", "Create 2nd Chance Pool", "MNU_Tools_2nd_Chance_Pool", "list-add"},
    {"CreateRepickPool", "Create Repick Pool", "Create Repick Pool", "MNU_Tools_Repick_Pool", "view-refresh"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Email", "Email", "Deploy via E-Mail", "MNU_DeployEmail", "mail-send"},
    {"Network", "Network", "Deploy via Network", "MNU_DeployNetworker", "network-workgroup"},
    {"PickDisk", "PickDisk", "Deploy via Disk", "MNU_DeployPickDisk", "media-floppy"},
    {"DeployWeb", "DeployWeb", "Deploy via Web", "MNU_DeployWeb", "network-transmit"},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Help", "Help", "On-Line Manual", "MNU_Contents", "help-browser"},
};

// The icon comes only from the theme name; how a missing theme icon looks is left to ThemeIcon.
QIcon ToolIcon(const ToolButton& b) {
    return ThemeIcon(QString::fromLatin1(b.themeIcon));
}

// Integer division truncates, so a twips value smaller than kShellTwipsPerPixel becomes 0 pixels.
int ToPixels(int twips) { return twips / kShellTwipsPerPixel; }

}  // namespace

// The order matters. The widgets and splitter come first, then the menus and toolbar that fill
// items_ and toolButtons_, then the status bar, and only then InstallOwnCommands, whose SetCommand
// calls need those tables filled.
frmMain::frmMain(AppContext& ctx, PoolSession& session, PoolCommands& commands, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), session_(session), commands_(commands) {
    setObjectName("frmMain");
    setWindowTitle(ctx.iface.ProgramName());
    setWindowIcon(SuiteIcon());
    // Applied before any placement is read, so ApplyPlacement's stored width can never go below
    // it.
    setMinimumWidth(ToPixels(kMinWindowTwips));

    tvPlayerView = new QTreeWidget(this);
    tvPlayerView->setObjectName("tvPlayerView");
    tvPlayerView->header()->hide();
    frmMainPicBottom = new QScrollArea(this);
    frmMainPicBottom->setObjectName("frmMainPicBottom");
    // The board fills the viewport (it draws itself at the zoom that fits); below its own
    // minimum size the viewport scrolls.
    frmMainPicBottom->setWidgetResizable(true);
    frmMainPicBottom->verticalScrollBar()->setObjectName("VScroll1");
    frmMainPicBottom->horizontalScrollBar()->setObjectName("HScroll1");
    // The default grid is parented to the scroll area and handed to it; SetBoardWidget later swaps
    // in the real board and deletes this one.
    frmMainPicTop = new DefaultGrid(ctx.settings, frmMainPicBottom);
    frmMainPicBottom->setWidget(frmMainPicTop);
    imgSplitter = new QSplitter(Qt::Horizontal, this);
    imgSplitter->setObjectName("imgSplitter");
    // With collapsing off, neither side can be dragged to zero; the least widths set below are the
    // floor instead.
    imgSplitter->setChildrenCollapsible(false);
    imgSplitter->addWidget(tvPlayerView);
    imgSplitter->addWidget(frmMainPicBottom);
    imgSplitter->setStretchFactor(1, 1);
    // A drag moves only the drag bar; the release lays the window out through SizeControls, which
    // keeps both sides at their least width.
    imgSplitter->setOpaqueResize(false);
    // With non-opaque resizing this fires when the bar is released, and pos is the left pane's new
    // width, which SizeControls then clamps.
    connect(imgSplitter, &QSplitter::splitterMoved, this, [this](int pos) { SizeControls(pos); });
    // The tree's own floor is the smaller drag-edge width, while SizeControls holds both sides at
    // the larger least-pane width.
    tvPlayerView->setMinimumWidth(ToPixels(kDragEdgeTwips));
    frmMainPicBottom->setMinimumWidth(ToPixels(kMinPaneTwips));
    setCentralWidget(imgSplitter);

    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    InstallOwnCommands();

    // A one-shot timer with a 1 ms interval. Once started, it runs the Setup Wizard through the
    // normal dispatch path after control returns to the event loop, so the wizard opens over a
    // window that has finished showing.
    NewUser.setObjectName("NewUser");
    NewUser.setSingleShot(true);
    NewUser.setInterval(1);
    // The extra stop() does no harm on a single-shot timer that has already fired.
    connect(&NewUser, &QTimer::timeout, this, [this] {
        NewUser.stop();
        Dispatch("MNU_Tools_Setup_Wizard");
    });
}

frmMain::~frmMain() = default;

// Registers one menu command under its object name. The same name is later used for Dispatch, for
// handlers_ and for the board's queries, so the names in BuildMenus must match those passed to
// SetCommand.
QAction* frmMain::AddItem(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut) {
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    // An item becomes enabled only through UpdateItemState, once SetCommand or an attached board
    // can run it.
    action->setEnabled(false);  // until its command is installed
    // Inserting a name that is already in the table replaces the entry there; the earlier action
    // stays in its menu but can no longer be reached by name.
    items_.insert(name, action);
    connect(action, &QAction::triggered, this, [this, name] { Dispatch(name); });
    return action;
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    // Names each top-level menu so it can be found by object name like the items inside it.
    auto menu = [&](const char* name, const char* caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    QMenu* file = menu("MNU_Game", "&File");
    AddItem(file, "MNU_Game_New", "&New");
    AddItem(file, "MNU_Game_Open", "&Open...", "Ctrl+O");
    AddItem(file, "MNU_Game_Close", "&Close");
    file->addSeparator();
    AddItem(file, "MNU_Game_Save", "&Save", "Ctrl+S");
    AddItem(file, "MNU_Game_SaveAs", "Save &As...");
    file->addSeparator();
    AddItem(file, "MNU_File_Upgrade_Wizard", "File Upgrade Wizard");
    file->addSeparator();
    AddItem(file, "MNU_Game_ImportText", "&Import Text File...");
    file->addSeparator();
    AddItem(file, "MNU_Game_Page_Setup", "Pa&ge Setup...");
    AddItem(file, "MNU_Game_Page_Orientation", "Page Orien&tation...");
    file->addSeparator();
    AddItem(file, "MN_File_Send", "Sen&d...");
    // The separator above the recent-file list is stored in items_ so BuildRecentFilesMenu can
    // show it only when a recent file exists.
    QAction* dash = file->addSeparator();
    dash->setObjectName("mnuSelect_Dash");
    dash->setVisible(false);
    items_.insert("mnuSelect_Dash", dash);
    // Four recent-file slots, named mnuSelect(0) to mnuSelect(3) with captions "&1 " to "&4 ".
    // They stay hidden until BuildRecentFilesMenu gives them paths.
    for (int i = 0; i < 4; ++i) {
        QAction* recent = AddItem(file, QString("mnuSelect(%1)").arg(i), QString("&%1 ").arg(i + 1));
        recent->setVisible(false);
    }
    file->addSeparator();
    AddItem(file, "MNU_Exit", "E&xit", "Ctrl+X");

    QMenu* view = menu("MNU_View", "&View");
    AddItem(view, "MNU_View_Toolbar", "&Tool Bar")->setCheckable(true);
    AddItem(view, "MNU_View_StatusBar", "&Status Bar")->setCheckable(true);
    view->addSeparator();
    AddItem(view, "MNU_View_Preferences", "&Preferences...");

    QMenu* players = menu("MNU_Players", "&Players");
    AddItem(players, "MNU_Players_New", "New Player ...", "Ctrl+A");
    AddItem(players, "MNU_Players_Update", "Update...");
    AddItem(players, "MNU_Players_Delete", "Delete");
    players->addSeparator();
    AddItem(players, "MNU_Players_EMail", "Send E-Mail...");
    players->addSeparator();
    AddItem(players, "MNU_Players_Print", "Print...");

    QMenu* tournament = menu("MNU_Tournament", "&Tournament");
    AddItem(tournament, "MNU_Tournament_Setup", "&Setup...");
    AddItem(tournament, "MNU_Tournament_Entry", "&Entry Style...");
    AddItem(tournament, "MNU_Tournament_Options", "&Options...", "F2");
    tournament->addSeparator();
    AddItem(tournament, "MNU_Tournament_Rules", "Rules...");
    AddItem(tournament, "MNU_Tournament_Prizes", "Prizes...");
    AddItem(tournament, "MNU_Tournament_News", "News...");
    tournament->addSeparator();
    AddItem(tournament, "MNU_Enter_Pairings", "P&airings...");
    AddItem(tournament, "MNU_Game_Results", "&Results...");
    tournament->addSeparator();
    AddItem(tournament, "MNU_Calculate_Standings", "&Current Standings...", "F5");
    AddItem(tournament, "MNU_Calculate_Projected_Standings", "&Projected Standings...", "F6");
    AddItem(tournament, "MNU_Tournament_Summary", "Champions Su&mmary...", "F8");
    tournament->addSeparator();
    AddItem(tournament, "MNU_Tournament_Lock_Players", "Lock Players")->setCheckable(true);
    AddItem(tournament, "MNU_Tournament_Lock_Default_Picks", "Lock Default Picks")->setCheckable(true);
    AddItem(tournament, "MNU_Tournament_Lock_Results", "Lock Results")->setCheckable(true);

    QMenu* reports = menu("MNU_Print", "&Reports");
    AddItem(reports, "MNU_Tourney_Pick_Sheet", "&Tournament Pick Sheet");
    AddItem(reports, "MNU_Print_Tournament_Rules", "Tournament R&ules");
    AddItem(reports, "MNU_Print_Tournament_Prizes", "Tournament Pri&zes");
    AddItem(reports, "MNU_Print_Tournament_News", "Tournament Ne&ws");
    AddItem(reports, "MNU_Print_Tourney_Results", "Tournament &Results");
    AddItem(reports, "MNU_Print_Tournament_Scenarios", "Tournament Sce&narios");
    AddItem(reports, "MNU_Print_Tourney_Summary", "Tournament Su&mmary");
    AddItem(reports, "MNU_Print_Tournament_History", "Tournament H&istory");
    reports->addSeparator();
    AddItem(reports, "MNU_Print_Current_Standings", "&Current Standings");
    AddItem(reports, "MNU_Print_Projected_Standings", "Projected &Standings");
    AddItem(reports, "MNU_Print_Configurable_Standings", "Confi&gurable Standings");
    reports->addSeparator();
    AddItem(reports, "MNU_Print_Players", "Player &Listing");
    AddItem(reports, "MNU_Print_Player_Picks", "&Player Picks");
    AddItem(reports, "MNU_Print_Player_Summary", "Pla&yer Summary");
    AddItem(reports, "MNU_Print_Player_Scenarios", "Player Sc&enarios");
    AddItem(reports, "MNU_Print_Champion_Summary", "Ch&ampions Summary");
    reports->addSeparator();
    AddItem(reports, "MNU_ReportPackage", "Report Pac&kage");
    reports->addSeparator();
    AddItem(reports, "MNU_Report_Options", "Report &Options...");
    reports->addSeparator();
    AddItem(reports, "MNU_Report_Open_File", "Open Report &File...");

    QMenu* tools = menu("MNU_Tools", "T&ools");
    AddItem(tools, "MNU_Tools_Pool_Organizer", "Pool Or&ganizer...", "Ctrl+G");
    AddItem(tools, "MNU_Tools_Import", "&Import...", "Ctrl+I");
    AddItem(tools, "MNU_Tools_Pairings_Results", "&Load Pairings/Results...", "Ctrl+L");
    AddItem(tools, "MNU_Tools_Setup_Wizard", "Setup Wi&zard...", "Ctrl+Z");
    AddItem(tools, "MNU_Tools_Pick_Verify", "Pick &Verification...", "Ctrl+V");
    AddItem(tools, "MNU_Tools_FTP_Manager", "&FTP Manager...", "Ctrl+F");
    AddItem(tools, "MNU_Tools_WebSite", "Build Web Site...", "Ctrl+B");
    tools->addSeparator();
    AddItem(tools, "MNU_Tools_2nd_Chance_Pool", "Create &2nd Chance Pool...", "Ctrl+C");
    AddItem(tools, "MNU_Tools_Repick_Pool", "Create &Repick Pool...", "Ctrl+R");
    QAction* historyDash = tools->addSeparator();
    historyDash->setObjectName("MNU_Tools_Dash2");
    items_.insert("MNU_Tools_Dash2", historyDash);
    AddItem(tools, "MNU_Tools_History", "Hi&story...", "F4");

    QMenu* remote = menu("MNU_Remote", "R&emote");
    AddItem(remote, "MNU_Mail_General", "&General E-Mail Message...");
    AddItem(remote, "MNU_Export_Email", "E&xport E-Mail ID's");
    remote->addSeparator();
    AddItem(remote, "MNU_DeployEmail", "Deploy via &E-Mail", "Ctrl+E");
    AddItem(remote, "MNU_DeployNetworker", "Deploy via &Network", "Ctrl+N");
    AddItem(remote, "MNU_DeployPickDisk", "Deploy via &Disk", "Ctrl+D");
    AddItem(remote, "MNU_DeployWeb", "Deploy via &Web", "Ctrl+W");
    remote->addSeparator();
    AddItem(remote, "Deploy_Load_Picks", "Load Remote Picks...");
    QMenu* webPicks = remote->addMenu("Load Web Picks");
    webPicks->setObjectName("Deploy_Web_Picks");
    AddItem(webPicks, "MNU_Load_Web_File", "From a File...");
    AddItem(webPicks, "MNU_Load_Web_Email", "From an E-mail...");
    AddItem(webPicks, "MNU_Load_Web_Site", "From [website]...");
    remote->addSeparator();
    AddItem(remote, "MNU_RemoteOverview", "&Remote Tools Overview");

    QMenu* web = menu("MNU_Web", "We&b");
    AddItem(web, "MNU_Help_Web", "Company on the &Web");
    web->addSeparator();
    AddItem(web, "MNU_Tournament_Teamplates", "Tournament &Templates Page");
    AddItem(web, "MNU_Tech_Support", "Technical &Support");
    QAction* customDash = web->addSeparator();
    customDash->setObjectName("MNU_Web_Custom_Dash");
    customDash->setVisible(false);
    items_.insert("MNU_Web_Custom_Dash", customDash);
    // Twenty hidden custom web items with empty captions, named MNU_Web_Custom(1) to
    // MNU_Web_Custom(20), numbered from 1 unlike the recent-file slots.
    for (int i = 1; i <= 20; ++i) AddItem(web, QString("MNU_Web_Custom(%1)").arg(i), QString())->setVisible(false);
    web->addSeparator();
    AddItem(web, "MNU_Web_Site_New", "New Web Site...");
    AddItem(web, "MNU_Web_Site_Update", "Update...");
    AddItem(web, "MNU_Web_Site_Delete", "Delete");
    web->addSeparator();
    AddItem(web, "MNU_Web_Site_GoTo", "Go To...");

    QMenu* help = menu("MNU_Help", "&Help");
    AddItem(help, "MNU_Contents", "&Contents", "F1");
    help->addSeparator();
    AddItem(help, "MBU_Tip_Of_The_Day", "&Tip of the Day...");
    AddItem(help, "MNU_Help_Support", "Technical Su&pport");
    help->addSeparator();
    AddItem(help, "MNU_Help_Updates", "Check for Product &Updates");
    help->addSeparator();
    AddItem(help, "MNU_Product_Info", "&About...");

    // The start-up captions.
    const QString name = ctx_.iface.ProgramName();
    // These captions are set after every item exists, so operator[] finds real actions here rather
    // than inserting null entries.
    items_["MNU_Product_Info"]->setText("&About " + name + "...");
    items_["MNU_Help_Web"]->setText(name + " on the &Web");
    // Only the host of the configured address is shown. An empty address, or text that QUrl reads
    // with no host (for example one without a scheme), falls back to kProductSiteName.
    QString site = QUrl(ctx_.settings.ProductSiteAddress.trimmed()).host();
    items_["MNU_Load_Web_Site"]->setText("From " + (site.isEmpty() ? QString(kProductSiteName) : site) + "...");
}

// Fills the toolbar from kToolButtons in table order, with a separator for each entry whose key is
// null.
void frmMain::BuildToolbar() {
    Toolbar = addToolBar("Toolbar");
    Toolbar->setObjectName("Toolbar");
    Toolbar->setMovable(false);
    Toolbar->setIconSize(QSize(22, 22));
    // Buttons start disabled. UpdateItemState enables a button together with its menu item,
    // because toolButtons_ is keyed by the same command name.
    for (const ToolButton& b : kToolButtons) {
        if (!b.key) {
            Toolbar->addSeparator();
            continue;
        }
        QAction* action = Toolbar->addAction(ToolIcon(b), b.tip);
        action->setObjectName(b.key);
        action->setToolTip(b.tip);
        action->setStatusTip(b.description);
        action->setEnabled(false);
        // Two maps are kept: toolbarCommand_ turns a button key into a menu command for Dispatch,
        // and toolButtons_ finds the button from that command for UpdateItemState.
        toolbarCommand_.insert(b.key, b.command);
        toolButtons_.insert(b.command, action);
        const QString key = b.key;
        connect(action, &QAction::triggered, this, [this, key] { Dispatch(key); });
    }
    // Start-up: the Setup button shows, the New Web Site button waits for the web-sites node.
    toolButtons_["MNU_Tournament_Setup"]->setVisible(true);
    // These lookups are by command name, so they depend on the table's command fields for Setup
    // and New Web Site staying as they are.
    toolButtons_["MNU_Web_Site_New"]->setVisible(false);
}

// Panel 1 stretches to fill the bar, while panels 2 to 4 are permanent, right-aligned and at least
// their width in twips.
void frmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(true);
    // Panel 2 shows the player count, refreshed by LayPoolIntoWindow, and panels 3 and 4 show the
    // date and time.
    const char* texts[4] = {"Loading, please wait...", "Number of Players: 0", "", ""};
    // The first width is unused because the first panel stretches instead.
    const int widths[4] = {0, 3969, 1940, 1587};
    for (int i = 0; i < 4; ++i) {
        // The first panel says what was done last (such as where a report was written): it shows
        // a long text elided in the middle rather than widening the window.
        panels_[i] = i == 0 ? new StatusPanel(texts[i], bar) : new QLabel(texts[i], bar);
        panels_[i]->setObjectName(QString("Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // Only the first panel gets stretch 1, so it takes all the space the permanent panels
        // leave.
        if (i == 0) {
            bar->addWidget(panels_[i], 1);
        } else {
            panels_[i]->setMinimumWidth(ToPixels(widths[i]));
            bar->addPermanentWidget(panels_[i]);
        }
    }
    // Writes the local short date and time into the third and fourth panels; panels_ indexes are
    // 0-based here.
    auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        panels_[2]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
        panels_[3]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    };
    // Run once at once so the clock panels are not blank during the first second.
    tick();
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, tick);
    clock_.start();
}

// Setting a handler for a name that already has one replaces it, and the item's enabled state is
// recomputed straight away.
void frmMain::SetCommand(const QString& controlName, std::function<void()> handler) {
    handlers_.insert(controlName, std::move(handler));
    UpdateItemState(controlName);
}

// The name can be a menu command, a command shared by a menu item and a button, or a bare toolbar
// key. Each case is handled differently below.
void frmMain::UpdateItemState(const QString& name) {
    QAction* item = items_.value(name);
    QAction* button = toolButtons_.value(name);
    // Neither a menu item nor a button command, so the name is tried as a toolbar key; a name that
    // is neither returns with no change.
    if (!item && !button) {
        // A toolbar key the board speaks of.
        const QString command = toolbarCommand_.value(name);
        if (command.isEmpty()) return;
        button = toolButtons_.value(command);
        if (boardCommands_ && button) {
            button->setVisible(boardCommands_->IsVisible(name));
            // Through a toolbar key the board can only hide a button or narrow its enabled state;
            // it is never switched on here.
            button->setEnabled(button->isEnabled() && boardCommands_->IsWanted(name));
        }
        return;
    }
    // A command can run if the window holds a handler for it or the board reports it enabled. It
    // is also wanted unless a board exists and says otherwise, and both must be true to enable.
    const bool runnable = handlers_.contains(name) || (boardCommands_ && boardCommands_->IsEnabled(name));
    const bool wanted = !boardCommands_ || boardCommands_->IsWanted(name);
    for (QAction* a : {item, button}) {
        if (!a) continue;
        a->setEnabled(runnable && wanted);
    }
    if (boardCommands_ && item) {
        // Recent-file slots keep the visibility given by BuildRecentFilesMenu; the board sets
        // visibility for every other item and can replace its caption when it returns a non-empty
        // one.
        if (!name.startsWith("mnuSelect(")) item->setVisible(boardCommands_->IsVisible(name));
        const QString caption = boardCommands_->Caption(name);
        if (!caption.isEmpty()) item->setText(caption);
    }
}

// The board is held as a raw pointer and not owned; the caller must detach it with null before
// deleting it.
void frmMain::AttachBoardCommands(BoardCommands* commands) {
    // The board keeps the items it speaks of in step itself (BoardPane::BindHost); the window
    // asks it about the others when their handlers change.
    boardCommands_ = commands;
    // Detaching leaves every item in its current state; nothing is recomputed without a board.
    if (!commands) return;
    // Every name in items_ is recomputed, separators included, so each item takes the board's
    // enabled, visible and caption state at once.
    for (const QString& name : items_.keys()) UpdateItemState(name);
}

// Swaps in the caller's tree as the left pane under the same object name and least width.
void frmMain::SetPlayerTree(QTreeWidget* tree) {
    // A null tree or the current one changes nothing.
    if (!tree || tree == tvPlayerView) return;
    tree->setObjectName("tvPlayerView");
    tree->setMinimumWidth(tvPlayerView->minimumWidth());
    // replaceWidget hands back the old tree, which deleteLater removes once control returns to the
    // event loop, so a call made from inside the old tree's own signal still finishes.
    QWidget* old = imgSplitter->replaceWidget(0, tree);
    tvPlayerView = tree;
    if (old) old->deleteLater();
}

// Returns the sorted names of menu commands that neither the window nor the board can run.
// Separators, recent-file slots and custom web items are left out, since they are not expected to
// have handlers.
QStringList frmMain::CommandsWithoutHandler() const {
    QStringList out;
    for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
        const QString& name = it.key();
        // Any name containing "_Dash" counts as a separator here.
        if (name.contains("_Dash") || name.startsWith("mnuSelect(") || name.startsWith("MNU_Web_Custom(")) continue;
        if (!handlers_.contains(name) && !(boardCommands_ && boardCommands_->HasHandler(name))) out << name;
    }
    out.sort();
    return out;
}

// Falls back to any QAction child with that object name, such as a toolbar button found by its
// key, which items_ does not hold.
QAction* frmMain::Item(const QString& controlName) const {
    if (QAction* a = items_.value(controlName)) return a;
    return findChild<QAction*>(controlName);
}

// The single entry point for menu items, toolbar buttons, the setup-wizard timer and callers by
// name.
void frmMain::Dispatch(const QString& name) {
    // A toolbar key becomes its menu command, so "Save" runs the same handler as MNU_Game_Save.
    // Any other name passes through unchanged.
    const QString command = toolbarCommand_.value(name, name);
    auto it = handlers_.constFind(command);
    if (it != handlers_.cend()) {
        const auto handler = it.value();  // a copy: the handler may replace the table
        handler();
    } else if (boardCommands_) {
        // The board's own commands; an unknown name, or a command not part of the program, does nothing.
        boardCommands_->Run(command);
    }
    // commandDone runs after every dispatch, even when no handler or board took the command.
    if (commandDone) commandDone();
}

// When the showModal hook is set, it runs the dialog instead of exec() and its result is returned.
int frmMain::RunModal(QDialog* dialog) {
    if (showModal) return showModal(dialog);
    return dialog->exec();
}

// The window's own handlers: file, view, lock and help commands. Every other menu command is left
// to the board or to SetCommand calls from outside.
void frmMain::InstallOwnCommands() {
    SetCommand("MNU_Game_New", [this] { commands_.New(); });
    SetCommand("MNU_Game_Open", [this] { commands_.Open(); });
    SetCommand("MNU_Game_Close", [this] { commands_.Close(); });
    SetCommand("MNU_Game_Save", [this] { commands_.SavePool(); });
    SetCommand("MNU_Game_SaveAs", [this] { commands_.SaveFileAs(); });
    for (int i = 0; i < 4; ++i) SetCommand(QString("mnuSelect(%1)").arg(i), [this, i] { commands_.OpenRecent(i); });
    SetCommand("MNU_File_Upgrade_Wizard", [this] {
        // The pointer shows busy for the whole wizard and is reset afterwards.
        ctx_.iface.SetMousePointer(PointerHourglass);
        RunFileUpgradeWizard(ctx_, {}, ctx_.programFolder);
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    // Exit goes through close(), so the same prompt and placement saving in closeEvent apply.
    SetCommand("MNU_Exit", [this] { close(); });

    // One routine serves both bars; true picks the toolbar and false the status bar.
    SetCommand("MNU_View_Toolbar", [this] { ToggleBar(true); });
    SetCommand("MNU_View_StatusBar", [this] { ToggleBar(false); });

    SetCommand("MNU_Tournament_Lock_Players",
               [this] { ToggleLock("MNU_Tournament_Lock_Players", PoolSession::Lock::Players); });
    SetCommand("MNU_Tournament_Lock_Default_Picks",
               [this] { ToggleLock("MNU_Tournament_Lock_Default_Picks", PoolSession::Lock::DefaultPicks); });
    SetCommand("MNU_Tournament_Lock_Results",
               [this] { ToggleLock("MNU_Tournament_Lock_Results", PoolSession::Lock::Results); });

    SetCommand("MNU_Export_Email", [this] { commands_.ExportEmailIds(); });
    SetCommand("MNU_RemoteOverview", [this] {
        ctx_.iface.HelpContextID = help::RemoteOverview;
        ctx_.iface.ShowHelp("Sensative");
    });

    SetCommand("MNU_Help_Web", [this] { ctx_.iface.OpenProductPage("HOME"); });
    SetCommand("MNU_Tournament_Teamplates", [this] { ctx_.iface.OpenProductPage("TEMPLATES"); });
    SetCommand("MNU_Tech_Support", [this] { ctx_.iface.OpenProductPage("SUPPORT"); });

    SetCommand("MNU_Contents", [this] { ctx_.iface.ShowHelp("Index"); });
    SetCommand("MBU_Tip_Of_The_Day", [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        Tips tips(ctx_, UserOrShippedFile("TIPS.DAT"), {}, this);
        RunModal(&tips);
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    SetCommand("MNU_Help_Support", [this] {
        ctx_.iface.HelpContextID = help::TechnicalSupport;
        ctx_.iface.ShowHelp("Sensative");
    });
    SetCommand("MNU_Product_Info", [this] {
        About about(ctx_, this);
        RunModal(&about);
    });
}

// Shows or hides a bar from its check mark, saves the choice and re-lays the splitter.
void frmMain::ToggleBar(bool toolbar) {
    QAction* item = items_[toolbar ? "MNU_View_Toolbar" : "MNU_View_StatusBar"];
    // The item's check mark is already inverted by the click; a dispatch from code inverts it here.
    if (sender() != item) item->setChecked(!item->isChecked());
    // After the adjustment above, the check mark is the new state whether the click or code
    // started the toggle.
    const bool shown = item->isChecked();
    if (toolbar) {
        Toolbar->setVisible(shown);
        // Stored as "Y" or "N", the same values SetBars and ApplyPlacement read back.
        ctx_.settings.ToolBar = shown ? "Y" : "N";
    } else {
        statusBar()->setVisible(shown);
        ctx_.settings.StatusBar = shown ? "Y" : "N";
    }
    // Reapplies the clamp on the current split once the central area has changed.
    SizeControls(SplitterLeft());
}

// Uses the same check-mark rule as ToggleBar: a click has already flipped the mark, and a call
// from code flips it here.
void frmMain::ToggleLock(const QString& name, PoolSession::Lock which) {
    QAction* item = items_[name];
    if (sender() != item) item->setChecked(!item->isChecked());
    session_.SetLockFlag(which, item->isChecked() ? "Y" : "N");
    // Toggling marks the pool changed even when the item goes back to where it was.
    session_.SetPoolChanged(true);
}

// Any value other than "N" shows a bar, so an empty setting counts as shown.
void frmMain::SetBars() {
    statusBar()->setVisible(ctx_.settings.StatusBar != "N");
    items_["MNU_View_StatusBar"]->setChecked(ctx_.settings.StatusBar != "N");
    Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Raised (0) buttons are drawn with a frame; flat (1) is the usual desktop look.
    Toolbar->setStyleSheet(ctx_.settings.ToolBarStyle == "0" ? "QToolButton { border: 1px outset palette(mid); }"
                                                             : QString());
    // The toolbar's visibility and its View item's check are set from the same setting so they
    // cannot disagree.
    Toolbar->setVisible(ctx_.settings.ToolBar != "N");
    items_["MNU_View_Toolbar"]->setChecked(ctx_.settings.ToolBar != "N");
}

// Blank or all-space entries hide their slot. For example, a list of one path and one blank entry
// shows slot 1 only and hides slots 2 to 4. Entries past the fourth are ignored.
void frmMain::BuildRecentFilesMenu() {
    const QStringList recent = commands_.RecentFiles();
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        QAction* item = items_[QString("mnuSelect(%1)").arg(i)];
        const QString path = i < recent.size() ? recent[i].trimmed() : QString();
        item->setText(path.isEmpty() ? QString("&%1 ").arg(i + 1) : RecentFileCaption(i + 1, path));
        item->setVisible(!path.isEmpty());
        any = any || !path.isEmpty();
    }
    // The separator shows only when at least one slot is visible.
    items_["mnuSelect_Dash"]->setVisible(any);
}

// Only "Y" checks a lock item; any other flag value leaves it unchecked.
void frmMain::SetLockMenuChecks() {
    items_["MNU_Tournament_Lock_Default_Picks"]->setChecked(session_.LockFlag(PoolSession::Lock::DefaultPicks) == "Y");
    items_["MNU_Tournament_Lock_Players"]->setChecked(session_.LockFlag(PoolSession::Lock::Players) == "Y");
    items_["MNU_Tournament_Lock_Results"]->setChecked(session_.LockFlag(PoolSession::Lock::Results) == "Y");
}

// The title is built from the program name and the context as the pool now stands, so it is
// refreshed after opening or saving.
void frmMain::SetMainCaption() {
    setWindowTitle(MainCaption(ctx_.iface.ProgramName(), ctx_));
}

void frmMain::LayPoolIntoWindow() {
    // The window's part of the refresh after a pool was opened or created.
    SetMainCaption();
    // A newly laid-out pool starts with no players added since the last save.
    ctx_.files.PlayersAddedSinceSave = 0;
    SetLockMenuChecks();
    ctx_.iface.SetStatusText(2, "Number of Players: " + QString::number(session_.PlayerCount()));
    // The caller's steps run in order after the window's own refresh, and empty entries are
    // skipped.
    for (const auto& step : poolLaidOutSteps)
        if (step) step();
}

// Puts the real board in the scroll area in place of the current one and deletes the old widget
// later.
void frmMain::SetBoardWidget(QWidget* board) {
    if (!board) return;
    // takeWidget hands back ownership of the old board, so deleteLater here is the only thing that
    // frees it.
    QWidget* old = frmMainPicBottom->takeWidget();
    frmMainPicBottom->setWidget(board);
    // Updated so frmMainPicTop never points at the deleted default grid.
    frmMainPicTop = board;
    if (old) old->deleteLater();
}

// The left pane's width in pixels, or 0 before the splitter has any sizes.
int frmMain::SplitterLeft() const {
    const QList<int> sizes = imgSplitter->sizes();
    return sizes.isEmpty() ? 0 : sizes.first();
}

// Clamps a requested left width so that each side keeps at least the least-pane width, then gives
// the rest to the board. For example, with a least pane of 100 px and a window 600 px wide, 40
// becomes 100 and 550 becomes 500.
void frmMain::SizeControls(int x) {
    const int minPane = ToPixels(kMinPaneTwips);
    if (x < minPane) x = minPane;
    // The upper clamp runs last, so in a window narrower than two least panes it wins over the
    // lower one.
    if (x > width() - minPane) x = width() - minPane;
    imgSplitter->setSizes({x, qMax(0, width() - x)});
}

// The tree width for a first start is the widest of 24 'n' characters and the three top captions,
// plus room for the tree's surrounding parts.
int frmMain::FirstStartTreeWidth() const {
    const QFontMetrics fm = tvPlayerView->fontMetrics();
    // The letter 'n' stands as an average character width for a player's name.
    int text = fm.horizontalAdvance(QString(kFirstStartNameChars, QLatin1Char('n')));
    for (const QString& caption : {QStringLiteral("Tournament"), QStringLiteral("Default Picks"), ctx_.iface.ProgramName()})
        text = qMax(text, fm.horizontalAdvance(caption));
    // Two levels of indentation, the node's picture, the frame and room for a scroll bar.
    const int icon = tvPlayerView->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int scrollBar = tvPlayerView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The extra 12 pixels leave some margin past the measured parts.
    return text + 2 * tvPlayerView->indentation() + icon + 2 * tvPlayerView->frameWidth() + scrollBar + 12;
}

// Sets the window's size, position, state and split either from stored settings or, on a first
// start, from the size of the content.
void frmMain::ApplyPlacement() {
    const ProgramSettings& s = ctx_.settings;
    // First start: the window is sized to fit the tree, the splitter handle, the board, the menu
    // bar and whichever bars are shown, within the screen's free area.
    if (!placementStored) {
        const QWidget* board = frmMainPicBottom->widget();
        const int frame = 2 * frmMainPicBottom->frameWidth();
        const int tree = FirstStartTreeWidth();
        // The board at its natural size (a board that zooms is as large as the viewport now).
        QSize boardSize = board ? board->sizeHint() : QSize(0, 0);
        // A board with no valid size hint is measured by its current size instead.
        if (board && !boardSize.isValid()) boardSize = board->size();
        QSize content(tree + imgSplitter->handleWidth() + boardSize.width() + frame,
                      boardSize.height() + frame + menuBar()->sizeHint().height());
        // A bar is counted in the height unless its setting is "N", matching SetBars.
        if (s.ToolBar != "N") content.rheight() += Toolbar->sizeHint().height();
        if (s.StatusBar != "N") content.rheight() += statusBar()->sizeHint().height();
        // Falls back to the primary screen and, if there is none, to an area the size of the
        // content.
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, content.width(), content.height());
        setGeometry(FirstStartGeometry(content, available));
        // On a first start only a maximized state is applied; anything else opens normal.
        if (s.MDIState == "2") setWindowState(Qt::WindowMaximized);
        else setWindowState(Qt::WindowNoState);
        SizeControls(tree);
        return;
    }
    // The stored width is held to at least the least window width, and the height to at least 120
    // pixels.
    const int w = qMax(ToPixels(kMinWindowTwips), TwipsToPixels(s.MDIWidth, 652));
    const int h = qMax(120, TwipsToPixels(s.MDIHeight, 470));
    resize(w, h);
    // Minimized ("1") is applied only from stored placement, unlike on a first start.
    move(TwipsToPixels(s.MDILeft, 66), TwipsToPixels(s.MDITop, 74));
    if (s.MDIState == "2") setWindowState(Qt::WindowMaximized);
    else if (s.MDIState == "1") setWindowState(Qt::WindowMinimized);
    else setWindowState(Qt::WindowNoState);
    // The stored split goes through SizeControls, so a value too large for the window is clamped.
    SizeControls(TwipsToPixels(s.SplitterLeft, 33));
}

// Saves the state as 0 for normal, 1 for minimized or 2 for maximized, along with the geometry and
// the left pane width.
void frmMain::StorePlacement() {
    int state = 0;
    // Minimized is tested first, so a maximized window that is minimized is stored as 1.
    if (windowState() & Qt::WindowMinimized) state = 1;
    else if (windowState() & Qt::WindowMaximized) state = 2;
    const QRect g = geometry();
    // geometry() is the window's current frame, so a maximized window stores its maximized size.
    StoreWindowPlacement(ctx_.settings, state, g.left(), g.top(), g.width(), g.height(), SplitterLeft());
}

// The current split is re-clamped against the new width. This is skipped while hidden or
// minimized, or while the split is 0 before first layout.
void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A wider window gives the tree back its least width; the splitter itself keeps the bracket's.
    if (isVisible() && !isMinimized() && SplitterLeft() > 0) SizeControls(SplitterLeft());
}

// Status tips are caught here and sent to the first panel instead of the default status bar
// message.
bool frmMain::event(QEvent* event) {
    // A button's description shows in the first panel while the mouse rests on the button; the
    // panel's own message comes back when it leaves (a status bar message would hide the panel).
    if (event->type() == QEvent::StatusTip) {
        // The event's tip is empty when the mouse leaves, and non-empty while it rests on an item
        // or button.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // The cast relies on BuildStatusBar always making panel 0 a StatusPanel. A non-empty tip
        // gets a leading space, and an empty one is passed as is.
        static_cast<StatusPanel*>(panels_[0])->SetPassingText(tip.isEmpty() ? tip : " " + tip);
        // Returning true consumes the event, so QMainWindow does not show its own temporary
        // message.
        return true;
    }
    return QMainWindow::event(event);
}

// Closing needs GuardedPrompt to agree. Only then are the placement saved, the help closed out
// with "Quit" and the shutdown hook run, in that order.
void frmMain::closeEvent(QCloseEvent* event) {
    // A false answer cancels the close and leaves the window open and unchanged.
    if (!commands_.GuardedPrompt()) {
        event->ignore();
        return;
    }
    // Placement is stored before onShutdown runs, so a hook that writes the settings out sees the
    // final geometry.
    StorePlacement();
    ctx_.iface.ShowHelp("Quit");
    // The hook is optional; with none set, the close still goes ahead.
    if (onShutdown) onShutdown();
    event->accept();
}

}  // namespace kv
