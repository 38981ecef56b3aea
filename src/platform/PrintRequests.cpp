/*
 * Wraps the print system's IPP requests. Each function builds an ipp_t request, sends it with
 * cupsDoRequest on the caller's http_t, copies the attributes it wants into a plain struct and
 * deletes the response. Server-wide requests start from RequestTo, which names the server URI and
 * the user; printer and job queries name their own URIs. A subscription is made by
 * SubscribeToEnds, renewed by RenewSubscription, read from a sequence number on by ReadEvents and
 * ended by EndSubscription. ConnectionFailure opens its own sockets to find why the server is
 * unreachable, and Connection owns one http_t with five-second limits.
 */
#include "platform/PrintRequests.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace kv::print {

// Tries each of the server's addresses with a non-blocking connect and keeps only the errno of the
// last address tried. An empty result means some address accepted a connection.
QString ConnectionFailure() {
    const QByteArray server = cupsServer();
    const QByteArray port = QByteArray::number(ippPort());
    http_addrlist_t* addresses = httpAddrGetList(server.constData(), AF_UNSPEC, port.constData());
    if (!addresses) return QStringLiteral("no such host");
    int error = EHOSTUNREACH;
    // The loop stops once error is 0, so earlier failures are forgotten. For example, an IPv6
    // address refusing and an IPv4 address then connecting gives "".
    for (http_addrlist_t* a = addresses; a && error != 0; a = a->next) {
        // Non-blocking, so connect returns at once and poll below bounds the wait to 5000 ms per
        // address.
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
            // A connect in progress makes the socket writable when it ends either way, so SO_ERROR
            // is read to learn the outcome.
            pollfd p{fd, POLLOUT, 0};
            const int ready = poll(&p, 1, 5000);
            // getsockopt writes straight into error, so a 0 read there means the connection was
            // made and ends the loop.
            socklen_t length = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
        // Each probe socket is closed whether it connected or not; only the error outlives it.
        close(fd);
    }
    httpAddrFreeList(addresses);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

QString Unreachable(const QString& libraryText) {
    // The library's own words only when the address answers now (the failure was on the way).
    QString why = ConnectionFailure();
    if (why.isEmpty()) why = libraryText;
    // Reads as, for example, "The print system could not be reached (localhost: Connection
    // refused)."
    return "The print system could not be reached (" + QString::fromUtf8(cupsServer()) + ": " + why + ").";
}

QByteArray QueueName(const QString& printer) {
    // Section 0 up to the first '/': "office/duplex" gives "office", and a name without '/' is
    // returned whole.
    return printer.section(QLatin1Char('/'), 0, 0).toUtf8();
}

// The queue a printer's address names ("ipp://localhost/printers/name").
QByteArray QueueOfUri(const QByteArray& uri) {
    return QByteArray::fromPercentEncoding(uri.mid(uri.lastIndexOf('/') + 1));
}

PrinterState AskPrinter(http_t* http, const QString& printer) {
    const QByteArray name = QueueName(printer);
    char uri[HTTP_MAX_URI];
    // HTTP_URI_CODING_ALL percent-encodes the queue name in the path.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kWanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    PrinterState answer;
    // No response leaves known false, with the defaults of idle and accepting.
    if (!response) return answer;
    // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones; an error such as
    // not-found leaves known false.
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

QString StoppedWhy(const PrinterState& printer) {
    return printer.message.isEmpty() ? QStringLiteral("The printer is stopped.") : printer.message;
}

namespace {

// Where the print system is asked about itself and its jobs, rather than about one printer.
constexpr const char* kServerUri = "ipp://localhost/";

// Builds a request addressed to the server as a whole, on behalf of the current CUPS user.
ipp_t* RequestTo(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, kServerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// A null response, from a request that never got an answer, counts as failure.
bool Succeeded(ipp_t* response) {
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// nullopt when the answer has no integer-tagged lease duration.
std::optional<std::chrono::seconds> GrantedLease(ipp_t* response) {
    if (ipp_attribute_t* lease = ippFindAttribute(response, "notify-lease-duration", IPP_TAG_INTEGER))
        return std::chrono::seconds(ippGetInteger(lease, 0));
    return std::nullopt;
}

}  // namespace

Subscription SubscribeToEnds(http_t* http) {
    ipp_t* request = RequestTo(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    static const char* const kEvents[] = {"job-completed",     "job-created",     "job-progress",
                                          "job-state-changed", "printer-deleted", "server-started"};
    // The count comes from the array, so adding an event name needs no other change.
    ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", static_cast<int>(std::size(kEvents)),
                  nullptr, kEvents);
    ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                  static_cast<int>(kLeaseAsked.count()));
    ipp_t* response = cupsDoRequest(http, request, "/");
    Subscription made;
    if (Succeeded(response)) {
        if (ipp_attribute_t* given = ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER))
            made.id = ippGetInteger(given, 0);
        // The lease stays kLeaseAsked unless the answer names one.
        if (const auto lease = GrantedLease(response)) made.lease = *lease;
    }
    ippDelete(response);
    // Asks again only for a subscription that was made and whose lease still reads as asked,
    // whether the answer named it or named none. A refused subscription (id 0) skips this.
    if (made.id > 0 && made.lease == kLeaseAsked) {
        // The print system may grant less than asked without saying so when it makes the
        // subscription; the subscription's own attributes say it.
        ipp_t* ask = RequestTo(IPP_OP_GET_SUBSCRIPTION_ATTRIBUTES);
        ippAddInteger(ask, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", made.id);
        // If this query fails, the lease from the creation answer stands.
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
    // The answer is deleted unread; the caller gets no outcome.
    ippDelete(cupsDoRequest(http, request, "/"));
}

std::optional<std::chrono::seconds> RenewSubscription(http_t* http, int subscription, std::chrono::seconds granted) {
    ipp_t* request = RequestTo(IPP_OP_RENEW_SUBSCRIPTION);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscription);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-lease-duration",
                  static_cast<int>(kLeaseAsked.count()));
    ipp_t* response = cupsDoRequest(http, request, "/");
    std::optional<std::chrono::seconds> renewed;
    // Each renewal may grant another lease.
    if (Succeeded(response)) renewed = GrantedLease(response).value_or(granted);
    ippDelete(response);
    return renewed;
}

// Fields are joined by spaces, e.g. sequence 3, kind job-completed, job 12, state 5, time 500 and
// text "Done" give "3 job-completed 12 5 500 Done".
QByteArray Event::Key() const {
    return QByteArray::number(sequence) + ' ' + kind + ' ' + QByteArray::number(job) + ' ' +
           QByteArray::number(jobState) + ' ' + QByteArray::number(time) + ' ' + text.toUtf8();
}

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
        // A new Event starts whenever a named event attribute follows anything else. The nameless
        // separator resets previousGroup, so two event groups in a row still give two events.
        if (inEvent && previousGroup != IPP_TAG_EVENT_NOTIFICATION) events.emplace_back();
        previousGroup = inEvent ? group : IPP_TAG_ZERO;
        if (!inEvent) continue;
        Event& event = events.back();
        const QByteArray name = ippGetName(a);
        const bool integer = ippGetValueTag(a) == IPP_TAG_INTEGER;
        // Integer and enum fields are read only with the expected value tag; otherwise the field
        // keeps its default of 0.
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

// Addresses the job by its /jobs/<id> URI rather than by printer, so it finds the job wherever it
// is queued.
JobRecord ReadJobRecord(http_t* http, int job) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state", "job-state-reasons", "job-printer-state-message",
                                          "job-uuid",  "job-printer-uri",   "time-at-creation",
                                          "job-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kWanted)), nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    JobRecord record;
    // No response at all leaves answered false and every other field at its default.
    if (!response) return record;
    record.answered = true;
    record.listed = Succeeded(response);
    // Any other error status leaves both listed and unknown false while answered is true.
    record.unknown = ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
    if (record.listed) {
        if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            record.state = ippGetInteger(state, 0);
        if (ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(reasons); ++i) record.reasons << ippGetString(reasons, i, nullptr);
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

// A uuid on both sides decides alone. Otherwise a createdAt of 0 never matches, so a record
// without a creation time is not taken for the job.
bool IsTheJob(const PrintSystem::Job& job, const JobRecord& record) {
    if (!job.uuid.isEmpty() && !record.uuid.isEmpty()) return job.uuid == record.uuid;
    return job.createdAt != 0 && job.createdAt == record.createdAt && job.printerUri == record.printerUri;
}

// The time window is two seconds wide: a job made at 1000 matches events stamped 1000 or 1001. The
// printer is compared by queue name decoded from the job's URI.
bool IsMakingOf(const PrintSystem::Job& job, const Event& event) {
    return event.kind == "job-created" && event.job == job.id && event.jobName == job.name &&
           event.printer.toUtf8() == QueueOfUri(job.printerUri) && event.time >= job.createdAt &&
           event.time <= job.createdAt + 1;
}

// httpConnect2 blocks for at most 5000 ms. It yields null when no connection is made, and every
// user of http must check for that.
Connection::Connection()
    : http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr)) {
    // Bounds each later wait on the connection to 5 seconds.
    if (http) httpSetTimeout(http, 5.0, nullptr, nullptr);
}

Connection::~Connection() {
    // The destructor alone closes the connection; copying is deleted so that only one object owns
    // it.
    if (http) httpClose(http);
}

}  // namespace kv::print
