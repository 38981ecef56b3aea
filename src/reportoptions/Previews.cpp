/*
 * Builds the label updates that redraw one group of font and colour samples from the working
 * styles and the colour tables. A preview listed in kSimple yields two updates, web then paper,
 * that set only font and text colour. Heading and DataRows also set cell backgrounds, and Heading
 * also sets alignment. BodyBackground sets only the page colour, on every simple web sample and on
 * each web cell whose background is "Default". Backgrounds resolve through PageBackground and
 * CellBackground, which fall back to paper white.
 */
#include "reportoptions/Previews.h"

namespace kv {

namespace {

// The samples that show one element in its font and text colour alone.
struct SimpleSample {
    PreviewId preview;
    FontElement font;
    ColorSetting color;
    const char* web;
    const char* paper;
};

// Each row ties a preview to its font element, its colour setting and its web and paper label
// names; BodyBackground also walks these rows to repaint every web label.
constexpr SimpleSample kSimple[] = {
    {PreviewId::Title, FontTitle, ColorTitle, "LAB_TitleFontWeb", "LAB_TitleFontPaper"},
    {PreviewId::SubTitle, FontSubTitle, ColorSubTitle, "LAB_SubTitleFontWeb", "LAB_SubTitleFontPaper"},
    {PreviewId::AsOfTitle, FontAsOfTitle, ColorAsOfTitle, "LAB_AsOfTitleFontWeb", "LAB_AsOfTitleFontPaper"},
    {PreviewId::PlayerHeading, FontPlayerHeading, ColorPlayerHeading, "LAB_PlayerHeadingFontWeb",
     "LAB_PlayerHeadingFontPaper"},
    {PreviewId::PlayerData, FontPlayerData, ColorPlayerData, "LAB_PlayerDataFontWeb", "LAB_PlayerDataFontPaper"},
    {PreviewId::TieBreak, FontTieBreak, ColorTieBreak, "LAB_TieBreakFontWeb", "LAB_TieBreakFontPaper"},
    {PreviewId::Scoring, FontScoring, ColorScoring, "LAB_ScoringFontWeb", "LAB_ScoringFontPaper"},
    {PreviewId::Comments, FontComments, ColorComments, "LAB_CommentsFontWeb", "LAB_CommentsFontPaper"},
    {PreviewId::Footer, FontFooter, ColorFooter, "LAB_FooterFontWeb", "LAB_FooterFontPaper"},
};

// The text colour comes from the setting's list selection and custom colour through ColorValue,
// and web and paper share the same value.
qint32 ListColor(ColorSetting setting, const WorkingStyles& s, const ColorTables& colors) {
    return ColorValue(colors, s.colorLists[setting], s.customColors[setting]);
}

// Goes through the cell rule, so a "Default" selection gives a different background on the web
// sample than on the paper sample.
qint32 Background(ColorSetting setting, bool web, const WorkingStyles& s, const ColorTables& colors) {
    return CellBackground(s.colorLists[setting], s.customColors[setting], web, s, colors);
}

}  // namespace

qint32 PageBackground(const WorkingStyles& s, const ColorTables& colors) {
    const int index = s.colorLists[ColorPageBackground];
    // A "Default" page background is paper white, not what ColorValue would give for that index.
    if (index == kColorDefault) return colors.PaperColorTable[kColorWhite];
    return ColorValue(colors, index, s.customColors[ColorPageBackground]);
}

qint32 CellBackground(int listIndex, qint32 custom, bool web, const WorkingStyles& s, const ColorTables& colors) {
    // Example: heading background on "Default" gives the page colour on the web sample and white
    // on paper; any other entry goes through ColorValue with the setting's custom colour.
    if (listIndex == kColorDefault) return web ? PageBackground(s, colors) : colors.PaperColorTable[kColorWhite];
    return ColorValue(colors, listIndex, custom);
}

std::vector<SampleUpdate> PreviewSamples(PreviewId preview, const WorkingStyles& s, const ColorTables& colors) {
    std::vector<SampleUpdate> out;
    // The first matching row returns at once, so a simple preview never reaches the switch below.
    for (const SimpleSample& e : kSimple) {
        if (e.preview != preview) continue;
        const qint32 fore = ListColor(e.color, s, colors);
        // Web label first, then paper; background and alignment stay empty, so those labels keep
        // what they show.
        for (const char* label : {e.web, e.paper}) out.push_back({label, s.fonts[e.font], fore, {}, {}});
        return out;
    }
    switch (preview) {
        case PreviewId::Heading: {
            const qint32 fore = ListColor(ColorHeadingFore, s, colors);
            // Both heading samples take the same font, text colour and alignment; only the
            // background rule differs between web and paper.
            out.push_back({"LAB_HeadingFontWeb", s.fonts[FontHeading], fore, Background(ColorHeadingBack, true, s, colors),
                           s.headingAlign});
            out.push_back({"LAB_HeadingFontPaper", s.fonts[FontHeading], fore,
                           Background(ColorHeadingBack, false, s, colors), s.headingAlign});
            break;
        }
        case PreviewId::DataRows: {
            const struct {
                const char* web;
                const char* paper;
                ColorSetting fore;
                ColorSetting back;
            } rows[] = {{"LAB_DataOddFontWeb", "LAB_DataOddFontPaper", ColorDataOddFore, ColorDataOddBack},
                        {"LAB_DataEvenFontWeb", "LAB_DataEvenFontPaper", ColorDataEvenFore, ColorDataEvenBack}};
            // Odd rows, then even rows, each as a web and paper pair, so DataRows yields four
            // updates in that order.
            for (const auto& r : rows) {
                const qint32 fore = ListColor(r.fore, s, colors);
                out.push_back({r.web, s.fonts[FontData], fore, Background(r.back, true, s, colors), {}});
                out.push_back({r.paper, s.fonts[FontData], fore, Background(r.back, false, s, colors), {}});
            }
            break;
        }
        case PreviewId::BodyBackground: {
            const qint32 page = PageBackground(s, colors);
            // Font and text colour are left empty, so only the background of these labels changes.
            for (const SimpleSample& e : kSimple) out.push_back({e.web, {}, {}, page, {}});
            const struct {
                ColorSetting back;
                const char* web;
            } cells[] = {{ColorHeadingBack, "LAB_HeadingFontWeb"},
                         {ColorDataOddBack, "LAB_DataOddFontWeb"},
                         {ColorDataEvenBack, "LAB_DataEvenFontWeb"}};
            for (const auto& c : cells) {
                // A cell with its own background keeps it; only cells on "Default" follow the page
                // colour.
                if (s.colorLists[c.back] == kColorDefault) out.push_back({c.web, {}, {}, page, {}});
            }
            break;
        }
        // Any other preview id gives an empty list.
        default: break;
    }
    return out;
}

}  // namespace kv
