/*
 * Drives ReportSelection and its PrintIt window against a fake user interface, checking for each
 * report code what the selection shows, which output buttons it enables, which output choice each
 * button sets and what it stores back into the pool and settings. The fixture builds a fresh pool
 * with three players and two-line comments. Each test loads a selection through Loaded, which sets
 * the run's code and standings type, then constructs the selection and calls Load. Input supplies
 * the report number, a scenario counter that records each call, and an options callback each test
 * may replace. The later tests build the real window and act on its widgets by object name.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "output/ReportSelection.h"
#include "output/ui/PrintIt.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// The report number of each code, as the report catalogue gives it to the dialog.
int NumberOf(const QString& code, const QString& type) {
    // Each code with its number; ST is handled separately below because its number depends on the
    // standings type.
    const std::pair<const char*, int> numbers[] = {{"PS", 1},  {"PL", 5},  {"PP", 6},  {"TR", 7},  {"SU", 8},
                                                   {"F4", 9},  {"TH", 10}, {"TS", 11}, {"PX", 12}, {"BF", 13},
                                                   {"RU", 14}, {"PZ", 15}, {"NW", 16}, {"RP", 99}};
    // ST gives 2 for type C, 3 for P and 4 for any other type, so the configurable A case gets 4.
    if (code == "ST") return type == "C" ? 2 : (type == "P" ? 3 : 4);
    for (const auto& [c, n] : numbers)
        if (code == c) return n;
    // Codes missing from the table, such as TE, get 0.
    return 0;
}

// A pool, settings and report run shared by every selection a test loads, so what a selection
// writes can be read back from ctx and run.
class ReportSelectionTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    // A reference into ctx, so changes the selection makes to the run are visible here.
    ReportRun& run = ctx.report;
    // Counts calls to the final-four scenario counter; the first test expects one call across all
    // of its codes.
    int finalFourCounts = 0;
    // Empty unless a test sets it; Input copies it into each selection, so it must be set before
    // Loaded is called.
    std::function<int(int, const QString&)> reportOptions;

    void SetUp() override {
        NewPool(ctx);
        ctx.settings.ReportDefault = "0";
        ctx.settings.WebDisplay = "0";
        // Player rows are numbered from 1, and row p gets the p-th ID: cy, Ann and bob.
        for (int p = 1; p <= 3; ++p) {
            ASSERT_TRUE(ctx.pool.Players.AddPlayerRow());
            ctx.pool.Players.PlayerID[p].Set(QStringList{"cy", "Ann", "bob"}[p - 1]);
        }
        // Players 2 and 3 (Ann and bob) are marked Y, so Player Picks lists those two.
        run.PrintPlayerFlags = {'N', 'N', 'Y', 'Y'};
        // Stored with CRLF; the window shows it with LF, and Cancel must leave it as stored.
        ctx.pool.Setup.ReportComments.Set("line one\r\nline two");
    }
    ReportSelectionInput Input(bool exportAndMail = true) {
        ReportSelectionInput input;
        input.reportNumber = NumberOf(run.ReportCode, run.StandingsType);
        // Returns 8 on every call, which the F4 caption shows as "(8 scenarios exist)".
        input.countFinalFourScenarios = [this] {
            ++finalFourCounts;
            return 8;
        };
        // Shown with a thousands separator in the BF caption.
        input.playerScenarioCount = 32768;
        input.showReportOptions = reportOptions;
        // One argument sets both flags, so a test can turn export and mail off together.
        input.exportAvailable = input.mailAvailable = exportAndMail;
        return input;
    }
    // Returns the loaded selection by value; each test works on its own copy while run and ctx
    // stay shared.
    ReportSelection Loaded(const QString& code, const QString& type = {}, bool exportAndMail = true) {
        run.ReportCode = code;
        run.StandingsType = type;
        ReportSelection s(ctx, run, Input(exportAndMail));
        s.Load();
        return s;
    }
};

// What the window shows for each report.
TEST_F(ReportSelectionTest, EachReportShowsItsTitlePurposeAndExtras) {
    struct Case {
        const char* code;
        const char* type;
        const char* title;
        const char* purposeStart;
        const char* extra;  // "comments", "sort", "list", "caption" or ""
        const char* caption;
        QStringList list;
        // The expected buttonShift.
        int shift;
    };
    const Case cases[] = {
        {"PS", "", "Tournament Pick Sheet", "The Tournament Pick Sheet is printed", "comments", "", {}, 300},
        {"ST", "C", "Current Standings", "The Current Tournament Standings", "", "", {}, 1450},
        {"ST", "P", "Projected Standings", "The Projected Tournament Standings", "", "", {}, 1450},
        {"ST", "A", "Configurable Standings", "The Configurable Tournament Standings", "sort", "", {}, 0},
        {"PL", "", "Player Listing", "The Tournament Player Listing", "caption", "with no filter", {}, 1450},
        {"PP", "", "Player Picks", "The player picks are printed", "list", "", {"Ann", "bob"}, 300},
        {"TR", "", "Tournament Results", "The tournament results are printed", "comments", "", {}, 300},
        {"SU", "", "Champions Summary", "The champions summary", "", "", {}, 1450},
        {"F4", "", "Tournament Scenarios", "The tournament scenarios", "caption", "(8 scenarios exist)", {}, 1450},
        {"TH", "", "Tournament History", "The tournament history can be printed", "", "", {}, 1450},
        {"TS", "", "Tournament Summary", "The tournament summary", "caption", "Sorted by Team Name (Ascending)", {},
         1450},
        {"PX", "", "Player Summary", "The player summary will show", "", "", {}, 1450},
        {"BF", "", "Player Scenarios", "The player scenarios will show", "caption", "(32,768 scenarios exist)", {},
         1450},
        {"RU", "", "Tournament Rules", "The tournament rules", "", "", {}, 1450},
        {"PZ", "", "Tournament Prizes", "The tournament prizes", "", "", {}, 1450},
        {"NW", "", "Tournament News", "The tournament news", "", "", {}, 1450},
        {"RP", "", "Report Package", "The report package is a group", "list", "", {}, 1450},
        {"TE", "", "", "", "", "", {}, 1450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + c.type);
        // Set before each load so the checks at the end prove Load resets ReportStatus to N and
        // ScenarioCounter to 0.
        run.ReportStatus = "Y";
        run.ScenarioCounter = 3;
        const ReportSelection s = Loaded(c.code, c.type);
        const QString extra = c.extra;
        EXPECT_EQ(s.title, c.title);
        // TE has no purpose text, so for it only the emptiness check below applies.
        if (*c.purposeStart) { EXPECT_TRUE(s.purpose.startsWith(c.purposeStart)); }
        EXPECT_EQ(s.purpose.isEmpty(), QString(c.purposeStart).isEmpty());
        // PP shows comments as well as its list, which its extra field alone cannot express.
        EXPECT_EQ(s.commentsShown, extra == "comments" || QString(c.code) == "PP");
        if (s.commentsShown) { EXPECT_EQ(s.comments, "line one\r\nline two"); }
        EXPECT_EQ(s.sortShown, extra == "sort");
        EXPECT_EQ(s.sort.has_value(), extra == "sort");
        EXPECT_EQ(s.listShown, extra == "list");
        // The players' IDs without the field's padding.
        if (QString(c.code) == "PP") {
            EXPECT_EQ(s.listItems, c.list);
        }
        EXPECT_EQ(s.scenarioShown, extra == "caption");
        EXPECT_EQ(s.scenarioCaption, c.caption);
        EXPECT_EQ(s.buttonShift, c.shift);
        // Under the fixture's ReportDefault of 0, every code defaults to the web button.
        EXPECT_EQ(s.defaultButton, "BUT_Web");
        // Export is off only for the report package.
        EXPECT_EQ(s.ButtonEnabled("BUT_Export"), QString(c.code) != "RP");
        EXPECT_EQ(run.ReportStatus, "N");
        EXPECT_EQ(run.ScenarioCounter, 0);
    }
    // Only one load in the whole table calls the scenario counter.
    EXPECT_EQ(finalFourCounts, 1);
    // No message box appears for any code.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(ReportSelectionTest, TheReportPackageListsItsReports) {
    ReportRecord& r = ctx.pool.Report;
    // Sixteen flags, all off except index 4; the list then holds ReportTitles[5], so flag i stands
    // for title i + 1.
    r.ReportPackageFlags.Set(QString(16, 'N'));
    r.ReportPackageFlags.Data()[4] = 'Y';
    // Even with ReportDefault 1 the web button stays the default for the package.
    ctx.settings.ReportDefault = "1";
    ReportSelection s = Loaded("RP");
    EXPECT_EQ(s.listItems, QStringList{r.ReportTitles[5].Trimmed()});
    EXPECT_EQ(s.defaultButton, "BUT_Web");
    EXPECT_FALSE(s.ButtonEnabled("BUT_Export"));
    EXPECT_TRUE(s.ButtonEnabled("BUT_Print"));

    // Nothing selected: only Options, Cancel and Help; selecting reports in the options window
    // brings the list and the buttons back.
    r.ReportPackageFlags.Set(QString(16, 'N'));
    // The package options open at index 16; the callback turns on the first flag, as if a report
    // were chosen, and returns the index unchanged.
    reportOptions = [&](int index, const QString&) {
        EXPECT_EQ(index, 16);
        r.ReportPackageFlags.Data()[0] = 'Y';
        return index;
    };
    ReportSelection empty = Loaded("RP");
    EXPECT_EQ(empty.listItems, QStringList{"(None Selected)"});
    for (const char* b : {"BUT_Web", "BUT_Mail", "BUT_PDF", "BUT_Preview", "BUT_Print", "BUT_Export"})
        EXPECT_FALSE(empty.ButtonEnabled(b)) << b;
    // With the web button disabled, Output does nothing and the window stays open.
    empty.Output("BUT_Web");
    EXPECT_FALSE(empty.Closed());
    EXPECT_TRUE(empty.OptionsEnabled());
    // Options reloads the list from the flags the callback set, bringing back ReportTitles[1] and
    // the web button.
    empty.Options();
    EXPECT_EQ(empty.listItems, QStringList{r.ReportTitles[1].Trimmed()});
    EXPECT_TRUE(empty.ButtonEnabled("BUT_Web"));
}

TEST_F(ReportSelectionTest, OutputButtonsChooseTheMediumAndStoreTheSelections) {
    struct Case {
        const char* button;
        const char* webDisplay;
        int choice;
    };
    // Each button maps to a fixed OutputChoice; the web button gives 1 or 4 depending on
    // WebDisplay.
    for (const Case c : {Case{"BUT_Print", "0", 5}, Case{"BUT_Preview", "0", 6}, Case{"BUT_Web", "0", 1},
                         Case{"BUT_Web", "1", 4}, Case{"BUT_Export", "0", 2}, Case{"BUT_Mail", "0", 3},
                         Case{"BUT_PDF", "0", 7}}) {
        ctx.settings.WebDisplay = c.webDisplay;
        // Reset so a choice left over from the previous case cannot satisfy the check.
        run.OutputChoice = 0;
        ReportSelection s = Loaded("TH");
        s.Output(c.button);
        EXPECT_TRUE(s.Closed());
        EXPECT_EQ(run.OutputChoice, c.choice) << c.button;
        // Output leaves the pointer as an hourglass for the run that follows.
        EXPECT_EQ(ui.MousePointer(), PointerHourglass);
    }
    // The title and comments edited: stored, trimmed, and the pool marked changed.
    ctx.pool.PoolChanged = false;
    ReportSelection s = Loaded("PP");
    // Surrounding spaces are trimmed before storing, and PP's title goes into ReportTitles[6].
    s.SetTitle("  My Picks  ");
    s.SetComments(" first\r\nsecond ");
    s.Output("BUT_Web");
    EXPECT_EQ(run.ReportTitle, "My Picks");
    EXPECT_EQ(ctx.pool.Report.ReportTitles[6].Trimmed(), "My Picks");
    EXPECT_EQ(ctx.pool.Setup.ReportComments.Trimmed(), "first\r\nsecond");
    EXPECT_TRUE(ctx.pool.PoolChanged);

    // A standings run leaves the comments alone; nothing edited leaves the pool unchanged.
    ctx.pool.PoolChanged = false;
    // Standings show no comments, so the edited text must not reach the pool, while ReportTitle
    // still takes the standings title.
    ReportSelection standings = Loaded("ST", "C");
    standings.SetComments("not shown");
    standings.Output("BUT_Web");
    EXPECT_EQ(ctx.pool.Setup.ReportComments.Trimmed(), "first\r\nsecond");
    EXPECT_EQ(run.ReportTitle, "Current Standings");
}

TEST_F(ReportSelectionTest, CancelStoresNothingAndStopsTheRun) {
    ReportSelection s = Loaded("PS");
    s.SetTitle("Other");
    s.SetComments("other");
    // Set so the test can check that Cancel does not store the check box either.
    s.dontShow = true;
    s.Cancel();
    // Load set the status to N; Cancel puts it back to Y.
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_EQ(ctx.pool.Report.ReportTitles[1].Trimmed(), "Tournament Pick Sheet");
    EXPECT_EQ(ctx.pool.Setup.ReportComments.Trimmed(), "line one\r\nline two");
    EXPECT_EQ(ctx.settings.DisplayReportSelection, "Y");
    EXPECT_FALSE(ctx.pool.PoolChanged);

    // Unlike Cancel, Output stores the check box, turning DisplayReportSelection to N.
    ReportSelection again = Loaded("PS");
    again.dontShow = true;
    again.Output("BUT_Preview");
    EXPECT_EQ(ctx.settings.DisplayReportSelection, "N");
}

TEST_F(ReportSelectionTest, ExportAndMailStayOffUntilTheyArePartOfTheProgram) {
    // With export and mail unavailable, the default falls back to the web button even under
    // ReportDefault 2.
    ctx.settings.ReportDefault = "2";
    ReportSelection s = Loaded("PL", "", false);
    EXPECT_FALSE(s.ButtonEnabled("BUT_Export"));
    EXPECT_FALSE(s.ButtonEnabled("BUT_Mail"));
    EXPECT_EQ(s.defaultButton, "BUT_Web");
    // The disabled mail button does nothing, so the window stays open.
    s.Output("BUT_Mail");
    EXPECT_FALSE(s.Closed());
}

TEST_F(ReportSelectionTest, OptionsRefreshTheTitleUnlessClosedWithoutOk) {
    // Options passes the report's index 10 and the title box's text; returning 99 instead of the
    // index stands for a close without OK.
    reportOptions = [&](int index, const QString& title) {
        EXPECT_EQ(index, 10);
        EXPECT_EQ(title, "Tournament Summary");  // the dialog's title box
        ctx.pool.Report.ReportTitles[11].Set("Team Summary");
        ctx.pool.Report.SummarySortCode = 4;
        return 99;
    };
    ReportSelection s = Loaded("TS");
    s.Options();
    // The title is not reloaded, even though the pool's title changed.
    EXPECT_EQ(s.title, "Tournament Summary");
    // Returning the index counts as OK, so the title and the sort caption are reloaded from the
    // pool.
    reportOptions = [&](int index, const QString&) { return index; };
    ReportSelection t = Loaded("TS");
    t.Options();
    EXPECT_EQ(t.title, "Team Summary");
    // SummarySortCode 4, left by the first callback, reads as the first round name, descending.
    EXPECT_EQ(t.scenarioCaption, "Sorted by " + ctx.pool.Setup.RoundNames[0].Trimmed() + " (Descending)");
    // A throwing callback is reported in a message box and leaves the selection open.
    reportOptions = [](int, const QString&) -> int { throw std::runtime_error("no window"); };
    ReportSelection u = Loaded("TS");
    u.Options();
    EXPECT_EQ(ui.LastBox().text, "An error occurred trying to load the Report Options window.\n\nError: 5/no window");
    EXPECT_FALSE(u.Closed());
}

TEST_F(ReportSelectionTest, TheCommentsTakeAtMostTwoLineBreaks) {
    const ReportSelection s = Loaded("TR");
    // Enter is accepted while the text holds fewer than two line breaks.
    EXPECT_TRUE(s.CommentsAcceptEnter("one"));
    EXPECT_TRUE(s.CommentsAcceptEnter("one\ntwo"));
    EXPECT_FALSE(s.CommentsAcceptEnter("one\ntwo\nthree"));
}

// The title and comments go into the pool and onto the report: a letter the pool cannot store is
// refused as it is typed or pasted, each with its message, and what is stored is what the boxes
// show.
TEST_F(ReportSelectionTest, TheTitleAndCommentsRefuseLettersThePoolCannotStore) {
    // The window is built from the run's code, so the code is set first.
    run.ReportCode = "PP";
    PrintIt window(ctx, run, Input());
    auto* title = window.findChild<QLineEdit*>("TXT_ReportTitle");
    auto* comments = window.findChild<QPlainTextEdit*>("TXT_Comments");
    // The text typed and pasted, and what must remain once the refused letters are dropped.
    const QString typed = QString::fromUtf8("Za\u017c\u00f3\u0142\u0107 \u20ac5");
    const QString kept = QString::fromUtf8("Za\u00f3 \u20ac5");
    title->clear();
    comments->clear();
    for (QWidget* box : std::initializer_list<QWidget*>{title, comments}) {
        // Boxes shown before this box's input, so only its own messages are counted.
        const qsizetype before = ui.Boxes().size();
        test::TypeKeys(box, typed);
        test::PasteInto(box, typed);
        const QStringList shown = ui.BoxTexts().mid(before);
        // Four messages per box: the first for the first refused letter as typed, the last for the
        // refused paste.
        ASSERT_EQ(shown.size(), 4) << box->objectName().toStdString();
        EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8("The character '\u017c' cannot be stored in this pool")));
        EXPECT_TRUE(shown[3].startsWith("The text \"" + typed + "\" was not entered")) << shown[3].toStdString();
    }
    EXPECT_EQ(title->text(), kept);
    EXPECT_EQ(comments->toPlainText(), kept);
    // Clicking the web button stores both boxes exactly as shown.
    QTest::mouseClick(window.findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
    EXPECT_EQ(ctx.pool.Report.ReportTitles[6].Trimmed(), kept);
    EXPECT_EQ(ctx.pool.Setup.ReportComments.Trimmed(), kept);
}

// The list beside the title shows four of what the run covers, each row whole and without a
// scroll bar across, for the package's reports as for the chosen players, a few or a dozen, their
// IDs short or as long as the field; a row cut at the right is read whole in its tool tip.
TEST_F(ReportSelectionTest, TheListShowsFourWholeRows) {
    // All sixteen package flags are on, and nine more players are added, the last with a
    // fifty-letter ID.
    ctx.pool.Report.ReportPackageFlags.Set(QString(16, 'Y'));
    for (int p = 4; p <= 12; ++p) {
        ASSERT_TRUE(ctx.pool.Players.AddPlayerRow());
        ctx.pool.Players.PlayerID[p].Set(p == 12 ? QString(50, 'W') : "Player " + QString::number(p));
    }
    struct Case {
        const char* code;
        int players;  // chosen for Player Picks
    };
    // The package, then three chosen players, then twelve.
    for (const Case& c : {Case{"RP", 0}, Case{"PP", 3}, Case{"PP", 12}}) {
        const std::string label = c.code + std::to_string(c.players);
        run.ReportCode = c.code;
        // Thirteen flags: index 0 plus players 1 to 12.
        run.PrintPlayerFlags.assign(13, 'N');
        for (int p = 1; p <= c.players; ++p) run.PrintPlayerFlags[static_cast<std::size_t>(p)] = 'Y';
        PrintIt window(ctx, run, Input());
        window.show();
        const auto* list = window.findChild<QListWidget*>("PlayerList");
        ASSERT_TRUE(list->isVisible()) << label;
        ASSERT_GE(list->count(), 3) << label;
        int whole = 0;
        for (int i = 0; i < list->count(); ++i) {
            const QRect row = list->visualItemRect(list->item(i));
            // A row counts as whole only if it lies inside the viewport from top to bottom.
            if (row.top() >= 0 && row.bottom() <= list->viewport()->rect().bottom()) ++whole;
        }
        // Four whole rows, or every row when there are fewer.
        EXPECT_EQ(whole, std::min(list->count(), 4)) << label;
        // The scroll area shows its bar across in this frame.
        const auto* across = list->findChild<QWidget*>("qt_scrollarea_hcontainer");
        ASSERT_TRUE(across) << label;
        EXPECT_FALSE(across->isVisible()) << label;
        for (int i = 0; i < list->count(); ++i) {
            // Rows carry no padding, and each tool tip repeats its row's text so a cut row can be
            // read in full.
            EXPECT_EQ(list->item(i)->text(), list->item(i)->text().trimmed()) << label;
            EXPECT_EQ(list->item(i)->toolTip(), list->item(i)->text()) << label;
        }
    }
}

// The window: its controls by name, what it shows, the sort lists' rules, Enter in the comments,
// and the close box as Cancel.
TEST_F(ReportSelectionTest, TheWindowShowsAndDrivesTheSelection) {
    // ReportDefault 4 makes Preview the default button here.
    ctx.settings.ReportDefault = "4";
    run.ReportCode = "PP";
    PrintIt window(ctx, run, Input());
    EXPECT_EQ(window.windowTitle(), "Report Selection");
    EXPECT_EQ(window.findChild<QLineEdit*>("TXT_ReportTitle")->text(), "Player Picks");
    EXPECT_EQ(window.findChild<QLineEdit*>("TXT_ReportTitle")->maxLength(), 25);
    EXPECT_FALSE(window.findChild<QGroupBox*>("Comments_Frame")->isHidden());
    EXPECT_TRUE(window.findChild<QGroupBox*>("Sort_Frame")->isHidden());
    EXPECT_TRUE(window.findChild<QPushButton*>("BUT_Preview")->isDefault());
    EXPECT_EQ(window.findChild<QListWidget*>("PlayerList")->count(), 2);
    EXPECT_EQ(window.findChild<QCheckBox*>("C_DontShow")->text(), "Don't show this window again ");
    auto* comments = window.findChild<QPlainTextEdit*>("TXT_Comments");
    // The CRLF stored in SetUp shows as LF.
    EXPECT_EQ(comments->toPlainText(), "line one\nline two");
    comments->moveCursor(QTextCursor::End);
    // The first Enter adds the second line break and is accepted; the next would add a third and
    // is refused with one beep.
    QTest::keyClick(comments, Qt::Key_Return);
    EXPECT_EQ(comments->toPlainText(), "line one\nline two\n");
    QTest::keyClick(comments, Qt::Key_Return);
    EXPECT_EQ(comments->toPlainText(), "line one\nline two\n");
    EXPECT_EQ(ui.beeps, 1);
    window.show();
    // Closing the window acts as Cancel: the selection closes, the status returns to Y and the
    // comments are not stored.
    window.close();
    EXPECT_TRUE(window.Selection().Closed());
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_EQ(ctx.pool.Setup.ReportComments.Trimmed(), "line one\r\nline two");

    run.ReportCode = "ST";
    run.StandingsType = "A";
    PrintIt sorted(ctx, run, Input());
    EXPECT_FALSE(sorted.findChild<QGroupBox*>("Sort_Frame")->isHidden());
    EXPECT_TRUE(sorted.findChild<QGroupBox*>("Comments_Frame")->isHidden());
    sorted.show();
    auto* sort1 = sorted.findChild<QComboBox*>("Sort1");
    auto* sort2 = sorted.findChild<QComboBox*>("Sort2");
    // With no sort stored, the first list shows None and its order buttons are off.
    EXPECT_EQ(sort1->currentText(), "None");
    EXPECT_FALSE(sorted.findChild<QRadioButton*>("Sort1Asc")->isEnabled());
    // Choosing a second sort before a first is refused, and that list falls back to None.
    emit sort2->activated(2);
    EXPECT_EQ(ui.LastBox().text, "You must specify a Sort field #1 before adding a Sort field #2.");
    EXPECT_EQ(sort2->currentText(), "None");
    emit sort1->activated(2);
    EXPECT_TRUE(sorted.findChild<QRadioButton*>("Sort1Asc")->isEnabled());
    sorted.findChild<QRadioButton*>("Sort1Dsc")->setChecked(true);
    // The web button accepts the dialog and stores sort field 2 descending with output choice 1.
    QTest::mouseClick(sorted.findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
    EXPECT_EQ(sorted.result(), QDialog::Accepted);
    EXPECT_EQ(ctx.pool.Report.SortFields[0].Trimmed(), "2");
    EXPECT_EQ(ctx.pool.Report.SortAscending[0].Trimmed(), "N");
    EXPECT_EQ(run.OutputChoice, 1);
}

}  // namespace
}  // namespace kv
