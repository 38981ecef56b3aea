/*
 * Modal progress window for one internet transfer, plus a read-only window for a server's extended
 * error text. Showing frmInet schedules Start, which runs the job on a QThread while a 50 ms timer
 * polls the shared InternetStatus for stage text and byte counts. When the thread finishes, the
 * window accepts itself. Cancel only asks the transfer to stop through TransferControl and keeps
 * the window open until the thread ends. InstallInternetWindows plugs both windows into the
 * Internet object's runWindow and showExtendedError callbacks.
 */
#include "web/ui/frmInet.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "core/AppContext.h"

namespace kv {

namespace {
constexpr int kPollMs = 50;

// Progress bars count in whole units; large byte counts are scaled into range.
void ShowBytes(QProgressBar* bar, qint64 done, qint64 total) {
    // With no known total the bar shows empty on a 0..1 range; a 0..0 range would turn it into a
    // busy indicator.
    if (total <= 0) {
        bar->setRange(0, 1);
        bar->setValue(0);
        return;
    }
    // The total is halved until it is no more than one billion, which fits in an int. For example,
    // a 5,000,000,000-byte total needs shift 3 and gives a range of 625,000,000. done is capped at
    // total and then shifted the same way.
    int shift = 0;
    while ((total >> shift) > 1'000'000'000) ++shift;
    bar->setRange(0, static_cast<int>(total >> shift));
    bar->setValue(static_cast<int>(std::min(done, total) >> shift));
}
}  // namespace

frmInet::frmInet(const InternetWindowParams& params, InternetStatus& status, std::function<void()> job, QWidget* parent)
    : QDialog(parent), status_(status), job_(std::move(job)) {
    setObjectName("frmInet");
    setWindowTitle(params.caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* frame = new QGroupBox(this);
    frame->setObjectName("Frame1");
    auto* lines = new QVBoxLayout(frame);
    InetStatus = new QLabel(InternetStatusText(TransferControl::Stage::Idle, false), frame);
    InetStatus->setObjectName("InetStatus");
    InetProgress = new QProgressBar(frame);
    InetProgress->setObjectName("InetProgress");
    InetProgress->setTextVisible(false);
    InetProgress->setRange(0, 1);
    InetProgress->setValue(0);
    OverallStatus = new QLabel("Overall Progress", frame);
    OverallStatus->setObjectName("OverallStatus");
    InetOverall = new QProgressBar(frame);
    InetOverall->setObjectName("InetOverall");
    InetOverall->setTextVisible(false);
    InetOverall->setRange(0, 1);
    InetOverall->setValue(0);
    lines->addWidget(InetStatus);
    lines->addWidget(InetProgress);
    lines->addWidget(OverallStatus);
    lines->addWidget(InetOverall);
    // The overall label and bar appear only when the transfer asks for an overall line, and Poll
    // updates them only while they are visible.
    OverallStatus->setVisible(params.overallLine);
    InetOverall->setVisible(params.overallLine);

    butCancel = new QPushButton("Cancel", this);
    butCancel->setObjectName("butCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(butCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(butCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

// If the job was started, the destructor requests cancellation and blocks until the thread ends
// before deleting it, so the thread never outlives the window.
frmInet::~frmInet() {
    if (worker_) {
        status_.control.Cancel();
        worker_->wait();
        delete worker_;
    }
}

void frmInet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The transfer starts once the window is on screen.
    if (!started_) QTimer::singleShot(1, this, [this] { Start(); });
    // started_ makes only the first show start the transfer; showing the window again does not
    // start a second thread.
    started_ = true;
}

void frmInet::Start() {
    worker_ = QThread::create(job_);
    // finished is emitted on the worker thread. With this as context, the lambda runs queued in
    // the window's thread, where it stops polling and ends exec with Accepted.
    connect(worker_, &QThread::finished, this, [this] {
        finished_ = true;
        poll_.stop();
        done(QDialog::Accepted);
    });
    poll_.start();
    worker_->start();
}

void frmInet::Poll() {
    if (cancelling_) return;  // the status line no longer changes after Cancel
    const TransferControl& c = status_.control;
    const QString custom = status_.StatusText();
    // A custom status text from InternetStatus takes precedence over the stage text; the label is
    // written only when its text actually differs.
    const QString text = custom.isEmpty() ? InternetStatusText(c.CurrentStage(), false) : custom;
    if (InetStatus->text() != text) InetStatus->setText(text);
    ShowBytes(InetProgress, c.Done(), c.Total());
    if (InetOverall->isVisible()) {
        const QString overall = status_.OverallText();
        if (!overall.isEmpty()) OverallStatus->setText(overall);
        ShowBytes(InetOverall, status_.OverallDone(), status_.OverallTotal());
    }
}

void frmInet::Cancel() {
    InetStatus->setText("Cancelling...please wait.");
    cancelling_ = true;
    // The worker is not stopped here. The flag is set, and the window stays open until the job
    // notices it and the thread finishes.
    status_.control.Cancel();
    butCancel->setEnabled(false);
}

void frmInet::reject() {
    // Until finished_ is set, every reject request, from Escape or elsewhere, is dropped.
    if (finished_) QDialog::reject();
}

frmInetError::frmInetError(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("frmInetError");
    setWindowTitle("Extended Error Message");
    auto* box = new QPlainTextEdit(this);
    box->setObjectName("txtInetError");
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(text);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Command1");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(480, 300);
}

void InstallInternetWindows(Internet& net, AppContext& ctx, std::function<int(QDialog*)> showModal) {
    // runWindow always uses exec and ignores showModal, so the status window runs its own event
    // loop until the transfer ends.
    net.runWindow = [](const InternetWindowParams& params, InternetStatus& status, const std::function<void()>& job) {
        frmInet window(params, status, job, QApplication::activeWindow());
        window.exec();
    };
    // ctx is captured by reference, so the AppContext must outlive this callback. The pointer is
    // switched to the default while the error window is open, and the previous pointer is restored
    // afterwards.
    net.showExtendedError = [&ctx, showModal](const QString& text) {
        const int kept = ctx.iface.MousePointer();
        ctx.iface.SetMousePointer(PointerDefault);
        frmInetError window(text, QApplication::activeWindow());
        if (showModal)
            showModal(&window);
        else
            window.exec();
        ctx.iface.SetMousePointer(kept);
    };
}

}  // namespace kv
