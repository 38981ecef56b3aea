/*
 * Tests how ReportEngine runs a report from the user's preferences through to its hand-off. The
 * fixture builds a 64-team pool with three players and registers a "PL" writer that writes either
 * one HTML page or one paper line, depending on the run's PaperMode. Each test sets preferences
 * and engine hooks, calls RunReport or CreateReport, and then reads what the fake interface
 * recorded: opened targets, message boxes, status and working texts, started programs and queued
 * dialog answers. Several tests also check what the run must put back afterwards, such as game
 * results, the previewed document and the page setup.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/PoolFile.h"
#include "output/ReportSelection.h"
#include "platform/PaperDocument.h"
#include "reports/ReportEngine.h"
#include "scoring/ScoringContext.h"

namespace kv {
namespace {

using test::FakeUserInterface;
using test::TempFolder;

// Expected targets are built the same way for every local file, percent-encoded, so a path with
// spaces compares equal to what was opened.
QString FileUrl(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// A 64-team pool with three players whose four regional finals are decided (teams 1, 17, 33
// and 49); `semifinals` of them decided as well (team 1, then team 33).
void MakeScenarioPool(Pool& pool, int semifinals) {
    // This is a reference, so WinThrough changes the pool's own results rather than a copy.
    auto& results = pool.Pairings.GameResults;
    // Slots are numbered from 1 but TeamNames is indexed from 0, hence slot - 1.
    for (int slot = 1; slot <= 64; ++slot)
        pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
    // These are the four regional finals named above: each slot is carried through game 60.
    for (int slot : {1, 17, 33, 49}) test::WinThrough(results, slot, 60);
    if (semifinals >= 1) test::WinThrough(results, 1, kSemifinal1);
    if (semifinals >= 2) test::WinThrough(results, 33, kSemifinal2);
    // This is a value copy of the results with the regions and semifinals decided, so every
    // player's picks start from the same real results and later picks never touch the pool's
    // results.
    const auto open = results;
    // The three players pick different champions (1, 17 and 33), and nobody picks 49, so scenarios
    // separate their finishes.
    for (const auto& [id, champion] : {std::pair{"Ann", 1}, std::pair{"Bob", 17}, std::pair{"cy", 33}}) {
        PlayerTable& t = pool.Players;
        // If this fails, it returns from MakeScenarioPool only, and the caller goes on with fewer
        // players.
        ASSERT_TRUE(t.AddPlayerRow());
        // After AddPlayerRow, the new row is the one at index PlayerCount.
        t.PlayerID[t.PlayerCount].Set(id);
        t.Picks[t.PlayerCount] = open;
        test::WinThrough(t.Picks[t.PlayerCount], champion, kFinalGame);
    }
}

// Members are built in declaration order: ctx needs ui, engine needs ctx and scoring, and run
// binds to ctx.report, so moving a field above the one it uses would hand it an unbuilt object.
class ReportEngineTest : public ::testing::Test {
protected:
    FakeUserInterface ui;
    AppContext ctx{ui};
    ScoringContext scoring;
    ReportEngine engine{ctx, scoring};
    TempFolder folder;
    ReportRun& run = ctx.report;
    // Counts calls to Write, including those that return without writing anything; tests reset it
    // before each case.
    int writes = 0;
    // What the test writer does besides writing its page.
    std::function<void(ReportEngine&)> duringWrite;

    // The pool is created first, and its report folder and contents are set afterwards.
    void SetUp() override {
        NewPool(ctx);
        ctx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        // "N" keeps the Report Selection window out of the run, so the preferences alone decide
        // the output.
        ctx.settings.DisplayReportSelection = "N";
        MakeScenarioPool(ctx.pool, 2);
        engine.RegisterWriter("PL", [this](ReportEngine& e) { Write(e); });
        run.ReportCode = "PL";
    }

    // The test's Player Listing: one HTML page, or one line on the paper document.
    void Write(ReportEngine& e) {
        // This is counted before any early return, so a cancelled or failed write still shows up
        // in the count.
        ++writes;
        // The hook runs before the status check, so it can cancel the run or mark it failed and
        // make this write produce nothing.
        if (duringWrite) duringWrite(e);
        // Only status "N" continues; a hook that sets "Y" or aborts leaves no page.
        if (e.Run().ReportStatus != "N") return;
        // PaperMode -1 sends the report to the paper document instead of HTML.
        if (e.Run().PaperMode == -1) {
            e.Context().paper.PrintText("Player Listing on paper");
            return;
        }
        // Each file step returns on failure, leaving later steps undone.
        if (!e.Files().InitReportFile("playerlisting")) return;
        e.Run().PageNumber = ReportRun::kSingleFilePage;
        e.Run().CurrentPageFile = "playerlisting.html";
        if (!e.Files().OpenHtmlFile(e.Run().CurrentPageFile)) return;
        e.Files().WriteLine("<html>Player Listing</html>");
        e.Files().CloseHtmlFile();
    }

    // A document the preview showed before the run.
    void PreviewedDocument() {
        // A complete document is built here, so cancel and failure tests can check that it
        // survives the run untouched.
        ctx.paper.StartDoc();
        ctx.paper.PrintText("the previewed report");
        ctx.paper.EndDoc();
    }
    QStringList DocumentTexts() const {
        QStringList texts;
        // Collects the texts of every page, in page order.
        for (int p = 0; p < ctx.paper.PageCount(); ++p) texts << ctx.paper.PageTexts(p);
        return texts;
    }
    // This is where Write puts its page; it is used for the browser and folder hand-offs and for
    // the status text.
    QString Page1() const { return folder.Path("web/playerlisting.html"); }
};

// "Report Default" x "Web Display" x "Attach Type" without the Report Selection window.
TEST_F(ReportEngineTest, TheReportDefaultChoosesTheMediumAndItsHandOff) {
    // Each case is one combination of preferences and the output choice, paper mode and hand-off
    // it should lead to.
    struct Case {
        const char* reportDefault;
        const char* webDisplay;
        const char* attachType;
        bool exportAndMail;  // the export and mail sides are part of the program
        int outputChoice;
        int paperMode;
        const char* handOff;
    };
    // Worked rows: "200" with export and mail gives choice 3 on paper (mail with attachment), and
    // the same row without them falls back to 1 (browser); "110" without export falls back to 4
    // (folder); an unknown default "9" gives 1.
    const Case cases[] = {
        {"0", "0", "0", true, 1, 0, "browser"},
        {"0", "1", "0", true, 4, 0, "folder"},
        {"9", "0", "0", true, 1, 0, "browser"},
        {"1", "0", "0", true, 2, -1, "editor"},
        {"1", "1", "0", false, 4, 0, "folder"},
        {"2", "0", "0", true, 3, 0, "mail"},
        {"2", "0", "1", true, 3, -1, "mail"},
        {"2", "0", "1", false, 1, 0, "browser"},
        {"3", "0", "0", true, 5, -1, "printer"},
        {"4", "1", "0", true, 6, -1, "preview"},
        {"5", "0", "1", true, 7, -1, "pdf"},
    };
    // Each case builds its own interface, context and engine, so nothing carries over between
    // cases; the fixture's own engine is not used here.
    for (const Case& c : cases) {
        // The trace reads like "200+", where + means the export and mail hooks are installed.
        SCOPED_TRACE(std::string(c.reportDefault) + c.webDisplay + c.attachType + (c.exportAndMail ? "+" : "-"));
        FakeUserInterface caseUi;
        AppContext caseCtx(caseUi);
        NewPool(caseCtx);
        MakeScenarioPool(caseCtx.pool, 0);
        caseCtx.pool.Setup.ReportFolder.Set(folder.Path("web"));
        caseCtx.settings.DisplayReportSelection = "N";
        caseCtx.settings.ReportDefault = c.reportDefault;
        caseCtx.settings.WebDisplay = c.webDisplay;
        caseCtx.settings.AttachType = c.attachType;
        caseCtx.settings.DisplayPrinterSetup = "Y";
        ScoringContext caseScoring;
        ReportEngine e(caseCtx, caseScoring);
        e.RegisterWriter("PL", [this](ReportEngine& en) { Write(en); });
        QStringList handOffs;
        const QString exportFile = folder.Path("export.txt");
        // Without these hooks, the export and mail outputs cannot run, which is what the fallback
        // rows check.
        if (c.exportAndMail) {
            e.hooks.exportReport = [&](const QString& code) {
                EXPECT_EQ(code, "PL");
                // The export sets OutputFilePath and writes a real file, so the editor hand-off
                // has an existing target.
                caseCtx.report.OutputFilePath = exportFile;
                test::WriteAll(exportFile, "rows");
            };
            e.hooks.closeExportFile = [&](bool ran) { EXPECT_TRUE(ran); };
            e.hooks.sendMail = [&](const QString& mode, const QString& argument) {
                EXPECT_EQ(mode, "REPORT");
                EXPECT_EQ(argument, "");
                handOffs << "mail";
            };
        }
        // The preview hand-off is recorded instead of shown.
        caseCtx.report.ShowPreview = [&] { handOffs << "preview"; };
        caseUi.printerOutputFile = folder.Path("printed.pdf");
        // The printer case gets one queued Ok answer, and the PDF case gets the path its chooser
        // will return.
        if (c.outputChoice == 5) caseUi.QueueAnswer(MsgOk);
        if (c.outputChoice == 7) caseUi.QueuePath(folder.Path("report.pdf"));
        // Removing any earlier print means the existence check below proves that this run printed.
        QFile::remove(caseUi.printerOutputFile);
        caseCtx.report.ReportCode = "PL";
        // The stale title and the hourglass pointer let the checks below prove that the run
        // replaced the title and restored the pointer.
        caseCtx.report.ReportTitle = "was";
        caseUi.SetMousePointer(PointerHourglass);
        e.RunReport();

        // Every case ends with status "W", the writer's title, landscape orientation, the default
        // pointer and no message boxes.
        EXPECT_EQ(caseCtx.report.OutputChoice, c.outputChoice);
        EXPECT_EQ(caseCtx.report.PaperMode, c.paperMode);
        EXPECT_EQ(caseCtx.report.ReportStatus, "W");
        EXPECT_EQ(caseCtx.report.ReportTitle, "Player Listing");
        EXPECT_EQ(caseCtx.report.ReportOrientation, "L");
        EXPECT_EQ(caseUi.MousePointer(), PointerDefault);
        EXPECT_TRUE(caseUi.Boxes().isEmpty()) << caseUi.BoxTexts().join("|").toStdString();
        const QString hand = c.handOff;
        if (hand == "browser") { EXPECT_EQ(caseUi.openedTargets, QStringList{FileUrl(Page1())}); }
        if (hand == "folder") { EXPECT_EQ(caseUi.openedTargets, QStringList{FileUrl(folder.Path("web"))}); }
        if (hand == "editor") { EXPECT_EQ(caseUi.openedTargets, QStringList{FileUrl(exportFile)}); }
        if (hand == "mail" || hand == "preview") { EXPECT_EQ(handOffs, QStringList{hand}); }
        if (hand == "printer") { EXPECT_TRUE(QFileInfo::exists(caseUi.printerOutputFile)); }
        if (hand == "pdf") {
            EXPECT_EQ(caseUi.openedTargets, QStringList{FileUrl(folder.Path("report.pdf"))});
            // The chooser proposes the report's name.
            EXPECT_EQ(QFileInfo(caseUi.lastChooserFolder).fileName(), "Player Listing.pdf");
        }
        // What went to a file says where on the status bar (the print too, printed to a file);
        // the preview and mail leave "Ready".
        const QMap<QString, QString> written{{"browser", Page1()},
                                             {"folder", Page1()},
                                             {"editor", exportFile},
                                             {"pdf", folder.Path("report.pdf")},
                                             {"printer", caseUi.printerOutputFile}};
        // This guards last(), which must not be called on an empty list.
        ASSERT_FALSE(caseUi.statusTexts.isEmpty());
        // The last status entry is the pair (1, text): "written to" with the file for file
        // outputs, and " Ready" otherwise.
        EXPECT_EQ(caseUi.statusTexts.last(),
                  qMakePair(1, written.contains(hand) ? " Player Listing written to " + written[hand] : " Ready"));
        if (c.paperMode == -1) {
            QStringList texts;
            for (int p = 0; p < caseCtx.paper.PageCount(); ++p) texts << caseCtx.paper.PageTexts(p);
            // An export lays its page out on a document that keeps none; the preview's stays empty.
            if (c.outputChoice == 2) {
                EXPECT_TRUE(texts.isEmpty());
                ASSERT_NE(e.ExportLayout(), nullptr);
                EXPECT_EQ(e.ExportLayout()->LaidOutPages(), 1);
                EXPECT_EQ(e.ExportLayout()->PageCount(), 0);
            } else {
                EXPECT_EQ(texts, QStringList{"Player Listing on paper"});
            }
        }
        // The first working text tells an export apart from every other output.
        EXPECT_EQ(caseUi.workingTexts.value(0), c.outputChoice == 2 ? "Exporting Report" : "Building Report");
    }
}

// With an export default, a Report Package run shows one box, falls back to HTML (choice 1) and
// calls the package hook once, with PaperMode 0.
TEST_F(ReportEngineTest, TheReportPackageIsNeverExported) {
    ctx.settings.ReportDefault = "1";
    engine.hooks.exportReport = [](const QString&) { ADD_FAILURE() << "exported"; };
    engine.hooks.sendMail = [](const QString&, const QString&) {};
    int built = 0;
    engine.hooks.generateReportPackage = [&](ReportEngine& e) {
        ++built;
        EXPECT_EQ(e.Run().PaperMode, 0);
        Write(e);
        e.Run().ReportStatus = "W";
    };
    // No writer is registered for "RP"; the package hook builds the output and sets status "W"
    // itself.
    run.ReportCode = "RP";
    run.PackageRun = "Y";
    engine.RunReport();
    EXPECT_EQ(ui.BoxTexts(), QStringList{"The report default of EXPORT is not allowed for the Report Package.\n\n"
                                         "The report will be sent to HTML instead."});
    EXPECT_EQ(run.OutputChoice, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(ui.workingTexts.value(0), "Building Report Package");
    EXPECT_EQ(run.ReportTitle, "Report Package");
}

// Every way of cancelling shows nothing but what its step says, and keeps the document the
// preview showed.
TEST_F(ReportEngineTest, CancelledRunsKeepThePreviewedDocument) {
    // This turns on the selection window with preview (4) as the default, so each cancel passes
    // through ReportSelection.
    ctx.settings.DisplayReportSelection = "Y";
    ctx.settings.ReportDefault = "4";
    QString step;
    // Each step cancels somewhere different: "dialog" cancels the window, "pdf" presses PDF and
    // then cancels the chooser with an empty path, and "working" presses Preview and cancels
    // during the write.
    engine.hooks.showReportSelection = [&] {
        ReportSelection selection(ctx, run, {});
        selection.Load();
        if (step == "dialog")
            selection.Cancel();
        else
            selection.Output(step == "pdf" ? "BUT_PDF" : "BUT_Preview");
    };
    // Pressing Cancel on the working window takes effect at AbortCheck, so the one write that
    // started makes no page.
    duringWrite = [&](ReportEngine& e) {
        if (step == "working") {
            ui.PressWorkingCancel();
            e.AbortCheck();
        }
    };
    for (const char* s : {"dialog", "pdf", "working"}) {
        step = s;
        SCOPED_TRACE(step.toStdString());
        PreviewedDocument();
        writes = 0;
        // The choice is preset to 6 before every step, so each cancel starts from the same run
        // state.
        run.OutputChoice = 6;
        if (step == "pdf") ui.QueuePath("");
        engine.RunReport();
        EXPECT_EQ(DocumentTexts(), QStringList{"the previewed report"});
        EXPECT_TRUE(ctx.paper.HasDocument());
        EXPECT_TRUE(ui.Boxes().isEmpty()) << ui.BoxTexts().join("|").toStdString();
        EXPECT_EQ(writes, step == "working" ? 1 : 0);
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
        EXPECT_TRUE(ui.openedTargets.isEmpty());
    }
}

// The print dialog's paper and orientation are that print's: the report runs again for them,
// whatever its own orientation, and the page setup stays as it was.
TEST_F(ReportEngineTest, APaperChosenInThePrintDialogRunsTheReportAgainForThatPrint) {
    // The printer default, with the printer setup shown, opens the print dialog, which answers A4
    // portrait below.
    ctx.settings.ReportDefault = "3";
    ctx.settings.DisplayPrinterSetup = "Y";
    ctx.pool.Report.PageOrientationsMode.Set("R");  // the Player Listing's own is landscape
    ui.printerOutputFile = folder.Path("printed.pdf");
    ui.printPaperAnswer = QPageSize::A4;
    ui.printOrientationAnswer = 0;
    struct Case {
        const char* name;
        bool secondRunFails;
    } const cases[] = {{"laid out again", false}, {"the second run fails", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ui.printerOutputFile);
        ui.statusTexts.clear();
        writes = 0;
        duringWrite = [&](ReportEngine& e) {
            // writes == 2 is the rerun for the chosen paper, so only that pass fails.
            if (c.secondRunFails && writes == 2) {
                e.Context().iface.ShowMessage("The writer failed.");
                e.Run().ReportStatus = "Y";
            }
        };
        // Answers the single Ok prompt this printer run raises.
        ui.QueueAnswer(MsgOk);
        engine.RunReport();
        // Two writes are expected: one for the report and one laid out again on the chosen A4
        // portrait paper.
        EXPECT_EQ(writes, 2);
        EXPECT_EQ(ui.printDialogPageCounts.last(), 1);
        // The shared page setup keeps Letter and orientation 0, and the print's orientation is not
        // left in the run.
        EXPECT_EQ(ctx.paper.Setup().paper, QPageSize::Letter);
        EXPECT_EQ(ctx.paper.Orientation(), 0);
        EXPECT_TRUE(run.PrintOrientation.isEmpty());
        if (c.secondRunFails) {
            EXPECT_EQ(ui.BoxTexts(), QStringList({"The writer failed.", "The report was not printed."}));
            EXPECT_FALSE(QFileInfo::exists(ui.printerOutputFile));
            EXPECT_EQ(ui.statusTexts.last().second, " Ready");
            continue;
        }
        EXPECT_TRUE(ui.Boxes().isEmpty());
        const QString info = test::RunTool("pdfinfo", {ui.printerOutputFile});
        // 595 x 842 points is A4 portrait, so the file was printed on the dialog's paper.
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595 x 842 pts"))) << info.toStdString();
        ASSERT_EQ(ctx.paper.PageCount(), 1);
        EXPECT_EQ(ctx.paper.Pages()[0].orientation, 0);
        EXPECT_EQ(ctx.paper.Pages()[0].paperWidth, PaperSizeTwips(QPageSize::A4).width());
    }
}

TEST_F(ReportEngineTest, AFailingWriterIsReportedOnceAndHandsNothingOver) {
    // Preview is the default, so a failed write must not call the preview hook.
    ctx.settings.ReportDefault = "4";
    PreviewedDocument();
    bool previewed = false;
    run.ShowPreview = [&] { previewed = true; };
    duringWrite = [&](ReportEngine& e) {
        e.Context().iface.ShowMessage("An error occurred trying to print the player listing.");
        e.Run().ReportStatus = "Y";
    };
    engine.RunReport();
    // The writer's own message comes first, followed by a single closing box from the engine.
    EXPECT_EQ(ui.BoxTexts(),
              QStringList({"An error occurred trying to print the player listing.", "The report was not printed."}));
    EXPECT_FALSE(previewed);
    EXPECT_EQ(DocumentTexts(), QStringList{"the previewed report"});
    EXPECT_EQ(ui.statusTexts.last(), qMakePair(1, QString(" Ready")));
}

TEST_F(ReportEngineTest, AWriterThatThrowsEndsTheRunWithTheRunnersMessage) {
    // Any exception from a writer ends up in one critical box with the runner's text and the
    // exception's message.
    duringWrite = [](ReportEngine&) { throw std::runtime_error("disk on fire"); };
    engine.RunReport();
    EXPECT_EQ(ui.BoxTexts(),
              QStringList{"An error has occurred trying to print the report.\n\nError: 5/disk on fire"});
    EXPECT_EQ(ui.LastBox().icon, BoxIcon::Critical);
    EXPECT_TRUE(ui.openedTargets.isEmpty());
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(ReportEngineTest, CancelDuringTheStandingsCalculationRunsNoWriter) {
    engine.RegisterWriter("ST", [this](ReportEngine&) { ++writes; });
    run.ReportCode = "ST";
    run.StandingsType = "C";
    // Every event pump presses Cancel, so the standings calculation stops before any writer is
    // called.
    ui.onEventPump = [this] { ui.PressWorkingCancel(); };
    engine.RunReport();
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(ui.Boxes().isEmpty());
    EXPECT_EQ(run.ReportStatus, "Y");
    EXPECT_EQ(ui.statusTexts.last(), qMakePair(1, QString(" Ready")));
    // The second working text names the report being created.
    EXPECT_EQ(ui.workingTexts.value(1), "Creating file(s) for the Current Standings report");
}

TEST_F(ReportEngineTest, StandingsAreCalculatedForTheWriter) {
    engine.RegisterWriter("ST", [this](ReportEngine& e) {
        // One standings row per player: three, calculated as projected ('P') before the writer
        // runs.
        EXPECT_EQ(e.Scoring().Standings.StandingsRows.size(), 3u);
        EXPECT_EQ(e.Scoring().Standings.StandingsType, 'P');
        Write(e);
    });
    run.ReportCode = "ST";
    run.StandingsType = "P";
    engine.RunReport();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(run.ReportTitle, "Projected Standings");
    EXPECT_TRUE(ui.workingTexts.contains("Calculating Projected Standings"));
}

TEST_F(ReportEngineTest, TournamentScenariosWriteEveryScenarioAndPutTheResultsBack) {
    struct Case {
        int semifinals;
        int pages;
    };
    // The pages follow the undecided final-four games: with both semifinals decided only the final
    // is open, giving 2 scenarios; one open semifinal doubles that to 4; both open give 8.
    for (const Case c : {Case{2, 2}, Case{1, 4}, Case{0, 8}}) {
        SCOPED_TRACE(c.semifinals);
        Pool fresh;
        ctx.pool.Players = fresh.Players;
        ctx.pool.Pairings.GameResults = fresh.Pairings.GameResults;
        // Every game is reset to its undecided code before the scenario pool decides some of them
        // again.
        for (int g = 1; g <= 63; ++g) ctx.pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = UndecidedCode(g);
        MakeScenarioPool(ctx.pool, c.semifinals);
        const auto before = ctx.pool.Pairings.GameResults;
        QStringList pages;
        engine.RegisterWriter("F4", [&](ReportEngine& e) {
            // Each page records its scenario counter, the result of game 63 (index 62) during that
            // scenario, and the scenario's label.
            pages << QString::number(e.Run().ScenarioCounter) + ":" +
                         QString::number(e.Context().pool.Pairings.GameResults[62]) + ":" +
                         e.Scoring().Scenarios.ScenarioLabels[static_cast<std::size_t>(e.Run().ScenarioCounter)].Trimmed();
        });
        run.ReportCode = "F4";
        // A second run must write the same pages and leave the results as they were before the
        // run.
        for (int pass = 0; pass < 2; ++pass) {
            const QStringList last = pages;
            pages.clear();
            engine.RunReport();
            EXPECT_EQ(pages.size(), c.pages);
            if (pass == 1) { EXPECT_EQ(pages, last); }
            EXPECT_EQ(ctx.pool.Pairings.GameResults, before);
        }
        // Scenario 0 is labelled with the scoring's first label, and the second page belongs to
        // scenario 1.
        EXPECT_EQ(pages.value(0), "0:0:" + scoring.Scenarios.ScenarioLabels[0].Trimmed());
        EXPECT_EQ(pages.value(1).left(4), "1:1:");
    }
    // A writer failing on the second scenario: the real results come back too.
    const auto before = ctx.pool.Pairings.GameResults;
    // Failing on the second scenario checks that the real results are put back even when a run
    // stops partway.
    engine.RegisterWriter("F4", [&](ReportEngine& e) {
        if (e.Run().ScenarioCounter == 1) {
            e.Context().iface.ShowMessage("An error occurred trying to print the standings.");
            e.Run().ReportStatus = "Y";
        }
    });
    engine.RunReport();
    EXPECT_EQ(ctx.pool.Pairings.GameResults, before);
    EXPECT_EQ(ui.BoxTexts().mid(ui.BoxTexts().size() - 2),
              QStringList({"An error occurred trying to print the standings.", "The report was not printed."}));
}

TEST_F(ReportEngineTest, PlayerScenariosRecalculateOutsideAPackageOnly) {
    MakeScenarioPool(ctx.pool, 0);
    // Eight scenarios, marked as already done, are reused outside a package.
    scoring.Scenarios.ScenarioCount = 8;
    int seen = -1;
    engine.RegisterWriter("BF", [&](ReportEngine& e) { seen = e.Scoring().Scenarios.Results.Count(); });
    run.ReportCode = "BF";
    scoring.Scenarios.BestFinishDone = true;
    engine.CreateReport();
    // Outside a package, CreateReport fills one result per player before the writer runs.
    EXPECT_EQ(seen, ctx.pool.Players.PlayerCount);
    EXPECT_TRUE(scoring.Scenarios.BestFinishDone);

    // After the results are cleared, a package run must not recalculate them, so the writer sees
    // 0.
    scoring.Scenarios.Results.Reset(0);
    run.PackageRun = "Y";
    engine.CreateReport();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(run.ReportStatus, "W");
}

TEST_F(ReportEngineTest, TheExportFileGoesToTheTextEditorOfThePreferences) {
    // A name with a semicolon and spaces must reach the editor as one argument.
    const QString exportFile = folder.Path("rows; rm -rf ~.txt");
    ASSERT_TRUE(test::WriteAll(exportFile, "rows"));
    const QString editor = folder.Path("my editor");
    // A file that exists, to stand as the custom editor.
    ASSERT_TRUE(test::WriteAll(editor, "#!/bin/sh\n"));
    engine.hooks.exportReport = [&](const QString&) { run.OutputFilePath = exportFile; };
    engine.hooks.closeExportFile = [](bool) {};
    ctx.settings.ReportDefault = "1";
    struct Case {
        const char* type;
        QString custom;
        const char* warning;
        QString result;
    };
    // Type D opens the file through the interface; C with no editor warns once, or says nothing
    // when the warning is off; a missing editor gets a box; an existing one is started with the
    // file.
    const Case cases[] = {
        {"D", "", "Y", "open"},
        {"C", "", "Y", "warning"},
        {"C", "", "N", "nothing"},
        {"C", folder.Path("no such editor"), "Y", "missing"},
        {"C", editor, "Y", "started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.custom.toStdString() + c.type + c.warning);
        ui.openedTargets.clear();
        ui.startedPrograms.clear();
        ui.warningsShown.clear();
        ctx.settings.TextEditorType = c.type;
        ctx.settings.CustomTextEditor = c.custom;
        ctx.settings.NoTextEditorWarning = c.warning;
        engine.RunReport();
        EXPECT_EQ(ui.openedTargets, c.result == "open" ? QStringList{FileUrl(exportFile)} : QStringList());
        EXPECT_EQ(ui.warningsShown, c.result == "warning" ? QStringList{"NOTEXTEDIT"} : QStringList());
        if (c.result == "started") {
            ASSERT_EQ(ui.startedPrograms.size(), 1);
            EXPECT_EQ(ui.startedPrograms[0].first, editor);
            EXPECT_EQ(ui.startedPrograms[0].second, QStringList{exportFile});
        } else {
            EXPECT_TRUE(ui.startedPrograms.isEmpty());
        }
        if (c.result == "missing") {
            EXPECT_EQ(ui.LastBox().text, "The following file, specified in the preferences as your text editor, "
                                         "could not be found.\n\n" +
                                             c.custom);
        }
    }
}

TEST_F(ReportEngineTest, AnUploadedReportOpensItsWebAddressOnlyWhenItIsOne) {
    FtpSettingsFields& ftp = ctx.pool.Setup.FtpSettings;
    // The upload offer hook returns -1 for every run here.
    run.OfferFtpUpload = [] { return -1; };
    struct Case {
        const char* url;
        const char* launch;
        QStringList opened;
        bool refused;
    };
    // An https address with launch "Y" opens the address plus the page name; with "N" the local
    // page opens instead; a javascript address is refused with one box and the local page opens.
    const Case cases[] = {
        {"https://example.org/pool", "Y", {"https://example.org/pool/playerlisting.html"}, false},
        {"https://example.org/pool", "N", {FileUrl(Page1())}, false},
        {"javascript:alert(1)", "Y", {FileUrl(Page1())}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        ui.openedTargets.clear();
        ftp.RelatedUrl.Set(c.url);
        ftp.Launch.Set(c.launch);
        // Boxes are counted before the run, so each case checks only the box it added.
        const int boxes = static_cast<int>(ui.Boxes().size());
        engine.RunReport();
        EXPECT_EQ(ui.openedTargets, c.opened);
        EXPECT_EQ(ui.Boxes().size(), boxes + (c.refused ? 1 : 0));
        if (c.refused) { EXPECT_TRUE(ui.LastBox().text.contains("only http and https")); }
    }
}

// "1" maps to the export (2) even with web display on, while "0" with web display maps to the
// folder (4), and so does an unknown default with web display on.
TEST(OutputChoiceFromDefault, EveryPreference) {
    EXPECT_EQ(OutputChoiceFromDefault("0", "0"), 1);
    EXPECT_EQ(OutputChoiceFromDefault("0", "1"), 4);
    EXPECT_EQ(OutputChoiceFromDefault("1", "1"), 2);
    EXPECT_EQ(OutputChoiceFromDefault("2", "0"), 3);
    EXPECT_EQ(OutputChoiceFromDefault("3", "0"), 5);
    EXPECT_EQ(OutputChoiceFromDefault("4", "0"), 6);
    EXPECT_EQ(OutputChoiceFromDefault("5", "0"), 7);
    EXPECT_EQ(OutputChoiceFromDefault("x", "1"), 4);
}

}  // namespace
}  // namespace kv
