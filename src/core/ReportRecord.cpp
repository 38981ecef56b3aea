/*
 * Maps every stored report setting to its byte range in the pool file's report section, which
 * starts at byte 20001 and runs for 15,000 bytes. ReportTable lists the fields in file order, each
 * with its byte, length and member, and hands them to the visitor v. IncludeRows and GridRows
 * expand the column layouts into runs of such entries. Reading, writing and the field listing all
 * pass the same table through kReportFields, so one change to an offset reaches all three. ToBytes
 * fills a blank buffer of the record's size and writes into it.
 */
#include "core/ReportRecord.h"

namespace kv {

namespace {

// One include-flag layout of `rows` Int16 entries starting at `byte`.
template <class R, class V>
void IncludeRows(R& r, V& v, int byte, int layout, int rows) {
    // Each flag takes two bytes, so 40 rows fill 80 bytes: layout 0 runs from 20591 to 20670, and
    // layout 1's grid begins at 20671.
    for (int i = 0; i < rows; ++i) v(byte + 2 * i, 2, "ColumnLayout.Include", r.ColumnLayout[layout].Include[i]);
}

// A position/width/alignment layout: 40 positions, 40 widths, 40 alignments of 6 characters.
template <class R, class V>
void GridRows(R& r, V& v, int byte, int layout) {
    // The three arrays take 400 bytes in all: 40 Int16 positions (80), 40 widths (80) and 40
    // six-character alignments (240). A grid from 20671 therefore ends at 21070, just before
    // report 2's page usage.
    v(byte, 80, "ColumnLayout.Position", r.ColumnLayout[layout].Position);
    v(byte + 80, 80, "ColumnLayout.Width", r.ColumnLayout[layout].Width);
    v(byte + 160, 240, "ColumnLayout.Alignment", r.ColumnLayout[layout].Alignment);
}

// Field table of the report settings (pool-file bytes). Titles and per-report settings lie
// scattered through the record; each is placed at its own byte.
template <class R, class V>
void ReportTable(R& r, V&& v) {
    KV_FIELD(20001, 1, Reserved20001);
    KV_FIELD(20002, 30, Reserved20002);
    KV_FIELD(20032, 20, Reserved20032);
    KV_FIELD(20052, 10, Reserved20052);
    KV_FIELD(20062, 10, Reserved20062);
    // Titles 1 to 10 lie side by side, 25 bytes each: title n sits at 20072 + 25(n - 1), so title
    // 10 ends at 20321; titles 11 and up lie elsewhere.
    for (int n = 1; n <= 10; ++n) v(20072 + 25 * (n - 1), 25, "ReportTitles", r.ReportTitles[n]);
    KV_FIELD(20322, 2, Reserved20322);
    // The page break and player-rows bytes of reports 2 and 3 alternate, one byte each.
    KV_FIELD(20324, 1, PageBreak[2]);
    KV_FIELD(20325, 1, PlayerRows[2]);
    KV_FIELD(20326, 1, PageBreak[3]);
    KV_FIELD(20327, 1, PlayerRows[3]);
    KV_FIELD(20328, 1, PageBreak[4]);
    KV_FIELD(20329, 1, Reserved20329);
    KV_FIELD(20330, 1, PageBreak[12]);
    KV_FIELD(20331, 1, CondenseTeams);
    KV_FIELD(20332, 1, PageBreak[5]);
    KV_FIELD(20333, 1, Reserved20333);
    KV_FIELD(20334, 1, Reserved20334);
    KV_FIELD(20335, 2, Reserved20335);
    KV_FIELD(20337, 2, Reserved20337);
    KV_FIELD(20339, 25, ReportTitles[11]);
    KV_FIELD(20364, 1, Reserved20364);
    KV_FIELD(20365, 1, PlayerFilter);
    KV_FIELD(20366, 2, PlayerFilterInfo4);
    KV_FIELD(20368, 2, PlayerFilterInfo5);
    KV_FIELD(20370, 2, SummarySortCode);
    KV_FIELD(20372, 2, PlaceCount[2]);
    KV_FIELD(20374, 2, BreakEvery[2]);
    KV_FIELD(20376, 2, Reserved20376);
    KV_FIELD(20378, 2, TableBorder);
    KV_FIELD(20380, 2, PlaceCount[3]);
    KV_FIELD(20382, 2, BreakEvery[3]);
    KV_FIELD(20384, 2, BreakEvery[4]);
    KV_FIELD(20386, 2, BreakEvery[5]);
    KV_FIELD(20388, 1, PlayerRows[9]);
    KV_FIELD(20389, 2, PlaceCount[9]);
    KV_FIELD(20391, 6, SortFields);
    KV_FIELD(20397, 3, SortAscending);
    KV_FIELD(20400, 12, Reserved20400);
    KV_FIELD(20412, 25, ReportTitles[12]);
    KV_FIELD(20437, 20, ReportColors);
    // Title of the report package (report number 99).
    KV_FIELD(20457, 25, ReportTitles[99]);
    KV_FIELD(20482, 2, BreakEvery[12]);
    KV_FIELD(20484, 1, StrikeWrongPicks);
    KV_FIELD(20485, 2, CellPadding);
    KV_FIELD(20487, 2, CellSpacing);
    KV_FIELD(20489, 100, ReportBackgroundImage);
    KV_FIELD(20589, 2, Reserved20589);
    // Column layout k belongs to report k + 1: layouts 1 to 4 are reports 2 to 5, and each of
    // their grids is followed by that report's page usage.
    IncludeRows(r, v, 20591, 0, 40);
    GridRows(r, v, 20671, 1);
    KV_FIELD(21071, 2, PageUsage[2]);
    GridRows(r, v, 21073, 2);
    KV_FIELD(21473, 2, PageUsage[3]);
    GridRows(r, v, 21475, 3);
    KV_FIELD(21875, 2, PageUsage[4]);
    GridRows(r, v, 21877, 4);
    KV_FIELD(22277, 2, PageUsage[5]);
    // Layouts 5 and 6 (reports 6 and 7) hold only include flags and no page usage; 22279 + 80 =
    // 22359 and 22359 + 80 = 22439.
    IncludeRows(r, v, 22279, 5, 40);
    IncludeRows(r, v, 22359, 6, 40);
    GridRows(r, v, 22439, 7);
    KV_FIELD(22839, 2, PageUsage[8]);
    GridRows(r, v, 22841, 8);
    KV_FIELD(23241, 2, PageUsage[9]);
    GridRows(r, v, 23243, 9);
    KV_FIELD(23643, 2, PageUsage[10]);
    GridRows(r, v, 23645, 10);
    KV_FIELD(24045, 2, PageUsage[11]);
    // Layout 11 (report 12) uses all 75 flags, 150 bytes, ending at 24196 just before the
    // package's page usage.
    IncludeRows(r, v, 24047, 11, 75);
    KV_FIELD(24197, 2, PageUsage[99]);
    // Each font style stores a 50-byte name, one-byte bold and italic flags and a two-byte size.
    // Only some store a colour, and its place differs: after the size for SubTitle and AsOfTitle,
    // before the font for Footer and the later styles, and not at all for Title, ColumnHeading and
    // DataRows.
    KV_FIELD(24199, 50, ReportStyle.Title.Font);
    KV_FIELD(24249, 1, ReportStyle.Title.Bold);
    KV_FIELD(24250, 1, ReportStyle.Title.Italic);
    KV_FIELD(24251, 2, ReportStyle.Title.Size);
    KV_FIELD(24253, 50, ReportStyle.SubTitle.Font);
    KV_FIELD(24303, 1, ReportStyle.SubTitle.Bold);
    KV_FIELD(24304, 1, ReportStyle.SubTitle.Italic);
    KV_FIELD(24305, 2, ReportStyle.SubTitle.Size);
    KV_FIELD(24307, 2, ReportStyle.SubTitle.Color);
    KV_FIELD(24309, 50, ReportStyle.AsOfTitle.Font);
    KV_FIELD(24359, 1, ReportStyle.AsOfTitle.Bold);
    KV_FIELD(24360, 1, ReportStyle.AsOfTitle.Italic);
    KV_FIELD(24361, 2, ReportStyle.AsOfTitle.Size);
    KV_FIELD(24363, 2, ReportStyle.AsOfTitle.Color);
    KV_FIELD(24365, 50, ReportStyle.ColumnHeading.Font);
    KV_FIELD(24415, 1, ReportStyle.ColumnHeading.Bold);
    KV_FIELD(24416, 1, ReportStyle.ColumnHeading.Italic);
    KV_FIELD(24417, 2, ReportStyle.ColumnHeading.Size);
    KV_FIELD(24419, 2, ReportStyle.ColumnHeadingAlignment);
    KV_FIELD(24421, 50, ReportStyle.DataRows.Font);
    KV_FIELD(24471, 1, ReportStyle.DataRows.Bold);
    KV_FIELD(24472, 1, ReportStyle.DataRows.Italic);
    KV_FIELD(24473, 2, ReportStyle.DataRows.Size);
    KV_FIELD(24475, 2, ReportStyle.BodyBackgroundColor);
    KV_FIELD(24477, 1, FooterMode);
    KV_FIELD(24478, 200, FooterText);
    KV_FIELD(24678, 2, ReportStyle.Footer.Color);
    KV_FIELD(24680, 50, ReportStyle.Footer.Font);
    KV_FIELD(24730, 1, ReportStyle.Footer.Bold);
    KV_FIELD(24731, 1, ReportStyle.Footer.Italic);
    KV_FIELD(24732, 2, ReportStyle.Footer.Size);
    KV_FIELD(24734, 255, CustomHeaderFile);
    KV_FIELD(24989, 255, CustomFooterFile);
    KV_FIELD(25244, 2, LineColor);
    KV_FIELD(25246, 2, LineSize);
    KV_FIELD(25248, 1, LineOn);
    KV_FIELD(25249, 50, PickSheetInstructions[0]);
    KV_FIELD(25299, 50, PickSheetInstructions[1]);
    KV_FIELD(25349, 2, ReportStyle.Instructions.Color);
    KV_FIELD(25351, 50, ReportStyle.Instructions.Font);
    KV_FIELD(25401, 1, ReportStyle.Instructions.Bold);
    KV_FIELD(25402, 1, ReportStyle.Instructions.Italic);
    KV_FIELD(25403, 2, ReportStyle.Instructions.Size);
    KV_FIELD(25405, 2, ReportStyle.TieBreakerRules.Color);
    KV_FIELD(25407, 50, ReportStyle.TieBreakerRules.Font);
    KV_FIELD(25457, 1, ReportStyle.TieBreakerRules.Bold);
    KV_FIELD(25458, 1, ReportStyle.TieBreakerRules.Italic);
    KV_FIELD(25459, 2, ReportStyle.TieBreakerRules.Size);
    KV_FIELD(25461, 2, ReportStyle.ScoringRules.Color);
    KV_FIELD(25463, 50, ReportStyle.ScoringRules.Font);
    KV_FIELD(25513, 1, ReportStyle.ScoringRules.Bold);
    KV_FIELD(25514, 1, ReportStyle.ScoringRules.Italic);
    KV_FIELD(25515, 2, ReportStyle.ScoringRules.Size);
    KV_FIELD(25517, 2, ReportStyle.Comments.Color);
    KV_FIELD(25519, 50, ReportStyle.Comments.Font);
    KV_FIELD(25569, 1, ReportStyle.Comments.Bold);
    KV_FIELD(25570, 1, ReportStyle.Comments.Italic);
    KV_FIELD(25571, 2, ReportStyle.Comments.Size);
    KV_FIELD(25573, 2, ReportStyle.PlayerInfoHeading.Color);
    KV_FIELD(25575, 50, ReportStyle.PlayerInfoHeading.Font);
    KV_FIELD(25625, 1, ReportStyle.PlayerInfoHeading.Bold);
    KV_FIELD(25626, 1, ReportStyle.PlayerInfoHeading.Italic);
    KV_FIELD(25627, 2, ReportStyle.PlayerInfoHeading.Size);
    KV_FIELD(25629, 2, ReportStyle.PlayerInfoData.Color);
    KV_FIELD(25631, 50, ReportStyle.PlayerInfoData.Font);
    KV_FIELD(25681, 1, ReportStyle.PlayerInfoData.Bold);
    KV_FIELD(25682, 1, ReportStyle.PlayerInfoData.Italic);
    KV_FIELD(25683, 2, ReportStyle.PlayerInfoData.Size);
    // Int16 arrays: 8 bytes hold the four areas, 14 the seven single-sided widths, 12 the six
    // dual-sided widths, and 6 bytes each hold three spacings.
    KV_FIELD(25685, 8, PaperLayout.Areas);
    KV_FIELD(25693, 14, PaperLayout.SingleSidedWidths);
    KV_FIELD(25707, 2, PaperLayout.SingleSidedPlayerInfoPosition);
    KV_FIELD(25709, 6, PaperLayout.SingleSidedSpacing);
    KV_FIELD(25715, 12, PaperLayout.DualSidedWidths);
    KV_FIELD(25727, 2, Reserved25727);
    KV_FIELD(25729, 2, PaperLayout.DualSidedPlayerInfoPosition);
    KV_FIELD(25731, 6, PaperLayout.DualSidedSpacing);
    KV_FIELD(25737, 1, UsePhysicalPage);
    KV_FIELD(25738, 1, ShowGuides);
    KV_FIELD(25739, 1, PageOrientationsMode);
    // Orientations 0 to 10 lie in bytes 25740 to 25750. Index 11, the report package, follows at
    // 25751, and indexes 12 to 15 lie later, beside their reports' settings.
    for (int i = 0; i < 11; ++i) v(25740 + i, 1, "PageOrientations", r.PageOrientations[i]);
    KV_FIELD(25751, 1, PageOrientations[kOrientReportPackage]);
    KV_FIELD(25752, 5, HtmlExtension);
    KV_FIELD(25757, 2, HyperlinkLocation);
    KV_FIELD(25759, 2, HyperlinkStyle);
    KV_FIELD(25761, 2, ReportStyle.Hyperlink.Color);
    KV_FIELD(25763, 50, ReportStyle.Hyperlink.Font);
    KV_FIELD(25813, 1, ReportStyle.Hyperlink.Bold);
    KV_FIELD(25814, 1, ReportStyle.Hyperlink.Italic);
    KV_FIELD(25815, 2, ReportStyle.Hyperlink.Size);
    // Character n of these 25 bytes flags report n for the package.
    KV_FIELD(25817, 25, ReportPackageFlags);
    KV_FIELD(25842, 25, ReportTitles[13]);
    KV_FIELD(25867, 1, PageBreak[13]);
    KV_FIELD(25868, 2, BreakEvery[13]);
    KV_FIELD(25870, 1, PlayerRows[13]);
    KV_FIELD(25871, 2, PlaceCount[13]);
    // Layout 12 belongs to report 13 and sits far from the other grids; 25873 + 400 = 26273, where
    // its page usage begins.
    GridRows(r, v, 25873, 12);
    KV_FIELD(26273, 2, PageUsage[13]);
    KV_FIELD(26275, 1, PageOrientations[kOrientPlayerScenarios]);
    KV_FIELD(26276, 1, IncludeRegionNames);
    KV_FIELD(26277, 1, CustomBracket);
    KV_FIELD(26278, 25, ReportTitles[14]);
    KV_FIELD(26303, 2, PageUsage[14]);
    KV_FIELD(26305, 1, PageOrientations[kOrientRules]);
    KV_FIELD(26306, 25, ReportTitles[15]);
    KV_FIELD(26331, 2, PageUsage[15]);
    KV_FIELD(26333, 1, PageOrientations[kOrientPrizes]);
    KV_FIELD(26334, 1, PaperBracketStyle);
    KV_FIELD(26335, 1, WebBracketStyle);
    // 22 Int32 colours, four bytes each, fill 88 bytes.
    KV_FIELD(26336, 88, CustomColors);
    KV_FIELD(26424, 25, ReportTitles[16]);
    KV_FIELD(26449, 2, PageUsage[16]);
    KV_FIELD(26451, 1, PageOrientations[kOrientNews]);
    // 26452 to 35000: filler, kept in Raw.
}

// A generic lambda lets one table be passed as a value to reading, writing and listing, each
// supplying its own record type and visitor.
const auto kReportFields = [](auto& r, auto&& v) { ReportTable(r, v); };

}  // namespace

bool ReportRecord::Read(QByteArrayView bytes) {
    return field::ReadRecord(*this, bytes, kReportFields);
}

void ReportRecord::Write(char* out) const {
    field::WriteRecord(*this, out, kReportFields);
}

QByteArray ReportRecord::ToBytes() const {
    // Starts as kSize blanks so the buffer has the record's full length before Write fills it.
    QByteArray out(kSize, ' ');
    Write(out.data());
    return out;
}

// Built from the same table, so the listed offsets are the ones Read and Write use.
std::vector<FieldInfo> ReportRecord::Layout() {
    return field::ListRecord<ReportRecord>(kReportFields);
}

}  // namespace kv
