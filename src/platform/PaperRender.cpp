#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <thread>

#include "platform/ColorValue.h"
#include "platform/PaperDocument.h"
#include "platform/PaperFonts.h"
#include "platform/PdfJoin.h"
#include "platform/PrintSystem.h"
#include "platform/SafeFile.h"

// Drawing the recorded pages on a painter: the preview widget, a printer and a PDF file all go
// through RenderPage, so they show the same lines at the same places.

namespace kv {

namespace {

QPen PenOf(const PaperStyle& s) {
    if (s.penStyle == PenNone) return QPen(Qt::NoPen);
    // A pen of one twip is a hairline on every device.
    QPen pen(ColorFromValue(s.penColor), s.penWidth <= 1 ? 0.0 : static_cast<double>(s.penWidth));
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                           Qt::DashDotDotLine};
    pen.setStyle(kStyles[std::clamp(s.penStyle, 0, 4)]);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPageSize PageSizeOf(const PaperPage& page) {
    return QPageSize(QSizeF(page.paperWidth / 20.0, page.paperHeight / 20.0), QPageSize::Point, QString(),
                     QPageSize::FuzzyMatch);
}

QPageLayout LayoutOf(const PaperPage& page) {
    return QPageLayout(PageSizeOf(page), page.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// The page's paper and orientation on a printer. Set apart rather than as one layout: a printer
// refuses a whole layout whose margins are narrower than what it can print on, while the page is
// drawn from the paper's corner whatever its margins.
void SetPrinterPage(QPrinter& printer, const PaperPage& page) {
    printer.setPageSize(PageSizeOf(page));
    printer.setPageOrientation(page.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The options Qt's own print engine gives the print system with a job for this printer, as the
// print dialog left them: the paper, copies, sides, orientation and colour, and the dialog's own
// (page ranges, pages per sheet, the job's and the printer's settings), which Qt keeps as name and
// value pairs under a key of its print system support.
QList<QPair<QByteArray, QByteArray>> JobOptions(QPrinter& printer) {
    constexpr auto kPrintSystemOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    QList<QPair<QByteArray, QByteArray>> options;
    const auto add = [&options](const QByteArray& name, const QByteArray& value) { options.append({name, value}); };
    const QPageLayout layout = printer.pageLayout();
    const bool across = layout.orientation() == QPageLayout::Landscape;
    add("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        add("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies()) add("Collate", "True");
    }
    switch (printer.duplex()) {
        case QPrinter::DuplexNone:
            add("sides", "one-sided");
            break;
        case QPrinter::DuplexAuto:
            add("sides", across ? "two-sided-short-edge" : "two-sided-long-edge");
            break;
        case QPrinter::DuplexLongSide:
            add("sides", "two-sided-long-edge");
            break;
        case QPrinter::DuplexShortSide:
            add("sides", "two-sided-short-edge");
            break;
    }
    if (across) add("landscape", "");
    // Qt draws a grey job in grey; the program's pages are drawn as they are, and the printer is
    // asked for grey.
    if (printer.colorMode() == QPrinter::GrayScale) add("print-color-mode", "monochrome");
    const QStringList own = printer.printEngine()->property(kPrintSystemOptions).toStringList();
    for (qsizetype i = 0; i + 1 < own.size(); i += 2) add(own[i].toLocal8Bit(), own[i + 1].toLocal8Bit());
    return options;
}

}  // namespace

void PaperDocument::RenderPage(QPainter& painter, int pageIndex) const {
    RenderPageWith(painter, pageIndex, nullptr);
}

void PaperDocument::RenderPageWith(QPainter& painter, int pageIndex, const std::vector<QFont>* fonts) const {
    if (pageIndex < 0 || pageIndex >= PageCount()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PaperOp& op : pages_[static_cast<std::size_t>(pageIndex)].ops) {
        const PaperStyle& style = styles_[static_cast<std::size_t>(op.style)];
        switch (op.kind) {
            case PaperOp::Text: {
                const ResolvedFont& font = Resolved(style.font);
                painter.setFont(fonts ? (*fonts)[static_cast<std::size_t>(style.font)] : font.font);
                painter.setPen(ColorFromValue(style.textColor));
                painter.drawText(QPointF(op.x1, op.y1 + font.ascent), String(op.text));
                break;
            }
            case PaperOp::TextBox: {
                const bool cell = (op.flags & BoxCellFill) != 0;
                if (cell && style.fillStyle == FillSolid)
                    painter.fillRect(QRectF(op.x1, op.y1, op.x2, op.y2), ColorFromValue(style.fillColor));
                const ResolvedFont& font = Resolved(style.font);
                const std::vector<PaperTextLine>& lines = layouts_[static_cast<std::size_t>(op.layout)];
                const QString text = String(op.text);
                painter.setFont(fonts ? (*fonts)[static_cast<std::size_t>(style.font)] : font.font);
                painter.setPen(ColorFromValue(style.textColor));
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const PaperTextLine& line = lines[i];
                    if (line.length <= 0) continue;
                    const QPointF at = TextBoxLineAt(op, i);
                    painter.drawText(QPointF(at.x(), at.y() + font.ascent), text.mid(line.start, line.length));
                }
                break;
            }
            case PaperOp::Line:
                painter.setPen(PenOf(style));
                painter.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
                break;
            case PaperOp::Rectangle:
                painter.setPen(PenOf(style));
                painter.setBrush(style.fillStyle == FillSolid ? QBrush(ColorFromValue(style.fillColor))
                                                              : QBrush(Qt::NoBrush));
                painter.drawRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized());
                painter.setBrush(Qt::NoBrush);
                break;
        }
    }
    painter.restore();
}

bool PaperDocument::LaidOutOn(QPageSize::PageSizeId paper, int orientation) const {
    return !pages_.empty() && PageSizeOf(pages_.front()).id() == paper && pages_.front().orientation == orientation;
}

PaperDocument::PrintResult PaperDocument::Print(const PrintRequest& request) {
    ClearError();
    PrintResult result;
    if (state_ != State::Ended || pages_.empty()) {
        Fail(PaperNoDocument, QStringLiteral("There is no document to print."));
        result.reason = errorText_;
        return result;
    }
    const auto notPrinted = [&](const QString& reason) {
        errorNumber_ = PaperPrinterFailed;
        errorText_ = reason;
        result.reason = reason;
        return result;
    };
    QPrinter printer(QPrinter::HighResolution);
    const QString defaultPrinter = PrintSystem::DefaultPrinterName();
    if (!defaultPrinter.isEmpty()) printer.setPrinterName(defaultPrinter);
    printer.setDocName(DocName);
    printer.setFullPage(true);
    SetPrinterPage(printer, pages_.front());
    if (request.dialog && !request.dialog(printer)) {
        result.outcome = PrintOutcome::Cancelled;
        return result;
    }
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    result.toFile = toFile;
    result.destination = toFile ? printer.outputFileName() : printer.printerName();

    // A paper or orientation chosen in the dialog: the document is laid out again for it. A size
    // of the printer's own that has no standard name leaves the pages as they are.
    const QPageLayout chosen = printer.pageLayout();
    const QPageSize::PageSizeId paper = chosen.pageSize().id();
    const int orientation = chosen.orientation() == QPageLayout::Landscape ? 1 : 0;
    if (paper != QPageSize::Custom && !LaidOutOn(paper, orientation) && request.relayout) {
        if (!request.relayout(paper, orientation)) {
            result.outcome = PrintOutcome::Cancelled;
            return result;
        }
        if (state_ != State::Ended || pages_.empty())
            return notPrinted(QStringLiteral("There is no document to print."));
    }

    // The pages the program sends: the dialog's range when it left one to the program.
    std::vector<int> numbers;
    if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty()) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            for (int n = std::max(1, range.from); n <= std::min(PageCount(), range.to); ++n) numbers.push_back(n - 1);
        if (numbers.empty()) return notPrinted(QStringLiteral("The document has none of the pages chosen."));
    } else {
        for (int i = 0; i < PageCount(); ++i) numbers.push_back(i);
    }

    if (!toFile) {
        QString refusal = PrintSystem::PrinterRefusal(printer.printerName());
        if (!refusal.isEmpty()) return notPrinted(refusal);
        const QPageSize paper = PageSizeOf(pages_[static_cast<std::size_t>(numbers.front())]);
        if (request.paperMissing && !PrintSystem::HasPaper(printer.printerName(), paper) &&
            !request.paperMissing(printer.printerName(), paper.name(),
                                  PrintSystem::PrinterPaperName(printer.printerName()))) {
            result.outcome = PrintOutcome::Cancelled;
            return result;
        }
        // To a printer the pages go as laid out, as one PDF job of the program's own, so that the
        // job is known as the print system took it. Coordinates start where the printer can print,
        // unless the physical page is asked for.
        printer.setFullPage(true);
        std::vector<QPointF> origins;
        for (const int i : numbers) {
            SetPrinterPage(printer, pages_[static_cast<std::size_t>(i)]);
            QPageLayout layout = printer.pageLayout();
            layout.setUnits(QPageLayout::Point);
            const QMarginsF m = PhysicalPage ? QMarginsF() : layout.minimumMargins();
            origins.emplace_back(m.left() * 20, m.top() * 20);
        }
        SetPrinterPage(printer, pages_[static_cast<std::size_t>(numbers.front())]);
        const QByteArray pdf = PdfOf(numbers, origins, false);
        if (pdf.isEmpty()) return notPrinted(QStringLiteral("The print job could not be started."));
        result.job = PrintSystem::SubmitPdf(printer.printerName(), DocName, pdf, JobOptions(printer), &refusal);
        if (result.job.id == 0) return notPrinted(refusal);
        result.held = PrintSystem::PrinterStopped(printer.printerName());
        result.outcome = PrintOutcome::Printed;
        return result;
    }
    // To a file the pages are drawn, as laid out, through Qt's own PDF printer.
    printer.setFullPage(true);
    SetPrinterPage(printer, pages_[static_cast<std::size_t>(numbers.front())]);
    QPainter painter;
    if (!painter.begin(&printer)) return notPrinted(QStringLiteral("The file could not be written."));
    const double scale = printer.resolution() / 1440.0;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const int i = numbers[k];
        if (k > 0) {
            SetPrinterPage(printer, pages_[static_cast<std::size_t>(i)]);
            if (!printer.newPage()) {
                painter.end();
                return notPrinted(QStringLiteral("The printer could not start a new page."));
            }
        }
        painter.save();
        painter.scale(scale, scale);
        if (!PhysicalPage) {
            // Coordinates start where the printer can print.
            QPageLayout layout = printer.pageLayout();
            layout.setUnits(QPageLayout::Point);
            const QMarginsF m = layout.minimumMargins();
            painter.translate(m.left() * 20, m.top() * 20);
        }
        RenderPage(painter, i);
        painter.restore();
    }
    painter.end();
    if (printer.printerState() == QPrinter::Aborted) {
        result.outcome = PrintOutcome::Cancelled;
        return result;
    }
    if (printer.printerState() == QPrinter::Error) return notPrinted(QStringLiteral("The printer reported an error."));
    result.outcome = PrintOutcome::Printed;
    return result;
}

QByteArray PaperDocument::PdfOfPages(int first, int end, bool ownFonts) const {
    std::vector<int> pages;
    for (int i = first; i < end; ++i) pages.push_back(i);
    return PdfOf(pages, {}, ownFonts);
}

QByteArray PaperDocument::PdfOf(const std::vector<int>& pages, const std::vector<QPointF>& origins,
                                bool ownFonts) const {
    if (pages.empty()) return {};
    // A part drawn on another thread draws with fonts of its own: a font is not shared between
    // threads that draw at once.
    std::vector<QFont> fonts;
    if (ownFonts) {
        for (const PaperFontEntry& f : fonts_)
            fonts.push_back(PaperFont(String(f.name), f.size, f.bold, f.italic, f.strike));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1440);
        writer.setTitle(DocName);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(LayoutOf(pages_[static_cast<std::size_t>(pages.front())]));
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        for (std::size_t k = 0; k < pages.size(); ++k) {
            const int i = pages[k];
            if (k > 0) {
                writer.setPageLayout(LayoutOf(pages_[static_cast<std::size_t>(i)]));
                writer.newPage();
            }
            painter.save();
            if (k < origins.size()) painter.translate(origins[k]);
            RenderPageWith(painter, i, ownFonts ? &fonts : nullptr);
            painter.restore();
        }
        painter.end();
    }
    return buffer.data();
}

int PaperDocument::PdfPartCount() const {
    const int cores = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    return std::clamp(PageCount() / std::max(1, pdfPartPages_), 1, cores);
}

bool PaperDocument::WritePdf(const QString& path) {
    ClearError();
    if (state_ != State::Ended || pages_.empty())
        return Fail(PaperNoDocument, QStringLiteral("There is no document to convert."));
    // Opened first so that a folder that cannot take the file fails before any drawing; the PDF is
    // drawn in memory and goes to the disk through the checked writer.
    SafeFileWriter file(path);
    if (!file.Open()) {
        fileError_ = file.Error();
        return Fail(PaperFileFailed, file.ErrorString());
    }
    // A long document is drawn in parts at once, one a core, and the parts joined into one file.
    QByteArray pdf;
    const int parts = PdfPartCount();
    if (parts > 1) {
        for (int f = 0; f < static_cast<int>(fonts_.size()); ++f) Resolved(f);  // read-only from here on
        std::vector<QByteArray> drawn(static_cast<std::size_t>(parts));
        const auto firstPage = [&](int part) {
            return static_cast<int>(static_cast<qint64>(PageCount()) * part / parts);
        };
        std::vector<std::thread> threads;
        struct JoinAll {
            std::vector<std::thread>& threads;
            ~JoinAll() {
                for (std::thread& t : threads)
                    if (t.joinable()) t.join();
            }
        } joinAll{threads};
        // A part that could not be drawn (no thread, no memory) is left empty: the document is
        // then drawn in one part here.
        try {
            for (int part = 1; part < parts; ++part)
                threads.emplace_back([&, part] {
                    try {
                        drawn[static_cast<std::size_t>(part)] = PdfOfPages(firstPage(part), firstPage(part + 1), true);
                    } catch (...) {
                    }
                });
            drawn[0] = PdfOfPages(0, firstPage(1), false);
        } catch (...) {
            drawn[0].clear();
        }
        for (std::thread& t : threads) t.join();
        if (std::none_of(drawn.begin(), drawn.end(), [](const QByteArray& b) { return b.isEmpty(); }))
            pdf = JoinPdfParts(drawn);
    }
    if (pdf.isEmpty()) pdf = PdfOfPages(0, PageCount(), false);
    if (pdf.isEmpty()) return Fail(PaperFileFailed, QStringLiteral("The PDF file could not be started."));
    if (!file.Write(pdf) || !file.Commit()) {
        fileError_ = file.Error();
        return Fail(PaperFileFailed, file.ErrorString());
    }
    return true;
}

}  // namespace kv
