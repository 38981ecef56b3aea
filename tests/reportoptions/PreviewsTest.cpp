/*
 * Tests how the report options previews turn colour list entries, custom colours and fonts into
 * sample updates for the web and paper labels. The fixture builds the colour table once, starts
 * every colour list at entry 1 with the page background at Default, and makes every font plain
 * Arial 8. Each test changes a few lists, calls PreviewSamples for one preview and looks up the
 * returned updates by label. Colours are packed with red in the low byte and blue in the third.
 */
#include <gtest/gtest.h>

#include "reportoptions/Previews.h"

namespace kv {
namespace {

// With red in the low byte, 128 + 64·256 + 64·65536 = 4210816.
constexpr qint32 kBurgundyPaper = 4210816;  // red 128, green 64, blue 64
constexpr qint32 kWhite = 0xFFFFFF;
constexpr qint32 kBlue = 0xFF0000;  // blue in the third byte
constexpr qint32 kNavy = 0x800000;

// Returns the first update with the label, or nullptr when the preview sent none for it.
const SampleUpdate* Find(const std::vector<SampleUpdate>& updates, const QString& label) {
    for (const auto& u : updates)
        if (u.label == label) return &u;
    return nullptr;
}

class Previews : public ::testing::Test {
protected:
    ColorTables colors = InitColorTable();
    WorkingStyles styles;

    // Starting every list at 1 keeps the cell backgrounds off Default, so a page colour change
    // reaches only the nine web samples in the page background test.
    void SetUp() override {
        styles.colorLists.fill(1);
        styles.colorLists[ColorPageBackground] = kColorDefault;
        for (auto& f : styles.fonts) f = {"Arial", false, false, 8};
    }
};

// Title list entry 3 gives the same foreground on both the web and paper samples, and the
// background is left unset.
TEST_F(Previews, BurgundyShowsThePaperColourInBothSamples) {
    styles.colorLists[ColorTitle] = 3;
    styles.fonts[FontTitle] = {"Arial", true, true, 18};
    const auto updates = PreviewSamples(PreviewId::Title, styles, colors);
    ASSERT_EQ(updates.size(), 2u);
    for (const char* label : {"LAB_TitleFontWeb", "LAB_TitleFontPaper"}) {
        const SampleUpdate* u = Find(updates, label);
        ASSERT_NE(u, nullptr) << label;
        EXPECT_EQ(u->fore, kBurgundyPaper);
        EXPECT_EQ(u->font, (WorkingFont{"Arial", true, true, 18}));
        EXPECT_FALSE(u->back);  // the page background stays as it was drawn
    }
}

TEST_F(Previews, ColourOfASampleByListEntry) {
    struct Case {
        int entry;
        qint32 custom;
        qint32 shown;
    };
    // Default maps to 0 whatever the custom value, and Custom returns the custom value even when
    // it is 0. Any other entry is read from the table; for example, 9 gives navy 0x800000.
    const Case cases[] = {{9, 0, kNavy}, {kColorDefault, 0x123456, 0}, {kColorCustom, 0x123456, 0x123456},
                          {kColorCustom, 0, 0}, {8, 0, 64}, {17, 0, 8438015}};
    for (const Case& c : cases) EXPECT_EQ(ColorValue(colors, c.entry, c.custom), c.shown) << c.entry;
}

TEST_F(Previews, DefaultCellBackgroundsTakeThePageColourOnTheWebAndWhiteOnPaper) {
    struct Case {
        PreviewId preview;
        ColorSetting back;
        const char* web;
        const char* paper;
    };
    const Case cases[] = {
        {PreviewId::Heading, ColorHeadingBack, "LAB_HeadingFontWeb", "LAB_HeadingFontPaper"},
        {PreviewId::DataRows, ColorDataOddBack, "LAB_DataOddFontWeb", "LAB_DataOddFontPaper"},
        {PreviewId::DataRows, ColorDataEvenBack, "LAB_DataEvenFontWeb", "LAB_DataEvenFontPaper"},
    };
    // The cell's list and the page list are both set back to Default at the top of each pass, so
    // earlier cases leave nothing behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.web);
        styles.colorLists[c.back] = kColorDefault;
        styles.colorLists[ColorPageBackground] = kColorDefault;
        auto updates = PreviewSamples(c.preview, styles, colors);
        EXPECT_EQ(Find(updates, c.web)->back, kWhite);
        EXPECT_EQ(Find(updates, c.paper)->back, kWhite);

        // With the page at entry 2, a Default cell shows blue on the web but stays white on paper.
        styles.colorLists[ColorPageBackground] = 2;
        updates = PreviewSamples(c.preview, styles, colors);
        EXPECT_EQ(Find(updates, c.web)->back, kBlue);
        EXPECT_EQ(Find(updates, c.paper)->back, kWhite);

        // A later page colour reaches the cell's web sample too, and only while it shows "Default".
        styles.colorLists[ColorPageBackground] = kColorCustom;
        styles.customColors[ColorPageBackground] = 0x00ABCDEF;
        auto page = PreviewSamples(PreviewId::BodyBackground, styles, colors);
        ASSERT_NE(Find(page, c.web), nullptr);
        EXPECT_EQ(Find(page, c.web)->back, 0x00ABCDEF);
        EXPECT_EQ(Find(page, c.paper), nullptr);
        // Once the cell has its own entry (13, shown as 0xC0C0C0), the body background preview no
        // longer sends that cell's web sample.
        styles.colorLists[c.back] = 13;
        page = PreviewSamples(PreviewId::BodyBackground, styles, colors);
        EXPECT_EQ(Find(page, c.web), nullptr);
        updates = PreviewSamples(c.preview, styles, colors);
        EXPECT_EQ(Find(updates, c.web)->back, 0xC0C0C0);
    }
}

// The body background preview sends backgrounds only: font and fore are left unset in all nine
// updates.
TEST_F(Previews, PageBackgroundColoursTheNineWebSamples) {
    styles.colorLists[ColorPageBackground] = 9;
    const auto page = PreviewSamples(PreviewId::BodyBackground, styles, colors);
    const char* web[] = {"LAB_TitleFontWeb",   "LAB_SubTitleFontWeb",      "LAB_AsOfTitleFontWeb",
                         "LAB_FooterFontWeb",  "LAB_TieBreakFontWeb",      "LAB_ScoringFontWeb",
                         "LAB_CommentsFontWeb", "LAB_PlayerHeadingFontWeb", "LAB_PlayerDataFontWeb"};
    EXPECT_EQ(page.size(), 9u);
    for (const char* label : web) {
        const SampleUpdate* u = Find(page, label);
        ASSERT_NE(u, nullptr) << label;
        EXPECT_EQ(u->back, kNavy);
        EXPECT_FALSE(u->font);
        EXPECT_FALSE(u->fore);
    }
}

// Heading alignment and colours apply to every heading update: entry 15 shows white and entry 9
// navy.
TEST_F(Previews, HeadingsShowTheirAlignmentAndTheDataRowsTheirOwnColours) {
    styles.headingAlign = 1;
    styles.colorLists[ColorHeadingFore] = 15;
    styles.colorLists[ColorHeadingBack] = 9;
    const auto heading = PreviewSamples(PreviewId::Heading, styles, colors);
    for (const auto& u : heading) {
        EXPECT_EQ(u.alignment, 1);
        EXPECT_EQ(u.fore, kWhite);
        EXPECT_EQ(u.back, kNavy);
    }
    styles.colorLists[ColorDataOddFore] = 12;
    styles.colorLists[ColorDataEvenFore] = kColorCustom;
    styles.customColors[ColorDataEvenFore] = 0x010203;
    const auto rows = PreviewSamples(PreviewId::DataRows, styles, colors);
    // There are four data row samples, odd and even, each on web and paper. Entry 12 is 0x0000FF,
    // which is red with this packing.
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(Find(rows, "LAB_DataOddFontPaper")->fore, 0x0000FF);
    EXPECT_EQ(Find(rows, "LAB_DataEvenFontWeb")->fore, 0x010203);
}

}  // namespace
}  // namespace kv
