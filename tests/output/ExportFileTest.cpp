#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/PaperRun.h"
#include "output/ExportFile.h"

namespace kv {
namespace {

// A line of a code-page export with a character that code page lacks gives the file up rather than
// write a '?': what stood there stays, and the message names the character. An XML export, which
// is UTF-8, takes the same line.
TEST(ExportFileTest, ALineTheCodePageCannotHoldGivesTheFileUp) {
    test::FakeUserInterface ui;
    AppContext ctx(ui);
    test::TempFolder folder;
    PaperRun run;
    run.OutputFilePath = folder.Path("export.txt");
    ASSERT_TRUE(test::WriteAll(run.OutputFilePath, "old"));
    const QString name = QString::fromUtf8("\u041f\u0451\u0442\u0440");
    ExportFile text(ctx, run);
    ASSERT_TRUE(text.OpenExportFile(false));
    text.WriteLine("Name,Points");
    text.WriteLine(name + ",12");
    text.WriteLine("Ann,10");
    EXPECT_FALSE(text.CloseExportFile());
    EXPECT_EQ(test::ReadAll(run.OutputFilePath), "old");
    EXPECT_EQ(run.OutputFileCancelled, "Y");
    EXPECT_EQ(ui.LastBox().text, "Error trying to write " + run.OutputFilePath + ".\n\n" +
                                     QString::fromUtf8("The characters '\u041f', '\u0451', '\u0442', '\u0440' cannot "
                                                       "be stored in the Western European character set "
                                                       "(Windows-1252)."));

    run.OutputFileCancelled.clear();
    ExportFile xml(ctx, run);
    ASSERT_TRUE(xml.OpenExportFile(true));
    xml.WriteLine(name + ",12");
    EXPECT_TRUE(xml.CloseExportFile());
    EXPECT_EQ(test::ReadAll(run.OutputFilePath), (name + ",12\r\n").toUtf8());
}

}  // namespace
}  // namespace kv
