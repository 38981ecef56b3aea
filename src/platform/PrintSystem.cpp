#include "platform/PrintSystem.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLocale>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

namespace kv {

namespace {

// Why a connection to the print system's address fails, read where it fails: the client
// library closes its socket before it keeps the error, and tells only "Bad file descriptor" or
// "Host is down". "" when the address answers.
QString ConnectionFailure() {
    const QByteArray server = cupsServer();
    const QByteArray port = QByteArray::number(ippPort());
    http_addrlist_t* addresses = httpAddrGetList(server.constData(), AF_UNSPEC, port.constData());
    if (!addresses) return QStringLiteral("no such host");
    int error = EHOSTUNREACH;
    for (http_addrlist_t* a = addresses; a && error != 0; a = a->next) {
        const int fd = socket(httpAddrFamily(&a->addr), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            error = errno;
            continue;
        }
        if (connect(fd, &a->addr.addr, static_cast<socklen_t>(httpAddrLength(&a->addr))) == 0) {
            error = 0;
        } else if (errno != EINPROGRESS) {
            error = errno;
        } else {
            pollfd p{fd, POLLOUT, 0};
            const int ready = poll(&p, 1, 5000);
            socklen_t length = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        close(fd);
    }
    httpAddrFreeList(addresses);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

QString Unreachable(const QString& libraryText) {
    // The library's own words only when the address answers now (the failure was on the way).
    QString why = ConnectionFailure();
    if (why.isEmpty()) why = libraryText;
    return "The print system could not be reached (" + QString::fromUtf8(cupsServer()) + ": " + why + ").";
}

// The print system's name of a printer: a printer instance ("name/instance") is a set of
// options of the printer itself.
QByteArray QueueName(const QString& printer) {
    return printer.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// What the print system says of one printer: whether it knows it, its state, whether it takes
// jobs and the message it keeps (the reason given when it was stopped or set to refuse jobs).
struct PrinterState {
    bool known = false;
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
};

PrinterState AskPrinter(http_t* http, const QString& printer) {
    const QByteArray name = QueueName(printer);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kWanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    PrinterState answer;
    if (!response) return answer;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        answer.known = true;
        if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            answer.state = ippGetInteger(state, 0);
        if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            answer.accepting = ippGetBoolean(accepting, 0) != 0;
        if (ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            answer.message = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
    }
    ippDelete(response);
    return answer;
}

// Why a stopped printer is stopped: the reason it keeps, else that it is stopped.
QString StoppedWhy(const PrinterState& printer) {
    return printer.message.isEmpty() ? QStringLiteral("The printer is stopped.") : printer.message;
}

// Where the print system is asked about itself and its jobs, rather than about one printer.
constexpr const char* kServerUri = "ipp://localhost/";

// The lease asked for a subscription, so that one a program could not end (it crashed) does not
// outlast it for long. The print system may grant a shorter one: the watch renews at a third of
// the lease granted, so that a renewal or two may fail before it runs out, though not more often
// than every second.
constexpr std::chrono::seconds kLeaseAsked(600);
constexpr std::chrono::seconds kRenewAtMostEvery(1);

ipp_t* RequestTo(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, kServerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

bool Succeeded(ipp_t* response) {
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::optional<std::chrono::seconds> GrantedLease(ipp_t* response) {
    if (ipp_attribute_t* lease = ippFindAttribute(response, "notify-lease-duration", IPP_TAG_INTEGER))
        return std::chrono::seconds(ippGetInteger(lease, 0));
    return std::nullopt;
}

struct Subscription {
    int id = 0;  // 0: refused
    std::chrono::seconds lease = kLeaseAsked;
};

// Asks the print system to keep its word of every job's end and of every queue removed, for the
// caller to fetch (ippget). The subscription is the print system's own rather than the job's or
// its printer's: it ends those with the job or the printer, and the events they kept go with them,
// the end of the job among them. It also keeps the making of every job, which tells when the job's
// events begin, each start of the print system, after which its id may be another job's, and the
// jobs' progress, which carries the printer's words about each job.
Subscription SubscribeToEnds(http_t* http) {
    ipp_t* request = RequestTo(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    static const char* const kEvents[] = {"job-completed", "job-created", "job-progress", "printer-deleted",
                                          "server-started"};
    ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", 5, nullptr, kEvents);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                  static_cast<int>(kLeaseAsked.count()));
    ipp_t* response = cupsDoRequest(http, request, "/");
    Subscription made;
    if (Succeeded(response)) {
        if (ipp_attribute_t* given = ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER))
            made.id = ippGetInteger(given, 0);
        if (const auto lease = GrantedLease(response)) made.lease = *lease;
    }
    ippDelete(response);
    if (made.id > 0 && made.lease == kLeaseAsked) {
        // The print system may grant less than asked without saying so when it makes the
        // subscription; the subscription's own attributes say it.
        ipp_t* ask = RequestTo(IPP_OP_GET_SUBSCRIPTION_ATTRIBUTES);
        ippAddInteger(ask, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", made.id);
        ipp_t* answer = cupsDoRequest(http, ask, "/");
        if (Succeeded(answer))
            if (const auto lease = GrantedLease(answer)) made.lease = *lease;
        ippDelete(answer);
    }
    return made;
}

void EndSubscription(http_t* http, int subscription) {
    ipp_t* request = RequestTo(IPP_OP_CANCEL_SUBSCRIPTION);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippDelete(cupsDoRequest(http, request, "/"));
}

// One event the print system kept for a subscription.
struct Event {
    int sequence = 0;
    // "job-completed" (whatever the end), "job-created", "job-progress", "printer-deleted", "server-started"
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
    QByteArray Key() const {
        return QByteArray::number(sequence) + ' ' + kind + ' ' + QByteArray::number(job) + ' ' +
               QByteArray::number(jobState) + ' ' + QByteArray::number(time) + ' ' + text.toUtf8();
    }
};

// The events of the subscription from number `from` on. `gone`: the print system has no such
// subscription (its lease ran out while it could not be renewed, or a print system started
// afresh forgot it); nullopt without it when the print system could not be asked.
std::optional<std::vector<Event>> ReadEvents(http_t* http, int subscription, int from, bool* gone) {
    ipp_t* request = RequestTo(IPP_OP_GET_NOTIFICATIONS);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscription);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", from);
    ipp_t* response = cupsDoRequest(http, request, "/");
    *gone = response && ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
    if (!Succeeded(response)) {
        ippDelete(response);
        return std::nullopt;
    }
    std::vector<Event> events;
    // Each event is a group of its own; groups of one kind in a row are parted by a nameless
    // attribute of no group.
    ipp_tag_t previousGroup = IPP_TAG_ZERO;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        const ipp_tag_t group = ippGetGroupTag(a);
        const bool inEvent = group == IPP_TAG_EVENT_NOTIFICATION && ippGetName(a);
        if (inEvent && previousGroup != IPP_TAG_EVENT_NOTIFICATION) events.emplace_back();
        previousGroup = inEvent ? group : IPP_TAG_ZERO;
        if (!inEvent) continue;
        Event& event = events.back();
        const QByteArray name = ippGetName(a);
        const bool integer = ippGetValueTag(a) == IPP_TAG_INTEGER;
        if (name == "notify-sequence-number" && integer)
            event.sequence = ippGetInteger(a, 0);
        else if (name == "notify-subscribed-event")
            event.kind = ippGetString(a, 0, nullptr);
        else if (name == "notify-job-id" && integer)
            event.job = ippGetInteger(a, 0);
        else if (name == "job-state" && ippGetValueTag(a) == IPP_TAG_ENUM)
            event.jobState = ippGetInteger(a, 0);
        else if (name == "job-impressions-completed" && integer)
            event.impressions = ippGetInteger(a, 0);
        else if (name == "job-name")
            event.jobName = ippGetString(a, 0, nullptr);
        else if (name == "printer-name")
            event.printer = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (name == "notify-text")
            event.text = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
        else if (name == "printer-up-time" && integer)
            event.time = ippGetInteger(a, 0);
    }
    ippDelete(response);
    return events;
}

// What the print system's record of a job says, while it lists the job.
struct JobRecord {
    bool answered = false;  // the print system could be asked
    bool listed = false;    // it lists a job under the id
    bool unknown = false;   // it answered that it has no such job
    int state = IPP_JSTATE_PENDING;
    QString message;  // the printer's words about the job
    // What the job is: its uuid, the printer it is on and when it was made, and its name.
    QByteArray uuid;
    QByteArray printerUri;
    int createdAt = 0;
    QByteArray name;
};

JobRecord ReadJobRecord(http_t* http, int job) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state",       "job-printer-state-message", "job-uuid",
                                          "job-printer-uri", "time-at-creation",          "job-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 6, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    JobRecord record;
    if (!response) return record;
    record.answered = true;
    record.listed = Succeeded(response);
    record.unknown = ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
    if (record.listed) {
        if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            record.state = ippGetInteger(state, 0);
        if (ipp_attribute_t* m = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            record.message = QString::fromUtf8(ippGetString(m, 0, nullptr)).trimmed();
        if (ipp_attribute_t* uuid = ippFindAttribute(response, "job-uuid", IPP_TAG_URI))
            record.uuid = ippGetString(uuid, 0, nullptr);
        if (ipp_attribute_t* printer = ippFindAttribute(response, "job-printer-uri", IPP_TAG_URI))
            record.printerUri = ippGetString(printer, 0, nullptr);
        if (ipp_attribute_t* created = ippFindAttribute(response, "time-at-creation", IPP_TAG_INTEGER))
            record.createdAt = ippGetInteger(created, 0);
        if (ipp_attribute_t* name = ippFindAttribute(response, "job-name", IPP_TAG_NAME))
            record.name = ippGetString(name, 0, nullptr);
    }
    ippDelete(response);
    return record;
}

// Whether the record is the job's: the same uuid or, where the print system gives none, made for
// the same printer at the same time. A job moved to another printer keeps its uuid.
bool IsTheJob(const PrintSystem::Job& job, const JobRecord& record) {
    if (!job.uuid.isEmpty() && !record.uuid.isEmpty()) return job.uuid == record.uuid;
    return job.createdAt != 0 && job.createdAt == record.createdAt && job.printerUri == record.printerUri;
}

// The queue a printer's address names ("ipp://localhost/printers/name").
QByteArray QueueOfUri(const QByteArray& uri) {
    return QByteArray::fromPercentEncoding(uri.mid(uri.lastIndexOf('/') + 1));
}

// Whether the event is the making of the job: of its id, name and printer, in the second it was
// made (the print system's clock stamps both, and the second may turn between them).
bool IsMakingOf(const PrintSystem::Job& job, const Event& event) {
    return event.kind == "job-created" && event.job == job.id && event.jobName == job.name &&
           event.printer.toUtf8() == QueueOfUri(job.printerUri) && event.time >= job.createdAt &&
           event.time <= job.createdAt + 1;
}

// The print system's words as the end of a sentence of ours: "" or ": words." .
QString TheirWords(QString words) {
    if (words.isEmpty()) return QStringLiteral(".");
    if (!words.endsWith(QLatin1Char('.'))) words += QLatin1Char('.');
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

// A connection of its own to the print system, for a thread that follows a job: it gives up on a
// print system that does not answer within a few seconds, so that the program can always end.
struct Connection {
    Connection() : http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr)) {
        if (http) httpSetTimeout(http, 5.0, nullptr, nullptr);
    }
    ~Connection() {
        if (http) httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* http;
};

}  // namespace

QStringList PrintSystem::PrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString PrintSystem::DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name;
    const QStringList names = PrinterNames();
    return names.isEmpty() ? QString() : names.constFirst();
}

QPageSize::PageSizeId PrintSystem::LocalePaper() {
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QPageSize::PageSizeId PrintSystem::DefaultPaper() {
    const QString name = DefaultPrinterName();
    if (!name.isEmpty()) {
        const QPageSize paper = QPrinterInfo::printerInfo(name).defaultPageSize();
        if (paper.isValid() && paper.id() != QPageSize::Custom) return paper.id();
    }
    return LocalePaper();
}

bool PrintSystem::HasPaper(const QString& printer, const QPageSize& paper) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    const QList<QPageSize> papers = info.supportedPageSizes();
    if (papers.isEmpty()) return true;
    for (const QPageSize& own : papers)
        if (own.isEquivalentTo(paper)) return true;
    if (!info.supportsCustomPageSizes()) return false;
    const QSizeF wanted = paper.size(QPageSize::Point);
    const QSizeF smallest = info.minimumPhysicalPageSize().size(QPageSize::Point);
    const QSizeF largest = info.maximumPhysicalPageSize().size(QPageSize::Point);
    return wanted.width() >= smallest.width() && wanted.height() >= smallest.height() &&
           wanted.width() <= largest.width() && wanted.height() <= largest.height();
}

QString PrintSystem::PrinterPaperName(const QString& printer) {
    const QPageSize paper = QPrinterInfo::printerInfo(printer).defaultPageSize();
    return paper.isValid() ? paper.name() : QString();
}

QString PrintSystem::PrinterRefusal(const QString& printer) {
    const QByteArray name = QueueName(printer);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (dest) {
        cupsFreeDests(1, dest);
        return {};
    }
    // The client library tells a print system it cannot reach as one without the printer.
    const QString failure = ConnectionFailure();
    if (!failure.isEmpty()) return Unreachable(failure);
    return "The print system has no printer named \"" + printer + "\".";
}

QString PrintSystem::PrinterStopped(const QString& printer) {
    const PrinterState asked = AskPrinter(CUPS_HTTP_DEFAULT, printer);
    if (!asked.known || asked.state != IPP_PSTATE_STOPPED) return {};
    return StoppedWhy(asked);
}

QString PrintSystem::JobRefusal(const QString& printer) {
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    const QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    // A print system that is not running or cannot be reached answers nothing of its own.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) return Unreachable(text);
    QString refusal = "The print system refused the job: " + text;
    // A printer set to refuse jobs keeps the reason it was given (cupsreject -r): it is the
    // user's answer to "why".
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        const PrinterState asked = AskPrinter(CUPS_HTTP_DEFAULT, printer);
        if (!asked.accepting && !asked.message.isEmpty()) {
            if (refusal.endsWith(QLatin1Char('.'))) refusal.chop(1);
            refusal += " (" + asked.message + ").";
        }
    }
    return refusal;
}

PrintSystem::Job PrintSystem::SubmitPdf(const QString& printer, const QString& title, const QByteArray& pdf,
                                        const QList<QPair<QByteArray, QByteArray>>& options, QString* refusal) {
    const QByteArray name = QueueName(printer);
    const QByteArray jobName = title.toUtf8();
    // Asked before the job exists, so that the job cannot end before its end is kept.
    const Subscription subscribed = SubscribeToEnds(CUPS_HTTP_DEFAULT);
    cups_option_t* given = nullptr;
    int count = 0;
    for (const auto& [option, value] : options)
        count = cupsAddOption(option.constData(), value.constData(), count, &given);
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobName.constData(), count, given);
    cupsFreeOptions(count, given);
    const auto refused = [&] {
        if (refusal) *refusal = JobRefusal(printer);
        if (refusal && refusal->isEmpty()) *refusal = QStringLiteral("The print system did not take the job.");
        if (subscribed.id > 0) EndSubscription(CUPS_HTTP_DEFAULT, subscribed.id);
        return Job{};
    };
    if (id <= 0) return refused();
    // What the job is, read while it waits for its document and so is surely listed.
    const JobRecord made = ReadJobRecord(CUPS_HTTP_DEFAULT, id);
    const bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), id, jobName.constData(), CUPS_FORMAT_PDF,
                                        1) == HTTP_STATUS_CONTINUE &&
                      cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size())) ==
                          HTTP_STATUS_CONTINUE;
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE || !sent) {
        const Job none = refused();
        // A job that was made and got no document would wait for one.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
        return none;
    }
    Job job;
    job.id = id;
    job.uuid = made.uuid;
    job.printerUri = made.printerUri;
    job.createdAt = made.createdAt;
    job.name = made.name;
    job.subscription = subscribed.id;
    job.lease = subscribed.lease;
    return job;
}

struct PrintSystem::JobWatch::State {
    Job job;
    QString printer;   // as the program named it (a printer instance: "name/instance")
    QByteArray queue;  // the queue the job is on, or ended on
    // The last event read, to tell that the next ones follow it: a print system started afresh
    // numbers its events again and keeps none from before.
    int lastEvent = 0;
    QByteArray lastEventKey;
    // Whether the events of the job's id, from the last one read on, are the job's: from its making
    // on while they are read without a break, or once its own record is seen after a break. After a
    // break the id may be another job's (a print system started afresh without the job gives its id
    // to the next job made), and that job's making may be gone from the events kept by the time they
    // are read: an event of the id alone never tells whose it is.
    bool tied = false;
    // The words of the job's progress as the print system sent them, in order, pages printed aside:
    // the notes of the printer and of the job's programs, and their errors, which its events do not
    // tell apart. Its record of the job tells them apart in part: it shows each note in turn until an
    // error comes, then keeps the first error whatever comes after (or, where the print system learned
    // that a program of the job failed before it read that program's words, its own note that it
    // failed). The first `notes` of them are known to be notes; `error` is the first error once it is
    // known; `shown` is the word the record showed when last seen, the latest heard then.
    std::vector<QString> words;
    std::size_t notes = 0;
    std::optional<QString> error;
    std::optional<std::size_t> shown;
    int impressions = 0;
    std::optional<std::chrono::steady_clock::time_point> renewed;

    std::optional<std::vector<Event>> NewEvents(http_t* http, bool* gone, bool* untied, std::size_t* latestRun);
    // Whether the print system has kept no event since the last one read.
    bool NoEventsSince(http_t* http) const {
        bool gone = false;
        const std::optional<std::vector<Event>> later = ReadEvents(http, job.subscription, lastEvent + 1, &gone);
        return later && later->empty();
    }
    void RenewWhenDue(http_t* http);

    JobEnd Told(JobEnd::Outcome outcome, const QString& failure = {}) const {
        // The printer named as the program named it, unless the job was moved to another.
        const QString name = queue == QueueName(printer) ? printer : QString::fromUtf8(queue);
        return {outcome, failure, name};
    }
    void MovedTo(const QByteArray& to) {
        if (!to.isEmpty()) queue = to;
    }
    // Progress of the job: a page printed, or words about the job.
    void Heard(const Event& progress) {
        if (progress.impressions > impressions)
            impressions = progress.impressions;
        else if (!progress.text.isEmpty())
            words.push_back(progress.text);
    }
    bool Unsorted() const { return !error && notes < words.size(); }
    // What the record shows, read after every word the print system had sent by then was heard.
    void Saw(const QString& message) {
        // The word it showed and shows no more was a note: it would keep showing an error.
        if (shown && message != words[*shown]) notes = std::max(notes, *shown + 1);
        shown.reset();
        // Nothing shown: the job met no error in this run of it (or a new run began), so every word
        // heard was a note.
        if (message.isEmpty()) {
            notes = words.size();
            error.reset();
            return;
        }
        // The print system's note that a program of the job failed tells nothing of the words heard
        // since the record was last seen: the program's own words may come after it.
        if (IsProgramFailedNote(message) || error) return;
        // A note shows only while it is the latest word: a word the record shows that is not the
        // latest heard, or that came with later words and so brought no event of its own, is the first
        // error, and every word before it a note.
        std::optional<std::size_t> at;
        for (std::size_t i = words.size(); i > notes && !at; --i)
            if (words[i - 1] == message) at = i - 1;
        if (!at || *at + 1 < words.size()) {
            error = message;
            if (at) notes = *at;
            return;
        }
        // The latest word, a note or the error: every word before it was a note.
        shown = at;
        notes = *at;
    }
    // The words heard that may be the job's first error: those not known to be notes, each once.
    QStringList Candidates() const {
        QStringList candidates;
        for (std::size_t i = notes; i < words.size(); ++i)
            if (!candidates.contains(words[i])) candidates << words[i];
        return candidates;
    }
    // The job's first error as the print system sent its words, where they are known: the one the
    // record of a job it no longer works on keeps (the print system clears it of notes then), else the
    // error told apart from the notes heard, else the one word heard that is not known to be a note;
    // where several may be, all of them, said to be such. None where no word of the job may be its
    // error.
    std::optional<QString> ErrorWords(const JobRecord& record) const {
        if (record.listed && record.state != IPP_JSTATE_PROCESSING && !record.message.isEmpty() &&
            !IsProgramFailedNote(record.message))
            return record.message;
        if (error) return *error;
        const QStringList candidates = Candidates();
        if (candidates.size() == 1) return candidates.first();
        if (candidates.isEmpty()) return std::nullopt;
        return "the print system's words about the job, none marked as the error: \"" +
               candidates.join(QStringLiteral("\", \"")) + "\"";
    }
    // Why the job failed or stopped: its error's words, else the print system's note that a program of
    // the job failed, else the notice (which points to the print system's log).
    QString FailureWords(const JobRecord& record, const QString& notice) const {
        if (const std::optional<QString> words = ErrorWords(record)) return *words;
        return record.listed && IsProgramFailedNote(record.message) ? record.message : notice;
    }
    // Why the job waits on its stopped printer: the error the job met there, else the reason the
    // printer keeps (a failing device's words, or the one given when it was stopped).
    QString WaitingWords(const JobRecord& record, const PrinterState& printer) const {
        if (const std::optional<QString> words = ErrorWords(record)) return *words;
        return StoppedWhy(printer);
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

// The events not read before, each of the job's own marked so; nullopt when they could not be
// read, `gone` when the subscription is no more. `untied`: the events of the job's id are no longer
// known to be the job's since some of these (they do not follow on the events read before, or, read
// first, do not hold the job's making before any start of the print system, or the print system
// started again among them), from
// `latestRun` on (an index) they are of the run of the print system that was last started.
std::optional<std::vector<Event>> PrintSystem::JobWatch::State::NewEvents(http_t* http, bool* gone, bool* untied,
                                                                          std::size_t* latestRun) {
    const int from = lastEvent > 0 ? lastEvent : 1;
    std::optional<std::vector<Event>> events = ReadEvents(http, job.subscription, from, gone);
    if (!events) return events;
    bool unbroken = false;
    std::optional<std::size_t> making;
    if (lastEvent > 0) {
        // The last event read comes first again when the next ones follow it.
        unbroken = !events->empty() && events->front().Key() == lastEventKey;
        if (unbroken) {
            events->erase(events->begin());
        } else if (from > 1) {
            events = ReadEvents(http, job.subscription, 1, gone);
            if (!events) return events;
        }
    } else {
        // The subscription was made before the job: the job's making is among the first events, and
        // the events of its id are its own from then on. Only before any start of the print system: a
        // print system started afresh without the job gives its id to the next job made, which may have
        // its name and printer and be made in the same second; a making after a start is never taken
        // for the job's.
        const auto started =
            std::find_if(events->begin(), events->end(), [](const Event& e) { return e.kind == "server-started"; });
        const auto made = std::find_if(events->begin(), started, [this](const Event& e) { return IsMakingOf(job, e); });
        unbroken = made != started;
        if (unbroken) making = static_cast<std::size_t>(made - events->begin());
    }
    // Broken off: the print system started afresh, or dropped events before they were read. A making
    // under the id among the events kept now is not the job's (its own was read before), and the
    // making of another job given the id may be gone from them: no event ties the id to the job.
    *untied = !unbroken;
    if (!unbroken) tied = false;
    *latestRun = 0;
    for (std::size_t i = 0; i < events->size(); ++i) {
        Event& e = (*events)[i];
        if (making == i) tied = true;
        // A print system started again may have lost the job and given its id to the next job made.
        if (e.kind == "server-started") {
            tied = false;
            *untied = true;
            *latestRun = i + 1;
        }
        if (e.job == job.id) e.own = tied;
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
    ipp_t* request = RequestTo(IPP_OP_RENEW_SUBSCRIPTION);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", job.subscription);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-lease-duration",
                  static_cast<int>(kLeaseAsked.count()));
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (Succeeded(response)) {
        renewed = now;
        // Each renewal may grant another lease.
        if (const auto lease = GrantedLease(response)) job.lease = *lease;
    }
    ippDelete(response);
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
    bool untied = false;
    std::size_t latestRun = 0;
    if (s.job.subscription > 0) {
        bool gone = false;
        std::optional<std::vector<Event>> read = s.NewEvents(connection.http, &gone, &untied, &latestRun);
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
    if (untied) {
        record = ReadJobRecord(connection.http, s.job.id);
        if (!record.answered) return std::nullopt;
    }
    // Another job under the id: the print system started afresh without the job, and gave its id
    // to a job made since. The job is nowhere to be found.
    if (record.listed && !IsTheJob(s.job, record)) return s.Told(Outcome::Untold);
    if (record.listed) {
        s.MovedTo(QueueOfUri(record.printerUri));
        // The job is in this run of the print system: no other job has its id here.
        if (!s.tied) {
            s.tied = true;
            for (std::size_t i = latestRun; i < events.size(); ++i)
                if (events[i].job == s.job.id) events[i].own = true;
        }
    }
    for (const Event& e : events)
        if (e.own && e.kind == "job-progress") s.Heard(e);
    // What the record shows of the words heard, read after them (the one read first may be older),
    // where the print system sent no word since they were read: a word it sent meanwhile may be the
    // one the record shows. The later record stands for the first only where the job is still in the
    // state the first showed: one that has ended since may have ended after the events were read, and
    // its end is told from the events that hold it, at the next look.
    if (record.listed && s.Unsorted()) {
        JobRecord after = untied ? record : ReadJobRecord(connection.http, s.job.id);
        if (after.listed && IsTheJob(s.job, after)) {
            if (s.job.subscription <= 0 || s.NoEventsSince(connection.http)) s.Saw(after.message);
            if (after.state == record.state) record = std::move(after);
        }
    }
    const auto end = std::find_if(events.begin(), events.end(), [](const Event& e) {
        return e.own && e.kind == "job-completed" && e.jobState >= IPP_JSTATE_CANCELED;
    });
    if (end != events.end()) {
        s.MovedTo(end->printer.toUtf8());
        if (end->jobState == IPP_JSTATE_COMPLETED) return s.Told(Outcome::Printed);
        if (end->jobState == IPP_JSTATE_ABORTED)
            return s.Told(Outcome::NotPrinted, FailedWhy(s.FailureWords(record, end->text)));
        // Removing a queue cancels its jobs one by one and then tells that the queue is gone.
        for (auto next = end + 1; next != events.end(); ++next) {
            if (next->kind == "printer-deleted" && next->printer.toUtf8() == s.queue)
                return s.Told(Outcome::NotPrinted,
                              QStringLiteral("The printer was removed from the print system, and the job with it."));
            if (next->kind != "job-completed" || next->jobState != IPP_JSTATE_CANCELED || next->printer != end->printer)
                break;
        }
        return s.Told(Outcome::NotPrinted, CancelledWhy(end->text));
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
            case IPP_JSTATE_PENDING: {
                // Waiting on a printer that stopped: its device failed on the job (the print system
                // then stops the printer and puts the job back), or someone stopped it.
                const PrinterState printer = AskPrinter(connection.http, QString::fromUtf8(s.queue));
                if (printer.known && printer.state == IPP_PSTATE_STOPPED)
                    return s.Told(Outcome::Waiting, s.WaitingWords(record, printer));
                return s.Told(Outcome::Open);
            }
            default:  // held or being printed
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
    // The stop or wait told last, until the job goes on: a stop is told once, a wait on a stopped
    // printer once for each reason the printer gives (the one the user was told of as the job was
    // sent not again).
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
            const bool halted = now->outcome == Outcome::Stopped || now->outcome == Outcome::Waiting;
            const bool toldAlready = halt && halt->outcome == now->outcome &&
                                     (now->outcome == Outcome::Stopped || halt->failure == now->failure);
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
