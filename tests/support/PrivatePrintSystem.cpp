#include "PrivatePrintSystem.h"

#include <cups/cups.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <csignal>

#include "UnpackedServers.h"

namespace kv::test {

namespace {

// The queue's printer: a PDF printer (CUPS turns every job into PDF for it, on the paper asked
// for) with three papers, A4 by default.
const char* const kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KVTEST.PPD"
*Manufacturer: "Test"
*Product: "(Test PDF File Printer)"
*ModelName: "Test PDF File Printer"
*ShortNickName: "Test PDF File Printer"
*NickName: "Test PDF File Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Legal/US Legal: "<</PageSize[612 1008]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Legal/US Legal: "<</PageSize[612 1008]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Legal/US Legal: "0 0 612 1008"
*DefaultPaperDimension: A4
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
*PaperDimension Legal/US Legal: "612 1008"
)PPD";

// A shell loop that waits, up to 300 s, until the shell test given holds.
QString ShellWaitUntil(const QString& test) {
    return "for i in $(seq 3000); do " + test + " && break; sleep 0.1; done\n";
}

// A shell test that holds once the print system on the socket shows words as the queue's last ones.
QString PrinterSays(const QString& socket, const QString& words) {
    return "CUPS_SERVER='" + socket + "' lpstat -p " + PrivatePrintSystem::kPrinter + " | grep -qF '" + words + "'";
}

bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) == text.toUtf8().size();
}

QString Tail(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).right(1500);
}

}  // namespace

PrivatePrintSystem::PrivatePrintSystem(bool withPrinter, JobHistory history)
    : PrivatePrintSystem(Config{withPrinter, history}) {}

PrivatePrintSystem::PrivatePrintSystem(const Config& config) {
    const QString cupsd = UnpackedServerProgram("cups-daemon", "usr/sbin/cupsd", reason_);
    if (cupsd.isEmpty()) return;
    if (QStandardPaths::findExecutable("cupsreject").isEmpty()) {
        reason_ = "the CUPS client tools are not installed; scripts/install-deps installs cups-client";
        return;
    }
    if (!folder_.IsValid()) {
        reason_ = "no temporary folder";
        return;
    }
    const QString base = folder_.Path();
    for (const char* sub : {"root/ppd", "spool/tmp", "cache", "state", "log", "out", "bin"})
        QDir().mkpath(folder_.Path(sub));
    // As the superuser the scheduler runs its filters as the user lp: they must reach the
    // spooled jobs, their temporary files and the folder the queue prints into.
    if (geteuid() == 0) {
        for (const char* sub : {"", "spool", "out"}) chmod(folder_.Path(sub).toLocal8Bit().constData(), 0777);
        chmod(folder_.Path("spool/tmp").toLocal8Bit().constData(), 01777);
    }
    // The scheduler's programs are the unpacked package's; the filters and their conversion rules
    // those of the installed cups-filters. The folder of programs is made here, not in the
    // unpacked one, as the filters run as lp, who may not reach into the user's cache.
    const QString scheduler = UnpackedServer("cups-daemon");
    bool linked = true;
    for (const char* sub : {"daemon", "notifier"})
        linked = linked && QFile::link(scheduler + "/usr/lib/cups/" + sub, folder_.Path("bin/") + sub);
    // The backends one by one, so that a failing one of the test's own can go beside them.
    const QString backends = scheduler + "/usr/lib/cups/backend";
    linked = linked && QDir().mkpath(folder_.Path("bin/backend"));
    for (const QString& backend : QDir(backends).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        linked = linked && QFile::link(backends + "/" + backend, folder_.Path("bin/backend/") + backend);
    linked = linked && QFile::link("/usr/lib/cups/filter", folder_.Path("bin/filter"));
    const QFileInfoList rules =
        QDir("/usr/share/cups/mime").entryInfoList({"*.types", "*.convs"}, QDir::Files, QDir::Name);
    for (const QFileInfo& rule : rules)
        linked = linked && QFile::link(rule.absoluteFilePath(), folder_.Path("root/") + rule.fileName());
    if (!linked) {
        reason_ = "the scheduler's programs could not be linked into " + base;
        return;
    }
    socket_ = folder_.Path("cups.sock");
    output_ = folder_.Path("out/printed.pdf");
    clock_ = folder_.Path("clock");
    const QString filesConf = folder_.Path("root/cups-files.conf");
    // State files are written at once unless asked otherwise, so that a scheduler killed (Crash) leaves
    // what it knew; every request is logged, for Requests.
    stateSaving_ = config.stateSaving;
    missedStops_ = config.missedStops;
    settings_ = "LogLevel warn\nAccessLogLevel all\nBrowsing Off\nWebInterface No\n" +
                (config.stateSaving == StateSaving::AtOnce ? QString("DirtyCleanInterval 0\n") : QString()) +
                (config.history == JobHistory::None ? QString("PreserveJobHistory No\n") : QString()) +
                (config.retryLimit > 0 ? QString("JobRetryLimit %1\n").arg(config.retryLimit) : QString()) +
                (config.maxJobs > 0 ? QString("MaxJobs %1\n").arg(config.maxJobs) : QString()) +
                (config.maxLease > 0 ? QString("MaxLeaseDuration %1\n").arg(config.maxLease) : QString()) +
                (config.maxEvents > 0 ? QString("MaxEvents %1\n").arg(config.maxEvents) : QString()) +
                "<Location />\n  Order Allow,Deny\n  Allow all\n</Location>\n<Policy default>\n" +
                // Only a user nobody is may subscribe.
                (config.subscriptions ? ""
                                      : "  <Limit Create-Printer-Subscriptions "
                                        "Create-Job-Subscriptions>\n    Require user "
                                        "kv-no-such-user\n  </Limit>\n") +
                "  <Limit All>\n    Order Deny,Allow\n  </Limit>\n</Policy>\n";
    const bool written =
        WriteText(filesConf, "ServerRoot " + folder_.Path("root") + "\nRequestRoot " + folder_.Path("spool") +
                                 "\nTempDir " + folder_.Path("spool/tmp") + "\nCacheDir " + folder_.Path("cache") +
                                 "\nStateDir " + folder_.Path("state") + "\nServerKeychain " +
                                 folder_.Path("state/ssl") + "\nPrintcap " + folder_.Path("state/printcap") +
                                 "\nDataDir " + scheduler + "/usr/share/cups\nServerBin " + folder_.Path("bin") +
                                 "\nDocumentRoot " + folder_.Path("state") + "\nAccessLog " +
                                 folder_.Path("log/access_log") + "\nErrorLog " + folder_.Path("log/error_log") +
                                 "\nPageLog " + folder_.Path("log/page_log") + "\nFileDevice Yes\n") &&
        (!config.withPrinter ||
         (WriteText(folder_.Path("root/ppd/kvtest.ppd"), kPpd) &&
          WriteText(folder_.Path("root/printers.conf"),
                    QString("<DefaultPrinter %1>\nInfo Test queue\nDeviceURI file://%2\nState Idle\n"
                            "Accepting Yes\nShared No\n</DefaultPrinter>\n")
                        .arg(kPrinter, output_))));
    if (!written) {
        reason_ = "its configuration could not be written in " + base;
        return;
    }
    if (config.withPrinter) queues_ << kPrinter;
    cupsd_ = cupsd;
    if (!StartScheduler()) return;
    previousServer_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", socket_.toLocal8Bit());
    cupsSetServer(socket_.toLocal8Bit().constData());
    running_ = true;
}

bool PrivatePrintSystem::StartScheduler() {
    const QString cupsdConf = folder_.Path("root/cupsd.conf");
    if (!WriteText(cupsdConf, "Listen " + socket_ + "\n" + settings_)) {
        reason_ = "its configuration could not be written in " + folder_.Path();
        return false;
    }
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    // Its clock is the tests' (HeldClock.cpp), the machine's until a test moves or holds it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", KV_TEST_CLOCK_MODULE);
    env.insert("KV_HELD_CLOCK", clock_);
    if (missedStops_ > 0) env.insert("KV_MISSED_STOPS", QString::number(missedStops_));
    scheduler_.setProcessEnvironment(env);
    // A test that crashes takes its scheduler with it.
    scheduler_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    scheduler_.start(cupsd_, {"-f", "-c", cupsdConf, "-s", folder_.Path("root/cups-files.conf")});
    if (!scheduler_.waitForStarted(kPatienceMs)) {
        reason_ = "cupsd did not start: " + scheduler_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(kPatienceMs);
    while (!Client("lpstat", {"-r"}).contains("scheduler is running")) {
        if (scheduler_.state() != QProcess::Running || deadline.hasExpired()) {
            reason_ = "cupsd did not answer on " + socket_ + ": " + QString::fromUtf8(scheduler_.readAll()) +
                      Tail(folder_.Path("log/error_log"));
            Stop();
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

PrivatePrintSystem::~PrivatePrintSystem() {
    Stop();
    if (relay_.state() != QProcess::NotRunning) {
        relay_.kill();
        relay_.waitForFinished(kPatienceMs);
    }
    if (running_) {
        qputenv("CUPS_SERVER", previousServer_);
        // The client reads the variable again at its next request.
        cupsSetServer(nullptr);
    }
}

QString PrivatePrintSystem::Client(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", socket_);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool finished = p.waitForFinished(kPatienceMs);
    if (exitCode) *exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

bool PrivatePrintSystem::Succeeds(const QString& program, const QStringList& arguments) {
    int code = -1;
    Client(program, arguments, &code);
    return code == 0;
}

bool PrivatePrintSystem::RejectJobs(const QString& reason) {
    return Succeeds("cupsreject", {"-r", reason, kPrinter});
}

bool PrivatePrintSystem::AcceptJobs() {
    return Succeeds("cupsaccept", {kPrinter});
}

bool PrivatePrintSystem::StopPrinter(const QString& reason) {
    return Succeeds("cupsdisable", {"-r", reason, kPrinter});
}

bool PrivatePrintSystem::StartPrinter() {
    return Succeeds("cupsenable", {kPrinter});
}

bool PrivatePrintSystem::UseFilter(const QString& script) {
    // A filter of the queue's own, in a folder only its owner writes: the scheduler runs no
    // filter from a folder others may write. A new name each time, so that no job in hand runs
    // the one before.
    static int made = 0;
    const QString filter = folder_.Path(QString("root/filter/kvfilter%1").arg(++made));
    const QString ppd = folder_.Path("root/filtered.ppd");
    QString queue = QString::fromLatin1(kPpd);
    queue.replace("application/pdf 0 -\"", "application/pdf 0 " + filter + "\"");
    if (!QDir().mkpath(folder_.Path("root/filter")) || !WriteText(filter, "#!/bin/sh\n" + script) ||
        !WriteText(ppd, queue) || chmod(filter.toLocal8Bit().constData(), 0755) != 0)
        return false;
    return Succeeds("lpadmin", {"-p", kPrinter, "-P", ppd});
}

// A filter's error, said once the print system shows it as the job's: it ends once the job's record
// shows the words, read before the print system learned that the filter failed.
QString PrivatePrintSystem::SaysItsError(const QString& reason) const {
    return "echo 'ERROR: " + reason + "' >&2\n" +
           ShellWaitUntil("CUPS_SERVER='" + socket_ + "' lpstat -l -o | grep -qF 'Status: " + reason + "'");
}

bool PrivatePrintSystem::FailJobs(const QString& reason) {
    return UseFilter(SaysItsError(reason) + "exit 1\n");
}

bool PrivatePrintSystem::SlowJobs(int milliseconds, const QString& failing, const QString& reason) {
    // A filter's arguments: job, user, title, copies, options and, first in the chain, the file.
    return UseFilter(QString("sleep %1\ncase \"$3\" in *'%2'*) echo 'ERROR: %3' >&2; exit 1 ;; esac\n"
                             "if [ -n \"$6\" ]; then exec cat \"$6\"; fi\nexec cat\n")
                         .arg(milliseconds / 1000.0)
                         .arg(failing, reason));
}

bool PrivatePrintSystem::UseBackend(const QString& name, const QString& script, const QString& errorPolicy) {
    // Asked with no arguments, a backend lists the devices it finds: none.
    const QString backend = folder_.Path("bin/backend/" + name);
    return WriteText(backend, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\n" + script) &&
           chmod(backend.toLocal8Bit().constData(), 0755) == 0 &&
           Succeeds("lpadmin",
                    {"-p", kPrinter, "-v", name + ":" + output_, "-o", "printer-error-policy=" + errorPolicy});
}

bool PrivatePrintSystem::FailingDevice(const QString& reason, const QString& noteAfter, bool endOnceLet) {
    static int made = 0;
    deviceGoesOn_ = folder_.Path(QString("out/end-%1").arg(++made));
    const QString note = noteAfter.isEmpty()
                             ? QString()
                             : ShellWaitUntil(PrinterSays(socket_, reason)) + "echo 'INFO: " + noteAfter + "' >&2\n";
    const QString end = endOnceLet ? ShellWaitUntil("[ -e '" + deviceGoesOn_ + "' ]") : QString();
    return UseBackend("kvfail", SaysItsError(reason) + note + end + "exit 1\n", "abort-job");
}

bool PrivatePrintSystem::RetryingDevice(const QString& reason) {
    // The backend runs as lp, who may write in the folder the queue prints into. Its document is the
    // file named last, or what comes in.
    static int made = 0;
    deviceWorks_ = folder_.Path(QString("out/works-%1").arg(++made));
    return UseBackend("kvretry",
                      QString("if [ ! -e '%1' ]; then\n%2exit 1\nfi\n"
                              "if [ -n \"$6\" ]; then exec cat \"$6\" > \"${DEVICE_URI#*:}\"; fi\n"
                              "exec cat > \"${DEVICE_URI#*:}\"\n")
                          .arg(deviceWorks_, reason.isEmpty() ? QString() : SaysItsError(reason)),
                      "retry-job");
}

bool PrivatePrintSystem::LetDeviceWork() {
    return !deviceWorks_.isEmpty() && WriteText(deviceWorks_, "");
}

bool PrivatePrintSystem::ReleaseHeldJobs() {
    return HoldEachJob("resume");
}

bool PrivatePrintSystem::HoldEachJob(const QString& hold) {
    QStringList jobs;
    for (const QString& line : Client("lpstat", {"-o", kPrinter}).split('\n', Qt::SkipEmptyParts))
        jobs << line.section(' ', 0, 0).section('-', -1);
    for (const QString& job : jobs)
        if (!Succeeds("lp", {"-i", job, "-H", hold})) return false;
    return !jobs.isEmpty();
}

bool PrivatePrintSystem::FailingDeviceBetweenNotes(const QString& reason) {
    // Its lines in one write, as a device that buffers what it says.
    return UseBackend(
        "kvnotes",
        "printf 'INFO: Connecting to printer\\nERROR: " + reason + "\\nINFO: Closing connection.\\n' >&2\nexit 1\n",
        "abort-job");
}

bool PrivatePrintSystem::StoppingDevice(const QString& reason) {
    // The backend runs as lp, who may write in the folder the queue prints into. Its document is
    // the file named last, or what comes in. The first job waits for the test's word before it
    // fails.
    static int made = 0;
    const QString failed = folder_.Path(QString("out/stopped-%1").arg(++made));
    deviceGoesOn_ = folder_.Path(QString("out/go-%1").arg(made));
    return UseBackend("kvstop",
                      QString("if [ ! -e '%1' ]; then : > '%1'\n%3echo 'ERROR: %2' >&2; exit 1; fi\n"
                              "if [ -n \"$6\" ]; then exec cat \"$6\" > \"${DEVICE_URI#*:}\"; fi\n"
                              "exec cat > \"${DEVICE_URI#*:}\"\n")
                          .arg(failed, reason, ShellWaitUntil("[ -e '" + deviceGoesOn_ + "' ]")),
                      "stop-printer");
}

bool PrivatePrintSystem::LetDeviceFail() {
    return !deviceGoesOn_.isEmpty() && WriteText(deviceGoesOn_, "");
}

bool PrivatePrintSystem::FailJobsBeforeADeviceNote(const QString& reason) {
    // The filter says its words and waits until the print system shows them in the job's record:
    // read before it learns that the filter failed, they stay there. Then the device notes its
    // progress, and the filter ends once the note is said.
    static int made = 0;
    const QString said = folder_.Path(QString("out/said-%1").arg(++made));
    const QString noted = folder_.Path(QString("out/noted-%1").arg(made));
    return UseBackend("kvcopy",
                      ShellWaitUntil("[ -e '" + said + "' ]") + "echo \"INFO: kvcopy sending job $1\" >&2\n: > '" +
                          noted + "'\nexec cat > \"${DEVICE_URI#*:}\"\n",
                      "stop-printer") &&
           UseFilter(SaysItsError(reason) + ": > '" + said + "'\n" + ShellWaitUntil("[ -e '" + noted + "' ]") +
                     "exit 1\n");
}

bool PrivatePrintSystem::FailJobsAtOnceBesideADeviceNote(const QString& reason) {
    return UseBackend("kvcopy", "echo \"INFO: kvcopy sending job $1\" >&2\nexec cat > \"${DEVICE_URI#*:}\"\n",
                      "stop-printer") &&
           UseFilter("echo 'ERROR: " + reason + "' >&2\nexit 1\n");
}

bool PrivatePrintSystem::FailJobsBetweenDeviceNotes(const QString& reason) {
    // The filter's words are said by what it leaves running, once the job's record shows the print
    // system's own note that the filter failed; the device's second note waits until the printer's
    // words are the filter's.
    static int made = 0;
    const QString said = folder_.Path(QString("out/words-%1").arg(++made));
    filterGoesOn_ = folder_.Path(QString("out/fail-%1").arg(made));
    const QString failed = "CUPS_SERVER='" + socket_ + "' lpstat -l -o | grep -qF 'Status: Filter failed'";
    const QString words =
        "echo 'ERROR: " + reason + "' >&2\n" + ShellWaitUntil(PrinterSays(socket_, reason)) + ": > '" + said + "'\n";
    return UseBackend("kvcopy",
                      "echo \"INFO: kvcopy sending job $1\" >&2\n" + ShellWaitUntil("[ -e '" + said + "' ]") +
                          "echo 'INFO: Connecting to printer' >&2\nexec cat > \"${DEVICE_URI#*:}\"\n",
                      "stop-printer") &&
           UseFilter(ShellWaitUntil("[ -e '" + filterGoesOn_ + "' ]") + "(\n" + ShellWaitUntil(failed) + words +
                     ") > /dev/null &\nexit 1\n");
}

bool PrivatePrintSystem::JobsWaitForTheTest(const QString& failing, const QString& reason) {
    static int made = 0;
    filterGoesOn_ = folder_.Path(QString("out/on-%1").arg(++made));
    return UseFilter(ShellWaitUntil("[ -e '" + filterGoesOn_ + "' ]") +
                     QString("case \"$3\" in *'%1'*)\n%2exit 1 ;;\nesac\n"
                             "if [ -n \"$6\" ]; then exec cat \"$6\"; fi\nexec cat\n")
                         .arg(failing, SaysItsError(reason)));
}

bool PrivatePrintSystem::LetFilterGoOn() {
    return !filterGoesOn_.isEmpty() && WriteText(filterGoesOn_, "");
}

bool PrivatePrintSystem::FailJobsWithoutAWordFirst(const QString& reason) {
    // The filter runs as lp, who may write in the folder the queue prints into.
    static int made = 0;
    const QString failed = folder_.Path(QString("out/silent-%1").arg(++made));
    return UseFilter(
        QString("if [ ! -e '%1' ]; then : > '%1'; exit 1; fi\n%2exit 1\n").arg(failed, SaysItsError(reason)));
}

bool PrivatePrintSystem::JobStoppedSaying(const QString& words) {
    return JobSays(words) && !QueueSays(" now printing ");
}

bool PrivatePrintSystem::FailFirstJob(const QString& reason) {
    // The filter runs as lp, who may write in the folder the queue prints into.
    static int made = 0;
    const QString failed = folder_.Path(QString("out/failed-%1").arg(++made));
    return UseFilter(QString("if [ ! -e '%1' ]; then : > '%1'\n%2exit 1; fi\n"
                             "if [ -n \"$6\" ]; then exec cat \"$6\"; fi\nexec cat\n")
                         .arg(failed, SaysItsError(reason)));
}

bool PrivatePrintSystem::Submit(const QString& file, const QString& title) {
    return Succeeds("lp", {"-d", kPrinter, "-t", title, file});
}

int PrivatePrintSystem::SubmitTo(const QString& queue, const QString& file, const QString& title, bool held) {
    int code = -1;
    const QString answer = Client(
        "lp",
        QStringList{"-d", queue, "-t", title} + (held ? QStringList{"-H", "hold"} : QStringList()) + QStringList{file},
        &code);
    // "request id is queue-id (1 file(s))"
    const QRegularExpressionMatch id = QRegularExpression("request id is \\S+-(\\d+) ").match(answer);
    return code == 0 && id.hasMatch() ? id.captured(1).toInt() : 0;
}

bool PrivatePrintSystem::AddQueue(const QString& name) {
    const QString ppd = folder_.Path("root/added.ppd");
    if (!WriteText(ppd, kPpd) ||
        !Succeeds("lpadmin", {"-p", name, "-E", "-v", "file://" + folder_.Path("out/" + name + ".pdf"), "-P", ppd}))
        return false;
    queues_ << name;
    return true;
}

bool PrivatePrintSystem::MoveJobs(const QString& to) {
    return Succeeds("lpmove", {kPrinter, to});
}

bool PrivatePrintSystem::RestartJobs() {
    return HoldEachJob("restart");
}

QList<int> PrivatePrintSystem::PendingJobIds() {
    QList<int> ids;
    for (const QString& line : Client("lpstat", {"-o"}).split('\n', Qt::SkipEmptyParts))
        ids << line.section(' ', 0, 0).section('-', -1).toInt();
    return ids;
}

bool PrivatePrintSystem::ClearQueue() {
    return Succeeds("cancel", {"-a", kPrinter}) && StartPrinter();
}

bool PrivatePrintSystem::CancelPendingJobs(const QString& user) {
    // lpstat names each job as queue-id.
    QStringList jobs;
    for (const QString& line : Client("lpstat", {"-o", kPrinter}).split('\n', Qt::SkipEmptyParts))
        jobs << line.section(' ', 0, 0).section('-', -1);
    return !jobs.isEmpty() && Succeeds("cancel", QStringList{"-U", user} + jobs);
}

bool PrivatePrintSystem::PurgeJobs() {
    return Succeeds("cancel", {"-a", "-x", kPrinter});
}

bool PrivatePrintSystem::WaitUntilPrinting() {
    const QDeadlineTimer deadline(kPatienceMs);
    while (!Client("lpstat", {"-p", kPrinter}).contains(" now printing ")) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

bool PrivatePrintSystem::RemoveQueue() {
    return Succeeds("lpadmin", {"-x", kPrinter});
}

int PrivatePrintSystem::PendingJobs() {
    return Client("lpstat", {"-o", kPrinter}).split('\n', Qt::SkipEmptyParts).size();
}

bool PrivatePrintSystem::QueueSays(const QString& words) {
    return Client("lpstat", {"-p", kPrinter}).contains(words);
}

bool PrivatePrintSystem::JobSays(const QString& words) {
    return Client("lpstat", {"-l", "-o", kPrinter}).contains("Status: " + words);
}

bool PrivatePrintSystem::WaitUntilEnded(const QString& queue) {
    const QDeadlineTimer deadline(kPatienceMs);
    while (!Client("lpstat", {"-o", queue}).trimmed().isEmpty()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

namespace {

int Count(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(QString::fromUtf8(f.readAll()).count(text));
}

}  // namespace

void PrivatePrintSystem::Stop() {
    if (scheduler_.state() == QProcess::NotRunning) return;
    // The scheduler's handler of SIGTERM only marks that it should stop, and its loop looks at the
    // mark before it sleeps: a signal that lands between the look and the sleep leaves it asleep
    // until its idle timeout, many minutes on. So it is told again and again, each time waking it
    // from its sleep, until it goes; one that has not gone after the grace is killed, with every
    // program it started.
    const QDeadlineTimer grace(kStopGraceMs);
    do {
        scheduler_.terminate();
        if (scheduler_.waitForFinished(kStopAgainMs)) return;
    } while (!grace.hasExpired());
    const auto scheduler = static_cast<pid_t>(scheduler_.processId());
    kill(scheduler, SIGSTOP);
    const QList<pid_t> programs = Descendants(scheduler);
    for (const pid_t pid : programs) kill(pid, SIGSTOP);
    scheduler_.kill();
    for (const pid_t pid : programs) kill(pid, SIGKILL);
    scheduler_.waitForFinished(kPatienceMs);
}

bool PrivatePrintSystem::WriteClock(const QString& text) {
    // Written whole under another name and put in place at once: the scheduler reads it at any time.
    const QString next = clock_ + ".next";
    return WriteText(next, text) && ::rename(next.toLocal8Bit().constData(), clock_.toLocal8Bit().constData()) == 0;
}

bool PrivatePrintSystem::MoveClockOn(int seconds) {
    clockAhead_ += seconds;
    return WriteClock("+" + QString::number(clockAhead_));
}

bool PrivatePrintSystem::HoldClock(int at) {
    return WriteClock(QString::number(at));
}

bool PrivatePrintSystem::LetClockRun() {
    return WriteClock("+" + QString::number(clockAhead_));
}

bool PrivatePrintSystem::SaveState() {
    // The time it waits after a change before it saves (DirtyCleanInterval's default), and a second.
    constexpr int kSaveAfter = 31;
    const QDeadlineTimer deadline(kPatienceMs);
    const QString subscriptions = folder_.Path("root/subscriptions.conf");
    const QString printers = folder_.Path("root/printers.conf");
    const auto saved = [&] {
        QFile file(printers);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QString text = QString::fromUtf8(file.readAll());
        // Each queue, stopped or not as it is now.
        const QString states = Client("lpstat", {"-p"});
        for (const QString& queue : queues_) {
            const QRegularExpressionMatch saved =
                QRegularExpression("Printer " + QRegularExpression::escape(queue) + ">\\n(.*?)</",
                                   QRegularExpression::DotMatchesEverythingOption)
                    .match(text);
            const bool stopped = states.contains("printer " + queue + " disabled");
            if (!saved.hasMatch() || saved.captured(1).contains("State Stopped") != stopped) return false;
        }
        return Count(subscriptions, "<Subscription ") == Subscriptions();
    };
    while (!saved()) {
        if (deadline.hasExpired()) return false;
        if (stateSaving_ == StateSaving::AtOnce) {
            QThread::msleep(50);
            continue;
        }
        // Its clock moved past the time it waits before it saves, it saves at its next turn: two
        // requests answered since make one whole.
        if (!MoveClockOn(kSaveAfter)) return false;
        Client("lpstat", {"-r"});
        Client("lpstat", {"-r"});
    }
    return true;
}

bool PrivatePrintSystem::WhileUnreachable(const std::function<bool()>& step) {
    static int moves = 0;
    const QString address = socket_;
    const QString away = folder_.Path(QString("away%1.sock").arg(++moves));
    if (::rename(address.toLocal8Bit().constData(), away.toLocal8Bit().constData()) != 0) return false;
    socket_ = away;
    const bool done = step();
    socket_ = address;
    return ::rename(away.toLocal8Bit().constData(), address.toLocal8Bit().constData()) == 0 && done;
}

bool PrivatePrintSystem::Crash(const Loss& loss, const std::function<bool()>& whileHidden) {
    if (scheduler_.state() != QProcess::Running || !SaveState()) return false;
    const QList<int> pending = PendingJobIds();
    // Held first, so that none of them starts another program meanwhile.
    const auto scheduler = static_cast<pid_t>(scheduler_.processId());
    kill(scheduler, SIGSTOP);
    const QList<pid_t> programs = Descendants(scheduler);
    for (const pid_t pid : programs) kill(pid, SIGSTOP);
    kill(scheduler, SIGKILL);
    for (const pid_t pid : programs) kill(pid, SIGKILL);
    scheduler_.waitForFinished(10000);

    const auto remove = [](const QString& path) { return !QFile::exists(path) || QFile::remove(path); };
    // It reads its jobs from their own files: this scheduler lists twice a job it reads from a job
    // cache that also names a job whose files went with the history. Without the jobs' files it
    // gives the next job the first id no file holds.
    bool changed = remove(folder_.Path("cache/job.cache")) && remove(folder_.Path("cache/job.cache.O"));
    if (loss.jobs) {
        for (const int id : pending) {
            changed = changed && remove(folder_.Path(QString("spool/c%1").arg(id, 5, 10, QLatin1Char('0'))));
            const QString documents = QString("d%1-*").arg(id, 5, 10, QLatin1Char('0'));
            for (const QString& document : QDir(folder_.Path("spool")).entryList({documents}, QDir::Files))
                changed = changed && remove(folder_.Path("spool/" + document));
        }
    }
    for (const QString& file : {QString("root/subscriptions.conf"), QString("root/subscriptions.conf.O")}) {
        if (loss.subscriptions) {
            changed = changed && remove(folder_.Path(file));
        } else if (loss.eventNumbers && QFile::exists(folder_.Path(file))) {
            QFile kept(folder_.Path(file));
            changed = changed && kept.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(kept.readAll());
            kept.close();
            changed =
                changed && WriteText(folder_.Path(file),
                                     QString(text).replace(QRegularExpression("NextEventId \\d+"), "NextEventId 1"));
        }
    }
    if (!changed) return false;

    // Started on an address of its own, which the usual one leads to only when whileHidden is done.
    // The address stays the scheduler's own: its filters reach it there.
    static int restarts = 0;
    const QString address = socket_;
    const QString own = folder_.Path(QString("restarted%1.sock").arg(++restarts));
    socket_ = own;
    const bool started = StartScheduler() && (!whileHidden || whileHidden());
    socket_ = address;
    const QString link = folder_.Path("restarted.link");
    return started && QFile::link(own, link) &&
           ::rename(link.toLocal8Bit().constData(), address.toLocal8Bit().constData()) == 0;
}

QString PrivatePrintSystem::WaitForPrintedFile() {
    const QDeadlineTimer deadline(kPatienceMs);
    while (!Client("lpstat", {"-o", kPrinter}).trimmed().isEmpty() && !deadline.hasExpired()) QThread::msleep(50);
    if (!QFileInfo::exists(output_)) return {};
    static int printed = 0;
    const QString kept = folder_.Path(QString("out/printed-%1.pdf").arg(++printed));
    return QFile::rename(output_, kept) ? kept : QString();
}

QString PrivatePrintSystem::ErrorLog() const {
    return folder_.Path("log/error_log");
}

int PrivatePrintSystem::JobCount() {
    return Client("lpstat", {"-W", "all", "-o", kPrinter}).split('\n', Qt::SkipEmptyParts).size();
}

int PrivatePrintSystem::Subscriptions() {
    // No client tool lists subscriptions: asked as the program asks the print system.
    http_t* http =
        httpConnect2(socket_.toLocal8Bit().constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) return -1;
    ipp_t* request = ippNewRequest(IPP_OP_GET_SUBSCRIPTIONS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/");
    int count = -1;
    // A print system with none answers that it found none.
    if (response && ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND) count = 0;
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        count = 0;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response))
            if (ippGetName(a) && QByteArray(ippGetName(a)) == "notify-subscription-id") ++count;
    }
    ippDelete(response);
    httpClose(http);
    return count;
}

int PrivatePrintSystem::MadeAt(int job) {
    http_t* http =
        httpConnect2(socket_.toLocal8Bit().constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (!http) return 0;
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/");
    int made = 0;
    if (ipp_attribute_t* created = ippFindAttribute(response, "time-at-creation", IPP_TAG_INTEGER))
        made = ippGetInteger(created, 0);
    ippDelete(response);
    httpClose(http);
    return made;
}

bool PrivatePrintSystem::Release(int job) {
    return Succeeds("lp", {"-i", QString::number(job), "-H", "resume"});
}

int PrivatePrintSystem::Requests(const QString& operation) const {
    // Each line ends with the operation and the answer's status.
    return Count(folder_.Path("log/access_log"), " " + operation + " ");
}

bool PrivatePrintSystem::RelayLaterClients(bool thisThreadToo) {
    const QString relay = folder_.Path("relay.sock");
    relay_.setProcessChannelMode(QProcess::ForwardedChannels);
    relay_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    relay_.start("python3", {QStringLiteral(KV_TEST_SERVERS) + "/ipp_hold_relay.py", relay, socket_, folder_.Path()});
    if (!relay_.waitForStarted(kPatienceMs) || !test::WaitUntil([&] { return QFileInfo::exists(relay); })) return false;
    // A thread's first request reads the variable; this one's own client stays with the scheduler
    // unless asked.
    qputenv("CUPS_SERVER", relay.toLocal8Bit());
    if (thisThreadToo) cupsSetServer(relay.toLocal8Bit().constData());
    return true;
}

bool PrivatePrintSystem::Hold(HeldRequest request) {
    const char* const named[] = {"Create-Job any", "Get-Job-Attributes first",
                                 "Get-Notifications after Get-Job-Attributes",
                                 "Get-Job-Attributes after Get-Notifications"};
    QFile::remove(folder_.Path("held"));
    return WriteText(folder_.Path("hold.next"), named[static_cast<int>(request)]) &&
           ::rename(folder_.Path("hold.next").toLocal8Bit().constData(),
                    folder_.Path("hold").toLocal8Bit().constData()) == 0;
}

bool PrivatePrintSystem::WaitUntilHeld() {
    return test::WaitUntil([&] { return QFileInfo::exists(folder_.Path("held")); });
}

bool PrivatePrintSystem::ReleaseHeld() {
    return WriteText(folder_.Path("release"), "");
}

PdfFacts ReadPdfFacts(const QString& file, int sheet) {
    const QString number = QString::number(sheet);
    const QString info = RunTool("pdfinfo", {"-f", number, "-l", number, file});
    PdfFacts facts;
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    if (pages.hasMatch()) facts.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression("Page +" + number + " size:\\s+([\\d.]+) x ([\\d.]+)").match(info);
    if (size.hasMatch()) facts.sheet = QSize(qRound(size.captured(1).toDouble()), qRound(size.captured(2).toDouble()));
    const QRegularExpressionMatch word =
        QRegularExpression(R"RE(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")RE")
            .match(RunTool("pdftotext", {"-bbox", "-f", number, "-l", number, file, "-"}));
    if (word.hasMatch())
        facts.turned = word.captured(4).toDouble() - word.captured(2).toDouble() >
                       word.captured(3).toDouble() - word.captured(1).toDouble();
    return facts;
}

void PressPrint(QDialog* print, QString& refusal) {
    QTimer::singleShot(0, [&refusal, print] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text();
            box->accept();
            QTimer::singleShot(0, print, &QDialog::reject);
        }
    });
    print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

}  // namespace kv::test
