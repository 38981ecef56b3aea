/*
 * Tests the Report Options window as it is reached from the Reports menu, the toolbar, the Report
 * Selection dialog and the Page Orientation command. Each test writes a pool file, starts the
 * program on it through the fixture, and lets a script in `drive` handle each modal window named
 * by its object name. The test then checks the running pool. After "MNU_Game_Save" it reloads the
 * file into a separate AppContext, so the values it checks come from disk and not from memory. The
 * fixture's helpers find named child widgets, click tabs by caption, read the shown frame's name
 * and retype line edits.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "ToolProgramFixture.h"
#include "core/PoolFile.h"
#include "output/PaperReport.h"
#include "platform/PaperDocument.h"
#include "reportoptions/FieldGrids.h"
#include "reportoptions/ReportOptionsEditor.h"
#include "reportoptions/StyleElements.h"
#include "shell/ui/ProgramReports.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Find records a non-fatal failure that names the missing widget and still returns what findChild
// gave, so the failure output names the widget that was not found.
class ReportOptionsCommandTest : public test::ToolProgramFixture {
protected:
    // decidedGames: the first games given a winner, so that the tournament has progressed.
    QString WritePool(int decidedGames = 0) {
        // A context of its own writes the file before the program under test starts, so the
        // program's own context plays no part in the writing.
        FakeUserInterface writerUi;
        AppContext writer(writerUi);
        NewPool(writer);
        // Each of the first decidedGames entries of GameResults is set to 0 and the rest keep what
        // NewPool gave them; with the default of zero the loop writes nothing.
        for (int g = 1; g <= decidedGames; ++g) writer.pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)] = 0;
        writer.pool.PoolPath = folder.Path("office.kv");
        // EXPECT rather than ASSERT: the path is still returned, and a failed save then shows up
        // when the program is started on it.
        EXPECT_TRUE(SavePoolFile(writer));
        return writer.pool.PoolPath;
    }
    // This is the pool of the running program, as opposed to the writer's and readers' pools.
    Pool& ThePool() { return Ctx().pool; }

    template <class T>
    static T* Find(QDialog* d, const QString& name) {
        T* w = d->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Every tab whose text matches is clicked with a real mouse press at its centre, so the
    // strip's change handling runs as it would for a user; a caption with no tab clicks nothing.
    static void ClickTab(QDialog* d, const QString& caption) {
        QTabBar* bar = Find<QTabBar>(d, "ReportStrip");
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == caption) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    }
    // Frames are named "ReportFrame(n)", so this tells which tab's page is really on show, not
    // only which tab is current.
    static QString ShownFrame(QDialog* d) {
        return Find<QStackedWidget>(d, "ReportFrames")->currentWidget()->objectName();
    }
    // selectAll followed by keyClicks replaces the old text key by key, so the edit's own input
    // handling sees each character.
    static void Type(QDialog* d, const QString& box, const QString& text) {
        QLineEdit* edit = Find<QLineEdit>(d, box);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(ReportOptionsCommandTest, ReportsMenuEditsGeneralAndWebAndTheSavedPoolHoldsThem) {
    const QString path = WritePool();
    Start(path);
    // The ampersand is the menu mnemonic, so the check covers the access key as well as the
    // caption.
    EXPECT_EQ(Item("MNU_Report_Options")->text(), "Report &Options...");

    // The script runs when the window is shown, and its return value serves as the window's
    // result.
    drive["frmReportOptions"] = [this](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Report Options");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        // A refused line size keeps the strip on General until it is corrected.
        Type(d, "TXT_LineSize", "wide");
        ClickTab(d, "Web");
        // The refusal is read from the fake interface's last message box, so no real box blocks
        // the test.
        EXPECT_EQ(ui.LastBox().text, "Line size must be numeric.");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        EXPECT_EQ(Find<QTabBar>(d, "ReportStrip")->currentIndex(), 0);
        // Typing a numeric size clears the refusal, so the next tab switch is allowed.
        Type(d, "TXT_LineSize", "3");

        // QueueFont supplies the answer of the next font choice: Courier at 20, not bold, italic.
        // The reload below expects these same four values.
        ui.QueueFont({"Courier", 20, false, true});
        Find<QPushButton>(d, "BUT_TitleFont")->click();
        // The reload later expects this index 3 in ReportColors[6].
        Find<QComboBox>(d, "TitleForeColor")->setCurrentIndex(3);  // Burgundy
        ClickTab(d, "Web");
        // Web is frame 6, so each frame's own Ok and Cancel buttons carry that number in their
        // names.
        EXPECT_EQ(ShownFrame(d), "ReportFrame(6)");
        Type(d, "TXT_HeaderTableBorderSize", "3");
        Find<QPushButton>(d, "BUT_Ok(6)")->click();
        return d->result();
    };
    Trigger("MNU_Report_Options");
    // Only one window was recorded, because the queued font answer is taken without a font window
    // being shown.
    EXPECT_EQ(shown, QStringList{"frmReportOptions"});
    EXPECT_TRUE(ThePool().PoolChanged);
    EXPECT_EQ(ui.MousePointer(), PointerDefault);

    // Saving clears PoolChanged. This is an ASSERT because the reader below depends on the file
    // holding the edits.
    Trigger("MNU_Game_Save");
    ASSERT_FALSE(ThePool().PoolChanged);

    // The toolbar button opens the window too; Cancel there changes nothing.
    const ReportRecord saved = ThePool().Report;
    drive["frmReportOptions"] = [](QDialog* d) {
        EXPECT_EQ(ShownFrame(d), "ReportFrame(0)");
        Type(d, "TXT_LineSize", "50");
        Find<QPushButton>(d, "BUT_Cancel(0)")->click();
        return d->result();
    };
    // "ReportOptions" is the toolbar action, which opens the same window as the menu item.
    Trigger("ReportOptions");
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(ThePool().Report == saved);
    EXPECT_FALSE(ThePool().PoolChanged);

    // A separate reader context loads the file on its own, so the checks below see only what was
    // stored.
    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, path));
    const ReportRecord& r = reader.pool.Report;
    // Text fields are compared after Trimmed(), so any padding in the stored field does not
    // matter.
    EXPECT_EQ(r.ReportStyle.Title.Font.Trimmed(), "Courier");
    EXPECT_EQ(r.ReportStyle.Title.Size, 20);
    EXPECT_EQ(r.ReportStyle.Title.Bold.Trimmed(), "N");
    EXPECT_EQ(r.ReportStyle.Title.Italic.Trimmed(), "Y");
    EXPECT_EQ(r.ReportColors[6], 3);
    EXPECT_EQ(r.LineSize, 3);
    EXPECT_EQ(r.TableBorder, 3);
    // mid(24199 - 1, 7) turns the 1-based byte position into a 0-based offset and takes the seven
    // characters of "Courier".
    const QByteArray file = test::ReadAll(path);
    EXPECT_EQ(file.mid(24199 - 1, 7), "Courier");  // the title font at pool-file byte 24199
}

// Reports tab through the menu: "Root For" joins the Current Standings after the scenario
// question, its width is spread by the width adjustment, and the saved pool holds the layout.
TEST_F(ReportOptionsCommandTest, ACurrentStandingsFieldJoinsThroughTheReportsTabAndIsSaved) {
    const QString path = WritePool(48);  // two rounds played: the scenarios can be worked out
    Start(path);
    drive["frmReportOptions"] = [this](QDialog* d) {
        ClickTab(d, "Reports");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(1)");
        // Index 1 selects the second report. Its frame, grid "ReportFields(1)" and ColumnLayout[1]
        // all share that index.
        Find<QComboBox>(d, "ReportList")->setCurrentIndex(1);
        EXPECT_TRUE(Find<QWidget>(d, "Report2Frame")->isVisible());
        QAbstractItemModel* grid = Find<QTableView>(d, "ReportFields(1)")->model();
        // Grid row 24 is the "Root For" field and maps to index 24 of the column layout arrays.
        EXPECT_EQ(grid->index(24, ColField).data().toString(), "Root For");
        // The answer is queued before the tick because the question is asked while setData runs.
        ui.QueueAnswer(MsgYes);  // the scenario question
        // setData with CheckStateRole stands for ticking the box, and it returns true only when
        // the model accepts the change.
        EXPECT_TRUE(grid->setData(grid->index(24, ColInclude), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(ui.LastBox().title, "Scenario Warning");
        // 32,768 is 2 to the 15th power: two outcomes for each of the games still open after the
        // 48 that were decided.
        EXPECT_TRUE(ui.LastBox().text.startsWith("There are currently 32,768 scenarios"));
        EXPECT_TRUE(grid->setData(grid->index(24, ColPos), "10", Qt::EditRole));
        EXPECT_TRUE(grid->setData(grid->index(24, ColWidth), "10", Qt::EditRole));
        ui.QueueAnswer(MsgYes);  // the width adjustment
        Find<QPushButton>(d, "BUT_Ok(1)")->click();
        EXPECT_EQ(ui.LastBox().title, "Field Widths");
        // The nine columns already in the layout summed to 100, so adding a width of 10 makes 110.
        EXPECT_TRUE(ui.LastBox().text.contains("Current width is 110%"));
        return d->result();
    };
    Trigger("MNU_Report_Options");
    EXPECT_EQ(shown, QStringList{"frmReportOptions"});
    EXPECT_TRUE(ThePool().PoolChanged);
    // Both queued answers were used, which shows that both questions were asked.
    ui.ExpectQueuesEmpty();
    Trigger("MNU_Game_Save");
    ASSERT_FALSE(ThePool().PoolChanged);

    // One pass took 1 from each of the ten columns.
    const std::array<int16_t, 10> widths{5, 21, 7, 7, 15, 7, 7, 15, 7, 9};
    FakeUserInterface readerUi;
    AppContext reader(readerUi);
    ASSERT_TRUE(LoadPoolFile(reader, path));
    const ColumnLayoutFields& layout = reader.pool.Report.ColumnLayout[1];
    // The loop's row counts from 1 while the arrays index from 0: rows 1 to 9 keep positions 1 to
    // 9.
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(layout.Position[static_cast<std::size_t>(row - 1)], row);
        EXPECT_EQ(layout.Width[static_cast<std::size_t>(row - 1)], widths[static_cast<std::size_t>(row - 1)]) << row;
    }
    // Rows 10 to 24 stay out of the report with position 0, while index 24 (grid row 24) holds
    // Root For at 10.
    for (int row = 10; row <= 24; ++row) EXPECT_EQ(layout.Position[static_cast<std::size_t>(row - 1)], 0) << row;
    EXPECT_EQ(layout.Position[24], 10);
    EXPECT_EQ(layout.Width[24], 9);
    // The test never set the alignment, yet the saved field holds "Left".
    EXPECT_EQ(layout.Alignment[24].Trimmed(), "Left");

    // Reopened, the grid shows the stored layout.
    drive["frmReportOptions"] = [this](QDialog* d) {
        ClickTab(d, "Reports");
        QAbstractItemModel* grid = Find<QTableView>(d, "ReportFields(1)")->model();
        // The stored layout is read back through the same model roles the first script wrote
        // through.
        EXPECT_EQ(grid->index(24, ColInclude).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
        EXPECT_EQ(grid->index(24, ColPos).data().toString(), "10");
        EXPECT_EQ(grid->index(24, ColWidth).data().toString(), "9");
        Find<QPushButton>(d, "BUT_Cancel(1)")->click();
        return d->result();
    };
    Trigger("MNU_Report_Options");
    // Cancel on an unchanged window leaves the pool unmarked.
    EXPECT_FALSE(ThePool().PoolChanged);
}

// Page Orientation from the Paper/PDF tab saves at once; cancelling Report Options keeps it.
// File > Page Orientation opens the same window.
TEST_F(ReportOptionsCommandTest, PageOrientationsSavedFromThePaperTabOutliveACancel) {
    Start(WritePool());
    // The check starts from the orientation that NewPool leaves, so the "L" seen below can come
    // only from the Page window.
    ASSERT_EQ(ThePool().Report.PageOrientations[kOrientTournamentSummary].Trimmed(), "P");
    // Index 9 is the Tournament Summary row of the Page Orientation window.
    drive["frmPage"] = [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Page Orientation");
        EXPECT_EQ(d->findChild<QLabel*>("ReportName(9)")->text(), "Tournament Summary:");
        d->findChild<QRadioButton*>("Landscape(9)")->click();
        d->findChild<QPushButton*>("BUT_Ok")->click();
        return d->result();
    };
    drive["frmReportOptions"] = [this](QDialog* d) {
        ClickTab(d, "Paper/PDF");
        EXPECT_EQ(ShownFrame(d), "ReportFrame(7)");
        // This click opens frmPage inside this script, which is why frmPage is recorded after
        // frmReportOptions.
        Find<QPushButton>(d, "BUT_Orientation")->click();
        EXPECT_EQ(ui.MousePointer(), PointerDefault);
        Find<QPushButton>(d, "BUT_Cancel(7)")->click();
        return d->result();
    };
    Trigger("MNU_Report_Options");
    EXPECT_EQ(shown, (QStringList{"frmReportOptions", "frmPage"}));
    // The landscape choice was stored when frmPage closed with Ok, so cancelling Report Options
    // afterwards does not undo it.
    EXPECT_EQ(ThePool().Report.PageOrientations[kOrientTournamentSummary].Trimmed(), "L");
    EXPECT_TRUE(ThePool().PoolChanged);

    EXPECT_EQ(Item("MNU_Game_Page_Orientation")->text(), "Page Orien&tation...");
    drive["frmPage"] = [](QDialog* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("Landscape(9)")->isChecked());
        // Choosing "use current" disables the per-report choices.
        d->findChild<QRadioButton*>("RB_UseCurrent")->click();
        EXPECT_FALSE(d->findChild<QRadioButton*>("Landscape(9)")->isEnabled());
        d->findChild<QPushButton*>("BUT_Ok")->click();
        return d->result();
    };
    Trigger("MNU_Game_Page_Orientation");
    EXPECT_EQ(shown.last(), "frmPage");
    EXPECT_EQ(ThePool().Report.PageOrientationsMode.Trimmed(), "P");
    EXPECT_EQ(ui.MousePointer(), PointerDefault);
}

// The Report Selection dialog's Options button opens the Reports tab on the running report with
// the dialog's title.
TEST_F(ReportOptionsCommandTest, TheReportSelectionsOptionsButtonOpensTheRunningReport) {
    Start(WritePool());
    // A writer that does nothing is registered for the "PS" code, so running the pick sheet here
    // writes no output.
    program->Reports()->RegisterWriter("PS", [](ReportEngine&) {});
    // With DisplayReportSelection set to "Y", the pick sheet command shows the PrintIt selection
    // window first.
    Ctx().settings.DisplayReportSelection = "Y";
    drive["frmReportOptions"] = [this](QDialog* options) {
        EXPECT_EQ(ShownFrame(options), "ReportFrame(1)");
        EXPECT_TRUE(Find<QWidget>(options, "Report1Frame")->isVisible());
        EXPECT_EQ(Find<QLineEdit>(options, "TXT_Report1Title")->text(), "Office Sheet");
        Find<QPushButton>(options, "BUT_Ok(1)")->click();
        return options->result();
    };
    drive["PrintIt"] = [this](QDialog* d) {
        QLineEdit* title = d->findChild<QLineEdit*>("TXT_ReportTitle");
        title->selectAll();
        QTest::keyClicks(title, "Office Sheet");
        // The Options button opens frmReportOptions inside this script; the title typed here is
        // still in place once that window returns.
        d->findChild<QPushButton*>("ReportOptions")->click();
        EXPECT_EQ(d->findChild<QLineEdit*>("TXT_ReportTitle")->text(), "Office Sheet");
        // Rejecting the selection window stops the report from running.
        d->reject();
        return d->result();
    };
    Trigger("MNU_Tourney_Pick_Sheet");
    EXPECT_EQ(shown, (QStringList{"PrintIt", "frmReportOptions"}));
    // Ok in Report Options stored the title it was opened with in ReportTitles[1].
    EXPECT_EQ(ThePool().Report.ReportTitles[1].Trimmed(), "Office Sheet");
    EXPECT_TRUE(program->Reports()->commands.Available("MNU_Game_Page_Orientation"));
}

// Choose Font... and Ok without a change, for every font of the window, through the desktop's
// font dialog: it opens on each stored font as the desktop draws it, style and size included,
// and the stored fonts stay exactly as they were, and with them the web pages' style rules and
// the fonts the paper report is drawn with.
TEST_F(ReportOptionsCommandTest, ChooseFontAndOkKeepEveryStoredFont) {
    Start(WritePool());
    // Web pages are written into the test's temporary folder, and "N" skips the selection window
    // so that each trigger runs the report at once.
    Ctx().pool.Setup.ReportFolder.Set(folder.Path("web"));
    Ctx().pool.Setup.TourneyName.Set("Office Pool");
    Ctx().settings.DisplayReportSelection = "N";
    Ctx().settings.WebDisplay = "0";
    // Families the desktop has and lacks, in every style.
    const FontChoice stored[kFontElementCount] = {
        {"Arial", 18, true, true},        {"Times New Roman", 12, true, false},
        {"Courier New", 10, false, true}, {"Arial", 9, true, false},
        {"Arial", 8, false, false},       {"Times New Roman", 10, false, true},
        {"Courier New", 11, true, true},  {"Verdana", 8, false, false},
        {"Arial", 8, false, true},        {"DejaVu Serif", 9, true, false},
        {"Arial", 10, true, true},        {"Georgia", 8, false, false},
        {"Arial", 8, true, false}};
    for (int e = 0; e < kFontElementCount; ++e) {
        // FontField gives a reference to the stored style of each element, so these writes change
        // the pool directly.
        ReportFontStyle& f = FontField(ThePool().Report, static_cast<FontElement>(e));
        f.Font.Set(stored[e].name);
        f.Size = static_cast<int16_t>(stored[e].size);
        f.Bold.Set(stored[e].bold ? "Y" : "N");
        f.Italic.Set(stored[e].italic ? "Y" : "N");
    }
    // The pick sheet's page (its style rules) and the fonts of its paper pages.
    const auto styleRules = [&] {
        Ctx().settings.ReportDefault = "0";
        Trigger("MNU_Tourney_Pick_Sheet");
        const QString page = QString::fromLatin1(test::ReadAll(folder.Path("web/tournamentpicksheet.html")));
        return page.mid(page.indexOf("<style"), page.indexOf("</style>") - page.indexOf("<style"));
    };
    // ReportDefault "5" makes the trigger produce the PDF, which goes to the path queued for the
    // save question.
    const auto paperFonts = [&] {
        Ctx().settings.ReportDefault = "5";
        ui.QueuePath(folder.Path("picksheet.pdf"));
        Trigger("MNU_Tourney_Pick_Sheet");
        const PaperDocument& doc = program->Reports()->engine.Paper().Document();
        QStringList fonts;
        for (const PaperPage& page : doc.Pages())
            for (const PaperOp& op : page.ops) {
                if (op.kind != PaperOp::Text && op.kind != PaperOp::TextBox) continue;
                // Each text op's font is resolved through its style index and then its font index,
                // and the name comes from the document's string table.
                const PaperFontEntry& f = doc.Font(doc.Style(op.style).font);
                fonts << QString("%1 %2%3%4")
                             .arg(doc.String(f.name))
                             .arg(f.size)
                             .arg(f.bold ? " bold" : "")
                             .arg(f.italic ? " italic" : "");
            }
        // Duplicates are dropped and the list is sorted, so neither how often a font is used nor
        // the order of use affects the comparison.
        fonts.removeDuplicates();
        fonts.sort();
        return fonts;
    };
    const QString rulesBefore = styleRules();
    const QStringList fontsBefore = paperFonts();
    // These ASSERTs make sure both captures really hold fonts before they are used as the
    // baseline.
    ASSERT_TRUE(rulesBefore.contains(".title {FONT-SIZE: ")) << rulesBefore.toStdString();
    ASSERT_TRUE(fontsBefore.contains("Arial 18 bold italic")) << fontsBefore.join("|").toStdString();
    const ReportStyleFields before = ThePool().Report.ReportStyle;

    // With desktopFontChooser set, the window opens a real QFontDialog instead of taking a queued
    // answer.
    ui.desktopFontChooser = true;
    QList<QFont> openedOn;
    drive["frmReportOptions"] = [&](QDialog* d) {
        for (int e = 0; e < kFontElementCount; ++e) {
            const FontElementInfo& info = FontInfo(static_cast<FontElement>(e));
            // The tab whose letter matches the element's tab is clicked first, so that the
            // element's button is on show.
            for (const TabEntry& tab : TabEntries())
                if (tab.letter == info.tab) ClickTab(d, tab.caption);
            // The timer is set before the click because the click blocks in the font dialog's
            // modal loop. The timer fires inside that loop, records the font the dialog opened on
            // and presses its Ok. An ASSERT there leaves only the lambda.
            QTimer::singleShot(0, [&openedOn] {
                auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                openedOn << dialog->currentFont();
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            QTest::mouseClick(Find<QPushButton>(d, info.button), Qt::LeftButton);
        }
        // This presses the Ok of whichever frame was shown last.
        const QString frame = ShownFrame(d).remove("ReportFrame");  // "(n)"
        QTest::mouseClick(Find<QPushButton>(d, "BUT_Ok" + frame), Qt::LeftButton);
        return d->result();
    };
    Trigger("MNU_Report_Options");
    ASSERT_EQ(openedOn.size(), kFontElementCount);
    for (int e = 0; e < kFontElementCount; ++e) {
        const FontChoice& f = stored[e];
        // QFontInfo(QFont(name)).family() is the family the desktop actually resolves, so a family
        // the desktop lacks is compared against its substitute.
        EXPECT_EQ(openedOn[e].family(), QFontInfo(QFont(f.name)).family()) << e;
        EXPECT_EQ(openedOn[e].pointSizeF(), f.size) << e;
        EXPECT_EQ(openedOn[e].bold(), f.bold) << e;
        EXPECT_EQ(openedOn[e].italic(), f.italic) << e;
    }
    // Ok marks the pool as changed even though no font changed; the equality check below shows
    // that nothing was altered.
    EXPECT_TRUE(ThePool().PoolChanged);
    EXPECT_TRUE(ThePool().Report.ReportStyle == before);
    for (int e = 0; e < kFontElementCount; ++e) {
        const ReportFontStyle& f = FontField(ThePool().Report, static_cast<FontElement>(e));
        EXPECT_EQ(f.Font.Trimmed(), stored[e].name) << e;
        EXPECT_EQ(f.Bold.Trimmed(), stored[e].bold ? "Y" : "N") << e;
        EXPECT_EQ(f.Italic.Trimmed(), stored[e].italic ? "Y" : "N") << e;
    }
    // Both reports are run again after Ok and must match the baselines.
    EXPECT_EQ(styleRules(), rulesBefore);
    EXPECT_EQ(paperFonts(), fontsBefore);
}

}  // namespace
}  // namespace kv
