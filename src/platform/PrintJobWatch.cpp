#include <algorithm>
#include <chrono>

#include "platform/PrintRequests.h"
#include "platform/PrintSystem.h"

namespace kv {

using namespace print;

namespace {

// Whether words end a sentence as they stand: with a full stop, or a quotation that ends with one.
bool EndsASentence(const QString& words) {
    return words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1String(".\""));
}

// The print system's words as the end of a sentence of ours: "" or ": words." .
QString TheirWords(QString words) {
    if (words.isEmpty()) return QStringLiteral(".");
    if (!EndsASentence(words)) words += QLatin1Char('.');
    return ": " + words;
}

QString CancelledWhy(const QString& words) {
    return "The job was cancelled in the print system" + TheirWords(words);
}

// The print system's own note in a job's record where a filter or backend of the job failed before
// its words were read: it says nothing of why.
bool IsProgramFailedNote(const QString& message) {
    return message == QLatin1String("Filter failed") || message == QLatin1String("Backend failed");
}

QString FailedWhy(const QString& words) {
    return "The print system could not print the job" + TheirWords(words);
}

// The words of the first error the job met, where the print system shows them as its error: the
// record of a job it no longer works on keeps them whatever notes came after (the print system
// clears it of notes then). Its own note that a program of the job failed, where it learned that
// before it read the program's words, says nothing of why.
std::optional<QString> ShownError(const JobRecord& record) {
    if (!record.listed || record.state == IPP_JSTATE_PROCESSING || record.message.isEmpty() ||
        IsProgramFailedNote(record.message))
        return std::nullopt;
    return record.message;
}

// Whether the print system holds the job to send it again: its printer's device could not take it and
// the printer is set to try again later (the print system's own setting unless an administrator chose
// another). A job someone held is held for another reason.
bool HeldToRetry(const JobRecord& record) {
    return record.listed && record.state == IPP_JSTATE_HELD && record.reasons.contains("resources-are-not-ready");
}

// The watch renews its subscription at a third of the lease granted, so that a renewal or two may fail
// before it runs out, though not more often than every second.
constexpr std::chrono::seconds kRenewAtMostEvery(1);

// The most words about a job kept as the print system's last ones.
constexpr int kLastWordsKept = 5;

}  // namespace

struct PrintSystem::JobWatch::State {
    Job job;
    QString printer;   // as the program named it (a printer instance: "name/instance")
    QByteArray queue;  // the queue the job is on, or ended on
    // The last event read, to tell that the next ones follow it: a print system started afresh
    // numbers its events again and keeps none from before, and one that keeps only the latest drops
    // the oldest.
    int lastEvent = 0;
    QByteArray lastEventKey;
    // Whether every event of the subscription, from its first on, was read without a gap and without
    // a start of the print system among them: then the job's making is among them, and every event of
    // its id after it is the job's.
    bool everyEventRead = false;
    // Whether the events of the job's id, from the last one read on, are the job's: from its making on
    // while every event is read, or once its own record is seen after them. Otherwise the id may be
    // another job's (a print system started afresh without the job gives its id to the next job made),
    // and that job's making may be gone from the events kept by the time they are read: an event of the
    // id alone never tells whose it is.
    bool idIsTheJobs = false;
    // The last words the print system sent about the job in its events (the latest kLastWordsKept, each
    // where it came last), oldest first: the notes of the printer and of the job's programs and their
    // errors alike, which its events do not tell apart.
    QStringList lastWords;
    int impressions = 0;
    // The print system's note of the job's latest hold, which says for how long where it holds the job
    // to send it again ("Job held for 300 seconds since it could not be sent.").
    QString heldNote;
    // Whether an end the job's record showed after a break was put off for the events that hold it.
    bool endPutOff = false;
    // The end the events told, until it is told: they are read once only.
    std::optional<Event> end;
    std::optional<std::chrono::steady_clock::time_point> renewed;

    std::optional<std::vector<Event>> NewEvents(http_t* http, bool* gone, bool* broken, std::size_t* latestRun);
    void RenewWhenDue(http_t* http);

    JobEnd Told(JobEnd::Outcome outcome, const QString& failure = {}) const {
        // The printer named as the program named it, unless the job was moved to another.
        const QString name = queue == QueueName(printer) ? printer : QString::fromUtf8(queue);
        return {outcome, failure, name};
    }
    void MovedTo(const QByteArray& to) {
        if (!to.isEmpty()) queue = to;
    }
    // Progress of the job (a page printed, or words about the job), or a change of its state.
    void Heard(const Event& progress) {
        if (progress.kind == "job-state-changed") {
            if (progress.jobState == IPP_JSTATE_HELD && !progress.text.isEmpty()) heldNote = progress.text;
        } else if (progress.impressions > impressions) {
            impressions = progress.impressions;
        } else if (!progress.text.isEmpty()) {
            lastWords.removeAll(progress.text);
            lastWords << progress.text;
            if (lastWords.size() > kLastWordsKept) lastWords.removeFirst();
        }
    }
    // Why the job failed, stopped or waits: the error the print system shows (`shown`), else `reason`
    // (its own note of why) followed by its last words about the job, which may hold the error but
    // are never told as it.
    QString Why(const std::optional<QString>& shown, const QString& reason) const {
        if (shown) return *shown;
        if (lastWords.isEmpty()) return reason;
        const QString words = "last words about the job were \"" + lastWords.join(QStringLiteral("\", \"")) + '"';
        if (reason.isEmpty()) return "The print system's " + words;
        return reason + (EndsASentence(reason) ? " The print system's " : "; the print system's ") + words;
    }
    // Why the job failed or stopped: its error, else the print system's note that a program of the job
    // failed, else the notice given (which points to the print system's log).
    QString FailureWords(const JobRecord& record, const QString& notice) const {
        return Why(ShownError(record), record.listed && IsProgramFailedNote(record.message) ? record.message : notice);
    }
    // Why the job waits on its stopped printer: the error the job met there, else the reason the printer
    // keeps (a failing device's words, or the one given when it was stopped).
    QString WaitingWords(const JobRecord& record, const PrinterState& printer) const {
        return Why(ShownError(record), StoppedWhy(printer));
    }
    // Why the job waits to be sent again: the error its printer's device met, where its record shows it,
    // else the print system's last words about the job; then the print system's note of the hold. The
    // printer's own reason is not told: it keeps the device's last words, a note as often as the error.
    QString RetryWords(const JobRecord& record) const {
        const QString why = Why(ShownError(record), {});
        if (heldNote.isEmpty()) return why;
        if (why.isEmpty()) return heldNote;
        return why + (EndsASentence(why) ? " " : ". ") + heldNote;
    }
};

PrintSystem::JobWatch::JobWatch(Job job, QString printer) : state_(std::make_unique<State>()) {
    state_->job = std::move(job);
    state_->queue = QueueName(printer);
    state_->printer = std::move(printer);
}

PrintSystem::JobWatch::~JobWatch() {
    Close();
}

void PrintSystem::JobWatch::Close() {
    if (state_->job.subscription <= 0) return;
    const Connection connection;
    if (connection.http) EndSubscription(connection.http, state_->job.subscription);
    state_->job.subscription = 0;
}

// The events not read before, each of the job's own marked so; nullopt when they could not be read,
// `gone` when the subscription is no more. `broken`: some events may be missing before or among these
// (they do not follow on the events read before, or, read first, do not begin with the subscription's
// first, or leave a number out), or the print system started again among them; from `latestRun` on
// (an index) they are of the run of the print system that was last started.
std::optional<std::vector<Event>> PrintSystem::JobWatch::State::NewEvents(http_t* http, bool* gone, bool* broken,
                                                                          std::size_t* latestRun) {
    std::optional<std::vector<Event>> events = ReadEvents(http, job.subscription, lastEvent > 0 ? lastEvent : 1, gone);
    if (!events) return events;
    // The last event read comes first again when the next ones follow it.
    bool readOn = lastEvent > 0 && !events->empty() && events->front().Key() == lastEventKey;
    if (readOn) {
        events->erase(events->begin());
    } else if (lastEvent > 1) {
        events = ReadEvents(http, job.subscription, 1, gone);
        if (!events) return events;
    }
    // Read from the first again (or for the first time): every event is held only where the first one
    // the print system still keeps is the subscription's first, and no event of the id is tied to the
    // job but by its making among them.
    if (!readOn) {
        everyEventRead = !events->empty() && events->front().sequence == 1;
        idIsTheJobs = false;
    }
    *broken = lastEvent > 0 ? !readOn : !everyEventRead;
    *latestRun = 0;
    // The events of one answer follow one another without a number left out: the print system numbers
    // them one by one and drops only the oldest, and keeps none from before a start of its own.
    for (std::size_t i = 0; i < events->size(); ++i) {
        Event& e = (*events)[i];
        // A print system started again may have lost the job and given its id to the next job made; the
        // events it kept before the start are gone, and where it had not saved how far it had numbered
        // them, it numbers them again from where it last saved, 1 when it saved none yet: a start read
        // first does not make the events read complete.
        if (e.kind == "server-started") {
            *latestRun = i + 1;
            everyEventRead = false;
            idIsTheJobs = false;
            *broken = true;
        }
        // The job's making ties its id to it only where every event before it was read: otherwise a
        // start of the print system may be among those missing, and the making another job's.
        if (everyEventRead && IsMakingOf(job, e)) idIsTheJobs = true;
        if (e.job == job.id) e.own = idIsTheJobs;
    }
    if (!events->empty()) {
        lastEvent = events->back().sequence;
        lastEventKey = events->back().Key();
    }
    return events;
}

void PrintSystem::JobWatch::State::RenewWhenDue(http_t* http) {
    if (job.lease.count() <= 0) return;  // a lease that does not run out
    const auto now = std::chrono::steady_clock::now();
    const auto every = std::max<std::chrono::steady_clock::duration>(job.lease / 3, kRenewAtMostEvery);
    if (renewed && now - *renewed < every) return;
    if (const auto lease = RenewSubscription(http, job.subscription, job.lease)) {
        renewed = now;
        job.lease = *lease;
    }
}

std::optional<PrintSystem::JobEnd> PrintSystem::JobWatch::Ask() {
    using Outcome = JobEnd::Outcome;
    State& s = *state_;
    const Connection connection;
    if (!connection.http) return std::nullopt;
    // The record first, the events after: a job the record no longer shows has ended by then, so
    // its end is among the events unless the print system did not keep it.
    JobRecord record = ReadJobRecord(connection.http, s.job.id);
    if (!record.answered) return std::nullopt;
    std::vector<Event> events;
    bool broken = false;
    std::size_t latestRun = 0;
    if (s.job.subscription > 0) {
        bool gone = false;
        std::optional<std::vector<Event>> read = s.NewEvents(connection.http, &gone, &broken, &latestRun);
        if (gone) {
            // The record alone tells from now on.
            s.job.subscription = 0;
        } else if (!read) {
            return std::nullopt;
        } else {
            events = std::move(*read);
            s.RenewWhenDue(connection.http);
        }
    }
    // The record read before the break may be of the run of the print system the job was lost in:
    // read again, it is of the run the last events are of, or a later one.
    bool readAfterEvents = false;
    if (broken) {
        record = ReadJobRecord(connection.http, s.job.id);
        if (!record.answered) return std::nullopt;
        readAfterEvents = true;
    }
    // Another job under the id: the print system started afresh without the job, and gave its id
    // to a job made since. The job is nowhere to be found.
    if (record.listed && !IsTheJob(s.job, record)) return s.Told(Outcome::Untold);
    if (record.listed) {
        s.MovedTo(QueueOfUri(record.printerUri));
        // The job is in this run of the print system: no other job has its id here.
        if (!s.idIsTheJobs) {
            s.idIsTheJobs = true;
            for (std::size_t i = latestRun; i < events.size(); ++i)
                if (events[i].job == s.job.id) events[i].own = true;
        }
    }
    for (const Event& e : events) {
        if (!e.own) continue;
        if (e.kind == "job-progress" || e.kind == "job-state-changed") s.Heard(e);
        if (!s.end && e.kind == "job-completed" && e.jobState >= IPP_JSTATE_CANCELED) s.end = e;
    }
    if (s.end) {
        // The words are chosen from a record that agrees with the end: one read before the events that
        // had not ended yet is read again (the job ended between the two reads), and one gone by then,
        // or another job's, shows nothing of the job, as where the print system keeps no record.
        const auto ended = [&s](const JobRecord& r) {
            return r.listed && r.state >= IPP_JSTATE_CANCELED && IsTheJob(s.job, r);
        };
        if (!readAfterEvents && !ended(record)) {
            record = ReadJobRecord(connection.http, s.job.id);
            // Asked again at the next look, with the end kept.
            if (!record.answered) return std::nullopt;
        }
        if (!ended(record)) record = JobRecord{};
        const Event end = *s.end;
        s.MovedTo(end.printer.toUtf8());
        if (end.jobState == IPP_JSTATE_COMPLETED) return s.Told(Outcome::Printed);
        if (end.jobState == IPP_JSTATE_ABORTED)
            return s.Told(Outcome::NotPrinted, FailedWhy(s.FailureWords(record, end.text)));
        // Removing a queue cancels its jobs one by one and then tells that the queue is gone; the
        // changes of those jobs' states and their progress may come between.
        const auto at =
            std::find_if(events.begin(), events.end(), [&end](const Event& e) { return e.Key() == end.Key(); });
        for (auto next = at == events.end() ? events.begin() : at + 1; next != events.end(); ++next) {
            if (next->kind == "job-state-changed" || next->kind == "job-progress") continue;
            if (next->kind == "printer-deleted" && next->printer.toUtf8() == s.queue)
                return s.Told(Outcome::NotPrinted,
                              QStringLiteral("The printer was removed from the print system, and the job with it."));
            if (next->kind != "job-completed" || next->jobState != IPP_JSTATE_CANCELED || next->printer != end.printer)
                break;
        }
        return s.Told(Outcome::NotPrinted, CancelledWhy(end.text));
    }
    // A record read again after a break that shows an end the events read do not hold: the job ended
    // since they were read, and its end is told at the next look, from the events that hold it and the
    // print system's words of it; put off once only, as a print system that drops events faster than
    // they are read would break off every look.
    if (broken && s.job.subscription > 0 && record.listed && record.state >= IPP_JSTATE_CANCELED && !s.endPutOff) {
        s.endPutOff = true;
        return s.Told(Outcome::Open);
    }
    if (record.listed) {
        switch (record.state) {
            case IPP_JSTATE_COMPLETED:
                return s.Told(Outcome::Printed);
            case IPP_JSTATE_CANCELED:
                return s.Told(Outcome::NotPrinted, CancelledWhy({}));
            case IPP_JSTATE_ABORTED:
                return s.Told(Outcome::NotPrinted, FailedWhy(s.FailureWords(record, {})));
            case IPP_JSTATE_STOPPED:
                return s.Told(Outcome::Stopped, s.FailureWords(record, {}));
            case IPP_JSTATE_HELD:
                if (HeldToRetry(record)) return s.Told(Outcome::Retrying, s.RetryWords(record));
                return s.Told(Outcome::Open);
            case IPP_JSTATE_PENDING: {
                // Waiting on a printer that stopped: its device failed on the job (the print system
                // then stops the printer and puts the job back), or someone stopped it.
                const PrinterState printer = AskPrinter(connection.http, QString::fromUtf8(s.queue));
                if (printer.known && printer.state == IPP_PSTATE_STOPPED)
                    return s.Told(Outcome::Waiting, s.WaitingWords(record, printer));
                return s.Told(Outcome::Open);
            }
            default:  // being printed
                return s.Told(Outcome::Open);
        }
    }
    // Neither listed nor told: the print system kept no word of how it ended, or none that ties
    // an end to the job.
    if (record.unknown) return s.Told(Outcome::Untold);
    return s.Told(Outcome::Open);
}

struct PrintJobs::Follower {
    PrintSystem::Job job;
    QString printer;
    QString printerStopped;
    std::function<void(const PrintSystem::JobEnd&)> told;
    std::thread thread;
    bool done = false;
};

PrintJobs::PrintJobs() : receiver_(std::make_unique<QObject>()) {}

PrintJobs::~PrintJobs() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (Follower& f : followers_)
        if (f.thread.joinable()) f.thread.join();
}

void PrintJobs::Follow(const PrintSystem::Job& job, const QString& printer, const QString& printerStopped,
                       std::function<void(const PrintSystem::JobEnd& end)> told) {
    const std::lock_guard lock(mutex_);
    // The threads of jobs that have ended are done with.
    for (auto it = followers_.begin(); it != followers_.end();) {
        if (it->done) {
            it->thread.join();
            it = followers_.erase(it);
        } else {
            ++it;
        }
    }
    Follower& follower = followers_.emplace_back();
    follower.job = job;
    follower.printer = printer;
    follower.printerStopped = printerStopped;
    follower.told = std::move(told);
    follower.thread = std::thread([this, &follower] { Run(follower); });
}

int PrintJobs::Following() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(followers_.begin(), followers_.end(), [](const Follower& f) { return !f.done; }));
}

void PrintJobs::Run(Follower& follower) {
    using Outcome = PrintSystem::JobEnd::Outcome;
    PrintSystem::JobWatch watch(follower.job, follower.printer);
    const auto tell = [this, told = follower.told](const PrintSystem::JobEnd& end) {
        QMetaObject::invokeMethod(
            receiver_.get(), [told, end] { told(end); }, Qt::QueuedConnection);
    };
    // Asked often while a failing filter would stop the job, then now and then.
    const auto started = std::chrono::steady_clock::now();
    // The stop or wait told last, until the job goes on: each is told once for each wording, so that a
    // stop or wait told with the print system's note and last words is told again once the job's record
    // shows its error, and a wait on a stopped printer once for each reason the printer gives (the one
    // the user was told of as the job was sent not again).
    std::optional<PrintSystem::JobEnd> halt;
    if (!follower.printerStopped.isEmpty()) halt = PrintSystem::JobEnd{Outcome::Waiting, follower.printerStopped, {}};
    for (;;) {
        const std::optional<PrintSystem::JobEnd> now = watch.Ask();
        if (now && now->Ended()) {
            // Over before it is told: whoever learns of the end finds the job no longer followed
            // and its subscription ended.
            watch.Close();
            const std::lock_guard lock(mutex_);
            follower.done = true;
            if (!stopping_) tell(*now);
            return;
        }
        std::unique_lock lock(mutex_);
        if (stopping_) break;
        if (now) {
            const bool halted = now->outcome == Outcome::Stopped || now->outcome == Outcome::Waiting ||
                                now->outcome == Outcome::Retrying;
            const bool toldAlready = halt && halt->outcome == now->outcome && halt->failure == now->failure;
            if (halted && !toldAlready) tell(*now);
            if (halted)
                halt = now;
            else if (now->outcome == Outcome::Open)
                halt.reset();
        }
        const auto pause = std::chrono::steady_clock::now() - started < std::chrono::seconds(10)
                               ? std::chrono::milliseconds(200)
                               : std::chrono::milliseconds(1000);
        if (wake_.wait_for(lock, pause, [this] { return stopping_; })) break;
    }
    watch.Close();
    const std::lock_guard lock(mutex_);
    follower.done = true;
}

}  // namespace kv
