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

// What the print system says of one printer: whether it knows it (`missing` when it answered
// that it has no such printer), its state, whether it takes jobs and the message it keeps (the
// reason given when it was stopped or set to refuse jobs).
struct PrinterState {
    bool known = false;
    bool missing = false;
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    QString message;
};

PrinterState AskPrinter(const QString& printer, http_t* http = CUPS_HTTP_DEFAULT) {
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
    answer.missing = ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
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

// Whether the print system keeps the history of its jobs: it lists a job that has ended, anyone's.
// One that lists none either keeps no history or has not ended a job yet; nullopt when it could
// not be asked.
std::optional<bool> KeepsJobHistory(http_t* http) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "completed");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (!response) return std::nullopt;
    std::optional<bool> keeps;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE)
        keeps = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) != nullptr;
    ippDelete(response);
    return keeps;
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
                           const QList<QPair<QByteArray, QByteArray>>& options, QString* refusal) {
    const QByteArray name = QueueName(printer);
    const QByteArray jobName = title.toUtf8();
    cups_option_t* given = nullptr;
    int count = 0;
    for (const auto& [option, value] : options)
        count = cupsAddOption(option.constData(), value.constData(), count, &given);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobName.constData(), count, given);
    cupsFreeOptions(count, given);
    const auto refused = [&] {
        if (refusal) *refusal = JobRefusal(printer);
        if (refusal && refusal->isEmpty()) *refusal = QStringLiteral("The print system did not take the job.");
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
    return job;
}

PrintSystem::JobEnd PrintSystem::AskJob(int job, const QString& printer) {
    const Connection connection;
    if (!connection.http) return {};
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-state", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(connection.http, request, "/");
    if (!response) return {};
    JobEnd end;
    const ipp_status_t status = ippGetStatusCode(response);
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        // Removing a queue purges its jobs ("Job purged by user."), as a purge by anyone does:
        // they leave no word of how they ended.
        const PrinterState queue = AskPrinter(printer, connection.http);
        if (queue.missing) {
            end = {true, QStringLiteral("The printer was removed from the print system, and the job with it.")};
        } else if (queue.known) {
            const std::optional<bool> history = KeepsJobHistory(connection.http);
            if (history == true)
                end = {true, QStringLiteral("The job was deleted from the print system before it was printed.")};
            else if (history == false)
                end = {true, {}, true};
        }
    } else if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        QString message;
        if (ipp_attribute_t* m = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            message = QString::fromUtf8(ippGetString(m, 0, nullptr)).trimmed();
        switch (state ? ippGetInteger(state, 0) : IPP_JSTATE_PENDING) {
            case IPP_JSTATE_COMPLETED:
                end.ended = true;
                break;
            case IPP_JSTATE_CANCELED:
                end = {true, QStringLiteral("The job was cancelled in the print system.")};
                break;
            case IPP_JSTATE_STOPPED:
            case IPP_JSTATE_ABORTED:
                if (message.isEmpty()) {
                    end = {true, QStringLiteral("The print system could not print the job.")};
                } else {
                    if (!message.endsWith(QLatin1Char('.'))) message += QLatin1Char('.');
                    end = {true, "The print system could not print the job: " + message};
                }
                break;
            default:  // waiting, held or being printed
                break;
        }
    }
    ippDelete(response);
    return end;
}

struct PrintJobs::Follower {
    int job = 0;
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

void PrintJobs::Follow(int job, const QString& printer, std::function<void(const PrintSystem::JobEnd& end)> ended) {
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
    follower.ended = std::move(ended);
    follower.thread = std::thread([this, &follower] { Run(follower); });
}

int PrintJobs::Following() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(followers_.begin(), followers_.end(), [](const Follower& f) { return !f.done; }));
}

void PrintJobs::Run(Follower& follower) {
    // Asked often while a failing filter would fail the job, then now and then.
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        const PrintSystem::JobEnd end = PrintSystem::AskJob(follower.job, follower.printer);
        std::unique_lock lock(mutex_);
        if (stopping_) break;
        if (end.ended) {
            QMetaObject::invokeMethod(
                receiver_.get(), [ended = follower.ended, end] { ended(end); }, Qt::QueuedConnection);
            break;
        }
        const auto pause = std::chrono::steady_clock::now() - started < std::chrono::seconds(10)
                               ? std::chrono::milliseconds(200)
                               : std::chrono::milliseconds(1000);
        if (wake_.wait_for(lock, pause, [this] { return stopping_; })) break;
    }
    const std::lock_guard lock(mutex_);
    follower.done = true;
}

}  // namespace kv
