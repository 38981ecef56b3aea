#pragma once

#include <cups/cups.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/PrintSystem.h"

// What the program asks of the print system (CUPS) and reads of its answers, for PrintSystem and the
// followers of its jobs; the print system's types stay out of PrintSystem.h.
namespace kv::print {

// Why a connection to the print system's address fails, read where it fails: the client
// library closes its socket before it keeps the error, and tells only "Bad file descriptor" or
// "Host is down". "" when the address answers.
QString ConnectionFailure();
// That the print system could not be reached, with why: the library's own words only when the
// address answers now (the failure was on the way).
QString Unreachable(const QString& libraryText);

// The print system's name of a printer: a printer instance ("name/instance") is a set of
// options of the printer itself.
QByteArray QueueName(const QString& printer);
// The queue a printer's address names ("ipp://localhost/printers/name").
QByteArray QueueOfUri(const QByteArray& uri);

// What the print system says of one printer: whether it knows it, its state, whether it takes
// jobs and the message it keeps (the reason given when it was stopped or set to refuse jobs).
struct PrinterState {
    bool known = false;
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
};
PrinterState AskPrinter(http_t* http, const QString& printer);
// Why a stopped printer is stopped: the reason it keeps, else that it is stopped.
QString StoppedWhy(const PrinterState& printer);

// The lease asked for a subscription, so that one a program could not end (it crashed) does not
// outlast it for long. The print system may grant a shorter one.
constexpr std::chrono::seconds kLeaseAsked(600);

struct Subscription {
    int id = 0;  // 0: refused
    std::chrono::seconds lease = kLeaseAsked;
};

// Asks the print system to keep its word of every job's end and of every queue removed, for the
// caller to fetch (ippget). The subscription is the print system's own rather than the job's or
// its printer's: it ends those with the job or the printer, and the events they kept go with them,
// the end of the job among them. It also keeps the making of every job, which tells when the job's
// events begin, each start of the print system, after which its id may be another job's, the jobs'
// progress, which carries the printer's words about each job, and the changes of the jobs' states,
// which carry the print system's note of a job it holds to send it again. The print system numbers
// a subscription's events from 1, one by one, and drops only the oldest ones.
Subscription SubscribeToEnds(http_t* http);
void EndSubscription(http_t* http, int subscription);
// Asks for the lease again: the lease granted now (`granted`, the one before, where the answer names
// none), or nullopt when the print system did not renew it.
std::optional<std::chrono::seconds> RenewSubscription(http_t* http, int subscription, std::chrono::seconds granted);

// One event the print system kept for a subscription.
struct Event {
    int sequence = 0;
    // "job-completed" (whatever the end), "job-created", "job-progress", "job-state-changed",
    // "printer-deleted", "server-started"
    QByteArray kind;
    int job = 0;
    int jobState = 0;
    int impressions = 0;  // the job's pages printed by then
    QByteArray jobName;
    QString printer;
    QString text;  // the print system's own words ("Job canceled by \"name\".")
    int time = 0;  // when it happened, as the print system's clock says
    // An event of the job followed, rather than of another job given its id.
    bool own = false;

    // What tells one event from another of the same number: a print system started afresh numbers
    // its events again.
    QByteArray Key() const;
};

// The events of the subscription from number `from` on. `gone`: the print system has no such
// subscription (its lease ran out while it could not be renewed, or a print system started
// afresh forgot it); nullopt without it when the print system could not be asked.
std::optional<std::vector<Event>> ReadEvents(http_t* http, int subscription, int from, bool* gone);

// What the print system's record of a job says, while it lists the job.
struct JobRecord {
    bool answered = false;  // the print system could be asked
    bool listed = false;    // it lists a job under the id
    bool unknown = false;   // it answered that it has no such job
    int state = IPP_JSTATE_PENDING;
    QByteArrayList reasons;  // job-state-reasons ("resources-are-not-ready")
    QString message;         // the printer's words about the job
    // What the job is: its uuid, the printer it is on and when it was made, and its name.
    QByteArray uuid;
    QByteArray printerUri;
    int createdAt = 0;
    QByteArray name;
};
JobRecord ReadJobRecord(http_t* http, int job);

// Whether the record is the job's: the same uuid or, where the print system gives none, made for
// the same printer at the same time. A job moved to another printer keeps its uuid.
bool IsTheJob(const PrintSystem::Job& job, const JobRecord& record);
// Whether the event is the making of the job: of its id, name and printer, in the second it was
// made (the print system's clock stamps both, and the second may turn between them).
bool IsMakingOf(const PrintSystem::Job& job, const Event& event);

// A connection of its own to the print system, for a thread that follows a job: it gives up on a
// print system that does not answer within a few seconds, so that the program can always end.
struct Connection {
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* http;
};

}  // namespace kv::print
