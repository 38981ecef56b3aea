// Pools from the Windows version name folders of that computer: converted by the upgrade wizard or
// opened as they are, they write their reports here without a word about folders, and their
// network deployment is off with one message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "OldPoolFiles.h"
#include "RemotePicksFixture.h"
#include "SeasonReports.h"
#include "ToolProgramFixture.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "upgrade/ConvertFile.h"
#include "upgrade/ReportConversion.h"
#include "upgrade/UpgradeWizard.h"
#include "upgrade/WizardBoxes.h"

namespace kv::test {
namespace {

class WindowsPoolTest : public ToolProgramFixture {
protected:
    // Current Standings as a web page and as a PDF: each written, and no box on the way.
    void WriteStandings(const QString& tourneyName) {
        const qsizetype seen = ui.BoxTexts().size();
        RunReport(*this, "MNU_Print_Current_Standings", "BUT_Web");
        EXPECT_TRUE(QFileInfo::exists(DefaultReportFolder(tourneyName) + "/currentstandings.html"));
        const QString pdf = folder.Path("standings.pdf");
        ui.QueuePath(pdf);
        RunReport(*this, "MNU_Print_Current_Standings", "BUT_PDF");
        EXPECT_TRUE(Pdftotext(pdf).contains("Current Standings"));
        EXPECT_EQ(ui.BoxTexts().mid(seen), QStringList{});
    }
};

TEST_F(WindowsPoolTest, AVersionSixPoolIsConvertedAndOpenedReadyForItsReports) {
    OldPoolFile f(6, 2);
    {
        // Report settings as a version 6 file holds them: a new pool's (the later versions' fields
        // at their end are converted anew).
        FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        const QByteArray report = ctx.pool.Report.ToBytes();
        f.bytes.replace(f.ReportAt() - 1, report.size(), report);
    }
    f.Text(368, 30, "Pool 6");
    f.Text(1827, 255, "C:\\Reports6");
    f.Text(738, 1, "Y");
    f.Text(739, 100, "\\\\server\\share\\pool");
    for (int slot = 1; slot <= 64; ++slot) f.PairingsText(20 * (slot - 1) + 1, 20, "Team " + QByteArray::number(slot));
    f.Player(1, "Old Timer", "", "", 0, "", "NNY", "");
    f.Player(2, "Vet Eran", "", "", 0, "", "NNY", "");
    upgrade::WizardState state;
    state.InputPath = folder.Path("pool6.kv");
    state.OutputPath = folder.Path("pool6 upgraded.kv");
    state.ProgramFolder = folder.Path("fileup");
    state.DocumentsFolder = folder.Path();
    state.Colors = upgrade::InitWizardColors();
    ASSERT_TRUE(f.Save(state.InputPath));
    upgrade::SetUpgradeType(state, 4);
    upgrade::WizardBoxes boxes(ui);
    const upgrade::UpgradeResult result = upgrade::ConvertFile(state, boxes);
    ASSERT_FALSE(result.UpgradeFailed) << ui.BoxTexts().join('|').toStdString();
    // The results say once that network deployment is off, and where the reports go now.
    const QString results = upgrade::ResultsText(state, result);
    EXPECT_EQ(results.count("\\\\server\\share\\pool"), 1) << results.toStdString();
    EXPECT_TRUE(results.contains("Network deployment to \\\\server\\share\\pool is switched off"));
    EXPECT_TRUE(results.contains("C:\\Reports6 is now " + DefaultReportFolder("Pool 6"))) << results.toStdString();

    Start();
    ui.QueuePath(state.OutputPath);
    Trigger("MNU_Game_Open");
    ASSERT_EQ(Ctx().pool.PoolPath, state.OutputPath);
    EXPECT_EQ(Ctx().pool.Players.PlayerCount, 2);
    EXPECT_EQ(Ctx().pool.Setup.NetworkEnabled.Trimmed(), "N");
    EXPECT_EQ(ui.BoxTexts(), QStringList{});
    WriteStandings("Pool 6");
    ui.ExpectQueuesEmpty();
}

TEST_F(WindowsPoolTest, APoolHoldingADriveLetterFolderIsSetRightAtItsOpening) {
    const QString path = folder.Path("windows.kv");
    {
        FakeUserInterface quiet;
        AppContext ctx(quiet);
        NewPool(ctx);
        SetUpRemotePool(ctx.pool, {"Ann", "Bob"});
        ctx.pool.Setup.TourneyName.Set("Windows Pool");
        ctx.pool.Setup.ReportFolder.Set("D:\\Pools\\Reports");
        ctx.pool.Setup.NetworkEnabled.Set("Y");
        ctx.pool.Setup.NetworkFolder.Set("\\\\srv\\kv\\");
        ctx.pool.Report.CustomHeaderFile.Set("C:\\Pools\\header.htm");
        ASSERT_TRUE(WritePoolFile(ctx, ctx.pool, path, SaveMode::Normal, false));
    }
    Start();
    ui.QueuePath(path);
    Trigger("MNU_Game_Open");
    ASSERT_EQ(Ctx().pool.PoolPath, path);
    // One message names each old folder and file and what took its place.
    const QStringList boxes = ui.BoxTexts();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    for (const QString& part :
         {QString("D:\\Pools\\Reports is now ") + DefaultReportFolder("Windows Pool"),
          QString("Network deployment to \\\\srv\\kv\\ is switched off"),
          QString("Custom HTML Header: C:\\Pools\\header.htm"), QString("Save the pool to keep these changes.")})
        EXPECT_TRUE(boxes[0].contains(part)) << part.toStdString() << "\n" << boxes[0].toStdString();
    EXPECT_EQ(Ctx().pool.Setup.NetworkEnabled.Trimmed(), "N");
    EXPECT_TRUE(Ctx().pool.PoolChanged);
    WriteStandings("Windows Pool");

    // Saved, the pool opens without a word.
    Trigger("MNU_Game_Save");
    EXPECT_FALSE(Ctx().pool.PoolChanged);
    Trigger("MNU_Game_Close");
    ui.QueuePath(path);
    Trigger("MNU_Game_Open");
    EXPECT_EQ(ui.BoxTexts().size(), 1);
    ui.ExpectQueuesEmpty();
}

}  // namespace
}  // namespace kv::test
