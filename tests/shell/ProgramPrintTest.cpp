/*
 * Tests printing from the running program, started on a saved two-player pool with stored
 * preferences that skip report selection and show printer setup. They check three things: a chosen
 * page setup survives a restart and sets the printed paper; the printer's default paper is used
 * until a valid paper is stored; a paper picked in the print dialog reaches the printed PDF
 * without changing the page setup. WritePool writes the pool once, and every later start reopens
 * that same file.
 */
#include <gtest/gtest.h>

#include "PlayersTestSupport.h"
#include "PrivatePrintSystem.h"
#include "ToolProgramFixture.h"
#include "core/PoolFile.h"

namespace kv {
namespace {

using test::PdfFacts;
using test::ReadPdfFacts;

// The running program printing its reports through a print system of the test's own, whose
// printer's paper is A4; Reports > Player Listing goes straight to the printer.
class ProgramPrintTest : public test::ToolProgramFixture {
protected:
    QString WritePool() {
        test::FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        test::SetUpPlayersPool(ctx.pool, 64, {"ann", "bob"});
        ctx.pool.Setup.TourneyName.Set("Office Pool");
        ctx.pool.Setup.ReportFolder.Set(folder.Path("reports"));
        ctx.pool.PoolPath = folder.Path("office.kv");
        EXPECT_TRUE(SavePoolFile(ctx));
        return ctx.pool.PoolPath;
    }
    void StartOnPool() {
        StoreSetting("Display Report Selection", "N");
        StoreSetting("Report Default", "3");
        StoreSetting("Display Printer Setup", "Y");
        // The pool is written on the first start only; Restart and later starts reopen the saved
        // path.
        Start(pool_.isEmpty() ? (pool_ = WritePool()) : pool_);
    }
    void Restart() {
        // Close must come before reset: resetting first would drop the preferences, and with them
        // the page setup the restart checks.
        Main().close();  // the close writes the preferences
        program.reset();
        StartOnPool();
    }
    PdfFacts PrintPlayerListing(test::PrivatePrintSystem& cups) {
        // The Ok answer is queued before the trigger, so the print prompt consumes it.
        ui.QueueAnswer(MsgOk);
        Trigger("MNU_Print_Players");
        return ReadPdfFacts(cups.WaitForPrintedFile());
    }

private:
    QString pool_;
};

const PageSetup kA4Landscape{QPageSize::A4, 1, 720, 1080, 1440, 2160};

TEST_F(ProgramPrintTest, ThePageSetupSurvivesARestartAndIsThePaperPrinted) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    StartOnPool();
    ui.pageSetupAnswer = kA4Landscape;
    ui.QueueAnswer(MsgOk);
    Trigger("MNU_Game_Page_Setup");
    Restart();
    EXPECT_EQ(Ctx().paper.Setup(), kA4Landscape);
    ui.QueueAnswer(MsgCancel);
    Trigger("MNU_Game_Page_Setup");
    EXPECT_EQ(ui.pageSetupsOpenedOn.last(), kA4Landscape);
    // The Player Listing is landscape of its own.
    const PdfFacts printed = PrintPlayerListing(cups);
    // 595 by 842 points is the A4 sheet, so the sheet stays A4 while the listing's landscape shows
    // as turned.
    EXPECT_EQ(printed.sheet, QSize(595, 842));
    EXPECT_TRUE(printed.turned);
}

TEST_F(ProgramPrintTest, UntilThePageSetupIsChosenThePrintersOwnPaperIsUsed) {
    const struct {
        const char* stored;
        QPageSize::PageSizeId printers;
        QPageSize::PageSizeId used;
    } cases[] = {{"", QPageSize::A4, QPageSize::A4},
                 {"", QPageSize::Letter, QPageSize::Letter},
                 {"Legal", QPageSize::A4, QPageSize::Legal},
                 {"no such paper", QPageSize::A4, QPageSize::A4}};
    for (const auto& c : cases) {
        ui.defaultPaper = c.printers;
        // An empty or unknown stored paper falls back to the printer's paper; "Legal" overrides an
        // A4 printer.
        StoreSetting("Page Setup Paper", c.stored);
        StartOnPool();
        EXPECT_EQ(Ctx().paper.Setup().paper, c.used) << c.stored;
        // Each case closes and resets so the next one starts again under its own stored setting.
        Main().close();
        program.reset();
    }
}

TEST_F(ProgramPrintTest, APaperChosenInThePrintDialogIsThePaperPrinted) {
    KV_START_PRIVATE_PRINT_SYSTEM(cups);
    StartOnPool();
    ui.printPaperAnswer = QPageSize::Legal;
    ui.printOrientationAnswer = 0;
    const PdfFacts printed = PrintPlayerListing(cups);
    // 612 by 1008 points is the Legal sheet, and orientation 0 leaves it unturned.
    EXPECT_EQ(printed.sheet, QSize(612, 1008));
    EXPECT_FALSE(printed.turned);
    EXPECT_EQ(Ctx().paper.Pages().front().paperHeight, PaperSizeTwips(QPageSize::Legal).height());
    // The page setup stays as it was.
    EXPECT_EQ(Ctx().paper.Setup().paper, QPageSize::Letter);
    // The dialog's paper is not stored, so the saved page-setup paper stays empty.
    EXPECT_EQ(Ctx().settings.PageSetupPaper, "");
    EXPECT_EQ(ui.statusTexts.last().second, " Player Listing sent to the printer kvtest");
}

}  // namespace
}  // namespace kv
