/*
 * Tests the paper tab of the report options editor and the page orientation editor against the
 * pool's report fields. Each PaperTab test sets pool fields, opens the tab through the fixture,
 * then either reads control states or edits the tab's text arrays. It then calls the editor's Ok
 * or Defaults and checks what is written back to ctx.pool.Report. The orientation tests build
 * PageOrientationEditor directly on a bare Pool and follow the order Load, an optional change,
 * then Ok. They check that PoolChanged is set only when a choice was altered or clicked.
 */
#include <gtest/gtest.h>

#include "FakeUserInterface.h"
#include "ReportOptionsFixtures.h"
#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/PoolFile.h"
#include "reportoptions/PageOrientations.h"
#include "reportoptions/PaperTab.h"
#include "reportoptions/ReportOptionsEditor.h"

namespace kv {
namespace {

using test::FakeUserInterface;

class PaperTabTest : public test::ReportOptionsEditorFixture {
protected:
    PaperTab& Open() { return OpenOn<PaperTab>('P'); }
    // Searches the states by control name and returns nullptr when none has that name, so callers
    // that dereference the result assume the control exists.
    static const ControlState* State(const std::vector<ControlState>& states, const QString& name) {
        for (const ControlState& s : states)
            if (s.name == name) return &s;
        return nullptr;
    }
};

// In a 16-team pool the tab shows five single-sided rows (four rounds and the champion) and four
// dual-sided rows, reading stored widths from index 2 onward: row 0 shows SingleSidedWidths[2] =
// 13, and R1's caption is RoundNames[2].
TEST_F(PaperTabTest, ASixteenTeamPoolShowsItsRoundsAndTheChampion) {
    SetSize(16);
    auto& p = ctx.pool.Report.PaperLayout;
    p.SingleSidedWidths = {11, 12, 13, 14, 15, 16, 17};
    p.DualSidedWidths = {21, 22, 23, 24, 25, 26};
    PaperTab& tab = Open();
    const auto states = tab.States();
    const QString names[] = {"R1_Width", "R2_Width", "R3_Width", "R4_Width", "R5_Width", "R6_Width", "Champion_Width"};
    EXPECT_EQ(*State(states, "R1_Width")->caption, ctx.pool.Setup.RoundNames[2].Trimmed() + ":");
    EXPECT_EQ(*State(states, "R4_Width")->caption, ctx.pool.Setup.RoundNames[5].Trimmed() + ":");
    EXPECT_EQ(*State(states, "R5_Width")->caption, ctx.pool.Setup.RoundNames[6].Trimmed() + ":");
    // Rows 5 and 6 have no round at this size, so they are hidden with an empty caption, and their
    // boxes show "0".
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(State(states, names[row])->visible, row < 5) << row;
        if (row >= 5) {
            EXPECT_EQ(*State(states, names[row])->caption, "") << row;
        }
    }
    EXPECT_EQ(tab.singleWidths, (std::array<QString, 7>{"13", "14", "15", "16", "17", "0", "0"}));
    EXPECT_EQ(tab.dualWidths, (std::array<QString, 6>{"23", "24", "25", "26", "0", "0"}));
    EXPECT_TRUE(State(states, "TXT_Round5WidthS")->visible);
    EXPECT_FALSE(State(states, "TXT_Round6WidthS")->visible);
    EXPECT_TRUE(State(states, "TXT_Round4WidthD")->visible);
    EXPECT_FALSE(State(states, "TXT_Round5WidthD")->visible);

    // Saving maps back with the same offset: single row 0 goes to index 2 and dual row 3 to index
    // 5. The two leading entries of each array are written as 0, which drops the 11, 12, 21 and 22
    // that were stored there.
    tab.singleWidths[0] = "1300";
    tab.dualWidths[3] = "2600";
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(p.SingleSidedWidths, (std::array<int16_t, 7>{0, 0, 1300, 14, 15, 16, 17}));
    EXPECT_EQ(p.DualSidedWidths, (std::array<int16_t, 6>{0, 0, 23, 24, 25, 2600}));
}

// Defaults give exactly the layout of a new pool of the pool's size.
TEST_F(PaperTabTest, DefaultsGiveANewPoolsLayoutForThePoolsSize) {
    // Each size is compared with a fresh context whose pool was reset for that size, after every
    // paper field of ctx is filled with 9s so that Defaults must overwrite all of them.
    for (int size : {64, 32, 16, 8, 4, 2}) {
        FakeUserInterface freshUi;
        AppContext fresh(freshUi);
        NewPool(fresh);
        ResetBracketForSize(fresh.pool, size, 64, 0, size);

        NewPool(ctx);
        SetSize(size);
        auto& p = ctx.pool.Report.PaperLayout;
        p.Areas = {1, 2, 3, 4};
        p.SingleSidedWidths = {9, 9, 9, 9, 9, 9, 9};
        p.DualSidedWidths = {9, 9, 9, 9, 9, 9};
        p.SingleSidedPlayerInfoPosition = p.DualSidedPlayerInfoPosition = 9;
        p.SingleSidedSpacing = p.DualSidedSpacing = {9, 9, 9};
        ctx.pool.Report.UsePhysicalPage.Set("N");
        ctx.pool.Report.ShowGuides.Set("N");
        ctx.pool.Report.CustomBracket.Set("Y");
        PaperTab& tab = Open();
        // Defaults turns the custom bracket off, which leaves every TXT_ box disabled before Ok is
        // pressed.
        editor->Defaults();
        EXPECT_FALSE(tab.customBracket);
        for (const ControlState& s : tab.States())
            if (s.name.startsWith("TXT_")) {
                EXPECT_FALSE(s.enabled) << s.name.toStdString();
            }
        ASSERT_TRUE(editor->Ok()) << size;
        EXPECT_TRUE(p == fresh.pool.Report.PaperLayout) << size;
        EXPECT_EQ(ctx.pool.Report.UsePhysicalPage.Trimmed(), "Y");
        EXPECT_EQ(ctx.pool.Report.ShowGuides.Trimmed(), "Y");
        EXPECT_EQ(ctx.pool.Report.CustomBracket.Trimmed(), "N");
        // Ok after Defaults marks the pool changed, since the seeded 9s and flags differ from the
        // defaults.
        EXPECT_TRUE(ctx.pool.PoolChanged);
    }
    // Two teams: the final and the champion on a single-sided page, the final alone on a dual one.
    NewPool(ctx);
    SetSize(2);
    PaperTab& tab = Open();
    editor->Defaults();
    // The tab arrays hold text, so the two-team defaults are checked as strings before any Ok
    // stores them.
    EXPECT_EQ(tab.singleWidths, (std::array<QString, 7>{"1500", "1000", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(tab.dualWidths, (std::array<QString, 6>{"1500", "0", "0", "0", "0", "0"}));
}

// Each case starts from a fresh 16-team pool with a quadrant template, writes one box through a
// visitor and presses Ok. A refused case must show the case's message and name that box as the
// refusal's control. Zero is accepted, negatives give the "> 0" message, and text that does not
// parse gives the "numeric" message.
TEST_F(PaperTabTest, EveryBoxMustHoldANumberNotBelowZero) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;  // empty: accepted
    } cases[] = {
        {"TXT_BodyTop", "0", ""},
        {"TXT_BodyTop", "-5", "Body top must be > 0."},
        {"TXT_BodyTop", "abc", "Body top must be numeric."},
        {"TXT_HeadingTop", "", "Heading top must be numeric."},
        {"TXT_HeadingLeft", "-1", "Heading left must be > 0."},
        {"TXT_BodyLeft", "x", "Body left must be numeric."},
        {"TXT_Round1WidthS", "-2", "Width must be > 0."},
        {"TXT_ChampionWidthS", "wide", "Width must be numeric."},  // hidden in a 16-team pool
        {"TXT_Round6WidthD", "-3", "Width must be > 0."},
        {"TXT_PlayerInfoPosS", "x", "Player Info position width must be numeric."},
        {"TXT_PlayerInfoPosD", "-1", "Player Info position must be > 0."},
        {"TXT_GameHeightS", "x", "Game height must be numeric."},
        {"TXT_GameSpacingD", "-1", "Game spacing must be > 0."},
        {"TXT_RegionSpacingS", "x", "Quadrant spacing must be numeric."},
        {"TXT_RegionSpacingD", "-1", "Quadrant spacing must be > 0."},
        {"TXT_GameHeightD", " 300 ", ""},
    };
    for (const Case& c : cases) {
        NewPool(ctx);
        SetSize(16);
        ctx.pool.Template.TemplateID = 100;  // a quadrant template
        PaperTab& tab = Open();
        // The bracket boxes are off, yet checked.
        ASSERT_FALSE(tab.customBracket);
        // This visitor touches only the text box whose name matches, writing the case's text
        // through the reference into the tab; the check, option and list controls are left alone.
        struct Find : ControlVisitor {
            QString name, value;
            void Text(const char* n, QString& text, int, bool) override {
                if (name == n) text = value;
            }
            void Check(const char*, bool&) override {}
            void Options(std::initializer_list<const char*>, int&) override {}
            void List(const char*, int&, const QStringList&) override {}
        } set;
        set.name = c.box;
        set.value = c.text;
        // Controls walks the tab's controls through the visitor, so the edit goes into the same
        // text that Ok then checks.
        tab.Controls(set);
        const bool ok = editor->Ok();
        if (*c.message) {
            EXPECT_FALSE(ok) << c.box;
            EXPECT_EQ(ui.LastBox().text, c.message);
            ASSERT_TRUE(editor->LastRefusal());
            EXPECT_EQ(editor->LastRefusal()->control, c.box);
        } else {
            EXPECT_TRUE(ok) << c.box;
        }
    }
    // Only the last case, " 300 " in TXT_GameHeightD, is left stored: the surrounding spaces are
    // dropped and the value lands in DualSidedSpacing[0].
    EXPECT_EQ(ctx.pool.Report.PaperLayout.DualSidedSpacing[0], 300);
}

// Template 100 is a quadrant template, so the region spacing label reads "Quadrant Spacing:".
TEST_F(PaperTabTest, TheRegionSpacingRowNamesTheTemplatesRegions) {
    ctx.pool.Template.TemplateID = 100;
    const auto states = Open().States();
    EXPECT_EQ(*State(states, "LAB_AssignmentSpacing")->caption, "Quadrant Spacing:");
}

class PageOrientationTest : public ::testing::Test {
protected:
    Pool pool;
    // Writes the mode, then one letter per row, taking character row of the string for the field
    // of orientation row row. letters must hold at least kOrientationRows characters.
    void Store(const char* mode, const char* letters) {
        pool.Report.PageOrientationsMode.Set(mode);
        for (int row = 0; row < kOrientationRows; ++row)
            pool.Report.PageOrientations[OrientationRows()[static_cast<std::size_t>(row)].field].SetBytes(
                QByteArrayView(letters + row, 1));
    }
    // Joins the stored letters in OrientationRows order, so it reads back the exact string Store
    // was given when nothing changed.
    QString Letters() const {
        QString out;
        for (const OrientationRow& row : OrientationRows()) out += pool.Report.PageOrientations[row.field].Text();
        return out;
    }
};

// Mode "R" loads as useReport true, while a blank or any other mode loads as false and is written
// back by Ok as "P". Storing unchanged choices leaves PoolChanged false in every case.
TEST_F(PageOrientationTest, LoadsStoresAndMarksThePoolOnlyForAChange) {
    struct Case {
        const char* mode;
        const char* letters;
        bool useReport;
    } cases[] = {{"R", "LPLLLLPLPPPLPPPP", true}, {" ", "LLLLLLLLLLLLLLLL", false}, {"X", "PPPPPPPPPPPPPPPP", false}};
    for (const Case& c : cases) {
        Store(c.mode, c.letters);
        pool.PoolChanged = false;
        PageOrientationEditor e(pool);
        e.Load();
        EXPECT_EQ(e.useReport, c.useReport) << c.mode;
        e.Ok();
        EXPECT_FALSE(pool.PoolChanged) << c.mode;
        EXPECT_EQ(pool.Report.PageOrientationsMode.Trimmed(), c.useReport ? "R" : "P");
        EXPECT_EQ(Letters(), c.letters);
    }
    // A letter other than "L" opens as portrait and is stored "P".
    Store("R", "LxLLLLPLPPPLPP?P");
    // Positions 1 and 14 hold odd letters; both are saved as "P", so the read-back differs from
    // the stored string.
    PageOrientationEditor odd(pool);
    odd.Load();
    EXPECT_FALSE(odd.landscape[1]);
    odd.Ok();
    EXPECT_EQ(Letters(), "LPLLLLPLPPPLPPPP");

    // A click marks a change even when it selects the same choice again.
    PageOrientationEditor clicked(pool);
    clicked.Load();
    // Row 3 holds "L" in the stored string at this point.
    clicked.ChooseRow(3, true);
    clicked.Ok();
    EXPECT_TRUE(pool.PoolChanged);
}

TEST_F(PageOrientationTest, DefaultsAreANewPoolsOrientationsAndCountOnlyWhenTheyAlterAChoice) {
    // The pool already holds a new pool's choices with mode "R", so Defaults alters nothing and Ok
    // leaves PoolChanged false.
    Store("R", "LPLLLLPLPPPLPPPP");  // a new pool's choices
    PageOrientationEditor same(pool);
    same.Load();
    same.Defaults();
    same.Ok();
    EXPECT_FALSE(pool.PoolChanged);
    EXPECT_EQ(Letters(), "LPLLLLPLPPPLPPPP");

    Store("P", "PPPPPPPPPPPPPPPP");
    PageOrientationEditor changed(pool);
    changed.Load();
    changed.Defaults();
    // Defaults only flags the change and fills the editor; the pool is written on Ok, which then
    // stores mode "R" and the new pool's letters.
    EXPECT_TRUE(changed.OrientationsChanged);
    // Cancel: nothing stored.
    EXPECT_EQ(Letters(), "PPPPPPPPPPPPPPPP");
    changed.Ok();
    EXPECT_TRUE(pool.PoolChanged);
    EXPECT_EQ(pool.Report.PageOrientationsMode.Trimmed(), "R");
    EXPECT_EQ(Letters(), "LPLLLLPLPPPLPPPP");
}

}  // namespace
}  // namespace kv
