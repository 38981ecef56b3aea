#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>

namespace kv {

// The desktop's print system as the program meets it: the printers Qt's printer support finds
// (CUPS on this desktop, reached as its client settings and CUPS_SERVER say), the paper the
// reports take until the user chooses one, and whether the print system took a job.
//
// Qt hands a finished job to CUPS and keeps quiet about the answer; the print system's own
// answer is read here instead, so that a job it refused is reported rather than lost.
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
    // Asked once the job for printer was handed over (the painter ended) on this thread: why the
    // print system did not take it, "" when it did. A printer set to refuse jobs adds the reason
    // it was given.
    static QString JobRefusal(const QString& printer);
    // Why a printer that takes jobs does not print them now (it was stopped, as cupsdisable
    // does: the reason given then, else that it is stopped); "" when it prints.
    static QString PrinterStopped(const QString& printer);

    // The newest job of this user on the printer, 0 when there is none: asked before a job is
    // handed over, so that JobFailure knows the job that follows from the ones before.
    static int NewestJob(const QString& printer);
    // Asked once the job for printer was taken: what became of it. The job (this user's first on
    // the printer after job `after`) is followed until the print system has printed it, stopped
    // it, cancelled it or given it up, for waitMs at most: a filter that cannot convert a job
    // fails it within a moment of its start. "" when it printed, is still on its way after that
    // time, or waits in a stopped printer's queue (PrinterStopped tells why); else why it was not
    // printed, in the print system's own words where it gives any.
    static QString JobFailure(const QString& printer, int after, int waitMs);
};

}  // namespace kv
