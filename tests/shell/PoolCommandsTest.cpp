/*
 * Tests PoolCommands (new, open, save and save-as, the recent-file list, the start-up file and
 * e-mail export) against a FakePoolSession and a FakeUserInterface. Each test queues the answers
 * and chosen paths a user would give, calls a command, then checks the session's counters
 * (newPools, saves, loads), its path and name, and the boxes shown. The fixture wires poolReplaced
 * to the laidOut counter to count how often the pool was replaced. TearDown requires every queued
 * answer and path to have been used. Pool files are real files written in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FakePoolSession.h"
#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PathRefusals.h"
#include "shell/PoolCommands.h"

namespace kv {
namespace {

using test::FakePoolSession;
using test::FakeUserInterface;
using test::TempFolder;
using test::WritePoolText;

class PoolCommandsTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeUserInterface ui;
    AppContext ctx{ui};
    FakePoolSession session;
    // Members are initialised in declaration order, so ctx and session already exist when commands
    // takes references to them.
    PoolCommands commands{ctx, session};
    int laidOut = 0;

    void SetUp() override { commands.poolReplaced = [this] { ++laidOut; }; }
    // An answer or path left in the queue means an expected prompt never appeared, so the test
    // fails.
    void TearDown() override { ui.ExpectQueuesEmpty(); }

    // Writes a real pool file with the given tournament name and returns its full path.
    QString Pool(const QString& file, const QString& name) {
        const QString p = folder.Path(file);
        EXPECT_TRUE(WritePoolText(p, name));
        return p;
    }
};

TEST_F(PoolCommandsTest, NewWithoutChangesAsksNothing) {
    commands.New();
    EXPECT_EQ(session.newPools, 1);
    EXPECT_EQ(laidOut, 1);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Each case gives the answer to the save prompt, whether the pool is untitled, the path Save As
// gets, and whether the pool should then be dropped and saved.
TEST_F(PoolCommandsTest, SavePromptAnswers) {
    struct Case {
        const char* what;
        int answer;
        bool untitled;
        QString savePath;  // what Save As is given ("" = cancelled)
        bool dropped;
        int saves;
    };
    const Case cases[] = {
        {"No drops the changes", MsgNo, false, {}, true, 0},
        {"Cancel keeps the pool", MsgCancel, false, {}, false, 0},
        {"Yes saves a named pool", MsgYes, false, {}, true, 1},
        {"Yes on untitled asks for a name", MsgYes, true, "saved.kv", true, 1},
        {"Yes then cancelled Save As stops", MsgYes, true, "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own interface, context, session and commands, so queues and counters
        // start empty.
        FakeUserInterface u;
        AppContext c2{u};
        FakePoolSession s;
        PoolCommands cmd(c2, s);
        // The trailing spaces are trimmed in the prompt, which reads "Save changes to Office
        // Pool?".
        s.name = "Office Pool   ";
        s.path = c.untitled ? QString(kUntitledPool) : Pool("named.kv", "Office Pool");
        s.changed = true;
        u.QueueAnswer(c.answer);
        // For an untitled pool, Yes goes through Save As; an empty path makes the chooser return
        // nothing, which the case table counts as cancelled.
        if (c.untitled) u.QueuePath(c.savePath.isEmpty() ? QString() : folder.Path(c.savePath));
        cmd.New();
        ASSERT_EQ(u.Boxes().size(), 1);
        EXPECT_EQ(u.LastBox().text, "Save changes to Office Pool?");
        EXPECT_EQ(u.LastBox().buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(u.LastBox().title, "Korvalt Pro");
        EXPECT_EQ(s.newPools, c.dropped ? 1 : 0);
        EXPECT_EQ(s.saves, c.saves);
        // SaveCancelled is "Y" whenever the pool stayed open (Cancel, or a Save As that was
        // cancelled) and "N" when it was dropped.
        EXPECT_EQ(cmd.SaveCancelled, c.dropped ? "N" : "Y");
        if (!c.dropped) {
            EXPECT_TRUE(s.changed);
        }
        u.ExpectQueuesEmpty();
    }
}

TEST_F(PoolCommandsTest, FailedSaveInThePromptKeepsThePoolOpenAndChanged) {
    const QString target = Pool("locked.kv", "Old");
    // Removing write permission makes the save chosen in the prompt fail, so Close must keep the
    // pool, its path and its changed flag.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    session.path = target;
    session.changed = true;
    ui.QueueAnswer(MsgYes);
    commands.Close();
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(session.newPools, 0);
    EXPECT_TRUE(session.changed);
    EXPECT_EQ(session.path, target);
    EXPECT_EQ(commands.SaveCancelled, "Y");
}

// A change to the pairings alone, with `changed` still false, is enough to raise the save prompt.
TEST_F(PoolCommandsTest, PairingsEditsAloneTriggerThePrompt) {
    session.pairingsChanged = true;
    ui.QueueAnswer(MsgCancel);
    commands.Close();
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(session.newPools, 0);
}

TEST_F(PoolCommandsTest, OpenLoadsTheChosenFileAndPutsItFirstInTheRecentFiles) {
    ctx.files.RecentFiles = {"/a.kv", "/b.kv", "", ""};
    const QString p = Pool("family.kv", "Family");
    ui.QueuePath(p);
    commands.Open();
    EXPECT_EQ(ui.lastChooserTitle, "File Open");
    ASSERT_EQ(ui.lastFilters.size(), 2);
    EXPECT_EQ(ui.lastFilters[0].description, "Pool Files (*.kv)");
    EXPECT_EQ(ui.lastFilters[0].patterns, "*.kv");
    EXPECT_EQ(session.path, p);
    EXPECT_EQ(session.name, "Family");
    // The list stays four long: the new path goes first and one trailing empty slot falls off.
    EXPECT_EQ(commands.RecentFiles(), (QStringList{p, "/a.kv", "/b.kv", ""}));
    EXPECT_EQ(laidOut, 1);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(PoolCommandsTest, CancelledOpenChangesNothing) {
    ui.QueuePath("");
    commands.Open();
    EXPECT_EQ(session.loads, 0);
    EXPECT_EQ(laidOut, 0);
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

// Opening a missing file keeps the old pool under its old path, does not add the failed path to
// the recent list, and sets FileError to "Y".
TEST_F(PoolCommandsTest, FileThatCannotBeOpenedKeepsTheOldPoolUnderItsOwnName) {
    const QString old = Pool("old.kv", "Old");
    session.path = old;
    ui.QueuePath(folder.Path("gone.kv"));
    commands.Open();
    EXPECT_EQ(session.path, old);
    EXPECT_TRUE(commands.RecentFiles()[0].isEmpty());
    EXPECT_EQ(commands.FileError, "Y");
}

// A blank slot is compacted out: A, B, " ", D reads as A, B, D, "".
TEST_F(PoolCommandsTest, RecentFilesKeepFourNewestFirst) {
    ctx.settings.RecentFile1 = "A";
    ctx.settings.RecentFile2 = "B";
    ctx.settings.RecentFile3 = " ";
    ctx.settings.RecentFile4 = "D";
    commands.RecentFilesFromSettings();
    EXPECT_EQ(commands.RecentFiles(), (QStringList{"A", "B", "D", ""}));
    commands.UpdateRecentFiles("C");
    EXPECT_EQ(commands.RecentFiles(), (QStringList{"C", "A", "B", "D"}));
    // A path already listed moves to the front instead of appearing twice: B from third place
    // gives B, C, A, D.
    commands.UpdateRecentFiles("B");
    EXPECT_EQ(commands.RecentFiles(), (QStringList{"B", "C", "A", "D"}));
    commands.UpdateRecentFiles("C");
    // Trailing spaces are trimmed, and the new entry pushes D, the oldest, off the end: E, C, B,
    // A.
    commands.UpdateRecentFiles("E  ");
    EXPECT_EQ(commands.RecentFiles(), (QStringList{"E", "C", "B", "A"}));
    commands.RecentFilesToSettings();
    EXPECT_EQ(ctx.settings.RecentFile1, "E");
    EXPECT_EQ(ctx.settings.RecentFile4, "A");
    // The caption puts the accelerator "&" before the number, then a space and the path.
    EXPECT_EQ(RecentFileCaption(2, "/x/y.kv"), "&2 /x/y.kv");
}

TEST_F(PoolCommandsTest, RecentFileOpensAndMovesToTheTop) {
    const QString a = Pool("a.kv", "A");
    const QString b = Pool("b.kv", "B");
    ctx.files.RecentFiles = {a, b, "", ""};
    commands.OpenRecent(1);
    EXPECT_EQ(session.name, "B");
    EXPECT_EQ(commands.RecentFiles()[0], b);
    EXPECT_EQ(commands.RecentFiles()[1], a);
}

// Unlike a failed Open, a missing recent file raises an information box and stays in its slot.
TEST_F(PoolCommandsTest, MissingRecentFileIsReportedAndStaysListed) {
    const QString open = Pool("open.kv", "Open");
    session.path = open;
    const QString gone = folder.Path("gone.kv");
    ctx.files.RecentFiles[0] = gone;
    commands.OpenRecent(0);
    EXPECT_EQ(ui.LastBox().text, "Pool file: \n\n" + gone + "\n\nnot found.");
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Information);
    EXPECT_EQ(session.loads, 0);
    EXPECT_EQ(session.path, open);
    EXPECT_EQ(commands.RecentFiles()[0], gone);
}

TEST_F(PoolCommandsTest, SaveOnUntitledAsksForANameAndOnANamedPoolDoesNot) {
    session.changed = true;
    // The slash in the tournament name cannot go into a file name; the chooser proposes "Office
    // Pool_2026.kv".
    session.name = "Office Pool/2026";
    ui.QueuePath(folder.Path("first"));  // no extension: ".kv" is added
    EXPECT_TRUE(commands.SavePool());
    EXPECT_EQ(ui.lastChooserTitle, "Save File As");
    // The chooser proposes the tournament's name as the file's.
    EXPECT_EQ(QFileInfo(ui.lastChooserFolder).fileName(), "Office Pool_2026.kv");
    EXPECT_TRUE(ui.lastOverwritePrompt);
    EXPECT_EQ(session.path, folder.Path("first.kv"));
    EXPECT_EQ(commands.RecentFiles()[0], folder.Path("first.kv"));
    EXPECT_FALSE(session.changed);

    session.changed = true;
    // The second save is on a named path, so no chooser may appear; TearDown would catch an
    // unexpected one through the empty queue.
    EXPECT_TRUE(commands.SavePool());  // no chooser queued: none may be shown
    EXPECT_EQ(session.saves, 2);
}

// The untitled check ignores case for the bare name but does not match a full path that merely
// ends in that name.
TEST_F(PoolCommandsTest, UntitledComparisonIgnoresCaseButNeedsTheWholePath) {
    EXPECT_TRUE(PoolCommands::IsUntitled("untitled.KV"));
    EXPECT_FALSE(PoolCommands::IsUntitled(folder.Path("Untitled.kv")));
}

// Save As onto a read-only file fails; the pool keeps its untitled path and its changes, and
// nothing is added to the recent files.
TEST_F(PoolCommandsTest, SaveAsToAReadOnlyFileFailsAndKeepsTheName) {
    const QString target = Pool("readonly.kv", "Other");
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    session.changed = true;
    ui.QueuePath(target);
    EXPECT_FALSE(commands.SaveFileAs());
    EXPECT_EQ(session.path, QString(kUntitledPool));
    EXPECT_TRUE(session.changed);
    EXPECT_TRUE(commands.RecentFiles()[0].isEmpty());
    EXPECT_EQ(commands.FileError, "Y");
}

// The command line wins over the start-up preference, a blank command line falls back to the
// preference, and ".kv" is added when missing. The status is "N" on success, "Y" for a missing
// file and "K" for a folder, with the failing name kept in StartFileName.
TEST_F(PoolCommandsTest, StartupFileChoices) {
    const QString withExt = Pool("office.kv", "Office");
    struct Case {
        const char* what;
        QString commandLine;
        QString startupPref;
        QString status;
        QString name;  // tournament after start-up
        QString failedName;
        QString startFolder = {};  // where the program was started
    };
    const Case cases[] = {
        {"command line", withExt, folder.Path("other.kv"), "N", "Office", ""},
        {"command line without extension", folder.Path("office"), "", "N", "Office", ""},
        {"startup preference", "  ", withExt, "N", "Office", ""},
        {"nothing given", "", "", "N", "New Tournament", ""},
        {"missing", folder.Path("nope"), "", "Y", "New Tournament", folder.Path("nope")},
        {"a folder is not a file", folder.Path(), "", "K", "New Tournament", folder.Path()},
        // A relative name is looked up in the start folder; a missing one is named as given.
        {"relative name", "office.kv", "", "N", "Office", "", folder.Path()},
        {"relative name without extension", "office", "", "N", "Office", "", folder.Path()},
        {"relative name missing", "nope", "", "Y", "New Tournament", "nope", folder.Path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakePoolSession s;
        // All cases share the fixture's ctx, so the StartupFile preference is set afresh for each
        // one.
        PoolCommands cmd(ctx, s);
        ctx.settings.StartupFile = c.startupPref;
        cmd.OpenStartupFile(c.commandLine, c.startFolder);
        EXPECT_EQ(cmd.StartFileStatus, c.status);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(cmd.StartFileName, c.failedName);
    }
}

TEST_F(PoolCommandsTest, AStartupPathLongerThanTheSystemOpensIsSaidToBeNeverCut) {
    // A pool whose path is the longest taken opens; that path with one character more is refused
    // naming it whole, never taken for the pool whose path it starts with.
    QString deep = folder.Path();
    while (deep.size() < kLongestPathChars - 250) deep += '/' + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    // The file name fills the rest exactly: deep, one slash, kLongestPathChars - deep.size() - 4
    // letters and ".kv" add up to kLongestPathChars.
    const QString longest = deep + '/' + QString(kLongestPathChars - deep.size() - 4, QLatin1Char('p')) + ".kv";
    ASSERT_EQ(longest.size(), kLongestPathChars);
    ASSERT_TRUE(WritePoolText(longest, "Office"));
    const QString longer = longest + 'x';
    // The longest path opens with status "N"; one character more gives status "U" and a refusal
    // that names the whole longer path, so it is never cut to the longest path and opened by
    // mistake.
    for (const QString& given : {longest, longer}) {
        SCOPED_TRACE(given.size());
        FakePoolSession s;
        PoolCommands cmd(ctx, s);
        cmd.OpenStartupFile(given);
        const bool taken = given == longest;
        EXPECT_EQ(cmd.StartFileStatus, taken ? "N" : "U");
        EXPECT_EQ(s.name, taken ? "Office" : "New Tournament");
        EXPECT_EQ(cmd.StartFileName, taken ? QString() : longer);
        EXPECT_EQ(cmd.StartFileRefusal, taken ? QString() : PathTooLongMessage(longer));
    }
}

// A start-up file that is not a pool still leaves status "N", but with a new untitled pool instead
// of the file.
TEST_F(PoolCommandsTest, StartupFileThatIsNotAPoolLeavesANewPool) {
    const QString bad = folder.Path("bad.kv");
    ASSERT_TRUE(test::WriteAll(bad, "garbage"));
    commands.OpenStartupFile(bad);
    EXPECT_EQ(commands.StartFileStatus, "N");
    EXPECT_EQ(session.path, QString(kUntitledPool));
    EXPECT_GE(session.newPools, 1);
}

TEST_F(PoolCommandsTest, ExportEmailIds) {
    // routeUsing 1 takes each player's second field as the address; only players whose flag is
    // true and whose address is not blank are exported, trimmed and joined by "; " with a CRLF
    // ending, so bob and cy are left out.
    session.routeUsing = 1;
    session.players = {{"ann", "ann@example.org ", true},
                       {"bob", "bob@example.org", false},
                       {"cy", "   ", true},
                       {"dee", "dee@example.org", true}};
    const QString out = folder.Path("ids.txt");
    ui.QueuePath(out);
    commands.ExportEmailIds();
    EXPECT_EQ(test::ReadAll(out), "ann@example.org; dee@example.org\r\n");
    // The written file is handed once to the interface to open.
    ASSERT_EQ(ui.openedTargets.size(), 1);
}

TEST_F(PoolCommandsTest, ExportEmailIdsRefusals) {
    // A routeUsing of 4 gives the not-specified message; with routeUsing 0 and no flagged player,
    // the no-players message is shown instead.
    session.routeUsing = 4;
    commands.ExportEmailIds();
    EXPECT_EQ(ui.LastBox().text,
              "You have not specified which player information field represents E-mail ID's.\n\nYou can set this up "
              "from the Players tab of the Options window.");
    session.routeUsing = 0;
    session.players = {{"ann", "", false}};
    commands.ExportEmailIds();
    EXPECT_EQ(ui.LastBox().text, "There are no players with E-Mail ID's.");
}

TEST_F(PoolCommandsTest, ExportEmailIdsWithCustomEditorMissingOrUnset) {
    session.routeUsing = 0;
    session.players = {{"ann@example.org", "", true}};
    // Editor type "C" uses CustomTextEditor; a path that does not exist gives a critical box
    // naming it.
    ctx.settings.TextEditorType = "C";
    ctx.settings.CustomTextEditor = folder.Path("no-editor");
    ui.QueuePath(folder.Path("a.txt"));
    commands.ExportEmailIds();
    EXPECT_EQ(ui.LastBox().text, "The following file, specified in the preferences as your text editor, could not be "
                                 "found.\n\n" +
                                     folder.Path("no-editor"));
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);

    // With the custom editor unset, a NOTEXTEDIT warning is shown instead, and the export is still
    // written with the first field (routeUsing 0) as the address.
    ctx.settings.CustomTextEditor.clear();
    ui.QueuePath(folder.Path("b.txt"));
    commands.ExportEmailIds();
    EXPECT_EQ(ui.warningsShown, QStringList{"NOTEXTEDIT"});
    EXPECT_EQ(test::ReadAll(folder.Path("b.txt")), "ann@example.org\r\n");
}

}  // namespace
}  // namespace kv
