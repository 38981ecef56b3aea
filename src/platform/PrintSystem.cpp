/*
 * Answers questions about printers and paper through Qt's printer info, and talks to CUPS directly
 * to check a queue, explain why a job was refused or a printer stopped, and hand a PDF over as a
 * job. Paper falls back from the default printer's own size to the locale's. SubmitPdf runs a
 * fixed order on the default CUPS connection: subscribe, create the job with its options, read the
 * job's record, send the document, finish. JobRefusal reads the calling thread's last CUPS error,
 * so it explains only the call made just before it.
 */
#include "platform/PrintSystem.h"

#include <QLocale>
#include <QPrinterInfo>

#include "platform/PrintRequests.h"

namespace kv {

using namespace print;

QStringList PrintSystem::PrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

// An empty default name means none is set, so the first listed printer stands in; with no printers
// at all the result is "".
QString PrintSystem::DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name;
    const QStringList names = PrinterNames();
    return names.isEmpty() ? QString() : names.constFirst();
}

QPageSize::PageSizeId PrintSystem::LocalePaper() {
    // Only the US system gives Letter; metric and the UK imperial system both give A4.
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QPageSize::PageSizeId PrintSystem::DefaultPaper() {
    const QString name = DefaultPrinterName();
    if (!name.isEmpty()) {
        const QPageSize paper = QPrinterInfo::printerInfo(name).defaultPageSize();
        // A custom size has no standard id to return, so it counts like no paper and the locale
        // decides.
        if (paper.isValid() && paper.id() != QPageSize::Custom) return paper.id();
    }
    return LocalePaper();
}

bool PrintSystem::HasPaper(const QString& printer, const QPageSize& paper) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    const QList<QPageSize> papers = info.supportedPageSizes();
    // An empty list means the print system says nothing about this printer's paper, so the paper
    // is assumed to fit.
    if (papers.isEmpty()) return true;
    for (const QPageSize& own : papers)
        if (own.isEquivalentTo(paper)) return true;
    if (!info.supportsCustomPageSizes()) return false;
    const QSizeF wanted = paper.size(QPageSize::Point);
    const QSizeF smallest = info.minimumPhysicalPageSize().size(QPageSize::Point);
    const QSizeF largest = info.maximumPhysicalPageSize().size(QPageSize::Point);
    // Both sides are checked in points against the printer's limits. Letter is 612 x 792 pt, so
    // limits of 72 x 72 to 612 x 1008 take it, and a largest width of 600 does not.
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
    // A found destination is freed at once; only its existence matters here.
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
    // An unknown state, or any state other than stopped such as idle or printing, gives "".
    if (!asked.known || asked.state != IPP_PSTATE_STOPPED) return {};
    return StoppedWhy(asked);
}

QString PrintSystem::JobRefusal(const QString& printer) {
    const ipp_status_t status = cupsLastError();
    // The IPP success codes all lie at or below this one, so any of them means the job was taken.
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
            // The reason joins inside the sentence, e.g. text "Not accepting." with the reason
            // "out of toner" gives "…: Not accepting (out of toner)."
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
    // JobRefusal runs first because it reads the last CUPS error, which EndSubscription would then
    // replace. The subscription is ended because no Job carries its id on to a watcher.
    const auto refused = [&] {
        if (refusal) *refusal = JobRefusal(printer);
        if (refusal && refusal->isEmpty()) *refusal = QStringLiteral("The print system did not take the job.");
        if (subscribed.id > 0) EndSubscription(CUPS_HTTP_DEFAULT, subscribed.id);
        return Job{};
    };
    // cupsCreateJob gives 0 when the job was not made.
    if (id <= 0) return refused();
    // What the job is, read while it waits for its document and so is surely listed.
    const JobRecord made = ReadJobRecord(CUPS_HTTP_DEFAULT, id);
    // The data is written only once the document request was accepted; the last argument marks
    // this as the job's only document.
    const bool sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), id, jobName.constData(), CUPS_FORMAT_PDF,
                                        1) == HTTP_STATUS_CONTINUE &&
                      cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), static_cast<size_t>(pdf.size())) ==
                          HTTP_STATUS_CONTINUE;
    // The document is finished even after a failed send, to close the request, and its own status
    // is checked as well.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE || !sent) {
        // The refusal is taken before the cancel, so it tells of the failed send and not of the
        // cancel's answer.
        const Job none = refused();
        // A job that was made and got no document would wait for one.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
        return none;
    }
    Job job;
    // Identity fields come from the record read before the document, and the subscription is
    // handed on for a JobWatch to end.
    job.id = id;
    job.uuid = made.uuid;
    job.printerUri = made.printerUri;
    job.createdAt = made.createdAt;
    job.name = made.name;
    job.subscription = subscribed.id;
    job.lease = subscribed.lease;
    return job;
}

}  // namespace kv
