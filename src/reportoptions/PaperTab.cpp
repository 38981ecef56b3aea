/*
 * Edits the paper bracket layout: the heading and body areas, the round widths of single and dual
 * sided brackets, each side's player info position and spacings, and three check boxes. The width
 * boxes are shifted by the pool's first bracket round, so box i stands for stored entry first - 1
 * + i; FillFrom, Save and States all share this mapping through FirstRound. Load and Defaults fill
 * the boxes through FillFrom. Save stores each box that parses and zeroes the entries before the
 * first round. Validate refuses non-numeric or negative text, and States shows, enables and labels
 * the boxes by round count and the custom bracket flag.
 */
#include "reportoptions/PaperTab.h"

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/NumericText.h"
#include "core/Pool.h"
#include "core/PoolDefaults.h"

namespace kv {

namespace {

// Index i of each name array pairs with index i of the member it names in Controls, Validate and
// States.
const char* const kAreaBoxes[] = {"TXT_HeadingTop", "TXT_HeadingLeft", "TXT_BodyTop", "TXT_BodyLeft"};
const char* const kSingleWidthBoxes[] = {"TXT_Round1WidthS", "TXT_Round2WidthS", "TXT_Round3WidthS",
                                         "TXT_Round4WidthS", "TXT_Round5WidthS", "TXT_Round6WidthS",
                                         "TXT_ChampionWidthS"};
const char* const kDualWidthBoxes[] = {"TXT_Round1WidthD", "TXT_Round2WidthD", "TXT_Round3WidthD",
                                       "TXT_Round4WidthD", "TXT_Round5WidthD", "TXT_Round6WidthD"};
const char* const kSingleSettingBoxes[] = {"TXT_PlayerInfoPosS", "TXT_GameHeightS", "TXT_GameSpacingS",
                                           "TXT_RegionSpacingS"};
const char* const kDualSettingBoxes[] = {"TXT_PlayerInfoPosD", "TXT_GameHeightD", "TXT_GameSpacingD",
                                         "TXT_RegionSpacingD"};
// One label per single sided width row; States sets their captions.
const char* const kRowLabels[] = {"R1_Width", "R2_Width", "R3_Width", "R4_Width", "R5_Width", "R6_Width",
                                  "Champion_Width"};

QString Number(int16_t value) { return QString::number(value); }

}  // namespace

int PaperTab::FirstRound() const {
    // A result of 0 or below falls back to round 1, so the mapping then starts at stored entry 0.
    const int first = PoolFirstBoardRound(ctx_.pool.Setup.PoolSize);
    return first > 0 ? first : 1;
}

// Example: first round 3 gives 5 rows, rounds 3 to 6 and the champion row; first round 1 gives all
// 7.
int PaperTab::ShownRows() const { return 8 - FirstRound(); }

void PaperTab::FillFrom(const ReportRecord& r, bool widths) {
    const PaperLayoutFields& p = r.PaperLayout;
    for (int i = 0; i < 4; ++i) areas[i] = Number(p.Areas[i]);
    singleSettings = {Number(p.SingleSidedPlayerInfoPosition), Number(p.SingleSidedSpacing[0]),
                      Number(p.SingleSidedSpacing[1]), Number(p.SingleSidedSpacing[2])};
    dualSettings = {Number(p.DualSidedPlayerInfoPosition), Number(p.DualSidedSpacing[0]),
                    Number(p.DualSidedSpacing[1]), Number(p.DualSidedSpacing[2])};
    if (widths) {
        // Box i shows the width of the i-th round played; the boxes beyond are "0".
        const int first = FirstRound();
        for (int i = 0; i < 7; ++i) {
            // Example with first round 3: single boxes 0 to 4 show entries 2 to 6, and boxes 5 and
            // 6 show "0". Dual boxes 0 to 3 show entries 2 to 5, and boxes 4 and 5 show "0".
            const int entry = first - 1 + i;
            singleWidths[i] = entry < 7 ? Number(p.SingleSidedWidths[entry]) : "0";
            if (i < 6) dualWidths[i] = entry < 6 ? Number(p.DualSidedWidths[entry]) : "0";
        }
    }
    physicalPage = r.UsePhysicalPage.Is("Y");
    showGuides = r.ShowGuides.Is("Y");
}

void PaperTab::Load() {
    FillFrom(ctx_.report, true);
    // The custom bracket flag is read only here; Defaults clears it rather than going through
    // FillFrom.
    customBracket = ctx_.report.CustomBracket.Is("Y");
}

bool PaperTab::Save() {
    PaperLayoutFields& p = ctx_.report.PaperLayout;
    // The text is trimmed first; text that NumberBoxValue refuses leaves the field as it was.
    const auto store = [](const QString& text, int16_t& field) {
        if (const auto v = NumberBoxValue(text.trimmed())) field = *v;
    };
    for (int i = 0; i < 4; ++i) store(areas[i], p.Areas[i]);
    const int first = FirstRound();
    // No box shows the entries before the first round, so they are stored as 0.
    for (int entry = 0; entry < first - 1; ++entry) {
        p.SingleSidedWidths[entry] = 0;
        p.DualSidedWidths[entry] = 0;
    }
    // Example with first round 3: entries 2 to 6 take single boxes 0 to 4, and the trailing "0"
    // boxes are not stored.
    for (int entry = first - 1; entry < 7; ++entry) store(singleWidths[entry - first + 1], p.SingleSidedWidths[entry]);
    for (int entry = first - 1; entry < 6; ++entry) store(dualWidths[entry - first + 1], p.DualSidedWidths[entry]);
    store(singleSettings[0], p.SingleSidedPlayerInfoPosition);
    store(dualSettings[0], p.DualSidedPlayerInfoPosition);
    for (int i = 0; i < 3; ++i) {
        store(singleSettings[i + 1], p.SingleSidedSpacing[i]);
        store(dualSettings[i + 1], p.DualSidedSpacing[i]);
    }
    ctx_.report.UsePhysicalPage.SetFlag(physicalPage);
    ctx_.report.ShowGuides.SetFlag(showGuides);
    ctx_.report.CustomBracket.SetFlag(customBracket);
    // This tab has no list, so Save never reports a list change.
    return false;
}

std::optional<Refusal> PaperTab::Validate() {
    // The region word names the spacing setting in the messages, as it does in the label that
    // States sets.
    const QString region = RegionWord(ctx_.pool.Template.TemplateID);
    const auto check = [](const QString& text, const char* box, const QString& what,
                          const QString& position) -> std::optional<Refusal> {
        double value = 0;
        if (!ParseNumericText(text.trimmed(), &value)) return Refusal{what + " must be numeric.", box};
        if (value < 0) return Refusal{position + " must be > 0.", box};
        return std::nullopt;
    };
    const QString areaWords[] = {"Heading top", "Heading left", "Body top", "Body left"};
    // The checks run in order (areas, then the single sided boxes, then the dual sided ones), and
    // the first refusal found is returned.
    for (int i = 0; i < 4; ++i)
        if (auto r = check(areas[i], kAreaBoxes[i], areaWords[i], areaWords[i])) return r;
    const auto side = [&](const auto& widths, const auto& widthBoxes, const std::array<QString, 4>& settings,
                          const char* const* settingBoxes) -> std::optional<Refusal> {
        // Every width box is checked, including those that States hides.
        for (std::size_t i = 0; i < widths.size(); ++i)
            if (auto r = check(widths[i], widthBoxes[i], "Width", "Width")) return r;
        // The first setting is named differently in the two refusals: "Player Info position width"
        // when it is not numeric, "Player Info position" when it is negative.
        const QString what[] = {"Player Info position width", "Game height", "Game spacing", region + " spacing"};
        const QString position[] = {"Player Info position", "Game height", "Game spacing", region + " spacing"};
        for (int i = 0; i < 4; ++i)
            if (auto r = check(settings[i], settingBoxes[i], what[i], position[i])) return r;
        return std::nullopt;
    };
    if (auto r = side(singleWidths, kSingleWidthBoxes, singleSettings, kSingleSettingBoxes)) return r;
    return side(dualWidths, kDualWidthBoxes, dualSettings, kDualSettingBoxes);
}

void PaperTab::Defaults() {
    // A new pool's paper layout, its round widths laid out for this pool's size.
    ReportRecord d = ctx_.report;
    SetPaperLayoutDefaults(d);
    // When the pool size gives no first board round, the round widths are not reset, and FillFrom
    // leaves the width boxes as they are.
    const bool bracketSize = PoolFirstBoardRound(ctx_.pool.Setup.PoolSize) > 0;
    if (bracketSize) SetPaperRoundWidthsForSize(d.PaperLayout, ctx_.pool.Setup.PoolSize);
    FillFrom(d, bracketSize);
    customBracket = false;
}

void PaperTab::Controls(ControlVisitor& v) {
    for (int i = 0; i < 4; ++i) v.Text(kAreaBoxes[i], areas[i], 4);
    for (int i = 0; i < 7; ++i) v.Text(kSingleWidthBoxes[i], singleWidths[i], 4);
    for (int i = 0; i < 6; ++i) v.Text(kDualWidthBoxes[i], dualWidths[i], 4);
    for (int i = 0; i < 4; ++i) {
        v.Text(kSingleSettingBoxes[i], singleSettings[i], 4);
        v.Text(kDualSettingBoxes[i], dualSettings[i], 4);
    }
    v.Check("CB_PhysicalPage", physicalPage);
    v.Check("CB_ShowGuides", showGuides);
    v.Check("CB_CustomBracket", customBracket);
}

QString PaperTab::ValidationFailureText() const {
    return "An error has been encountered trying to validate the paper report information.";
}

std::vector<ControlState> PaperTab::States() const {
    std::vector<ControlState> states;
    const SetupRecord& s = ctx_.pool.Setup;
    const int first = FirstRound();
    const int rows = ShownRows();
    // Rows before the last shown row are captioned with their round's name, the last shown row
    // with RoundNames[6]. Rows beyond get an empty caption and are hidden.
    for (int i = 0; i < 7; ++i) {
        const bool shown = i < rows;
        QString label;
        if (i < rows - 1) label = RightTrimmed(s.RoundNames[first - 1 + i].Text()) + ":";
        else if (i == rows - 1) label = RightTrimmed(s.RoundNames[6].Text()) + ":";
        states.push_back({kRowLabels[i], true, shown, label});
        states.push_back({kSingleWidthBoxes[i], customBracket, shown, {}});
        // The dual side shows one row fewer than the single side, so it has no counterpart of the
        // single side's last row. Width and setting boxes are enabled only while the custom
        // bracket box is checked.
        if (i < 6) states.push_back({kDualWidthBoxes[i], customBracket, i < rows - 1, {}});
    }
    for (int i = 0; i < 4; ++i) {
        states.push_back({kSingleSettingBoxes[i], customBracket, true, {}});
        states.push_back({kDualSettingBoxes[i], customBracket, true, {}});
    }
    states.push_back({"LAB_AssignmentSpacing", true, true, RegionWord(ctx_.pool.Template.TemplateID) + " Spacing:"});
    return states;
}

}  // namespace kv
