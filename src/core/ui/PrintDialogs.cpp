#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/PaperDocument.h"
#include "platform/PrintSystem.h"

// Qt's print and page setup dialogs, set up so that what they show is what prints. Qt's dialogs
// on CUPS fall short of that in two places, mended here through the object names of Qt's own
// controls: the page settings (the print dialog's Properties) open on the printer's default paper
// whatever paper the printer was given ("pageSizeCombo"), and the Pages field is refused before
// Qt reads it ("pagesRadioButton", "pagesLineEdit"). Two checks are the program's own: a page
// past the end of the report, as it is laid out on the paper finally chosen, is named as such
// ("from", "to"), and the page setup refuses margins that leave a report too little room on the
// page it shows ("pageWidth", "leftMargin" ...).

namespace kv {

namespace {

// The pages of a Pages field; none when the text is no list of pages and ranges. Whether the
// document has them is asked once the paper is known.
QPageRanges PagesOf(const QString& text) {
    const QPageRanges ranges = QPageRanges::fromString(text.trimmed());
    if (ranges.isEmpty() || ranges.firstPage() < 1) return {};
    return ranges;
}

// A page of the Pages field past the end of a document of pageCount pages, 0 when there is none
// (or the text is no list of pages, which Qt's dialog refuses itself).
int PageBeyond(const QString& text, int pageCount) {
    const QPageRanges ranges = QPageRanges::fromString(text.trimmed());
    if (ranges.isEmpty() || ranges.lastPage() <= pageCount) return 0;
    for (const QPageRanges::Range& range : ranges.toRangeList())
        if (range.to > pageCount) return std::max(range.from, pageCount + 1);
    return 0;
}

// The number boxes of a dialog (pages, copies, margins) say why they refuse a paste that would
// leave them outside their range, in a box over the dialog, as the program's own boxes do.
void GiveNumberBoxesVoice(QDialog& dialog, UserInterface& ui) {
    for (QAbstractSpinBox* box : dialog.findChildren<QAbstractSpinBox*>()) {
        GiveBoxVoice(box, [&ui, box](const QString& text) {
            ui.MessageBox(BoxIcon::Information, box->window()->windowTitle(), text, BoxButtons::Ok, MsgOk);
        });
    }
}

// A margin as the page setup keeps it, in twips: Qt keeps a page layout's margins in whole points
// once they are turned into points.
int StoredMarginTwips(double value, QPageLayout::Unit unit) {
    QPageLayout layout(QPageSize(QPageSize::A0), QPageLayout::Portrait, QMarginsF(), unit);
    layout.setMode(QPageLayout::FullPageMode);
    layout.setLeftMargin(value);
    layout.setUnits(QPageLayout::Point);
    return qRound(layout.margins().left() * 20);
}

// The page setup dialog, refusing margins that leave a report too little room on the paper as the
// dialog shows it (a report that is printed turned is checked when it is laid out): Qt takes each
// margin up to the paper's whole width or height, and a report would squash its columns, or its
// rows, into what is left. The margins are judged as they will be kept, so that OK on the setup
// kept is never refused.
class RoomyPageSetupDialog : public QPageSetupDialog {
public:
    RoomyPageSetupDialog(QPrinter* printer, QWidget* parent, UserInterface& ui, QPageSize::PageSizeId keptPaper)
        : QPageSetupDialog(printer, parent), ui_(ui), keptPaper_(keptPaper) {}

    void accept() override {
        const QString problem = TooLittleRoom();
        if (!problem.isEmpty()) {
            ui_.MessageBox(BoxIcon::Warning, windowTitle(), problem, BoxButtons::Ok, MsgOk);
            return;
        }
        QPageSetupDialog::accept();
    }

private:
    // Why the margins leave too little room, "" when they leave enough. The fields show the paper's
    // size in the orientation chosen and the margins, all in the unit chosen; the message names
    // them as shown.
    QString TooLittleRoom() const {
        auto field = [this](const char* name) { return findChild<QDoubleSpinBox*>(name); };
        QDoubleSpinBox* width = field("pageWidth");
        QDoubleSpinBox* height = field("pageHeight");
        QDoubleSpinBox* left = field("leftMargin");
        QDoubleSpinBox* right = field("rightMargin");
        QDoubleSpinBox* top = field("topMargin");
        QDoubleSpinBox* bottom = field("bottomMargin");
        const auto* units = findChild<QComboBox*>("unitCombo");
        const auto* sizes = findChild<QComboBox*>("pageSizeCombo");
        const auto* across = findChild<QRadioButton*>("landscape");
        const auto* reverseAcross = findChild<QRadioButton*>("reverseLandscape");
        if (!width || !height || !left || !right || !top || !bottom || !units || !sizes) return {};
        const int orientation =
            (across && across->isChecked()) || (reverseAcross && reverseAcross->isChecked()) ? 1 : 0;
        const auto unit = units->currentData().value<QPageLayout::Unit>();
        // The paper kept: the one chosen, or the one kept before when the size chosen has no name.
        const QPageSize chosen = sizes->currentData().value<QPageSize>();
        const QPageSize::PageSizeId paper =
            chosen.isValid() && chosen.id() != QPageSize::Custom ? chosen.id() : keptPaper_;
        const std::optional<MarginsShortfall> kept = MarginsShortOfRoom(
            QSizeF(PaperSizeTwips(paper)), StoredMarginTwips(left->value(), unit),
            StoredMarginTwips(right->value(), unit), StoredMarginTwips(top->value(), unit),
            StoredMarginTwips(bottom->value(), unit), orientation, kMarginSlackTwips);
        if (!kept) return {};
        MarginsShortfall shown = *kept;
        shown.first = kept->across ? left->value() : top->value();
        shown.second = kept->across ? right->value() : bottom->value();
        shown.size = kept->across ? width->value() : height->value();
        return "The margins leave too little room on the page: " +
               MarginsShortfallText(shown, false,
                                    [left](double value) {
                                        return left->textFromValue(value) + QLatin1Char(' ') + left->suffix().trimmed();
                                    }) +
               "\n\nMake them smaller, or choose a larger paper.";
    }

    UserInterface& ui_;
    QPageSize::PageSizeId keptPaper_;
};

// The page settings of one print dialog: each time they are shown they are turned to the paper
// the printer was prepared with, and the ones closed with OK are remembered.
class PageSettingsWatch : public QObject {
public:
    PageSettingsWatch(QDialog& dialog, const QPageSize& paper, UserInterface& ui)
        : dialog_(dialog), paper_(paper), ui_(ui) {
        qApp->installEventFilter(this);
    }
    ~PageSettingsWatch() override { qApp->removeEventFilter(this); }

    // The page settings the dialog holds now (Qt makes them when it is accepted, if not before).
    QDialog* Current() const {
        for (QDialog* d : dialog_.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
            if (d->findChild<QComboBox*>("pageSizeCombo")) return d;
        return nullptr;
    }
    bool WasAccepted(QDialog* settings) const { return settings && accepted_.contains(settings); }
    // Called with the page settings each time they are closed with OK.
    std::function<void(QDialog&)> accepted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->parent() == &dialog_) {
            auto* settings = qobject_cast<QDialog*>(watched);
            auto* sizes = settings ? settings->findChild<QComboBox*>("pageSizeCombo") : nullptr;
            if (sizes) {
                ShowPaper(*sizes);
                if (!watched_.contains(settings)) {
                    watched_ << settings;
                    GiveNumberBoxesVoice(*settings, ui_);
                    connect(settings, &QDialog::finished, this, [this, settings](int result) {
                        if (result != QDialog::Accepted) return;
                        accepted_ << settings;
                        if (accepted) accepted(*settings);
                    });
                }
            }
        }
        return false;
    }

private:
    void ShowPaper(QComboBox& sizes) const {
        if (sizes.currentData().value<QPageSize>().isEquivalentTo(paper_)) return;
        for (int i = 0; i < sizes.count(); ++i) {
            if (sizes.itemData(i).value<QPageSize>().isEquivalentTo(paper_)) {
                sizes.setCurrentIndex(i);
                return;
            }
        }
    }

    QDialog& dialog_;
    QPageSize paper_;
    UserInterface& ui_;
    QList<QPointer<QDialog>> watched_;
    QList<QPointer<QDialog>> accepted_;
};

// The paper and orientation a print dialog's page settings show.
std::pair<QPageSize::PageSizeId, int> ChosenIn(const QDialog& settings) {
    const auto* sizes = settings.findChild<QComboBox*>("pageSizeCombo");
    const QPageSize paper = sizes ? sizes->currentData().value<QPageSize>() : QPageSize();
    bool across = false;
    for (const char* name : {"landscape", "reverseLandscape"})
        if (const auto* b = settings.findChild<QRadioButton*>(name)) across = across || b->isChecked();
    return {paper.isValid() ? paper.id() : QPageSize::Custom, across ? 1 : 0};
}

QString Pages(int count) {
    return count == 1 ? QStringLiteral("page 1 only") : "pages 1 to " + QString::number(count);
}

// Qt's print dialog with the pages chosen checked against the document as it is laid out on the
// paper and orientation chosen in the page settings: the report is laid out for them when they
// are closed with OK, and the range boxes then reach its last page. Qt calls a page past the end
// of the Pages field a syntax error; here it is named.
class ReportPrintDialog : public QPrintDialog {
public:
    ReportPrintDialog(QPrinter* printer, QWidget* parent, int pages, const PagesOnPaper& pagesOn, UserInterface& ui)
        : QPrintDialog(printer, parent),
          prepared_(printer->pageLayout()),
          pages_(pages),
          pagesOn_(pagesOn),
          ui_(ui),
          watch_(*this, prepared_.pageSize(), ui) {
        watch_.accepted = [this](QDialog& settings) {
            const auto [paper, orientation] = ChosenIn(settings);
            const std::optional<int> count = PagesOn(paper, orientation);
            if (count) ShowPageCount(*count);
        };
    }

    void done(int result) override {
        if (result != QDialog::Accepted) {
            QPrintDialog::done(result);
            return;
        }
        // Page settings the user never closed with OK (never opened, or cancelled) leave the
        // printer's own default paper behind: the prepared paper stays.
        if (!watch_.WasAccepted(watch_.Current())) {
            printer()->setPageSize(prepared_.pageSize());
            printer()->setPageOrientation(prepared_.orientation());
        }
        const QPageLayout chosen = printer()->pageLayout();
        const int orientation = chosen.orientation() == QPageLayout::Landscape ? 1 : 0;
        const std::optional<int> count = PagesOn(chosen.pageSize().id(), orientation);
        // A report that cannot be laid out on that paper cannot be printed on it (it said why).
        if (!count) {
            QPrintDialog::done(QDialog::Rejected);
            return;
        }
        const int beyond = FirstPageBeyond(*count);
        if (beyond > 0) {
            const bool changed = !chosen.pageSize().isEquivalentTo(prepared_.pageSize()) ||
                                 chosen.orientation() != prepared_.orientation();
            ui_.MessageBox(BoxIcon::Warning, windowTitle(),
                           "There is no page " + QString::number(beyond) + ": " +
                               (changed ? "laid out on " + chosen.pageSize().name() + " paper, " +
                                              (orientation == 1 ? "landscape, " : "portrait, ")
                                        : QString()) +
                               "the report has " + Pages(*count) + ".",
                           BoxButtons::Ok, MsgOk);
            if (QWidget* field = RangeField()) field->setFocus();
            return;
        }
        QPrintDialog::done(result);
    }

private:
    // The report's pages on a paper and orientation; its own on a paper with no standard name
    // (which it is not laid out for).
    std::optional<int> PagesOn(QPageSize::PageSizeId paper, int orientation) {
        if (!pagesOn_ || paper == QPageSize::Custom) return pages_;
        return pagesOn_(paper, orientation);
    }

    // The range boxes reach the last page of the report as now laid out; a To box at the end
    // stays at the end. A page chosen past the new end stays as it was chosen (a smaller maximum
    // would quietly put another page in its place): OK then names it, as for the Pages field.
    void ShowPageCount(int count) {
        auto* from = findChild<QSpinBox*>("from");
        auto* to = findChild<QSpinBox*>("to");
        if (!from || !to) return;
        const bool toEnd = to->value() == to->maximum();
        from->setMaximum(std::max(count, from->value()));
        to->setMaximum(toEnd ? count : std::max(count, to->value()));
        if (toEnd) to->setValue(count);
    }

    // The first page chosen past the end of a report of `count` pages, 0 when there is none.
    int FirstPageBeyond(int count) const {
        auto* pages = findChild<QRadioButton*>("pagesRadioButton");
        auto* field = findChild<QLineEdit*>("pagesLineEdit");
        if (pages && field && pages->isChecked()) return PageBeyond(field->text(), count);
        auto* range = findChild<QRadioButton*>("printRange");
        auto* from = findChild<QSpinBox*>("from");
        auto* to = findChild<QSpinBox*>("to");
        if (range && from && to && range->isChecked() && std::max(from->value(), to->value()) > count)
            return std::max(from->value(), count + 1);
        return 0;
    }

    QWidget* RangeField() const {
        auto* pages = findChild<QRadioButton*>("pagesRadioButton");
        if (pages && pages->isChecked()) return findChild<QLineEdit*>("pagesLineEdit");
        return findChild<QSpinBox*>("from");
    }

    QPageLayout prepared_;
    int pages_;
    PagesOnPaper pagesOn_;
    UserInterface& ui_;
    PageSettingsWatch watch_;
};

}  // namespace

bool QtUserInterface::PrintDialog(QObject* owner, QPrinter& printer, int pageCount, const PagesOnPaper& pagesOn) {
    const int pages = std::max(1, pageCount);
    // The range boxes start on the whole document.
    printer.setFromTo(1, pages);
    auto* parent = qobject_cast<QWidget*>(owner);
    ReportPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow(), pages, pagesOn, *this);
    dialog.setMinMax(1, pages);
    GiveNumberBoxesVoice(dialog, *this);
    // Qt checks the Pages field against the printer's page ranges before it takes them from the
    // field: they are handed to the printer as the field is typed in.
    if (auto* field = dialog.findChild<QLineEdit*>("pagesLineEdit")) {
        QObject::connect(field, &QLineEdit::textChanged, &dialog,
                         [&printer](const QString& text) { printer.setPageRanges(PagesOf(text)); });
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    // On a printer the Pages field's pages are selected by the print system (Qt passes them as
    // its page-ranges option): the program sends every page.
    auto* pagesChoice = dialog.findChild<QRadioButton*>("pagesRadioButton");
    if (pagesChoice && pagesChoice->isChecked() && printer.outputFormat() == QPrinter::NativeFormat) {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setPageRanges(QPageRanges());
    }
    return true;
}

bool QtUserInterface::PageSetupDialog(QObject* owner, PageSetup& setup) {
    // A printer that writes PDF: Qt's page settings for a real printer open on that printer's
    // default paper and reset the margins, while these show the setup as it is, on every paper
    // Qt knows.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QMarginsF margins(setup.marginLeft / 20.0, setup.marginTop / 20.0, setup.marginRight / 20.0,
                            setup.marginBottom / 20.0);
    printer.setPageLayout(QPageLayout(QPageSize(setup.paper),
                                      setup.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait, margins,
                                      QPageLayout::Point));
    auto* parent = qobject_cast<QWidget*>(owner);
    RoomyPageSetupDialog dialog(&printer, parent ? parent : QApplication::activeWindow(), *this, setup.paper);
    GiveNumberBoxesVoice(dialog, *this);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QPageLayout layout = printer.pageLayout();
    if (layout.pageSize().id() != QPageSize::Custom) setup.paper = layout.pageSize().id();
    setup.orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    const QMarginsF m = layout.margins();
    setup.marginLeft = StoredMarginTwips(m.left(), layout.units());
    setup.marginTop = StoredMarginTwips(m.top(), layout.units());
    setup.marginRight = StoredMarginTwips(m.right(), layout.units());
    setup.marginBottom = StoredMarginTwips(m.bottom(), layout.units());
    return true;
}

QStringList QtUserInterface::PrinterNames() {
    return PrintSystem::PrinterNames();
}

QPageSize::PageSizeId QtUserInterface::DefaultPaper() {
    return PrintSystem::DefaultPaper();
}

}  // namespace kv
