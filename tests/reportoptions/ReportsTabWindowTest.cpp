/*
 * Tests for the Reports and Paper/PDF tabs of the report options window and for the page
 * orientation window. The fixture opens the window, clicks tabs and finds widgets by object name.
 * A fake user interface records each message box and hands out queued answers. Each test sets pool
 * fields in ctx before Open(), drives the widgets, then presses Ok or Cancel and checks what
 * reached ctx.pool.Report, OptionsChanged and PoolChanged. The opening hooks
 * (confirmScenarioField, showPageSetup) let a test answer questions or run the nested page window
 * inside a click.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "FakeUserInterface.h"
#include "ReportOptionsFixtures.h"
#include "core/AppContext.h"
#include "core/PoolFile.h"
#include "reportoptions/ReportsTab.h"
#include "reportoptions/ui/frmPage.h"
#include "reportoptions/ui/frmReportOptions.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Adds two lookups to the shared window fixture so the tests can check visibility and grid
// contents without repeating object names.
class ReportsTabWindow : public test::ReportOptionsWindowFixture {
protected:
    // isVisibleTo(window) is true when the widget would show once the window is shown, so the
    // check works while the test window is never put on screen.
    bool Shown(const QString& name) { return Find<QWidget>(name)->isVisibleTo(window.get()); }
    // k is zero-based: Grid(1) is the standings grid and Grid(9) is the grid shown in
    // Report10Frame.
    QAbstractItemModel* Grid(int k) { return Find<QTableView>(QString("ReportFields(%1)").arg(k))->model(); }
};

// With no history file, selecting reports that the pool cannot run still shows their frame but
// raises a note. The list holds 17 reports, and only one frame is visible at a time.
TEST_F(ReportsTabWindow, TheReportListShowsOneFrameAndItsNotes) {
    ctx.pool.Setup.EntryStyle.Set("Y");
    ctx.pool.Template.HistoryFile.clear();
    Open();
    ClickTab("Reports");
    EXPECT_EQ(Find<QComboBox>("ReportList")->count(), 17);
    EXPECT_TRUE(Shown("Report1Frame"));
    EXPECT_FALSE(Shown("Report99Frame"));
    struct Case {
        int position;
        const char* frame;
        const char* message;
    } cases[] = {
        {7, "Report8Frame", "The Champions Summary report is not available for Round-by-Round tournaments."},
        {8, "Report9Frame", "The Tournament Scenarios report is not available for Round-by-Round tournaments."},
        {12, "Report13Frame", "The Player Scenarios report is not available for Round-by-Round tournaments."},
        {9, "Report10Frame",
         "There is no history file associated with this type of tournament so the history report will not be "
         "available."},
        {16, "Report99Frame", nullptr},
    };
    // Each position is the zero-based combo index, so the frame number is position + 1, except for
    // the last entry, 16, whose frame is Report99Frame.
    for (const Case& c : cases) {
        // The box count is taken before the change so that a case without a message can prove that
        // no new box appeared.
        const int boxes = static_cast<int>(ui.Boxes().size());
        Find<QComboBox>("ReportList")->setCurrentIndex(c.position);
        EXPECT_TRUE(Shown(c.frame)) << c.frame;
        EXPECT_FALSE(Shown("Report1Frame"));
        if (c.message) {
            EXPECT_EQ(ui.LastBox().text, c.message);
        } else {
            EXPECT_EQ(ui.Boxes().size(), boxes);
        }
    }
}

// Caption index 3 is Info4 and index 4 is Info5. This makes Info4 defined and Info5 undefined for
// the print-where radios.
TEST_F(ReportsTabWindow, OptionsEnableTheirCountBoxes) {
    ctx.pool.Setup.PlayerInfoCaptions[3].Set("Paid");
    ctx.pool.Setup.PlayerInfoCaptions[4].Set("(Not used)");
    Open();
    ClickTab("Reports");
    Find<QComboBox>("ReportList")->setCurrentIndex(1);
    // Break enables its own count but not the place count; choosing all places then disables Break
    // and its count, and opens the place count and its spinner.
    Find<QCheckBox>("Report2Break")->click();
    EXPECT_TRUE(Find<QLineEdit>("TXT_Report2BreakCount")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("TXT_Report2PlaceCount")->isEnabled());
    Find<QRadioButton>("Report2AllPlaces")->click();
    EXPECT_FALSE(Find<QCheckBox>("Report2Break")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("TXT_Report2BreakCount")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("TXT_Report2PlaceCount")->isEnabled());
    EXPECT_TRUE(Find<QWidget>("Report2PlaceCountUpDown")->isEnabled());

    // The radio caption is built from the info caption: "Print where: " + "Paid".
    Find<QComboBox>("ReportList")->setCurrentIndex(4);
    EXPECT_EQ(Find<QRadioButton>("PrintWhereInfo4")->text(), "Print where: Paid");
    EXPECT_FALSE(Find<QComboBox>("YesNoInfo4")->isEnabled());
    Find<QRadioButton>("PrintWhereInfo4")->click();
    EXPECT_TRUE(Find<QComboBox>("YesNoInfo4")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("YesNoInfo5")->isEnabled());
    Find<QRadioButton>("PrintWhereInfo5")->click();
    // Picking an undefined field warns but does not undo the choice, and its yes/no combo still
    // opens.
    EXPECT_EQ(ui.LastBox().text,
              "This field currently has no defintion.  You can select this as your criteria but this data will not "
              "be printed on the report as it has not been defined.  To do so, go to the Players tab in the options "
              "dialog.");
    EXPECT_TRUE(Find<QRadioButton>("PrintWhereInfo5")->isChecked());  // the choice stays
    EXPECT_TRUE(Find<QComboBox>("YesNoInfo5")->isEnabled());
    Find<QComboBox>("YesNoInfo5")->setCurrentIndex(1);
    // On Ok, report 2's settings are stored at index 2 of PageBreak and PlayerRows. The filter
    // stores the chosen info number "5" and the combo index 1.
    Find<QPushButton>("BUT_Ok(1)")->click();
    EXPECT_EQ(ctx.pool.Report.PlayerFilter.Trimmed(), "5");
    EXPECT_EQ(ctx.pool.Report.PlayerFilterInfo5, 1);
    EXPECT_EQ(ctx.pool.Report.PageBreak[2].Trimmed(), "Y");
    EXPECT_EQ(ctx.pool.Report.PlayerRows[2].Trimmed(), "P");
}

// Caption index 3 undefined leaves standings row 18 without a definition. The scenario hook
// refuses every question and counts how often it is asked.
TEST_F(ReportsTabWindow, GridCellsRefuseWhatTheRulesRefuse) {
    ctx.pool.Setup.PlayerInfoCaptions[3].Set("(Not used)");
    int asked = 0;
    opening.confirmScenarioField = [&](const QString& kind) {
        EXPECT_EQ(kind, "C");
        ++asked;
        return false;
    };
    Open();
    ClickTab("Reports");
    QAbstractItemModel* standings = Grid(1);
    ASSERT_EQ(standings->columnCount(), 5);
    EXPECT_EQ(standings->headerData(2, Qt::Horizontal).toString(), "     Align");
    // An undefined field cannot be included.
    EXPECT_FALSE(standings->setData(standings->index(18, ColInclude), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ui.LastBox().text, "You cannot include a field that has not been defined.");
    EXPECT_EQ(standings->index(18, ColInclude).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // "Root For" needs the scenario question; refused, the box stays unchecked.
    EXPECT_FALSE(standings->setData(standings->index(24, ColInclude), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(asked, 1);
    // Pos and Width of an unchecked row are closed; unchecking a row empties them.
    EXPECT_FALSE(standings->flags(standings->index(12, ColPos)) & Qt::ItemIsEditable);
    EXPECT_TRUE(standings->flags(standings->index(1, ColWidth)) & Qt::ItemIsEditable);
    // Unchecking row 1 succeeds and clears its Pos and Width. That removes its width from the
    // total and marks the options changed.
    EXPECT_TRUE(standings->setData(standings->index(1, ColInclude), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(standings->index(1, ColPos).data().toString(), "");
    EXPECT_EQ(standings->index(1, ColWidth).data().toString(), "");
    EXPECT_FALSE(standings->flags(standings->index(0, ColField)) & Qt::ItemIsEditable);
    EXPECT_EQ(Grid(0)->columnCount(), 2);
    EXPECT_EQ(window->Editor().OptionsChanged, "Y");

    // Ok offers the repairs: the player ID's 22 went, so the widths are spread again.
    ui.QueueAnswer(MsgYes);  // positions
    ui.QueueAnswer(MsgYes);  // widths
    Find<QPushButton>("BUT_Ok(1)")->click();
    EXPECT_TRUE(window->Editor().OkPressed);
    // The width question reports the total left after row 1's width was dropped (78%). After the
    // yes, the 25 stored widths sum to exactly 100.
    EXPECT_TRUE(ui.BoxTexts().last().contains("Current width is 78%"));
    const auto& layout = ctx.pool.Report.ColumnLayout[1];
    int total = 0;
    for (int r = 0; r < 25; ++r) total += layout.Width[static_cast<std::size_t>(r)];
    EXPECT_EQ(total, 100);
    // The unchecked row keeps position 0, and the next row has position 2.
    EXPECT_EQ(layout.Position[1], 0);
    EXPECT_EQ(layout.Position[2], 2);
    // Fails if either queued answer was not consumed, which proves that both questions were asked.
    ui.ExpectQueuesEmpty();
}

// Every heading of the thirteen field grids has the room its caption needs in the window's font
// ("Include" in a column of 600 twips lost its first letter).
TEST_F(ReportsTabWindow, GridHeadingsShowTheirWholeCaptions) {
    Open();
    ClickTab("Reports");
    // There are thirteen grids, ReportFields(0) to ReportFields(12). Every grid has the Include
    // heading in column 1.
    for (int k = 0; k < 13; ++k) {
        auto* view = Find<QTableView>(QString("ReportFields(%1)").arg(k));
        QHeaderView* header = view->horizontalHeader();
        ASSERT_GE(view->model()->columnCount(), 2);
        EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Include");
        // A section narrower than its size hint would clip its caption.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << "grid " << k << " " << view->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
}

// setData accepts any text. The numeric check on the history grid's width happens only at Ok.
TEST_F(ReportsTabWindow, ARefusedWidthSelectsItsCell) {
    Open();
    ClickTab("Reports");
    QAbstractItemModel* history = Grid(9);
    ASSERT_TRUE(history->setData(history->index(3, ColWidth), "abc", Qt::EditRole));
    Find<QPushButton>("BUT_Ok(1)")->click();
    // The refused Ok keeps the window open, switches to the history report's frame and puts the
    // current cell on the bad width (row 3).
    EXPECT_FALSE(window->Editor().OkPressed);
    EXPECT_EQ(ui.LastBox().text, "Width must be numeric.");
    EXPECT_TRUE(Shown("Report10Frame"));
    auto* view = Find<QTableView>("ReportFields(9)");
    EXPECT_EQ(view->currentIndex().row(), 3);
    EXPECT_EQ(view->currentIndex().column(), ColWidth);
}

// The flags give 16 reports: nine Y, an N for the history report (item 9) and six Y.
TEST_F(ReportsTabWindow, ThePackageListRefusesReportsThePoolCannotRun) {
    ctx.pool.Template.HistoryFile.clear();
    ctx.pool.Report.ReportPackageFlags.Set(QString(9, 'Y') + "N" + QString(6, 'Y'));
    Open();
    ClickTab("Reports");
    auto* package = Find<QListWidget>("PackageList");
    ASSERT_EQ(package->count(), 16);
    EXPECT_EQ(package->item(0)->text(), "Tournament Pick Sheet");
    package->item(9)->setCheckState(Qt::Checked);
    EXPECT_EQ(ui.LastBox().text,
              "There is no history file associated with this type of tournament so the history report will not be "
              "available.");
    EXPECT_EQ(package->item(9)->checkState(), Qt::Unchecked);
    EXPECT_EQ(window->Editor().OptionsChanged, "N");
    package->item(15)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window->Editor().OptionsChanged, "Y");
    Find<QPushButton>("BUT_Ok(1)")->click();
    // The stored flags are 9 Y + "NYYYYYN" (item 9 N, items 10–14 Y, item 15 now N), padded with
    // nine spaces to 25 characters.
    EXPECT_EQ(ctx.pool.Report.ReportPackageFlags.Text(), QString(9, 'Y') + "NYYYYYN" + QString(9, ' '));
}

// Defaults refill the controls with default values, such as the title "Current Standings" and a
// page usage of 40 for report 8. Cancel then drops them, so the report record equals the copy
// taken before Open.
TEST_F(ReportsTabWindow, DefaultsRefillTheControlsAndCancelDropsThem) {
    ctx.pool.Report.ReportTitles[2].Set("Leaders");
    ctx.pool.Report.PageUsage[8] = 90;
    const ReportRecord before = ctx.pool.Report;
    Open();
    ClickTab("Reports");
    EXPECT_EQ(Find<QLineEdit>("TXT_Report2Title")->text(), "Leaders");
    Find<QPushButton>("BUT_Reset(1)")->click();
    EXPECT_EQ(Find<QLineEdit>("TXT_Report2Title")->text(), "Current Standings");
    EXPECT_EQ(Find<QLineEdit>("TXT_Report8PageUsage")->text(), "40");
    EXPECT_EQ(Find<QListWidget>("PackageList")->item(1)->text(), "Current Standings");
    EXPECT_EQ(Find<QComboBox>("SummarySort")->currentIndex(), 1);
    EXPECT_EQ(window->Editor().OptionsChanged, "Y");
    Find<QPushButton>("BUT_Cancel(1)")->click();
    EXPECT_TRUE(ctx.pool.Report == before);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

// A 16-team pool with per-report orientation mode "R". The showPageSetup hook stands in for the
// nested page window and flips Player Listing (row 5) to landscape.
TEST_F(ReportsTabWindow, ThePaperTabShowsTheRowsOfThePoolAndItsOrientationButtonSavesAtOnce) {
    ctx.pool.Setup.PoolSize = 16;
    ctx.pool.Report.CustomBracket.Set("N");
    ctx.pool.Report.PageOrientationsMode.Set("R");
    ctx.pool.Report.PageOrientations[kOrientPlayerListing].Set("P");
    int opened = 0;
    opening.showPageSetup = [&] {
        ++opened;
        frmPage page(ctx, window.get());
        EXPECT_EQ(page.windowTitle(), "Page Orientation");
        EXPECT_EQ(page.findChild<QLabel*>("ReportName(5)")->text(), "Player Listing:");
        auto* landscape = page.findChild<QRadioButton*>("Landscape(5)");
        EXPECT_TRUE(landscape->isEnabled());
        landscape->click();
        page.findChild<QPushButton*>("BUT_Ok")->click();
    };
    Open();
    ClickTab("Paper/PDF");
    // For 16 teams, the first width row R1 is labelled with round name index 2 and R5 with index
    // 6. R6 and the champion width are hidden.
    EXPECT_EQ(Find<QLabel>("R1_Width")->text(), ctx.pool.Setup.RoundNames[2].Trimmed() + ":");
    EXPECT_EQ(Find<QLabel>("R5_Width")->text(), ctx.pool.Setup.RoundNames[6].Trimmed() + ":");
    EXPECT_FALSE(Shown("R6_Width"));
    EXPECT_FALSE(Shown("TXT_ChampionWidthS"));
    EXPECT_TRUE(Shown("TXT_Round5WidthS"));
    // With CustomBracket "N", the round widths are closed while the body margins stay open;
    // ticking the box opens the round widths and game heights.
    EXPECT_FALSE(Find<QLineEdit>("TXT_Round1WidthS")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("TXT_BodyTop")->isEnabled());
    Find<QCheckBox>("CB_CustomBracket")->click();
    EXPECT_TRUE(Find<QLineEdit>("TXT_Round1WidthS")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>("TXT_GameHeightD")->isEnabled());

    // The orientation window saves on its own Ok, so the pool holds "L" and is marked changed
    // before the options window's Ok.
    Find<QPushButton>("BUT_Orientation")->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ctx.pool.Report.PageOrientations[kOrientPlayerListing].Trimmed(), "L");
    EXPECT_TRUE(ctx.pool.PoolChanged);
    // Ok here keeps them too.
    Find<QPushButton>("BUT_Ok(7)")->click();
    EXPECT_EQ(ctx.pool.Report.PageOrientations[kOrientPlayerListing].Trimmed(), "L");
    EXPECT_EQ(ctx.pool.Report.CustomBracket.Trimmed(), "Y");
}

// Mode " " selects "use current", which disables the per-report radios until "use report" is
// chosen. Reset selects Landscape for report 0 and Portrait for report 1.
TEST_F(ReportsTabWindow, ThePageWindowShowsTheStoredChoices) {
    ctx.pool.Report.PageOrientationsMode.Set(" ");
    frmPage page(ctx);
    EXPECT_TRUE(page.findChild<QRadioButton*>("RB_UseCurrent")->isChecked());
    EXPECT_FALSE(page.findChild<QRadioButton*>("Portrait(3)")->isEnabled());
    page.findChild<QRadioButton*>("RB_UseReport")->click();
    EXPECT_TRUE(page.findChild<QRadioButton*>("Portrait(3)")->isEnabled());
    page.findChild<QPushButton*>("BUT_Reset")->click();
    EXPECT_TRUE(page.findChild<QRadioButton*>("Landscape(0)")->isChecked());
    EXPECT_TRUE(page.findChild<QRadioButton*>("Portrait(1)")->isChecked());
    // Cancel keeps the blank mode and leaves the pool unchanged. The fake interface's pointer is
    // left as an hourglass.
    page.findChild<QPushButton*>("BUT_Cancel")->click();
    EXPECT_EQ(ctx.pool.Report.PageOrientationsMode.Trimmed(), "");
    EXPECT_FALSE(ctx.pool.PoolChanged);
    EXPECT_EQ(ui.MousePointer(), PointerHourglass);
}

}  // namespace
}  // namespace kv
