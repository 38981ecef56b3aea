/*
 * Builds the program's small fixed windows: the start-up splash, the first-run greeting, Tip of
 * the Day, About, and the working window that runs one long job. Several of them put work behind a
 * one-shot QTimer so that it runs only once the event loop is turning and the window can be seen:
 * the splash's start-up call, the greeting's sound and the working window's job. Each dialog
 * reaches the rest of the program through the AppContext it is given. It uses the iface member for
 * pointers, sounds, help and messages, and the settings member for saved choices. Tips reads its
 * list through a TipList and keeps itself centred on its owner's top-level window with an event
 * filter.
 */
#include "shell/ui/SmallWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/ui/HelpKey.h"
#include "core/ui/Icons.h"
#include "platform/DataFolders.h"

namespace kv {

// Loads the shipped picture at the asked size. When that gives a null pixmap, because the file is
// missing or unreadable, it paints a picture instead: white, with a coloured band over the top
// quarter that holds the product name in 20-point bold white. For 480 x 300 the band is 480 x 75.
QPixmap ProductPicture(const QSize& size) {
    const QIcon picture(ShippedDataDir() + "icons/splash.svg");
    QPixmap pixmap = picture.pixmap(size);
    if (!pixmap.isNull()) return pixmap;
    pixmap = QPixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.fillRect(QRect(0, 0, size.width(), size.height() / 4), QColor("#0d47a1"));
    QFont f = p.font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size.width(), size.height() / 4), Qt::AlignCenter, "Korvalt Pro 2002");
    return pixmap;
}

// ---------------------------------------------------------------------------------------------

Splash::Splash(std::function<void()> initializeProgram, int delayMs) : initialize_(std::move(initializeProgram)) {
    setObjectName("Splash");
    // A frameless splash-screen window; the white palette with auto-fill paints any area the
    // picture does not cover.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* pic = new QLabel(this);
    pic->setObjectName("SplashPic");
    pic->setPixmap(ProductPicture(QSize(480, 300)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pic);
    // adjustSize fits the window to the 480 x 300 picture before centring, so the centring below
    // uses the final size.
    adjustSize();
    // Centred on the primary screen's available area; with no primary screen the window stays
    // where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The timer is only set up here, not started; delayMs, 4000 by default, is how long the splash
    // waits once started before start-up goes on.
    STart_Timer.setObjectName("STart_Timer");
    STart_Timer.setSingleShot(true);
    STart_Timer.setInterval(delayMs);
    connect(&STart_Timer, &QTimer::timeout, this, [this] {
        STart_Timer.stop();
        // An empty initializeProgram makes the timeout do nothing.
        if (initialize_) initialize_();
    });
}

// ---------------------------------------------------------------------------------------------

Welcome::Welcome(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("Welcome");
    setWindowTitle("Welcome");
    // The name from the interface goes into the greeting and the first paragraph.
    const QString name = ctx.iface.ProgramName();
    auto* greeting1 = new QLabel("Welcome to " + name + " 2002!", this);
    greeting1->setObjectName("Greeting1");
    QFont bold = greeting1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    greeting1->setFont(bold);
    greeting1->setStyleSheet("color: #00008b;");
    const QString p1 = "You now have the tools to quickly and easily manage a college basketball tournament pool.  "
                       "With " +
                       name +
                       " you can now utilize many new and exciting options (scoring types, tie breakers, etc.) that "
                       "were not possible before because of the enormous calculation effort it would take.";
    const QString p2 = "So sit back, relax and start spending more time WATCHING the games... not scoring them!";
    const QString p3 = "Since this is your first time here would you like to run the Setup Wizard to get you started?  "
                       "(If you choose not to run the Setup Wizard you can always run it at anytime by selecting SETUP "
                       "WIZARD from the TOOLS menu item)";
    auto* greeting2 = new QLabel(p1 + "\n\n" + p2 + "\n\n" + p3, this);
    greeting2->setObjectName("Greeting2");
    greeting2->setWordWrap(true);
    // Plain text, so characters in the program name are never read as markup.
    greeting2->setTextFormat(Qt::PlainText);
    greeting2->setMinimumWidth(440);
    // File > New always starts from the default template: how to make a pool of another size.
    auto* poolSize = new QLabel(
        "Every new pool starts from the default tournament template. For a pool of another "
        "size, choose Tournament > Setup... and pick a template of that size, or Custom "
        "Tournament and type its number of teams (2 to 64).",
        this);
    poolSize->setObjectName("LAB_PoolSize");
    poolSize->setWordWrap(true);
    poolSize->setTextFormat(Qt::PlainText);
    auto* wizard = new QPushButton(SuiteIcon(), "Setup Wizard...", this);
    wizard->setObjectName("BUT_SetupWizard");
    auto* cont = new QPushButton("&Continue...", this);
    cont->setObjectName("BUT_Continue");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(wizard);
    buttons->addWidget(cont);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(greeting1);
    layout->addWidget(greeting2);
    layout->addWidget(poolSize);
    layout->addLayout(buttons);
    // Setup Wizard records the choice before accept, so SetupWizardChosen is true once exec
    // returns. Both buttons leave the hourglass pointer on for whatever the caller does next.
    connect(wizard, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        wizard_ = true;
        accept();
    });
    // Escape closes the window the same way.
    connect(cont, &QPushButton::clicked, this, [this] {
        ctx_.iface.SetMousePointer(PointerHourglass);
        reject();
    });
    // This 1 ms single-shot is started at the end of the constructor. The sound plays and the
    // default pointer returns only once the event loop runs, which for a dialog opened with exec
    // is after it appears.
    TaDa.setObjectName("TaDa");
    TaDa.setSingleShot(true);
    TaDa.setInterval(1);
    connect(&TaDa, &QTimer::timeout, this, [this] {
        TaDa.stop();
        ctx_.iface.PlaySound("TADA");
        ctx_.iface.SetMousePointer(PointerDefault);
    });
    TaDa.start();
}

// ---------------------------------------------------------------------------------------------

Tips::Tips(AppContext& ctx, const QString& tipsPath, std::function<double()> random, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setObjectName("Tips");
    SetWindowHelpTopic(this, ctx.iface, help::TipOfTheDay);
    setWindowTitle("Tip of the Day");
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(40, 40));
    auto* know = new QLabel("Did you know...", this);
    know->setObjectName("Label1");
    QFont bold = know->font();
    bold.setBold(true);
    know->setFont(bold);
    LAB_Tips = new QLabel(this);
    LAB_Tips->setObjectName("LAB_Tips");
    LAB_Tips->setWordWrap(true);
    LAB_Tips->setMinimumSize(360, 90);
    LAB_Tips->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LAB_Tips->setTextFormat(Qt::PlainText);
    TipsShow = new QCheckBox("&Show Tips at Startup", this);
    TipsShow->setObjectName("TipsShow");
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("BUT_Ok");
    ok->setDefault(true);
    BUT_Next = new QPushButton("&Next Tip", this);
    BUT_Next->setObjectName("BUT_Next");
    // Next and Previous stay disabled unless a tip is loaded and picked below.
    BUT_Next->setEnabled(false);
    BUT_Prev = new QPushButton("&Previous Tip", this);
    BUT_Prev->setObjectName("BUT_Prev");
    BUT_Prev->setEnabled(false);
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("BUT_Help");

    auto* text = new QVBoxLayout;
    text->addWidget(know);
    text->addWidget(LAB_Tips, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addWidget(BUT_Next);
    side->addWidget(BUT_Prev);
    side->addWidget(help);
    side->addStretch();
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TipsShow);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BUT_Next, &QPushButton::clicked, this, [this] {
        tips_.NextTip();
        ShowTip();
    });
    connect(BUT_Prev, &QPushButton::clicked, this, [this] {
        tips_.PreviousTip();
        ShowTip();
    });
    connect(help, &QPushButton::clicked, this, [this] { ctx_.iface.ShowHelp("Context"); });

    // Any saved value other than "N" leaves the box ticked.
    TipsShow->setChecked(ctx.settings.TipOfTheDay != "N");
    // With no generator given, Qt's global generator supplies the value in [0, 1).
    if (!random) random = [] { return QRandomGenerator::global()->generateDouble(); };
    // A list that fails to load shows its own error in the tip area and leaves Next and Previous
    // disabled.
    if (!tips_.Load(tipsPath)) {
        tipsError_ = true;
        LAB_Tips->setText(tips_.LoadError());
    } else {
        tips_.PickRandomTip(random);
        // An index the random value could not turn into a tip is reported with its number, and the
        // tip area explains it instead of showing a tip.
        if (!tips_.IndexValid()) {
            ctx.iface.Ask("Stop: Random Number Not Valid: " + QString::number(tips_.TipIndex()), BoxButtons::Ok,
                          BoxIcon::None);
            tipsError_ = true;
            LAB_Tips->setText("The tips file (TIPS.DAT) could not be read." +
                              ErrorTail(9, "The file holds no tips."));
        } else {
            ShowTip();
        }
    }
    // Only a shown tip enables browsing and sets the status bar to ready; the pointer goes back to
    // default either way.
    if (!tipsError_) {
        BUT_Next->setEnabled(true);
        BUT_Prev->setEnabled(true);
        ctx.iface.SetStatusReady();
    }
    ctx.iface.SetMousePointer(PointerDefault);
}

// The label shows plain text, so an "&" in a tip appears as it stands.
void Tips::ShowTip() { LAB_Tips->setText(tips_.Current().trimmed()); }

// Moves the dialog so that its frame's centre sits on the centre of the owner's top-level frame;
// without a parent it stays put.
void Tips::CentreOnOwner() {
    if (!parentWidget()) return;
    QRect frame = frameGeometry();
    frame.moveCenter(parentWidget()->window()->frameGeometry().center());
    move(frame.topLeft());
}

void Tips::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!parentWidget()) return;
    // The filter goes on the owner's top-level window rather than the parent itself, because that
    // is the window that gets placed and sized.
    parentWidget()->window()->installEventFilter(this);
    CentreOnOwner();
}

bool Tips::eventFilter(QObject* watched, QEvent* event) {
    // Only moves and resizes of that window while the tip is visible re-centre it. The event is
    // always passed on, so the owner still gets it.
    if (isVisible() && parentWidget() && watched == parentWidget()->window() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        CentreOnOwner();
    return QDialog::eventFilter(watched, event);
}

void Tips::done(int result) {
    // OK, Escape and the close box all end in done, so the box is saved as Y or N however the tip
    // is dismissed. The hourglass stays on for the caller to reset.
    ctx_.settings.TipOfTheDay = TipsShow->isChecked() ? "Y" : "N";
    ctx_.iface.SetMousePointer(PointerHourglass);
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------

About::About(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("About");
    const QString name = ctx.iface.ProgramName();
    setWindowTitle("About " + name);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(SuiteIcon().pixmap(64, 64));
    // The picture acts as a link: the pointing-hand cursor and the event filter installed on it
    // make a click open the product page.
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);
    auto* title = new QLabel(name, this);
    title->setObjectName("AboutTitle");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    title->setFont(bold);
    auto* version = new QLabel(kVersionLabel, this);
    version->setObjectName("Version");
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("BUT_Ok");
    ok->setDefault(true);
    auto* sysInfo = new QPushButton("&System Info...", this);
    sysInfo->setObjectName("BUT_SysInfo");
    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);
    buttons->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(sysInfo, &QPushButton::clicked, this, &About::StartSysInfo);
}

bool About::eventFilter(QObject* watched, QEvent* event) {
    // A button release over the picture opens the page and is consumed, so the label does nothing
    // more with it.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        ctx_.iface.OpenProductPage("HOME");
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Searches the PATH in list order, but only the first program found is started. If none is found,
// or that one fails to start, the message says the information is unavailable.
void About::StartSysInfo() {
    // The desktop's own system information programs, in the order we prefer them.
    for (const char* program : {"hardinfo", "gnome-system-monitor", "plasma-systemmonitor", "ksysguard",
                                "xfce4-taskmanager", "lxtask"}) {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) continue;
        if (ctx_.ui.StartProgram(path, {})) return;
        break;
    }
    ctx_.iface.ShowMessage("System Information Is Unavailable At This Time");
}

// ---------------------------------------------------------------------------------------------

frmWorking::frmWorking(AppContext& ctx, const QString& caption, std::function<void()> job,
                       std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), ctx_(ctx), job_(std::move(job)), cancel_(std::move(cancel)) {
    setObjectName("frmWorking");
    setWindowTitle(caption);
    // No close box: the window closes when its job has returned.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Anim = new QProgressBar(this);
    Anim->setObjectName("Anim");
    // A 0..0 range turns the bar into an endless busy animation, since the job reports no fraction
    // done.
    Anim->setRange(0, 0);
    Anim->setTextVisible(false);
    Anim->setMinimumWidth(340);
    WorkingStatus = new QLabel("Initializing...", this);
    WorkingStatus->setObjectName("WorkingStatus");
    WorkingStatus->setAlignment(Qt::AlignCenter);
    WorkingStatus->setTextFormat(Qt::PlainText);
    // A long progress text wraps onto more lines; a word longer than a line widens the window.
    WorkingStatus->setWordWrap(true);
    butCancel = new QPushButton("Cancel", this);
    butCancel->setObjectName("butCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Anim);
    layout->addWidget(WorkingStatus);
    layout->addWidget(butCancel, 0, Qt::AlignHCenter);
    connect(butCancel, &QPushButton::clicked, this, &frmWorking::CancelClicked);
    TimerGo.setObjectName("TimerGo");
    TimerGo.setSingleShot(true);
    // A 1 ms single-shot started here runs the job after the event loop takes over, so a window
    // opened with exec is on screen first.
    TimerGo.setInterval(1);
    connect(&TimerGo, &QTimer::timeout, this, &frmWorking::RunJob);
    TimerGo.start();
}

void frmWorking::RunJob() {
    TimerGo.stop();
    // The timer and a direct call can both reach here; ran_ makes the job run only once.
    if (ran_) return;
    ran_ = true;
    // Lets the window paint before the job takes the thread.
    QCoreApplication::processEvents();
    // The busy cursor stays for the length of the job and is restored before the window closes.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    if (job_) job_();
    QGuiApplication::restoreOverrideCursor();
    // The window is accepted once the job returns, whether or not Cancel was pressed meanwhile.
    accept();
    QCoreApplication::processEvents();
}

bool frmWorking::SetStatus(const QString& text) {
    // An unchanged text returns false and skips the relayout, so a job that repeats its status
    // costs nothing; true means the label changed.
    if (WorkingStatus->text() == text) return false;
    WorkingStatus->setText(text);
    FitStatus();
    return true;
}

void frmWorking::FitStatus() {
    // The window grows to show every line of the text at its width; it never shrinks while up,
    // so that a shorter text does not make it jump.
    layout()->activate();
    const int height = layout()->totalHeightForWidth(width());
    if (height > this->height()) resize(width(), height);
}

void frmWorking::CancelClicked() {
    // The button is disabled after the first click, so cancel_ runs at most once.
    if (!butCancel->isEnabled()) return;
    WorkingStatus->setText("Cancelling...please wait.");
    butCancel->setEnabled(false);
    // The window does not close here; it closes in RunJob when the job returns.
    if (cancel_) cancel_();
    // Lets the Cancelling text and the disabled button paint at once.
    QCoreApplication::processEvents();
}

}  // namespace kv
