#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <vector>

#include "core/FieldTable.h"
#include "core/FixedText.h"

namespace kv {

// Report number of the report package; the other reports are numbered 1 to 16.
inline constexpr int kReportPackage = 99;

// A value kept per report number (1 to 16, and 99 for the report package). Only the reports
// that the record stores a value for are read and written; the others keep what was set.
template <class T>
class ByReport {
public:
    T& operator[](int reportNumber) { return items_[Slot(reportNumber)]; }
    const T& operator[](int reportNumber) const { return items_[Slot(reportNumber)]; }
    bool operator==(const ByReport&) const = default;

private:
    // Slot 0 takes any number that is not a report, so a bad number never reaches outside.
    static constexpr int Slot(int n) { return n >= 1 && n <= 16 ? n : (n == kReportPackage ? 17 : 0); }
    std::array<T, 18> items_{};
};

// Font of one text element of the reports. Colour is a ColorList index; not every element
// stores one.
struct ReportFontStyle {
    FixedText<50> Font;
    FixedText<1> Bold;
    FixedText<1> Italic;
    int16_t Size = 0;
    int16_t Color = 0;
    bool operator==(const ReportFontStyle&) const = default;
};

struct ReportStyleFields {
    ReportFontStyle Title;
    ReportFontStyle SubTitle;
    ReportFontStyle AsOfTitle;
    ReportFontStyle ColumnHeading;
    int16_t ColumnHeadingAlignment = 0;  // 0 left, 1 right, 2 center
    ReportFontStyle DataRows;
    int16_t BodyBackgroundColor = 0;
    ReportFontStyle Footer;
    ReportFontStyle Instructions;
    ReportFontStyle TieBreakerRules;
    ReportFontStyle ScoringRules;
    ReportFontStyle Comments;
    ReportFontStyle PlayerInfoHeading;
    ReportFontStyle PlayerInfoData;
    ReportFontStyle Hyperlink;
    bool operator==(const ReportStyleFields&) const = default;
};

// Column layout k belongs to report k + 1. Layouts 0, 5 and 6 use the first 40 include flags and
// layout 11 all 75; the others use position, width and alignment per row. [r - 1] is row r.
struct ColumnLayoutFields {
    std::array<int16_t, 75> Include{};
    std::array<int16_t, 40> Position{};
    std::array<int16_t, 40> Width{};
    std::array<FixedText<6>, 40> Alignment;
    bool operator==(const ColumnLayoutFields&) const = default;
};

// Geometry of the printed bracket.
struct PaperLayoutFields {
    std::array<int16_t, 4> Areas{};  // heading top, heading left, body top, body left
    std::array<int16_t, 7> SingleSidedWidths{};
    int16_t SingleSidedPlayerInfoPosition = 0;
    std::array<int16_t, 3> SingleSidedSpacing{};  // game height, game spacing, region spacing
    std::array<int16_t, 6> DualSidedWidths{};
    int16_t DualSidedPlayerInfoPosition = 0;
    std::array<int16_t, 3> DualSidedSpacing{};
    bool operator==(const PaperLayoutFields&) const = default;
};

// Index into ReportFields::PageOrientations.
enum PageOrientationIndex {
    kOrientDualBrackets = 0,
    kOrientSingleBrackets,
    kOrientCurrentStandings,
    kOrientProjectedStandings,
    kOrientConfigurableStandings,
    kOrientPlayerListing,
    kOrientChampionsSummary,
    kOrientTournamentScenarios,
    kOrientTournamentHistory,
    kOrientTournamentSummary,
    kOrientPlayerSummary,
    kOrientReportPackage,
    kOrientPlayerScenarios,
    kOrientRules,
    kOrientPrizes,
    kOrientNews,
    kOrientCount
};

// The report settings as stored; compared field by field.
struct ReportFields {
    FixedText<1> Reserved20001;
    FixedText<30> Reserved20002;
    FixedText<20> Reserved20032;
    FixedText<10> Reserved20052;
    FixedText<10> Reserved20062;
    ByReport<FixedText<25>> ReportTitles;
    std::array<FixedText<1>, 2> Reserved20322;
    ByReport<FixedText<1>> PageBreak;   // reports 2, 3, 4, 5, 12, 13
    ByReport<FixedText<1>> PlayerRows;  // reports 2, 3, 9, 13: "C" all, "P" first places
    FixedText<1> Reserved20329;
    FixedText<1> CondenseTeams;
    FixedText<1> Reserved20333;
    FixedText<1> Reserved20334;
    int16_t Reserved20335 = 0;
    std::array<FixedText<1>, 2> Reserved20337;
    FixedText<1> Reserved20364;
    FixedText<1> PlayerFilter;  // "A" all, "4" or "5" by that information field
    int16_t PlayerFilterInfo4 = 0;
    int16_t PlayerFilterInfo5 = 0;
    int16_t SummarySortCode = 0;
    ByReport<int16_t> PlaceCount;  // reports 2, 3, 9, 13
    ByReport<int16_t> BreakEvery;  // reports 2, 3, 4, 5, 12, 13
    int16_t Reserved20376 = 0;
    int16_t TableBorder = 0;
    std::array<FixedText<2>, 3> SortFields;
    std::array<FixedText<1>, 3> SortAscending;
    FixedText<12> Reserved20400;
    std::array<int16_t, 10> ReportColors{};
    FixedText<1> StrikeWrongPicks;
    int16_t CellPadding = 0;
    int16_t CellSpacing = 0;
    FixedText<100> ReportBackgroundImage;
    std::array<FixedText<1>, 2> Reserved20589;
    std::array<ColumnLayoutFields, 13> ColumnLayout;
    ByReport<int16_t> PageUsage;  // reports 2 to 5, 8 to 11, 13 to 16 and the package
    ReportStyleFields ReportStyle;
    FixedText<1> FooterMode;  // "D" standard, "C" custom text, "N" none
    FixedText<200> FooterText;
    FixedText<255> CustomHeaderFile;
    FixedText<255> CustomFooterFile;
    int16_t LineColor = 0;
    int16_t LineSize = 0;
    FixedText<1> LineOn;
    std::array<FixedText<50>, 2> PickSheetInstructions;
    PaperLayoutFields PaperLayout;
    int16_t Reserved25727 = 0;
    FixedText<1> UsePhysicalPage;
    FixedText<1> ShowGuides;
    FixedText<1> PageOrientationsMode;  // "R" per report, "P" current page setup
    std::array<FixedText<1>, kOrientCount> PageOrientations;
    FixedText<5> HtmlExtension;
    int16_t HyperlinkLocation = 0;
    int16_t HyperlinkStyle = 0;
    FixedText<25> ReportPackageFlags;  // character n "Y": report n is in the package
    FixedText<1> IncludeRegionNames;
    FixedText<1> CustomBracket;
    FixedText<1> PaperBracketStyle;
    FixedText<1> WebBracketStyle;
    std::array<int32_t, 22> CustomColors{};

    bool operator==(const ReportFields&) const = default;
};

// How every bracket output reads a bracket-style byte (PaperBracketStyle, WebBracketStyle): "S"
// is single-sided; "D", and any other byte an old or hand-edited pool may hold (a blank one
// included), two-sided. Headings, bracket, orientation and web grid all ask here, so a page never
// mixes the two layouts.
inline bool SingleSidedBracket(const FixedText<1>& style) {
    return style.Is("S");
}

// Third section of the pool file: 15,000 bytes from byte 20001.
struct ReportRecord : ReportFields {
    static constexpr int kSize = 15000;
    static constexpr int kFirstByte = 20001;

    ReportRecord() { Raw.fill(' '); }

    // The bytes last read; writing starts from them so the filler goes back unchanged.
    std::array<char, kSize> Raw;

    bool Read(QByteArrayView bytes);
    void Write(char* out) const;
    QByteArray ToBytes() const;
    static std::vector<FieldInfo> Layout();

    bool operator==(const ReportRecord& other) const {
        return static_cast<const ReportFields&>(*this) == static_cast<const ReportFields&>(other);
    }
};

}  // namespace kv
