#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <optional>

#include "PrivatePrintSystem.h"
#include "QtPrinters.h"
#include "core/ui/QtUserInterface.h"
#include "platform/PaperDocument.h"

// Qt's own print and page setup dialogs, driven through their controls while they are up, on a
// print system of the test's own whose printer's default paper (A4) is none of the papers asked
// for: what the dialogs show is what the program gets back.

namespace kv {
namespace {

using test::PrivatePrintSystem;

// Runs step on the modal window on top once the event loop is back (a dialog being opened).
void WhenModal(const std::function<void(QDialog*)>& step) {
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(dialog);
    });
}

// The papers of the page settings, each named as the printer or Qt names it.
void ChoosePaper(QDialog* dialog, QPageSize::PageSizeId paper) {
    auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo");
    ASSERT_NE(sizes, nullptr);
    for (int i = 0; i < sizes->count(); ++i) {
        if (sizes->itemData(i).value<QPageSize>().id() == paper) {
            sizes->setCurrentIndex(i);
            return;
        }
    }
    FAIL() << "no such paper in the list";
}

void ChooseLandscape(QDialog* dialog, bool landscape) {
    auto* button = dialog->findChild<QRadioButton*>(landscape ? "landscape" : "portrait");
    ASSERT_NE(button, nullptr);
    button->click();
}

struct Shown {
    QPageSize::PageSizeId paper = QPageSize::Custom;
    bool landscape = false;
};

Shown ShownIn(QDialog* dialog) {
    Shown shown;
    if (auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo"))
        shown.paper = sizes->currentData().value<QPageSize>().id();
    if (auto* landscape = dialog->findChild<QRadioButton*>("landscape")) shown.landscape = landscape->isChecked();
    return shown;
}

TEST(PrintDialogs, PageSetupOpensOnTheSetupAndGivesBackWhatItShows) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    const PageSetup start{QPageSize::Legal, 1, 720, 1080, 1440, 2160};
    struct Case {
        const char* name;
        std::optional<QPageSize::PageSizeId> paper;
        bool ok;
        PageSetup expected;
    } const cases[] = {
        {"Ok untouched", std::nullopt, true, start},
        {"Cancel after a change", QPageSize::A4, false, start},
        {"Ok after a change", QPageSize::A4, true, PageSetup{QPageSize::A4, 0, 720, 1080, 1440, 2160}},
    };
    for (const Case& c : cases) {
        PageSetup setup = start;
        Shown shown;
        WhenModal([&](QDialog* dialog) {
            shown = ShownIn(dialog);
            if (c.paper) {
                ChoosePaper(dialog, *c.paper);
                ChooseLandscape(dialog, false);
            }
            c.ok ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(ui.PageSetupDialog(nullptr, setup), c.ok) << c.name;
        EXPECT_EQ(shown.paper, QPageSize::Legal) << c.name;
        EXPECT_TRUE(shown.landscape) << c.name;
        EXPECT_EQ(setup, c.expected) << c.name;
    }
}

// Margins that leave no room on the paper are refused with a box over the page setup, which
// stays open for them to be put right; margins that leave room, however little, are taken.
TEST(PrintDialogs, PageSetupRefusesMarginsThatLeaveNoRoom) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    // US Letter, 8.5 by 11 inches, portrait; the dialog shows inches.
    const PageSetup start{QPageSize::Letter, 0, 1440, 1440, 1440, 1440};
    struct Case {
        const char* name;
        double left, right, top, bottom;  // inches
        bool landscape;
        QString refusal;  // "": taken
    } const cases[] = {
        {"room", 4, 4, 5, 5, false, ""},
        {"across, wider than the paper", 5, 4, 1, 1, false,
         "The margins leave no room on the page: the left and right margins, 5.00 in and 4.00 in, take up the whole "
         "width of the paper, 8.50 in.\n\nMake them smaller, or choose a larger paper or the other orientation."},
        {"across, as wide as the paper", 4.25, 4.25, 1, 1, false,
         "The margins leave no room on the page: the left and right margins, 4.25 in and 4.25 in, take up the whole "
         "width of the paper, 8.50 in.\n\nMake them smaller, or choose a larger paper or the other orientation."},
        {"down", 1, 1, 6, 5, false,
         "The margins leave no room on the page: the top and bottom margins, 6.00 in and 5.00 in, take up the whole "
         "height of the paper, 11.00 in.\n\nMake them smaller, or choose a larger paper or the other orientation."},
        // Turned, the paper is 11 inches wide and 8.5 high.
        {"across, room when turned", 5, 4, 1, 1, true, ""},
        {"down, none when turned", 1, 1, 5, 4, true,
         "The margins leave no room on the page: the top and bottom margins, 5.00 in and 4.00 in, take up the whole "
         "height of the paper, 8.50 in.\n\nMake them smaller, or choose a larger paper or the other orientation."},
    };
    for (const Case& c : cases) {
        PageSetup setup = start;
        QString shownText;
        bool stayedOpen = false;
        WhenModal([&](QDialog* dialog) {
            // Inches, chosen as the user chooses them.
            auto* units = dialog->findChild<QComboBox*>("unitCombo");
            const int inch = units->findData(QVariant::fromValue(QPageLayout::Inch));
            units->setCurrentIndex(inch);
            emit units->activated(inch);
            ChooseLandscape(dialog, c.landscape);
            const struct {
                const char* name;
                double value;
            } margins[] = {
                {"leftMargin", c.left}, {"rightMargin", c.right}, {"topMargin", c.top}, {"bottomMargin", c.bottom}};
            for (const auto& m : margins) dialog->findChild<QDoubleSpinBox*>(m.name)->setValue(m.value);
            QTimer::singleShot(0, [&, dialog] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    shownText = box->text();
                    box->accept();
                    QTimer::singleShot(0, [&, dialog] {
                        stayedOpen = dialog->isVisible();
                        dialog->reject();
                    });
                }
            });
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        const bool taken = ui.PageSetupDialog(nullptr, setup);
        EXPECT_EQ(taken, c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(shownText, c.refusal) << c.name;
        if (taken) {
            EXPECT_EQ(setup.marginLeft, qRound(c.left * 1440)) << c.name;
            EXPECT_EQ(setup.marginBottom, qRound(c.bottom * 1440)) << c.name;
            EXPECT_EQ(setup.orientation, c.landscape ? 1 : 0) << c.name;
        } else {
            EXPECT_TRUE(stayedOpen) << c.name;
            EXPECT_EQ(setup, start) << c.name;
        }
    }
}

// A printer as the program prepares it for a document on US Legal, portrait.
void PrepareLegal(QPrinter& printer) {
    printer.setPrinterName(PrivatePrintSystem::kPrinter);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Legal));
    printer.setPageOrientation(QPageLayout::Portrait);
}

TEST(PrintDialogs, ThePropertiesShowTheDocumentsPaperAndAPaperChosenThereComesBack) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    struct Case {
        const char* name;
        bool openProperties;
        std::optional<QPageSize::PageSizeId> choose;
        bool propertiesOk;
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
    } const cases[] = {
        {"never opened", false, std::nullopt, true, QPageSize::Legal, QPageLayout::Portrait},
        {"opened, left alone", true, std::nullopt, true, QPageSize::Legal, QPageLayout::Portrait},
        {"opened, A4 landscape chosen", true, QPageSize::A4, true, QPageSize::A4, QPageLayout::Landscape},
        // Cancel in the page settings changes nothing: the document's paper stays.
        {"opened, A4 landscape chosen, cancelled", true, QPageSize::A4, false, QPageSize::Legal,
         QPageLayout::Portrait},
    };
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        PrepareLegal(printer);
        std::optional<Shown> shown;
        WhenModal([&](QDialog* print) {
            if (c.openProperties) {
                WhenModal([&, print](QDialog* properties) {
                    shown = ShownIn(properties);
                    if (c.choose) {
                        ChoosePaper(properties, *c.choose);
                        ChooseLandscape(properties, true);
                    }
                    c.propertiesOk ? properties->accept() : properties->reject();
                    QTimer::singleShot(0, print, &QDialog::accept);
                });
                auto* button = print->findChild<QPushButton*>("properties");
                ASSERT_NE(button, nullptr);
                button->click();
            } else {
                print->accept();
            }
        });
        ASSERT_TRUE(ui.PrintDialog(nullptr, printer, 6)) << c.name;
        if (c.openProperties) {
            ASSERT_TRUE(shown) << c.name;
            EXPECT_EQ(shown->paper, QPageSize::Legal) << c.name;
            EXPECT_FALSE(shown->landscape) << c.name;
        }
        EXPECT_EQ(printer.pageLayout().pageSize().id(), c.paper) << c.name;
        EXPECT_EQ(printer.pageLayout().orientation(), c.orientation) << c.name;
        EXPECT_EQ(printer.printerName(), PrivatePrintSystem::kPrinter) << c.name;
    }
}

// The Options part of the print dialog: its page range controls.
TEST(PrintDialogs, ThePageRangesKnowTheDocumentAndThePagesFieldIsTaken) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    struct Case {
        const char* name;
        const char* pages;  // the Pages field, or nullptr for the From and To boxes 2 and 3
        bool accepted;
        QPrinter::PrintRange range;
        QString programPages;  // the pages the program is left to send ("": all)
        QString refusalText;   // of a refused field: what the box says ("": Qt's own syntax message)
    } const cases[] = {
        {"From 2 to 3", nullptr, true, QPrinter::PageRange, "2-3", ""},
        {"Pages 1", "1", true, QPrinter::AllPages, "", ""},
        {"Pages 2-3", "2-3", true, QPrinter::AllPages, "", ""},
        {"Pages 1,4-6", "1,4-6", true, QPrinter::AllPages, "", ""},
        // The field's pages are selected by the print system: one past the end is refused first,
        // saying which pages there are.
        {"Pages 7", "7", false, QPrinter::AllPages, "", "There is no page 7: the report has pages 1 to 6."},
        {"Pages 2,5-9", "2,5-9", false, QPrinter::AllPages, "", "There is no page 7: the report has pages 1 to 6."},
        {"Pages 3-2", "3-2", false, QPrinter::AllPages, "", ""},
    };
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        PrepareLegal(printer);
        int fromMaximum = 0;
        QString refusal;
        QString refusalText;
        WhenModal([&](QDialog* print) {
            auto* from = print->findChild<QSpinBox*>("from");
            auto* to = print->findChild<QSpinBox*>("to");
            ASSERT_TRUE(from && to);
            fromMaximum = from->maximum();
            if (c.pages) {
                print->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
                print->findChild<QLineEdit*>("pagesLineEdit")->setText(c.pages);
            } else {
                print->findChild<QRadioButton*>("printRange")->setChecked(true);
                from->setValue(2);
                to->setValue(3);
            }
            // A refused field shows Qt's box over the dialog, which stays open.
            QTimer::singleShot(0, [&refusal, &refusalText, print] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    refusal = box->windowTitle();
                    refusalText = box->text();
                    box->accept();
                    QTimer::singleShot(0, print, &QDialog::reject);
                }
            });
            print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_EQ(ui.PrintDialog(nullptr, printer, 6), c.accepted) << c.name;
        EXPECT_EQ(fromMaximum, 6) << c.name;
        EXPECT_EQ(refusal.isEmpty(), c.accepted) << c.name << ": " << refusal.toStdString();
        if (!c.accepted) {
            if (c.refusalText.isEmpty())
                EXPECT_TRUE(refusalText.startsWith(QString(c.pages) + " does not follow the correct syntax"))
                    << c.name << ": " << refusalText.toStdString();
            else
                EXPECT_EQ(refusalText, c.refusalText) << c.name;
            continue;
        }
        EXPECT_EQ(printer.printRange(), c.range) << c.name;
        EXPECT_EQ(printer.pageRanges().toString(), c.programPages) << c.name;
    }
}

}  // namespace
}  // namespace kv
