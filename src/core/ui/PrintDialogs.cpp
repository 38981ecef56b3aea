#include <QApplication>
#include <QComboBox>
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
// Qt reads it ("pagesRadioButton", "pagesLineEdit").

namespace kv {

namespace {

// The pages of a Pages field within a document of pageCount pages; none when the text is no list
// of pages and ranges, or names a page the document does not have.
QPageRanges PagesWithin(const QString& text, int pageCount) {
    const QPageRanges ranges = QPageRanges::fromString(text.trimmed());
    if (ranges.isEmpty() || ranges.firstPage() < 1 || ranges.lastPage() > pageCount) return {};
    return ranges;
}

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
    QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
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
    QPageSetupDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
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
