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

#include "core/ui/QtUserInterface.h"
#include "platform/PaperDocument.h"
#include "platform/PrintSystem.h"

// Qt's print and page setup dialogs, set up so that what they show is what prints. Qt's dialogs
// on CUPS fall short of that in two places, mended here through the object names of Qt's own
// controls: the page settings (the print dialog's Properties) open on the printer's default paper
// whatever paper the printer was given ("pageSizeCombo"), and the Pages field is refused before
// Qt reads it ("pagesRadioButton", "pagesLineEdit"). Two checks are the program's own: a page
// past the end of the report is named as such, and the page setup refuses margins that leave no
// room on the paper ("pageWidth", "leftMargin" ...).

namespace kv {

namespace {

// The pages of a Pages field within a document of pageCount pages; none when the text is no list
// of pages and ranges, or names a page the document does not have.
QPageRanges PagesWithin(const QString& text, int pageCount) {
    const QPageRanges ranges = QPageRanges::fromString(text.trimmed());
    if (ranges.isEmpty() || ranges.firstPage() < 1 || ranges.lastPage() > pageCount) return {};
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

// Qt's print dialog with the Pages field checked against the document before Qt takes it: Qt
// calls a page past the end a syntax error.
class ReportPrintDialog : public QPrintDialog {
public:
    ReportPrintDialog(QPrinter* printer, QWidget* parent, int pages, UserInterface& ui)
        : QPrintDialog(printer, parent), pages_(pages), ui_(ui) {}

    void accept() override {
        auto* choice = findChild<QRadioButton*>("pagesRadioButton");
        auto* field = findChild<QLineEdit*>("pagesLineEdit");
        const int beyond = choice && field && choice->isChecked() ? PageBeyond(field->text(), pages_) : 0;
        if (beyond > 0) {
            ui_.MessageBox(
                BoxIcon::Warning, windowTitle(),
                "There is no page " + QString::number(beyond) + ": the report has " +
                    (pages_ == 1 ? QStringLiteral("page 1 only.") : "pages 1 to " + QString::number(pages_) + "."),
                BoxButtons::Ok, MsgOk);
            field->setFocus();
            return;
        }
        QPrintDialog::accept();
    }

private:
    int pages_;
    UserInterface& ui_;
};

// The page setup dialog, refusing margins that leave no room on the paper: Qt takes each margin
// up to the paper's whole width or height, and a report would squash its columns into what is
// left, or less.
class RoomyPageSetupDialog : public QPageSetupDialog {
public:
    RoomyPageSetupDialog(QPrinter* printer, QWidget* parent, UserInterface& ui)
        : QPageSetupDialog(printer, parent), ui_(ui) {}

    void accept() override {
        const QString problem = NoRoom();
        if (!problem.isEmpty()) {
            ui_.MessageBox(BoxIcon::Warning, windowTitle(), problem, BoxButtons::Ok, MsgOk);
            return;
        }
        QPageSetupDialog::accept();
    }

private:
    // Why the margins leave no room, "" when they do; the fields show the paper's size in the
    // orientation chosen and the margins in one unit.
    QString NoRoom() const {
        auto field = [this](const char* name) { return findChild<QDoubleSpinBox*>(name); };
        QDoubleSpinBox* width = field("pageWidth");
        QDoubleSpinBox* height = field("pageHeight");
        QDoubleSpinBox* left = field("leftMargin");
        QDoubleSpinBox* right = field("rightMargin");
        QDoubleSpinBox* top = field("topMargin");
        QDoubleSpinBox* bottom = field("bottomMargin");
        if (!width || !height || !left || !right || !top || !bottom) return {};
        auto shown = [](const QDoubleSpinBox* box) {
            return box->textFromValue(box->value()) + QLatin1Char(' ') + box->suffix().trimmed();
        };
        auto refusal = [&](const char* sides, QDoubleSpinBox* first, QDoubleSpinBox* second, const char* across,
                           QDoubleSpinBox* paper) {
            return QStringLiteral(
                       "The margins leave no room on the page: the %1 margins, %2 and %3, take up "
                       "the whole %4 of the paper, %5.")
                       .arg(QLatin1String(sides), shown(first), shown(second), QLatin1String(across), shown(paper)) +
                   "\n\nMake them smaller, or choose a larger paper or the other orientation.";
        };
        if (left->value() + right->value() >= width->value())
            return refusal("left and right", left, right, "width", width);
        if (top->value() + bottom->value() >= height->value())
            return refusal("top and bottom", top, bottom, "height", height);
        return {};
    }

    UserInterface& ui_;
};

// The page settings of one print dialog: each time they are shown they are turned to the paper
// the printer was prepared with, and the ones closed with OK are remembered.
class PageSettingsWatch : public QObject {
public:
    PageSettingsWatch(QDialog& dialog, const QPageSize& paper) : dialog_(dialog), paper_(paper) {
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->parent() == &dialog_) {
            auto* settings = qobject_cast<QDialog*>(watched);
            auto* sizes = settings ? settings->findChild<QComboBox*>("pageSizeCombo") : nullptr;
            if (sizes) {
                ShowPaper(*sizes);
                if (!watched_.contains(settings)) {
                    watched_ << settings;
                    connect(settings, &QDialog::finished, this, [this, settings](int result) {
                        if (result == QDialog::Accepted) accepted_ << settings;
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
    QList<QPointer<QDialog>> watched_;
    QList<QPointer<QDialog>> accepted_;
};

}  // namespace

bool QtUserInterface::PrintDialog(QObject* owner, QPrinter& printer, int pageCount) {
    const int pages = std::max(1, pageCount);
    const QPageLayout prepared = printer.pageLayout();
    // The range boxes start on the whole document.
    printer.setFromTo(1, pages);
    auto* parent = qobject_cast<QWidget*>(owner);
    ReportPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow(), pages, *this);
    dialog.setMinMax(1, pages);
    // Qt checks the Pages field against the printer's page ranges before it takes them from the
    // field: they are handed to the printer as the field is typed in.
    if (auto* field = dialog.findChild<QLineEdit*>("pagesLineEdit")) {
        QObject::connect(field, &QLineEdit::textChanged, &dialog,
                         [&printer, pages](const QString& text) { printer.setPageRanges(PagesWithin(text, pages)); });
    }
    PageSettingsWatch watch(dialog, prepared.pageSize());
    if (dialog.exec() != QDialog::Accepted) return false;
    // Page settings the user never closed with OK (never opened, or cancelled) leave the
    // printer's own default paper behind: the prepared paper stays.
    if (!watch.WasAccepted(watch.Current())) {
        printer.setPageSize(prepared.pageSize());
        printer.setPageOrientation(prepared.orientation());
    }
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
    RoomyPageSetupDialog dialog(&printer, parent ? parent : QApplication::activeWindow(), *this);
    if (dialog.exec() != QDialog::Accepted) return false;
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    if (layout.pageSize().id() != QPageSize::Custom) setup.paper = layout.pageSize().id();
    setup.orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    const QMarginsF m = layout.margins();
    setup.marginLeft = qRound(m.left() * 20);
    setup.marginTop = qRound(m.top() * 20);
    setup.marginRight = qRound(m.right() * 20);
    setup.marginBottom = qRound(m.bottom() * 20);
    return true;
}

QStringList QtUserInterface::PrinterNames() {
    return PrintSystem::PrinterNames();
}

QPageSize::PageSizeId QtUserInterface::DefaultPaper() {
    return PrintSystem::DefaultPaper();
}

}  // namespace kv
