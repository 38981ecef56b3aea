/*
 * Tests ReportFiles, which writes a report's HTML pages into the report folder and the navigation
 * between them. InitReportFile prepares the folder for a base name, OpenHtmlFile, WriteLine and
 * CloseHtmlFile write one page, WritePageNavigation writes the page selector, and EndReportFiles
 * ends the run. Everything runs against one AppContext: its pool settings and its ReportRun steer
 * ReportFiles, and its fake user interface records each message box. The tests check folder
 * contents after reruns and shrinking reports, the jump script and page list, errors on bad names,
 * missing folders or a full disk, and the selectors a browser builds from the pages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PoolDefaults.h"
#include "reports/ReportFiles.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::ReadAll;
using test::TempFolder;

class ReportFilesTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    // Members initialize in declaration order, so ctx must stay above files, which binds to ctx
    // and ctx.report in its initializer.
    AppContext ctx{ui};
    ScoringContext scoring;
    TempFolder folder;
    ReportFiles files{ctx, ctx.report, scoring};
    // The same ReportRun that files holds, so the tests steer files by setting fields on run.
    ReportRun& run = ctx.report;

    void SetUp() override {
        // The temp folder exists, so InitReportFile can make "web" inside it. Only a missing
        // parent is refused, as AFolderWhoseParentIsMissingIsRefused shows.
        ctx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        ctx.pool.Report.HtmlExtension.Set(".html");
        // The expected "Left" aligned link selector in the tests below comes from these two
        // settings. DropDownSelectorMarksTheCurrentPage changes both.
        ctx.pool.Report.HyperlinkStyle = 0;
        ctx.pool.Report.HyperlinkLocation = 0;
        // With report code "PL", PageFileName gives "playerlisting" pages. PackageRun "N" keeps
        // ReportFolder at the configured folder rather than its reportpackage subfolder.
        run.ReportCode = "PL";
        run.PackageRun = "N";
        run.PlayersShown = "C";
    }

    // A Player Listing of `players` rows P01.. at `every` a page.
    void Listing(int players, int every) {
        // Range labels are taken from these IDs. For 45 players at 20 a page, the pages read P01 -
        // P20, P21 - P40 and P41 - P45.
        run.ReportPlayerRows.clear();
        for (int p = 1; p <= players; ++p) {
            ReportPlayerRow row;
            // The ID is padded to two digits with zeros, so p = 5 gives "P05".
            row.PlayerID.Set(QString("P%1").arg(p, 2, 10, QChar('0')));
            run.ReportPlayerRows.push_back(row);
        }
        run.ReportPlayerCount = players;
        run.PageBreakEvery = every;
    }

    // Writes the pages the way a writer does, each holding its selector only; pageNumbers as the
    // writer numbers them (10000 alone: one file).
    void WritePages(const QString& base, const std::vector<int>& pageNumbers) {
        // A failed ASSERT in a helper returns only from this helper, not from the test. The test
        // body then goes on to its own checks.
        ASSERT_TRUE(files.InitReportFile(base));
        for (int n : pageNumbers) {
            run.PageNumber = n;
            // The single-file page takes the bare base name plus the extension. Numbered pages
            // come from PageFileName, where page 1 has no number ("playerlisting.html") and page 2
            // is "playerlisting2.html".
            run.CurrentPageFile = n == ReportRun::kSingleFilePage ? base + files.Extension() : files.PageFileName(n);
            ASSERT_TRUE(files.OpenHtmlFile(run.CurrentPageFile));
            // NavigationWanted(true) is false for the single-file page, so a one-page report gets
            // no selector.
            if (files.NavigationWanted(true)) files.WritePageNavigation();
            ASSERT_TRUE(files.CloseHtmlFile());
        }
        ASSERT_TRUE(files.EndReportFiles(true));
    }

    QStringList FolderFiles(const QString& sub = "web") const {
        // Folders are listed as well as files, so a folder named like a page shows up in the
        // checks.
        return QDir(folder.Path(sub)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// A second run over the pages of the first writes the list file anew: the first run's list is
// no old page to remove at the second run's end.
TEST_F(ReportFilesTest, ARunAgainKeepsItsNewPageList) {
    Listing(45, 20);
    WritePages("playerlisting", {1, 2, 3});
    // The script and the page list from the first run are kept, to compare with the second run's.
    const QByteArray script = ReadAll(folder.Path("web/playerlistingjump.js"));
    const QByteArray index = ReadAll(folder.Path("web/playerlistingpages.html"));
    ASSERT_FALSE(script.isEmpty());
    ASSERT_FALSE(index.isEmpty());
    WritePages("playerlisting", {1, 2, 3});
    EXPECT_EQ(FolderFiles(), QStringList({"playerlisting.html", "playerlisting2.html", "playerlisting3.html",
                                          "playerlistingjump.js", "playerlistingpages.html"}));
    // The list files are still there and byte-equal after the rerun. Their end-of-run cleanup did
    // not take them for old pages.
    EXPECT_EQ(ReadAll(folder.Path("web/playerlistingjump.js")), script);
    EXPECT_EQ(ReadAll(folder.Path("web/playerlistingpages.html")), index);
}

TEST_F(ReportFilesTest, FortyFivePlayersAtTwentyAPageGiveThreePagesWithLinks) {
    Listing(45, 20);
    // The angle brackets check that the title is escaped in the page list: it comes out as
    // &lt;Listing&gt;.
    run.ReportTitle = "Player <Listing>";
    WritePages("playerlisting", {1, 2, 3});
    EXPECT_EQ(FolderFiles(), QStringList({"playerlisting.html", "playerlisting2.html", "playerlisting3.html",
                                          "playerlistingjump.js", "playerlistingpages.html"}));
    // ReportFilePath names the first page, which is the one without a number.
    EXPECT_EQ(run.ReportFilePath, folder.Path("web/playerlisting.html"));
    // Upload and mail take the pages and the script they load.
    EXPECT_EQ(run.UploadFileSpec, folder.Path("web/playerlisting*.html;playerlistingjump.js"));
    // Each page loads the one list and names its own page in it; without scripts it links to the
    // one page of every page.
    EXPECT_EQ(ReadAll(folder.Path("web/playerlisting2.html")),
              "<p align=\"Left\"><span class=\"links\">\r\n"
              "<script src=\"playerlistingjump.js\"></script>\r\n"
              "<script>writeJumpTo(2);</script>\r\n"
              "<noscript><a href=\"playerlistingpages.html\">Jump To: all pages</a></noscript>\r\n"
              "</span></p>\r\n");
    // The page list links each page, labelled with the first and last player ID on it.
    EXPECT_EQ(ReadAll(folder.Path("web/playerlistingpages.html")),
              "<html>\r\n<head>\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
              "<title>Player &lt;Listing&gt;</title>\r\n</head>\r\n<body>\r\n"
              "<p><span class=\"links\">Jump To:</span></p>\r\n<p>\r\n"
              "<a href=\"playerlisting.html\">P01 - P20</a><br>\r\n"
              "<a href=\"playerlisting2.html\">P21 - P40</a><br>\r\n"
              "<a href=\"playerlisting3.html\">P41 - P45</a><br>\r\n"
              "</p>\r\n</body>\r\n</html>\r\n");
    // A run that succeeds shows no message box.
    EXPECT_TRUE(ui.Boxes().isEmpty());
    const struct {
        const char* page;
        const char* selector;
    } pages[] = {
        {"playerlisting2.html",
         "<a href=\"playerlisting.html\">P01 - P20</a> &nbsp;|&nbsp; P21 - P40 &nbsp;|&nbsp; "
         "<a href=\"playerlisting3.html\">P41 - P45</a>"},
        {"playerlisting.html",
         "P01 - P20 &nbsp;|&nbsp; <a href=\"playerlisting2.html\">P21 - P40</a> &nbsp;|&nbsp; "
         "<a href=\"playerlisting3.html\">P41 - P45</a>"},
    };
    for (const auto& p : pages) {
        QString failure;
        // The page is loaded in a browser with a profile under the temp folder, so the script
        // runs. failure carries the reason when no DOM comes back.
        const QString dom = test::BrowserDom(folder.Path(QString("web/") + p.page), folder.Path("profile"), &failure);
        ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
        // In each selector the current page is plain text and every other page is a link.
        EXPECT_EQ(test::SelectorOf(dom), p.selector) << p.page;
    }
}

TEST_F(ReportFilesTest, DropDownSelectorMarksTheCurrentPage) {
    Listing(45, 20);
    ctx.pool.Report.HyperlinkStyle = 1;
    ctx.pool.Report.HyperlinkLocation = 4;
    // With these two settings, the call with true is refused. The call with false is accepted once
    // a page number is set.
    EXPECT_FALSE(files.NavigationWanted(true));
    run.PageNumber = 3;
    EXPECT_TRUE(files.NavigationWanted(false));
    ASSERT_TRUE(files.InitReportFile("playerlisting"));
    ASSERT_TRUE(files.OpenHtmlFile("playerlisting3.html"));
    files.WritePageNavigation();
    ASSERT_TRUE(files.CloseHtmlFile());
    // The drop-down script and a style block come before the selector, and the selector is
    // centred.
    EXPECT_EQ(ReadAll(folder.Path("web/playerlisting3.html")),
              "<script language=JavaScript>\r\n<!--\r\n\r\nfunction gotodropdownURL(){\r\n"
              "    var URL = document.dropdown.PageID.options[document.dropdown.PageID.selectedIndex].value;\r\n"
              "  if (URL != '') {\r\n    window.location.href = URL;\r\n     }\r\n   return;\r\n}\r\n\r\n"
              "// -->\r\n</script>\r\n\r\n<style type=text/css>\r\n<!--\r\nSELECT {FONT-SIZE: xx-small}\r\n-->\r\n"
              "</style>\r\n"
              "<p align=\"Center\"><span class=\"links\">\r\n"
              "<script src=\"playerlistingjump.js\"></script>\r\n"
              "<script>writeJumpTo(3);</script>\r\n"
              "<noscript><a href=\"playerlistingpages.html\">Jump To: all pages</a></noscript>\r\n"
              "</span></p>\r\n");
    QString failure;
    const QString dom = test::BrowserDom(folder.Path("web/playerlisting3.html"), folder.Path("profile"), &failure);
    ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
    // Only the option for page 3, the open page, is marked selected.
    EXPECT_EQ(test::SelectorOf(dom),
              "<option value=\"playerlisting.html\">P01 - P20</option> "
              "<option value=\"playerlisting2.html\">P21 - P40</option> "
              "<option selected=\"\" value=\"playerlisting3.html\">P41 - P45</option>");
}

// The list the pages load, or the page of every page, cannot be written: the run stops with the
// page file message.
TEST_F(ReportFilesTest, AListThatCannotBeWrittenFailsTheRun) {
    // Each round uses a fresh temp folder, so only one of the two list files is blocked at a time.
    for (const QString blocked : {"playerlistingjump.js", "playerlistingpages.html"}) {
        TempFolder other;
        ctx.pool.Setup.ReportFolder.Set(other.Path("web"));
        run.ReportStatus = "N";
        Listing(45, 20);
        ASSERT_TRUE(files.InitReportFile("playerlisting"));
        // A folder stands where the list file would go, so writing that file fails with the folder
        // error.
        ASSERT_TRUE(QDir(other.Path("web")).mkdir(blocked));
        run.PageNumber = 1;
        ASSERT_TRUE(files.OpenHtmlFile("playerlisting.html"));
        // The error shows up while page 1's navigation is written, before any page is closed.
        files.WritePageNavigation();
        // ReportStatus turns "Y" when the run fails.
        EXPECT_EQ(run.ReportStatus, "Y");
        EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred writing the HTML file at " +
                                                 other.Path("web/" + blocked) +
                                                 ".\n\nError: 75/Path/File access error: not a file but a folder"))
            << ui.LastBox().text.toStdString();
        // The failed run is ended before the next round reuses files.
        files.EndReportFiles(false);
    }
}

TEST_F(ReportFilesTest, NoSelectorOnOnePageReportsOrWithStyleNone) {
    // Five players at 20 a page fit on one page.
    Listing(5, 20);
    run.PageNumber = ReportRun::kSingleFilePage;
    // The single-file page never gets a selector. Style 4 then turns the selector off for both
    // placements.
    EXPECT_FALSE(files.NavigationWanted(true));
    run.PageNumber = 1;
    ctx.pool.Report.HyperlinkStyle = 4;
    EXPECT_FALSE(files.NavigationWanted(true));
    EXPECT_FALSE(files.NavigationWanted(false));
}

TEST_F(ReportFilesTest, AShrinkingReportLeavesNoStalePageAndTouchesNothingElse) {
    Listing(45, 20);
    WritePages("playerlisting", {1, 2, 3});
    // A folder named like a page 4 is left alone: it is still in the expected list at the end.
    QDir(folder.Path("web")).mkdir("playerlisting4.html");
    // The list page an earlier version wrote goes with the old pages.
    ASSERT_TRUE(test::WriteAll(folder.Path("web/playerlistingjump.html"), "old list"));
    // These names look like the report's pages but are not its base name, then digits, then the
    // ".html" extension. The run keeps every one of them.
    for (const char* other :
         {"playerlistingOLD.html", "playerlisting2.htm", "notes.txt", "playerlisting2.html.bak",
          "currentstandings.html", "xplayerlisting.html", "playerlistingjump.js.bak", "currentstandingsjump.js"})
        ASSERT_TRUE(test::WriteAll(folder.Path("web/") + other, "keep"));
    // The case differs from the report's page names, yet the file is removed: it is missing from
    // the final list.
    ASSERT_TRUE(test::WriteAll(folder.Path("web/PlayerListing5.HTML"), "old page"));
    Listing(5, 20);
    // The report now fits one page. Pages 2 and 3, the jump script, the page list, the older jump
    // page and PlayerListing5.HTML are all gone afterwards.
    WritePages("playerlisting", {ReportRun::kSingleFilePage});
    EXPECT_EQ(FolderFiles(),
              QStringList({"currentstandings.html", "currentstandingsjump.js", "notes.txt", "playerlisting.html",
                           "playerlisting2.htm", "playerlisting2.html.bak", "playerlisting4.html",
                           "playerlistingOLD.html", "playerlistingjump.js.bak", "xplayerlisting.html"}));
}

// A page that cannot be written whole (here on a full disk) leaves the page that was there, and a
// run that failed removes none of the report's old pages.
TEST_F(ReportFilesTest, OnAFullDiskTheOldPagesStayWhole) {
    test::SmallDisk disk(64);
    // The test is skipped where no small file system can be made.
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    ctx.pool.Setup.ReportFolder.Set(disk.Path("web"));
    Listing(45, 20);
    WritePages("playerlisting", {1, 2, 3});
    // The pages and the page list file they load.
    const QStringList pages{"playerlisting.html", "playerlisting2.html", "playerlisting3.html", "playerlistingjump.js",
                            "playerlistingpages.html"};
    QList<QByteArray> before;
    for (const QString& page : pages) before << ReadAll(disk.Path("web/" + page));
    ASSERT_FALSE(before.front().isEmpty());
    // The disk is filled after the first run, so the next page cannot fit.
    ASSERT_TRUE(disk.Fill());

    Listing(5, 20);
    ASSERT_TRUE(files.InitReportFile("playerlisting"));
    run.PageNumber = ReportRun::kSingleFilePage;
    ASSERT_TRUE(files.OpenHtmlFile("playerlisting.html"));
    // 1000 lines of 100 characters each.
    for (int line = 0; line < 1000; ++line) files.WriteLine(QString(100, 'x'));  // more than the disk holds
    // CloseHtmlFile reports the failed write.
    EXPECT_FALSE(files.CloseHtmlFile());
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred writing the HTML file at " +
                                             disk.Path("web/playerlisting.html") + ".\n\nError: 61/Disk full"))
        << ui.LastBox().text.toStdString();
    // EndReportFiles(false) still returns true. The five files from the first run remain, byte for
    // byte.
    EXPECT_TRUE(files.EndReportFiles(false));
    EXPECT_EQ(test::FolderEntries(disk.Path("web")), pages);
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(ReadAll(disk.Path("web/" + pages[i])), before[i]) << pages[i].toStdString();
}

// A page left open by a writer that failed part way is dropped: the page that was there stays.
TEST_F(ReportFilesTest, APageLeftOpenIsDroppedNotWritten) {
    Listing(5, 20);
    WritePages("playerlisting", {ReportRun::kSingleFilePage});
    const QByteArray before = ReadAll(folder.Path("web/playerlisting.html"));
    ASSERT_TRUE(files.InitReportFile("playerlisting"));
    ASSERT_TRUE(files.OpenHtmlFile("playerlisting.html"));
    files.WriteLine("half a page");
    // A second page is opened while the first is still open.
    ASSERT_TRUE(files.OpenHtmlFile("playerlisting2.html"));  // the writer went on without closing
    files.WriteLine("the next page");
    // Ending the failed run drops both open pages.
    EXPECT_TRUE(files.EndReportFiles(false));
    EXPECT_FALSE(files.IsPageOpen());
    // No playerlisting2.html appears, and the earlier page keeps its bytes.
    EXPECT_EQ(FolderFiles(), QStringList{"playerlisting.html"});
    EXPECT_EQ(ReadAll(folder.Path("web/playerlisting.html")), before);
}

TEST_F(ReportFilesTest, HostileExtensionsAndPageNamesTouchNothingOutsideTheFolder) {
    ASSERT_TRUE(QDir().mkpath(folder.Path("web")));
    ASSERT_TRUE(test::WriteAll(folder.Path("victim.html"), "keep"));
    // Each of these extensions is refused by InitReportFile with error 52. They include a path, a
    // space, no leading dot, a lone dot, a slash and the empty extension.
    for (const char* extension : {"/../../victim.html", ".h l", ".h-tm", "html", ".", ".h/t", ""}) {
        ctx.pool.Report.HtmlExtension.Set(extension);
        run.ReportStatus = "N";
        EXPECT_FALSE(files.InitReportFile("playerlisting")) << extension;
        EXPECT_EQ(run.ReportStatus, "Y");
        EXPECT_EQ(ui.LastBox().text, "An error occurred initializing the directory at " + folder.Path("web") +
                                         ".\n\nError: 52/Bad file name or number\n\nCheck the Destination Folder "
                                         "specified in the Reports section of the Tournament Options.");
    }
    ctx.pool.Report.HtmlExtension.Set(".htm");
    run.ReportStatus = "N";
    ASSERT_TRUE(files.InitReportFile("playerlisting"));
    // Page names with a folder part, "..", or nothing at all are refused when the page is opened.
    for (const char* name : {"../victim.html", "sub/page.html", "..", ""}) {
        EXPECT_FALSE(files.OpenHtmlFile(name)) << name;
        EXPECT_TRUE(ui.LastBox().text.startsWith("An error occurred opening the HTML file at "));
    }
    EXPECT_EQ(ReadAll(folder.Path("victim.html")), "keep");
    // Nothing was written into the report folder.
    EXPECT_EQ(FolderFiles(), QStringList());
}

TEST_F(ReportFilesTest, AFolderWhoseParentIsMissingIsRefused) {
    ctx.pool.Setup.ReportFolder.Set(folder.Path("missing/web"));
    EXPECT_FALSE(files.InitReportFile("playerlisting"));
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_EQ(ui.LastBox().text, "An error occurred initializing the directory at " + folder.Path("missing/web") +
                                     ".\n\nError: 76/Path not found\n\nCheck the Destination Folder specified in the "
                                     "Reports section of the Tournament Options.");
    // The missing parent is not made by the refused run.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("missing")));
}

// A new pool's report folder lies in the user's documents folder, which is made with it when the
// account has none yet (any other missing parent is refused, above).
TEST_F(ReportFilesTest, TheDefaultFolderIsMadeWithAMissingDocumentsFolder) {
    test::TempFolder home;
    // HOME is saved and restored so later tests see the real home. The checks up to the restore
    // are EXPECTs, so the restore always runs.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.Path().toUtf8());
    // The default folder for "Office Pool" lies under Documents in the temporary home, which has
    // no Documents folder yet.
    ctx.pool.Setup.ReportFolder.Set(DefaultReportFolder("Office Pool"));
    EXPECT_TRUE(files.InitReportFile("playerlisting"));
    qputenv("HOME", savedHome);
    EXPECT_TRUE(QFileInfo(home.Path("Documents/Office Pool")).isDir());
    EXPECT_EQ(run.ReportFilePath, home.Path("Documents/Office Pool/playerlisting.html"));
    EXPECT_TRUE(ui.Boxes().isEmpty());
}

TEST_F(ReportFilesTest, FoldersFromOtherSystemsAndRelativeOnesStayUnderTheProgramFolder) {
    // Backslashes become slashes, and a relative folder is placed under the program folder. An
    // empty setting gives the program folder itself.
    ctx.pool.Setup.ReportFolder.Set("reports\\My Pool");
    EXPECT_EQ(files.ReportFolder(), DefaultProgramFolder() + "/reports/My Pool");
    ctx.pool.Setup.ReportFolder.Set("");
    EXPECT_EQ(files.ReportFolder(), DefaultProgramFolder());
    // A new pool's folder takes the tournament name as one folder name.
    Pool pool;
    pool.Setup.TourneyName.Set("../../etc/x");
    SetPoolDefaults(pool, PoolDefaultsKind::FU, folder.Path("program"), ctx.colorTables);
    // The name with path parts becomes one folder name with no separator. A name of ".." alone
    // falls back to "Tournament".
    EXPECT_EQ(pool.Setup.ReportFolder.Trimmed(), folder.Path("program") + "/_._etc_x");
    pool.Setup.TourneyName.Set("..");
    SetPoolDefaults(pool, PoolDefaultsKind::FU, folder.Path("program"), ctx.colorTables);
    EXPECT_EQ(pool.Setup.ReportFolder.Trimmed(), folder.Path("program") + "/Tournament");
}

TEST_F(ReportFilesTest, ThePackageFolderIsClearedOfEveryReportsPagesButTheEntryPage) {
    run.PackageRun = "Y";
    // SiteRun 0 gives the reportpackage subfolder, and -1 gives website, as checked at the end.
    run.SiteRun = 0;
    EXPECT_EQ(files.ReportFolder(), folder.Path("web/reportpackage"));
    ASSERT_TRUE(QDir().mkpath(folder.Path("web/reportpackage")));
    for (const char* page : {"playerlisting.html", "currentstandings3.html", "tournamentnews.html",
                             "tournamententry.html", "index.html", "reportpackage.html", "extra.txt",
                             "playerlistingjump.js", "playerpickspages.html", "currentstandingsjump.html"})
        ASSERT_TRUE(test::WriteAll(folder.Path("web/reportpackage/") + page, "x"));
    // The package run passes an empty base name.
    ASSERT_TRUE(files.InitReportFile(""));
    EXPECT_EQ(FolderFiles("web/reportpackage").size(), 10);  // until the package has been written
    ASSERT_TRUE(files.EndReportFiles(true));
    // Only extra.txt, index.html and tournamententry.html remain. Every other report's pages and
    // list files are removed, jump files and pages lists included.
    EXPECT_EQ(FolderFiles("web/reportpackage"), QStringList({"extra.txt", "index.html", "tournamententry.html"}));
    EXPECT_EQ(run.UploadFileSpec, folder.Path("web/reportpackage/*.html;*jump.js"));
    run.SiteRun = -1;
    EXPECT_EQ(files.ReportFolder(), folder.Path("web/website"));
}

TEST_F(ReportFilesTest, PageNamesAndRangeLabelsByReport) {
    EXPECT_EQ(files.PageFileName(1), "playerlisting.html");
    EXPECT_EQ(files.PageFileName(12), "playerlisting12.html");
    run.ReportCode = "ST";
    for (const auto& [type, name] :
         {std::pair{"C", "currentstandings2.html"}, std::pair{"P", "projectedstandings2.html"},
          std::pair{"A", "configurablestandings2.html"}}) {
        run.StandingsType = type;
        EXPECT_EQ(files.PageFileName(2), name);
    }
    run.ReportCode = "TH";
    // Report code "TH" has no page names.
    EXPECT_EQ(files.PageFileName(1), "");

    // Configurable standings sorted first by pick percentage: whole percentages.
    run.ReportCode = "ST";
    run.StandingsType = "A";
    // Three rows at two a page: page 1 holds rows 0 and 1, page 2 holds row 2.
    run.PageBreakEvery = 2;
    run.ReportPlayerCount = 3;
    scoring.Standings.StandingsRows.resize(3);
    const float percents[] = {0.456f, 0.5f, 1.0f};
    for (int r = 0; r < 3; ++r) {
        scoring.Standings.StandingsRows[static_cast<std::size_t>(r)].PickPercentage = percents[r];
        scoring.Standings.StandingsRows[static_cast<std::size_t>(r)].TotalPoints = 100 - r;
        scoring.Standings.StandingsRows[static_cast<std::size_t>(r)].Place = " " + QByteArray::number(r + 1) + "    ";
    }
    ctx.pool.Report.SortFields[0].Set("5");
    // Sort field "5" labels by pick percentage rounded to a whole percent. The page 1 FROM is row
    // 0, where 0.456 gives "46%"; its TO is row 1, giving "50%".
    EXPECT_EQ(files.PageRangeLabel("FROM", 1), "46%");
    EXPECT_EQ(files.PageRangeLabel("TO", 1), "50%");
    EXPECT_EQ(files.PageRangeLabel("TO", 2), "100%");
    ctx.pool.Report.SortFields[0].Set("2");
    // Sort field "2" labels by total points: row 2 has 100 - 2 = 98, padded to six characters.
    EXPECT_EQ(files.PageRangeLabel("FROM", 2), "    98");
    ctx.pool.Report.SortFields[0].Set("0");
    // Sort field "0" labels by place, as stored: " 3    " for row 2.
    EXPECT_EQ(files.PageRangeLabel("FROM", 2), " 3    ");
    run.StandingsType = "C";
    // Current standings label by place whatever the sort field: row 1 gives " 2    ".
    EXPECT_EQ(files.PageRangeLabel("TO", 1), " 2    ");

    run.ReportCode = "F4";
    scoring.Scenarios.ScenarioLabels[1].Set("Team A over Team B");
    // For "F4", page 2's FROM label is ScenarioLabels[1], and its TO label is empty.
    EXPECT_EQ(files.PageRangeLabel("FROM", 2), "Team A over Team B");
    EXPECT_EQ(files.PageRangeLabel("TO", 2), "");
}

TEST_F(ReportFilesTest, PlayerPicksListTheChosenPlayersByName) {
    run.ReportCode = "PP";
    run.ReportPlayerRows.clear();
    run.ReportPlayerOrder.clear();
    // Rows in print order; players 2 and 3 are printed, on pages 1 and 2.
    for (const auto& [id, player] : {std::pair{"Ann", 3}, std::pair{"Bob", 1}, std::pair{"Cy", 2}}) {
        ReportPlayerRow row;
        row.PlayerID.Set(id);
        run.ReportPlayerRows.push_back(row);
        run.ReportPlayerOrder.push_back(player);
    }
    run.ReportPlayerCount = 3;
    // The flags and the page map are indexed by player number. Players 2 and 3 are printed, player
    // 3 on page 1 and player 2 on page 2.
    run.PrintPlayerFlags = {'N', 'N', 'Y', 'Y'};
    run.PlayerPickPage = {0, 0, 2, 1};
    // The current pick page, 2, is the number the script is given.
    run.CurrentPickPage = 2;
    // Catches the navigation bytes in memory instead of a page file.
    struct Sink : PageSink {
        QByteArray bytes;
        void Write(QByteArrayView b) override { bytes += b.toByteArray(); }
    };
    ASSERT_TRUE(files.InitReportFile("playerpicks"));
    Sink links;
    files.WritePageNavigation(links);
    EXPECT_EQ(links.bytes,
              "<p align=\"Left\"><span class=\"links\">\r\n"
              "<script src=\"playerpicksjump.js\"></script>\r\n"
              "<script>writeJumpTo(2);</script>\r\n"
              "<noscript><a href=\"playerpickspages.html\">Jump To: all pages</a></noscript>\r\n"
              "</span></p>\r\n");
    // Styles 2 and 3 write no navigation.
    for (int style : {2, 3}) {
        ctx.pool.Report.HyperlinkStyle = static_cast<int16_t>(style);
        Sink none;
        files.WritePageNavigation(none);
        EXPECT_TRUE(none.bytes.isEmpty()) << style;
    }
    ASSERT_TRUE(test::WriteAll(folder.Path("web/playerpicks2.html"), links.bytes));
    QString failure;
    const QString dom = test::BrowserDom(folder.Path("web/playerpicks2.html"), folder.Path("profile"), &failure);
    ASSERT_FALSE(dom.isEmpty()) << failure.toStdString();
    // Ann (player 3, page 1) links to the first page. Cy (player 2) is the current page as plain
    // text, and Bob, not printed, is absent.
    EXPECT_EQ(test::SelectorOf(dom), "<a href=\"playerpicks.html\">Ann</a> &nbsp;|&nbsp; Cy");
}

}  // namespace
}  // namespace kv
