/*
 * Runs the whole program through Reports > Report Package and its toolbar button. Each run should
 * write the package folder and hand its index page to the browser. The fixture sets the report
 * folder, the rules text and the package flags, so the package holds only the pick sheet and the
 * rules pages. Each test checks the boxes shown, the target opened, the index's links, xmllint's
 * verdict on each page and the rules text.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "Golden.h"
#include "TestSupport.h"
#include "ToolProgramFixture.h"
#include "core/Cp1252.h"
#include "shell/ui/Program.h"

namespace kv {
namespace {

// Shown because the pool has no players.
const QString kNoPlayersMessage =
    "There are no players.\n\nAny reports that require players to be entered will be skipped.";

// Reports > Report Package and the toolbar's button through the running program: the package
// folder written, the index handed to the browser.
class ReportPackageProgramTest : public test::ToolProgramFixture {
protected:
    void SetUp() override {
        Start();
        Ctx().pool.Setup.ReportFolder.Set(folder.Path("web"));
        Ctx().pool.Setup.TournamentTexts.RulesText.Set("Picks close at noon.");
        // Fourteen flags with only the first and last set. With these the index links just the
        // pick sheet and the rules.
        Ctx().pool.Report.ReportPackageFlags.Set("Y" + QString(12, 'N') + "Y");
        Ctx().settings.WebDisplay = "0";
    }
    QString Package(const QString& name) const { return folder.Path("web/reportpackage/" + name); }
    QStringList Links() const {
        QStringList links;
        // Collects each href target in document order, from the index decoded from CP1252.
        static const QRegularExpression link("<a href=\"([^\"]*)\">");
        const QString index = FromCp1252(test::ReadAll(Package("reportpackage.html")));
        for (auto m = link.globalMatch(index); m.hasNext();) links << m.next().captured(1);
        return links;
    }
    void ExpectPackageWritten() {
        // The index is opened as a fully encoded file URL.
        EXPECT_EQ(ui.openedTargets,
                  QStringList{QUrl::fromLocalFile(Package("reportpackage.html")).toString(QUrl::FullyEncoded)});
        EXPECT_EQ(Links(), QStringList({"tournamentpicksheet.html", "tournamentrules.html"}));
        for (const char* page : {"reportpackage.html", "tournamentpicksheet.html", "tournamentrules.html"})
            EXPECT_EQ(test::XmllintComplaints(Package(page)), "") << page;
        EXPECT_TRUE(FromCp1252(test::ReadAll(Package("tournamentrules.html"))).contains("Picks close at noon."));
    }
};

TEST_F(ReportPackageProgramTest, MenuItemThroughReportSelectionToTheBrowser) {
    EXPECT_TRUE(Item("ReportPackage")->isEnabled());
    Ctx().settings.DisplayReportSelection = "Y";
    // Clicks the web button in the report selection dialog.
    drive["PrintIt"] = [](QDialog* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("BUT_Web"), Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_ReportPackage");
    EXPECT_EQ(shown.count("PrintIt"), 1);
    EXPECT_EQ(ui.BoxTexts(), QStringList{kNoPlayersMessage});
    ExpectPackageWritten();
    // The run leaves the package flags as they were.
    EXPECT_EQ(Ctx().pool.Report.ReportPackageFlags.Trimmed(), "Y" + QString(12, 'N') + "Y");
}

// The toolbar's button with "Report Default" export: the package is never exported.
TEST_F(ReportPackageProgramTest, ToolbarButtonWithExportDefaultWritesWebPages) {
    Ctx().settings.DisplayReportSelection = "N";
    // The first box expected below refuses this default, and no Export dialog is shown.
    Ctx().settings.ReportDefault = "1";
    Trigger("ReportPackage");
    EXPECT_EQ(ui.BoxTexts(), QStringList({"The report default of EXPORT is not allowed for the Report Package.\n\n"
                                          "The report will be sent to HTML instead.",
                                          kNoPlayersMessage}));
    EXPECT_FALSE(shown.contains("Export"));
    ExpectPackageWritten();
}

}  // namespace
}  // namespace kv
