/*
 * Tests the Reports tab of the report options editor and the free functions behind it. These cover
 * mapping stored sort and column codes to list positions, building field grids from the pool,
 * checking single cell edits and whole grids, spreading widths to 100, and writing defaults, Ok
 * and Cancel back into the pool's report record. Fixture tests open the tab, change its state or
 * the pool, then call the editor's Ok, Defaults or Cancel and compare ctx.pool.Report. The fake
 * interface records every message box and replays queued answers, so tests count boxes before a
 * call to prove none was shown.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <numeric>

#include "FakeUserInterface.h"
#include "ReportOptionsFixtures.h"
#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "reportoptions/FieldGrids.h"
#include "reportoptions/ReportOptionsEditor.h"
#include "reportoptions/ReportsTab.h"

namespace kv {
namespace {

using test::FakeUserInterface;

// Fixture whose Open shows the editor on the tab lettered 'R' and returns that tab as a
// ReportsTab, so a test can reach its arrays directly.
class ReportsTabTest : public test::ReportOptionsEditorFixture {
protected:
    ReportsTab& Open() { return OpenOn<ReportsTab>('R'); }
};

// Both directions of MapOptionColumnIndex invert each other at each size, as in 16 "I" 7 to 3 and
// "O" 3 to 7. Indexes 0 to 2 pass unchanged, size 64 passes everything unchanged, a direction
// other than "I" or "O" gives 0, and size 12 leaves 7 as 7.
TEST(MapOptionColumnIndex, MapsBetweenStoredCodesAndListPositions) {
    struct Case {
        int poolSize;
        const char* direction;
        int index;
        int expected;
    } cases[] = {
        {16, "I", 7, 3},   {16, "I", 14, 10}, {16, "O", 3, 7},    {16, "O", 10, 14}, {16, "I", 0, 0},
        {16, "I", 1, 1},   {16, "I", 2, 2},   {16, "O", 0, 0},    {16, "O", 2, 2},   {64, "I", 14, 14},
        {64, "O", 14, 14}, {64, "I", 3, 3},   {32, "I", 4, 4},    {32, "I", 5, 3},   {2, "I", 13, 3},
        {2, "O", 3, 13},   {8, "I", 9, 3},    {16, "X", 7, 0},    {64, "", 5, 0},    {12, "I", 7, 7},
    };
    // The streamed size, direction and index name the failing case, since one test covers the
    // whole table.
    for (const Case& c : cases)
        EXPECT_EQ(MapOptionColumnIndex(c.index, c.direction, c.poolSize), c.expected)
            << c.poolSize << " " << c.direction << " " << c.index;
}

// The sort list per pool size and how a stored code shows and goes back.
TEST_F(ReportsTabTest, TheSummarySortListFollowsThePoolSize) {
    // stored is written to SummarySortCode before opening, entries is the expected list length,
    // shown is the tab's summarySort and saved is what Ok writes back. For example, size 16 stored
    // 14 shows 10, as the "I" mapping gives, and saves 14 again.
    struct Case {
        int poolSize;
        int stored;
        int entries;
        int shown;
        int saved;
    } cases[] = {
        {8, 9, 9, 3, 9},    {64, 14, 15, 14, 14}, {16, 14, 11, 10, 14}, {2, 13, 5, 3, 13}, {2, 14, 5, 4, 14},
        {64, 0, 15, 0, 0},  {32, 2, 13, 2, 2},
        // A code naming a round the pool does not play shows as the team name ascending.
        {32, 4, 13, 1, 1},  {8, 3, 9, 1, 1},      {8, 8, 9, 1, 1},
        // Codes outside every list.
        {64, 200, 15, 1, 1}, {64, -3, 15, 1, 1},
    };
    // Each case starts from a new pool, and the size is set before the code so that Open reads the
    // code against the list for that size.
    for (const Case& c : cases) {
        NewPool(ctx);
        SetSize(c.poolSize);
        ctx.pool.Report.SummarySortCode = static_cast<int16_t>(c.stored);
        ReportsTab& tab = Open();
        // List lengths grow by two per doubling of size: 5 at 2, 9 at 8, 11 at 16, 13 at 32, 15 at
        // 64.
        EXPECT_EQ(static_cast<int>(SummarySortEntries(ctx.pool.Setup).size()), c.entries) << c.poolSize;
        EXPECT_EQ(tab.summarySort, c.shown) << c.poolSize << " " << c.stored;
        // Ok has to succeed before the stored code can be read back; a refusal would leave the
        // record as it was.
        ASSERT_TRUE(editor->Ok());
        EXPECT_EQ(ctx.pool.Report.SummarySortCode, c.saved) << c.poolSize << " " << c.stored;
    }
    // Entry texts at size 8: three fixed entries, then trimmed round names with an ascending or
    // descending suffix, from RoundNames[3] at index 3 to RoundNames[5] at index 8.
    NewPool(ctx);
    SetSize(8);
    const QStringList entries = SummarySortEntries(ctx.pool.Setup);
    EXPECT_EQ(entries.mid(0, 3), (QStringList{"None", "Team Name (Ascending)", "Team Name (Descending)"}));
    EXPECT_EQ(entries[3], ctx.pool.Setup.RoundNames[3].Trimmed() + " (Ascending)");
    EXPECT_EQ(entries[8], ctx.pool.Setup.RoundNames[5].Trimmed() + " (Descending)");
}

// Returns 1-based numbers of hidden rows, matching the row numbers written in the case tables.
QList<int> HiddenRows(const FieldGrid& grid) {
    QList<int> rows;
    for (std::size_t i = 0; i < grid.rows.size(); ++i)
        if (grid.rows[i].hidden) rows << static_cast<int>(i) + 1;
    return rows;
}

// Inclusive at both ends, so Range(21, 25) gives the five rows 21 to 25.
QList<int> Range(int from, int to) {
    QList<int> rows;
    for (int r = from; r <= to; ++r) rows << r;
    return rows;
}

// Grids are built straight from setup without opening the tab. Entry style "Y" hides rows 21 to 25
// of grids 1 to 3 but not of grid 8. Size 2 hides row 8 of grids 1 and 8. Grid 11 hides the first
// 48 rows at size 16, 60 at size 4 and 62 at size 2.
TEST_F(ReportsTabTest, GridRowsHideByPoolSizeOriginalSizeAndEntryStyle) {
    struct Case {
        int poolSize;
        int originalSize;
        const char* entryStyle;
        int grid;
        QList<int> hidden;
    } cases[] = {
        {64, 64, "N", 1, {}},
        {64, 64, "Y", 1, Range(21, 25)},
        {64, 64, "Y", 2, Range(21, 25)},
        {64, 64, "Y", 3, Range(21, 25)},
        {64, 64, "Y", 8, {}},
        {2, 2, "N", 1, {8}},
        {2, 2, "N", 8, {8}},
        {2, 2, "Y", 3, QList<int>{8} + Range(21, 25)},
        {16, 64, "N", 10, {2, 3}},
        {16, 64, "N", 11, Range(1, 48)},
        {2, 2, "N", 10, Range(2, 6)},
        {2, 2, "N", 11, Range(1, 62)},
        {4, 4, "N", 11, Range(1, 60)},
        {64, 64, "N", 11, {}},
        {64, 64, "N", 10, {}},
        {2, 2, "N", 12, {}},
    };
    // Cases share one pool, so each sets all three setup values that hiding depends on.
    for (const Case& c : cases) {
        ctx.pool.Setup.PoolSize = static_cast<int16_t>(c.poolSize);
        ctx.pool.Setup.SetupPoolSize = static_cast<int16_t>(c.originalSize);
        ctx.pool.Setup.EntryStyle.Set(c.entryStyle);
        // The grids container is indexed by grid number, and a grid 0 also exists.
        const FieldGrids grids = SetupFieldGrids(ctx.pool, ctx.pool.Report);
        EXPECT_EQ(HiddenRows(grids[static_cast<std::size_t>(c.grid)]), c.hidden)
            << c.poolSize << " " << c.entryStyle << " grid " << c.grid;
    }
}

// Captions take the pool's player ID caption, round names and score word rather than fixed text.
TEST_F(ReportsTabTest, GridCaptionsComeFromThePool) {
    ctx.pool.Setup.PlayerIDCaption.Set("Entrant");
    ctx.pool.Setup.RoundNames[6].Set("Winner");
    ctx.pool.Template.ScoreWord = "Result";
    const FieldGrids grids = SetupFieldGrids(ctx.pool, ctx.pool.Report);
    // Rows are passed 1-based and turned into a vector index here.
    const auto caption = [&](int grid, int row) { return grids[static_cast<std::size_t>(grid)].rows[static_cast<std::size_t>(row - 1)].caption; };
    // Rows 3 and 4 hold the same two point captions in opposite order in grids 1 and 2.
    EXPECT_EQ(caption(1, 3), "Total Points");
    EXPECT_EQ(caption(1, 4), "Possible Points");
    EXPECT_EQ(caption(2, 3), "Possible Points");
    EXPECT_EQ(caption(2, 4), "Total Points");
    EXPECT_EQ(caption(1, 2), "Entrant");
    // Row 5 joins "Predicted " with the name set for round 6.
    EXPECT_EQ(caption(1, 5), "Predicted Winner");
    EXPECT_EQ(caption(1, 9), "Picked Winner?");
    EXPECT_EQ(caption(1, 25), "Root For");
    EXPECT_EQ(grids[8].rows.size(), 20u);
    // The score word "Result" comes back with an s appended.
    EXPECT_EQ(caption(6, 5), "Results");
    EXPECT_EQ(caption(11, 64), "Tie");
    EXPECT_EQ(caption(12, 8), "Root For");
    // Only some grids are positional: grid 0 is not, grid 4 is.
    EXPECT_FALSE(grids[0].positional);
    EXPECT_TRUE(grids[4].positional);
    EXPECT_EQ(grids[11].rows.size(), 64u);
}

// Flags are 16 Y or N characters, one per package entry, padded with 9 blanks to 25. Checking
// entries 0 and 15 gives "Y", 14 "N", "Y", then the blanks.
TEST_F(ReportsTabTest, PackageFlagsAreTheChecksFollowedByBlanks) {
    ReportsTab& tab = Open();
    tab.package.fill(false);
    tab.package[0] = tab.package[15] = true;
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(ctx.pool.Report.ReportPackageFlags.Text(), "Y" + QString(14, 'N') + "Y" + QString(9, ' '));
}

// PackageItemCheck returns whether the check is taken and, only when taken, sets the entry and
// marks OptionsChanged "Y". Entry 9 needs a history file; entries 7, 8 and 12 are refused when the
// entry style is "Y".
TEST_F(ReportsTabTest, PackageChecksOfReportsThePoolCannotRunAreRefused) {
    struct Case {
        const char* entryStyle;
        bool history;
        int entry;
        bool accepted;
        const char* message;
    } cases[] = {
        {"N", false, 9, false,
         "There is no history file associated with this type of tournament so the history report will not be "
         "available."},
        {"N", true, 9, true, nullptr},
        {"Y", true, 7, false, "The Champions Summary report is not available for Round-by-Round tournaments."},
        {"Y", true, 8, false, "The Tournament Scenarios report is not available for Round-by-Round tournaments."},
        {"Y", true, 12, false, "The Player Scenarios report is not available for Round-by-Round tournaments."},
        {"N", true, 12, true, nullptr},
        {"Y", true, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        ctx.pool.Setup.EntryStyle.Set(c.entryStyle);
        ctx.pool.Template.HistoryFile = c.history ? "history.his" : "";
        // All flags start unchecked, so each case checks a box that was clear.
        ctx.pool.Report.ReportPackageFlags.Set(QString(16, 'N'));
        ReportsTab& tab = Open();
        // The box count taken before the call shows that an accepted check shows no message.
        const int boxes = static_cast<int>(ui.Boxes().size());
        EXPECT_EQ(tab.PackageItemCheck(c.entry, true), c.accepted) << c.entry;
        EXPECT_EQ(tab.package[static_cast<std::size_t>(c.entry)], c.accepted);
        EXPECT_EQ(editor->OptionsChanged, c.accepted ? "Y" : "N");
        if (c.message) {
            EXPECT_EQ(ui.LastBox().text, c.message);
        } else {
            EXPECT_EQ(ui.Boxes().size(), boxes);
        }
        // Unchecking is always taken.
        EXPECT_TRUE(tab.PackageItemCheck(c.entry, false));
    }
}

// Counts and page usage: what a typed value gives, refused (message) or stored.
TEST_F(ReportsTabTest, CountsAndPageUsageAreCheckedOnlyWhereInForce) {
    // Box picks which tab array the typed text goes into.
    enum Box { Break, Place, Usage };
    struct Case {
        int report;
        Box box;
        bool breakOn;
        bool firstPlaces;
        const char* text;
        const char* message;  // empty: accepted
        int stored;
    } cases[] = {
        // Not in force: no message, an unusable value is replaced.
        {2, Break, false, false, "abc", "", 100},
        {2, Place, false, false, "x", "", 10},
        {13, Break, true, true, "0", "", 100},
        {9, Place, false, false, "-4", "", 10},
        {2, Break, false, false, "250", "", 250},
        // In force.
        {2, Break, true, false, "abc", "Number of players must be numeric.", 0},
        {2, Break, true, false, "0", "Number of players must be greater than 0 and less than 9999.", 0},
        {2, Break, true, false, "10000", "Number of players must be greater than 0 and less than 9999.", 0},
        {2, Break, true, false, "9999", "", 9999},
        {3, Break, true, false, "1", "", 1},
        {4, Break, true, false, "", "Number of players must be numeric.", 0},
        {12, Break, true, false, "20.5", "", 20},
        {2, Place, false, true, "0", "Number of places must be greater than 0 and less than 9999.", 0},
        {2, Place, false, true, "0.4", "Number of places must be greater than 0 and less than 9999.", 0},
        {2, Place, false, true, "0.6", "", 1},
        {3, Break, true, false, "0.6", "Number of players must be greater than 0 and less than 9999.", 0},
        {3, Place, false, true, "places", "Number of places must be numeric.", 0},
        {9, Place, false, true, "9999", "", 9999},
        {13, Place, false, true, "5", "", 5},
        {8, Usage, false, false, "0", "Page usage % must be between 1 and 100.", 0},
        {8, Usage, false, false, "101", "Page usage % must be between 1 and 100.", 0},
        {99, Usage, false, false, "1", "", 1},
        {16, Usage, false, false, "100", "", 100},
        {14, Usage, false, false, "abc", "Page usage % must be numeric.", 0},
    };
    for (const Case& c : cases) {
        NewPool(ctx);
        ReportsTab& tab = Open();
        // Tab arrays are indexed by list position, report number minus 1, except report 99, which
        // sits at position 16.
        const int p = c.report == 99 ? 16 : c.report - 1;
        // breakOn makes the break count apply, and playersShown 1 makes the place count apply;
        // page usage is always checked.
        tab.breakOn[static_cast<std::size_t>(p)] = c.breakOn;
        tab.playersShown[static_cast<std::size_t>(p)] = c.firstPlaces ? 1 : 0;
        (c.box == Break ? tab.breakCount : c.box == Place ? tab.placeCount : tab.pageUsage)[static_cast<std::size_t>(p)] =
            c.text;
        const int boxes = static_cast<int>(ui.Boxes().size());
        const bool ok = editor->Ok();
        const ReportRecord& r = ctx.pool.Report;
        // A refusal makes Ok fail, shows the message, marks the tab invalid and moves the report
        // list to the report concerned. Break "0.6" is refused but place "0.6" is stored as 1. A
        // count that does not apply is stored without a message; an unusable one becomes 100 for
        // breaks and 10 for places.
        if (*c.message) {
            EXPECT_FALSE(ok) << c.report << " " << c.text;
            EXPECT_EQ(ui.LastBox().text, c.message);
            EXPECT_EQ(editor->TabInvalid, "Y");
            // The frame of the report concerned is shown.
            EXPECT_EQ(tab.reportList, p);
            continue;
        }
        ASSERT_TRUE(ok) << c.report << " " << c.text;
        EXPECT_EQ(ui.Boxes().size(), boxes) << c.report << " " << c.text;
        // The record arrays are indexed by report number, not by list position.
        const int stored = c.box == Break ? r.BreakEvery[c.report] : c.box == Place ? r.PlaceCount[c.report]
                                                                                     : r.PageUsage[c.report];
        EXPECT_EQ(stored, c.stored) << c.report << " " << c.text;
    }
}

// Correct, wrong and not-played colours are refused when two list entries are equal. When both are
// the custom entry, their custom values are compared instead. A refusal moves the report list to
// position 5.
TEST_F(ReportsTabTest, PickColoursMustDiffer) {
    constexpr int kBlack = 1, kBlue = 2, kRed = 12, kCustom = 20;
    struct Case {
        int correct, wrong, notPlayed;
        qint32 correctCustom, wrongCustom;
        bool refused;
    } cases[] = {
        {kBlack, kBlack, kBlue, 0, 0, true},
        {kBlack, kRed, kRed, 0, 0, true},
        {kBlue, kRed, kBlue, 0, 0, true},
        {kCustom, kCustom, kBlue, 0x123456, 0x123456, true},
        {kCustom, kCustom, kBlue, 0x123456, 0x654321, false},
        {kCustom, kBlack, kBlue, 0, 0, false},  // a custom colour equal to black's value passes
        {kBlack, kRed, kBlue, 0, 0, false},
    };
    for (const Case& c : cases) {
        ReportsTab& tab = Open();
        // The colours live in the editor's shared styles rather than in the tab, so they are set
        // there before Ok.
        auto& styles = editor->Styles();
        styles.colorLists[ColorCorrectPick] = c.correct;
        styles.colorLists[ColorWrongPick] = c.wrong;
        styles.colorLists[ColorNotPlayed] = c.notPlayed;
        styles.customColors[ColorCorrectPick] = c.correctCustom;
        styles.customColors[ColorWrongPick] = c.wrongCustom;
        EXPECT_EQ(editor->Ok(), !c.refused) << c.correct << " " << c.wrong << " " << c.notPlayed;
        if (c.refused) {
            EXPECT_EQ(ui.LastBox().text, "Correct/Wrong/Not Played colors must be different.");
            EXPECT_EQ(tab.reportList, 5);
        }
    }
}

// A position grid of `rows` rows, the given ones included with their positions and widths.
FieldGrid PositionGrid(int rows, const QList<std::pair<QString, QString>>& included) {
    FieldGrid g;
    // Index 7 with positional set makes ValidateFieldGrid check positions and widths rather than
    // only includes.
    g.index = 7;
    g.positional = true;
    g.rows.resize(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        FieldRow& r = g.rows[static_cast<std::size_t>(i)];
        r.caption = QString("Field %1").arg(i + 1);
        r.align = "Left";
        r.include = "0";
        // The first included.size() rows are included with "1" and the given position and width;
        // the rest stay at "0" with position and width left as constructed.
        if (i < included.size()) {
            r.include = "1";
            r.pos = included[i].first;
            r.width = included[i].second;
        }
    }
    return g;
}

// Only rows that IncludeValue counts as included contribute, so the lists match the case tables'
// positions and widths in order.
QStringList Column(const FieldGrid& g, int column) {
    QStringList out;
    for (const FieldRow& r : g.rows)
        if (IncludeValue(r.include) != 0) out << (column == ColPos ? r.pos : r.width);
    return out;
}

// Positions must run 1 to n without gaps or repeats, and widths must total 100. A gap or repeat
// asks first about the lowest missing position: "1", "3" asks about #2, and "2", "2" about #1. Yes
// renumbers to 1, 2, while No leaves the values and gives a refusal with an empty message. A 90%
// total asks to adjust; Yes gives 34, 33, 33.
TEST(FieldGridValidation, PositionsAndWidthsAreCheckedAndOfferedForRepair) {
    const QString positionsQuestion =
        "Position #2 not found.\n\nWould you like Korvalt Pro to automatically position the selected fields?";
    struct Case {
        QList<std::pair<QString, QString>> included;
        QList<int> answers;
        QStringList boxes;  // texts shown, in order
        // Empty text means refused with no message of its own, which happens after a No answer.
        QString refusal;    // "-" accepted
        QStringList positions;
        QStringList widths;
    } cases[] = {
        {{{"1", "50"}, {"3", "50"}}, {MsgYes}, {positionsQuestion}, "-", {"1", "2"}, {"50", "50"}},
        {{{"1", "50"}, {"3", "50"}}, {MsgNo}, {positionsQuestion}, "", {"1", "3"}, {"50", "50"}},
        {{{"2", "50"}, {"2", "50"}}, {MsgYes}, {"Position #1 not found.\n\nWould you like Korvalt Pro to automatically "
                                                "position the selected fields?"},
         "-", {"1", "2"}, {"50", "50"}},
        {{{"1", "30"}, {"2", "30"}, {"3", "30"}},
         {MsgYes},
         {"Total width must equal 100%.\n\nCurrent width is 90%\n\nWould you like Korvalt Pro to automatically adjust "
          "the selected fields?"},
         "-",
         {"1", "2", "3"},
         {"34", "33", "33"}},
        {{{"1", "30"}, {"2", "30"}, {"3", "30"}}, {MsgNo}, {}, "", {"1", "2", "3"}, {"30", "30", "30"}},
        {{{"1", "1"}, {"2", "1"}, {"3", "100"}, {"4", "100"}}, {MsgYes}, {}, "-", {"1", "2", "3", "4"},
         {"1", "1", "49", "49"}},
        {{{"1", "60"}, {"2", "40"}}, {}, {}, "-", {"1", "2"}, {"60", "40"}},
        {{{"one", "60"}, {"2", "40"}}, {}, {}, "Position must be numeric.", {"one", "2"}, {"60", "40"}},
        {{{"1", "wide"}, {"2", "40"}}, {}, {}, "Width must be numeric.", {"1", "2"}, {"wide", "40"}},
        {{{"1", "0"}, {"2", "100"}}, {}, {}, "Width must be between 1 and 100.", {"1", "2"}, {"0", "100"}},
        {{{"1", "101"}}, {}, {}, "Width must be between 1 and 100.", {"1"}, {"101"}},
        {{}, {}, {}, "You must select at least one column to appear on the report.", {}, {}},
    };
    for (const Case& c : cases) {
        FakeUserInterface ui;
        AppContext ctx(ui);
        for (int a : c.answers) ui.QueueAnswer(a);
        FieldGrid grid = PositionGrid(5, c.included);
        // The callback must run at least once whenever the grid is refused.
        int before = 0;
        const auto refusal = ValidateFieldGrid(grid, ctx.iface, [&] { ++before; });
        if (c.refusal == "-") {
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
        } else {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->message, c.refusal);
            EXPECT_GT(before, 0);
        }
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(ui.BoxTexts(), c.boxes);
        }
        else ui.BoxTexts();
        // Each box shown here is a Yes/No question titled for positions or widths.
        for (const test::ShownBox& box : ui.Boxes()) {
            EXPECT_EQ(box.buttons, BoxButtons::YesNo);
            EXPECT_TRUE(box.title == "Field Positions" || box.title == "Field Widths") << box.title.toStdString();
        }
        EXPECT_EQ(Column(grid, ColPos), c.positions);
        EXPECT_EQ(Column(grid, ColWidth), c.widths);
        // Every queued answer must have been used, so a question that did not appear fails the
        // case.
        ui.ExpectQueuesEmpty();
    }
}

// The width passes as first written: each pass adds (or takes) 1 per row until the total is 100,
// going below 1 where the rows are narrow.
void ReferenceAdjust(std::vector<int>& widths) {
    // Adds or takes 1 per row in order and stops mid-pass once the total reaches 100. For 30, 30,
    // 30 the ten added units give 34, 33, 33. For 1, 1, 100, 100, 102 units come off: 26 from each
    // of the first two rows and 25 from the others, giving -25, -25, 75, 75.
    int total = std::accumulate(widths.begin(), widths.end(), 0);
    const int step = total < 100 ? 1 : -1;
    while (total != 100) {
        for (int& w : widths) {
            if (total == 100) break;
            w += step;
            total += step;
        }
    }
}

// A fixed seed makes the 400 layouts repeatable, each of 1 to 25 rows with about a third of the
// widths 1 to 3. AdjustWidthsTo100 must always reach a total of 100 with no width below 1. It must
// match the reference passes whenever they stay at 1 or more. compared proves at least one layout
// was really compared.
TEST(FieldGridValidation, WidthAdjustmentEqualsThePassesWheneverTheyStayValidAndAlwaysEndsValid) {
    QRandomGenerator random(27);
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + static_cast<int>(random.bounded(25));
        std::vector<int> widths(static_cast<std::size_t>(n));
        // Narrow columns beside wide ones, as damaged and hand-typed layouts have them.
        for (int& w : widths) w = random.bounded(3) == 0 ? 1 + static_cast<int>(random.bounded(3)) : 1 + static_cast<int>(random.bounded(100));
        std::vector<int> ours = widths;
        std::vector<int> reference = widths;
        AdjustWidthsTo100(ours);
        ReferenceAdjust(reference);
        EXPECT_EQ(std::accumulate(ours.begin(), ours.end(), 0), 100) << round;
        EXPECT_GE(*std::min_element(ours.begin(), ours.end()), 1) << round;
        if (*std::min_element(reference.begin(), reference.end()) >= 1) {
            EXPECT_EQ(ours, reference) << round;
            ++compared;
        }
    }
    // Here the reference would go below 1, and the result 1, 1, 49, 49 keeps the narrow rows at 1.
    std::vector<int> narrow{1, 1, 100, 100};
    AdjustWidthsTo100(narrow);
    EXPECT_EQ(narrow, (std::vector<int>{1, 1, 49, 49}));
    std::vector<int> thirty{30, 30, 30};
    AdjustWidthsTo100(thirty);
    EXPECT_EQ(thirty, (std::vector<int>{34, 33, 33}));
    EXPECT_GT(compared, 0);
}

// ValidateFieldEdit returns true when the edit is cancelled. confirm records each kind it is asked
// about and returns the current answer. With PlayerInfoCaptions[3] set to "(Not used)", including
// grid 1 row 19 or grid 0 row 5 is refused as undefined. Position and width cells of grid 1 row 12
// are cancelled while its alignment cell is not.
TEST_F(ReportsTabTest, CellEditsFollowTheRules) {
    ctx.pool.Setup.PlayerInfoCaptions[3].Set("(Not used)");
    FieldGrids grids = SetupFieldGrids(ctx.pool, ctx.pool.Report);
    QStringList asked;
    bool answer = true;
    const auto confirm = [&](const QString& kind) {
        asked << kind;
        return answer;
    };
    // Current Standings rows 21-25 start unchecked in a new pool.
    struct Case {
        // grid and row are 1-based as shown on screen, column is one of the Col constants, and
        // cancelled is the expected return value.
        int grid, row, column;
        bool confirmAnswer;
        bool cancelled;
        QStringList asked;
        const char* message;
    } cases[] = {
        {1, 3, ColField, true, true, {}, nullptr},
        {1, 19, ColInclude, true, true, {}, "You cannot include a field that has not been defined."},
        {0, 5, ColInclude, true, true, {}, "You cannot include a field that has not been defined."},
        {1, 25, ColInclude, false, true, {"C"}, nullptr},
        {1, 25, ColInclude, true, false, {"C"}, nullptr},
        {2, 21, ColInclude, true, false, {"P"}, nullptr},
        {3, 24, ColInclude, true, false, {"A"}, nullptr},
        {12, 8, ColInclude, false, false, {}, nullptr},
        {1, 12, ColPos, true, true, {}, nullptr},
        {1, 12, ColWidth, true, true, {}, nullptr},
        {1, 12, ColAlign, true, false, {}, nullptr},
        {1, 2, ColWidth, true, false, {}, nullptr},
        {1, 2, ColInclude, true, false, {}, nullptr},
    };
    // The grids are built once and shared by every case.
    for (const Case& c : cases) {
        asked.clear();
        // A false answer to the "C" question on grid 1 row 25 cancels the edit, and a true answer
        // lets it through.
        answer = c.confirmAnswer;
        const int boxes = static_cast<int>(ui.Boxes().size());
        EXPECT_EQ(ValidateFieldEdit(grids[static_cast<std::size_t>(c.grid)], c.row, c.column, ctx.iface, confirm),
                  c.cancelled)
            << c.grid << " " << c.row << " " << c.column;
        EXPECT_EQ(asked, c.asked) << c.grid << " " << c.row;
        if (c.message) {
            EXPECT_EQ(ui.LastBox().text, c.message);
        } else {
            EXPECT_EQ(ui.Boxes().size(), boxes);
        }
    }
    // With "Best Finish Place" included, "Root For" asks nothing.
    grids[1].rows[20].include = "10";
    asked.clear();
    EXPECT_FALSE(ValidateFieldEdit(grids[1], 25, ColInclude, ctx.iface, confirm));
    EXPECT_TRUE(asked.isEmpty());

    // Unchecking empties Pos and Width; an include grid keeps its one cell.
    grids[1].rows[1].include = "0";
    // Row 2 is 1-based, so it clears rows[1] while row 1's position stays.
    AfterFieldEdit(grids[1], 2, ColInclude);
    EXPECT_TRUE(grids[1].rows[1].pos.isEmpty());
    EXPECT_TRUE(grids[1].rows[1].width.isEmpty());
    EXPECT_FALSE(grids[1].rows[0].pos.isEmpty());
}

// ReadBackFieldGrids returns false when nothing changed. Layout entries beyond a grid's rows, here
// alignment 30 of grid 1, are kept as stored.
TEST_F(ReportsTabTest, ReadingBackUntouchedGridsChangesNothing) {
    ReportRecord report = ctx.pool.Report;
    report.ColumnLayout[1].Alignment[30].Set("Odd");  // beyond the grid's rows: kept
    const ReportRecord before = report;
    const FieldGrids grids = SetupFieldGrids(ctx.pool, report);
    EXPECT_FALSE(ReadBackFieldGrids(grids, report));
    EXPECT_TRUE(report == before);
}

// Grid 7 has repeated positions and a 40% total; grid 9 has width 500 in its third row. Two Yes
// answers let grid 7 be renumbered and widened. The first two box texts are those questions, and
// the third is grid 9's refusal. refusedCell points at row 3, the 1-based row of Width[2].
TEST_F(ReportsTabTest, ADamagedLayoutLoadsAndIsOfferedForRepair) {
    auto& layout = ctx.pool.Report.ColumnLayout[7];  // Champions Summary
    layout.Position[0] = 3;
    layout.Position[1] = 3;
    layout.Width[0] = 20;
    layout.Width[1] = 20;
    layout.Alignment[0].Set("Wobble");
    auto& history = ctx.pool.Report.ColumnLayout[9];
    history.Width[2] = 500;
    ReportsTab& tab = Open();
    EXPECT_EQ(tab.grids[7].rows[0].align, "Wobble");
    // The out-of-range width is refused first (grid 7 comes before grid 9 but is repaired).
    ui.QueueAnswer(MsgYes);
    ui.QueueAnswer(MsgYes);
    EXPECT_FALSE(editor->Ok());
    EXPECT_EQ(ui.BoxTexts().mid(2), QStringList{"Width must be between 1 and 100."});
    EXPECT_EQ(tab.reportList, 9);
    EXPECT_EQ(tab.refusedCell.grid, 9);
    EXPECT_EQ(tab.refusedCell.row, 3);
    EXPECT_EQ(tab.refusedCell.column, ColWidth);
    // With the width in range Ok succeeds, and grid 7's two fields become positions 1, 2 and
    // widths 50, 50. 20 + 20 is 60 short, and 30 is added to each. The unknown alignment "Wobble"
    // is stored unchanged.
    tab.grids[9].rows[2].width = "20";
    EXPECT_TRUE(editor->Ok());
    EXPECT_EQ(ctx.pool.Report.ColumnLayout[7].Position[0], 1);
    EXPECT_EQ(ctx.pool.Report.ColumnLayout[7].Position[1], 2);
    EXPECT_EQ(ctx.pool.Report.ColumnLayout[7].Width[0], 50);
    EXPECT_EQ(ctx.pool.Report.ColumnLayout[7].Width[1], 50);
    EXPECT_EQ(ctx.pool.Report.ColumnLayout[7].Alignment[0].Trimmed(), "Wobble");
}

// The selection title is trimmed to "Champs" and given to position 7, which is stored as
// ReportTitles[8]. The tab opens on report 7, which a Round-by-Round pool cannot run, so its
// message is shown on opening; the package check is not taken and OptionsChanged stays "N".
TEST_F(ReportsTabTest, OpenedFromTheReportSelectionTheReportTakesTheDialogsTitle) {
    ctx.pool.Setup.EntryStyle.Set("Y");
    opening.startTab = "R";
    opening.reportIndex = 7;
    opening.selectionTitle = "  Champs  ";
    ReportsTab& tab = Open();
    EXPECT_EQ(editor->CurrentTab, "R");
    EXPECT_EQ(tab.reportList, 7);
    EXPECT_EQ(tab.titles[7], "Champs");
    EXPECT_EQ(tab.packageEntries[7], "Champs");
    EXPECT_EQ(ui.LastBox().text, "The Champions Summary report is not available for Round-by-Round tournaments.");
    EXPECT_EQ(editor->OptionsChanged, "N");
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(ctx.pool.Report.ReportTitles[8].Trimmed(), "Champs");
}

// The fields the Reports tab edits, from a record.
struct TabFields {
    // Titles are held by list position, 17 in all; layouts hold the 13 column layouts.
    std::array<QString, 17> titles;
    std::array<int16_t, 3> pickColors;
    std::array<qint32, 4> customColors;  // correct, wrong, not played, instructions
    QString strike, filter, instructions, instructionsFont;
    int16_t filter4, filter5, sortCode;
    QString breaks, places;
    QList<int> counts, usage;
    std::array<ColumnLayoutFields, 13> layouts;
    QString package;
    // The defaulted equality lets a whole record's tab fields be compared at once after the
    // per-field checks.
    bool operator==(const TabFields&) const = default;
};

TabFields FieldsOf(const ReportRecord& r) {
    TabFields f;
    // ReportNumberAt turns each list position into the report number that indexes the title array.
    for (int p = 0; p < 17; ++p) f.titles[static_cast<std::size_t>(p)] = r.ReportTitles[ReportNumberAt(p)].Text();
    f.pickColors = {r.ReportColors[7], r.ReportColors[8], r.ReportColors[9]};
    f.customColors = {r.CustomColors[7], r.CustomColors[8], r.CustomColors[9], r.CustomColors[15]};
    f.strike = r.StrikeWrongPicks.Text();
    f.filter = r.PlayerFilter.Text();
    // The two instruction lines and the font's parts are joined into single strings so that each
    // compares as one value.
    f.instructions = r.PickSheetInstructions[0].Text() + r.PickSheetInstructions[1].Text();
    const ReportFontStyle& font = r.ReportStyle.Instructions;
    f.instructionsFont = font.Font.Text() + font.Bold.Text() + font.Italic.Text() + QString::number(font.Size) + "/" +
                         QString::number(font.Color);
    f.filter4 = r.PlayerFilterInfo4;
    f.filter5 = r.PlayerFilterInfo5;
    f.sortCode = r.SummarySortCode;
    // counts holds the six BreakEvery values first, then the four PlaceCount values, so their
    // order matters to the comparison.
    for (int n : {2, 3, 4, 5, 12, 13}) {
        f.breaks += r.PageBreak[n].Text();
        f.counts << r.BreakEvery[n];
    }
    for (int n : {2, 3, 9, 13}) {
        f.places += r.PlayerRows[n].Text();
        f.counts << r.PlaceCount[n];
    }
    for (int n : {2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15, 16, 99}) f.usage << r.PageUsage[n];
    f.layouts = r.ColumnLayout;
    f.package = r.ReportPackageFlags.Text();
    return f;
}

// Every field the Reports tab edits, set to values no default has.
void Scramble(ReportRecord& r) {
    // A fixed seed keeps the scrambled layouts the same on every run, so the expected values built
    // from them stay fixed.
    QRandomGenerator random(112);
    for (int p = 0; p < 17; ++p) r.ReportTitles[ReportNumberAt(p)].Set(QString("Title %1").arg(p));
    r.ReportColors[7] = r.ReportColors[8] = r.ReportColors[9] = 5;
    for (int k : {7, 8, 9, 15}) r.CustomColors[static_cast<std::size_t>(k)] = 0x010203;
    r.StrikeWrongPicks.Set("Y");
    r.PlayerFilter.Set("4");
    r.PlayerFilterInfo4 = r.PlayerFilterInfo5 = 1;
    r.SummarySortCode = 2;
    r.PickSheetInstructions[0].Set("one");
    r.PickSheetInstructions[1].Set("two");
    r.ReportStyle.Instructions.Font.Set("Courier");
    r.ReportStyle.Instructions.Size = 30;
    r.ReportStyle.Instructions.Color = 7;
    for (int n : {2, 3, 4, 5, 12, 13}) {
        r.PageBreak[n].Set(n == 12 ? "N" : "Y");
        r.BreakEvery[n] = 7;
    }
    for (int n : {2, 3, 9, 13}) {
        r.PlayerRows[n].Set("P");
        r.PlaceCount[n] = 3;
    }
    for (int n : {2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15, 16, 99}) r.PageUsage[n] = 55;
    for (auto& layout : r.ColumnLayout) {
        // Include is 0 or 1; the first 40 positions are 0 to 2 and widths 0 to 99, so many layouts
        // are invalid until Defaults replaces them.
        for (auto& v : layout.Include) v = static_cast<int16_t>(random.bounded(2));
        for (int i = 0; i < 40; ++i) {
            layout.Position[static_cast<std::size_t>(i)] = static_cast<int16_t>(random.bounded(3));
            layout.Width[static_cast<std::size_t>(i)] = static_cast<int16_t>(random.bounded(100));
            layout.Alignment[static_cast<std::size_t>(i)].Set("Right");
        }
    }
    // 19 characters, including letters other than Y and N, so the stored flags cannot match a
    // default by chance.
    r.ReportPackageFlags.Set("NYNYNYNYNYNYNYNYxyz");
}

// Rows of grids 0 to 12, such as 25 for grid 1, 20 for grid 8 and 64 for grid 11; layout entries
// from this count on lie beyond the grid.
constexpr int kGridRows[13] = {10, 25, 25, 25, 7, 11, 5, 2, 20, 6, 7, 64, 13};

// Defaults then Ok against a new pool's settings: the four differences are the only ones.
TEST_F(ReportsTabTest, DefaultsGiveANewPoolsSettingsButForTheFourDifferences) {
    // Difference 1, the Tournament Summary for the pool's size: team name width and the first
    // round row shown; difference 2, the Player Summary's first game played.
    struct Size {
        // Team width and the shown round rows total 100: at size 32, team width 40 plus rows 3 to
        // 7 at 12 each gives 40 + 60. firstGame is the first Player Summary game included, such as
        // 49 at size 16, where rows 1 to 48 are hidden.
        int poolSize, teamWidth, firstRoundRow, firstGame;
    } sizes[] = {{64, 28, 2, 1}, {32, 40, 3, 33}, {16, 52, 4, 49}, {8, 64, 5, 57}, {4, 76, 6, 61}, {2, 88, 7, 63}};
    // 6 sizes by entry style, history and caption count give 48 pools, each checked from a new
    // pool.
    for (const Size& size : sizes) {
        for (const bool roundByRound : {false, true}) {
            for (const bool history : {false, true}) {
                for (const bool fiveCaptions : {false, true}) {
                    NewPool(ctx);
                    Pool& pool = ctx.pool;
                    SetSize(size.poolSize);
                    pool.Setup.EntryStyle.Set(roundByRound ? "Y" : "N");
                    pool.Template.HistoryFile = history ? "tourney.his" : "";
                    // The first two captions are always set; the other three are "(Not used)"
                    // unless fiveCaptions is true.
                    for (int f = 0; f < 5; ++f)
                        pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(f)].Set(
                            fiveCaptions || f < 2 ? QString("Info %1").arg(f + 1) : QString("(Not used)"));
                    pool.Setup.TieBreakers = {0, 1, 0};

                    // A new pool with this setup.
                    Pool fresh;
                    // The fresh pool takes this setup, then the captions and tie breakers are
                    // restored before SetDefaultColumnLayouts. The expected layouts are therefore
                    // built from the test's values.
                    fresh.Setup = pool.Setup;
                    SetPoolDefaults(fresh, PoolDefaultsKind::KV, "/tmp", ctx.colorTables);
                    // The layouts a new pool gets with these captions and tie breakers.
                    fresh.Setup.PlayerInfoCaptions = pool.Setup.PlayerInfoCaptions;
                    fresh.Setup.TieBreakers = pool.Setup.TieBreakers;
                    SetDefaultColumnLayouts(fresh);
                    TabFields expected = FieldsOf(fresh.Report);

                    // Scrambling makes Defaults overwrite every field the tab edits before Ok.
                    Scramble(pool.Report);
                    const ReportRecord scrambled = pool.Report;
                    // Entries beyond each grid's rows keep what was stored (differences 2 and 4).
                    for (int k = 0; k < 13; ++k) {
                        auto& e = expected.layouts[static_cast<std::size_t>(k)];
                        const auto& s = scrambled.ColumnLayout[static_cast<std::size_t>(k)];
                        // Include holds 75 entries and the other layout arrays 40, so each loop
                        // runs to its own length.
                        for (int i = kGridRows[k]; i < 75; ++i) e.Include[static_cast<std::size_t>(i)] = s.Include[static_cast<std::size_t>(i)];
                        for (int i = kGridRows[k]; i < 40; ++i) {
                            e.Position[static_cast<std::size_t>(i)] = s.Position[static_cast<std::size_t>(i)];
                            e.Width[static_cast<std::size_t>(i)] = s.Width[static_cast<std::size_t>(i)];
                            e.Alignment[static_cast<std::size_t>(i)] = s.Alignment[static_cast<std::size_t>(i)];
                        }
                        // Include grids keep their stored positions, widths and alignments;
                        // position grids their stored include entries.
                        if (!IsPositionGrid(k)) {
                            // Include grids take only include entries from the tab, so the
                            // scrambled positions, widths and alignments stay.
                            e.Position = s.Position;
                            e.Width = s.Width;
                            e.Alignment = s.Alignment;
                        } else {
                            e.Include = s.Include;
                        }
                    }
                    // A field not shown has width 0 once read back; a new pool may keep an
                    // earlier width beside its position 0, which no report reads.
                    for (int k = 0; k < 13; ++k) {
                        auto& e = expected.layouts[static_cast<std::size_t>(k)];
                        // Only position grids read widths, so for them a row at position 0 is
                        // expected with width 0.
                        if (!IsPositionGrid(k)) continue;
                        for (int i = 0; i < kGridRows[k]; ++i)
                            if (e.Position[static_cast<std::size_t>(i)] == 0) e.Width[static_cast<std::size_t>(i)] = 0;
                    }
                    // Difference 1.
                    auto& summary = expected.layouts[10];
                    // Row 1 is the team name at position 1. Rows from firstRoundRow on are
                    // numbered from 2 with width 12, and rows before it get 0 and 0. At size 16,
                    // rows 4 to 7 become positions 2 to 5.
                    for (int row = 1; row <= 7; ++row) {
                        const bool shown = row == 1 || row >= size.firstRoundRow;
                        summary.Position[static_cast<std::size_t>(row - 1)] =
                            static_cast<int16_t>(row == 1 ? 1 : shown ? row - size.firstRoundRow + 2 : 0);
                        summary.Width[static_cast<std::size_t>(row - 1)] =
                            static_cast<int16_t>(row == 1 ? size.teamWidth : shown ? 12 : 0);
                    }
                    // Difference 2.
                    for (int game = 1; game <= 62; ++game)
                        expected.layouts[11].Include[static_cast<std::size_t>(game - 1)] = game >= size.firstGame ? 1 : 0;
                    // Difference 3.
                    QString package(16, 'Y');
                    // These are the entries PackageItemCheck refuses: 9 without a history file,
                    // and 7, 8 and 12 in a Round-by-Round pool.
                    if (!history) package[9] = 'N';
                    if (roundByRound) package[7] = package[8] = package[12] = 'N';
                    expected.package = package + QString(9, ' ');

                    // opening is cleared so that this pool opens on the default tab, which must
                    // still be the Reports tab.
                    opening = {};
                    Open();
                    ASSERT_EQ(editor->CurrentTabEntry().letter, 'R');
                    editor->Defaults();
                    const auto afterOnce = editor->TabAs<ReportsTab>('R')->grids;
                    // A second Defaults has to give the same grids as the first.
                    editor->Defaults();
                    EXPECT_EQ(editor->TabAs<ReportsTab>('R')->grids, afterOnce);
                    // On failure every message shown is printed, joined by bars.
                    ASSERT_TRUE(editor->Ok()) << ui.BoxTexts().join("|").toStdString();
                    const TabFields got = FieldsOf(pool.Report);
                    const std::string where = std::to_string(size.poolSize) + (roundByRound ? " rbr" : "") +
                                              (history ? " history" : "") + (fiveCaptions ? " five" : " two");
                    EXPECT_EQ(got.titles, expected.titles) << where;
                    EXPECT_EQ(got.pickColors, expected.pickColors) << where;
                    EXPECT_EQ(got.customColors, expected.customColors) << where;
                    EXPECT_EQ(got.instructionsFont, expected.instructionsFont) << where;
                    for (int k = 0; k < 13; ++k)
                        EXPECT_TRUE(got.layouts[static_cast<std::size_t>(k)] == expected.layouts[static_cast<std::size_t>(k)])
                            << where << " layout " << k;
                    EXPECT_EQ(got.package, expected.package) << where;
                    // After the per-field checks pinpoint a difference, the whole comparison
                    // catches any field they skip.
                    EXPECT_TRUE(got == expected) << where;
                    EXPECT_TRUE(pool.PoolChanged);
                }
            }
        }
    }
}

// Cancel after Defaults must leave the scrambled record untouched and the pool not marked as
// changed.
TEST_F(ReportsTabTest, DefaultsThenCancelChangesNothing) {
    Scramble(ctx.pool.Report);
    const ReportRecord before = ctx.pool.Report;
    Open();
    editor->Defaults();
    editor->Cancel();
    EXPECT_TRUE(ctx.pool.Report == before);
    EXPECT_FALSE(ctx.pool.PoolChanged);
}

}  // namespace
}  // namespace kv
