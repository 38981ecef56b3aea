#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include "QtPrinters.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/ColorTable.h"
#include "core/ui/QtUserInterface.h"

namespace kv {
namespace {

// Runs check on the modal box once it is up, then presses the button with the given role.
void WhenBoxShows(const std::function<void(QMessageBox*)>& check, QMessageBox::StandardButton press) {
    QTimer::singleShot(0, [check, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        check(box);
        box->button(press)->click();
    });
}

TEST(QtUserInterface, HelperBoxesHaveTitleIconAndOk) {
    QtUserInterface ui;
    AppContext ctx(ui);
    struct Case {
        std::function<void(Interface&, const QString&)> show;
        QMessageBox::Icon icon;
        QString title;
    };
    const Case cases[] = {
        {[](Interface& i, const QString& t) { i.ShowMessage(t); }, QMessageBox::Information, "Korvalt Pro Message"},
        {[](Interface& i, const QString& t) { i.ShowError(t); }, QMessageBox::Critical, "Korvalt Pro Error"},
        {[](Interface& i, const QString& t) { i.ShowStartupError(t); }, QMessageBox::Critical,
         "Korvalt Pro Message"}};
    for (const auto& c : cases) {
        bool checked = false;
        WhenBoxShows(
            [&](QMessageBox* box) {
                EXPECT_EQ(box->windowTitle(), c.title);
                EXPECT_EQ(box->icon(), c.icon);
                EXPECT_EQ(box->text(), "Text of the box");
                EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
                EXPECT_EQ(box->textFormat(), Qt::PlainText);  // a server's "<b>" shows as typed
                checked = true;
            },
            QMessageBox::Ok);
        ctx.iface.MessageResult = 0;
        c.show(ctx.iface, "Text of the box");
        EXPECT_TRUE(checked);
        EXPECT_EQ(ctx.iface.MessageResult, MsgOk);
    }
}

// A box with a short text is still wide enough for its title and the title bar's icon and
// buttons, so that the window manager does not cut the title.
TEST(QtUserInterface, ABoxIsWideEnoughForItsTitle) {
    QtUserInterface ui;
    AppContext ctx(ui, kProgramNameRemote);
    for (const QString& text : {QString("No pool is currently loaded."), QString("Ok.")}) {
        int width = 0;
        int needed = 0;
        WhenBoxShows(
            [&](QMessageBox* box) {
                QFont bold = box->font();
                bold.setBold(true);
                const QFontMetrics metrics(bold);
                needed = metrics.horizontalAdvance(box->windowTitle()) + 3 * metrics.height();
                width = box->width();
            },
            QMessageBox::Ok);
        ctx.iface.ShowMessage(text);
        EXPECT_GT(width, needed) << text.toStdString();
    }
}

// A long text (a player's comment of 33,451 characters, one of many short lines, one word
// without a blank) is shown whole in a view that wraps and scrolls, and the box fits the screen;
// a short text stays the box's plain label.
TEST(QtUserInterface, ALongTextIsShownInABoxThatScrolls) {
    QtUserInterface ui;
    AppContext ctx(ui);
    const QString sentence = "Go team! ";
    struct Case {
        const char* name;
        QString text;
        bool scrolls;
    };
    const Case cases[] = {
        {"a long comment", "Pat had the following comment:\r\n\r\n" + sentence.repeated(3717).left(33451), true},
        {"a word without a blank", QString(5000, 'x'), true},
        {"many lines", QString("line\n").repeated(60), true},
        {"a short message", "Your entry has been submitted.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool checked = false;
        WhenBoxShows(
            [&](QMessageBox* box) {
                checked = true;
                EXPECT_EQ(box->text(), c.text);
                auto* view = box->findChild<QPlainTextEdit*>("TXT_LongMessage");
                EXPECT_EQ(view != nullptr, c.scrolls);
                const QRect screen = box->screen()->availableGeometry();
                EXPECT_LE(box->width(), screen.width());
                EXPECT_LE(box->height(), screen.height());
                if (!view) return;
                EXPECT_EQ(view->toPlainText(), QString(c.text).replace("\r\n", "\n"));
                EXPECT_TRUE(view->isReadOnly());
                EXPECT_TRUE(view->isVisible());
                EXPECT_FALSE(box->findChild<QLabel*>("qt_msgbox_label")->isVisible());
                // Wrapped to the view's width and scrolled down it, never sideways.
                EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
                EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            },
            QMessageBox::Ok);
        ctx.iface.ShowMessage(c.text);
        EXPECT_TRUE(checked);
    }
}

// A long name without a blank (a file name of 245 characters in a refusal) wraps within the
// screen, and what the box shows, and so what the user selects or copies of it, is the text itself
// with nothing added; another program's text on the clipboard is left as it is.
TEST(QtUserInterface, ALongNameWrapsWithinTheScreenAsItIs) {
    QtUserInterface ui;
    AppContext ctx(ui);
    const QString name = "/srv/pool/" + QString(245, 'N') + "/NETWORK.MSG";
    const QString text = "Error trying to read " + name + ".\n\nError: 75/Path/File access error";
    bool checked = false;
    WhenBoxShows(
        [&](QMessageBox* box) {
            checked = true;
            EXPECT_EQ(box->text(), text);
            QStringList shown;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty()) shown << label->text();
            for (QTextEdit* view : box->findChildren<QTextEdit*>())
                if (view->isVisible()) shown << view->toPlainText();
            EXPECT_EQ(shown, QStringList{text});
            auto* view = box->findChild<QTextEdit*>("TXT_MessageText");
            ASSERT_NE(view, nullptr);
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->width(), screen.width());
            EXPECT_LE(view->mapTo(box, QPoint(view->width(), 0)).x(), box->width());
            // Wrapped to the view's width, and every line of it shown.
            EXPECT_LE(view->document()->size().width(), view->width());
            EXPECT_GE(view->height(), view->document()->size().height());
            EXPECT_LE(view->height(), view->document()->size().height() + 1);  // and no more
            EXPECT_GT(view->document()->size().height(), 3 * QFontMetrics(view->font()).height());
            view->selectAll();
            view->copy();
            EXPECT_EQ(QApplication::clipboard()->text(), text);
            const QString other = QString::fromUtf8("/srv/\u200bpool");
            QApplication::clipboard()->setText(other);
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::clipboard()->text(), other);
        },
        QMessageBox::Ok);
    ctx.iface.ShowMessage(text);
    EXPECT_TRUE(checked);
}

// Only a run of more than 40 characters without a blank is wrapped anywhere; other text stays the
// box's plain label.
TEST(QtUserInterface, OnlyLongRunsWrapAnywhere) {
    struct Case {
        const char* name;
        QString text;
        bool longRun;
    };
    const Case cases[] = {
        {"short words", "The directory does not exist.  Would you like to create it?", false},
        {"a short path", "/srv/pool/network.dat was not found.", false},
        {"a run of 40", QString(40, 'x') + " end", false},
        {"a run of 41", QString(41, 'x') + " end", true},
        {"runs between line breaks", "a\n" + QString(40, 'q') + "\nb", false},
        {"a long run between line breaks", "a\n" + QString(45, 'q') + "\nb", true},
    };
    for (const Case& c : cases) EXPECT_EQ(HasLongRun(c.text), c.longRun) << c.name;
}

TEST(QtUserInterface, QuestionButtonsMapToTheirCodes) {
    QtUserInterface ui;
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton press;
        int code;
    };
    const Case cases[] = {
        {BoxButtons::YesNo, QMessageBox::Yes, MsgYes},       {BoxButtons::YesNo, QMessageBox::No, MsgNo},
        {BoxButtons::YesNoCancel, QMessageBox::Cancel, MsgCancel}, {BoxButtons::OkCancel, QMessageBox::Ok, MsgOk},
        {BoxButtons::RetryCancel, QMessageBox::Retry, MsgRetry},  {BoxButtons::AbortRetryIgnore, QMessageBox::Ignore, MsgIgnore},
    };
    for (const auto& c : cases) {
        WhenBoxShows([](QMessageBox*) {}, c.press);
        EXPECT_EQ(ui.MessageBox(BoxIcon::Question, "t", "q", c.buttons, 0), c.code);
    }
}

TEST(QtUserInterface, BoxShowsNormalPointerOverHourglassAndRestoresIt) {
    QtUserInterface ui;
    AppContext ctx(ui);
    ctx.iface.SetMousePointer(PointerHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    bool noOverrideWhileShown = false;
    WhenBoxShows([&](QMessageBox*) { noOverrideWhileShown = QGuiApplication::overrideCursor() == nullptr; },
                 QMessageBox::Ok);
    ctx.iface.ShowMessage("x");
    EXPECT_TRUE(noOverrideWhileShown);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    ctx.iface.SetMousePointer(PointerDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ctx.iface.SetMousePointer(PointerDefault);  // twice: nothing left to restore
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtUserInterface, StatusTextReachesTheSink) {
    QtUserInterface ui;
    AppContext ctx(ui);
    QList<QPair<int, QString>> seen;
    ui.statusSink = [&](int panel, const QString& text) { seen.append({panel, text}); };
    ctx.iface.SetStatusText(1, "  Saving");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].second, " Saving");
}

TEST(QtUserInterface, WorkingWindowRunsJobShowsProgressAndCancels) {
    QtUserInterface ui;
    AppContext ctx(ui);
    int steps = 0;
    QString labelText;
    ctx.iface.ShowWorking("Building the web site...", [&] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* label = dialog->findChild<QLabel*>("WorkingStatus");
        auto* cancel = dialog->findChild<QPushButton*>("BUT_Cancel");
        ASSERT_NE(label, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(label->text(), "Building the web site...");
        for (int i = 1; i <= 10 && ctx.iface.WorkingCancelled == 0; ++i) {
            ++steps;
            ctx.iface.ShowProgressText("Page " + QString::number(i));
            labelText = label->text();
            if (i == 3) cancel->click();
        }
    });
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(labelText, "Page 3");
    EXPECT_EQ(ctx.iface.WorkingCancelled, -1);
    EXPECT_EQ(ctx.iface.WorkingWindowOpen, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtUserInterface, FilterListKeepsPatternsLast) {
    const QList<FileFilter> in = {{"Pool Files (*.kv)", "*.kv"}, {"Text", "*.txt;*.csv"}, {"All Files", "*.*"}};
    EXPECT_EQ(QtFilterList(in), QStringList({"Pool Files (*.kv)", "Text (*.txt *.csv)", "All Files (*.*)"}));
}

TEST(QtUserInterface, SelectAllTextLeavesTrailingBlanksOut) {
    QLineEdit box;
    box.setText("Smith   ");
    SelectAllText(&box);
    EXPECT_EQ(box.selectionStart(), 0);
    EXPECT_EQ(box.selectedText(), "Smith");
    SelectAllText(static_cast<QLineEdit*>(nullptr));  // ignored

    QPlainTextEdit text;
    text.setPlainText("Line one\nLine two   ");
    SelectAllText(&text);
    EXPECT_EQ(text.textCursor().selectionStart(), 0);
    EXPECT_EQ(text.textCursor().selectionEnd(), QString("Line one\nLine two").size());
    SelectAllText(static_cast<QPlainTextEdit*>(nullptr));  // ignored
}

TEST(QtUserInterface, ColourChooserStartsFromTheGivenColourAndGivesTheChosenOne) {
    QtUserInterface ui;
    QColor offered;
    QTimer::singleShot(0, [&offered] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->currentColor();
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
    });
    QColor color(0x30, 0x20, 0x10);
    EXPECT_TRUE(ui.ColorDialog(nullptr, color));
    EXPECT_EQ(offered, QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(color, QColor(1, 2, 3));

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(ui.ColorDialog(nullptr, color));
    EXPECT_EQ(color, QColor(1, 2, 3));
}

TEST(QtUserInterface, FontChooserStartsFromTheGivenFontAndGivesTheChosenOne) {
    QtUserInterface ui;
    QFont offered;
    QFont picked;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->currentFont();
        QFont font = dialog->currentFont();
        font.setPointSize(13);
        font.setBold(true);
        font.setItalic(false);
        dialog->setCurrentFont(font);
        dialog->accept();
        picked = dialog->selectedFont();  // the closest the installed fonts offer
    });
    const QString family = offered.defaultFamily();
    FontChoice font{family, 10, false, true};
    EXPECT_EQ(ui.ChooseFont(nullptr, font).outcome, ChooserOutcome::Accepted);
    EXPECT_EQ(offered.pointSizeF(), 10.0);
    EXPECT_TRUE(offered.italic());
    // The family stayed the one the name is drawn with: the name stays as given.
    EXPECT_EQ(font, (FontChoice{family, picked.pointSizeF(), picked.bold(), picked.italic()}));
    EXPECT_EQ(font.size, 13);
}

// The font chooser opens on a stored font as the desktop draws it (a family it does not have, in
// the family its font matcher finds), in the stored size and style; Ok without a change gives the
// stored font back exactly, a new style alone keeps the stored name, and a family really picked
// (also the one shown, by a click or the arrow keys) comes back as the chooser shows it.
TEST(QtUserInterface, FontChooserRoundTripsTheStoredFont) {
    QtUserInterface ui;
    enum class Act { Ok, PickFamily, StyleAlone, Cancel, ClickShownFamily, ArrowsBackToShownFamily, ClickAndSize };
    const auto drawnWith = [](const QString& name) { return QFontInfo(QFont(name)).family(); };
    const QString unknown = "Zzyzx Sans";  // no desktop has it: drawn with the matcher's family
    ASSERT_NE(drawnWith(unknown), unknown);
    const struct {
        FontChoice stored;
        Act act;
        FontChoice expected;
    } cases[] = {
        {{"Arial", 18, true, true}, Act::Ok, {"Arial", 18, true, true}},
        {{"Arial", 8, false, false}, Act::Ok, {"Arial", 8, false, false}},
        {{"Times New Roman", 10, false, true}, Act::Ok, {"Times New Roman", 10, false, true}},
        {{"Courier New", 12, true, false}, Act::Ok, {"Courier New", 12, true, false}},
        {{"DejaVu Serif", 9, true, true}, Act::Ok, {"DejaVu Serif", 9, true, true}},
        {{"Arial", 14, true, true}, Act::PickFamily, {"DejaVu Serif", 14, false, false}},
        {{"Arial", 14, true, true}, Act::StyleAlone, {"Arial", 14, false, false}},
        {{"Arial", 14, true, true}, Act::Cancel, {"Arial", 14, true, true}},
        {{unknown, 10, false, false}, Act::Ok, {unknown, 10, false, false}},
        {{unknown, 10, false, false}, Act::ClickShownFamily, {drawnWith(unknown), 10, false, false}},
        {{unknown, 10, false, false}, Act::ArrowsBackToShownFamily, {drawnWith(unknown), 10, false, false}},
        {{unknown, 10, false, false}, Act::ClickAndSize, {drawnWith(unknown), 12, false, false}},
        {{unknown, 10, false, false}, Act::StyleAlone, {unknown, 10, true, false}},  // bold, the name kept
        {{unknown, 10, false, false}, Act::Cancel, {unknown, 10, false, false}},
    };
    for (const auto& c : cases) {
        const std::string label = c.stored.name.toStdString() + " " + std::to_string(static_cast<int>(c.act));
        QFont opened;
        QString listed;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = dialog->currentFont();
            // The family list shows the family the dialog opened on.
            QListView* families = nullptr;
            for (QListView* list : dialog->findChildren<QListView*>())
                if (list->model()->rowCount() > 0 && list->currentIndex().data().toString() == opened.family()) {
                    listed = opened.family();
                    families = list;
                }
            ASSERT_NE(families, nullptr);
            const auto pick = [&](const QString& text) {
                for (QListView* list : dialog->findChildren<QListView*>()) {
                    const QModelIndexList found =
                        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
                    if (!found.isEmpty()) {
                        list->setCurrentIndex(found.first());
                        return;
                    }
                }
                ADD_FAILURE() << "no " << text.toStdString() << " in the lists";
            };
            if (c.act == Act::PickFamily) {
                pick("DejaVu Serif");
                pick("Book");
            }
            if (c.act == Act::StyleAlone) pick(c.stored.name == unknown ? "Bold" : "Regular");
            if (c.act == Act::ClickShownFamily || c.act == Act::ClickAndSize) {
                const QRect shown = families->visualRect(families->currentIndex());
                QTest::mouseClick(families->viewport(), Qt::LeftButton, {}, shown.center());
            }
            if (c.act == Act::ArrowsBackToShownFamily) {
                families->setFocus();
                QTest::keyClick(families, Qt::Key_Down);
                QTest::keyClick(families, Qt::Key_Up);
                ASSERT_EQ(families->currentIndex().data().toString(), opened.family());
            }
            if (c.act == Act::ClickAndSize) pick("12");
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            buttons->button(c.act == Act::Cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)->click();
        });
        FontChoice font = c.stored;
        EXPECT_EQ(ui.ChooseFont(nullptr, font).outcome,
                  c.act == Act::Cancel ? ChooserOutcome::Cancelled : ChooserOutcome::Accepted)
            << label;
        EXPECT_EQ(opened.family(), drawnWith(c.stored.name)) << label;
        EXPECT_EQ(listed, opened.family()) << label;
        EXPECT_EQ(opened.bold(), c.stored.bold) << label;
        EXPECT_EQ(opened.italic(), c.stored.italic) << label;
        EXPECT_EQ(opened.pointSizeF(), c.stored.size) << label;
        EXPECT_EQ(font, c.expected) << label << " gave " << font.name.toStdString() << " " << font.size << " "
                                    << font.bold << " " << font.italic;
    }
}

// The file and folder choosers open wide enough that every column of their list reads whole (a
// file's size and type as well as its name).
TEST(QtUserInterface, FileChoosersShowEveryColumnWhole) {
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteAll(folder.Path("office pool.kv"), QByteArray(35000, 'x')));
    ASSERT_TRUE(QDir().mkpath(folder.Path("Office Pool Reports")));
    QtUserInterface ui;
    const QList<FileFilter> filters{{"Pool Files (*.kv)", "*.kv"}};
    struct Case {
        std::function<void()> choose;
        int rows;  // the folder's entries the chooser lists
    };
    const Case cases[] = {
        {[&] { ui.OpenFileDialog(nullptr, filters, "File Open", folder.Path()); }, 2},
        {[&] { ui.OpenFilesDialog(nullptr, filters, "Load Remote Picks", folder.Path()); }, 2},
        {[&] { ui.SaveFileDialog(nullptr, filters, "Save File As", folder.Path(), true); }, 2},
        // The folder chooser lists folders only.
        {[&] { ui.FolderDialog(nullptr, "Select Folder", folder.Path()); }, 1},
    };
    for (const Case& c : cases) {
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* files = dialog->findChild<QTreeView*>("treeView");
            ASSERT_NE(files, nullptr);
            // The folder is read in the background.
            EXPECT_TRUE(test::WaitUntil([&] { return files->model()->rowCount(files->rootIndex()) >= c.rows; }));
            ASSERT_EQ(files->model()->rowCount(files->rootIndex()), c.rows);
            // The columns are fitted to what they show once it is read.
            const QHeaderView* header = files->header();
            const auto fitted = [&] {
                for (int column = 0; column < header->count(); ++column) {
                    if (header->isSectionHidden(column)) continue;
                    if (header->sectionSize(column) <
                            static_cast<QAbstractItemView*>(files)->sizeHintForColumn(column) ||
                        header->sectionSize(column) < header->sectionSizeHint(column))
                        return false;
                }
                return true;
            };
            EXPECT_TRUE(test::WaitUntil(fitted));
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column)) continue;
                EXPECT_GE(header->sectionSize(column),
                          static_cast<QAbstractItemView*>(files)->sizeHintForColumn(column))
                    << column;
                EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
            }
            checked = true;
            dialog->reject();
        });
        c.choose();
        EXPECT_TRUE(checked);
    }
}

// The desktop's help window, wherever it belongs now.
QDialog* HelpWindow() {
    for (QWidget* w : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->objectName() == "HelpWindow") return dialog;
    }
    return nullptr;
}

// Opens a modal window at place and asks for help from it; the help window, once shown.
QDialog* HelpAskedFrom(QtUserInterface& ui, QDialog& asker, const QRect& place) {
    asker.setGeometry(place);
    asker.open();
    if (!QTest::qWaitForWindowActive(&asker)) return nullptr;
    ui.ShowHelpPage(KV_SOURCE_DATA "/help/index.html");
    QDialog* help = HelpWindow();
    return help && QTest::qWaitForWindowExposed(help) ? help : nullptr;
}

// Help opens beside the window that asked for it, on the side with room (narrowed where neither
// side has the room for its whole width), and within the screen.
TEST(QtUserInterface, HelpOpensBesideTheWindowThatAskedForIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.width(), 800);
    struct Case {
        const char* name;
        QRect asker;
        bool right;  // the help window on the asking window's right
    };
    const Case cases[] = {
        {"room on the right", QRect(screen.left() + 20, screen.top() + 40, 300, 200), true},
        {"room on the left only", QRect(screen.right() - 320, screen.top() + 40, 300, 200), false},
        {"a wide window near the bottom", QRect(screen.left() + 150, screen.bottom() - 250, screen.width() - 500, 240),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtUserInterface ui;
        QDialog asker;
        QDialog* help = HelpAskedFrom(ui, asker, c.asker);
        ASSERT_NE(help, nullptr);
        const QRect shown = help->frameGeometry();
        EXPECT_FALSE(shown.intersects(asker.frameGeometry())) << shown.x() << "," << shown.y() << " " << shown.width();
        EXPECT_TRUE(screen.contains(shown));
        EXPECT_EQ(shown.left() > asker.frameGeometry().right(), c.right);
        EXPECT_GE(shown.width(), 300);
        ui.CloseHelp();
    }
}

// Where the desktop reports no active window (no window manager, the focus elsewhere), Help from
// the main window still opens beside it.
TEST(QtUserInterface, HelpOpensBesideTheMainWindowWithoutAnActiveWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QtUserInterface ui;
    QMainWindow main;
    main.setGeometry(QRect(screen.left() + 20, screen.top() + 40, 300, 200));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ui.ShowHelpPage(KV_SOURCE_DATA "/help/index.html");
    QDialog* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_FALSE(help->frameGeometry().intersects(main.frameGeometry()));
    EXPECT_GT(help->frameGeometry().left(), main.frameGeometry().right());
    ui.CloseHelp();
}

// Once open, the help window stays where the user put it, until it covers the window asking.
TEST(QtUserInterface, OpenHelpMovesOnlyWhenItCoversTheWindowAsking) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QtUserInterface ui;
    QDialog asker;
    QDialog* help = HelpAskedFrom(ui, asker, QRect(screen.left() + 20, screen.top() + 40, 300, 200));
    ASSERT_NE(help, nullptr);

    const QPoint elsewhere(asker.frameGeometry().left(), asker.frameGeometry().bottom() + 20);
    help->move(elsewhere);
    asker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));
    ui.ShowHelpPage(KV_SOURCE_DATA "/help/helponhelp.html");
    EXPECT_EQ(help->frameGeometry().topLeft(), elsewhere);

    help->move(asker.frameGeometry().topLeft());
    asker.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));
    ui.ShowHelpPage(KV_SOURCE_DATA "/help/index.html");
    EXPECT_FALSE(help->frameGeometry().intersects(asker.frameGeometry()));
    ui.CloseHelp();
}

// The contents page leads to each guide, which the help window shows as a document.
TEST(QtUserInterface, TheHelpContentsOpenTheGuides) {
    QtUserInterface ui;
    ui.ShowHelpPage(KV_SOURCE_DATA "/help/index.html");
    QDialog* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    struct Case {
        const char* link;
        const char* heading;
    };
    const Case cases[] = {
        {"../docs/organiser-guide.md", "Organiser's guide: a pool season step by step"},
        {"../docs/players-guide.md", "Players' guide: entering your picks"},
        {"../docs/deployment.md", "Deployment guide"},
        {"../docs/settings.md", "Settings reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        browser->setSource(QUrl::fromLocalFile(KV_SOURCE_DATA "/help/index.html"));
        ASSERT_TRUE(browser->toHtml().contains(QString("href=\"%1\"").arg(c.link)));
        browser->setSource(QUrl(c.link));
        EXPECT_EQ(browser->source().fileName(), QUrl(c.link).fileName());
        // Read as a document: its first line is the heading, without the markup around it.
        EXPECT_EQ(browser->document()->firstBlock().text(), c.heading);
        EXPECT_GT(browser->document()->blockCount(), 10);
    }
    ui.CloseHelp();
}

TEST(ColorValues, StoredColoursKeepRedInTheLowestByte) {
    struct Case {
        qint32 value;
        QColor color;
        qint32 back;
    };
    const Case cases[] = {{0x000000FF, QColor(255, 0, 0), 0x000000FF},
                          {0x00FF0000, QColor(0, 0, 255), 0x00FF0000},
                          {4210816, QColor(128, 64, 64), 4210816},
                          {static_cast<qint32>(0xFF102030u), QColor(0x30, 0x20, 0x10), 0x00102030}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColorFromValue(c.value), c.color) << c.value;
        EXPECT_EQ(ValueFromColor(c.color), c.back);
    }
}

}  // namespace
}  // namespace kv
