// File > File Upgrade Wizard starts the wizard program beside the pool manager.
#include <QFileInfo>

#include "ToolProgramFixture.h"

namespace kv::test {
namespace {

using FileUpgradeMenuTest = ToolProgramFixture;

TEST_F(FileUpgradeMenuTest, StartsTheBuiltWizardOrSaysItIsNotInstalled) {
    Start();
    // A program folder holding no wizard makes the menu show the not-installed box and start
    // nothing.
    Ctx().programFolder = folder.Path("nothing here");
    Trigger("MNU_File_Upgrade_Wizard");
    EXPECT_EQ(ui.LastBox().text, "The File Upgrade Wizard is not installed.\r\n\r\nPlease re-install Korvalt Pro.");
    EXPECT_TRUE(ui.startedPrograms.isEmpty());

    const QFileInfo wizard(KV_KVFILEUP_PATH);
    ASSERT_TRUE(wizard.isExecutable());
    // With the folder of the built wizard, the menu starts that program by its absolute path, with
    // no arguments, exactly once.
    Ctx().programFolder = wizard.absolutePath();
    Trigger("MNU_File_Upgrade_Wizard");
    ASSERT_EQ(ui.startedPrograms.size(), 1);
    EXPECT_EQ(ui.startedPrograms[0].first, wizard.absoluteFilePath());
    EXPECT_TRUE(ui.startedPrograms[0].second.isEmpty());
    // The pointer must be back to the default after the start.
    EXPECT_EQ(ui.pointerHistory.last(), PointerDefault);
}

}  // namespace
}  // namespace kv::test
