#pragma once

#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;

#include "TestSupport.h"

namespace kv::test {

// A print system of the test's own: a CUPS scheduler on a temporary configuration in a folder of
// its own, listening on a socket in that folder (never a port, never the machine's own
// scheduler), with one PDF file queue, kPrinter, the default printer, whose default paper is A4
// and which offers US Letter, A4 and US Legal. Each job is filtered by CUPS as on a real queue
// (paper, page ranges) and written to a PDF file of the folder. While the object lives, this
// process's CUPS client (and so Qt's printer support) talks to it; afterwards to no print system
// at all, as the test main sets up.
class PrivatePrintSystem {
public:
    static constexpr const char* kPrinter = "kvtest";

    // Whether the print system keeps its jobs once they ended (as it does unless told otherwise),
    // or lets them go at once (PreserveJobHistory No).
    enum class JobHistory { Kept, None };
    // When it writes its state files (its queues, subscriptions and jobs): at once, with every change
    // (DirtyCleanInterval 0), or on its own time, as it does unless told otherwise: 30 seconds of its
    // clock after a change, with every change since. SaveState brings that forward.
    enum class StateSaving { AtOnce, OnItsOwnTime };

    struct Config {
        // false: a print system without any printer.
        bool withPrinter = true;
        JobHistory history = JobHistory::Kept;
        // The most jobs it keeps, ended ones included (MaxJobs): a new job pushes the oldest ended
        // one out of the history. 0: its own default.
        int maxJobs = 0;
        // false: it refuses every subscription to its events, as a policy may.
        bool subscriptions = true;
        // The longest lease it grants a subscription, in seconds (MaxLeaseDuration). 0: its own
        // default.
        int maxLease = 0;
        // The most events it keeps for a subscription (MaxEvents): a new one pushes the oldest out.
        // 0: its own default (100).
        int maxEvents = 0;
        StateSaving stateSaving = StateSaving::AtOnce;
        // The most times it sends a job again after its printer's device failed on it, before it
        // gives up on the job (JobRetryLimit). 0: its own default (5).
        int retryLimit = 0;
        // How many times it is told to stop (SIGTERM) that it misses, as it misses one that lands
        // after it last looked whether to stop and before it sleeps.
        int missedStops = 0;
    };

    // What the print system loses when it is killed: the jobs that had not ended (their files are
    // gone, and it gives their ids to the next jobs), the subscriptions to its events, or the
    // numbers its events had reached (it numbers them again from 1).
    struct Loss {
        bool jobs = false;
        bool subscriptions = false;
        bool eventNumbers = false;
    };

    // withPrinter false: a print system without any printer.
    explicit PrivatePrintSystem(bool withPrinter = true, JobHistory history = JobHistory::Kept);
    explicit PrivatePrintSystem(const Config& config);
    ~PrivatePrintSystem();
    PrivatePrintSystem(const PrivatePrintSystem&) = delete;
    PrivatePrintSystem& operator=(const PrivatePrintSystem&) = delete;

    // False when it could not be started; Reason says why.
    bool IsRunning() const { return running_; }
    // The scheduler's process, and whether it ended of itself (not killed) once it ended.
    qint64 SchedulerId() const { return scheduler_.processId(); }
    bool EndedOfItself() const {
        return scheduler_.state() == QProcess::NotRunning && scheduler_.exitStatus() == QProcess::NormalExit;
    }
    QString Reason() const { return reason_; }

    // The printer stops taking jobs (as cupsreject does), or takes them again.
    bool RejectJobs(const QString& reason);
    bool AcceptJobs();
    // The printer holds the jobs it takes (as cupsdisable does), or prints them again.
    bool StopPrinter(const QString& reason);
    bool StartPrinter();
    // The printer's filter fails every job it takes from now on, saying reason (as a driver that
    // cannot convert a job does: the print system stops the job with the filter's words), and ends
    // once the job's record shows them.
    bool FailJobs(const QString& reason);
    // The printer's filter fails the first job it takes from now on as FailJobs does, and prints every
    // job after, that job too when it is restarted.
    bool FailFirstJob(const QString& reason);
    // The printer's filter fails every job it takes: the first time without a word (the print system
    // then keeps its own note that a filter failed as the job's), every time after saying reason and
    // ending once the job's record shows the words.
    bool FailJobsWithoutAWordFirst(const QString& reason);
    // Whether a job of the queue stopped, its record showing words holding these: none of its jobs is
    // being printed.
    bool JobStoppedSaying(const QString& words);
    // The printer's filter takes `milliseconds` over every job from now on, then fails the jobs
    // whose title holds `failing`, saying reason, and prints the others.
    bool SlowJobs(int milliseconds, const QString& failing, const QString& reason);
    // The queue's device fails every job it is given, saying reason, and the queue then aborts the
    // job (printer-error-policy abort-job), as a printer that cannot be reached does. The device ends
    // once the job's record shows its words. noteAfter: once the print system has read its words, the
    // device notes that too before it ends, as a device closing its connection does. endOnceLet: it
    // ends only once LetDeviceFail is called.
    bool FailingDevice(const QString& reason, const QString& noteAfter = {}, bool endOnceLet = false);
    // The queue's device fails every job it is given, saying reason ("": nothing) and ending once the
    // job's record shows the words, under the print system's own error policy (printer-error-policy
    // retry-job): it holds the job for a while and then sends it again, and gives up on it after its
    // retry limit. Once LetDeviceWork is called, the device prints every job it is given.
    bool RetryingDevice(const QString& reason);
    bool LetDeviceWork();
    // Every job of the queue the print system holds is let go at once, as `lp -i id -H resume` does:
    // a job held to be sent again is sent now.
    bool ReleaseHeldJobs();
    // The queue's device notes its progress ("Connecting to printer"), fails saying reason, notes its
    // progress again ("Closing connection.") and ends at once, and the queue aborts the job
    // (printer-error-policy abort-job): it writes its lines at once, as a device that buffers what it
    // says does, and the print system reads them as it does; nothing waits.
    bool FailingDeviceBetweenNotes(const QString& reason);
    // The queue's device fails the first job it is given, saying reason, and the queue stops itself
    // with the job waiting in it (printer-error-policy stop-printer), as a jammed or unplugged
    // printer does; once the queue is started again the device prints every job, that one too.
    // The device fails that job only once LetDeviceFail is called, so that the test knows what
    // the print system had done when the job was sent.
    bool StoppingDevice(const QString& reason);
    bool LetDeviceFail();
    // The printer's filter fails every job it takes from now on, saying reason, and once the print
    // system has read those words its device notes its progress on the job ("kvcopy sending job 7")
    // before the filter ends: the note is the print system's last word about the job, its record of
    // the job keeps the filter's.
    bool FailJobsBeforeADeviceNote(const QString& reason);
    // The queue's device notes its progress on every job ("kvcopy sending job 7") and prints it, and its
    // filter fails every job at once, saying reason: nothing waits, and the print system reads their
    // lines as they come.
    bool FailJobsAtOnceBesideADeviceNote(const QString& reason);
    // The queue's device notes its progress on every job ("kvcopy sending job 7"), and its filter,
    // once LetFilterGoOn is called, ends at once as failed, its words saying reason reaching the print
    // system only after it learned that the filter ended (so its record of the job keeps its own note
    // that a filter failed); once the print system has read those words the device notes its progress
    // again ("Connecting to printer").
    bool FailJobsBetweenDeviceNotes(const QString& reason);
    // The printer's filter holds every job it takes until LetFilterGoOn is called, then fails the jobs
    // whose title holds `failing`, saying reason and ending once the job's record shows the words, and
    // prints the others.
    bool JobsWaitForTheTest(const QString& failing, const QString& reason);
    bool LetFilterGoOn();
    // A job of this user, as `lp` sends it: the file under the title given.
    bool Submit(const QString& file, const QString& title);
    // The same to the queue named; the id the job was given, 0 when it was not taken. held: the job
    // waits, held, until someone releases it (`lp -H hold`).
    int SubmitTo(const QString& queue, const QString& file, const QString& title, bool held = false);
    // Another PDF file queue, named so, printing into a file of the folder.
    bool AddQueue(const QString& name);
    // The jobs of the queue are moved to another queue, as lpmove does.
    bool MoveJobs(const QString& to);
    // Every job of the queue that has not ended is restarted, as an administrator restarts a
    // stopped job (`lp -i id -H restart`).
    bool RestartJobs();
    // The ids of the jobs of every queue that have not ended.
    QList<int> PendingJobIds();
    // The jobs of the queue that have not ended.
    int PendingJobs();
    // Whether the record of a job of the queue that has not ended shows words holding these.
    bool JobSays(const QString& words);
    // Whether the queue's last words (those the print system read last of its jobs) hold these.
    bool QueueSays(const QString& words);
    // Every job of the queue cancelled, and the printer printing again (a failed job stops it).
    bool ClearQueue();
    // The jobs of the queue that have not ended are cancelled, as `cancel` does, by the user named
    // (another than the test's).
    bool CancelPendingJobs(const QString& user);
    // Every job of the queue is purged, ended or not, as `cancel -a -x` does: it leaves no record.
    bool PurgeJobs();
    // Waits until the queue prints a job (a slow filter has it in hand); false when none came.
    bool WaitUntilPrinting();
    // The queue is removed from the print system (as `lpadmin -x` does), and the jobs it holds
    // with it.
    bool RemoveQueue();
    // Waits until the queue named has no job that has not ended.
    bool WaitUntilEnded(const QString& queue);
    // The scheduler ends, as when the print system is stopped: told to stop again and again until it
    // does, and killed, with the programs it started, where it has not after kStopGraceMs.
    void Stop();
    static constexpr int kStopGraceMs = 5000;
    static constexpr int kStopAgainMs = 200;
    // The print system cannot be reached at its address while step runs (a client of that address
    // finds nothing there), though it goes on with its work, which step can reach; false when step
    // failed.
    bool WhileUnreachable(const std::function<bool()>& step);
    // Waits until its state files hold every subscription and queue it has, each queue stopped or not
    // as it is now; where it saves them on its own time, its clock is moved on by the time it waits
    // after a change, so that it saves them now (and its stamps stay that far ahead). False when they
    // were not written within the tests' patience.
    bool SaveState();
    // Its clock says `at` (seconds since the epoch, as its stamps are: time-at-creation) from now on,
    // whatever time passes, until LetClockRun; its work goes on meanwhile. A job made then is stamped
    // `at`.
    bool HoldClock(int at);
    bool LetClockRun();
    // The scheduler is killed at once with every program it runs, as in a crash, once its state
    // files hold what it knows (SaveState); it starts again on the state it left, less what `loss` says.
    // `whileHidden` runs on the restarted print system before anyone else can reach it (its
    // address is another until then): what it does there is done before a client of the old
    // address asks again. False when it did not start again, or whileHidden failed.
    bool Crash(const Loss& loss, const std::function<bool()>& whileHidden = {});

    // Waits until every job of the queue has ended and answers the file the last one printed
    // ("" when none was printed); the next job's file replaces it.
    QString WaitForPrintedFile();
    // The file of the print system's log, as its notes of a failed job name it.
    QString ErrorLog() const;
    // Jobs the print system lists, ended ones included.
    int JobCount();
    // The subscriptions to its events it holds, anyone's; -1 when it could not be asked.
    int Subscriptions();
    // When it made the job, as its clock said (time-at-creation); 0 when it lists no such job.
    int MadeAt(int job);
    // A job held (SubmitTo with held) is let go, as `lp -i id -H resume` does.
    bool Release(int job);
    // How many requests of the operation named ("Get-Job-Attributes") it has answered.
    int Requests(const QString& operation) const;

    // A request the relay (RelayLaterClients) holds: the making of a job; the first read of a job's
    // record on a connection (each look of a print's follower makes one of its own); a read of events
    // after a read of a record on one connection; a read of a record after a read of events.
    enum class HeldRequest { JobMaking, FirstRecordRead, EventsAfterRecord, RecordAfterEvents };

    // Clients whose threads start from now on (a print's follower), and this thread's too where asked,
    // reach the print system through a relay that can hold a request. Hold: the next request of the
    // kind named that comes through the relay is held before the print system gets it, until
    // ReleaseHeld, while its client is told that it goes on, so that it waits however long that takes;
    // WaitUntilHeld: until it is held. False where the relay did not start, or nothing was held within
    // the tests' patience.
    bool RelayLaterClients(bool thisThreadToo = false);
    bool Hold(HeldRequest request);
    bool WaitUntilHeld();
    bool ReleaseHeld();

private:
    // `lp -H hold` ("resume", "restart") for each job of kPrinter's queue; false where there is none,
    // or one fails.
    bool HoldEachJob(const QString& hold);
    QString Client(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
    // Whether the client program ran and succeeded.
    bool Succeeds(const QString& program, const QStringList& arguments);
    // The queue's filter becomes a shell script of the text given.
    bool UseFilter(const QString& script);
    // The queue's device becomes a backend of the test's own, named so, running the shell script
    // given on each job (its arguments and DEVICE_URI as a backend's), with the error policy given.
    bool UseBackend(const QString& name, const QString& script, const QString& errorPolicy);
    // The lines of a filter that says reason as its error and goes on once the job's record shows it.
    QString SaysItsError(const QString& reason) const;
    // Starts the scheduler listening on socket_; false, with the reason, when it does not answer.
    bool StartScheduler();
    // Its clock moved on by `seconds` from where it is (its own time passes on).
    bool MoveClockOn(int seconds);
    // What the clock file says: a time that holds ("1700000000"), or how far the clock is ahead of
    // the machine's ("+31").
    bool WriteClock(const QString& text);

    TempFolder folder_;
    QString socket_;
    // The files StoppingDevice's device and FailJobsBetweenDeviceNotes's filter wait for before they
    // fail.
    QString deviceGoesOn_;
    QString filterGoesOn_;
    // The file RetryingDevice's device prints once it exists.
    QString deviceWorks_;
    StateSaving stateSaving_ = StateSaving::AtOnce;
    int missedStops_ = 0;
    // The file the scheduler's clock reads (HeldClock.cpp), and how far it was moved on.
    QString clock_;
    int clockAhead_ = 0;
    QString cupsd_;
    // cupsd.conf but the address it listens on.
    QString settings_;
    QStringList queues_;
    QString output_;
    QProcess scheduler_;
    QProcess relay_;
    QByteArray previousServer_;
    bool running_ = false;
    QString reason_;
};

// What the poppler tools read of a printed PDF file: its page count, the size in points of one
// of its sheets (the first unless asked), and whether that sheet's first word runs up or down it,
// as on a landscape page printed on the paper's own orientation.
struct PdfFacts {
    int pages = 0;
    QSize sheet;
    bool turned = false;
};
PdfFacts ReadPdfFacts(const QString& file, int sheet = 1);

// Presses Print in Qt's print dialog `print`. A box the dialog then shows over itself (a refusal
// of the pages chosen) is closed, its text kept in refusal, and the dialog cancelled.
void PressPrint(QDialog* print, QString& refusal);

}  // namespace kv::test

// Starts a PrivatePrintSystem called name (arguments: its constructor's) in a test, or fails the
// test saying why there is none: a print system the tests cannot start is a fault of the set-up.
#define KV_START_PRIVATE_PRINT_SYSTEM(name, ...)      \
    ::kv::test::PrivatePrintSystem name{__VA_ARGS__}; \
    if (!name.IsRunning())                            \
    FAIL() << "This test needs a print system of its own, which could not be started: " << name.Reason().toStdString()
