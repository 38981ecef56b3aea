/*
 * Tests the tournament history editor at five levels, from a single form up to the running
 * program. ValidateHistoryEntry checks a HistoryForm's fields in a fixed order and reports the
 * first failure with the box to focus. SaveHistoryEntry and DeleteHistoryEntry change a
 * HistoryTable kept in year order. Both report through the fake user interface, which records
 * every message box and answers questions from a queue. RunHistoryEditor reads the file named by
 * the pool template, runs a callback in place of the user, and writes the table back only when it
 * changed. The History window and the Tools menu command are driven through their named controls.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ToolProgramFixture.h"
#include "board/ui/BoardPane.h"
#include "board/ui/BoardWidget.h"
#include "board/ui/PlayerView.h"
#include "core/PoolFile.h"
#include "platform/DataFolders.h"
#include "shell/HistoryEditor.h"
#include "shell/ui/History.h"
#include "shell/ui/ToolCommands.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// The coach, runner-up and MVP team are derived from the year and champion, and the scores are
// fixed at "70" and "65", so equal arguments give equal entries for comparisons. For example,
// Year("2000", "MSU") has coach "Coach MSU" and runner-up "Runner 2000".
HistoryEntry Year(const QString& year, const QString& champion, const QString& mvp = "Star") {
    return MakeHistoryEntry(year, champion, "Coach " + champion, "Runner " + year, mvp, "Team " + year, "70", "65");
}

// Fields in order: year, champion, champion score, coach, runner-up, runner-up score, MVP, MVP
// team. This form passes every check, so each validation case can change one or two fields and hit
// exactly one rule.
HistoryForm Valid() {
    return {"2001", "Duke", "82", "Coach K", "Arizona", "72", "Shane Battier", "Duke"};
}

// An empty message with HistoryBox::None means the form is accepted. The cases show several rules.
// The year is checked only in Add mode, so "abcd" passes in Update. A blank-only champion is
// refused. The MVP team may be empty when the MVP is kNoMvpSelected. A runner-up score above the
// champion's, 107 against 7, is accepted.
TEST(HistoryValidation, EachTestInOrderWithItsMessageAndBox) {
    struct Case {
        std::function<void(HistoryForm&)> change;
        HistoryMode mode;
        HistoryBox box;
        const char* message;
    };
    const Case cases[] = {
        {[](HistoryForm& f) { f.year = "abcd"; }, HistoryMode::Add, HistoryBox::Year, "The tournament year is invalid."},
        {[](HistoryForm& f) { f.year = "201"; }, HistoryMode::Add, HistoryBox::Year, "The tournament year is invalid."},
        {[](HistoryForm& f) { f.year = "abcd"; }, HistoryMode::Update, HistoryBox::None, ""},
        {[](HistoryForm& f) { f.champion = "   "; }, HistoryMode::Add, HistoryBox::Winner,
         "The championship team must be entered."},
        {[](HistoryForm& f) { f.championScore = ""; }, HistoryMode::Add, HistoryBox::WinnerScore,
         "The winner's score is invalid."},
        {[](HistoryForm& f) { f.championScore = "a"; }, HistoryMode::Update, HistoryBox::WinnerScore,
         "The winner's score is invalid."},
        {[](HistoryForm& f) { f.coach = ""; }, HistoryMode::Add, HistoryBox::Coach,
         "The championship coach must be entered."},
        {[](HistoryForm& f) { f.runnerUp = ""; }, HistoryMode::Add, HistoryBox::Loser,
         "The runner-up team must be entered."},
        {[](HistoryForm& f) { f.runnerUpScore = "x"; }, HistoryMode::Add, HistoryBox::LoserScore,
         "The loser's score is invalid."},
        {[](HistoryForm& f) { f.mvp = ""; }, HistoryMode::Add, HistoryBox::MVP, "The tournament MVP must be entered."},
        {[](HistoryForm& f) { f.mvpTeam = ""; }, HistoryMode::Add, HistoryBox::MVPTeam,
         "The tournament MVP's team must be entered."},
        {[](HistoryForm& f) { f.mvp = kNoMvpSelected, f.mvpTeam = ""; }, HistoryMode::Add, HistoryBox::None, ""},
        {[](HistoryForm& f) { f.championScore = "7", f.runnerUpScore = "107"; }, HistoryMode::Add, HistoryBox::None,
         ""},
        // The first failure wins.
        {[](HistoryForm& f) { f.coach = "", f.mvp = ""; }, HistoryMode::Add, HistoryBox::Coach,
         "The championship coach must be entered."},
    };
    // Each case starts from a fresh valid form, so one case's edits never carry into the next.
    for (const Case& c : cases) {
        HistoryForm f = Valid();
        c.change(f);
        const HistoryCheck check = ValidateHistoryEntry(c.mode, f);
        // The expected message is streamed in so that a wrong box names the case that failed.
        EXPECT_EQ(check.box, c.box) << c.message;
        EXPECT_EQ(check.message, c.message);
    }
}

// Exercises the table functions directly on a bare HistoryTable, with no window or file. Form
// changes only the year and champion of the valid form.
class HistoryTableTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    HistoryTable table;
    HistoryForm Form(const QString& year, const QString& champion) {
        HistoryForm f = Valid();
        f.year = year;
        f.champion = champion;
        return f;
    }
    // Lists the years in stored order, so a test can see where each save placed its entry.
    QStringList Years() const {
        QStringList out;
        for (const HistoryEntry& e : table.entries) out << e.HistoryYear;
        return out;
    }
};

// The years are added out of order: 2000, 1998, 1999, 2001. The table still ends up ascending, and
// HistoryYearsNewestFirst gives the reverse order for the year list. Stored fields are padded to
// fixed widths: 20 for teams, 30 for the coach and 3 for scores.
TEST_F(HistoryTableTest, NewYearsGoInYearOrderAndTheListShowsTheNewestFirst) {
    EXPECT_EQ(SaveHistoryEntry(ctx.iface, table, HistoryMode::Add, Form("2000", "Michigan State")),
              HistorySaveResult::Saved);
    EXPECT_EQ(Years(), QStringList{"2000"});
    SaveHistoryEntry(ctx.iface, table, HistoryMode::Add, Form("1998", "Kentucky"));
    SaveHistoryEntry(ctx.iface, table, HistoryMode::Add, Form("1999", "Connecticut"));
    SaveHistoryEntry(ctx.iface, table, HistoryMode::Add, Form("2001", "Duke"));
    EXPECT_EQ(Years(), (QStringList{"1998", "1999", "2000", "2001"}));
    EXPECT_EQ(HistoryYearsNewestFirst(table), (QStringList{"2001", "2000", "1999", "1998"}));
    // Every field lands in its column at its width.
    const HistoryEntry& e = table.entries[1];
    EXPECT_EQ(e.HistoryChampion, QString("Connecticut").leftJustified(20));
    EXPECT_EQ(e.HistoryCoach, QString("Coach K").leftJustified(30));
    EXPECT_EQ(e.HistoryChampionScore, "82 ");
    EXPECT_EQ(e.HistoryRunnerUpScore, "72 ");
    EXPECT_EQ(e.HistoryMVPTeam, QString("Duke").leftJustified(20));
    // A plain add of a new year asks nothing and shows no box.
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Adding a year that already exists asks before replacing and beeps. No returns KeepOpen and
// leaves the old entry as it was. Yes replaces it in place, so the table still has two entries.
TEST_F(HistoryTableTest, AnExistingYearIsReplacedOnlyAfterYes) {
    table.entries = {Year("1998", "Kentucky"), Year("2000", "Michigan State")};
    ui.QueueAnswer(MsgNo);
    EXPECT_EQ(SaveHistoryEntry(ctx.iface, table, HistoryMode::Add, Form("2000", "Florida")),
              HistorySaveResult::KeepOpen);
    EXPECT_EQ(table.entries[1], Year("2000", "Michigan State"));
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Existing Entry Found");
    EXPECT_EQ(ui.LastBox().text, "An entry for 2000 already exists.\n\nReplace existing entry?");
    EXPECT_EQ(ui.beeps, 1);

    ui.QueueAnswer(MsgYes);
    EXPECT_EQ(SaveHistoryEntry(ctx.iface, table, HistoryMode::Add, Form("2000", "Florida")),
              HistorySaveResult::Saved);
    EXPECT_EQ(table.entries.size(), 2);
    EXPECT_EQ(table.entries[1].HistoryChampion.trimmed(), "Florida");
    // The second save asked the same replace question again; its box is read here but not checked.
    ui.Boxes();
}

// Both Update and Delete of an absent year show the same critical box and leave the table
// unchanged. Update returns NotFound and Delete returns false.
TEST_F(HistoryTableTest, UpdateAndDeleteOfAMissingYearSayNoEntryAndChangeNothing) {
    table.entries = {Year("1998", "Kentucky")};
    EXPECT_EQ(SaveHistoryEntry(ctx.iface, table, HistoryMode::Update, Form("1999", "X")),
              HistorySaveResult::NotFound);
    EXPECT_FALSE(DeleteHistoryEntry(ctx.iface, table, "1999"));
    EXPECT_EQ(ui.BoxTexts(), (QStringList{"No entry was found for 1999.", "No entry was found for 1999."}));
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_EQ(table.entries, QList<HistoryEntry>{Year("1998", "Kentucky")});
}

TEST_F(HistoryTableTest, DeletingTheFirstYearMovesTheOthersUpWhole) {
    table.entries = {Year("1998", "Kentucky"), Year("1999", "Connecticut", kNoMvpSelected), Year("2000", "MSU")};
    // A copy of the entries after the first one. Comparing against it after the delete proves that
    // every later entry moved up with all its fields, including the kNoMvpSelected one.
    const QList<HistoryEntry> later = table.entries.mid(1);
    EXPECT_TRUE(DeleteHistoryEntry(ctx.iface, table, "1998"));
    EXPECT_EQ(table.entries, later);
    EXPECT_TRUE(DeleteHistoryEntry(ctx.iface, table, "1999"));
    EXPECT_TRUE(DeleteHistoryEntry(ctx.iface, table, "2000"));
    EXPECT_TRUE(table.entries.isEmpty());
}

// Stored scores are shown as plain numbers, so "082" becomes "82" and " 7" becomes "7". A
// non-numeric runner-up score such as "ab" becomes "0". Team names lose their padding.
TEST(HistoryFormOf, ShowsScoresAsNumbersAndTextsWithoutTrailingBlanks) {
    const HistoryForm f = HistoryFormOf(MakeHistoryEntry("2001", "Duke", "K", "Arizona", "Battier", "Duke", "082", " 7"));
    EXPECT_EQ(f.championScore, "82");
    EXPECT_EQ(f.runnerUpScore, "7");
    EXPECT_EQ(f.champion, "Duke");
    EXPECT_EQ(f.mvpTeam, "Duke");
    EXPECT_EQ(HistoryFormOf(MakeHistoryEntry("2001", "D", "K", "A", "B", "D", "", "ab")).runnerUpScore, "0");
}

// The finalists are compared after trimming. Whichever one is not the champion is returned
// trimmed, whatever its position.
TEST(HistoryRunnerUp, IsTheFinalistThatIsNotTheChampion) {
    EXPECT_EQ(HistoryRunnerUp("Duke", "Duke   ", "Arizona  "), "Arizona");
    EXPECT_EQ(HistoryRunnerUp("Duke", "Arizona  ", "Duke"), "Arizona");
}

// The editor over a history file of the per-user data folder.
class HistoryFileTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    // The name includes this fixture object's address, so each test instance reads and writes its
    // own file.
    QString name = QString("test%1.his").arg(reinterpret_cast<quintptr>(this));
    QString Path() const { return UserDataDir() + "history/" + name; }
    void SetUp() override {
        // The editor finds its file through the template's HistoryFile name, under
        // UserDataDir()/history.
        ctx.pool.Template.HistoryFile = name;
        // The history folder may not exist yet, and the tests write into it.
        QDir().mkpath(UserDataDir() + "history");
    }
    // Removing the file lets the next test start with no file at all.
    void TearDown() override { QFile::remove(Path()); }
    // Stands in for the user adding a 2002 entry while the editor is open.
    void AddOne() { ctx.history.entries.append(Year("2002", "Maryland")); }
};

// A no-op callback leaves the file's modification time unchanged, so nothing was written. Adding
// an entry rewrites the file with both years in order. Afterwards the mouse pointer is back to
// default and no box was shown.
TEST_F(HistoryFileTest, AChangedTableIsWrittenAnUnchangedOneIsNot) {
    ASSERT_TRUE(test::WriteAll(Path(), FormatHistory({Year("2000", "MSU")}).value()));
    const QDateTime stamp = QFileInfo(Path()).lastModified();
    RunHistoryEditor(ctx, [] {});
    EXPECT_EQ(QFileInfo(Path()).lastModified(), stamp);
    RunHistoryEditor(ctx, [this] { AddOne(); });
    EXPECT_EQ(test::ReadAll(Path()), FormatHistory({Year("2000", "MSU"), Year("2002", "Maryland")}).value());
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// With no file, the editor reports the read failure once, opens on an empty table, and writes a
// new file holding only the added entry.
TEST_F(HistoryFileTest, AMissingFileIsReportedAndCreatedBySaving) {
    RunHistoryEditor(ctx, [this] { AddOne(); });
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_TRUE(ui.LastBox().text.startsWith("The history file (" + name + ") could not be read"));
    EXPECT_EQ(test::ReadAll(Path()), FormatHistory({Year("2002", "Maryland")}).value());
}

TEST_F(HistoryFileTest, AFileThatCouldNotBeReadWholeSurvivesTheEditorUnchanged) {
    // Longer than any history file the reader takes: it is refused, not read.
    QByteArray damaged = FormatHistory({Year("1990", "UNLV")}).value();
    damaged += QByteArray(17 * 1024 * 1024, 'x');
    ASSERT_TRUE(test::WriteAll(Path(), damaged));
    // An entry is added, yet the file must stay byte for byte as it was, because the editor never
    // writes over a file it refused to read.
    RunHistoryEditor(ctx, [this] { AddOne(); });
    // The read-failure box is taken here without checking its text.
    ui.Boxes();
    EXPECT_EQ(QFileInfo(Path()).size(), damaged.size());
    EXPECT_EQ(test::ReadAll(Path()), damaged);
}

// The window, driven through its controls.
class HistoryWindowTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    // A missing control is recorded as a test failure naming it, and a null pointer is returned.
    template <class T>
    T* Find(QWidget& w, const char* name) {
        T* child = w.findChild<T*>(name);
        EXPECT_TRUE(child) << name;
        return child;
    }
    // Sets the text directly rather than through key events.
    void Type(History& w, const char* box, const QString& text) { Find<QLineEdit>(w, box)->setText(text); }
    // Types the same values as Valid(), so the window's form passes validation.
    void FillValid(History& w) {
        Type(w, "TXT_Year", "2001");
        Type(w, "TXT_Winner", "Duke");
        Type(w, "TXT_Winner_Score", "82");
        Type(w, "TXT_Coach", "Coach K");
        Type(w, "TXT_Loser", "Arizona");
        Type(w, "TXT_Loser_Score", "72");
        Type(w, "TXT_MVP", "Shane Battier");
        Type(w, "TXT_MVP_Team", "Duke");
    }
};

// A window built with only the context has no report runner, so Print stays disabled. With an
// empty table only Add is enabled, and the year box starts with the pool's TournamentYear. A valid
// OK adds the entry and hides the window.
TEST_F(HistoryWindowTest, AnEmptyTableOffersOnlyAddWithThePoolsYear) {
    ctx.pool.Setup.TournamentYear.Set("2001");
    History w(ctx);
    w.open();
    EXPECT_EQ(w.windowTitle(), "Tournament History");
    EXPECT_FALSE(Find<QRadioButton>(w, "IO_Update")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>(w, "IO_Delete")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_Year")->text(), "2001");
    EXPECT_EQ(Find<QPushButton>(w, "BUT_Ok")->text(), "Add");
    // No report runner: nothing to print.
    EXPECT_FALSE(Find<QPushButton>(w, "BUT_Print")->isEnabled());
    FillValid(w);
    Find<QPushButton>(w, "BUT_Ok")->click();
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(ctx.history.entries.size(), 1);
    EXPECT_EQ(ctx.history.entries[0].HistoryYear, "2001");
}

// Validation fails on the loser's score. The window stays visible, the table stays empty, and the
// bad text is selected in its box so the user can retype it.
TEST_F(HistoryWindowTest, ARefusedEntryKeepsTheWindowOpenWithTheFocusInTheBox) {
    History w(ctx);
    w.show();
    FillValid(w);
    Type(w, "TXT_Loser_Score", "x");
    Find<QPushButton>(w, "BUT_Ok")->click();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The loser's score is invalid."});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(ctx.history.entries.isEmpty());
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_Loser_Score")->selectedText(), "x");
}

// Typing an existing year asks about replacing it. No keeps the window open with the typed
// champion still there. Yes overwrites the 2001 entry and closes the window. Each OK asked once,
// which gives two boxes.
TEST_F(HistoryWindowTest, ReplaceNoKeepsTheTypedValuesYesOverwritesAndCloses) {
    ctx.history.entries = {Year("2001", "Duke")};
    History w(ctx);
    w.show();
    FillValid(w);
    Type(w, "TXT_Winner", "Maryland");
    ui.QueueAnswer(MsgNo);
    Find<QPushButton>(w, "BUT_Ok")->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_Winner")->text(), "Maryland");
    ui.QueueAnswer(MsgYes);
    Find<QPushButton>(w, "BUT_Ok")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ctx.history.entries[0].HistoryChampion.trimmed(), "Maryland");
    EXPECT_EQ(ui.Boxes().size(), 2);
}

// In Update mode the year list takes the place of the year box. The list is newest first, so index
// 0 is 1999, and the form is loaded from that entry. Its MVP is kNoMvpSelected, so NOMVP comes
// back checked and the MVP box is disabled. Choosing index 1 loads 1998 instead.
TEST_F(HistoryWindowTest, UpdateShowsTheListedYearAndNoMvpComesBackChecked) {
    ctx.history.entries = {Year("1998", "Kentucky"), Year("1999", "Connecticut", kNoMvpSelected)};
    History w(ctx);
    w.show();
    Find<QRadioButton>(w, "IO_Update")->click();
    auto* list = Find<QComboBox>(w, "Year_List");
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(Find<QLineEdit>(w, "TXT_Year")->isVisible());
    EXPECT_EQ(list->currentText(), "1999");
    EXPECT_EQ(Find<QPushButton>(w, "BUT_Ok")->text(), "Update");
    EXPECT_TRUE(Find<QCheckBox>(w, "NOMVP")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_MVP")->text(), kNoMvpSelected);
    EXPECT_FALSE(Find<QLineEdit>(w, "TXT_MVP")->isEnabled());
    // "70" is the champion score that the Year helper gives every entry.
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_Winner_Score")->text(), "70");

    list->setCurrentIndex(1);
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_Winner")->text(), "Kentucky");
    EXPECT_FALSE(Find<QCheckBox>(w, "NOMVP")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(w, "TXT_MVP")->text(), "Star");
    // No MVP this year: stored as "None Selected" with an empty team.
    Find<QCheckBox>(w, "NOMVP")->click();
    // The coach is edited as well, to show that an update saves the other typed fields along with
    // the MVP change.
    Type(w, "TXT_Coach", "Tubby Smith");
    Find<QPushButton>(w, "BUT_Ok")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ctx.history.entries[0].HistoryMVP.trimmed(), kNoMvpSelected);
    EXPECT_TRUE(ctx.history.entries[0].HistoryMVPTeam.trimmed().isEmpty());
    EXPECT_EQ(ctx.history.entries[0].HistoryCoach.trimmed(), "Tubby Smith");
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// The list is newest first, so index 1 is 1998, and only 1999 is left.
TEST_F(HistoryWindowTest, DeleteRemovesTheListedYear) {
    ctx.history.entries = {Year("1998", "Kentucky"), Year("1999", "Connecticut")};
    History w(ctx);
    w.show();
    Find<QRadioButton>(w, "IO_Delete")->click();
    Find<QComboBox>(w, "Year_List")->setCurrentIndex(1);
    Find<QPushButton>(w, "BUT_Ok")->click();
    EXPECT_EQ(ctx.history.entries, QList<HistoryEntry>{Year("1999", "Connecticut")});
}

// The report runner receives a report code. Print hides the window and runs the "TH" report over
// the table in memory without saving the typed form, so the runner sees zero entries.
TEST_F(HistoryWindowTest, PrintClosesTheWindowAndRunsTheHistoryReportOverTheTableInMemory) {
    QStringList reports;
    int entriesWhenPrinted = -1;
    History w(ctx, false, nullptr, [&](const QString& code) {
        reports << code;
        entriesWhenPrinted = static_cast<int>(ctx.history.entries.size());
    });
    w.show();
    FillValid(w);
    ASSERT_TRUE(Find<QPushButton>(w, "BUT_Print")->isEnabled());
    Find<QPushButton>(w, "BUT_Print")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(reports, QStringList{"TH"});
    EXPECT_EQ(entriesWhenPrinted, 0);  // the typed entry was not added: Print is not OK
}

// Both ways in, through the running program.
class HistoryCommandTest : public test::ToolProgramFixture {
protected:
    // Same scheme as the history file fixture: a per-instance file name, removed after each test.
    QString name = QString("cmd%1.his").arg(reinterpret_cast<quintptr>(this));
    QString Path() const { return UserDataDir() + "history/" + name; }
    void TearDown() override { QFile::remove(Path()); }
};

// The Tools > History item has F4 as its shortcut and opens the History window with every mode
// available. Once the template points at the test's file, adding 1999 through the window writes
// the file with 1999 between the existing 1998 and 2000.
TEST_F(HistoryCommandTest, ToolsHistoryEditsAndWritesTheTemplatesHistoryFile) {
    Start();
    ASSERT_FALSE(Ctx().pool.Template.HistoryFile.trimmed().isEmpty());  // template 1 keeps a history
    EXPECT_TRUE(Item("MNU_Tools_History")->isVisible());
    EXPECT_TRUE(Item("MNU_Tools_Dash2")->isVisible());
    EXPECT_EQ(Item("MNU_Tools_History")->shortcut(), QKeySequence("F4"));
    Ctx().pool.Template.HistoryFile = name;
    // The user's history folder exists only once something was written there.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Path()).absolutePath()));
    ASSERT_TRUE(test::WriteAll(Path(), FormatHistory({Year("1998", "Kentucky"), Year("2000", "MSU")}).value()));
    // The fixture calls this driver when the dialog named "History" is shown, and the dialog's
    // result comes from its return value.
    drive["History"] = [this](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("IO_Update")->isVisible());
        d->findChild<QLineEdit*>("TXT_Year")->setText("1999");
        for (auto [box, text] : {std::pair{"TXT_Winner", "Connecticut"}, {"TXT_Winner_Score", "77"},
                                 {"TXT_Coach", "Jim Calhoun"}, {"TXT_Loser", "Duke"}, {"TXT_Loser_Score", "74"},
                                 {"TXT_MVP", "Richard Hamilton"}, {"TXT_MVP_Team", "Connecticut"}})
            d->findChild<QLineEdit*>(box)->setText(text);
        d->findChild<QPushButton*>("BUT_Ok")->click();
        return d->result();
    };
    Trigger("MNU_Tools_History");
    EXPECT_EQ(shown, QStringList{"History"});
    // The file is read back through the parser to check what was written, rather than the table in
    // memory.
    const QList<HistoryEntry> written = ParseHistory(test::ReadAll(Path()));
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[1].HistoryYear, "1999");
    EXPECT_EQ(written[1].HistoryCoach.trimmed(), "Jim Calhoun");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

// Entering a champion on the Results grid asks whether to update the history. After Yes, the
// window opens in Add mode only: the mode buttons are hidden, and the year, winner and loser are
// filled in from the setup and the board.
TEST_F(HistoryCommandTest, ANewChampionOnTheResultsOffersTheEditorInAddModeOnly) {
    Start();
    Ctx().pool.Template.HistoryFile = name;
    Ctx().pool.Setup.TournamentYear.Set("2002");
    BoardPane* pane = Main().findChild<BoardPane*>();
    ASSERT_TRUE(pane);
    pane->Tree()->SelectResultsNode();
    ASSERT_EQ(Ctx().CurrentGrid, "Results");
    Board& board = pane->board;
    // The finalists are placed with FillingBoard at "Y". The champion is entered only after it is
    // back at "N", the state in which the test expects the question to be asked.
    board.FillingBoard = "Y";
    board.SetTeamText(6, 0, "Maryland");
    board.SetTeamText(6, 1, "Indiana");
    board.FillingBoard = "N";
    drive["History"] = [this](QDialog* d) {
        EXPECT_FALSE(d->findChild<QRadioButton*>("IO_Add")->isVisible());
        EXPECT_FALSE(d->findChild<QRadioButton*>("IO_Update")->isVisible());
        EXPECT_EQ(d->findChild<QLineEdit*>("TXT_Year")->text(), "2002");
        EXPECT_EQ(d->findChild<QLineEdit*>("TXT_Winner")->text(), "Maryland");
        EXPECT_EQ(d->findChild<QLineEdit*>("TXT_Loser")->text(), "Indiana");
        // Cancelling the window adds nothing, so the missing history file is never created.
        d->reject();
        return 0;
    };
    ui.QueueAnswer(MsgYes);
    board.SetTeamText(7, 0, "Maryland");
    EXPECT_EQ(shown, QStringList{"History"});
    ui.allowUnseenBoxes = true;  // the read message of the missing file
    EXPECT_EQ(ui.Boxes()[0].text, "Would you like to update the Tournament History file?");
    // Nothing was added: a missing file stays missing.
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

}  // namespace
}  // namespace kv
