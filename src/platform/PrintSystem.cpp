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

PrinterState AskPrinter(const QString& printer) {
    const QByteArray name = QueueName(printer);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kWanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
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

// Where the print system is asked about itself and its jobs, rather than about one printer.
constexpr const char* kServerUri = "ipp://localhost/";

// A subscription lives this long unless renewed, so that one a program could not end (it crashed)
// does not outlast it for long; the watch renews it well within that time.
constexpr int kLeaseSeconds = 600;
constexpr std::chrono::seconds kRenewEvery(120);

ipp_t* RequestTo(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, kServerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

bool Succeeded(ipp_t* response) {
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Asks the print system to keep its word of every job's end and of every queue removed, for the
// caller to fetch (ippget); the subscription's id, 0 when it refused. The subscription is the
// print system's own rather than the job's or its printer's: it ends those with the job or the
// printer, and the events they kept go with them, the end of the job among them.
int SubscribeToEnds(http_t* http) {
    ipp_t* request = RequestTo(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    static const char* const kEvents[] = {"job-completed", "printer-deleted"};
    ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", 2, nullptr, kEvents);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", kLeaseSeconds);
    ipp_t* response = cupsDoRequest(http, request, "/");
    int id = 0;
    if (Succeeded(response))
        if (ipp_attribute_t* given = ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER))
            id = ippGetInteger(given, 0);
    ippDelete(response);
    return id;
}

void EndSubscription(http_t* http, int subscription) {
    ipp_t* request = RequestTo(IPP_OP_CANCEL_SUBSCRIPTION);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippDelete(cupsDoRequest(http, request, "/"));
}

void RenewSubscription(http_t* http, int subscription) {
    ipp_t* request = RequestTo(IPP_OP_RENEW_SUBSCRIPTION);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-lease-duration", kLeaseSeconds);
    ippDelete(cupsDoRequest(http, request, "/"));
}

// One event the print system kept for a subscription.
struct Event {
    int sequence = 0;
    QByteArray kind;  // "job-completed" (whatever the end), "printer-deleted"
    int job = 0;
    int jobState = 0;
    QString printer;
    QString text;  // the print system's own words ("Job canceled by \"name\".")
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
        if (name == "notify-sequence-number" && ippGetValueTag(a) == IPP_TAG_INTEGER)
            event.sequence = ippGetInteger(a, 0);
        else if (name == "notify-subscribed-event")
            event.kind = ippGetString(a, 0, nullptr);
        else if (name == "notify-job-id" && ippGetValueTag(a) == IPP_TAG_INTEGER)
            event.job = ippGetInteger(a, 0);
        else if (name == "job-state" && ippGetValueTag(a) == IPP_TAG_ENUM)
            event.jobState = ippGetInteger(a, 0);
        else if (name == "printer-name")
            event.printer = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (name == "notify-text")
            event.text = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(response);
    return events;
}

// What the print system's record of a job says, while it lists the job.
struct JobRecord {
    bool answered = false;  // the print system could be asked
    bool listed = false;    // it lists the job
    bool unknown = false;   // it answered that it has no such job
    int state = IPP_JSTATE_PENDING;
    QString message;  // the printer's words about the job
};

JobRecord ReadJobRecord(http_t* http, int job) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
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
    }
    ippDelete(response);
    return record;
}

// The print system's words as the end of a sentence of ours: "" or ": words." .
QString TheirWords(QString words) {
    if (words.isEmpty()) return QStringLiteral(".");
    if (!words.endsWith(QLatin1Char('.'))) words += QLatin1Char('.');
    return ": " + words;
}

PrintSystem::JobEnd Ended(PrintSystem::JobEnd::Outcome outcome) {
    return {outcome, {}};
}

PrintSystem::JobEnd NotPrinted(const QString& why) {
    return {PrintSystem::JobEnd::Outcome::NotPrinted, why};
}

PrintSystem::JobEnd Cancelled(const QString& words) {
    return NotPrinted("The job was cancelled in the print system" + TheirWords(words));
}

PrintSystem::JobEnd Failed(const QString& words) {
    return NotPrinted("The print system could not print the job" + TheirWords(words));
}

PrintSystem::JobEnd QueueRemoved() {
    return NotPrinted(QStringLiteral("The printer was removed from the print system, and the job with it."));
}

// How a job ended as its record says; Open while it has not.
PrintSystem::JobEnd EndOfRecord(const JobRecord& record) {
    switch (record.state) {
        case IPP_JSTATE_COMPLETED:
            return Ended(PrintSystem::JobEnd::Outcome::Printed);
        case IPP_JSTATE_CANCELED:
            return Cancelled({});
        case IPP_JSTATE_STOPPED:
        case IPP_JSTATE_ABORTED:
            return Failed(record.message);
        default:  // waiting, held or being printed
            return {};
    }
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
    const PrinterState asked = AskPrinter(printer);
    if (!asked.known || asked.state != IPP_PSTATE_STOPPED) return {};
    return asked.message.isEmpty() ? QStringLiteral("The printer is stopped.") : asked.message;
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
        const PrinterState asked = AskPrinter(printer);
        if (!asked.accepting && !asked.message.isEmpty()) {
            if (refusal.endsWith(QLatin1Char('.'))) refusal.chop(1);
            refusal += " (" + asked.message + ").";
        }
    }
    return refusal;
}

int PrintSystem::SubmitPdf(const QString& printer, const QString& title, const QByteArray& pdf,
                           const QList<QPair<QByteArray, QByteArray>>& options, QString* refusal, int* subscription) {
    const QByteArray name = QueueName(printer);
    const QByteArray jobName = title.toUtf8();
    if (subscription) *subscription = 0;
    // Asked before the job exists, so that the job cannot end before its end is kept.
    const int subscribed = subscription ? SubscribeToEnds(CUPS_HTTP_DEFAULT) : 0;
    cups_option_t* given = nullptr;
    int count = 0;
    for (const auto& [option, value] : options)
        count = cupsAddOption(option.constData(), value.constData(), count, &given);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobName.constData(), count, given);
    cupsFreeOptions(count, given);
    const auto refused = [&] {
        if (refusal) *refusal = JobRefusal(printer);
        if (refusal && refusal->isEmpty()) *refusal = QStringLiteral("The print system did not take the job.");
        if (subscribed > 0) EndSubscription(CUPS_HTTP_DEFAULT, subscribed);
        return 0;
    };
    if (job <= 0) return refused();
    const bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobName.constData(), CUPS_FORMAT_PDF,
                                        1) == HTTP_STATUS_CONTINUE &&
                      cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size())) ==
                          HTTP_STATUS_CONTINUE;
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE || !sent) {
        const int zero = refused();
        // A job that was made and got no document would wait for one.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return zero;
    }
    if (subscription) *subscription = subscribed;
    return job;
}

PrintSystem::JobWatch::JobWatch(int job, QString printer, int subscription)
    : job_(job),
      printer_(std::move(printer)),
      subscription_(subscription),
      renewed_(std::chrono::steady_clock::now()) {}

PrintSystem::JobWatch::~JobWatch() {
    Close();
}

void PrintSystem::JobWatch::Close() {
    if (subscription_ <= 0) return;
    const Connection connection;
    if (connection.http) EndSubscription(connection.http, subscription_);
    subscription_ = 0;
}

PrintSystem::JobEnd PrintSystem::JobWatch::Ask() {
    const Connection connection;
    if (!connection.http) return {};
    // The record first, the events after: a job the record no longer shows has ended by then, so
    // its end is among the events unless the print system did not keep it.
    const JobRecord record = ReadJobRecord(connection.http, job_);
    if (!record.answered) return {};
    if (subscription_ > 0) {
        bool gone = false;
        const std::optional<std::vector<Event>> events = ReadEvents(connection.http, subscription_, nextEvent_, &gone);
        if (gone) {
            // The record alone tells from now on.
            subscription_ = 0;
        } else if (!events) {
            return {};
        } else {
            for (const Event& event : *events) nextEvent_ = std::max(nextEvent_, event.sequence + 1);
            const QByteArray queue = QueueName(printer_);
            const auto end = std::find_if(events->begin(), events->end(), [this](const Event& e) {
                return e.kind == "job-completed" && e.job == job_ && e.jobState >= IPP_JSTATE_CANCELED;
            });
            if (end != events->end()) {
                if (end->jobState == IPP_JSTATE_COMPLETED) return Ended(JobEnd::Outcome::Printed);
                if (end->jobState == IPP_JSTATE_ABORTED) {
                    // The printer's words about the job, where the print system still lists it, say
                    // more than the notice that it was aborted.
                    const JobRecord now = ReadJobRecord(connection.http, job_);
                    return Failed(now.listed && !now.message.isEmpty() ? now.message : end->text);
                }
                // Removing a queue cancels its jobs one by one and then tells that the queue is gone.
                for (auto next = end + 1; next != events->end(); ++next) {
                    if (next->kind == "printer-deleted" && next->printer.toUtf8() == queue) return QueueRemoved();
                    if (next->kind != "job-completed" || next->jobState != IPP_JSTATE_CANCELED ||
                        next->printer != end->printer)
                        break;
                }
                return Cancelled(end->text);
            }
            if (std::chrono::steady_clock::now() - renewed_ >= kRenewEvery) {
                RenewSubscription(connection.http, subscription_);
                renewed_ = std::chrono::steady_clock::now();
            }
        }
    }
    if (record.listed) return EndOfRecord(record);
    // Neither listed nor told: the print system kept no word of how it ended.
    if (record.unknown) return Ended(JobEnd::Outcome::Untold);
    return {};
}

struct PrintJobs::Follower {
    int job = 0;
    int subscription = 0;
    QString printer;
    std::function<void(const PrintSystem::JobEnd&)> ended;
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

void PrintJobs::Follow(int job, int subscription, const QString& printer,
                       std::function<void(const PrintSystem::JobEnd& end)> ended) {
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
    follower.subscription = subscription;
    follower.printer = printer;
    follower.ended = std::move(ended);
    follower.thread = std::thread([this, &follower] { Run(follower); });
}

int PrintJobs::Following() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(followers_.begin(), followers_.end(), [](const Follower& f) { return !f.done; }));
}

void PrintJobs::Run(Follower& follower) {
    PrintSystem::JobWatch watch(follower.job, follower.printer, follower.subscription);
    // Asked often while a failing filter would fail the job, then now and then.
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        const PrintSystem::JobEnd end = watch.Ask();
        std::unique_lock lock(mutex_);
        if (stopping_) break;
        if (end.Ended()) {
            QMetaObject::invokeMethod(
                receiver_.get(), [ended = follower.ended, end] { ended(end); }, Qt::QueuedConnection);
            break;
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
