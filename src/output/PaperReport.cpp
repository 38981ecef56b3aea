#include "output/PaperReport.h"

#include <QLocale>
#include <cmath>
#include <memory>
#include <optional>

#include "core/AppContext.h"
#include "core/ColorTable.h"
#include "core/LineEnds.h"
#include "output/ReportDocuments.h"

// The paper document's life: start, a new part of a package, close, print, the orientation
// around a run and the footer's room.

namespace kv {

qint32 RoundLong(double value) {
    if (!std::isfinite(value)) return 0;
    const double r = std::nearbyint(value);
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return -2147483647 - 1;
    return static_cast<qint32>(r);
}

namespace {

// A report as the status bar names it.
QString StatusName(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Report") : title;
}

}  // namespace

PaperReport::PaperReport(AppContext& ctx, PaperRun& run, PaperDocument* document)
    : ctx_(ctx), run_(run), doc_(document ? *document : ctx.paper) {}

PaperDocument& PaperReport::Document() {
    return doc_;
}

// --- helpers shared by the frame and the headings

qint32 PaperReport::Color(int colorIndex, int customEntry) const {
    const auto& custom = ctx_.pool.Report.CustomColors;
    const qint32 value = customEntry >= 1 && customEntry <= static_cast<int>(custom.size())
                             ? custom[static_cast<std::size_t>(customEntry - 1)]
                             : 0;
    return ColorValue(ctx_.colorTables, colorIndex, value);
}

void PaperReport::ApplyFont(const ReportFontStyle& style) {
    PaperDocument& doc = Document();
    doc.SetFontName(RightTrimmed(style.Font.Text()));
    if (style.Size < 1 || style.Size > 500) {
        badValue_ = true;
    } else {
        doc.SetFontSize(style.Size);
    }
    doc.SetFontBold(style.Bold.IsY());
    doc.SetFontItalic(style.Italic.IsY());
}

void PaperReport::ApplyStyle(const ReportFontStyle& style, int colorIndex, int customEntry) {
    Document().SetTextColor(Color(colorIndex, customEntry));
    ApplyFont(style);
}

double PaperReport::H() {
    return Document().TextHeight(QStringLiteral("X"));
}

void PaperReport::ReportBadValue(const QString& sentence) {
    // The error a bad stored value stands for (a font size no font has, a pool size no pool has).
    ctx_.iface.ShowMessage(sentence + ErrorTail(380, "Invalid property value"));
}

bool PaperReport::StepFailed(const QString& sentence) {
    if (badValue_) {
        badValue_ = false;
        ReportBadValue(sentence);
        run_.ReportStatus = "Y";
        return true;
    }
    // The document's own failures were reported by its error event.
    if (Document().ErrorNumber() != 0) {
        run_.ReportStatus = "Y";
        return true;
    }
    return false;
}

bool PaperReport::FitQuestionsAllowed() const {
    // An export run lays its pages out unseen: nothing to ask about them.
    return run_.OutputChoice != 2 && ctx_.settings.BracketDoesNotFit != "N";
}

// --- the document

void PaperReport::StartPaperReport() {
    run_.SavedOrientation = Document().Orientation() == 1 ? "L" : "P";
    // A layout for the print dialog's paper starts turned as the dialog asks.
    if (!layingOutAgain_) setupOrientation_ = Document().Orientation();
    InitPaperReport("START");
}

void PaperReport::InitPaperReport(const QString& action) {
    PaperDocument& doc = Document();
    const ReportRecord& report = ctx_.pool.Report;
    const QString what = RightTrimmed(action);
    auto orientation = [&] {
        if (!run_.PrintOrientation.isEmpty())
            doc.SetOrientation(run_.PrintOrientation == "L" ? 1 : 0);
        else if (report.PageOrientationsMode.Is("R"))
            doc.SetOrientation(run_.ReportOrientation == "L" ? 1 : 0);
    };
    auto drawingDefaults = [&] {
        doc.SetFillStyle(FillNone);
        doc.SetPenStyle(PenSolid);
        doc.SetPenWidth(1);
        doc.SetPenColor(0);
    };
    if (what == "START") {
        BracketFitChecked = 0;
        TitleFitChecked = 0;
        if (!layingOutAgain_) {
            tooWideShown_ = false;
            tooManyPlayersShown_ = false;
            tooSmallShown_ = false;
            titleFitAnswer_ = 0;
            bracketFitAnswer_ = 0;
        }
        orientation();
        doc.PhysicalPage = report.UsePhysicalPage.IsY();
        doc.ShowGuides = report.ShowGuides.IsY() && run_.ReportCode != "RP";
        doc.DocName = run_.ReportTitle.trimmed();
        drawingDefaults();
        doc.StartDoc();
        if (doc.ErrorNumber() == 0) CalculateFooterHeight();
        if (doc.ErrorNumber() == 0 && !MarginsLeaveRoom()) run_.ReportStatus = "Y";
    } else if (what == "NEW") {
        orientation();
        if (!MarginsLeaveRoom()) {
            run_.ReportStatus = "Y";
            return;
        }
        drawingDefaults();
        doc.NewPage();
    } else if (what == "CLOSE") {
        if (run_.ReportStatus != "Y")
            doc.EndDoc();
        else
            doc.KillDoc();
        // The pages keep their own orientation; the document goes back to the page setup's, so
        // that no run (an export or a mail one included) leaves the report's behind for the next.
        RestoreOrientation();
    }
    if (doc.ErrorNumber() != 0) run_.ReportStatus = "Y";
}

bool PaperReport::MarginsLeaveRoom() {
    // An export lays its pages out unseen.
    if (run_.OutputChoice == 2) return true;
    const PaperDocument& doc = Document();
    const PageSetup& setup = doc.Setup();
    const int orientation = doc.Orientation();
    const std::optional<MarginsShortfall> shortfall =
        MarginsShortOfRoom(QSizeF(PaperSizeTwips(setup.paper)), setup.marginLeft, setup.marginRight, setup.marginTop,
                           setup.marginBottom, orientation, kMarginSlackTwips);
    if (!shortfall) return true;
    // The page setup judged its margins in its own orientation; this report is turned from it.
    const bool turned = orientation != setupOrientation_;
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    const auto shown = [metric](double twips) {
        return QLocale().toString(metric ? twips / 1440 * 25.4 : twips / 1440, 'f', 2) + (metric ? " mm" : " in");
    };
    ctx_.iface.SetMousePointer(PointerDefault);
    ctx_.iface.ShowMessage(
        "The margins of the page setup leave too little room for this report, which is printed " +
        QString(orientation == 1 ? "landscape" : "portrait") + ": " + MarginsShortfallText(*shortfall, turned, shown) +
        LF + LF + "Make the margins smaller in File > Page Setup" +
        (turned ? ", or print the report " + QString(orientation == 1 ? "portrait" : "landscape") : QString()) + ".");
    return false;
}

void PaperReport::CalculateFooterHeight() {
    const ReportRecord& report = ctx_.pool.Report;
    PaperFooterHeight = 250;
    if (report.LineOn.IsY()) PaperFooterHeight += 15;
    ApplyFont(report.ReportStyle.Footer);
    if (badValue_) {
        badValue_ = false;
        ReportBadValue("An error occurred trying to calculate the paper footer height.");
        PaperFooterHeight = 720;
        return;
    }
    PaperFooterHeight += H();
}

void PaperReport::PrintPaperReport() {
    PaperDocument& doc = Document();
    const QString title = run_.ReportTitle.trimmed();
    if (ctx_.ui.PrinterNames().isEmpty()) {
        OfferPdfWithoutPrinter();
        RestoreOrientation();
        return;
    }
    PaperDocument::PrintRequest request;
    // The orientation the report was laid out in (its first page's), which a layout for another
    // paper keeps unless the dialog turned it.
    const int laidOutOrientation = doc.PageCount() > 0 ? doc.Pages().front().orientation : doc.Orientation();
    // A layout that could not be made (it said why) is not tried again for the same choice: the
    // print dialog asks once when its page settings close and again at its OK.
    auto refused = std::make_shared<QList<QPair<QPageSize::PageSizeId, int>>>();
    request.relayout = [this, &doc, laidOutOrientation, refused](QPageSize::PageSizeId paper, int orientation) {
        if (refused->contains(qMakePair(paper, orientation))) return false;
        if (!layOutAgain) {
            ctx_.iface.ShowMessage(
                "This report cannot be laid out again for the paper or orientation chosen in the "
                "print dialog." +
                LF + LF + "It is printed as it was laid out.");
            return true;
        }
        // The paper and orientation are this print's: the page setup and the orientation put back
        // after the run stay as they were.
        const PageSetup setup = doc.Setup();
        const QString savedOrientation = run_.SavedOrientation;
        // An orientation chosen in the dialog turns every page; a paper alone leaves each report
        // of a package in its own orientation.
        const bool turned = orientation != laidOutOrientation;
        doc.Setup().paper = paper;
        doc.SetOrientation(orientation);
        if (turned) run_.PrintOrientation = orientation == 1 ? "L" : "P";
        layingOutAgain_ = true;
        const bool laidOut = layOutAgain();
        layingOutAgain_ = false;
        run_.PrintOrientation.clear();
        doc.Setup() = setup;
        run_.SavedOrientation = savedOrientation;
        if (!laidOut) refused->append(qMakePair(paper, orientation));
        return laidOut;
    };
    if (ctx_.settings.DisplayPrinterSetup == "Y") {
        // The pages the dialog's range is checked against: the report's on the paper chosen there,
        // laid out for it at once (the print then takes that layout).
        const PagesOnPaper pagesOn = [this, &doc, &request](QPageSize::PageSizeId paper,
                                                            int orientation) -> std::optional<int> {
            if (layOutAgain && !doc.LaidOutOn(paper, orientation) && !request.relayout(paper, orientation))
                return std::nullopt;
            return doc.PageCount();
        };
        request.dialog = [this, &doc, pagesOn](QPrinter& printer) {
            const int pointer = ctx_.iface.MousePointer();
            ctx_.iface.SetMousePointer(PointerDefault);
            const bool ok = ctx_.ui.PrintDialog(nullptr, printer, doc.PageCount(), pagesOn);
            ctx_.iface.SetMousePointer(ok ? PointerHourglass : pointer);
            return ok;
        };
    }
    request.paperMissing = [this](const QString& printer, const QString& paper, const QString& printerPaper) {
        const QString instead =
            printerPaper.isEmpty() ? QStringLiteral("another paper") : "the printer's " + printerPaper + " paper";
        return ctx_.iface.Ask("The printer \"" + printer + "\" has no " + paper +
                                  " paper, the paper this report is laid out on: the print system would put it on " +
                                  instead + " instead, centred, and shrunk to fit when that paper is smaller." + LF +
                                  LF + "Print it anyway?" + LF + LF +
                                  "To print it on a paper the printer has, choose that paper in File > Page "
                                  "Setup, or in the Properties of the print dialog.",
                              BoxButtons::YesNo, BoxIcon::Warning) == MsgYes;
    };
    const PaperDocument::PrintResult result = doc.Print(request);
    RestoreOrientation();
    switch (result.outcome) {
        case PaperDocument::PrintOutcome::Printed:
            if (result.toFile) {
                ctx_.iface.SetStatusWritten(title, result.destination);
            } else {
                ctx_.iface.SetStatusText(1, StatusName(title) + " sent to the printer " + result.destination);
                FollowPrintJob(result.job, title, result.destination, result.held);
            }
            // The job waits in a stopped printer's queue: the user learns why nothing comes out.
            if (!result.held.isEmpty()) {
                ctx_.iface.SetMousePointer(PointerDefault);
                ctx_.iface.Ask("The report was sent to the printer \"" + result.destination +
                                   "\", but the printer is stopped, so it waits in the printer's queue." + LF + LF +
                                   result.held,
                               BoxButtons::Ok, BoxIcon::Warning);
            }
            break;
        case PaperDocument::PrintOutcome::Cancelled:
            break;
        case PaperDocument::PrintOutcome::Failed:
            ctx_.iface.SetMousePointer(PointerDefault);
            ctx_.iface.ShowError(
                (result.toFile ? "The report could not be printed to the file \"" + result.destination + "\"."
                 : result.destination.isEmpty()
                     ? QStringLiteral("The report could not be printed.")
                     : "The report could not be printed on the printer \"" + result.destination + "\".") +
                LF + LF + result.reason);
            break;
    }
}

void PaperReport::FollowPrintJob(const PrintSystem::Job& job, const QString& title, const QString& printer,
                                 const QString& held) {
    if (job.id <= 0) return;
    // The print system may stop or fail the job long after it took it (a filter or a printer that
    // cannot print it, a job waiting behind others): whenever that is, the user is told, and of
    // which report.
    Interface& iface = ctx_.iface;
    const QString report = title.isEmpty() ? QStringLiteral("The report") : "The report \"" + title + "\"";
    const QString name = StatusName(title);
    // A printer stopped as the job was sent has been named in a box: its stop is not told again.
    ctx_.printJobs.Follow(job, printer, held, [&iface, report, name, sentTo = printer](const PrintSystem::JobEnd& end) {
        // The status bar said the report was sent: it says what became of it instead, on the
        // printer the job is on (it may have been moved to another).
        using Outcome = PrintSystem::JobEnd::Outcome;
        const QString& printer = end.printer;
        // No end, the words of a stop: printed again now, the report would come out twice once the
        // job goes on. The window goes on; the end is told when it comes.
        const auto because = [&end] {
            QString words = end.failure;
            while (words.endsWith(QLatin1Char('.'))) words.chop(1);
            return words.isEmpty() ? QString() : " (" + words + ")";
        };
        switch (end.outcome) {
            case Outcome::Open:
                return;
            case Outcome::Stopped:
                iface.SetStatusText(1, name + " stopped on the printer " + printer + because() +
                                           "; it waits there to be restarted or cancelled");
                return;
            case Outcome::Waiting:
                iface.SetStatusText(1, name + " waits on the printer " + printer + ", which has stopped" + because() +
                                           "; it prints once the printer is started again");
                return;
            case Outcome::Retrying:
                iface.SetStatusText(1, name + " waits on the printer " + printer + " to be sent again" + because() +
                                           "; the print system tries again by itself");
                return;
            case Outcome::Printed:
                iface.SetStatusText(1, name + " printed on the printer " + printer);
                return;
            case Outcome::Untold:
                iface.SetStatusText(1, name + ", sent to the printer " + sentTo +
                                           ", is no longer listed by the print system; whether it printed cannot be "
                                           "told");
                return;
            case Outcome::NotPrinted:
                break;
        }
        iface.SetStatusText(1, name + " could not be printed on the printer " + printer);
        const int pointer = iface.MousePointer();
        iface.SetMousePointer(PointerDefault);
        iface.ShowError(report + " could not be printed on the printer \"" + printer + "\"." + LF + LF + end.failure);
        iface.SetMousePointer(pointer);
    });
}

void PaperReport::OfferPdfWithoutPrinter() {
    ctx_.iface.SetMousePointer(PointerDefault);
    const int answer = ctx_.iface.Ask(
        "No printer was found: the print system of this computer has no printer set "
        "up, or it is not running." +
            LF + LF + "Would you like to save the report as a PDF file instead?",
        BoxButtons::YesNo);
    if (answer != MsgYes) return;
    ReportDocuments documents(ctx_, run_);
    run_.OutputFileCancelled = "N";
    documents.SelectPdfFile();
    if (run_.OutputFileCancelled == "Y") return;
    const QString path = run_.OutputFilePath.trimmed();
    documents.CreatePdf(path, -1);
    if (run_.ReportStatus != "Y") ctx_.iface.SetStatusWritten(run_.ReportTitle, path);
}

void PaperReport::RestoreOrientation() {
    Document().SetOrientation(run_.SavedOrientation == "L" ? 1 : 0);
}

}  // namespace kv
