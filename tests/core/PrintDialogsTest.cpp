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
#include <map>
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

// Margins that leave a report less than half of the paper across or down, upright or turned (a
// report prints in its own orientation, or the print dialog's), are refused with a box over the page
// setup, which stays open for them to be put right; margins that leave that room are taken.
TEST(PrintDialogs, PageSetupRefusesMarginsThatLeaveTooLittleRoomInEitherOrientation) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    const QString fix = "; a report needs at least half of it.\n\nMake them smaller, or choose a larger paper.";
    struct Case {
        const char* name;
        QPageSize::PageSizeId paper;
        QPageLayout::Unit unit;
        bool landscape;
        double left, right, top, bottom;  // in the unit
        QString refusal;                  // "": taken
    } const cases[] = {
        {"A4 upright, inch margins", QPageSize::A4, QPageLayout::Millimeter, false, 25.4, 25.4, 25.4, 25.4, ""},
        // 297 mm high upright, but 210 mm turned: the landscape reports would have no room at all.
        {"A4 upright, 130 mm top and bottom", QPageSize::A4, QPageLayout::Millimeter, false, 20, 20, 130, 130,
         "The margins leave too little room on the page: the top and bottom margins, 130.00 mm and 130.00 mm, "
         "leave only 37.00 mm of the paper's height, 297.00 mm" +
             fix},
        {"A4 across, 100 mm left and right", QPageSize::A4, QPageLayout::Millimeter, true, 100, 100, 20, 20,
         "The margins leave too little room on the page: the left and right margins, 100.00 mm and 100.00 mm, "
         "leave only 97.00 mm of the paper's width, 297.00 mm" +
             fix},
        // Room across the page, too little when it is turned upright (210 mm wide).
        {"A4 across, 60 mm left and right", QPageSize::A4, QPageLayout::Millimeter, true, 60, 60, 20, 20,
         "The margins leave too little room on the page turned to portrait, as some reports are printed: the left "
         "and right margins, 60.00 mm and 60.00 mm, leave only 90.00 mm of the paper's width there, 210.00 mm" +
             fix},
        {"A4 upright, half the short side each way", QPageSize::A4, QPageLayout::Millimeter, false, 52.5, 52.5, 52.5,
         52.5, ""},
        {"Letter upright, room when not turned", QPageSize::Letter, QPageLayout::Inch, false, 1, 1, 3, 2,
         "The margins leave too little room on the page turned to landscape, as some reports are printed: the top "
         "and bottom margins, 3.00 in and 2.00 in, leave only 3.50 in of the paper's height there, 8.50 in" +
             fix},
        {"Letter upright, wider than the paper", QPageSize::Letter, QPageLayout::Inch, false, 5, 4, 1, 1,
         "The margins leave too little room on the page: the left and right margins, 5.00 in and 4.00 in, take up "
         "the whole width of the paper, 8.50 in" +
             fix},
        {"Letter upright, higher than the paper", QPageSize::Letter, QPageLayout::Inch, false, 1, 1, 6, 5,
         "The margins leave too little room on the page: the top and bottom margins, 6.00 in and 5.00 in, take up "
         "the whole height of the paper, 11.00 in" +
             fix},
    };
    for (const Case& c : cases) {
        const PageSetup start{c.paper, 0, 1440, 1440, 1440, 1440};
        PageSetup setup = start;
        QString shownText;
        bool stayedOpen = false;
        WhenModal([&](QDialog* dialog) {
            // The unit chosen as the user chooses it.
            auto* units = dialog->findChild<QComboBox*>("unitCombo");
            const int unit = units->findData(QVariant::fromValue(c.unit));
            units->setCurrentIndex(unit);
            emit units->activated(unit);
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
            // Within a point: the page layout keeps whole points.
            const double twips = c.unit == QPageLayout::Inch ? 1440 : 1440 / 25.4;
            EXPECT_NEAR(setup.marginLeft, c.left * twips, 20) << c.name;
            EXPECT_NEAR(setup.marginBottom, c.bottom * twips, 20) << c.name;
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
        {"opened, A4 landscape chosen, cancelled", true, QPageSize::A4, false, QPageSize::Legal, QPageLayout::Portrait},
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
        ASSERT_TRUE(ui.PrintDialog(nullptr, printer, 6, {})) << c.name;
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
        EXPECT_EQ(ui.PrintDialog(nullptr, printer, 6, {}), c.accepted) << c.name;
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

// The pages chosen are checked against the report as it is laid out on the paper chosen in the
// page settings, not as it was laid out before: a document of 13 pages on US Legal takes 8 on A4
// and 28 on US Letter.
TEST(PrintDialogs, ThePagesChosenAreThoseOfTheReportOnThePaperChosen) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    struct Case {
        const char* name;
        std::optional<QPageSize::PageSizeId> choose;  // in the page settings, upright
        const char* pages;                            // the Pages field, or nullptr for From and To
        int from, to;
        QString refusal;  // "": printed
    } const cases[] = {
        {"A4, Pages 12", QPageSize::A4, "12", 0, 0,
         "There is no page 12: laid out on A4 paper, portrait, the report has pages 1 to 8."},
        {"A4, Pages 8", QPageSize::A4, "8", 0, 0, ""},
        {"Letter, Pages 20", QPageSize::Letter, "20", 0, 0, ""},
        {"Letter, From 20 to 28", QPageSize::Letter, nullptr, 20, 28, ""},
        {"Letter, Pages 20-30", QPageSize::Letter, "20-30", 0, 0,
         "There is no page 29: laid out on US Letter paper, portrait, the report has pages 1 to 28."},
        {"unchanged, Pages 14", std::nullopt, "14", 0, 0, "There is no page 14: the report has pages 1 to 13."},
    };
    const std::map<QPageSize::PageSizeId, int> pagesOnPaper = {
        {QPageSize::Legal, 13}, {QPageSize::A4, 8}, {QPageSize::Letter, 28}};
    for (const Case& c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        PrepareLegal(printer);
        QString refusal;
        QList<QPageSize::PageSizeId> laidOut;
        const PagesOnPaper pagesOn = [&](QPageSize::PageSizeId paper, int orientation) -> std::optional<int> {
            EXPECT_EQ(orientation, 0) << c.name;
            laidOut << paper;
            return pagesOnPaper.at(paper);
        };
        WhenModal([&](QDialog* print) {
            auto choosePages = [&, print] {
                if (c.pages) {
                    print->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
                    print->findChild<QLineEdit*>("pagesLineEdit")->setText(c.pages);
                } else {
                    print->findChild<QRadioButton*>("printRange")->setChecked(true);
                    print->findChild<QSpinBox*>("from")->setValue(c.from);
                    print->findChild<QSpinBox*>("to")->setValue(c.to);
                }
                // A refusal is a box over the dialog, which stays open.
                test::PressPrint(print, refusal);
            };
            if (!c.choose) {
                choosePages();
                return;
            }
            WhenModal([&, print, choosePages](QDialog* properties) {
                ChoosePaper(properties, *c.choose);
                ChooseLandscape(properties, false);
                properties->accept();
                QTimer::singleShot(0, print, choosePages);
            });
            print->findChild<QPushButton*>("properties")->click();
        });
        const bool printed = ui.PrintDialog(nullptr, printer, 13, pagesOn);
        EXPECT_EQ(printed, c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
        // Laid out for the paper chosen as soon as it was chosen.
        if (c.choose) {
            EXPECT_EQ(laidOut.value(0), *c.choose) << c.name;
        }
        if (!printed) continue;
        EXPECT_EQ(printer.pageLayout().pageSize().id(), *c.choose) << c.name;
        if (!c.pages) {
            EXPECT_EQ(printer.printRange(), QPrinter::PageRange) << c.name;
            EXPECT_EQ(printer.fromPage(), c.from) << c.name;
            EXPECT_EQ(printer.toPage(), c.to) << c.name;
        }
    }
}

// A report that cannot be laid out on the paper chosen cannot be printed on it: the print is
// cancelled (the layout said why).
TEST(PrintDialogs, AReportThatCannotBeLaidOutOnThePaperChosenIsNotPrinted) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    QPrinter printer(QPrinter::HighResolution);
    PrepareLegal(printer);
    WhenModal([&](QDialog* print) {
        WhenModal([print](QDialog* properties) {
            ChoosePaper(properties, QPageSize::A4);
            properties->accept();
            QTimer::singleShot(0, print, &QDialog::accept);
        });
        print->findChild<QPushButton*>("properties")->click();
    });
    EXPECT_FALSE(ui.PrintDialog(nullptr, printer, 13, [](QPageSize::PageSizeId, int) { return std::optional<int>(); }));
}

}  // namespace
}  // namespace kv
