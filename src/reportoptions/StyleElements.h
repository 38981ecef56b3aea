#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/ColorTable.h"
#include "core/ReportRecord.h"

namespace kv {

// The colour settings of the reports, in the order of ReportRecord::CustomColors: setting k
// keeps its custom colour in CustomColors[k].
enum ColorSetting : int {
    ColorHeadingBack,
    ColorHeadingFore,
    ColorDataOddFore,
    ColorDataOddBack,
    ColorDataEvenFore,
    ColorDataEvenBack,
    ColorTitle,
    ColorCorrectPick,
    ColorWrongPick,
    ColorNotPlayed,
    ColorSubTitle,
    ColorAsOfTitle,
    ColorPageBackground,
    ColorFooter,
    ColorLine,
    ColorInstructions,
    ColorTieBreak,
    ColorScoring,
    ColorComments,
    ColorPlayerHeading,
    ColorPlayerData,
    ColorHyperlink,
    kColorSettingCount
};

// The text elements that have a font of their own.
enum FontElement : int {
    FontTitle,
    FontSubTitle,
    FontAsOfTitle,
    FontHeading,
    FontData,
    FontFooter,
    FontInstructions,
    FontTieBreak,
    FontScoring,
    FontComments,
    FontPlayerHeading,
    FontPlayerData,
    FontHyperlink,
    kFontElementCount
};

// The sample groups that are redrawn together.
enum class PreviewId {
    None,
    Title,
    SubTitle,
    AsOfTitle,
    PlayerHeading,
    PlayerData,
    TieBreak,
    Scoring,
    Comments,
    Footer,
    Heading,
    DataRows,
    BodyBackground,
};

inline constexpr int kColorListCount = kColorCustom + 1;
inline constexpr int kColorWhite = 15;

// A font as the window edits it.
struct WorkingFont {
    QString name;
    bool bold = false;
    bool italic = false;
    int size = 0;
    bool operator==(const WorkingFont&) const = default;
};

// The working copies of the fonts and custom colours, the colour lists' selections and the
// heading alignment, shared by every tab and read by the samples.
struct WorkingStyles {
    std::array<WorkingFont, kFontElementCount> fonts;
    std::array<qint32, kColorSettingCount> customColors{};
    std::array<int, kColorSettingCount> colorLists{};
    int headingAlign = 2;
};

struct ColorSettingInfo {
    const char* list;          // the colour list
    const char* customButton;  // the button that opens the colour chooser
    char tab;                  // letter of the tab that shows it
    int defaultEntry;          // ColorList index of the Defaults button (and of a damaged value)
    PreviewId preview;         // the samples that show it
};

struct FontElementInfo {
    const char* button;  // "Choose Font..."
    char tab;
    const char* defaultName;
    int defaultSize;
    bool defaultBold;
    bool defaultItalic;
    PreviewId preview;
};

const ColorSettingInfo& ColorInfo(ColorSetting setting);
const FontElementInfo& FontInfo(FontElement element);

// The 21 entries every colour list holds, "Aqua" to "Custom".
const QStringList& ColorList();

// The stored colour index and font of an element.
int16_t& ColorIndexField(ReportFields& report, ColorSetting setting);
ReportFontStyle& FontField(ReportFields& report, FontElement element);

// A stored font as the window edits it (bold and italic for any value but "N") and back.
WorkingFont ToWorkingFont(const ReportFontStyle& style);
void StoreWorkingFont(const WorkingFont& font, ReportFontStyle& style);

// The custom colour that goes with a list entry after Defaults: its paper value, white for
// "Default".
qint32 DefaultCustomColor(int entry, const ColorTables& colors);

}  // namespace kv
