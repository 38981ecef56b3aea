#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace kv {

// The desktop's print system as the program meets it: the printers Qt's printer support finds
// (CUPS on this desktop, reached as its client settings and CUPS_SERVER say), the paper the
// reports take until the user chooses one, and whether the print system took a job and printed it.
//
// Qt hands a finished job to CUPS and keeps quiet about the answer and the job's id; jobs go to the
// print system here instead, so that a job it refused is reported rather than lost, and the job
// is followed by the id it was given.
class PrintSystem {
public:
    // Every printer, none when there is no print system or it has no printer set up.
    static QStringList PrinterNames();
    // The default printer, else the first one; "" without any.
    static QString DefaultPrinterName();
    // The paper of the default printer; without a printer (or one whose paper has no standard
    // size) the locale's: US Letter where US measures are used, A4 elsewhere.
    static QPageSize::PageSizeId DefaultPaper();
    static QPageSize::PageSizeId LocalePaper();

    // Whether the printer has the paper, or takes papers of any size within its limits that
    // it fits; true when the print system lists no paper of the printer. The print system
    // prints a job on a paper the printer lacks on another one, centred.
    static bool HasPaper(const QString& printer, const QPageSize& paper);
    // The name of the printer's own paper ("" when it has none).
    static QString PrinterPaperName(const QString& printer);

    // Asked just before a job goes to the printer: why it cannot be printed there ("" when the
    // print system knows the printer). Also clears the print system's last answer, so that
    // JobRefusal tells of the job that follows.
    static QString PrinterRefusal(const QString& printer);
    // Asked once a job for printer was handed over on this thread: why the print system did not
    // take it, "" when it did. A printer set to refuse jobs adds the reason it was given.
    static QString JobRefusal(const QString& printer);
    // Why a printer that takes jobs does not print them now (it was stopped, as cupsdisable
    // does: the reason given then, else that it is stopped); "" when it prints.
    static QString PrinterStopped(const QString& printer);

    // Hands a PDF document to the print system as one job for the printer, named title, with the
    // options given (name and value, as `lp -o` takes them). The id the print system gave the job,
    // or 0 and, in `refusal`, why it did not take it (as JobRefusal tells it).
    static int SubmitPdf(const QString& printer, const QString& title, const QByteArray& pdf,
                         const QList<QPair<QByteArray, QByteArray>>& options, QString* refusal);

    // What the print system says of a job for printer now: whether it has ended, and when it ended
    // unprinted, why (in the print system's own words where it gives any). A job it keeps no word
    // of any more went with its printer's queue when that is gone, was deleted unprinted when the
    // print system keeps the history of its jobs, and else simply left it: `left`, and whether it
    // was printed nobody can tell. One it cannot be asked about now has not ended.
    struct JobEnd {
        bool ended = false;
        QString failure;
        bool left = false;
    };
    static JobEnd AskJob(int job, const QString& printer);
};

// Follows print jobs to their end, each on a thread of its own, so that whoever printed never
// waits: a job may wait behind others, or in a printer's queue, for as long as it takes. How each
// job ended (as AskJob tells it) is told on the thread that asked to follow it, through its event
// loop. Following ends with the object (the program); what ends afterwards is not told.
class PrintJobs {
public:
    PrintJobs();
    ~PrintJobs();
    PrintJobs(const PrintJobs&) = delete;
    PrintJobs& operator=(const PrintJobs&) = delete;

    void Follow(int job, const QString& printer, std::function<void(const PrintSystem::JobEnd& end)> ended);
    // The jobs still followed.
    int Following() const;

private:
    struct Follower;
    void Run(Follower& follower);

    std::unique_ptr<QObject> receiver_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::list<Follower> followers_;
};

}  // namespace kv
