/*
 * Drives the WebIn window through its buttons over a 64-team pool that SetUpWebPool prepares with
 * one player, Ann. Each test writes an entries file and builds WebIn with a mode ("W", "T" or "E")
 * and a path. It clicks Analyze before Import, because Import starts disabled, and reads the
 * outcome from the window's labels, counts and enabled states, and from the boxes and readings
 * questions FakeUserInterface records. Mode "E" takes its text from a clipboard hook instead of a
 * file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "FakeUserInterface.h"
#include "WebPicksFixture.h"
#include "core/AppContext.h"
#include "core/Interface.h"
#include "web/ui/WebIn.h"

namespace kv {
namespace {

class WebInTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::SetUpWebPool(ctx.pool, 64, {"Ann"});
        // With "N" the import raises no statistics warning, so only the boxes each test expects
        // are recorded.
        ctx.settings.ImportStatsWarning = "N";
    }
    // Every call writes the same entries.kvw, so a later call replaces the file that an open
    // window already holds.
    QString Write(const QByteArray& bytes) {
        const QString path = folder.Path("entries.kvw");
        EXPECT_TRUE(test::WriteAll(path, bytes));
        return path;
    }
    test::TempFolder folder;
    test::FakeUserInterface ui;
    AppContext ctx{ui};
};

TEST_F(WebInTest, OpensByModeAndKeepsTheCommentsSetting) {
    struct Case {
        QString mode;
        QString title;
        QString fileLabel;
        int help;
    };
    // Help context 285 serves both "W" and "E", and 287 serves "T". In "E" mode the label shows
    // "From E-Mail" instead of the path.
    for (const Case& c : {Case{"W", "Load Web Picks", "/x/a.kvw", 285}, Case{"T", "Import Text File", "/x/a.kvw", 287},
                          Case{"E", "Import Web Picks", "From E-Mail", 285}}) {
        // The path is given with blanks around it, and the label shows it trimmed.
        WebIn w(ctx, {}, c.mode, " /x/a.kvw ");
        EXPECT_EQ(w.windowTitle(), c.title);
        EXPECT_EQ(w.LAB_Filename->text(), c.fileLabel);
        EXPECT_FALSE(w.BUT_Import->isEnabled());
        EXPECT_FALSE(w.CB_Comments->isChecked());
        EXPECT_FALSE(ctx.pool.PoolChanged);  // filling the box changes nothing
        w.BUT_Help->click();
        EXPECT_EQ(ctx.iface.HelpContextID, c.help);
        ui.Boxes();  // a tree without the help pages says so
    }
    WebIn w(ctx, {}, "W", folder.Path("a.kvw"));
    // Unlike opening the window, clicking the box writes the pool's setting at once and marks the
    // pool changed.
    w.CB_Comments->click();
    EXPECT_TRUE(ctx.pool.Setup.LoadEntryComments.IsY());
    EXPECT_TRUE(ctx.pool.PoolChanged);
}

// A file deep in folders loses the middle of its path, not the window its buttons.
TEST_F(WebInTest, ALongPathKeepsTheWindowOnTheScreen) {
    // The folder part is 22 characters repeated 20 times. The label must elide its middle while
    // keeping the start and the file name, and the tooltip keeps the whole path.
    const QString path = "/home/ann/" + QString("Very Long Folder Name/").repeated(20) + "entries.kvw";
    WebIn w(ctx, {}, "W", path);
    EXPECT_LT(w.sizeHint().width(), 1000);
    EXPECT_TRUE(w.LAB_Filename->text().startsWith("/home/ann/"));
    EXPECT_TRUE(w.LAB_Filename->text().endsWith("entries.kvw"));
    EXPECT_EQ(w.LAB_Filename->toolTip(), path);
}

TEST_F(WebInTest, ARefusedHeaderShowsInRedAndKeepsImportOff) {
    // POOLSIZE=16 against the pool's 64 is refused outright, with one box and no question, and the
    // size label turns red.
    const QString path = Write(test::WebDataFile(ctx.pool, {}, "\r\n",
                                                 test::WebHeaderLines(ctx.pool, {}, {{"POOLSIZE", "POOLSIZE=16"}})));
    WebIn w(ctx, {}, "W", path);
    w.BUT_Analyze->click();
    EXPECT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(w.Label("LAB_PoolSize")->text(), "** 16 **");
    EXPECT_TRUE(w.Label("LAB_PoolSize")->styleSheet().contains("red"));
    EXPECT_EQ(w.Label("LAB_DataSource")->text(), "** ERROR FOUND IN INPUT FILE **");
    EXPECT_FALSE(w.BUT_Import->isEnabled());
    // Analyze stays enabled so a corrected file can be analysed again in the same window.
    EXPECT_TRUE(w.BUT_Analyze->isEnabled());
}

// Analyze Header runs the progress bar from 1 to the file's length over the characters it
// reads, and leaves it at 1.
TEST_F(WebInTest, AnalyzeMovesTheProgressBarOverTheFile) {
    const QByteArray file = test::WebDataFile(ctx.pool, {test::WebRecordLine(64, {})});
    WebIn w(ctx, {}, "W", Write(file));
    auto* bar = w.findChild<QProgressBar*>("PB_WebInProgress");
    ASSERT_TRUE(bar);
    QList<int> shown;
    // Every value the bar takes is recorded, including the last reset.
    QObject::connect(bar, &QProgressBar::valueChanged, [&shown](int value) { shown << value; });
    w.BUT_Analyze->click();
    ASSERT_TRUE(w.BUT_Import->isEnabled()) << ui.BoxTexts().join(" | ").toStdString();
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), file.size());
    ASSERT_GE(shown.size(), 2);
    // The value before last is the file's length, so the bar reached the end before it was set
    // back to 1.
    EXPECT_EQ(shown[shown.size() - 2], file.size());
    EXPECT_EQ(bar->value(), 1);
}

// Cancel on the readings question reads nothing and changes nothing in the window: its header, its
// counts and its Start Import stay as the analysis before left them.
TEST_F(WebInTest, CancelOnTheReadingsQuestionLeavesTheWindowAsItWas) {
    test::WebEntry zoe;
    zoe.id = "Zo\xc3\xab Smith";  // UTF-8 of letters the pool keeps, or the code page's "ZoÃ«"
    const QString path =
        Write(test::WebDataFile(ctx.pool, {test::WebRecordLine(64, {}), test::WebRecordLine(64, zoe)}));
    WebIn w(ctx, {}, "W", path);
    // Reading 0 is chosen for the single entry whose bytes read differently in the two character
    // sets.
    ui.QueueReadings(QList<int>{0});
    w.BUT_Analyze->click();
    ASSERT_TRUE(w.BUT_Import->isEnabled()) << ui.BoxTexts().join(" | ").toStdString();
    QStringList shown;
    for (const char* name : {"LAB_DataSource", "LAB_Region1", "LAB_YourRegion1", "LAB_PlayerInfo1"})
        shown << w.Label(name)->text();
    // The pool's own region names change meanwhile; the window goes on showing what it read.
    ctx.pool.Setup.RegionNames[0].Set("North");
    // No readings means Cancel on the second question.
    ui.QueueReadings(std::nullopt);
    w.BUT_Analyze->click();
    QStringList after;
    for (const char* name : {"LAB_DataSource", "LAB_Region1", "LAB_YourRegion1", "LAB_PlayerInfo1"})
        after << w.Label(name)->text();
    EXPECT_EQ(after, shown);
    EXPECT_EQ(shown, (QStringList{"Office Pool Entries", "East", "Yours: East", "Field 1"}));
    EXPECT_EQ(w.TotalCount->text(), "2");
    EXPECT_TRUE(w.BUT_Import->isEnabled());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui.readingQuestions.size(), 2);  // the question, each time
    EXPECT_EQ(ui.BoxTexts(), QStringList());
}

TEST_F(WebInTest, ImportShowsTheCountsAndTheFailedEntries) {
    test::WebEntry bad;
    bad.id = "Dee";
    // A pick of 9 is invalid for game 1, so this record fails while the other is stored.
    bad.picks = {9};
    const QString path = Write(test::WebDataFile(ctx.pool, {test::WebRecordLine(64, {}), test::WebRecordLine(64, bad)}));
    WebIn w(ctx, {}, "W", path);
    w.BUT_Analyze->click();
    EXPECT_EQ(w.TotalCount->text(), "2");
    EXPECT_EQ(w.Label("LAB_DataSource")->text(), "Office Pool Entries");
    EXPECT_EQ(w.Label("LAB_YourRegion2")->text(), "Yours: West");
    ASSERT_TRUE(w.BUT_Import->isEnabled());
    w.BUT_Import->click();
    EXPECT_EQ(w.GoodCount->text(), "1");
    EXPECT_EQ(w.BadCount->text(), "1");
    EXPECT_EQ(w.ProcessedCount->text(), "2");
    ASSERT_EQ(w.BadPlayers->count(), 1);
    EXPECT_EQ(w.BadPlayers->item(0)->text(), "Invalid Game 1 pick found.");
    // After an import from a file, both buttons stay off. In "E" mode Analyze comes back for the
    // next entry.
    EXPECT_FALSE(w.BUT_Import->isEnabled());
    EXPECT_FALSE(w.BUT_Analyze->isEnabled());
    // Ann plus the one good record; the failed record is not stored.
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 2);
}

// The window's counts after an import of a file that grew since its analysis are the counts of
// what the import read.
TEST_F(WebInTest, TheCountsOfAFileThatGrewAreWhatTheImportRead) {
    const QString path = Write(test::WebDataFile(ctx.pool, {test::WebRecordLine(64, {})}));
    WebIn w(ctx, {}, "W", path);
    w.BUT_Analyze->click();
    EXPECT_EQ(w.TotalCount->text(), "1");
    test::WebEntry late;
    late.id = "Dee";
    // The file is replaced between Analyze and Import, so the import meets two records where the
    // analysis counted one.
    Write(test::WebDataFile(ctx.pool, {test::WebRecordLine(64, {}), test::WebRecordLine(64, late)}));
    ASSERT_TRUE(w.BUT_Import->isEnabled());
    w.BUT_Import->click();
    EXPECT_EQ(w.TotalCount->text(), "2");
    EXPECT_EQ(w.GoodCount->text(), "2");
    EXPECT_EQ(w.BadCount->text(), "0");
    EXPECT_EQ(w.ProcessedCount->text(), "2");
}

TEST_F(WebInTest, EmailModeTakesOneEntryAfterAnotherFromTheClipboard) {
    QString clipboard;
    WebInHooks hooks;
    // The hook returns the current value on each call, so every Analyze reads what the loop last
    // put in clipboard.
    hooks.clipboardText = [&]() -> std::optional<QString> { return clipboard; };
    WebIn w(ctx, hooks, "E", {});
    for (const char* id : {"Cy", "Dee"}) {
        test::WebEntry e;
        e.id = id;
        clipboard = test::WebEmailText(ctx.pool, e);
        w.BUT_Analyze->click();
        ASSERT_TRUE(w.BUT_Import->isEnabled());
        w.BUT_Import->click();
        EXPECT_TRUE(w.BUT_Analyze->isEnabled());
        // The newest player sits at row PlayerCount, since rows count from 1.
        EXPECT_EQ(ctx.pool.Players.PlayerID[ctx.pool.Players.PlayerCount].Trimmed(), id);
    }
    clipboard.clear();
    w.BUT_Analyze->click();
    EXPECT_TRUE(ui.LastBox().text.startsWith("The clipboard does not contain valid pick data."));
    // Ann, Cy and Dee; the empty clipboard added no one.
    EXPECT_EQ(ctx.pool.Players.PlayerCount, 3);
}

}  // namespace
}  // namespace kv
