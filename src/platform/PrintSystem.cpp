#include "platform/PrintSystem.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocale>
#include <QPrinterInfo>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>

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

// This user's jobs on the printer, as the print system keeps them (its finished ones too).
struct JobList {
    explicit JobList(const QString& printer)
        : count(cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, QueueName(printer).constData(), 1, CUPS_WHICHJOBS_ALL)) {}
    ~JobList() { cupsFreeJobs(count, jobs); }
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;
    cups_job_t* jobs = nullptr;
    int count = 0;
};

// What the print system says of a job that went wrong (a filter's or the printer's words).
QString JobMessage(int id) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    if (response) {
        if (ipp_attribute_t* m = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            message = QString::fromUtf8(ippGetString(m, 0, nullptr)).trimmed();
        ippDelete(response);
    }
    return message;
}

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

int PrintSystem::NewestJob(const QString& printer) {
    const JobList list(printer);
    int newest = 0;
    for (int i = 0; i < list.count; ++i) newest = std::max(newest, list.jobs[i].id);
    return newest;
}

QString PrintSystem::JobFailure(const QString& printer, int after, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        int id = 0;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        {
            const JobList list(printer);
            for (int i = 0; i < list.count; ++i) {
                if (list.jobs[i].id > after && (id == 0 || list.jobs[i].id < id)) {
                    id = list.jobs[i].id;
                    state = list.jobs[i].state;
                }
            }
        }
        // A print system that keeps no finished jobs has printed it, or cannot tell.
        if (id == 0) return {};
        switch (state) {
            case IPP_JSTATE_COMPLETED:
            case IPP_JSTATE_HELD:
                return {};
            case IPP_JSTATE_CANCELED:
                return QStringLiteral("The job was cancelled in the print system.");
            case IPP_JSTATE_STOPPED:
            case IPP_JSTATE_ABORTED: {
                QString message = JobMessage(id);
                if (message.isEmpty()) return QStringLiteral("The print system could not print the job.");
                if (!message.endsWith(QLatin1Char('.'))) message += QLatin1Char('.');
                return "The print system could not print the job: " + message;
            }
            default:
                break;
        }
        // Pending or being printed: a stopped printer keeps it waiting, which PrinterStopped tells.
        if (deadline.hasExpired() || AskPrinter(printer).state == IPP_PSTATE_STOPPED) return {};
        QThread::msleep(100);
    }
}

}  // namespace kv
