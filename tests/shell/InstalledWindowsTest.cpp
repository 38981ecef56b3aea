/*
 * Checks that, once Program::InstallWindows has run, the core Interface's warning, working-job and
 * status-text calls land in the shell's Qt windows. The fixture builds a Program over a
 * QtUserInterface, with both settings files under a temporary folder. Its showModal hook records
 * each modal dialog as "objectName:windowTitle" and rejects it at once, so no test waits on a
 * dialog. Each test then calls through program->Context().iface and checks the recorded dialogs or
 * the live widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "TestSupport.h"
#include "core/ui/QtUserInterface.h"
#include "shell/ui/Program.h"
#include "shell/ui/SmallWindows.h"
#include "shell/ui/frmMain.h"

namespace kv {
namespace {

using test::TempFolder;

// The shell's windows installed into the desktop interface: core's ShowWarning, ShowWorking and
// SetStatusText reach the Warning window, frmWorking and the main window's status bar.
class InstalledWindowsTest : public ::testing::Test {
protected:
    TempFolder folder;
    QtUserInterface qt;
    QStringList modal;
    std::unique_ptr<Program> program;

    void SetUp() override {
        Program::Options o;
        // 3600 * 1000 ms is one hour, so the splash timer never fires by itself during a test; the
        // status test stops it and starts the program by hand.
        o.splashDelayMs = 3600 * 1000;
        o.userSettingsPath = folder.Path("config/kvpool.ini");
        o.machineSettingsPath = folder.Path("machine/kvpool.ini");
        // The dialog is opened and rejected at once, and 0 is returned as its result, so code that
        // waits on a modal answer goes straight on.
        o.showModal = [this](QDialog* d) {
            modal << d->objectName() + ":" + d->windowTitle();
            d->open();
            d->reject();
            return 0;
        };
        program = std::make_unique<Program>(qt, o);
        // Installed before every test, so each interface call below reaches the shell's windows.
        program->InstallWindows(qt);
    }
};

TEST_F(InstalledWindowsTest, WarningReachesTheWarningWindow) {
    program->Context().iface.ShowWarning("NOMAIL");
    EXPECT_EQ(modal, QStringList{"Warning:Korvalt Pro Warning"});
}

TEST_F(InstalledWindowsTest, WorkingJobRunsInsideTheWorkingWindowAndShowsItsProgress) {
    Interface& iface = program->Context().iface;
    QString shownText;
    QString caption;
    iface.ShowWorking("Building Report", [&] {
        EXPECT_EQ(iface.WorkingWindowOpen, -1);
        iface.ShowProgressText("Writing page 1");
        // The test holds no pointer to the working window, so it is found among the top-level
        // widgets, from inside the job while it is still open.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* working = qobject_cast<frmWorking*>(w)) {
                caption = working->windowTitle();
                shownText = working->findChild<QLabel*>("WorkingStatus")->text();
            }
        }
    });
    EXPECT_EQ(caption, "Building Report");
    EXPECT_EQ(shownText, "Writing page 1");
    EXPECT_EQ(iface.WorkingWindowOpen, 0);
}

TEST_F(InstalledWindowsTest, StatusTextReachesTheMainWindow) {
    ASSERT_TRUE(program->Main(""));
    program->SplashWindow()->STart_Timer.stop();
    program->InitializeProgram();
    program->Context().iface.SetStatusText(1, "  Saving");
    // The two leading spaces of the text show as one in the panel.
    EXPECT_EQ(program->MainWindow()->findChild<QLabel*>("Panel1")->text(), " Saving");
    // The only modal dialog recorded during this start-up is Welcome.
    EXPECT_EQ(modal, QStringList{"Welcome:Welcome"});
}

}  // namespace
}  // namespace kv
