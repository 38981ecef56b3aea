/*
 * Builds the players' program's main window: the pool title, ten clickable item frames and the
 * administrator's button, plus the Tools and Help menus. An item click passes its index, 0 to 9,
 * to RemoteCommands::RunMainCommand. A menu entry passes CommandOfMenuItem of its position
 * instead. RefreshCommands enables both items and entries from CommandEnabled, and has to be
 * called again whenever the offered commands change. The owner sets the unload and showAbout
 * hooks.
 */
#include "remote/ui/KVNET.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Interface.h"
#include "remote/RemoteCommands.h"
#include "remote/ui/InfoWindows.h"

namespace kv::remote {

namespace {

struct Item {
    const char* caption;
    QStyle::StandardPixmap icon;
};
// An item's index is the command number passed to RunMainCommand and CommandEnabled.
const Item kItems[10] = {
    {"Tournament Information", QStyle::SP_MessageBoxInformation},
    {"Blank Pick Sheet", QStyle::SP_FileIcon},
    {"Enter Your Picks", QStyle::SP_DialogApplyButton},
    {"View Your Pick Sheet", QStyle::SP_FileDialogContentsView},
    {"Current Standings", QStyle::SP_FileDialogListView},
    {"Projected Standings", QStyle::SP_FileDialogDetailedView},
    {"Player Summary", QStyle::SP_FileDialogInfoView},
    {"Player Scenarios", QStyle::SP_BrowserReload},
    {"Open Pool File...", QStyle::SP_DialogOpenButton},
    {"Exit", QStyle::SP_DialogCloseButton},
};

// A nullptr at positions 8 and 10 makes a separator; "&" marks each entry's mnemonic letter.
const char* kToolsCaptions[12] = {"Tournament &Information", "Tournament Pick &Sheet", "Pick Sheet &Wizard",
                                  "&View Your Pick Sheet",   "&Current Standings",     "&Projected Standings",
                                  "Player Su&mmary",         "Player Sce&narios",      nullptr,
                                  "&Open Pool File...",      nullptr,                  "E&xit"};

QFrame* Line(QFrame::Shadow shadow, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(shadow);
    return line;
}

}  // namespace

KVNET::KVNET(RemoteCommands& commands, QWidget* parent) : QMainWindow(parent), commands_(commands) {
    setObjectName("KVNET");
    setWindowTitle(QString::fromLatin1(kProgramNameRemote));
    // No maximise button, and a fixed size, matching the fixed layout set at the end.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);

    auto* central = new QWidget(this);
    auto* titleFrame = new QFrame(central);
    titleFrame->setObjectName("PoolTitleFrame");
    titleFrame->setFrameShape(QFrame::Panel);
    titleFrame->setFrameShadow(QFrame::Sunken);
    // Stays this way until SetPoolTitle is called.
    LAB_PoolTitle = PlainLabel("LAB_PoolTitle", "NO POOL LOADED", titleFrame);
    LAB_PoolTitle->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(titleFrame))->addWidget(LAB_PoolTitle);

    auto* frame1 = new QFrame(central);
    frame1->setObjectName("Frame1");
    auto* grid = new QGridLayout(frame1);
    for (int i = 0; i < 10; ++i) {
        auto* go = new QFrame(frame1);
        go->setObjectName(QString("GoFrame(%1)").arg(i));
        go->setAutoFillBackground(true);
        go->setStyleSheet("QFrame { background-color: #c0c0c0; }");
        go->setCursor(Qt::PointingHandCursor);
        auto* pic = new QLabel(go);
        pic->setObjectName(QString("GoPic(%1)").arg(i));
        pic->setPixmap(style()->standardIcon(kItems[i].icon).pixmap(32, 32));
        auto* name = PlainLabel(QString("GoName(%1)").arg(i), kItems[i].caption, go);
        auto* row = new QHBoxLayout(go);
        row->addWidget(pic);
        row->addWidget(name, 1);
        // The filter goes on the frame, its picture and its name, so a click on any of them
        // reaches eventFilter.
        for (QObject* o : {static_cast<QObject*>(go), static_cast<QObject*>(pic), static_cast<QObject*>(name)})
            o->installEventFilter(this);
        goFrames_[static_cast<std::size_t>(i)] = go;
        // Items 0 to 3 left, 4 to 7 right; 8 and 9 below the lines.
        if (i < 8)
            grid->addWidget(go, i % 4, i / 4);
        else
            grid->addWidget(go, 6, i - 8);
    }
    // Rows 4 and 5 hold two lines across both columns, between item rows 0 to 3 and row 6. Item 5
    // sits in row 1, column 1.
    grid->addWidget(Line(QFrame::Sunken, frame1), 4, 0, 1, 2);
    grid->addWidget(Line(QFrame::Raised, frame1), 5, 0, 1, 2);

    adminPicture_ = new QLabel(central);
    adminPicture_->setObjectName("GoPic(10)");
    adminPicture_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    BUT_Admin = new QPushButton("From the &Administrator...", central);
    BUT_Admin->setObjectName("BUT_Admin");
    // The button only passes the click on to AdminButton.
    connect(BUT_Admin, &QPushButton::clicked, this, [this] { commands_.AdminButton(); });
    auto* admin = new QHBoxLayout;
    admin->addWidget(adminPicture_);
    admin->addWidget(BUT_Admin);
    admin->addStretch();

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(titleFrame);
    layout->addWidget(frame1);
    layout->addLayout(admin);
    setCentralWidget(central);

    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("MNU_ToolsHead");
    for (int i = 0; i < 12; ++i) {
        // Separators also get an action stored, so tools_ keeps all twelve positions; only
        // captioned entries are connected.
        QAction* action = kToolsCaptions[i] ? tools->addAction(kToolsCaptions[i]) : tools->addSeparator();
        action->setObjectName(QString("MNU_Tools(%1)").arg(i));
        tools_[static_cast<std::size_t>(i)] = action;
        if (kToolsCaptions[i])
            connect(action, &QAction::triggered, this, [this, i] { commands_.RunMainCommand(CommandOfMenuItem(i)); });
    }
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("MNU_Help");
    QAction* about = help->addAction("About " + QString::fromLatin1(kProgramNameRemote) + "...");
    about->setObjectName("MNU_About");
    connect(about, &QAction::triggered, this, [this] {
        // Does nothing until the owner has set the hook.
        if (showAbout) showAbout();
    });

    // Called last, once goFrames_ and tools_ are filled, so the window first shows the right items
    // enabled.
    RefreshCommands();
    // A fixed size, as laid out.
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void KVNET::SetPoolTitle(const QString& title) { LAB_PoolTitle->setText(title); }

void KVNET::SetAdminVisible(bool visible) {
    adminPicture_->setVisible(visible);
    BUT_Admin->setVisible(visible);
}

void KVNET::RefreshCommands() {
    // Menu positions whose command is negative, such as separators, are skipped.
    for (int i = 0; i < 10; ++i) goFrames_[static_cast<std::size_t>(i)]->setEnabled(commands_.CommandEnabled(i));
    for (int i = 0; i < 12; ++i) {
        const int command = CommandOfMenuItem(i);
        if (command >= 0) tools_[static_cast<std::size_t>(i)]->setEnabled(commands_.CommandEnabled(command));
    }
}

bool KVNET::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 10; ++i) {
            QFrame* go = goFrames_[static_cast<std::size_t>(i)];
            // A picture or name counts through its parent frame; a disabled frame's click is
            // passed on, not run.
            if ((watched == go || watched->parent() == go) && go->isEnabled()) {
                commands_.RunMainCommand(i);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void KVNET::closeEvent(QCloseEvent* event) {
    // The window always closes, after unload runs if it is set.
    if (unload) unload();
    event->accept();
}

}  // namespace kv::remote
