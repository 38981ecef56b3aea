#include "platform/PrintSystem.h"

#include <cups/cups.h>

#include <QLocale>
#include <QPrinterInfo>
#include <cerrno>
#include <cstring>

namespace kv {

namespace {

QString Unreachable(const QString& why) {
    return "The print system could not be reached (" + QString::fromUtf8(cupsServer()) + ": " + why + ").";
}

// The print system's last answer on this thread as a reason a person can read.
QString LastAnswer() {
    const ipp_status_t status = cupsLastError();
    const QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    // A print system that is not running or cannot be reached answers nothing of its own: the
    // client library's text says what went wrong on the way.
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) return Unreachable(text);
    return "The print system refused the job: " + text;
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

QString PrintSystem::PrinterRefusal(const QString& printer) {
    // A printer instance ("name/instance") is a set of options of the printer itself.
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (dest) {
        cupsFreeDests(1, dest);
        return {};
    }
    // The client library tells a print system it cannot reach as one without the printer.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http) return Unreachable(QString::fromLocal8Bit(std::strerror(errno)));
    httpClose(http);
    return "The print system has no printer named \"" + printer + "\".";
}

QString PrintSystem::PrinterStopped(const QString& printer) {
    // The printer's state and the reason given when it was stopped, asked of the print system.
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const kWanted[] = {"printer-state", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return {};
    QString why;
    ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) {
        ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
        why = message ? QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed() : QString();
        if (why.isEmpty()) why = QStringLiteral("The printer is stopped.");
    }
    ippDelete(response);
    return why;
}

QString PrintSystem::JobRefusal() {
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    return LastAnswer();
}

}  // namespace kv
