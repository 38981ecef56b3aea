/*
 * Checks that the players' remote report runner writes the same pages as the pool manager's report
 * engine, and that it follows the rules for where pages go, how they are named and what is shown
 * to the player. Each test builds a pool with TestPool, writes it into the fixture's folders,
 * loads it through LoadRemotePool and runs reports through RemoteReports. It then inspects the
 * files written, the settings file, the message boxes and the targets opened through
 * FakeUserInterface. PoolManagerReports drives a ReportEngine directly over the same loaded pool,
 * so its output folder can be compared with the remote one file by file. Tests that queue browser
 * or chooser answers end with ExpectQueuesEmpty, so every queued answer must have been asked for.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "FakeUserInterface.h"
#include "Golden.h"
#include "RemoteFixtures.h"
#include "StandingsFixture.h"
#include "TestSupport.h"
#include "bracketreports/ReportWriters.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "platform/PrivateProfile.h"
#include "remote/RemotePool.h"
#include "remote/RemoteReports.h"
#include "reports/HtmlFrame.h"
#include "reports/ReportEngine.h"
#include "scoring/ScenarioReports.h"
#include "scoring/ScoringContext.h"

namespace kv::remote {
namespace {

using kv::test::FolderEntries;
using kv::test::ReadAll;
using kv::test::WriteAll;
using test::FakeUserInterface;
using test::FillReportPool;
using test::RemoteFixture;
using test::TempFolder;
using test::TestPool;

// Both engines' frames return this date, so any dated text on a page is the same in both runs and
// stays stable against the golden files.
const QDate kToday(2026, 3, 21);

// The pool manager's engine over a copy of a pool, writing into its own destination folder.
struct PoolManagerReports {
    // Declaration order matters: members are built in this order, ctx takes ui and engine takes
    // ctx and scoring, so moving a line would hand a constructor an unbuilt member.
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};

    // The display and default settings are fixed here so the manager's run depends only on the
    // pool and its report folder. Writers are registered before any RunReport, and the date is
    // pinned the same way as in RemoteRun::Load.
    PoolManagerReports(const Pool& pool, const QString& folder) {
        ctx.pool = pool;
        ctx.pool.Setup.ReportFolder.Set(folder);
        ctx.settings.DisplayReportSelection = "N";
        ctx.settings.ReportDefault = "0";
        ctx.settings.WebDisplay = "0";
        RegisterReportWriters(engine);
        engine.Frame().today = [] { return kToday; };
    }
    // The engine reads the code and standings type from ctx.report. ASSERT inside a void helper
    // only ends this call, so a failed status check still lets the test go on and report the later
    // mismatches.
    void Run(const QString& code, const QString& type) {
        ctx.report.ReportCode = code;
        ctx.report.StandingsType = type;
        // BF needs ConfirmScenarioReports to pass before the run; RemoteRun::Run makes the same
        // call so both sides start from the same scenario state.
        if (code == "BF") {
            ASSERT_TRUE(ConfirmScenarioReports(ctx, ctx.pool, scoring.Scenarios, "BF", {}, {}, "REPORT"));
        }
        // One flag more than PlayerCount, so every index from 0 through PlayerCount exists, all
        // set to 'Y'; with 16 players that is 17 flags.
        if (code == "PP") ctx.report.PrintPlayerFlags.assign(static_cast<std::size_t>(ctx.pool.Players.PlayerCount) + 1, 'Y');
        engine.RunReport();
        ASSERT_EQ(ctx.report.ReportStatus, "W") << code.toStdString();
    }
};

// The players' program over a network folder whose settings file names the report folder.
struct RemoteRun : RemoteFixture {
    // Built in Load; tests that load a copy by hand replace it after their own LoadRemotePool
    // call.
    std::unique_ptr<RemoteReports> reports;

    // The copy goes into the program folder under the name network.dat, and its path becomes
    // state.PoolPath. RemoteReports is built only after the load has passed, and its frame gets
    // the same pinned date as the manager's.
    void Load(TestPool& pool) {
        state.PoolPath = pool.Write(state.ProgramFolder + "network.dat");
        ASSERT_TRUE(LoadRemotePool(ctx, state));
        reports = std::make_unique<RemoteReports>(ctx, state);
        reports->engine.Frame().today = [] { return kToday; };
    }
    // Writes the report directory key of the settings file at state.IniPath. Tests call it before
    // loading, because a load reads the setting into state.ReportDirectory (see
    // AChosenFolderIsReadBackAtTheNextLoadWithoutAsking).
    void SetReportDirectory(const QString& value) {
        ASSERT_TRUE(WritePrivateProfileString(kIniSection, kIniReportDirectoryKey, value, state.IniPath, false));
    }
    // The type defaults to empty for the codes that do not use it. BF is confirmed against the
    // runner's own scenario table before the run.
    void Run(const QString& code, const QString& type = {}) {
        if (code == "BF") {
            ASSERT_TRUE(ConfirmScenarioReports(ctx, ctx.pool, reports->scoring.Scenarios, "BF", {}, {}, "REPORT"));
        }
        reports->Run(code, type);
    }
};

// Compares the name lists and then each file's bytes. The expected folder must not be empty, so
// two empty folders cannot pass as equal.
void ExpectSameFolders(const QString& expected, const QString& actual, const std::string& what) {
    const QStringList names = FolderEntries(expected);
    ASSERT_FALSE(names.isEmpty()) << what;
    EXPECT_EQ(FolderEntries(actual), names) << what;
    for (const QString& name : names)
        EXPECT_EQ(ReadAll(actual + "/" + name), ReadAll(expected + "/" + name)) << what << ": " << name.toStdString();
}

// Every report the players' program offers writes, for the same pool and settings, the very
// pages the pool manager writes: paged and one-page, all places and first places only.
TEST(RemoteReportsTest, PagesAreThePoolManagersPages) {
    // Three pool sizes cover paged and one-page output, both print scopes, and a pool without a
    // Player Scenarios report.
    const struct {
        int size;
        const char* scope;  // print scope of the standings and scenarios
        bool pageBreaks;
        bool scenarios;     // a two-team pool has no Player Scenarios before its final
    } cases[] = {{64, "C", true, true}, {16, "P", false, true}, {2, "C", true, false}};
    // Each report's code, its standings type, and the name of the first page the remote run must
    // open.
    const struct {
        const char* code;
        const char* type;
        const char* firstPage;
    } reports[] = {{"ST", "C", "currentstandings.html"}, {"ST", "P", "projectedstandings.html"},
                   {"PX", "", "playersummary.html"},    {"BF", "", "playerscenarios.html"},
                   {"PS", "", "tournamentpicksheet.html"}, {"PP", "", "playerpicks.html"}};
    // Each pool size gets a fresh fixture and a fresh manager, so no pages carry over from one
    // case to the next.
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.size) + " teams";
        TestPool source(c.size);
        FillReportPool(source.pool());
        ReportRecord& settings = source.pool().Report;
        // The same settings go into four report slots of the pool's Report record. With page
        // breaks on and a break every 2 rows, the 64-team standings spill onto a second page,
        // which is checked below.
        for (int report : {2, 3, 12, 13}) {
            settings.PageBreak[report].Set(c.pageBreaks ? "Y" : "N");
            settings.BreakEvery[report] = 2;
            settings.PlayerRows[report].Set(c.scope);
            settings.PlaceCount[report] = 1;
        }
        RemoteRun remote;
        // The directory is stored with its final separator, and the folder is made beforehand, so
        // no browser is asked for in this test.
        remote.SetReportDirectory(remote.Path("reports/"));
        QDir().mkpath(remote.Path("reports"));
        remote.Load(source);
        // The manager is built over the pool as the remote side loaded it, so both engines read
        // the same data; it writes into a separate folder, "manager".
        PoolManagerReports manager(remote.ctx.pool, remote.Path("manager"));
        for (const auto& r : reports) {
            // The two-team case skips BF, matching the scenarios flag in its row.
            if (QString(r.code) == "BF" && !c.scenarios) continue;
            // The count is taken before each run so every report must add exactly one opened
            // target.
            const qsizetype opened = remote.ui.openedTargets.size();
            remote.Run(r.code, r.type);
            manager.Run(r.code, r.type);
            EXPECT_EQ(remote.ctx.report.ReportStatus, "W") << what << " " << r.code;
            // One page opened, the first, as a file address; no box, no working window.
            ASSERT_EQ(remote.ui.openedTargets.size(), opened + 1) << what << " " << r.code;
            // The opened target is the first page in the pool's own folder under the report
            // directory, written as a fully encoded file URL.
            EXPECT_EQ(
                remote.ui.openedTargets.last(),
                QUrl::fromLocalFile(remote.PoolFolder("reports") + "/" + r.firstPage).toString(QUrl::FullyEncoded))
                << what << " " << r.code;
        }
        EXPECT_TRUE(remote.ui.Boxes().isEmpty()) << what;
        EXPECT_EQ(remote.ui.workingWindowsRun, 0) << what;
        // The remote pages are not in "reports" itself but in the pool's own folder inside it,
        // which is what PoolFolder names.
        ExpectSameFolders(remote.Path("manager"), remote.PoolFolder("reports"), what);
        if (c.pageBreaks && c.size == 64) {
            EXPECT_TRUE(QFileInfo::exists(remote.PoolFolder("reports") + "/currentstandings2.html"));
        }
        // The pool's texts are page text, never markup.
        int escaped = 0;
        for (const QString& name : FolderEntries(remote.PoolFolder("reports"))) {
            const QByteArray page = ReadAll(remote.PoolFolder("reports") + "/" + name);
            EXPECT_FALSE(page.contains("<script>alert")) << what << " " << name.toStdString();
            if (page.contains("&lt;script&gt;alert(1)&lt;/script&gt;")) ++escaped;
        }
        EXPECT_GT(escaped, 0) << what;
    }
}

// A 16-team pool with default report settings. PX and BF run before the standings, and three pages
// are compared with golden files whose names carry a "remote-" prefix.
TEST(RemoteReportsTest, PagesOfOnePoolMatchTheirGoldenFiles) {
    TestPool source(16);
    FillReportPool(source.pool());
    RemoteRun remote;
    remote.SetReportDirectory(remote.Path("reports/"));
    QDir().mkpath(remote.Path("reports"));
    remote.Load(source);
    for (const char* code : {"PX", "BF"}) remote.Run(code);
    remote.Run("ST", "C");
    for (const char* page : {"currentstandings.html", "playersummary.html", "playerscenarios.html"})
        EXPECT_TRUE(
            kv::test::MatchesGolden(QString("remote-") + page, ReadAll(remote.PoolFolder("reports") + "/" + page)))
            << page;
}

// The report folder: asked for when the setting is empty, gone or cannot be written, remembered
// in the settings file at once, and the tournament's folder always inside it.
TEST(RemoteReportsTest, ReportFolderRules) {
    const struct {
        const char* name;
        const char* ini;        // the settings file's value ("-" no settings file); "@" the test folder
        const char* browser;    // the folder the browser answers ("" cancelled; nullptr not asked)
        const char* tourney;
        const char* pages;      // where the pages land, under the test folder, less the copy's key and ")"
                                // ("" nowhere)
        const char* stored;     // the settings file's value afterwards ("-" no file)
        const char* box;
    } cases[] = {
        {"no settings file", "-", "chosen", "Office Pool", "chosen/Office Pool (program", "@chosen/", nullptr},
        {"a setting without its final separator", "@set", nullptr, "Office Pool", "set/Office Pool (program", "@set",
         nullptr},
        {"a setting whose folder is gone", "@gone/", "chosen", "Office Pool", "chosen/Office Pool (program", "@chosen/",
         nullptr},
        {"browser cancelled", "-", "", "Office Pool", "", "-", "The report was not printed."},
        {"a name climbing out", "@set/", nullptr, "../x", "set/_x (program", "@set/", nullptr},
        {"an absolute name", "@set/", nullptr, "/etc", "set/_etc (program", "@set/", nullptr},
        {"a drive in the name", "@set/", nullptr, "a:b", "set/a_b (program", "@set/", nullptr},
        {"no name", "@set/", nullptr, "", "set/pool (program", "@set/", nullptr},
    };
    // Each case gets a fresh fixture with both "set" and "chosen" made. The tournament name shows
    // how the folder name is cleaned: "../x" becomes "_x", "/etc" becomes "_etc", "a:b" becomes
    // "a_b", and an empty name becomes "pool".
    for (const auto& c : cases) {
        RemoteRun remote;
        // A value starting with "@" names a path under the test folder; anything else is used as
        // it is.
        auto expand = [&](const QString& v) { return v.startsWith('@') ? remote.Path(v.mid(1)) : v; };
        QDir().mkpath(remote.Path("set"));
        QDir().mkpath(remote.Path("chosen"));
        // With "-" no settings file is written, so the run has no folder and must ask the browser.
        if (QString(c.ini) != "-") remote.SetReportDirectory(expand(c.ini));
        TestPool source(16);
        FillReportPool(source.pool());
        source.pool().Setup.TourneyName.Set(c.tourney);
        remote.Load(source);
        // An answer is queued only for cases that expect the browser; an empty answer is queued as
        // a null QString, which stands for a cancelled browser.
        if (c.browser) remote.ui.QueuePath(QString(c.browser).isEmpty() ? QString() : remote.Path(c.browser));
        // Cleared so the check below sees only a folder passed during this run.
        remote.ui.lastChooserFolder.clear();
        remote.Run("ST", "C");
        // The browser starts among the player's own files.
        EXPECT_EQ(remote.ui.lastChooserFolder, c.browser ? remote.state.DocumentsFolder : QString()) << c.name;
        if (c.box) {
            EXPECT_EQ(remote.ui.BoxTexts(), QStringList{c.box}) << c.name;
            EXPECT_TRUE(remote.ui.openedTargets.isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(remote.ui.Boxes().isEmpty()) << c.name;
            // The expected folder is the case's prefix completed with ", ", the copy's key and
            // ")", for example "set/Office Pool (program, <key>)".
            EXPECT_TRUE(QFileInfo::exists(remote.Path(QString(c.pages) + ", " + CopyKey(remote.state.PoolPath) + ")") +
                                          "/currentstandings.html"))
                << c.name;
            EXPECT_EQ(remote.ui.openedTargets.size(), 1) << c.name;
        }
        // After a cancel no settings file exists. Otherwise the stored value is read back: a
        // chosen folder is stored with its separator added, while "@set" without a separator is
        // left as it was.
        if (QString(c.stored) == "-") {
            EXPECT_FALSE(QFileInfo::exists(remote.state.IniPath)) << c.name;
        } else {
            // 255 is the read buffer size; see AValueLongerThanTheBufferIsCut for what happens
            // past it.
            EXPECT_EQ(GetPrivateProfileString(kIniSection, kIniReportDirectoryKey, {}, 255, remote.state.IniPath),
                      expand(c.stored))
                << c.name;
        }
        // Fails if a queued browser answer was never asked for.
        remote.ui.ExpectQueuesEmpty();
    }
}

// Without a setting the first run asks the browser, and the answer is stored at once. The reload
// must read it back with its separator added, and the second report must use it without asking:
// nothing is queued for it, yet two pages were opened.
TEST(RemoteReportsTest, AChosenFolderIsReadBackAtTheNextLoadWithoutAsking) {
    RemoteRun remote;
    QDir().mkpath(remote.Path("chosen"));
    TestPool source(16);
    FillReportPool(source.pool());
    remote.Load(source);
    remote.ui.QueuePath(remote.Path("chosen"));
    remote.Run("ST", "C");
    ASSERT_TRUE(LoadRemotePool(remote.ctx, remote.state));
    EXPECT_EQ(remote.state.ReportDirectory, remote.Path("chosen/"));
    remote.Run("PX");
    EXPECT_TRUE(QFileInfo::exists(remote.PoolFolder("chosen") + "/playersummary.html"));
    EXPECT_EQ(remote.ui.openedTargets.size(), 2);
}

// A 255-character buffer holds at most 254 characters, so a path of "set/" followed by 300 x's
// comes back as only its first 254 characters.
TEST(RemoteReportsTest, AValueLongerThanTheBufferIsCut) {
    RemoteRun remote;
    const QString longValue = remote.Path("set/") + QString(300, 'x');
    remote.SetReportDirectory(longValue);
    ASSERT_TRUE(LoadReportDirectory(remote.ctx, remote.state));
    EXPECT_EQ(remote.state.ReportDirectory, longValue.left(254));
}

// A copy keeps its folder: opened again, or through a link to it, its pages go where they went.
TEST(RemoteReportsTest, ACopyReachedAgainOrThroughALinkKeepsItsFolder) {
    // The same copy is loaded twice, then once more through a symbolic link "linked" to its
    // folder. All three loads must give one folder, and that name carries "net", not "linked", so
    // the name comes from the copy's real folder rather than the path used to reach it.
    RemoteRun remote;
    remote.SetReportDirectory(remote.Path("set/"));
    QDir().mkpath(remote.Path("set"));
    QDir().mkpath(remote.Path("share/net"));
    TestPool source(16);
    FillReportPool(source.pool());
    const QString copy = source.Write(remote.Path("share/net/network.dat"));
    // If the platform cannot make the link, the test stops here.
    ASSERT_TRUE(QFile::link(remote.Path("share/net"), remote.Path("linked")));
    QStringList folders;
    for (const QString& path : {copy, copy, remote.Path("linked/network.dat")}) {
        remote.state.PoolPath = path;
        ASSERT_TRUE(LoadRemotePool(remote.ctx, remote.state));
        remote.reports = std::make_unique<RemoteReports>(remote.ctx, remote.state);
        folders << remote.reports->CurrentReportFolder();
    }
    EXPECT_EQ(folders[1], folders[0]);
    EXPECT_EQ(folders[2], folders[0]);
    EXPECT_EQ(folders[0], remote.Path("set/Office Pool (net, " + CopyKey(copy) + ")"));
}

// Mode W writes beside the program and touches no settings file unless it had to ask.
TEST(RemoteReportsTest, AMailedCopyWritesBesideTheProgram) {
    // No setting is written and none is read. A .kvr copy in the program folder puts its pages in
    // a folder beside it, named after the tournament, "mine" and the copy's key.
    RemoteRun remote;
    TestPool source(16);
    FillReportPool(source.pool());
    remote.state.PoolPath = source.Write(remote.state.ProgramFolder + "mine.kvr");
    ASSERT_TRUE(LoadRemotePool(remote.ctx, remote.state));
    remote.reports = std::make_unique<RemoteReports>(remote.ctx, remote.state);
    remote.Run("ST", "P");
    EXPECT_TRUE(QFileInfo::exists(remote.state.ProgramFolder + "Office Pool (mine, " + CopyKey(remote.state.PoolPath) +
                                  ")/projectedstandings.html"));
    EXPECT_FALSE(QFileInfo::exists(remote.state.IniPath));
    EXPECT_TRUE(remote.ui.Boxes().isEmpty());
}

// Two copies of pools of one name, each with its entry's pick sheet: each copy has its folder,
// named after the tournament, the copy (or its folder) and the copy's own key, and View Your Pick
// Sheet opens the copy's own sheet without offering the other's. Copies in folders of one name
// (two pools' "net" folders) are told apart by their keys.
TEST(RemoteReportsTest, CopiesOfPoolsOfOneNameKeepTheirPagesApart) {
    // The table shows where each copy's folder lands: .kvr copies put theirs beside the copy in
    // "mail", and .dat copies under the "set" directory. The fourth row gives both copies the
    // prefix "(net", so only the key can tell them apart.
    const struct {
        const char* first;
        const char* second;
        const char* firstFolder;  // less the copy's key and ")"
        const char* secondFolder;
    } cases[] = {
        {"mail/office.kvr", "mail/office-2.kvr", "mail/Office Pool (office", "mail/Office Pool (office-2"},
        {"net1/network.dat", "net2/network.dat", "set/Office Pool (net1", "set/Office Pool (net2"},
        {"disk/tourney.dat", "mail/tourney.kvr", "set/Office Pool (disk", "mail/Office Pool (tourney"},
        {"spring/net/network.dat", "summer/net/network.dat", "set/Office Pool (net", "set/Office Pool (net"},
        {"spring/tourney.dat", "summer/tourney.dat", "set/Office Pool (spring", "set/Office Pool (summer"},
    };
    for (const auto& c : cases) {
        RemoteRun remote;
        remote.SetReportDirectory(remote.Path("set/"));
        QDir().mkpath(remote.Path("set"));
        QStringList folders;
        // Both copies go through one fixture, so loading the second replaces the first in ctx and
        // state, as reopening would.
        for (const auto& [copy, prefix] :
             {std::pair{QString(c.first), c.firstFolder}, std::pair{QString(c.second), c.secondFolder}}) {
            QDir().mkpath(QFileInfo(remote.Path(copy)).absolutePath());
            TestPool source(16);
            // Each copy gets an entry named Ann, so PP has a sheet to write.
            kv::test::AddPlayer(source.pool(), "Ann", source.pool().Pairings.GameResults);
            remote.state.PoolPath = source.Write(remote.Path(copy));
            ASSERT_TRUE(LoadRemotePool(remote.ctx, remote.state)) << copy.toStdString();
            remote.reports = std::make_unique<RemoteReports>(remote.ctx, remote.state);
            remote.Run("PP");
            const QString key = CopyKey(remote.state.PoolPath);
            // The key is checked as exactly eight lowercase hexadecimal digits.
            EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}$").match(key).hasMatch()) << key.toStdString();
            folders << remote.Path(QString(prefix) + ", " + key + ")");
        }
        // The two folders must differ even when their prefixes match.
        ASSERT_NE(folders[0], folders[1]);
        for (const QString& folder : folders)
            EXPECT_EQ(FolderEntries(folder), QStringList{"playerpicks.html"}) << folder.toStdString();
        // Cleared so only the pick sheet viewer's target is counted. With one sheet in the current
        // copy's folder, no chooser is expected and none is queued.
        remote.ui.openedTargets.clear();
        remote.reports->ViewPickSheet();
        EXPECT_EQ(remote.ui.openedTargets,
                  QStringList{QUrl::fromLocalFile(folders[1] + "/playerpicks.html").toString(QUrl::FullyEncoded)})
            << c.second;
        EXPECT_TRUE(remote.ui.Boxes().isEmpty()) << c.second;
    }
}

// A report replaces its own older pages in the tournament's folder, plain files only, and never
// anything outside it; pick sheets stay.
TEST(RemoteReportsTest, OlderPagesAreDeletedSafely) {
    // In the pool's folder: two old standings pages (one with an upper-case extension), a pick
    // sheet, an unrelated page, and a symbolic link named like a standings page that points
    // outside. Outside the folder: one more standings page. After the run, only the two plain old
    // standings pages may be gone, and neither outside file may have changed.
    RemoteRun remote;
    remote.SetReportDirectory(remote.Path("set/"));
    const QString pool = remote.PoolFolder("set") + "/";
    QDir().mkpath(pool);
    for (const char* name : {"currentstandings3.html", "currentstandings9.HTML", "playerpicks.html", "notes.html"})
        WriteAll(pool + name, "old");
    WriteAll(remote.Path("set/currentstandings5.html"), "outside");
    WriteAll(remote.Path("target.html"), "target");
    ASSERT_TRUE(QFile::link(remote.Path("target.html"), pool + "currentstandings7.html"));
    TestPool source(16);
    FillReportPool(source.pool());
    remote.Load(source);
    remote.Run("ST", "C");
    EXPECT_EQ(remote.ctx.report.ReportStatus, "W");
    const QStringList left = FolderEntries(pool);
    EXPECT_FALSE(left.contains("currentstandings3.html"));
    EXPECT_FALSE(left.contains("currentstandings9.HTML"));
    EXPECT_TRUE(left.contains("currentstandings.html"));
    EXPECT_TRUE(left.contains("playerpicks.html"));
    EXPECT_TRUE(left.contains("notes.html"));
    EXPECT_TRUE(left.contains("currentstandings7.html"));
    EXPECT_EQ(ReadAll(remote.Path("target.html")), "target");
    EXPECT_EQ(ReadAll(remote.Path("set/currentstandings5.html")), "outside");
}

// A two-team pool writes one standings page, so the folder must hold exactly one name. .htm and
// .HTML keep their case, while any other stored extension, or none, gives .html.
TEST(RemoteReportsTest, APageExtensionFromTheCopyIsAWebPagesOrHtml) {
    const struct {
        const char* stored;
        const char* page;
    } cases[] = {{".htm", "currentstandings.htm"}, {".HTML", "currentstandings.HTML"},
                 {".exe", "currentstandings.html"}, {".sh", "currentstandings.html"}, {"", "currentstandings.html"}};
    for (const auto& c : cases) {
        RemoteRun remote;
        remote.SetReportDirectory(remote.Path("set/"));
        QDir().mkpath(remote.Path("set"));
        TestPool source(2);
        FillReportPool(source.pool());
        source.pool().Report.HtmlExtension.Set(c.stored);
        remote.Load(source);
        remote.Run("ST", "C");
        EXPECT_EQ(FolderEntries(remote.PoolFolder("set")), QStringList{c.page}) << c.stored;
    }
}

// A plain file sits where the pool's folder should be, so the folder cannot be made. The player
// sees the directory error, then the not-printed message, and nothing is opened.
TEST(RemoteReportsTest, AReportFolderThatCannotBeMadeWritesNothing) {
    RemoteRun remote;
    remote.SetReportDirectory(remote.Path("set/"));
    QDir().mkpath(remote.Path("set"));
    WriteAll(remote.PoolFolder("set"), "a file in the folder's place");
    TestPool source(16);
    FillReportPool(source.pool());
    remote.Load(source);
    remote.Run("ST", "C");
    const QStringList boxes = remote.ui.BoxTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(
        boxes[0].startsWith("An error occurred initializing the directory at " + remote.PoolFolder("set") + "."));
    EXPECT_EQ(boxes[1], "The report was not printed.");
    EXPECT_TRUE(remote.ui.openedTargets.isEmpty());
}

// Each saved entry leaves a pick sheet of its own: the first free name, whatever the case.
TEST(RemoteReportsTest, PickSheetNaming) {
    // The new sheet takes the first free name, and names match whatever their case. With only
    // playerpicks1.html present, the gap at playerpicks.html is used. With PlayerPicks.HTML and
    // playerpicks2.html present, playerpicks1.html is taken.
    const struct {
        QStringList present;
        const char* next;
    } cases[] = {
        {{}, "playerpicks.html"},
        {{"playerpicks.html"}, "playerpicks1.html"},
        {{"playerpicks.html", "playerpicks1.html"}, "playerpicks2.html"},
        {{"playerpicks1.html"}, "playerpicks.html"},
        {{"PlayerPicks.HTML", "playerpicks2.html"}, "playerpicks1.html"},
    };
    for (const auto& c : cases) {
        RemoteRun remote;
        remote.SetReportDirectory(remote.Path("set/"));
        const QString pool = remote.PoolFolder("set") + "/";
        QDir().mkpath(pool);
        for (const QString& name : c.present) WriteAll(pool + name, "earlier entry");
        TestPool source(16);
        FillReportPool(source.pool());
        remote.Load(source);
        PlayerTable& players = remote.ctx.pool.Players;
        // PlayerCount is cut to 1 after loading, so the page holds a single entry, checked below
        // by its text.
        players.PlayerCount = 1;
        remote.Run("PP");
        EXPECT_EQ(remote.ctx.report.ReportStatus, "W") << c.next;
        // Earlier sheets must not be overwritten.
        for (const QString& name : c.present) EXPECT_EQ(ReadAll(pool + name), "earlier entry") << c.next;
        EXPECT_TRUE(ReadAll(pool + c.next).contains("Ann")) << c.next;
        ASSERT_EQ(remote.ui.openedTargets.size(), 1);
        EXPECT_EQ(remote.ui.openedTargets[0], QUrl::fromLocalFile(pool + c.next).toString(QUrl::FullyEncoded)) << c.next;
    }
}

TEST(RemoteReportsTest, ViewYourPickSheet) {
    // The cases run from no sheet, through one sheet with or without reports switched off, to two
    // sheets with a chosen or cancelled chooser; a switched-off report setting still lets a player
    // open their own sheet.
    const struct {
        const char* name;
        QStringList pages;
        bool reportsOff;
        const char* chooser;  // nullptr: no chooser; "" cancelled
        int opened;           // index into pages of the opened page, -1 none
        const char* box;
    } cases[] = {
        {"no page", {}, false, nullptr, -1, "There are no pick sheets found."},
        {"one page", {"playerpicks.html"}, false, nullptr, 0, nullptr},
        {"one page, reports switched off", {"playerpicks.html"}, true, nullptr, 0, nullptr},
        {"two pages, one chosen", {"playerpicks.html", "playerpicks1.html"}, false, "playerpicks1.html", 1, nullptr},
        {"two pages, chooser cancelled", {"playerpicks.html", "playerpicks1.html"}, false, "", -1, nullptr},
    };
    for (const auto& c : cases) {
        RemoteRun remote;
        remote.SetReportDirectory(remote.Path("set/"));
        const QString pool = remote.PoolFolder("set") + "/";
        QDir().mkpath(pool);
        // A standings page sits beside the sheets, so only pick sheet names may be counted or
        // offered.
        WriteAll(pool + "currentstandings.html", "not a pick sheet");
        for (const QString& name : c.pages) WriteAll(pool + name, "entry");
        TestPool source(16);
        if (c.reportsOff) source.pool().Setup.AllowViewReports.Set("N");
        remote.Load(source);
        // A chooser answer is queued only when two sheets make the chooser appear; an empty answer
        // is a null QString, which stands for a cancelled chooser.
        if (c.chooser) remote.ui.QueuePath(QString(c.chooser).isEmpty() ? QString() : pool + c.chooser);
        remote.reports->ViewPickSheet();
        EXPECT_EQ(remote.ui.BoxTexts(), c.box ? QStringList{c.box} : QStringList()) << c.name;
        if (c.opened < 0) {
            EXPECT_TRUE(remote.ui.openedTargets.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(remote.ui.openedTargets,
                      QStringList{QUrl::fromLocalFile(pool + c.pages[c.opened]).toString(QUrl::FullyEncoded)})
                << c.name;
        }
        if (c.chooser) {
            // The chooser opens in the pool's folder, given without its final separator.
            EXPECT_EQ(remote.ui.lastChooserTitle, "Open Pick Sheet") << c.name;
            EXPECT_EQ(remote.ui.lastChooserFolder, QDir::cleanPath(pool)) << c.name;
        }
        remote.ui.ExpectQueuesEmpty();
    }
}

// With no setting and no queued browser answer, viewing finds no folder and reports that there are
// no sheets instead of asking where they are.
TEST(RemoteReportsTest, ViewYourPickSheetWithoutAReportFolder) {
    RemoteRun remote;
    TestPool source(16);
    remote.Load(source);
    remote.reports->ViewPickSheet();
    EXPECT_EQ(remote.ui.BoxTexts(), QStringList{"There are no pick sheets found."});
}

// A page that cannot be opened on the desktop says so without pointing to preferences the
// players' program does not have.
// A browser that fails after it was started (the desktop's opener found none, or its browser
// did not come up) is reported the same way.
TEST(RemoteReportsTest, AnOpenFailureGivesNoPreferencesHint) {
    // With late false, the open fails at once through openResult. With late true, the open first
    // succeeds and FailLastLaunch reports the failure afterwards. Both must end in the same single
    // box.
    for (const bool late : {false, true}) {
        RemoteRun remote;
        remote.SetReportDirectory(remote.Path("set/"));
        QDir().mkpath(remote.Path("set"));
        TestPool source(2);
        FillReportPool(source.pool());
        remote.Load(source);
        if (!late) remote.ui.openResult = LaunchResult::NoAssociation;
        remote.Run("ST", "C");
        if (late) {
            EXPECT_TRUE(remote.ui.Boxes().isEmpty());
            remote.ui.FailLastLaunch(LaunchResult::NoAssociation);
        }
        ASSERT_EQ(remote.ui.Boxes().size(), 1) << late;
        EXPECT_EQ(remote.ui.LastBox().title, "Korvalt Remote Error");
        EXPECT_EQ(remote.ui.LastBox().text,
                  "No application association was found for this HTML file:\n\n" + remote.PoolFolder("set") +
                      "/currentstandings.html" +
                      "\n\nIt appears that you do not have a web browser installed on your computer which is "
                      "necessary in order to display the report.")
            << late;
    }
}

// With paper forced on, the players' program takes the paper steps without a paper layer: no
// page, no drawing, no opened page; the odd/even flag turns once per row written, and the row
// counter of the web rows does not move.
TEST(RemoteReportsTest, PaperRunsWriteAndDrawNothing) {
    // Expected flips are counted so the final flag shows their parity. ST C with 5 players gives 5
    // flips, odd, so the flag ends at 0. PX with no rows excluded gives 16 flips, even, so it ends
    // at -1; with three rows excluded it gives 13, so 0.
    const struct {
        const char* code;
        const char* type;
        int players;
        int excludedSummaryRows;
        int flips;  // rows that pass their print-scope test (PX: included rows)
    } cases[] = {
        {"ST", "C", 5, 0, 5}, {"ST", "P", 4, 0, 4}, {"BF", "", 5, 0, 5}, {"BF", "", 0, 0, 0},
        {"PX", "", 5, 0, 16}, {"PX", "", 5, 3, 13},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.code) + c.type + " " + std::to_string(c.players) + " players";
        RemoteRun remote;
        remote.SetReportDirectory(remote.Path("set/"));
        QDir().mkpath(remote.Path("set"));
        TestPool source(16);
        FillReportPool(source.pool());
        source.pool().Players.PlayerCount = c.players;
        // The player summary's layout (grid 11): its rows for games 49 to 63 and the tie breaker.
        auto& include = source.pool().Report.ColumnLayout[11].Include;
        // Include is indexed from zero, hence row - 1. Every row from 49 through kTieBreakerEntry
        // is switched on, then the first excludedSummaryRows of them are switched off again.
        for (int row = 49; row <= kTieBreakerEntry; ++row) include[static_cast<std::size_t>(row - 1)] = 1;
        for (int row = 49; row < 49 + c.excludedSummaryRows; ++row) include[static_cast<std::size_t>(row - 1)] = 0;
        remote.Load(source);
        // Set after loading so it overrides whatever the load set.
        remote.ctx.settings.ReportDefault = "3";  // print
        HtmlRowState& row = remote.reports->engine.Frame().Row;
        // Reset to its default so the row counter and flag count only this run.
        row = HtmlRowState{};
        remote.Run(c.code, c.type);
        // Paper runs must end with PaperMode at -1, status W, no box, no opened target, no paper
        // document and no file in the pool's folder.
        EXPECT_EQ(remote.ctx.report.PaperMode, -1) << what;
        EXPECT_EQ(remote.ctx.report.ReportStatus, "W") << what;
        EXPECT_TRUE(remote.ui.Boxes().isEmpty()) << what;
        EXPECT_TRUE(remote.ui.openedTargets.isEmpty()) << what;
        EXPECT_FALSE(remote.ctx.paper.HasDocument()) << what;
        EXPECT_EQ(FolderEntries(remote.PoolFolder("set")), QStringList()) << what;
        EXPECT_EQ(row.RowCount, 0) << what;
        // The flag starts at -1 after the reset and turns once per row, so an odd number of flips
        // leaves 0 and an even number leaves -1.
        EXPECT_EQ(row.OddRow, c.flips % 2 ? 0 : -1) << what;
    }
}

}  // namespace
}  // namespace kv::remote
