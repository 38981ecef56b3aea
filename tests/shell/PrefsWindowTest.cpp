/*
 * Drives the Preferences dialog inside the running program through ToolProgramFixture. Open
 * registers a handler for the "Prefs" dialog and triggers the View menu item. The handler runs the
 * test's actions on the dialog, records whether it stayed open, its tab letter and focused field,
 * then rejects it if still open. Tests check the refusal messages recorded by the fake user
 * interface, what OK stores in Ctx().settings and applies to the main window and board, and that
 * Cancel changes nothing. A final test checks that the help pages name only fields the dialog
 * shows.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include "ToolProgramFixture.h"
#include "board/BoardPainter.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolFile.h"
#include "core/ui/HelpKey.h"
#include "core/ui/TextBoxes.h"
#include "shell/ui/Prefs.h"

namespace kv {
namespace {

// View > Preferences... in the running program.
class PrefsWindowTest : public test::ToolProgramFixture {
protected:
    // Opens the dialog from its menu item and works it with act; returns what stayed of it.
    struct Outcome {
        // True when a check refused OK or a tab change was accepted without closing.
        bool stillOpen = false;
        QString tab;
        // objectName of the widget holding focus, empty when none has it.
        QString focused;
    };
    // out is captured by reference in the handler, so the handler must run before Trigger returns.
    Outcome Open(const std::function<void(Prefs&)>& act) {
        Outcome out;
        drive["Prefs"] = [&](QDialog* d) {
            auto& prefs = *qobject_cast<Prefs*>(d);
            act(prefs);
            out.stillOpen = prefs.isVisible();
            // One letter per tab; the checks compare it with "DCTX", so tabs 0 to 3 are D, C, T
            // and X.
            out.tab = prefs.PrefsTab;
            if (QWidget* f = prefs.focusWidget()) out.focused = f->objectName();
            // Closes a dialog a check kept open, so the modal run ends and Trigger can return.
            if (prefs.isVisible()) prefs.reject();
            return prefs.result();
        };
        Trigger("MNU_View_Preferences");
        return out;
    }
    // Switching tabs runs the leaving tab's checks, as the cases that refuse on leaving show.
    static void Tab(Prefs& p, int index) { p.PrefStrip->setCurrentIndex(index); }
    static void Ok(Prefs& p) { p.BUT_Ok->click(); }
};

TEST_F(PrefsWindowTest, EachCheckRefusesWithItsMessageAndKeepsTheTab) {
    Start();
    const QString missing = folder.Path("no-such.png");
    struct Case {
        const char* name;
        int tab;
        std::function<void(Prefs&)> change;
        // When false, leaves the tab instead: tab 0 goes to 1, every other tab to 0.
        bool byOk;  // else by clicking the next tab
        const char* message;  // "" = accepted
        const char* box;
    };
    // Tab 0 checks the background image and tab 2 the autosave count; tab 3 checks the proxy, the
    // timeout and the download server. "players 1" is accepted without enabling autosave, and a
    // timeout of "1000" is accepted once cut to three characters. The server must be empty or an
    // https address with no login, query or fragment.
    const Case cases[] = {
        {"empty image", 0, [](Prefs& p) { p.TXT_BackgroundImage->setText(""); }, true, "", ""},
        {"missing image, default graphic", 0,
         [&](Prefs& p) {
             p.RB_GridDefault->setChecked(true);
             p.TXT_BackgroundImage->setText(missing);
         },
         true, "Background image file not found.", "TXT_BackgroundImage"},
        {"missing image, leaving the tab", 0, [&](Prefs& p) { p.TXT_BackgroundImage->setText(missing); }, false,
         "Background image file not found.", "TXT_BackgroundImage"},
        {"players not numeric", 2,
         [](Prefs& p) {
             p.Autosave->setChecked(true);
             p.AutoSavePlayers->setEnabled(true);
             p.AutoSavePlayers->setText("x");
         },
         true, "Number of players must be numeric.", "AutoSavePlayers"},
        {"players 0", 2,
         [](Prefs& p) {
             p.Autosave->setChecked(true);
             p.AutoSavePlayers->setEnabled(true);
             p.AutoSavePlayers->setText("0");
         },
         false, "Number of players must be greater than 0.", "AutoSavePlayers"},
        {"players 1", 2, [](Prefs& p) { p.AutoSavePlayers->setText("1"); }, true, "", ""},
        {"named proxy blank", 3,
         [](Prefs& p) {
             p.CB_AccessType->setCurrentIndex(2);
             p.TXT_Proxy->setText("  ");
         },
         true, "A proxy must be entered if the Access Type selected is Proxy.", "TXT_Proxy"},
        {"timeout not numeric", 3, [](Prefs& p) { p.TXT_Timeout->setText("abc"); }, true,
         "Timeout property must be numeric.", "TXT_Timeout"},
        {"timeout 0", 3, [](Prefs& p) { p.TXT_Timeout->setText("0"); }, true,
         "Timeout property must be greater than 0.", "TXT_Timeout"},
        {"timeout 1", 3, [](Prefs& p) { p.TXT_Timeout->setText("1"); }, true, "", ""},
        {"timeout 1000 is cut to its three characters", 3, [](Prefs& p) { p.TXT_Timeout->setText("1000"); }, true, "",
         ""},
        {"timeout 999", 3, [](Prefs& p) { p.TXT_Timeout->setText("999"); }, true, "", ""},
        // The download server: none, or an address the transfers take.
        {"download server over http", 3, [](Prefs& p) { p.TXT_DownloadServer->setText("http://dl.example.com"); }, true,
         "The server address http://dl.example.com must begin with https://.", "TXT_DownloadServer"},
        {"download server not a web address", 3,
         [](Prefs& p) { p.TXT_DownloadServer->setText("ftp://dl.example.com"); }, true,
         "The server address ftp://dl.example.com is not a web address.", "TXT_DownloadServer"},
        {"download server with a login", 3,
         [](Prefs& p) { p.TXT_DownloadServer->setText("https://me:pw@dl.example.com"); }, false,
         "The server address https://me:pw@dl.example.com may not hold a user name, password, query or fragment.",
         "TXT_DownloadServer"},
        {"no download server", 3, [](Prefs& p) { p.TXT_DownloadServer->setText(""); }, true, "", ""},
        {"download server", 3, [](Prefs& p) { p.TXT_DownloadServer->setText("https://dl.example.com/"); }, true, "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = ui.Boxes().size();
        const Outcome out = Open([&](Prefs& p) {
            Tab(p, c.tab);
            c.change(p);
            if (c.byOk) Ok(p);
            else Tab(p, c.tab == 0 ? 1 : 0);
        });
        // A case expects a refusal when its message is not empty.
        const bool refused = *c.message != '\0';
        if (refused) {
            ASSERT_EQ(ui.Boxes().size(), before + 1);
            EXPECT_EQ(ui.LastBox().text, c.message);
            EXPECT_TRUE(out.stillOpen);
            // A refusal leaves the dialog on the case's own tab, with focus on the offending box.
            EXPECT_EQ(out.tab, QString("DCTX").mid(c.tab, 1));
            EXPECT_EQ(out.focused, c.box);
        } else {
            EXPECT_EQ(ui.Boxes().size(), before);
            // An accepted OK closes the dialog; an accepted tab change leaves it open, and Open
            // then rejects it.
            EXPECT_EQ(out.stillOpen, !c.byOk);
        }
    }
}

TEST_F(PrefsWindowTest, ConfirmationTabIsLeftWithoutChecks) {
    Start();
    // Only tabs 0 and 1 are visited, so OK closes without this stored value raising a message.
    Ctx().settings.Timeout = "0";  // a stored value the Connection tab would refuse
    const Outcome out = Open([](Prefs& p) {
        Tab(p, 1);
        Tab(p, 0);
        Ok(p);
    });
    EXPECT_FALSE(out.stillOpen);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(PrefsWindowTest, UncheckingAutosaveZeroesAnUnnumberedCountAndRefusesUntilEnabledAgain) {
    Start();
    const QString before = ui.BoxTexts().join('|');
    const Outcome out = Open([](Prefs& p) {
        Tab(p, 2);
        p.Autosave->setChecked(true);
        p.AutoSavePlayers->setText("ab");
        // The click unchecks autosave, which turns the non-numeric count into "0" and disables its
        // box.
        p.Autosave->click();  // unchecks
        EXPECT_EQ(p.AutoSavePlayers->text(), "0");
        EXPECT_FALSE(p.AutoSavePlayers->isEnabled());
        // Refused: a count of 0 fails even though autosave is now off, so the dialog stays open.
        Ok(p);
        EXPECT_TRUE(p.isVisible());
        p.Autosave->click();
        EXPECT_TRUE(p.AutoSavePlayers->isEnabled());
        p.AutoSavePlayers->setText("5");
        Ok(p);
    });
    EXPECT_FALSE(out.stillOpen);
    // The last box is still the refusal from the first OK; the second OK added none.
    EXPECT_EQ(ui.LastBox().text, "Number of players must be greater than 0.");
    EXPECT_EQ(Ctx().settings.Autosave, "Y");
    EXPECT_EQ(Ctx().settings.AutosavePlayers, "5");
}

TEST_F(PrefsWindowTest, CancelStoresAndAppliesNothing) {
    Start();
    const ProgramSettings before = Ctx().settings;
    const QString pointerFile = folder.Path("hand.png");
    QImage(16, 16, QImage::Format_ARGB32).save(pointerFile);
    // Answers are queued for the pointer chooser, a message and the colour dialog;
    // ExpectQueuesEmpty below shows all of them were used before Cancel.
    ui.QueuePath(pointerFile);
    ui.QueueAnswer(MsgOk);
    ui.colorAnswer = Qt::red;
    const Outcome out = Open([](Prefs& p) {
        p.Tool_Bar->setChecked(false);
        p.Favorite_Team->setText("Other");
        p.CB_Pointer->setCurrentIndex(5);
        // setCurrentIndex does not emit activated, so the test emits it to run the dialog's
        // handler as a user choice would.
        emit p.CB_Pointer->activated(5);
        p.BUT_IconBrowse->click();
        p.BUT_GridColor->click();
        p.findChild<QPushButton*>("BUT_Cancel")->click();
    });
    EXPECT_FALSE(out.stillOpen);
    EXPECT_EQ(Ctx().settings.ToolBar, before.ToolBar);
    EXPECT_EQ(Ctx().settings.FavoriteTeam, before.FavoriteTeam);
    EXPECT_EQ(Ctx().settings.MouseIcon, before.MouseIcon);
    EXPECT_EQ(Ctx().settings.BackgroundColor, before.BackgroundColor);
    // The tool bar is still shown and the board has no custom pointer: nothing chosen before
    // Cancel was applied.
    EXPECT_TRUE(Main().findChild<QToolBar*>()->isVisibleTo(&Main()));
    EXPECT_FALSE(Main().findChild<BoardPane*>()->Widget()->CustomPointer().has_value());
    ui.ExpectQueuesEmpty();
}

TEST_F(PrefsWindowTest, OkStoresEveryTabAndAppliesBarsBackgroundAndPointer) {
    // Stored before Start so the dialog opens on it; 7 matches no list entry, so the list shows
    // nothing and OK keeps "7".
    StoreSetting("Pointer", "7");  // no list position: OK keeps it
    Start();
    ui.QueueAnswer(MsgOk);
    ui.QueueAnswer(MsgOk);
    ui.colorAnswer = QColor(1, 2, 3);
    const QString stored = Ctx().settings.BackgroundColor;
    Open([](Prefs& p) {
        EXPECT_EQ(p.CB_Pointer->currentIndex(), -1);
        p.Tool_Bar->setChecked(false);
        p.Status_Bar->setChecked(false);
        p.ToolBar_Style->setCurrentIndex(0);
        // The trailing spaces are kept in the settings; trimming happens only when the file is
        // written.
        p.Favorite_Team->setText("Blue Devils  ");
        p.RB_GridColor->setChecked(true);
        p.BUT_GridColor->click();
        // Both colour dialogs open on the stored colour, not on the one picked a moment before.
        p.BUT_GridColor->click();  // opens on the stored colour again
        Tab(p, 1);
        p.C_OrgFolder->setChecked(false);
        p.C_WarnConvert->setChecked(true);
        Tab(p, 2);
        p.RB_CustomTextEditor->setChecked(true);
        p.TXT_TextEditor->setText("/usr/bin/vi");
        p.CB_ReportDefault->setCurrentIndex(5);
        Tab(p, 3);
        p.CB_AccessType->setCurrentIndex(2);
        p.TXT_Proxy->setText("proxy.example:8080");
        p.TXT_ProxyPassword->setText("secret");
        EXPECT_EQ(p.TXT_ProxyPassword->echoMode(), QLineEdit::Password);
        p.TXT_Timeout->setText("30");
        // The up button raises the timeout from 30 to 31.
        p.findChild<QToolButton*>("UD_TimeOut_Up")->click();
        EXPECT_EQ(p.TXT_DownloadServer->text(), "");
        // Spaces around the address are trimmed before it is stored.
        p.TXT_DownloadServer->setText(" https://dl.example.com/kv ");
        Ok(p);
    });
    ASSERT_EQ(ui.colorDialogsOpenedOn.size(), 2);
    // ColourFromWindowsNumber turns the stored number back into a colour for comparison.
    EXPECT_EQ(ui.colorDialogsOpenedOn[0], ColourFromWindowsNumber(stored));
    EXPECT_EQ(ui.colorDialogsOpenedOn[1], ColourFromWindowsNumber(stored));
    const ProgramSettings& s = Ctx().settings;
    EXPECT_EQ(s.ToolBar, "N");
    EXPECT_EQ(s.StatusBar, "N");
    EXPECT_EQ(s.ToolBarStyle, "0");
    EXPECT_EQ(s.FavoriteTeam, "Blue Devils  ");
    EXPECT_EQ(s.BackgroundStyle, "C");
    // Red sits in the low byte, green above it and blue above that: 1 + 2*256 + 3*65536 = 197121.
    EXPECT_EQ(s.BackgroundColor, QString::number(1 | 2 << 8 | 3 << 16));
    EXPECT_EQ(s.DeleteOrganizerFolderConfirmation, "N");
    EXPECT_EQ(s.TextEditorType, "C");
    EXPECT_EQ(s.CustomTextEditor, "/usr/bin/vi");
    EXPECT_EQ(s.ReportDefault, "5");
    EXPECT_EQ(s.AccessType, "2");
    EXPECT_EQ(s.ProxyPassword, "secret");
    EXPECT_EQ(s.Timeout, "31");
    EXPECT_EQ(s.DownloadServerAddress, "https://dl.example.com/kv");
    EXPECT_EQ(s.Pointer, "7");
    // Applied at once.
    EXPECT_FALSE(Main().findChild<QToolBar*>()->isVisibleTo(&Main()));
    EXPECT_FALSE(Item("MNU_View_Toolbar")->isChecked());
    EXPECT_FALSE(Item("MNU_View_StatusBar")->isChecked());
    BoardPane* pane = Main().findChild<BoardPane*>();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->board.background.colour, QColor(1, 2, 3));
    EXPECT_EQ(pane->board.background.style, "C");
    ui.ExpectQueuesEmpty();
}

TEST_F(PrefsWindowTest, ANewPointerFileReachesTheBracketAndAnotherStyleAloneDoesNot) {
    Start();
    BoardWidget* board = Main().findChild<BoardPane*>()->Widget();
    // Another style without another file: the bracket is not touched.
    Open([](Prefs& p) {
        p.CB_Pointer->setCurrentIndex(1);
        emit p.CB_Pointer->activated(1);
        EXPECT_FALSE(p.BUT_IconBrowse->isEnabled());
        EXPECT_EQ(p.MouseTest->cursor().shape(), Qt::CrossCursor);
        Ok(p);
    });
    EXPECT_EQ(Ctx().settings.Pointer, "2");
    EXPECT_FALSE(board->CustomPointer().has_value());

    const QString pointerFile = folder.Path("hand.png");
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(pointerFile));
    ui.QueuePath(pointerFile);
    // List entry 5 stores "99" and enables Browse; choosing a picture turns the preview into a
    // bitmap cursor.
    Open([](Prefs& p) {
        p.CB_Pointer->setCurrentIndex(5);
        emit p.CB_Pointer->activated(5);
        ASSERT_TRUE(p.BUT_IconBrowse->isEnabled());
        p.BUT_IconBrowse->click();
        EXPECT_EQ(p.MouseTest->cursor().shape(), Qt::BitmapCursor);
        Ok(p);
    });
    EXPECT_EQ(Ctx().settings.Pointer, "99");
    EXPECT_EQ(Ctx().settings.MouseIcon, pointerFile);
    EXPECT_EQ(ui.lastChooserTitle, "Browse for Cursors...");
    // Only a new pointer file reaches the board, as its custom pointer.
    EXPECT_TRUE(board->CustomPointer().has_value());
}

TEST_F(PrefsWindowTest, ProgramBrowseTakesOnlyAProgram) {
    Start();
    const QString text = folder.Path("notes.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString program = folder.Path("editor");
    // A copy of the running test program stands in for the editor the chooser returns.
    QFile::copy(QCoreApplication::applicationFilePath(), program);
    ui.QueuePath(text);
    ui.QueuePath(program);
    Open([&](Prefs& p) {
        Tab(p, 2);
        p.TXT_TextEditor->setText("/old/editor");
        p.BUT_TextEditorBrowse->click();
        // The text file is refused with a box, and the field keeps its old path.
        EXPECT_EQ(p.TXT_TextEditor->text(), "/old/editor");
        p.BUT_TextEditorBrowse->click();
        EXPECT_EQ(p.TXT_TextEditor->text(), program);
        Ok(p);
    });
    EXPECT_EQ(ui.BoxTexts(), QStringList{text + " is not a program that can be run."});
    EXPECT_EQ(ui.lastChooserTitle, "Select Text Editor...");
    EXPECT_EQ(Ctx().settings.CustomTextEditor, program);
}

// A stored program or image path longer than any the system opens is not shown cut: the box says
// which setting holds it and that it is kept, and stays empty; OK stores it again as it was unless
// another path was put in its place.
TEST_F(PrefsWindowTest, AStoredPathTooLongToShowIsKeptUnlessReplaced) {
    // Each path is longer than kPathBoxChars, so the dialog cannot show it.
    const QString longImage = "/srv/" + QString(4300, QLatin1Char('i'));
    const QString longBrowser = "/opt/" + QString(4200, QLatin1Char('b'));
    const QString longEditor = "/opt/" + QString(4200, QLatin1Char('e'));
    StoreSetting("Background Image", longImage);
    StoreSetting("Custom Browser", longBrowser);
    StoreSetting("Custom Text Editor", longEditor);
    Start();
    Open([](Prefs& p) {
        // All three boxes open empty, and one box per path was shown while opening, in the order
        // checked below.
        EXPECT_EQ(p.TXT_BackgroundImage->text(), "");
        EXPECT_EQ(p.TXT_Browser->text(), "");
        EXPECT_EQ(p.TXT_TextEditor->text(), "");
        Tab(p, 2);
        p.TXT_TextEditor->setText("/usr/bin/vi");
        Ok(p);
    });
    // Builds the exact text of the box for one setting, including the path's length.
    const auto told = [](const QString& setting, const QString& path) {
        return "The path stored for the setting \"" + setting + "\" is " + QString::number(path.size()) +
               " characters long, and this box shows at most " + QString::number(kPathBoxChars) + ":\n\n" + path +
               "\n\nThe stored path is kept as it is: OK stores it again unless you choose or type another path "
               "here.";
    };
    EXPECT_EQ(ui.BoxTexts(), (QStringList{told("Background Image", longImage), told("Custom Browser", longBrowser),
                                          told("Custom Text Editor", longEditor)}));
    // Image and browser paths were left empty in the dialog and are stored again unchanged; only
    // the editor path was replaced.
    EXPECT_EQ(Ctx().settings.BackgroundImage, longImage);
    EXPECT_EQ(Ctx().settings.CustomBrowser, longBrowser);
    EXPECT_EQ(Ctx().settings.CustomTextEditor, "/usr/bin/vi");
    ui.ExpectQueuesEmpty();
}

TEST_F(PrefsWindowTest, ChangedCarryForwardRecoloursTheLastPlayersPicks) {
    // A separate context with its own quiet interface builds and saves the pool, so its boxes
    // never reach ui.
    test::FakeUserInterface quiet;
    AppContext other(quiet);
    NewPool(other);
    PlayerTable& players = other.pool.Players;
    // The new row is index 1, given an ID and the pool's default picks so it has picks to show.
    players.AddPlayerRow();
    players.PlayerID[1].Set("P1");
    players.Picks[1] = other.pool.Setup.DefaultPicks;
    other.pool.PoolPath = folder.Path("one.kv");
    ASSERT_TRUE(SavePoolFile(other));
    Start(other.pool.PoolPath);
    Ctx().CurrentGrid = "Results";
    // Set beforehand so the switch to the new player can be seen.
    Ctx().SelectedPlayer = 0;
    // Unchanged: nothing is clicked.
    Open([](Prefs& p) { Ok(p); });
    EXPECT_EQ(Ctx().CurrentGrid, "Results");
    Open([](Prefs& p) {
        p.C_CarryForwardWrong->setChecked(!p.C_CarryForwardWrong->isChecked());
        Ok(p);
    });
    // Toggling carry-forward shows the picks grid with player 1 selected.
    EXPECT_EQ(Ctx().CurrentGrid, "Picks");
    EXPECT_EQ(Ctx().SelectedPlayer, 1);
}

// A caption as the help names it: without its mnemonic and closing colon.
QString HelpCaption(QString text) {
    // Protects literal "&&" while the single mnemonic markers are removed; for example "Save
    // &&&Exit:" becomes "Save &Exit".
    text.replace("&&", QString(QChar(1)));
    text.remove('&');
    text.replace(QChar(1), "&");
    text = text.trimmed();
    if (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

// The captions the window shows inside part, leaving out those inside skip: labels, buttons,
// group titles and list items.
QSet<QString> Captions(const QWidget* part, const QWidget* skip = nullptr) {
    // The skip subtree is left out, so the same part can be walked without its pages.
    QSet<QString> out;
    const auto add = [&](const QWidget* w, const QString& text) {
        if (!skip || !skip->isAncestorOf(w)) out << HelpCaption(text);
    };
    for (const QLabel* w : part->findChildren<QLabel*>()) add(w, w->text());
    for (const QAbstractButton* w : part->findChildren<QAbstractButton*>()) add(w, w->text());
    for (const QGroupBox* w : part->findChildren<QGroupBox*>()) add(w, w->title());
    for (const QComboBox* w : part->findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i) add(w, w->itemText(i));
    // Removes the empty text that captionless widgets add.
    out.remove(QString());
    return out;
}

QString PlainHelpText(QString html) {
    html.remove(QRegularExpression("<[^>]*>"));
    // &amp; is decoded last, so "&amp;gt;" ends as "&gt;" and is not decoded twice.
    html.replace("&gt;", ">").replace("&lt;", "<").replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
    // Collapses line breaks and repeated spaces, as bold text in HTML may span lines.
    return html.simplified();
}

// Help names a field of Preferences in bold, as the window shows it: on the window's own topics
// any field of the tab the topic explains, on other topics as "Preferences > tab > field". No
// topic names a field the window lacks, and no other topic sends the reader to Preferences
// without naming the field.
TEST_F(PrefsWindowTest, TheHelpNamesOnlyFieldsTheWindowHas) {
    Start();
    QHash<QString, QSet<QString>> tabFields;  // by the tab's caption
    QHash<QString, QString> topicTabs;        // the page of each tab's topic, to its tab
    QSet<QString> windowCaptions;             // the title, the tabs and the buttons below them
    Open([&](Prefs& p) {
        // Everything outside the stacked pages: the tab strip and the buttons below it.
        windowCaptions = Captions(&p, p.Frames);
        windowCaptions << p.windowTitle();
        for (int i = 0; i < p.PrefStrip->count(); ++i) {
            Tab(p, i);
            // Each tab must show the stacked page with the same index, or the captions would land
            // under the wrong tab.
            ASSERT_EQ(p.Frames->currentIndex(), i);
            const QString tab = HelpCaption(p.PrefStrip->tabText(i));
            windowCaptions << tab;
            tabFields[tab] = Captions(p.Frames->widget(i));
            // WindowHelpTopic follows the current tab, giving each tab its own page.
            topicTabs[QString::number(WindowHelpTopic(&p)) + ".html"] = tab;
        }
    });
    // The four tabs must have four distinct topic pages.
    ASSERT_EQ(topicTabs.size(), 4);
    // Makes sure the walk found real fields before the pages are checked against them.
    ASSERT_TRUE(tabFields.value("Tools").contains("Display Report Selection"));

    // KV_SOURCE_DATA is a compile-time path to the source data.
    const QString folder = KV_SOURCE_DATA "/help/";
    // Lazy matching takes each bold span on its own, and DotMatchesEverythingOption lets a span
    // cross a line break.
    const QRegularExpression bold("<b>(.*?)</b>", QRegularExpression::DotMatchesEverythingOption);
    // Matches the raw HTML, where ">" is still written "&gt;".
    const QRegularExpression reference("<b>Preferences &gt; .*?</b>");
    // A link to any tab's own topic page, with the dots of the file names escaped.
    const QRegularExpression prefsLink("<a href=\"(" + QStringList(topicTabs.keys()).join('|').replace(".", "\\.") +
                                       ")\">.*?</a>");
    for (const QString& name : QDir(folder).entryList({"*.html"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        auto it = bold.globalMatch(page);
        while (it.hasNext()) {
            const QString named = PlainHelpText(it.next().captured(1));
            if (named.startsWith("Preferences > ")) {
                // Either "Preferences > tab" or "Preferences > tab > field"; the field part must
                // belong to that tab.
                const QStringList path = named.split(" > ");
                ASSERT_TRUE(path.size() == 2 || path.size() == 3) << named.toStdString();
                EXPECT_TRUE(tabFields.contains(path[1])) << named.toStdString();
                if (path.size() == 3) {
                    EXPECT_TRUE(tabFields.value(path[1]).contains(path[2])) << named.toStdString();
                }
            } else if (topicTabs.contains(name)) {
                EXPECT_TRUE(tabFields.value(topicTabs[name]).contains(named) || windowCaptions.contains(named))
                    << named.toStdString();
            }
        }
        // A tab's own topic may say "Preferences" freely.
        if (topicTabs.contains(name)) continue;
        QString rest = page;
        // Once the allowed references and links are removed, any remaining word "Preferences" is a
        // mention that names no field.
        rest.remove(reference).remove(prefsLink);
        EXPECT_FALSE(PlainHelpText(rest).contains(QRegularExpression("\\bPreferences\\b")))
            << "names Preferences without a field";
    }
}

}  // namespace
}  // namespace kv
