#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kv {

// The desktop's print system as the program meets it: the printers Qt's printer support finds
// (CUPS on this desktop, reached as its client settings and CUPS_SERVER say), the paper the
// reports take until the user chooses one, and whether the print system took a job and printed it.
//
// Qt hands a finished job to CUPS and keeps quiet about the answer and the job's id; jobs go to the
// print system here instead, so that a job it refused is reported rather than lost, and the job
// is followed, as the job it is, to its end.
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

    // A job the print system took, as it knows it: the id it gave the job, and what tells this job
    // from another given the same id by a print system started afresh (its uuid or, where it gives
    // none, the printer it was made for and when), with the name it was given. With the subscription
    // to the ends of jobs that was made for it (0: none) and the lease the print system granted that
    // subscription.
    struct Job {
        int id = 0;
        QByteArray uuid;
        QByteArray printerUri;
        int createdAt = 0;
        QByteArray name;
        int subscription = 0;
        std::chrono::seconds lease{0};  // 0: it does not run out
    };

    // Hands a PDF document to the print system as one job for the printer, named title, with the
    // options given (name and value, as `lp -o` takes them). The job as the print system took it,
    // or one of id 0 and, in `refusal`, why it did not take it (as JobRefusal tells it).
    // Before the job is made the print system is asked for its word of every job's end and of every
    // queue removed, so that none of this job's is missed; the job carries that subscription for
    // JobWatch, or none when the print system refused it.
    static Job SubmitPdf(const QString& printer, const QString& title, const QByteArray& pdf,
                         const QList<QPair<QByteArray, QByteArray>>& options, QString* refusal);

    // What became of a job, as the print system told it. Stopped, Waiting and Retrying are no end: the
    // print system keeps a job it stopped (a filter failed on it) until someone restarts or cancels it
    // there; a job waiting on a printer that stopped (its device failed, or an administrator stopped it)
    // until the printer is started again or the job cancelled; and a job its printer's device could not
    // take, where the printer is set to try again (the print system's own setting unless an
    // administrator chose another), held for a while and then sent again, until it prints or the print
    // system gives up on it after a number of tries; any of them may print yet.
    // `failure` says why one ended unprinted, stopped, waits or waits to be sent again, in the print
    // system's own words where it gives any: the words of the first error its record of the job keeps
    // once it no longer works on the job, the only place it shows which of its words is the error; else
    // its own note of why (that a program of the job failed, the notice its end came with, which points
    // to its log, or the reason of a printer that stopped), followed by its last words about the job from
    // its events, which it does not mark as notes or errors and are never told as the error. A job held
    // to be sent again adds the print system's note of the hold, which says for how long, where its
    // events gave it. Untold: nothing ties an end to the job (the print system no longer lists it, or
    // lists another under its id, and its word of an end cannot be told from another job's), so whether
    // it printed cannot be told.
    // `printer` is the printer the job is on, or ended on (a job can be moved to another).
    struct JobEnd {
        enum class Outcome { Open, Stopped, Waiting, Retrying, Printed, NotPrinted, Untold };
        Outcome outcome = Outcome::Open;
        QString failure;
        QString printer;
        bool Ended() const {
            return outcome == Outcome::Printed || outcome == Outcome::NotPrinted || outcome == Outcome::Untold;
        }
    };

    // Learns what becomes of one job, asked again and again on one thread: from the print system's
    // events of the subscription SubmitPdf made, which tell the end even after the job's record is
    // gone (a short history, MaxJobs reached, a purge), else from the record the print system keeps
    // of the job while it lists it. A record or an event is taken for the job only when it is the
    // job's own: a print system started afresh can give the job's id to another job. The events of
    // the job's id are the job's from its making on only while every event of the subscription from
    // its first was read, in one run of the print system; where any may be missing (read first once
    // the print system dropped its oldest, or a start of the print system among them, after which it
    // may number its events again from 1), they are the job's again only once its own record is seen
    // after them, and without it whether the job printed cannot be told. Each look reads the record
    // first and the events after; an end the events tell is told in the words of a record that agrees
    // with it: where the record read before them had not ended, it is read again (a job that ended
    // between the two reads), and where that record is gone or another job's, the end is told as for
    // a job the print system keeps no record of.
    class JobWatch {
    public:
        JobWatch(Job job, QString printer);
        ~JobWatch();
        JobWatch(const JobWatch&) = delete;
        JobWatch& operator=(const JobWatch&) = delete;

        // Asks the print system once; nullopt when it cannot be asked now.
        std::optional<JobEnd> Ask();
        // Ends the subscription: the print system keeps no more events for it. Also done when the
        // watch goes.
        void Close();

    private:
        // What the watch has learned so far (the print system's types stay out of this header).
        struct State;
        std::unique_ptr<State> state_;
    };
};

// Follows print jobs to their end, each on a thread of its own, so that whoever printed never
// waits: a job may wait behind others, or in a printer's queue, or stopped, for as long as it takes.
// A stop and how each job ended (as its JobWatch tells them) are told on the thread that asked to
// follow it, through its event loop. Following ends with the object (the program); what ends
// afterwards is not told.
class PrintJobs {
public:
    PrintJobs();
    ~PrintJobs();
    PrintJobs(const PrintJobs&) = delete;
    PrintJobs& operator=(const PrintJobs&) = delete;

    // job: as SubmitPdf gave it; the follower ends its subscription. told: once the job stops, waits
    // on a stopped printer or waits to be sent again (again each time it does so anew after it went
    // on, or with other words: the printer gives another reason, or the job's record now shows the
    // error where its note was told), and once it ends; by then the job is no longer followed and its
    // subscription is ended. printerStopped: the reason of the printer's stop the user was told of
    // as the job was sent ("": none), which is not told again while it lasts.
    void Follow(const PrintSystem::Job& job, const QString& printer, const QString& printerStopped,
                std::function<void(const PrintSystem::JobEnd& end)> told);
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
