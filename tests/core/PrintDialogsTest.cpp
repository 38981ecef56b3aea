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
#include <array>
#include <map>
#include <optional>

#include "PrivatePrintSystem.h"
#include "QtPrinters.h"
#include "TestSupport.h"
#include "core/Cp1252.h"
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

// Opens the page setup on `start` and, while it is up, chooses the unit, the orientation and the
// margins given (none: left as shown) and presses OK. A box the setup shows over itself is closed,
// its text kept in `refusal`, and the setup cancelled. Returns whether the setup was taken.
struct MarginsChoice {
    QPageLayout::Unit unit;
    bool landscape;
    std::optional<std::array<double, 4>> margins;  // left, right, top, bottom in the unit
};
bool PageSetupOk(QtUserInterface& ui, PageSetup& setup, const MarginsChoice& choice, QString& refusal,
                 bool* stayedOpen = nullptr) {
    WhenModal([&](QDialog* dialog) {
        // The unit chosen as the user chooses it.
        auto* units = dialog->findChild<QComboBox*>("unitCombo");
        const int unit = units->findData(QVariant::fromValue(choice.unit));
        units->setCurrentIndex(unit);
        emit units->activated(unit);
        ChooseLandscape(dialog, choice.landscape);
        if (choice.margins) {
            const char* names[] = {"leftMargin", "rightMargin", "topMargin", "bottomMargin"};
            for (std::size_t i = 0; i < 4; ++i) dialog->findChild<QDoubleSpinBox*>(names[i])->setValue((*choice.margins)[i]);
        }
        QTimer::singleShot(0, [&, dialog] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
                QTimer::singleShot(0, [&, dialog] {
                    if (stayedOpen) *stayedOpen = dialog->isVisible();
                    dialog->reject();
                });
            }
        });
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    return ui.PageSetupDialog(nullptr, setup);
}

// Margins that leave a report less than half of the paper across or down, as the page setup shows
// the paper, are refused with a box over the page setup, which stays open for them to be put
// right; margins that leave that room are taken, also where they would leave too little room on
// the paper turned (a report printed turned is refused then, as it is laid out).
TEST(PrintDialogs, PageSetupRefusesMarginsThatLeaveTooLittleRoomOnThePageItShows) {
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
        {"A4 upright, 130 mm top and bottom", QPageSize::A4, QPageLayout::Millimeter, false, 20, 20, 130, 130,
         "The margins leave too little room on the page: the top and bottom margins, 130.00 mm and 130.00 mm, "
         "leave only 37.00 mm of the paper's height, 297.00 mm" +
             fix},
        {"A4 across, 100 mm left and right", QPageSize::A4, QPageLayout::Millimeter, true, 100, 100, 20, 20,
         "The margins leave too little room on the page: the left and right margins, 100.00 mm and 100.00 mm, "
         "leave only 97.00 mm of the paper's width, 297.00 mm" +
             fix},
        // Room as the page is shown, too little turned.
        {"A4 across, 60 mm left and right", QPageSize::A4, QPageLayout::Millimeter, true, 60, 60, 20, 20, ""},
        {"A4 upright, 55 mm top and bottom", QPageSize::A4, QPageLayout::Millimeter, false, 20, 20, 55, 55, ""},
        {"A4 upright, a letterhead's 60 and 50 mm", QPageSize::A4, QPageLayout::Millimeter, false, 20, 20, 60, 50, ""},
        {"Letter across, 2.2 in sides", QPageSize::Letter, QPageLayout::Inch, true, 2.2, 2.2, 1, 1, ""},
        {"Letter upright, 3 and 2 in top and bottom", QPageSize::Letter, QPageLayout::Inch, false, 1, 1, 3, 2, ""},
        {"A4 upright, half the short side each way", QPageSize::A4, QPageLayout::Millimeter, false, 52.5, 52.5, 52.5,
         52.5, ""},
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
        const bool taken = PageSetupOk(ui, setup, {c.unit, c.landscape, std::array{c.left, c.right, c.top, c.bottom}},
                                       shownText, &stayedOpen);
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

// Margins typed at the limit (half of the paper across, or a hair inside it) are kept in whole
// points, a little over what was typed: the setup kept is judged as kept, so OK on it unchanged is
// taken again, and it stays as it was.
TEST(PrintDialogs, MarginsAtTheLimitAreTakenAgainByAnUnchangedOk) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    const struct {
        const char* name;
        QPageSize::PageSizeId paper;
        QPageLayout::Unit unit;
        double side;
        double topAndBottom;
    } cases[] = {
        {"A4, 52.5 mm sides", QPageSize::A4, QPageLayout::Millimeter, 52.5, 25},
        {"Letter, 2.12 in sides", QPageSize::Letter, QPageLayout::Inch, 2.12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageSetup setup{c.paper, 0, 1440, 1440, 1440, 1440};
        QString refusal;
        ASSERT_TRUE(PageSetupOk(ui, setup, {c.unit, false, std::array{c.side, c.side, c.topAndBottom, c.topAndBottom}}, refusal))
            << refusal.toStdString();
        const PageSetup kept = setup;
        EXPECT_TRUE(PageSetupOk(ui, setup, {c.unit, false, std::nullopt}, refusal)) << refusal.toStdString();
        EXPECT_EQ(setup, kept);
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

// A paste into the page range's boxes past the pages the report has, or of no page number, is
// refused aloud in a box over the dialog naming the range, and the box keeps its page; a paste of
// a page there is is taken.
TEST(PrintDialogs, ThePageBoxesSayWhenAPasteIsPastTheirRange) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    QPrinter printer(QPrinter::HighResolution);
    PrepareLegal(printer);
    struct Pasted {
        QString pasted;
        int value;      // the box's page afterwards
        QString title;  // of the box said over the dialog ("": none)
        QString text;
    };
    QList<Pasted> seen;
    WhenModal([&](QDialog* print) {
        auto* to = print->findChild<QSpinBox*>("to");
        ASSERT_NE(to, nullptr);
        print->findChild<QRadioButton*>("printRange")->setChecked(true);
        for (const char* pasted : {"9", "0", "x", "4"}) {
            Pasted p{pasted, 0, {}, {}};
            QTimer::singleShot(0, [&p] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    p.title = box->windowTitle();
                    p.text = box->text();
                    box->accept();
                }
            });
            to->selectAll();
            test::PasteInto(to, pasted);
            test::LetEventsRun();
            p.value = to->value();
            seen << p;
        }
        print->reject();
    });
    EXPECT_FALSE(ui.PrintDialog(nullptr, printer, 6, {}));
    ASSERT_EQ(seen.size(), 4);
    const QString title = seen[0].title;
    EXPECT_FALSE(title.isEmpty());
    for (const Pasted& p : seen) {
        SCOPED_TRACE(p.pasted.toStdString());
        const bool taken = p.pasted == "4";
        EXPECT_EQ(p.value, taken ? 4 : 6);
        EXPECT_EQ(p.text, taken ? QString() : RangeRefusalMessage(p.pasted, "1", "6"));
        EXPECT_EQ(p.title, taken ? QString() : title);
    }
}

// The pages chosen are checked against the report as it is laid out on the paper chosen in the
// page settings, not as it was laid out before: a document of 13 pages on US Legal takes 8 on A4
// and 28 on US Letter. Pages chosen before the paper are checked the same way, the From and To
// boxes as the Pages field (a To box at the end stays at the end).
TEST(PrintDialogs, ThePagesChosenAreThoseOfTheReportOnThePaperChosen) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    QtUserInterface ui;
    struct Case {
        const char* name;
        std::optional<QPageSize::PageSizeId> choose;  // in the page settings, upright
        const char* pages;                            // the Pages field, or nullptr for From and To
        int from, to;
        QString refusal;  // "": printed
        bool pagesFirst = false;  // the pages are chosen before the paper
        int printedTo = 0;        // the To page printed, when it is not `to`
    } const cases[] = {
        {"A4, Pages 12", QPageSize::A4, "12", 0, 0,
         "There is no page 12: laid out on A4 paper, portrait, the report has pages 1 to 8."},
        {"A4, Pages 8", QPageSize::A4, "8", 0, 0, ""},
        {"Letter, Pages 20", QPageSize::Letter, "20", 0, 0, ""},
        {"Letter, From 20 to 28", QPageSize::Letter, nullptr, 20, 28, ""},
        {"Letter, Pages 20-30", QPageSize::Letter, "20-30", 0, 0,
         "There is no page 29: laid out on US Letter paper, portrait, the report has pages 1 to 28."},
        {"unchanged, Pages 14", std::nullopt, "14", 0, 0, "There is no page 14: the report has pages 1 to 13."},
        {"From 10 to 13, then A4", QPageSize::A4, nullptr, 10, 13,
         "There is no page 10: laid out on A4 paper, portrait, the report has pages 1 to 8.", true},
        {"From 9 to 12, then A4", QPageSize::A4, nullptr, 9, 12,
         "There is no page 9: laid out on A4 paper, portrait, the report has pages 1 to 8.", true},
        {"From 3 to 13, then A4", QPageSize::A4, nullptr, 3, 13, "", true, 8},
        {"Pages 10-13, then A4", QPageSize::A4, "10-13", 0, 0,
         "There is no page 10: laid out on A4 paper, portrait, the report has pages 1 to 8.", true},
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
            auto setPages = [&, print] {
                if (c.pages) {
                    print->findChild<QRadioButton*>("pagesRadioButton")->setChecked(true);
                    print->findChild<QLineEdit*>("pagesLineEdit")->setText(c.pages);
                } else {
                    print->findChild<QRadioButton*>("printRange")->setChecked(true);
                    print->findChild<QSpinBox*>("from")->setValue(c.from);
                    print->findChild<QSpinBox*>("to")->setValue(c.to);
                }
            };
            // A refusal is a box over the dialog, which stays open.
            auto press = [&, print, setPages] {
                if (!c.pagesFirst) setPages();
                test::PressPrint(print, refusal);
            };
            if (!c.choose) {
                press();
                return;
            }
            if (c.pagesFirst) setPages();
            WhenModal([&, print, press](QDialog* properties) {
                ChoosePaper(properties, *c.choose);
                ChooseLandscape(properties, false);
                properties->accept();
                QTimer::singleShot(0, print, press);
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
            EXPECT_EQ(printer.toPage(), c.printedTo ? c.printedTo : c.to) << c.name;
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
