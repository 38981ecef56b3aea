#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>

#include "FakeUserInterface.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

// The running program with its download server on 127.0.0.1: the commands that reach the
// server, driven through the main window's items and the board.
class ProgramDownloadTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    test::FakeUserInterface ui;
    test::LoopbackServer server;
    std::unique_ptr<Program> program;

    void SetUp() override {
        QDir().mkpath(folder.Path("root/download"));
        ASSERT_TRUE(server.Start("http_stand_in.py", {"origin", "--root", folder.Path("root")}))
            << server.Error().toStdString();
        Program::Options o;
        o.splashDelayMs = 3600 * 1000;
        o.userSettingsPath = folder.Path("config/kvpool.ini");
        o.machineSettingsPath = folder.Path("machine/kvpool.ini");
        o.random = [] { return 0.0; };
        o.showModal = [](QDialog* d) {
            d->open();
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(ui, o);
        ASSERT_TRUE(program->Main(""));
        program->SplashWindow()->STart_Timer.stop();
        program->InitializeProgram();
        ASSERT_TRUE(program->MainWindow());
        ui.Boxes();  // the start-up's own boxes are not this test's
        AppContext& ctx = program->Context();
        ctx.settings.AccessType = "1";
        ctx.settings.DownloadServerAddress = server.Url();
        ctx.settings.ProductSiteAddress = "https://maker.example";
    }
    void Click(const QString& item) {
        QAction* a = program->MainWindow()->Item(item);
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }
};

TEST_F(ProgramDownloadTest, HelpChecksForProductUpdates) {
    ASSERT_TRUE(test::WriteAll(folder.Path("root/download/version2002pro.dat"),
                               "<VERSION>b</VERSION><LATESTVERSION>2002</LATESTVERSION>\r\n"));
    ui.QueueAnswer(MsgYes);
    Click("MNU_Help_Updates");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().title, "Check For Updates");
    EXPECT_EQ(ui.LastBox().text, "There are updates available for your version of Korvalt Pro 2002\n\n"
                                 "Would you like to visit the Korvalt Pro updates web page?");
    EXPECT_EQ(ui.openedTargets, QStringList{"https://maker.example/updates.html"});
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
    ui.ExpectQueuesEmpty();
}

TEST_F(ProgramDownloadTest, UpdateCheckWithoutServerAddressSaysSo) {
    program->Context().settings.DownloadServerAddress.clear();
    Click("MNU_Help_Updates");
    ASSERT_EQ(ui.Boxes().size(), 1);
    EXPECT_EQ(ui.LastBox().text,
              "The address of the Korvalt Pro download server has not been set, so nothing can be downloaded.\n\n"
              "Enter the address under Preferences to use this command.");
}

}  // namespace
}  // namespace kv
