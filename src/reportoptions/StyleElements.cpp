/*
 * Describes each report colour setting and font element by its control names, tab letter, default
 * and preview group, and ties each enum value to the ReportRecord field that stores it. kColors
 * and kFonts are indexed directly by ColorSetting and FontElement, so their rows must stay in enum
 * order. A tab picks out its elements by tab letter through ColorInfo or FontInfo and reads and
 * writes the stored values through ColorIndexField or FontField. It also converts fonts to and
 * from WorkingFont for editing. DefaultCustomColor gives the custom colour that goes with a list
 * entry after Defaults.
 */
#include "reportoptions/StyleElements.h"

namespace kv {

namespace {

// Row k describes ColorSetting k. defaultEntry indexes ColorList, e.g. 9 is "Navy" and 15 is
// "White", and 'R' marks the three pick colours and the instructions colour that
// ReportsTab::Defaults resets.
constexpr ColorSettingInfo kColors[kColorSettingCount] = {
    {"HeadingBackColor", "BUT_HeadingBackColorCustom", 'B', 9, PreviewId::Heading},
    {"HeadingForeColor", "BUT_HeadingForeColorCustom", 'B', 15, PreviewId::Heading},
    {"DataOddForeColor", "BUT_DataOddForeColorCustom", 'B', 1, PreviewId::DataRows},
    {"DataOddBackColor", "BUT_DataOddBackColorCustom", 'B', 13, PreviewId::DataRows},
    {"DataEvenForeColor", "BUT_DataEvenForeColorCustom", 'B', 1, PreviewId::DataRows},
    {"DataEvenBackColor", "BUT_DataEvenBackColorCustom", 'B', 15, PreviewId::DataRows},
    {"TitleForeColor", "BUT_TitleForeColorCustom", 'G', 9, PreviewId::Title},
    {"CorrectPickForeColor", "BUT_CorrectPickForeColorCustom", 'R', 1, PreviewId::None},
    {"WrongPickForeColor", "BUT_WrongPickForeColorCustom", 'R', 12, PreviewId::None},
    {"NotPlayedForeColor", "BUT_NotPlayedForeColorCustom", 'R', 2, PreviewId::None},
    {"SubTitleForeColor", "BUT_SubTitleForeColorCustom", 'G', 1, PreviewId::SubTitle},
    {"AsOfTitleForeColor", "BUT_AsOfTitleForeColorCustom", 'H', 1, PreviewId::AsOfTitle},
    {"BodyBackgroundColor", "BUT_BodyBackgroundColorCustom", 'W', kColorDefault, PreviewId::BodyBackground},
    {"FooterForeColor", "BUT_FooterForeColorCustom", 'F', 9, PreviewId::Footer},
    {"LineColor", "BUT_LineColorCustom", 'G', 1, PreviewId::None},
    {"InstructionsForeColor", "BUT_InstructionsForeColorCustom", 'R', 1, PreviewId::None},
    {"TieBreakForeColor", "BUT_TieBreakForeColorCustom", 'D', 1, PreviewId::TieBreak},
    {"ScoringForeColor", "BUT_ScoringForeColorCustom", 'D', 1, PreviewId::Scoring},
    {"CommentsForeColor", "BUT_CommentsForeColorCustom", 'D', 1, PreviewId::Comments},
    {"PlayerHeadingForeColor", "BUT_PlayerHeadingForeColorCustom", 'H', 1, PreviewId::PlayerHeading},
    {"PlayerDataForeColor", "BUT_PlayerDataForeColorCustom", 'H', 1, PreviewId::PlayerData},
    {"HyperlinkForeColor", "BUT_HyperlinkForeColorCustom", 'W', 1, PreviewId::None},
};

// Row k describes FontElement k: its button, tab letter, default face, size, bold and italic, and
// preview group.
constexpr FontElementInfo kFonts[kFontElementCount] = {
    {"BUT_TitleFont", 'G', "Arial", 18, true, true, PreviewId::Title},
    {"BUT_SubTitleFont", 'G', "Arial", 12, true, false, PreviewId::SubTitle},
    {"BUT_AsOfTitleFont", 'H', "Arial", 10, false, true, PreviewId::AsOfTitle},
    {"BUT_HeadingFont", 'B', "Arial", 8, false, false, PreviewId::Heading},
    {"BUT_DataFont", 'B', "Arial", 8, false, false, PreviewId::DataRows},
    {"BUT_FooterFont", 'F', "Arial", 10, false, true, PreviewId::Footer},
    {"BUT_InstructionsFont", 'R', "Arial", 10, false, true, PreviewId::None},
    {"BUT_TieBreakFont", 'D', "Arial", 8, false, false, PreviewId::TieBreak},
    {"BUT_ScoringFont", 'D', "Arial", 8, false, false, PreviewId::Scoring},
    {"BUT_CommentsFont", 'D', "Arial", 8, false, false, PreviewId::Comments},
    {"BUT_PlayerHeadingFont", 'H', "Arial", 10, false, false, PreviewId::PlayerHeading},
    {"BUT_PlayerDataFont", 'H', "Arial", 8, false, false, PreviewId::PlayerData},
    {"BUT_HyperlinkFont", 'W', "Arial", 8, false, false, PreviewId::None},
};

}  // namespace

// Both index the tables directly, so the argument must be below kColorSettingCount or
// kFontElementCount.
const ColorSettingInfo& ColorInfo(ColorSetting setting) { return kColors[setting]; }
const FontElementInfo& FontInfo(FontElement element) { return kFonts[element]; }

// List indices are the stored colour entries; e.g. 15 is "White", the entry DefaultCustomColor
// uses for "Default".
const QStringList& ColorList() {
    static const QStringList entries{"Aqua",   "Black", "Blue",   "Burgundy", "Fuschia", "Green",    "Grey",
                                     "Lime",   "Maroon", "Navy",  "Olive",    "Purple",  "Red",      "Silver",
                                     "Teal",   "White", "Yellow", "Dark Tan", "Light Tan", "Default", "Custom"};
    return entries;
}

// Returns a reference into the record, so assigning through it changes the stored colour; settings
// without a case fall through to ReportColors.
int16_t& ColorIndexField(ReportFields& r, ColorSetting setting) {
    auto& s = r.ReportStyle;
    switch (setting) {
        case ColorSubTitle: return s.SubTitle.Color;
        case ColorAsOfTitle: return s.AsOfTitle.Color;
        case ColorPageBackground: return s.BodyBackgroundColor;
        case ColorFooter: return s.Footer.Color;
        // The line colour is a field of the record itself, not of ReportStyle.
        case ColorLine: return r.LineColor;
        case ColorInstructions: return s.Instructions.Color;
        case ColorTieBreak: return s.TieBreakerRules.Color;
        case ColorScoring: return s.ScoringRules.Color;
        case ColorComments: return s.Comments.Color;
        case ColorPlayerHeading: return s.PlayerInfoHeading.Color;
        case ColorPlayerData: return s.PlayerInfoData.Color;
        case ColorHyperlink: return s.Hyperlink.Color;
        default: break;
    }
    // The first ten settings are the record's ReportColors, in the same order.
    return r.ReportColors[static_cast<std::size_t>(setting)];
}

// Every element but the hyperlink has its own case; FontHyperlink, and any value outside the enum,
// maps to Hyperlink.
ReportFontStyle& FontField(ReportFields& r, FontElement element) {
    auto& s = r.ReportStyle;
    switch (element) {
        case FontTitle: return s.Title;
        case FontSubTitle: return s.SubTitle;
        case FontAsOfTitle: return s.AsOfTitle;
        case FontHeading: return s.ColumnHeading;
        case FontData: return s.DataRows;
        case FontFooter: return s.Footer;
        case FontInstructions: return s.Instructions;
        case FontTieBreak: return s.TieBreakerRules;
        case FontScoring: return s.ScoringRules;
        case FontComments: return s.Comments;
        case FontPlayerHeading: return s.PlayerInfoHeading;
        case FontPlayerData: return s.PlayerInfoData;
        default: return s.Hyperlink;
    }
}

WorkingFont ToWorkingFont(const ReportFontStyle& style) {
    // The stored face name is trimmed and the size is copied unchanged.
    return {style.Font.Trimmed(), !style.Bold.Is("N"), !style.Italic.Is("N"), style.Size};
}

// Reverse of ToWorkingFont; SetFlag writes the two flags, and the size is narrowed to the record's
// 16-bit field.
void StoreWorkingFont(const WorkingFont& font, ReportFontStyle& style) {
    style.Font.Set(font.name);
    style.Bold.SetFlag(font.bold);
    style.Italic.SetFlag(font.italic);
    style.Size = static_cast<int16_t>(font.size);
}

qint32 DefaultCustomColor(int entry, const ColorTables& colors) {
    // E.g. entry 12 gives PaperColorTable[12]; kColorDefault takes the paper value of white, entry
    // 15.
    if (entry == kColorDefault) return colors.PaperColorTable[kColorWhite];
    return colors.PaperColorTable[static_cast<std::size_t>(entry)];
}

}  // namespace kv
