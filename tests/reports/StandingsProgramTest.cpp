/*
 * Runs the standings reports through the started program as the fixture provides it. Trigger fires
 * a menu action by object name, and drive maps a dialog name to a handler that presses its buttons
 * when that dialog opens. shown records which dialogs opened, and ui.openedTargets records what
 * was handed to the browser. SetUpPool points the report folder into the temporary folder, names
 * all 64 slots and decides the Final Four with players named "Player 1" onwards.
 * DisplayReportSelection decides whether the Report Selection window (PrintIt) opens before a
 * report runs.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include "FinalFourPool.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "output/ui/ReportPreview.h"
#include "platform/PaperDocument.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// The standings reports through the running program: the Reports menu, the Report Selection
// window and the pages they write.
class StandingsProgramTest : public test::ToolProgramFixture {
protected:
    void SetUpPool(int players) {
        Start();
        Pool& pool = Ctx().pool;
        pool.Setup.ReportFolder.Set(folder.Path("web"));
        for (int slot = 1; slot <= 64; ++slot)
            pool.Pairings.TeamNames[static_cast<std::size_t>(slot - 1)].Set(QString("Team %1").arg(slot));
        test::DecideFinalFour(pool, 0, players, "Player ");
    }
};

// Each standings item writes its own page, with every player, and hands it to the browser.
TEST_F(StandingsProgramTest, EachStandingsItemWritesItsPageForTheBrowser) {
    SetUpPool(3);
    // "N" runs the item straight away, with no Report Selection window.
    Ctx().settings.DisplayReportSelection = "N";
    const struct {
        const char* item;
        const char* page;
        const char* title;
    } cases[] = {
        {"MNU_Print_Current_Standings", "currentstandings.html", "Current Standings"},
        {"MNU_Print_Projected_Standings", "projectedstandings.html", "Projected Standings"},
        {"MNU_Print_Configurable_Standings", "configurablestandings.html", "Configurable Standings"},
    };
    for (const auto& c : cases) {
        // Cleared for each item so each case sees only its own page opened.
        ui.openedTargets.clear();
        Trigger(c.item);
        const QString page = folder.Path(QString("web/") + c.page);
        // The browser gets exactly one target, the page's fully encoded file URL.
        EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)}) << c.item;
        // The page is read back as CP1252 before it is searched.
        const QString html = FromCp1252(test::ReadAll(page));
        EXPECT_TRUE(html.contains(QString("<p class=\"title\">%1</p>").arg(c.title))) << c.item;
        // The "<" after the number means the name ends where a tag begins.
        for (int p = 1; p <= 3; ++p) EXPECT_TRUE(html.contains(QString("Player %1<").arg(p))) << c.item << " " << p;
        // Pages end with CRLF line endings, the last line included.
        EXPECT_TRUE(html.endsWith("</html>\r\n")) << c.item;
    }
}

// Current Standings on paper through Report Selection: Preview shows the pages in the main
// window, PDF writes a file that holds the same report.
TEST_F(StandingsProgramTest, CurrentStandingsThroughReportSelectionToThePreviewAndToAPdf) {
    SetUpPool(3);
    Ctx().settings.DisplayReportSelection = "Y";
    Ctx().pool.Report.FooterMode.Set("C");
    Ctx().pool.Report.FooterText.Set("Office pool 2002");
    // press replaces the PrintIt handler with one that checks the named button is enabled, clicks
    // it and returns the dialog's result. Each run below installs its own.
    const auto press = [this](const char* button) {
        drive["PrintIt"] = [button](QDialog* d) {
            auto* b = d->findChild<QPushButton*>(button);
            EXPECT_TRUE(b && b->isEnabled()) << button;
            if (b) QTest::mouseClick(b, Qt::LeftButton);
            return d->result();
        };
    };
    const QStringList expected = {"Current Standings", "Player 1", "Player 2", "Player 3", "Office pool 2002"};

    press("BUT_Preview");
    auto* preview = Main().findChild<ReportPreview*>("vp");
    ASSERT_TRUE(preview);
    // The preview is hidden before the run, so showing it afterwards is the run's doing.
    ASSERT_TRUE(preview->isHidden());
    Trigger("MNU_Print_Current_Standings");
    EXPECT_EQ(shown, QStringList{"PrintIt"});
    ASSERT_FALSE(preview->isHidden()) << ui.BoxTexts().join("|").toStdString();
    const PaperDocument& doc = Ctx().paper;
    // The text of page one must hold the title, every player and the footer text set above.
    ASSERT_GE(doc.Pages().size(), 1u);
    const QString pageText = doc.PageTexts(0).join('\n');
    for (const QString& word : expected) EXPECT_TRUE(pageText.contains(word)) << word.toStdString();
    // The label counts from page 1 out of the document's page count.
    EXPECT_EQ(preview->findChild<QLabel*>("PreviewPageNumber")->text(),
              QString("Page 1 of %1").arg(doc.Pages().size()));
    QTest::mouseClick(preview->findChild<QPushButton*>("BUT_Close"), Qt::LeftButton);
    EXPECT_TRUE(preview->isHidden());

    press("BUT_PDF");
    const QString pdf = folder.Path("standings.pdf");
    // The PDF run needs a save path, and QueuePath answers with this one.
    ui.QueuePath(pdf);
    ui.openedTargets.clear();
    Trigger("MNU_Print_Current_Standings");
    EXPECT_TRUE(preview->isHidden()) << "a PDF run shows no preview";
    ASSERT_TRUE(QFile::exists(pdf)) << ui.BoxTexts().join("|").toStdString();
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(pdf).toString(QUrl::FullyEncoded)});
    ASSERT_FALSE(QStandardPaths::findExecutable("pdfinfo").isEmpty())
        << "poppler-utils is not installed: make test-deps installs it";
    const QString info = test::RunTool("pdfinfo", {pdf});
    // The PDF has as many pages as the paper document; \b keeps a count such as 2 from matching
    // 21.
    EXPECT_TRUE(info.contains(QRegularExpression(QString("Pages:\\s+%1\\b").arg(doc.Pages().size()))))
        << info.toStdString();
    // pdftotext extracts the file's text, and each expected word must be in it.
    const QString text = test::RunTool("pdftotext", {"-layout", pdf, "-"});
    for (const QString& word : expected) EXPECT_TRUE(text.contains(word)) << word.toStdString();
}

// The Standings window's Print runs the report of the kind the window shows.
TEST_F(StandingsProgramTest, StandingsWindowPrintWritesTheReport) {
    SetUpPool(2);
    Ctx().settings.DisplayReportSelection = "N";
    Ctx().settings.StandingsCalculationStatus = "N";
    const struct {
        const char* item;
        const char* page;
    } cases[] = {
        {"MNU_Calculate_Standings", "currentstandings.html"},
        {"MNU_Calculate_Projected_Standings", "projectedstandings.html"},
    };
    for (const auto& c : cases) {
        // Reinstalled on each pass, the handler clicks the Standings window's Print_Standings
        // button, which must be enabled.
        drive["Standings"] = [](QDialog* d) {
            auto* print = d->findChild<QPushButton*>("Print_Standings");
            EXPECT_TRUE(print && print->isEnabled());
            if (print) QTest::mouseClick(print, Qt::LeftButton);
            return d->result();
        };
        ui.openedTargets.clear();
        Trigger(c.item);
        const QString page = folder.Path(QString("web/") + c.page);
        EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)}) << c.item;
        const QString html = FromCp1252(test::ReadAll(page));
        for (int p = 1; p <= 2; ++p) EXPECT_TRUE(html.contains(QString("Player %1<").arg(p))) << c.item << " " << p;
    }
    // After both runs the mouse pointer is back to the default.
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

TEST_F(StandingsProgramTest, CurrentStandingsThroughTheSelectionWindowToTheBrowser) {
    SetUpPool(3);
    Ctx().settings.DisplayReportSelection = "Y";
    Ctx().settings.WebDisplay = "0";
    // The handler clicks BUT_Web, so the report goes to the browser from the selection window.
    drive["PrintIt"] = [&](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_Print_Current_Standings");
    // The selection window opens exactly once for one run.
    EXPECT_EQ(shown.count("PrintIt"), 1);
    const QString page = folder.Path("web/currentstandings.html");
    EXPECT_EQ(ui.openedTargets, QStringList{QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded)});
    const QString html = FromCp1252(test::ReadAll(page));
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(html.contains(QString("Player %1<").arg(p))) << p;
    EXPECT_TRUE(html.endsWith("</html>\r\n"));
}

TEST_F(StandingsProgramTest, TournamentScenariosLeaveTheResultsAlone) {
    SetUpPool(4);
    Ctx().settings.DisplayReportSelection = "N";
    // A snapshot of the results, which the scenario pages must leave byte for byte as they were.
    const QByteArray before = Ctx().pool.Pairings.ToBytes();
    Trigger("MNU_Print_Tournament_Scenarios");
    EXPECT_EQ(Ctx().pool.Pairings.ToBytes(), before);
    // Eight scenarios, one page each.
    EXPECT_TRUE(QFileInfo::exists(folder.Path("web/tournamentscenarios.html")));
    // The first scenario page has no number; the rest are numbered up to 8.
    EXPECT_TRUE(QFileInfo::exists(folder.Path("web/tournamentscenarios8.html")));
    EXPECT_FALSE(QFileInfo::exists(folder.Path("web/tournamentscenarios9.html")));
}

}  // namespace
}  // namespace kv
