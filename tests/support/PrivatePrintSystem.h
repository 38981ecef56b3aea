#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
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

    struct Config {
        // false: a print system without any printer.
        bool withPrinter = true;
        JobHistory history = JobHistory::Kept;
        // The most jobs it keeps, ended ones included (MaxJobs): a new job pushes the oldest ended
        // one out of the history. 0: its own default.
        int maxJobs = 0;
        // false: it refuses every subscription to its events, as a policy may.
        bool subscriptions = true;
    };

    // withPrinter false: a print system without any printer.
    explicit PrivatePrintSystem(bool withPrinter = true, JobHistory history = JobHistory::Kept);
    explicit PrivatePrintSystem(const Config& config);
    ~PrivatePrintSystem();
    PrivatePrintSystem(const PrivatePrintSystem&) = delete;
    PrivatePrintSystem& operator=(const PrivatePrintSystem&) = delete;

    // False when it could not be started; Reason says why.
    bool IsRunning() const { return running_; }
    QString Reason() const { return reason_; }

    // The printer stops taking jobs (as cupsreject does), or takes them again.
    bool RejectJobs(const QString& reason);
    bool AcceptJobs();
    // The printer holds the jobs it takes (as cupsdisable does), or prints them again.
    bool StopPrinter(const QString& reason);
    bool StartPrinter();
    // The printer's filter fails every job it takes from now on, saying reason (as a driver that
    // cannot convert a job does: the print system stops the job with the filter's words).
    bool FailJobs(const QString& reason);
    // The printer's filter takes `milliseconds` over every job from now on, then fails the jobs
    // whose title holds `failing`, saying reason, and prints the others.
    bool SlowJobs(int milliseconds, const QString& failing, const QString& reason);
    // The queue's device fails every job it is given, saying reason, and the queue then aborts the
    // job (printer-error-policy abort-job), as a printer that cannot be reached does.
    bool FailingDevice(const QString& reason);
    // A job of this user, as `lp` sends it: the file under the title given.
    bool Submit(const QString& file, const QString& title);
    // The jobs of the queue that have not ended.
    int PendingJobs();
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
    // The scheduler ends, as when the print system is stopped.
    void Stop();

    // Waits until every job of the queue has ended and answers the file the last one printed
    // ("" when none was printed); the next job's file replaces it.
    QString WaitForPrintedFile();
    // Jobs the print system lists, ended ones included.
    int JobCount();
    // The subscriptions to its events it holds, anyone's; -1 when it could not be asked.
    int Subscriptions();
    // The scheduler's error log, which its messages of failed jobs name.
    QString ErrorLog() const;

private:
    QString Client(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
    // Whether the client program ran and succeeded.
    bool Succeeds(const QString& program, const QStringList& arguments);
    // The queue's filter becomes a shell script of the text given.
    bool UseFilter(const QString& script);

    TempFolder folder_;
    QString socket_;
    QString output_;
    QProcess scheduler_;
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
