/*
 * Fills the report settings that a pre-7 file lacks, one block per version step. The blocks cover
 * titles (before 3), listing options (before 4), web flags (before 5), column layouts, fonts and
 * paper defaults (before 6), and the rules, prizes and news reports with the custom colour list (6
 * and earlier). The blocks run in ascending order, and later blocks read what earlier ones set.
 * Block4 reads the "E" flags of Block1, Reserved20337 and Reserved20400 of Block2, and
 * Reserved20589 of Block3. Block5 copies the Reserved20001 and package flags left by Block4. Place
 * and Align write rows of a column layout, counted from 1.
 */
#include "upgrade/ReportConversion.h"

#include <initializer_list>

#include "core/PoolDefaults.h"

namespace kv::upgrade {

namespace {

using Grid = ColumnLayoutFields;

const char* const kNotUsed = "(Not used)";

// The size is narrowed to int16_t; the font name is stored through the fixed text's Set.
void Style(ReportFontStyle& style, const char* font, bool bold, bool italic, int size) {
    style.Font.Set(font);
    style.Bold.SetFlag(bold);
    style.Italic.SetFlag(italic);
    style.Size = static_cast<int16_t>(size);
}

// Rows first, first + 1, ... at positions 1, 2, ... (counted from the first row's position) with
// these widths.
void Place(Grid& grid, int firstRow, int firstPosition, std::initializer_list<int> widths) {
    // Rows are counted from 1, so each row lands at index row - 1. Example: Place(grid, 8, 7,
    // {10}) gives row 8 position 7 and width 10.
    int row = firstRow;
    int position = firstPosition;
    for (int width : widths) {
        grid.Position[row - 1] = static_cast<int16_t>(position++);
        grid.Width[row - 1] = static_cast<int16_t>(width);
        ++row;
    }
}

// "L" or "C" per row from the first row on.
void Align(Grid& grid, int firstRow, const char* letters) {
    // Any letter other than 'L' gives "Center". The loop ends at the string's terminator, so the
    // string's length is the number of rows set.
    for (int i = 0; letters[i] != '\0'; ++i) grid.Alignment[firstRow - 1 + i].Set(letters[i] == 'L' ? "Left" : "Center");
}

// The standings layouts an old flag chooses between: the compact one fills 98 percent.
void StandingsLayout(Grid& grid, bool extended) {
    // Extended widths 4+16+5+5+10+4+4+10+5+6+5+7+6+6+7 sum to 100. Compact widths 4+30+7+7+25+5
    // plus 10 for row 8 and 10 for row 13 sum to 98. In the compact case, rows 7 and 9 to 12 are
    // not placed, so they keep whatever position they held before.
    if (extended) {
        Place(grid, 1, 1, {4, 16, 5, 5, 10, 4, 4, 10, 5, 6, 5, 7, 6, 6, 7});
        return;
    }
    Place(grid, 1, 1, {4, 30, 7, 7, 25, 5});
    Place(grid, 8, 7, {10});
    Place(grid, 13, 8, {10});
}

void Block1Titles(ReportRecord& r) {
    // These two flags later choose the extended standings layout for grids 1 and 2 in Block4.
    r.Reserved20322[0].Set("E");
    r.Reserved20322[1].Set("E");
    const struct {
        int report;
        const char* title;
    } titles[] = {{1, "Tournament Pick Sheet"}, {2, "Current Standings"},   {3, "Projected Standings"},
                  {4, "Configurable Standings"}, {5, "Player Listing"},   {6, "Player Picks"},
                  {7, "Tournament Results"},    {8, "Champions Summary"}, {9, "Tournament Scenarios"},
                  {10, "Tournament History"},   {11, "Tournament Summary"}, {12, "Player Summary"},
                  {13, "Player Scenarios"},     {kReportPackage, "Report Package"}};
    for (const auto& t : titles) r.ReportTitles[t.report].Set(t.title);
}

void Block2Listings(ReportRecord& r) {
    r.Reserved20334.Set("N");
    r.Reserved20335 = 10;
    r.Reserved20337[1].Set("E");
    r.PlayerFilter.Set("A");
    r.PlayerFilterInfo4 = 0;
    r.PlayerFilterInfo5 = 0;
    r.SummarySortCode = 1;
    r.PlaceCount[2] = 10;
    r.BreakEvery[2] = 100;
    r.TableBorder = 1;
    r.PlaceCount[3] = 10;
    for (int n : {3, 4, 5}) r.BreakEvery[n] = 100;
    r.PageBreak[2].Set("N");
    r.PlayerRows[2].Set("C");
    r.PageBreak[3].Set("N");
    r.PlayerRows[3].Set("C");
    r.PageBreak[4].Set("N");
    r.PageBreak[5].Set("N");
    r.PlayerRows[9].Set("C");
    r.PlaceCount[9] = 10;
    r.CondenseTeams.Set("N");
    for (auto& f : r.SortFields) f.Set("0");
    for (auto& f : r.SortAscending) f.Set("Y");
    // These twelve flags become the first twelve package flags in Block4, which appends a
    // thirteenth.
    r.Reserved20400.Set("YYYYYYYYYYYY");
    // Entry 6, set to 9 here, later becomes the footer's colour in Block4Styles.
    r.ReportColors = {3, 15, 1, 17, 1, 18, 9, 1, 12, 2};
    r.PageBreak[12].Set("Y");
    r.BreakEvery[12] = 20;
    // Report 8 is renamed only while it still carries "Tournament Summary", because report 11
    // takes that name on the next line; any other title stays.
    if (r.ReportTitles[8].Is("Tournament Summary")) r.ReportTitles[8].Set("Champions Summary");
    r.ReportTitles[11].Set("Tournament Summary");
    r.ReportTitles[12].Set("Player Summary");
    r.ReportTitles[kReportPackage].Set("Report Package");
}

void Block3Web(ReportRecord& r) {
    r.StrikeWrongPicks.Set("N");
    r.CellPadding = 0;
    r.CellSpacing = 0;
    r.ReportBackgroundImage.Clear();
    r.Reserved20589[1].Set("Y");
    r.Reserved20589[0].Set("Y");
}

// The caption without its trailing blanks is not "(Not used)".
bool InfoFieldUsed(const FixedText<15>& caption) {
    // Trailing blanks are trimmed before the comparison, so "(Not used)" padded with five blanks
    // counts as unused. An all-blank caption trims to empty and counts as used.
    QByteArrayView bytes(caption.Data(), 15);
    while (!bytes.isEmpty() && bytes.back() == ' ') bytes.chop(1);
    return bytes != QByteArrayView(kNotUsed);
}

void Block4ColumnLayouts(ReportRecord& r, const SetupRecord& setup) {
    auto& grids = r.ColumnLayout;
    // Grids 0, 5 and 6 are driven by their Include flags, of which the first 40 are cleared. The
    // other grids have their positions zeroed and their alignment centred before the placements
    // below.
    for (int k : {1, 2, 3, 4, 7, 8, 9, 10, 12}) {
        grids[k].Position.fill(0);
        for (auto& a : grids[k].Alignment) a.Set("Center");
    }
    for (int k : {0, 5, 6}) std::fill(grids[k].Include.begin(), grids[k].Include.begin() + 40, 0);
    grids[11].Include.fill(1);

    grids[0].Include[0] = 1;
    grids[5].Include[0] = 1;
    for (int k : {2, 3, 4, 8}) grids[k].Position[0] = 1;
    // Each of the five setup captions decides two things: whether rows n + 2 of grids 0 and 5 are
    // included, and whether the listing gives that field a column.
    bool used[5];
    for (int n = 0; n < 5; ++n) {
        used[n] = InfoFieldUsed(setup.PlayerInfoCaptions[n]);
        if (!used[n]) continue;
        grids[0].Include[n + 1] = 1;
        grids[5].Include[n + 1] = 1;
    }
    for (int row = 7; row <= 10; ++row) grids[0].Include[row - 1] = 1;

    StandingsLayout(grids[1], r.Reserved20322[0].Is("E"));
    StandingsLayout(grids[2], r.Reserved20322[1].Is("E"));
    StandingsLayout(grids[3], true);

    // Player listing: the ID takes what the used information fields leave of the width.
    static constexpr int kInfoWidths[5] = {12, 12, 26, 12, 12};
    Grid& listing = grids[4];
    // Each used field takes the next position from 2 on, and the ID gets 100 minus their widths.
    // Example: with fields 0 and 2 used, row 2 sits at 2 with width 12 and row 4 at 3 with width
    // 26. That makes taken 38, so the ID's width is 62.
    int position = 2;
    int taken = 0;
    for (int n = 0; n < 5; ++n) {
        if (!used[n]) continue;
        Place(listing, n + 2, position++, {kInfoWidths[n]});
        taken += kInfoWidths[n];
    }
    Place(listing, 1, 1, {100 - taken});

    // Grid 5 drops row 7, includes rows 8 to 10, and includes row 11 only when Reserved20589[1] is
    // "Y". For version 5 files, which skip Block3, that flag comes from the file itself.
    grids[5].Include[6] = 0;
    for (int row = 8; row <= 10; ++row) grids[5].Include[row - 1] = 1;
    grids[5].Include[10] = r.Reserved20589[1].Is("Y") ? 1 : 0;
    for (int row = 1; row <= 3; ++row) grids[6].Include[row - 1] = 0;
    grids[6].Include[3] = 1;
    grids[6].Include[4] = r.Reserved20589[0].Is("Y") ? 1 : 0;

    Place(grids[7], 1, 1, {75, 25});
    StandingsLayout(grids[8], r.Reserved20337[1].Is("E"));
    Place(grids[9], 1, 1, {3, 16, 23, 5, 16, 37});
    Place(grids[10], 1, 1, {28, 12, 12, 12, 12, 12, 12});
    const auto& tb = setup.TieBreakers;
    // Row 64 of grid 11 stays included only when at least one of the three tie breakers equals 1.
    grids[11].Include[63] = (tb[0] == 1 || tb[1] == 1 || tb[2] == 1) ? 1 : 0;
    Place(grids[12], 1, 1, {20, 5, 5, 5, 5, 5, 5, 50});

    for (int n : {2, 3, 4, 5, 9, 10, 11, 13}) r.PageUsage[n] = 100;
    r.PageUsage[8] = 40;
    r.PageUsage[kReportPackage] = 40;

    // Grid 8 shares the standings alignment because it also uses StandingsLayout; the fifteen
    // letters cover rows 1 to 15.
    for (int k : {1, 2, 3, 8}) Align(grids[k], 1, "LLCCLCCCLCCCCCC");
    // Row 25 lies beyond the fifteen letters above, so it is set on its own.
    for (int k : {1, 2, 3}) grids[k].Alignment[24].Set("Left");
    Align(grids[4], 1, "LLLLLL");
    Align(grids[7], 1, "LC");
    Align(grids[9], 1, "LLLCLL");
    Align(grids[10], 1, "LCCCCCC");
    Align(grids[12], 1, "LCCCCCCL");
}

void Block4Styles(ReportRecord& r) {
    ReportStyleFields& s = r.ReportStyle;
    Style(s.Title, "Times New Roman", true, true, 18);
    Style(s.SubTitle, "Arial", true, false, 12);
    s.SubTitle.Color = 1;
    Style(s.AsOfTitle, "Arial", false, true, 10);
    s.AsOfTitle.Color = 1;
    Style(s.ColumnHeading, "Arial", false, false, 8);
    s.ColumnHeadingAlignment = 2;
    Style(s.DataRows, "Arial", false, false, 6);
    s.BodyBackgroundColor = kDefaultColorIndex;
    Style(s.Footer, "Arial", false, true, 10);
    r.FooterMode.Set("D");
    r.FooterText.Clear();
    // For files that also ran Block2, this is colour index 9.
    s.Footer.Color = r.ReportColors[6];  // the title's colour
    Style(s.Hyperlink, "Arial", false, false, 8);
    r.HyperlinkLocation = 3;
    r.HyperlinkStyle = 1;
    s.Hyperlink.Color = 1;
    Style(s.Instructions, "Arial", false, true, 10);
    s.Instructions.Color = 1;
    r.PickSheetInstructions[0].Set("Return to me when done");
    r.PickSheetInstructions[1].Set("before the tourney begins");
    for (ReportFontStyle* st : {&s.TieBreakerRules, &s.ScoringRules, &s.Comments}) {
        Style(*st, "Arial", false, false, 8);
        st->Color = 1;
    }
    Style(s.PlayerInfoHeading, "Arial", false, false, 10);
    s.PlayerInfoHeading.Color = 1;
    Style(s.PlayerInfoData, "Arial", false, false, 8);
    s.PlayerInfoData.Color = 1;
    r.CustomHeaderFile.Clear();
    r.CustomFooterFile.Clear();
    r.LineColor = 1;
    r.LineSize = 2;
    r.LineOn.Set("Y");
}

void Block4(ReportRecord& r, const SetupRecord& setup) {
    // This "D" is later copied into both bracket styles by Block5.
    r.Reserved20001.Set("D");
    Block4ColumnLayouts(r, setup);
    Block4Styles(r);
    SetPaperLayoutDefaults(r);
    // Twelve listing flags plus "Y" give thirteen flags, one for each report up to 13.
    r.ReportPackageFlags.SetBytes(r.Reserved20400.Bytes() + "Y");
    r.PlayerRows[13].Set("C");
    r.PlaceCount[13] = 10;
    r.PageBreak[13].Set("N");
    r.BreakEvery[13] = 100;
    r.ReportTitles[13].Set("Player Scenarios");
}

void Block5(ReportRecord& r, const ColorTables& colors) {
    r.IncludeRegionNames.Set("Y");
    r.CustomBracket.Set("N");
    r.ReportTitles[14].Set("Tournament Rules");
    r.PageUsage[14] = 75;
    r.PageOrientations[kOrientRules].Set("P");
    r.ReportTitles[15].Set("Tournament Prizes");
    r.PageUsage[15] = 75;
    r.PageOrientations[kOrientPrizes].Set("P");

    // Rules, Prizes and News are reports 14 to 16: their flags follow the 13 of the older
    // reports even where those end in blanks (reports left out of the package).
    r.ReportPackageFlags.SetBytes(QByteArray(r.ReportPackageFlags.Data(), 13) + "YYY");

    r.PaperBracketStyle = r.Reserved20001;
    r.WebBracketStyle = r.Reserved20001;

    ReportStyleFields& s = r.ReportStyle;
    // Each entry is copied, in order, into CustomColors[0] to [21]. Only ReportColors 0, 3 and 5
    // and the body background are looked up as backgrounds.
    const struct {
        int16_t* index;
        bool background;
    } sources[22] = {
        {&r.ReportColors[0], true},         {&r.ReportColors[1], false},      {&r.ReportColors[2], false},
        {&r.ReportColors[3], true},         {&r.ReportColors[4], false},      {&r.ReportColors[5], true},
        {&r.ReportColors[6], false},        {&r.ReportColors[7], false},      {&r.ReportColors[8], false},
        {&r.ReportColors[9], false},        {&s.SubTitle.Color, false},       {&s.AsOfTitle.Color, false},
        {&s.BodyBackgroundColor, true},     {&s.Footer.Color, false},         {&r.LineColor, false},
        {&s.Instructions.Color, false},     {&s.TieBreakerRules.Color, false}, {&s.ScoringRules.Color, false},
        {&s.Comments.Color, false},         {&s.PlayerInfoHeading.Color, false}, {&s.PlayerInfoData.Color, false},
        {&s.Hyperlink.Color, false},
    };
    for (int i = 0; i < 22; ++i) {
        int16_t& index = *sources[i].index;
        // The index is clamped in place, so the record itself is left holding 0 to 19 and not only
        // the looked-up value.
        if (index < 0 || index > kDefaultColorIndex) index = kDefaultColorIndex;
        r.CustomColors[i] = WizardColorName(colors, index, sources[i].background);
    }

    r.ReportTitles[16].Set("Tournament News");
    r.PageUsage[16] = 75;
    r.PageOrientations[kOrientNews].Set("P");
}

}  // namespace

ColorTables InitWizardColors() {
    return InitColorTable();
}

qint32 WizardColorName(const ColorTables& colors, int index, bool background) {
    // Example: index 25 becomes 19, then table entry 15 for a background or entry 1 otherwise;
    // index 4 reads entry 4 directly.
    if (index < 0 || index > kDefaultColorIndex) index = kDefaultColorIndex;
    if (index == kDefaultColorIndex) index = background ? 15 : 1;
    return colors.PaperColorTable[static_cast<std::size_t>(index)];
}

void ConvertReportRecord(ReportRecord& report, const SetupRecord& setup, int inputVersion, const ColorTables& colors) {
    const int v = inputVersion;
    // The blocks are cumulative. A version-2 file runs all five, a version-5 file runs Block4 and
    // Block5, a version-6 file runs only Block5, and version 7 runs none.
    if (v < 3) Block1Titles(report);
    if (v < 4) Block2Listings(report);
    if (v < 5) Block3Web(report);
    if (v < 6) Block4(report, setup);
    if (v <= 6) Block5(report, colors);
}

}  // namespace kv::upgrade
