/*
 * Checks that each record type writes every field at the byte position and width the file format
 * documents. For each record type a table pairs a documented position and width with a setter that
 * marks one field, or one group of fields, of a freshly built record. CheckPositions serializes an
 * untouched record and a marked copy, then compares them byte by byte. Only the documented span
 * may differ, and that whole span must differ. It then checks that the rows together cover the
 * record, with no gap, up to the byte where its filler begins. SectionSizes separately pins the
 * total serialized length of each record type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core/PairingsRecord.h"
#include "core/PlayerRecord.h"
#include "core/RemotePicksHeader.h"
#include "core/ReportRecord.h"
#include "core/SetupRecord.h"

// Field positions as the file format documents them (byte, width, name), typed apart from the
// records' own field tables: setting a field through its member must change exactly its bytes.

namespace kv {
namespace {

// One documented field of record type Rec. CheckPositions applies `set` to a fresh Rec and expects
// exactly the bytes [byte, byte + width) to change.
template <class Rec>
struct Row {
    // CheckPositions turns this into a 0-based index into ToBytes() by subtracting
    // Rec::kFirstByte, so the numbering used here must match that constant.
    int byte;  // 1-based, as documented (pool-file byte for the sections, record byte for players)
    // The number of bytes the field occupies. When rows tile the record, each row's byte plus
    // width equals the next row's byte: for example, 1 + 1 = 2 for Reserved1 and then RoundPoints.
    int width;
    // Used only in failure messages. Several rows share the name "reserved", so the byte number in
    // the message is what tells them apart.
    const char* name;
    // Marks the field through the record's own members. It must touch nothing outside the
    // documented span, or CheckPositions reports the spilled bytes as wrong.
    std::function<void(Rec&)> set;
};

// Values whose every byte differs from a fresh record's (blanks, zeros, the signature 17174 and
// the version "7").
template <std::size_t N>
void Mark(FixedText<N>& t) {
    // Fills all N bytes rather than setting a short string. A partial fill would leave the tail
    // equal to the fresh record and fail the "whole span changes" check.
    t.SetBytes(QByteArray(static_cast<qsizetype>(N), 'Z'));
}
// Overload for two-byte numeric fields. Overload resolution picks this one or the 32-bit version
// by the member's declared type.
void Mark(int16_t& v) {
    // Both bytes of 0x5A5A are equal. The marked bytes are therefore the same whichever byte order
    // ToBytes writes, and only their positions are under test.
    v = 0x5A5A;
}
// Overload for four-byte numeric fields, with the same reasoning as the 16-bit one.
void Mark(int32_t& v) {
    // All four bytes are 0x5A, the same byte as 'Z' in ASCII, so every marked byte in every field
    // type has one value.
    v = 0x5A5A5A5A;
}
// Marks every element of a fixed array, recursing through this same overload set. Nested arrays
// and arrays of FixedText are therefore handled too.
template <class T, std::size_t K>
void Mark(std::array<T, K>& a) {
    // Each element goes to whichever Mark overload matches its type, so an array field changes
    // across its full serialized extent.
    for (T& x : a) Mark(x);
}
// Used where only a leading run of an array is documented at one position. The remaining elements
// either sit at another documented position or are not part of this row.
template <class T, std::size_t K>
void MarkFirst(std::array<T, K>& a, std::size_t count) {
    // count must not exceed K, because a[i] is not bounds-checked. Callers pick count so the
    // marked elements fill exactly the row's width. For example, LoadPairChoices marks 6 elements
    // for 12 bytes, and element 6 has its own 2-byte row at 2481.
    for (std::size_t i = 0; i < count; ++i) Mark(a[i]);
}

// Setup section rows, built once on the first call as a function-local static and shared by
// reference afterwards. They cover pool-file bytes 1 through 6805.
const std::vector<Row<SetupRecord>>& SetupRows() {
    // Row order does not matter to CheckPositions, but keeping the rows in rising byte order makes
    // gaps easy to spot. Some arrays are not laid out in index order. RegionLocations goes 1, 3,
    // 4, 2 and then finals (indices 0, 2, 3, 1, 4), while RegionDates runs in index order.
    // PlayerInfoCaptions 4 and 5 sit at 841 and 856, far from 1 to 3. These rows pin that mapping
    // from index to byte.
    static const std::vector<Row<SetupRecord>> rows = {
        {1, 1, "Reserved1", [](SetupRecord& r) { Mark(r.Reserved1); }},
        {2, 12, "RoundPoints", [](SetupRecord& r) { Mark(r.RoundPoints); }},
        {14, 4, "TournamentYear", [](SetupRecord& r) { Mark(r.TournamentYear); }},
        {18, 30, "ContactName", [](SetupRecord& r) { Mark(r.ContactName); }},
        {48, 2, "SeedScoringMethod", [](SetupRecord& r) { Mark(r.SeedScoringMethod); }},
        {50, 2, "TieBreakersOff", [](SetupRecord& r) { Mark(r.TieBreakersOff); }},
        {52, 20, "reserved", [](SetupRecord& r) { Mark(r.Reserved52); }},
        {72, 2, "PoolSignature", [](SetupRecord& r) { Mark(r.PoolSignature); }},
        {74, 1, "TeamSelection", [](SetupRecord& r) { Mark(r.TeamSelection); }},
        {75, 1, "reserved", [](SetupRecord& r) { Mark(r.Reserved75); }},
        {76, 3, "DataVersion", [](SetupRecord& r) { Mark(r.DataVersion); }},
        {79, 2, "PoolSize", [](SetupRecord& r) { Mark(r.PoolSize); }},
        {81, 25, "RegionLocations (region 1)", [](SetupRecord& r) { Mark(r.RegionLocations[0]); }},
        {106, 25, "RegionLocations (region 3)", [](SetupRecord& r) { Mark(r.RegionLocations[2]); }},
        {131, 25, "RegionLocations (region 4)", [](SetupRecord& r) { Mark(r.RegionLocations[3]); }},
        {156, 25, "RegionLocations (region 2)", [](SetupRecord& r) { Mark(r.RegionLocations[1]); }},
        {181, 25, "RegionLocations (finals)", [](SetupRecord& r) { Mark(r.RegionLocations[4]); }},
        {206, 20, "RegionDates (region 1)", [](SetupRecord& r) { Mark(r.RegionDates[0]); }},
        {226, 20, "RegionDates (region 2)", [](SetupRecord& r) { Mark(r.RegionDates[1]); }},
        {246, 20, "RegionDates (region 3)", [](SetupRecord& r) { Mark(r.RegionDates[2]); }},
        {266, 20, "RegionDates (region 4)", [](SetupRecord& r) { Mark(r.RegionDates[3]); }},
        {286, 20, "RegionDates (finals)", [](SetupRecord& r) { Mark(r.RegionDates[4]); }},
        {306, 1, "UseTeamRecords", [](SetupRecord& r) { Mark(r.UseTeamRecords); }},
        {307, 60, "RegionNames", [](SetupRecord& r) { Mark(r.RegionNames); }},
        {367, 1, "reserved", [](SetupRecord& r) { Mark(r.Reserved367); }},
        {368, 30, "TourneyName", [](SetupRecord& r) { Mark(r.TourneyName); }},
        {398, 70, "reserved", [](SetupRecord& r) { Mark(r.Reserved398); }},
        {468, 6, "TieBreakers", [](SetupRecord& r) { Mark(r.TieBreakers); }},
        {474, 15, "PlayerInfoCaptions (1)", [](SetupRecord& r) { Mark(r.PlayerInfoCaptions[0]); }},
        {489, 15, "PlayerInfoCaptions (2)", [](SetupRecord& r) { Mark(r.PlayerInfoCaptions[1]); }},
        {504, 15, "PlayerInfoCaptions (3)", [](SetupRecord& r) { Mark(r.PlayerInfoCaptions[2]); }},
        {519, 1, "UseStandardScoring", [](SetupRecord& r) { Mark(r.UseStandardScoring); }},
        {520, 1, "UseSeedScoring", [](SetupRecord& r) { Mark(r.UseSeedScoring); }},
        {521, 1, "UseUnderdogScoring", [](SetupRecord& r) { Mark(r.UseUnderdogScoring); }},
        {522, 1, "UnderdogMethod", [](SetupRecord& r) { Mark(r.UnderdogMethod); }},
        {523, 1, "reserved", [](SetupRecord& r) { Mark(r.Reserved523); }},
        {524, 1, "UnderdogSeedSource", [](SetupRecord& r) { Mark(r.UnderdogSeedSource); }},
        {525, 12, "UnderdogRoundPoints", [](SetupRecord& r) { Mark(r.UnderdogRoundPoints); }},
        {537, 200, "ReportComments", [](SetupRecord& r) { Mark(r.ReportComments); }},
        {737, 1, "SelectTeamsFromList", [](SetupRecord& r) { Mark(r.SelectTeamsFromList); }},
        {738, 1, "NetworkEnabled", [](SetupRecord& r) { Mark(r.NetworkEnabled); }},
        {739, 100, "NetworkFolder", [](SetupRecord& r) { Mark(r.NetworkFolder); }},
        {839, 1, "AllowSubmitEntries", [](SetupRecord& r) { Mark(r.AllowSubmitEntries); }},
        {840, 1, "PendingOnly", [](SetupRecord& r) { Mark(r.PendingOnly); }},
        {841, 15, "PlayerInfoCaptions (4)", [](SetupRecord& r) { Mark(r.PlayerInfoCaptions[3]); }},
        {856, 15, "PlayerInfoCaptions (5)", [](SetupRecord& r) { Mark(r.PlayerInfoCaptions[4]); }},
        {871, 1, "AllowViewReports", [](SetupRecord& r) { Mark(r.AllowViewReports); }},
        {872, 50, "ContactEmail", [](SetupRecord& r) { Mark(r.ContactEmail); }},
        {922, 2, "RouteUsing", [](SetupRecord& r) { Mark(r.RouteUsing); }},
        {924, 2, "RouteMailDefault", [](SetupRecord& r) { Mark(r.RouteMailDefault); }},
        {926, 2, "PlayerInfo4Default", [](SetupRecord& r) { Mark(r.PlayerInfo4Default); }},
        {928, 2, "PlayerInfo5Default", [](SetupRecord& r) { Mark(r.PlayerInfo5Default); }},
        {930, 1, "reserved", [](SetupRecord& r) { Mark(r.Reserved930); }},
        {931, 200, "EntryCommentsBefore", [](SetupRecord& r) { Mark(r.EntryCommentsBefore); }},
        {1131, 5, "IncludePlayerInfo", [](SetupRecord& r) { Mark(r.IncludePlayerInfo); }},
        {1136, 5, "RequirePlayerInfo", [](SetupRecord& r) { Mark(r.RequirePlayerInfo); }},
        {1141, 1, "WebDeployMethod", [](SetupRecord& r) { Mark(r.WebDeployMethod); }},
        {1142, 1, "ScriptType", [](SetupRecord& r) { Mark(r.ScriptType); }},
        {1143, 50, "PerlBase", [](SetupRecord& r) { Mark(r.PerlBase); }},
        {1193, 25, "ScriptFile", [](SetupRecord& r) { Mark(r.ScriptFile); }},
        {1218, 25, "DataFile", [](SetupRecord& r) { Mark(r.DataFile); }},
        {1243, 100, "ScriptPath", [](SetupRecord& r) { Mark(r.ScriptPath); }},
        {1343, 100, "DataPath", [](SetupRecord& r) { Mark(r.DataPath); }},
        {1443, 1, "SaveWebSettings", [](SetupRecord& r) { Mark(r.SaveWebSettings); }},
        {1444, 255, "WebFolder", [](SetupRecord& r) { Mark(r.WebFolder); }},
        {1699, 128, "DefaultPicks", [](SetupRecord& r) { Mark(r.DefaultPicks); }},
        {1827, 255, "ReportFolder", [](SetupRecord& r) { Mark(r.ReportFolder); }},
        {2082, 1, "reserved", [](SetupRecord& r) { Mark(r.Reserved2082); }},
        {2083, 200, "EntryCommentsAfter", [](SetupRecord& r) { Mark(r.EntryCommentsAfter); }},
        {2283, 50, "SendToEmail", [](SetupRecord& r) { Mark(r.SendToEmail); }},
        {2333, 15, "PlayerIDCaption", [](SetupRecord& r) { Mark(r.PlayerIDCaption); }},
        {2348, 105, "RoundNames", [](SetupRecord& r) { Mark(r.RoundNames); }},
        {2453, 1, "LockPlayers", [](SetupRecord& r) { Mark(r.LockPlayers); }},
        {2454, 1, "LockDefaultPicks", [](SetupRecord& r) { Mark(r.LockDefaultPicks); }},
        {2455, 1, "LockResults", [](SetupRecord& r) { Mark(r.LockResults); }},
        {2456, 1, "PlayInRegion", [](SetupRecord& r) { Mark(r.PlayInRegion); }},
        {2457, 12, "LoadPairChoices", [](SetupRecord& r) { MarkFirst(r.LoadPairChoices, 6); }},
        {2469, 8, "LoadPairRegionMap", [](SetupRecord& r) { Mark(r.LoadPairRegionMap); }},
        {2477, 2, "TourneySize", [](SetupRecord& r) { Mark(r.TourneySize); }},
        {2479, 2, "TemplateID", [](SetupRecord& r) { Mark(r.TemplateID); }},
        {2481, 2, "LoadPairChoices (seeds)", [](SetupRecord& r) { Mark(r.LoadPairChoices[6]); }},
        {2483, 12, "SeedPliers", [](SetupRecord& r) { Mark(r.SeedPliers); }},
        {2495, 100, "FtpSettings host", [](SetupRecord& r) { Mark(r.FtpSettings.Host); }},
        {2595, 50, "FtpSettings user", [](SetupRecord& r) { Mark(r.FtpSettings.User); }},
        {2645, 50, "FtpSettings password", [](SetupRecord& r) { Mark(r.FtpSettings.Password); }},
        {2695, 100, "FtpSettings remote directory", [](SetupRecord& r) { Mark(r.FtpSettings.RemoteDirectory); }},
        {2795, 1, "FtpSettings upload mode", [](SetupRecord& r) { Mark(r.FtpSettings.UploadMode); }},
        {2796, 4, "FtpSettings chunk size", [](SetupRecord& r) { Mark(r.FtpSettings.ChunkSize); }},
        {2800, 2, "FtpSettings action", [](SetupRecord& r) { Mark(r.FtpSettings.Action); }},
        {2802, 1, "FtpSettings applies: web reports", [](SetupRecord& r) { Mark(r.FtpSettings.ApplyWebReports); }},
        {2803, 1, "FtpSettings applies: PDF", [](SetupRecord& r) { Mark(r.FtpSettings.ApplyPdf); }},
        {2804, 1, "FtpSettings applies: export", [](SetupRecord& r) { Mark(r.FtpSettings.ApplyExport); }},
        {2805, 100, "FtpSettings related URL", [](SetupRecord& r) { Mark(r.FtpSettings.RelatedUrl); }},
        {2905, 1, "FtpSettings launch", [](SetupRecord& r) { Mark(r.FtpSettings.Launch); }},
        {2906, 1, "FtpSettings applies: deploy via web", [](SetupRecord& r) { Mark(r.FtpSettings.ApplyDeployViaWeb); }},
        {2907, 100, "FtpSettings remote script directory",
         [](SetupRecord& r) { Mark(r.FtpSettings.RemoteScriptDirectory); }},
        {3007, 1, "EntryStyle", [](SetupRecord& r) { Mark(r.EntryStyle); }},
        {3008, 1, "AutoReseed", [](SetupRecord& r) { Mark(r.AutoReseed); }},
        {3009, 2, "GamesPlayedBefore", [](SetupRecord& r) { Mark(r.GamesPlayedBefore); }},
        {3011, 2, "SetupPoolSize", [](SetupRecord& r) { Mark(r.SetupPoolSize); }},
        {3013, 2, "RoundsAtATime", [](SetupRecord& r) { Mark(r.RoundsAtATime); }},
        {3015, 2, "DuplicatePlayerAction", [](SetupRecord& r) { Mark(r.DuplicatePlayerAction); }},
        {3017, 2, "NoDuplicatePlayerAction", [](SetupRecord& r) { Mark(r.NoDuplicatePlayerAction); }},
        {3019, 1, "IncludeTies", [](SetupRecord& r) { Mark(r.IncludeTies); }},
        {3020, 1, "PairingsLoaded", [](SetupRecord& r) { Mark(r.PairingsLoaded); }},
        {3021, 1, "AllowComments", [](SetupRecord& r) { Mark(r.AllowComments); }},
        {3022, 1, "LoadEntryComments", [](SetupRecord& r) { Mark(r.LoadEntryComments); }},
        {3023, 1000, "TournamentTexts rules text", [](SetupRecord& r) { Mark(r.TournamentTexts.RulesText); }},
        {4023, 1, "TournamentTexts rules source", [](SetupRecord& r) { Mark(r.TournamentTexts.RulesSource); }},
        {4024, 250, "TournamentTexts rules file", [](SetupRecord& r) { Mark(r.TournamentTexts.RulesFile); }},
        {4274, 1000, "TournamentTexts prizes text", [](SetupRecord& r) { Mark(r.TournamentTexts.PrizesText); }},
        {5274, 1, "TournamentTexts prizes source", [](SetupRecord& r) { Mark(r.TournamentTexts.PrizesSource); }},
        {5275, 250, "TournamentTexts prizes file", [](SetupRecord& r) { Mark(r.TournamentTexts.PrizesFile); }},
        {5525, 2, "PoolID", [](SetupRecord& r) { Mark(r.PoolID); }},
        {5527, 1, "ReceiptMode", [](SetupRecord& r) { Mark(r.ReceiptMode); }},
        {5528, 1, "PlayerCopy", [](SetupRecord& r) { Mark(r.PlayerCopy); }},
        {5529, 2, "TieBreakTiming", [](SetupRecord& r) { Mark(r.TieBreakTiming); }},
        {5531, 10, "ServicePassword", [](SetupRecord& r) { Mark(r.ServicePassword); }},
        {5541, 1, "EntryPageInPackage", [](SetupRecord& r) { Mark(r.EntryPageInPackage); }},
        {5542, 2, "WebSiteHome", [](SetupRecord& r) { Mark(r.WebSiteHome); }},
        {5544, 2, "WebSiteUsage", [](SetupRecord& r) { Mark(r.WebSiteUsage); }},
        {5546, 7, "WebSiteParts", [](SetupRecord& r) { Mark(r.WebSiteParts); }},
        {5553, 1000, "TournamentTexts news text", [](SetupRecord& r) { Mark(r.TournamentTexts.NewsText); }},
        {6553, 1, "TournamentTexts news source", [](SetupRecord& r) { Mark(r.TournamentTexts.NewsSource); }},
        {6554, 250, "TournamentTexts news file", [](SetupRecord& r) { Mark(r.TournamentTexts.NewsFile); }},
        {6804, 1, "FtpSettings applies: web site", [](SetupRecord& r) { Mark(r.FtpSettings.ApplyWebSite); }},
        {6805, 1, "EmailDeployMethod", [](SetupRecord& r) { Mark(r.EmailDeployMethod); }},
    };
    // Returns a reference to the static table, so the lambdas are created only once per test run.
    return rows;
}

// Pairings section rows. Their byte numbers continue the pool-file numbering, starting at 10001,
// and end at byte 12550.
const std::vector<Row<PairingsRecord>>& PairingsRows() {
    // The PlayInTeams members are not contiguous. Name, abbreviation, losses and wins of both
    // teams sit at 12235 to 12288, while their ties sit at 12547 and 12549, after TeamTies. Each
    // member therefore gets its own row.
    static const std::vector<Row<PairingsRecord>> rows = {
        {10001, 1280, "TeamNames", [](PairingsRecord& r) { Mark(r.TeamNames); }},
        {11281, 128, "GameResults", [](PairingsRecord& r) { Mark(r.GameResults); }},
        {11409, 128, "TeamWins", [](PairingsRecord& r) { Mark(r.TeamWins); }},
        {11537, 128, "TeamLosses", [](PairingsRecord& r) { Mark(r.TeamLosses); }},
        {11665, 192, "TeamAbbreviations", [](PairingsRecord& r) { Mark(r.TeamAbbreviations); }},
        {11857, 189, "GameScores (first side)", [](PairingsRecord& r) { Mark(r.GameScores[0]); }},
        {12046, 189, "GameScores (second side)", [](PairingsRecord& r) { Mark(r.GameScores[1]); }},
        {12235, 20, "PlayInTeams first team name", [](PairingsRecord& r) { Mark(r.PlayInTeams[0].Name); }},
        {12255, 3, "PlayInTeams first team short name", [](PairingsRecord& r) { Mark(r.PlayInTeams[0].Abbreviation); }},
        {12258, 2, "PlayInTeams first team losses", [](PairingsRecord& r) { Mark(r.PlayInTeams[0].Losses); }},
        {12260, 2, "PlayInTeams first team wins", [](PairingsRecord& r) { Mark(r.PlayInTeams[0].Wins); }},
        {12262, 20, "PlayInTeams second team name", [](PairingsRecord& r) { Mark(r.PlayInTeams[1].Name); }},
        {12282, 3, "PlayInTeams second team short name",
         [](PairingsRecord& r) { Mark(r.PlayInTeams[1].Abbreviation); }},
        {12285, 2, "PlayInTeams second team losses", [](PairingsRecord& r) { Mark(r.PlayInTeams[1].Losses); }},
        {12287, 2, "PlayInTeams second team wins", [](PairingsRecord& r) { Mark(r.PlayInTeams[1].Wins); }},
        {12289, 2, "PlayInWinner", [](PairingsRecord& r) { Mark(r.PlayInWinner); }},
        {12291, 128, "TeamSeeds", [](PairingsRecord& r) { Mark(r.TeamSeeds); }},
        {12419, 128, "TeamTies", [](PairingsRecord& r) { Mark(r.TeamTies); }},
        {12547, 2, "PlayInTeams first team ties", [](PairingsRecord& r) { Mark(r.PlayInTeams[0].Ties); }},
        {12549, 2, "PlayInTeams second team ties", [](PairingsRecord& r) { Mark(r.PlayInTeams[1].Ties); }},
    };
    // The reference to the static table stays valid for the rest of the program.
    return rows;
}

// Report section rows, numbered in the pool file from 20001 up to byte 26451. They run in rising
// byte order, but array indices such as ReportTitles and PageBreak appear out of numeric order,
// following the file.
const std::vector<Row<ReportRecord>>& ReportRows() {
    // Some documented ranges are backed by several reserved members, and several arrays are split
    // across distant positions. Examples are ReportTitles index 11 at 20339 and index 99 at 20457,
    // and PageOrientations entries named by kOrient constants.
    static const std::vector<Row<ReportRecord>> rows = {
        {20001, 71, "reserved",
         [](ReportRecord& r) {
             // The documented 71-byte range starting at 20001 is made of five reserved members.
             // All five are marked together so the row changes the full span.
             Mark(r.Reserved20001);
             // The second of the five reserved members within the 71-byte range.
             Mark(r.Reserved20002);
             // The third reserved member of that range.
             Mark(r.Reserved20032);
             // The fourth reserved member of that range.
             Mark(r.Reserved20052);
             // The last of the five. Leaving any one of them unmarked would leave part of the
             // 71-byte span unchanged and fail the check.
             Mark(r.Reserved20062);
         }},
        {20072, 25, "ReportTitles (1)", [](ReportRecord& r) { Mark(r.ReportTitles[1]); }},
        {20097, 25, "ReportTitles (2)", [](ReportRecord& r) { Mark(r.ReportTitles[2]); }},
        {20122, 25, "ReportTitles (3)", [](ReportRecord& r) { Mark(r.ReportTitles[3]); }},
        {20147, 25, "ReportTitles (4)", [](ReportRecord& r) { Mark(r.ReportTitles[4]); }},
        {20172, 25, "ReportTitles (5)", [](ReportRecord& r) { Mark(r.ReportTitles[5]); }},
        {20197, 25, "ReportTitles (6)", [](ReportRecord& r) { Mark(r.ReportTitles[6]); }},
        {20222, 25, "ReportTitles (7)", [](ReportRecord& r) { Mark(r.ReportTitles[7]); }},
        {20247, 25, "ReportTitles (8)", [](ReportRecord& r) { Mark(r.ReportTitles[8]); }},
        {20272, 25, "ReportTitles (9)", [](ReportRecord& r) { Mark(r.ReportTitles[9]); }},
        {20297, 25, "ReportTitles (10)", [](ReportRecord& r) { Mark(r.ReportTitles[10]); }},
        {20322, 2, "reserved", [](ReportRecord& r) { Mark(r.Reserved20322); }},
        {20324, 1, "PageBreak (2)", [](ReportRecord& r) { Mark(r.PageBreak[2]); }},
        {20325, 1, "PlayerRows (2)", [](ReportRecord& r) { Mark(r.PlayerRows[2]); }},
        {20326, 1, "PageBreak (3)", [](ReportRecord& r) { Mark(r.PageBreak[3]); }},
        {20327, 1, "PlayerRows (3)", [](ReportRecord& r) { Mark(r.PlayerRows[3]); }},
        {20328, 1, "PageBreak (4)", [](ReportRecord& r) { Mark(r.PageBreak[4]); }},
        {20329, 1, "reserved", [](ReportRecord& r) { Mark(r.Reserved20329); }},
        {20330, 1, "PageBreak (12)", [](ReportRecord& r) { Mark(r.PageBreak[12]); }},
        {20331, 1, "CondenseTeams", [](ReportRecord& r) { Mark(r.CondenseTeams); }},
        {20332, 1, "PageBreak (5)", [](ReportRecord& r) { Mark(r.PageBreak[5]); }},
        {20333, 1, "reserved", [](ReportRecord& r) { Mark(r.Reserved20333); }},
        {20334, 3, "reserved",
         [](ReportRecord& r) {
             // The 3-byte reserved range at 20334 is covered by two members, both marked in one
             // row.
             Mark(r.Reserved20334);
             // The second member of that range. Without it, the tail of the 3-byte span would stay
             // equal to the fresh record.
             Mark(r.Reserved20335);
         }},
        {20337, 2, "reserved", [](ReportRecord& r) { Mark(r.Reserved20337); }},
        {20339, 25, "ReportTitles (11)", [](ReportRecord& r) { Mark(r.ReportTitles[11]); }},
        {20364, 1, "reserved", [](ReportRecord& r) { Mark(r.Reserved20364); }},
        {20365, 1, "PlayerFilter", [](ReportRecord& r) { Mark(r.PlayerFilter); }},
        {20366, 2, "PlayerFilter info 4", [](ReportRecord& r) { Mark(r.PlayerFilterInfo4); }},
        {20368, 2, "PlayerFilter info 5", [](ReportRecord& r) { Mark(r.PlayerFilterInfo5); }},
        {20370, 2, "SummarySortCode", [](ReportRecord& r) { Mark(r.SummarySortCode); }},
        {20372, 2, "PlaceCount (2)", [](ReportRecord& r) { Mark(r.PlaceCount[2]); }},
        {20374, 2, "BreakEvery (2)", [](ReportRecord& r) { Mark(r.BreakEvery[2]); }},
        {20376, 2, "reserved", [](ReportRecord& r) { Mark(r.Reserved20376); }},
        {20378, 2, "TableBorder", [](ReportRecord& r) { Mark(r.TableBorder); }},
        {20380, 2, "PlaceCount (3)", [](ReportRecord& r) { Mark(r.PlaceCount[3]); }},
        {20382, 2, "BreakEvery (3)", [](ReportRecord& r) { Mark(r.BreakEvery[3]); }},
        {20384, 2, "BreakEvery (4)", [](ReportRecord& r) { Mark(r.BreakEvery[4]); }},
        {20386, 2, "BreakEvery (5)", [](ReportRecord& r) { Mark(r.BreakEvery[5]); }},
        {20388, 1, "PlayerRows (9)", [](ReportRecord& r) { Mark(r.PlayerRows[9]); }},
        {20389, 2, "PlaceCount (9)", [](ReportRecord& r) { Mark(r.PlaceCount[9]); }},
        {20391, 6, "SortFields", [](ReportRecord& r) { Mark(r.SortFields); }},
        {20397, 3, "SortAscending", [](ReportRecord& r) { Mark(r.SortAscending); }},
        {20400, 12, "reserved", [](ReportRecord& r) { Mark(r.Reserved20400); }},
        {20412, 25, "ReportTitles (12)", [](ReportRecord& r) { Mark(r.ReportTitles[12]); }},
        {20437, 20, "ReportColors", [](ReportRecord& r) { Mark(r.ReportColors); }},
        {20457, 25, "ReportTitles (99)", [](ReportRecord& r) { Mark(r.ReportTitles[99]); }},
        {20482, 2, "BreakEvery (12)", [](ReportRecord& r) { Mark(r.BreakEvery[12]); }},
        {20484, 1, "StrikeWrongPicks", [](ReportRecord& r) { Mark(r.StrikeWrongPicks); }},
        {20485, 2, "CellPadding", [](ReportRecord& r) { Mark(r.CellPadding); }},
        {20487, 2, "CellSpacing", [](ReportRecord& r) { Mark(r.CellSpacing); }},
        {20489, 100, "ReportBackgroundImage", [](ReportRecord& r) { Mark(r.ReportBackgroundImage); }},
        {20589, 2, "reserved", [](ReportRecord& r) { Mark(r.Reserved20589); }},
        {20591, 80, "ColumnLayout 0 include", [](ReportRecord& r) { MarkFirst(r.ColumnLayout[0].Include, 40); }},
        {20671, 80, "ColumnLayout 1 position", [](ReportRecord& r) { Mark(r.ColumnLayout[1].Position); }},
        {20751, 80, "ColumnLayout 1 width", [](ReportRecord& r) { Mark(r.ColumnLayout[1].Width); }},
        {20831, 240, "ColumnLayout 1 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[1].Alignment); }},
        {21071, 2, "PageUsage (2)", [](ReportRecord& r) { Mark(r.PageUsage[2]); }},
        {21073, 80, "ColumnLayout 2 position", [](ReportRecord& r) { Mark(r.ColumnLayout[2].Position); }},
        {21153, 80, "ColumnLayout 2 width", [](ReportRecord& r) { Mark(r.ColumnLayout[2].Width); }},
        {21233, 240, "ColumnLayout 2 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[2].Alignment); }},
        {21473, 2, "PageUsage (3)", [](ReportRecord& r) { Mark(r.PageUsage[3]); }},
        {21475, 80, "ColumnLayout 3 position", [](ReportRecord& r) { Mark(r.ColumnLayout[3].Position); }},
        {21555, 80, "ColumnLayout 3 width", [](ReportRecord& r) { Mark(r.ColumnLayout[3].Width); }},
        {21635, 240, "ColumnLayout 3 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[3].Alignment); }},
        {21875, 2, "PageUsage (4)", [](ReportRecord& r) { Mark(r.PageUsage[4]); }},
        {21877, 80, "ColumnLayout 4 position", [](ReportRecord& r) { Mark(r.ColumnLayout[4].Position); }},
        {21957, 80, "ColumnLayout 4 width", [](ReportRecord& r) { Mark(r.ColumnLayout[4].Width); }},
        {22037, 240, "ColumnLayout 4 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[4].Alignment); }},
        {22277, 2, "PageUsage (5)", [](ReportRecord& r) { Mark(r.PageUsage[5]); }},
        {22279, 80, "ColumnLayout 5 include", [](ReportRecord& r) { MarkFirst(r.ColumnLayout[5].Include, 40); }},
        {22359, 80, "ColumnLayout 6 include", [](ReportRecord& r) { MarkFirst(r.ColumnLayout[6].Include, 40); }},
        {22439, 80, "ColumnLayout 7 position", [](ReportRecord& r) { Mark(r.ColumnLayout[7].Position); }},
        {22519, 80, "ColumnLayout 7 width", [](ReportRecord& r) { Mark(r.ColumnLayout[7].Width); }},
        {22599, 240, "ColumnLayout 7 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[7].Alignment); }},
        {22839, 2, "PageUsage (8)", [](ReportRecord& r) { Mark(r.PageUsage[8]); }},
        {22841, 80, "ColumnLayout 8 position", [](ReportRecord& r) { Mark(r.ColumnLayout[8].Position); }},
        {22921, 80, "ColumnLayout 8 width", [](ReportRecord& r) { Mark(r.ColumnLayout[8].Width); }},
        {23001, 240, "ColumnLayout 8 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[8].Alignment); }},
        {23241, 2, "PageUsage (9)", [](ReportRecord& r) { Mark(r.PageUsage[9]); }},
        {23243, 80, "ColumnLayout 9 position", [](ReportRecord& r) { Mark(r.ColumnLayout[9].Position); }},
        {23323, 80, "ColumnLayout 9 width", [](ReportRecord& r) { Mark(r.ColumnLayout[9].Width); }},
        {23403, 240, "ColumnLayout 9 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[9].Alignment); }},
        {23643, 2, "PageUsage (10)", [](ReportRecord& r) { Mark(r.PageUsage[10]); }},
        {23645, 80, "ColumnLayout 10 position", [](ReportRecord& r) { Mark(r.ColumnLayout[10].Position); }},
        {23725, 80, "ColumnLayout 10 width", [](ReportRecord& r) { Mark(r.ColumnLayout[10].Width); }},
        {23805, 240, "ColumnLayout 10 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[10].Alignment); }},
        {24045, 2, "PageUsage (11)", [](ReportRecord& r) { Mark(r.PageUsage[11]); }},
        {24047, 150, "ColumnLayout 11 include", [](ReportRecord& r) { Mark(r.ColumnLayout[11].Include); }},
        {24197, 2, "PageUsage (99)", [](ReportRecord& r) { Mark(r.PageUsage[99]); }},
        {24199, 50, "ReportStyle title font", [](ReportRecord& r) { Mark(r.ReportStyle.Title.Font); }},
        {24249, 1, "ReportStyle title bold", [](ReportRecord& r) { Mark(r.ReportStyle.Title.Bold); }},
        {24250, 1, "ReportStyle title italic", [](ReportRecord& r) { Mark(r.ReportStyle.Title.Italic); }},
        {24251, 2, "ReportStyle title size", [](ReportRecord& r) { Mark(r.ReportStyle.Title.Size); }},
        {24253, 50, "ReportStyle sub-title font", [](ReportRecord& r) { Mark(r.ReportStyle.SubTitle.Font); }},
        {24303, 1, "ReportStyle sub-title bold", [](ReportRecord& r) { Mark(r.ReportStyle.SubTitle.Bold); }},
        {24304, 1, "ReportStyle sub-title italic", [](ReportRecord& r) { Mark(r.ReportStyle.SubTitle.Italic); }},
        {24305, 2, "ReportStyle sub-title size", [](ReportRecord& r) { Mark(r.ReportStyle.SubTitle.Size); }},
        {24307, 2, "ReportStyle sub-title colour", [](ReportRecord& r) { Mark(r.ReportStyle.SubTitle.Color); }},
        {24309, 50, "ReportStyle as-of title font", [](ReportRecord& r) { Mark(r.ReportStyle.AsOfTitle.Font); }},
        {24359, 1, "ReportStyle as-of title bold", [](ReportRecord& r) { Mark(r.ReportStyle.AsOfTitle.Bold); }},
        {24360, 1, "ReportStyle as-of title italic", [](ReportRecord& r) { Mark(r.ReportStyle.AsOfTitle.Italic); }},
        {24361, 2, "ReportStyle as-of title size", [](ReportRecord& r) { Mark(r.ReportStyle.AsOfTitle.Size); }},
        {24363, 2, "ReportStyle as-of title colour", [](ReportRecord& r) { Mark(r.ReportStyle.AsOfTitle.Color); }},
        {24365, 50, "ReportStyle column heading font", [](ReportRecord& r) { Mark(r.ReportStyle.ColumnHeading.Font); }},
        {24415, 1, "ReportStyle column heading bold", [](ReportRecord& r) { Mark(r.ReportStyle.ColumnHeading.Bold); }},
        {24416, 1, "ReportStyle column heading italic",
         [](ReportRecord& r) { Mark(r.ReportStyle.ColumnHeading.Italic); }},
        {24417, 2, "ReportStyle column heading size", [](ReportRecord& r) { Mark(r.ReportStyle.ColumnHeading.Size); }},
        {24419, 2, "ReportStyle column heading alignment",
         [](ReportRecord& r) { Mark(r.ReportStyle.ColumnHeadingAlignment); }},
        {24421, 50, "ReportStyle data rows font", [](ReportRecord& r) { Mark(r.ReportStyle.DataRows.Font); }},
        {24471, 1, "ReportStyle data rows bold", [](ReportRecord& r) { Mark(r.ReportStyle.DataRows.Bold); }},
        {24472, 1, "ReportStyle data rows italic", [](ReportRecord& r) { Mark(r.ReportStyle.DataRows.Italic); }},
        {24473, 2, "ReportStyle data rows size", [](ReportRecord& r) { Mark(r.ReportStyle.DataRows.Size); }},
        {24475, 2, "ReportStyle body background colour",
         [](ReportRecord& r) { Mark(r.ReportStyle.BodyBackgroundColor); }},
        {24477, 1, "FooterMode", [](ReportRecord& r) { Mark(r.FooterMode); }},
        {24478, 200, "FooterText", [](ReportRecord& r) { Mark(r.FooterText); }},
        {24678, 2, "ReportStyle footer colour", [](ReportRecord& r) { Mark(r.ReportStyle.Footer.Color); }},
        {24680, 50, "ReportStyle footer font", [](ReportRecord& r) { Mark(r.ReportStyle.Footer.Font); }},
        {24730, 1, "ReportStyle footer bold", [](ReportRecord& r) { Mark(r.ReportStyle.Footer.Bold); }},
        {24731, 1, "ReportStyle footer italic", [](ReportRecord& r) { Mark(r.ReportStyle.Footer.Italic); }},
        {24732, 2, "ReportStyle footer size", [](ReportRecord& r) { Mark(r.ReportStyle.Footer.Size); }},
        {24734, 255, "CustomHeaderFile", [](ReportRecord& r) { Mark(r.CustomHeaderFile); }},
        {24989, 255, "CustomFooterFile", [](ReportRecord& r) { Mark(r.CustomFooterFile); }},
        {25244, 2, "LineColor", [](ReportRecord& r) { Mark(r.LineColor); }},
        {25246, 2, "LineSize", [](ReportRecord& r) { Mark(r.LineSize); }},
        {25248, 1, "LineOn", [](ReportRecord& r) { Mark(r.LineOn); }},
        {25249, 50, "PickSheetInstructions line 1", [](ReportRecord& r) { Mark(r.PickSheetInstructions[0]); }},
        {25299, 50, "PickSheetInstructions line 2", [](ReportRecord& r) { Mark(r.PickSheetInstructions[1]); }},
        {25349, 2, "ReportStyle instructions colour", [](ReportRecord& r) { Mark(r.ReportStyle.Instructions.Color); }},
        {25351, 50, "ReportStyle instructions font", [](ReportRecord& r) { Mark(r.ReportStyle.Instructions.Font); }},
        {25401, 1, "ReportStyle instructions bold", [](ReportRecord& r) { Mark(r.ReportStyle.Instructions.Bold); }},
        {25402, 1, "ReportStyle instructions italic", [](ReportRecord& r) { Mark(r.ReportStyle.Instructions.Italic); }},
        {25403, 2, "ReportStyle instructions size", [](ReportRecord& r) { Mark(r.ReportStyle.Instructions.Size); }},
        {25405, 2, "ReportStyle tie-breaker rules colour",
         [](ReportRecord& r) { Mark(r.ReportStyle.TieBreakerRules.Color); }},
        {25407, 50, "ReportStyle tie-breaker rules font",
         [](ReportRecord& r) { Mark(r.ReportStyle.TieBreakerRules.Font); }},
        {25457, 1, "ReportStyle tie-breaker rules bold",
         [](ReportRecord& r) { Mark(r.ReportStyle.TieBreakerRules.Bold); }},
        {25458, 1, "ReportStyle tie-breaker rules italic",
         [](ReportRecord& r) { Mark(r.ReportStyle.TieBreakerRules.Italic); }},
        {25459, 2, "ReportStyle tie-breaker rules size",
         [](ReportRecord& r) { Mark(r.ReportStyle.TieBreakerRules.Size); }},
        {25461, 2, "ReportStyle scoring rules colour", [](ReportRecord& r) { Mark(r.ReportStyle.ScoringRules.Color); }},
        {25463, 50, "ReportStyle scoring rules font", [](ReportRecord& r) { Mark(r.ReportStyle.ScoringRules.Font); }},
        {25513, 1, "ReportStyle scoring rules bold", [](ReportRecord& r) { Mark(r.ReportStyle.ScoringRules.Bold); }},
        {25514, 1, "ReportStyle scoring rules italic",
         [](ReportRecord& r) { Mark(r.ReportStyle.ScoringRules.Italic); }},
        {25515, 2, "ReportStyle scoring rules size", [](ReportRecord& r) { Mark(r.ReportStyle.ScoringRules.Size); }},
        {25517, 2, "ReportStyle comments colour", [](ReportRecord& r) { Mark(r.ReportStyle.Comments.Color); }},
        {25519, 50, "ReportStyle comments font", [](ReportRecord& r) { Mark(r.ReportStyle.Comments.Font); }},
        {25569, 1, "ReportStyle comments bold", [](ReportRecord& r) { Mark(r.ReportStyle.Comments.Bold); }},
        {25570, 1, "ReportStyle comments italic", [](ReportRecord& r) { Mark(r.ReportStyle.Comments.Italic); }},
        {25571, 2, "ReportStyle comments size", [](ReportRecord& r) { Mark(r.ReportStyle.Comments.Size); }},
        {25573, 2, "ReportStyle player information heading colour",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoHeading.Color); }},
        {25575, 50, "ReportStyle player information heading font",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoHeading.Font); }},
        {25625, 1, "ReportStyle player information heading bold",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoHeading.Bold); }},
        {25626, 1, "ReportStyle player information heading italic",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoHeading.Italic); }},
        {25627, 2, "ReportStyle player information heading size",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoHeading.Size); }},
        {25629, 2, "ReportStyle player information data colour",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoData.Color); }},
        {25631, 50, "ReportStyle player information data font",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoData.Font); }},
        {25681, 1, "ReportStyle player information data bold",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoData.Bold); }},
        {25682, 1, "ReportStyle player information data italic",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoData.Italic); }},
        {25683, 2, "ReportStyle player information data size",
         [](ReportRecord& r) { Mark(r.ReportStyle.PlayerInfoData.Size); }},
        {25685, 8, "PaperLayout areas", [](ReportRecord& r) { Mark(r.PaperLayout.Areas); }},
        {25693, 14, "PaperLayout single-sided widths", [](ReportRecord& r) { Mark(r.PaperLayout.SingleSidedWidths); }},
        {25707, 2, "PaperLayout single-sided player information position",
         [](ReportRecord& r) { Mark(r.PaperLayout.SingleSidedPlayerInfoPosition); }},
        {25709, 6, "PaperLayout single-sided spacing", [](ReportRecord& r) { Mark(r.PaperLayout.SingleSidedSpacing); }},
        {25715, 12, "PaperLayout dual-sided widths", [](ReportRecord& r) { Mark(r.PaperLayout.DualSidedWidths); }},
        {25727, 2, "reserved", [](ReportRecord& r) { Mark(r.Reserved25727); }},
        {25729, 2, "PaperLayout dual-sided player information position",
         [](ReportRecord& r) { Mark(r.PaperLayout.DualSidedPlayerInfoPosition); }},
        {25731, 6, "PaperLayout dual-sided spacing", [](ReportRecord& r) { Mark(r.PaperLayout.DualSidedSpacing); }},
        {25737, 1, "UsePhysicalPage", [](ReportRecord& r) { Mark(r.UsePhysicalPage); }},
        {25738, 1, "ShowGuides", [](ReportRecord& r) { Mark(r.ShowGuides); }},
        {25739, 1, "PageOrientations mode", [](ReportRecord& r) { Mark(r.PageOrientationsMode); }},
        {25740, 11, "PageOrientations", [](ReportRecord& r) { MarkFirst(r.PageOrientations, 11); }},
        {25751, 1, "PageOrientations report package",
         [](ReportRecord& r) { Mark(r.PageOrientations[kOrientReportPackage]); }},
        {25752, 5, "HtmlExtension", [](ReportRecord& r) { Mark(r.HtmlExtension); }},
        {25757, 2, "HyperlinkLocation", [](ReportRecord& r) { Mark(r.HyperlinkLocation); }},
        {25759, 2, "HyperlinkStyle", [](ReportRecord& r) { Mark(r.HyperlinkStyle); }},
        {25761, 2, "ReportStyle hyperlink colour", [](ReportRecord& r) { Mark(r.ReportStyle.Hyperlink.Color); }},
        {25763, 50, "ReportStyle hyperlink font", [](ReportRecord& r) { Mark(r.ReportStyle.Hyperlink.Font); }},
        {25813, 1, "ReportStyle hyperlink bold", [](ReportRecord& r) { Mark(r.ReportStyle.Hyperlink.Bold); }},
        {25814, 1, "ReportStyle hyperlink italic", [](ReportRecord& r) { Mark(r.ReportStyle.Hyperlink.Italic); }},
        {25815, 2, "ReportStyle hyperlink size", [](ReportRecord& r) { Mark(r.ReportStyle.Hyperlink.Size); }},
        {25817, 25, "ReportPackageFlags", [](ReportRecord& r) { Mark(r.ReportPackageFlags); }},
        {25842, 25, "ReportTitles (13)", [](ReportRecord& r) { Mark(r.ReportTitles[13]); }},
        {25867, 1, "PageBreak (13)", [](ReportRecord& r) { Mark(r.PageBreak[13]); }},
        {25868, 2, "BreakEvery (13)", [](ReportRecord& r) { Mark(r.BreakEvery[13]); }},
        {25870, 1, "PlayerRows (13)", [](ReportRecord& r) { Mark(r.PlayerRows[13]); }},
        {25871, 2, "PlaceCount (13)", [](ReportRecord& r) { Mark(r.PlaceCount[13]); }},
        {25873, 80, "ColumnLayout 12 position", [](ReportRecord& r) { Mark(r.ColumnLayout[12].Position); }},
        {25953, 80, "ColumnLayout 12 width", [](ReportRecord& r) { Mark(r.ColumnLayout[12].Width); }},
        {26033, 240, "ColumnLayout 12 alignment", [](ReportRecord& r) { Mark(r.ColumnLayout[12].Alignment); }},
        {26273, 2, "PageUsage (13)", [](ReportRecord& r) { Mark(r.PageUsage[13]); }},
        {26275, 1, "PageOrientations player scenarios",
         [](ReportRecord& r) { Mark(r.PageOrientations[kOrientPlayerScenarios]); }},
        {26276, 1, "IncludeRegionNames", [](ReportRecord& r) { Mark(r.IncludeRegionNames); }},
        {26277, 1, "CustomBracket", [](ReportRecord& r) { Mark(r.CustomBracket); }},
        {26278, 25, "ReportTitles (14)", [](ReportRecord& r) { Mark(r.ReportTitles[14]); }},
        {26303, 2, "PageUsage (14)", [](ReportRecord& r) { Mark(r.PageUsage[14]); }},
        {26305, 1, "PageOrientations rules", [](ReportRecord& r) { Mark(r.PageOrientations[kOrientRules]); }},
        {26306, 25, "ReportTitles (15)", [](ReportRecord& r) { Mark(r.ReportTitles[15]); }},
        {26331, 2, "PageUsage (15)", [](ReportRecord& r) { Mark(r.PageUsage[15]); }},
        {26333, 1, "PageOrientations prizes", [](ReportRecord& r) { Mark(r.PageOrientations[kOrientPrizes]); }},
        {26334, 1, "PaperBracketStyle", [](ReportRecord& r) { Mark(r.PaperBracketStyle); }},
        {26335, 1, "WebBracketStyle", [](ReportRecord& r) { Mark(r.WebBracketStyle); }},
        {26336, 88, "CustomColors", [](ReportRecord& r) { Mark(r.CustomColors); }},
        {26424, 25, "ReportTitles (16)", [](ReportRecord& r) { Mark(r.ReportTitles[16]); }},
        {26449, 2, "PageUsage (16)", [](ReportRecord& r) { Mark(r.PageUsage[16]); }},
        {26451, 1, "PageOrientations news", [](ReportRecord& r) { Mark(r.PageOrientations[kOrientNews]); }},
    };
    // The report table has the most rows. A mistake in any one of them shows up as a named
    // failure, not as a silent shift.
    return rows;
}

// Player record rows, numbered from 1 within the record, not in the pool file. They cover bytes 1
// through 396.
const std::vector<Row<PlayerRecord>>& PlayerRows() {
    // Carried-over points and carried-over correct picks are two separate members, listed as two
    // adjacent rows, even though their documented names share a prefix.
    static const std::vector<Row<PlayerRecord>> rows = {
        {1, 50, "PlayerID", [](PlayerRecord& r) { Mark(r.PlayerID); }},
        {51, 50, "PlayerInfo1", [](PlayerRecord& r) { Mark(r.PlayerInfo1); }},
        {101, 50, "PlayerInfo2", [](PlayerRecord& r) { Mark(r.PlayerInfo2); }},
        {151, 128, "Picks", [](PlayerRecord& r) { Mark(r.Picks); }},
        {279, 1, "reserved", [](PlayerRecord& r) { Mark(r.Reserved279); }},
        {280, 30, "reserved", [](PlayerRecord& r) { Mark(r.Reserved280); }},
        {310, 1, "PlayerInfo4", [](PlayerRecord& r) { Mark(r.PlayerInfo4); }},
        {311, 1, "PlayerInfo5", [](PlayerRecord& r) { Mark(r.PlayerInfo5); }},
        {312, 1, "RouteMail", [](PlayerRecord& r) { Mark(r.RouteMail); }},
        {313, 50, "PlayerInfo3", [](PlayerRecord& r) { Mark(r.PlayerInfo3); }},
        {363, 12, "PointAdjustments", [](PlayerRecord& r) { Mark(r.PointAdjustments); }},
        {375, 12, "CarriedPoints points", [](PlayerRecord& r) { Mark(r.CarriedPoints); }},
        {387, 10, "CarriedPoints correct picks", [](PlayerRecord& r) { Mark(r.CarriedCorrectPicks); }},
    };
    // The filler after these rows starts at 387 + 10 = 397, the value PlayerFieldsSitAtTheirBytes
    // passes.
    return rows;
}

// Remote picks header rows, numbered from 1 within the header. They cover bytes 1 through 108.
const std::vector<Row<RemotePicksHeader>>& HeaderRows() {
    // PoolSignature and DataVersion have their own rows here, separate from the setup section's
    // fields of the same names, so each record's position is checked on its own.
    static const std::vector<Row<RemotePicksHeader>> rows = {
        {1, 50, "player ID", [](RemotePicksHeader& r) { Mark(r.PlayerID); }},
        {51, 2, "PoolSignature", [](RemotePicksHeader& r) { Mark(r.PoolSignature); }},
        {53, 3, "DataVersion", [](RemotePicksHeader& r) { Mark(r.DataVersion); }},
        {56, 1, "status", [](RemotePicksHeader& r) { Mark(r.Status); }},
        {57, 10, "date", [](RemotePicksHeader& r) { Mark(r.Date); }},
        {67, 8, "time", [](RemotePicksHeader& r) { Mark(r.Time); }},
        {75, 30, "ContactName", [](RemotePicksHeader& r) { Mark(r.ContactName); }},
        {105, 2, "PoolSize", [](RemotePicksHeader& r) { Mark(r.PoolSize); }},
        {107, 2, "TourneySize", [](RemotePicksHeader& r) { Mark(r.TourneySize); }},
    };
    // The last row ends at 107 + 2 - 1 = 108, so the header's filler begins at 109.
    return rows;
}

// fillerStart uses the same numbering as Row::byte. It is the first byte no row documents, and
// every byte from there to the end of the record must be left uncovered.
template <class Rec>
void CheckPositions(const std::vector<Row<Rec>>& rows, int fillerStart) {
    // A default-constructed record serialized once. Every marked copy is compared against it.
    const QByteArray baseline = Rec().ToBytes();
    // Stops the test if the serialized size differs from kSize. The index loops below rely on both
    // arrays having exactly kSize bytes.
    ASSERT_EQ(baseline.size(), Rec::kSize);
    // One flag per byte, set wherever some row's span reaches it. The tiling check after the loop
    // reads these flags.
    std::vector<bool> covered(Rec::kSize, false);
    // Each row is checked on its own, so one failing field does not hide the others.
    for (const Row<Rec>& row : rows) {
        // A fresh record for every row, so marks from earlier rows never carry over into this
        // comparison.
        Rec r;
        // Marks just this row's field or fields. After this, the span [from, from + width) should
        // be all that differs.
        row.set(r);
        const QByteArray bytes = r.ToBytes();
        // Converts the documented position to a 0-based index. For a record whose kFirstByte is
        // 10001, the TeamNames row at 10001 gives from = 0, and its 1280 bytes are indices 0 to
        // 1279.
        const int from = row.byte - Rec::kFirstByte;
        // Collects the mismatching positions, already converted back to documented numbering for
        // the message.
        std::vector<int> wrong;
        // Walks every byte of the record, not just the row's span, so a setter that spills into a
        // neighbouring field is caught.
        for (int i = 0; i < Rec::kSize; ++i) {
            // True for the indices this row claims.
            const bool inside = i >= from && i < from + row.width;
            // Flags two kinds of mismatch. A byte outside the span that changed shows the field
            // reaches too far or sits elsewhere. A byte inside the span that stayed the same shows
            // the field is shorter than documented or offset.
            if ((bytes[i] != baseline[i]) != inside) wrong.push_back(i + Rec::kFirstByte);
            // Coverage is recorded even when the row fails, so a misplaced row does not also show
            // up as a gap.
            if (inside) covered[static_cast<std::size_t>(i)] = true;
        }
        // Reports only the first wrong byte, in documented numbering, alongside the row's name,
        // position and width. The 0 fallback is only evaluated when the list is empty, and then
        // the expectation passes anyway.
        EXPECT_TRUE(wrong.empty()) << row.name << " at " << row.byte << " width " << row.width << ": first wrong byte "
                                   << (wrong.empty() ? 0 : wrong.front());
    }
    // The documented rows tile the record up to its filler.
    for (int i = 0; i < Rec::kSize; ++i)
        EXPECT_EQ(covered[static_cast<std::size_t>(i)], i < fillerStart - Rec::kFirstByte)
            << "byte " << i + Rec::kFirstByte;
}

// The last setup row is EmailDeployMethod at 6805 with width 1, so the filler begins at 6806.
TEST(RecordLayoutTest, SetupFieldsSitAtTheirBytes) {
    // Bytes 6806 through the end of the 10000-byte section must be uncovered, and every byte
    // before 6806 must belong to some row.
    CheckPositions(SetupRows(), 6806);
}
// The last pairings row is the second play-in team's ties at 12549 with width 2, ending at 12550.
TEST(RecordLayoutTest, PairingsFieldsSitAtTheirBytes) {
    // So the filler begins at 12551, in pool-file numbering.
    CheckPositions(PairingsRows(), 12551);
}
// The last report row is the news page orientation at 26451 with width 1.
TEST(RecordLayoutTest, ReportFieldsSitAtTheirBytes) {
    // So the filler begins at 26452, in pool-file numbering.
    CheckPositions(ReportRows(), 26452);
}
// The player record's last row ends at byte 396.
TEST(RecordLayoutTest, PlayerFieldsSitAtTheirBytes) {
    // 387 + 10 = 397 is the first filler byte.
    CheckPositions(PlayerRows(), 397);
}
// The header's last row is TourneySize, at bytes 107 and 108.
TEST(RecordLayoutTest, RemotePicksHeaderFieldsSitAtTheirBytes) {
    // So the filler starts at 109.
    CheckPositions(HeaderRows(), 109);
}

// Pins the total serialized lengths independently of each record's kSize constant. CheckPositions
// only checks that ToBytes agrees with kSize, so this test catches both drifting together.
TEST(RecordLayoutTest, SectionSizes) {
    // The setup section is 10000 bytes, of which rows cover the first 6805.
    EXPECT_EQ(SetupRecord().ToBytes().size(), 10000);
    // The pairings section is also 10000 bytes, with rows covering 2550 of them if numbering
    // starts at 10001.
    EXPECT_EQ(PairingsRecord().ToBytes().size(), 10000);
    // The report section is the largest, at 15000 bytes.
    EXPECT_EQ(ReportRecord().ToBytes().size(), 15000);
    // Each player record is 500 bytes, with the filler from byte 397 to the end.
    EXPECT_EQ(PlayerRecord().ToBytes().size(), 500);
    // The remote picks header is 200 bytes, with the filler from byte 109.
    EXPECT_EQ(RemotePicksHeader().ToBytes().size(), 200);
}

}  // namespace
}  // namespace kv
