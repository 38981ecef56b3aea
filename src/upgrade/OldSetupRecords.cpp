/*
 * Describes, for each settings layout of versions 2 to 6, where every field sits: each KV_FIELD
 * line gives a field's first file byte (counted from 1), its width and its member. Shared groups
 * (head, scoring, information 4-5, web) are templates that the version tables call in turn, so a
 * later table reuses the earlier groups at the same bytes. Each table is a template over a record
 * and a visitor. The same table then serves reading (ReadRecord), listing the layout (ListRecord)
 * and, for version 6, writing (Writer).
 */
#include "upgrade/OldSetupRecords.h"

namespace kv::upgrade {

namespace {

// Covers bytes 1-73 and 76-397. Bytes 74-75 are left to each table because versions 2 and 3 hold
// one two-byte field there, while versions 4 to 6 hold two one-byte fields.
template <class R, class V>
void HeadFields(R& r, V&& v) {
    KV_FIELD(1, 1, Head.Reserved1);
    // Twelve bytes hold the six 16-bit round values of the array.
    KV_FIELD(2, 12, Head.RoundPoints);
    KV_FIELD(14, 4, Head.TourneyYear);
    KV_FIELD(18, 30, Head.ContactName);
    KV_FIELD(48, 2, Head.SeedScoringMethod);
    KV_FIELD(50, 2, Head.TieBreakersOff);
    KV_FIELD(52, 20, Head.Reserved52);
    KV_FIELD(72, 2, Head.PoolSignature);
    // The same three bytes that ConvertFile trims and parses to choose which of these tables to
    // use.
    KV_FIELD(76, 3, Head.DataVersion);
    KV_FIELD(79, 2, Head.PoolSize);
    // 125 bytes are the five 25-character locations, in the stored region order the header notes.
    KV_FIELD(81, 125, Head.RegionLocations);
    KV_FIELD(206, 100, Head.RegionDates);
    KV_FIELD(306, 1, Head.UseTeamRecords);
    KV_FIELD(307, 60, Head.RegionNames);
    KV_FIELD(367, 1, Head.Reserved367);
    KV_FIELD(368, 30, Head.TourneyName);
}

// Byte 74 of versions 4 to 6: two one-character fields.
template <class R, class V>
void TeamSelectionFields(R& r, V&& v) {
    KV_FIELD(74, 1, TeamSelection);
    KV_FIELD(75, 1, Reserved75);
}

// Bytes 398-840. Version 2 has only reserved fields over part of this span, so V2Table does not
// call this group.
template <class R, class V>
void ScoringFields(R& r, V&& v) {
    KV_FIELD(398, 70, Scoring.Reserved398);
    KV_FIELD(468, 6, Scoring.TieBreakers);
    KV_FIELD(474, 45, Scoring.PlayerInfoCaptions);
    KV_FIELD(519, 1, Scoring.UseStandardScoring);
    KV_FIELD(520, 1, Scoring.UseSeedScoring);
    KV_FIELD(521, 1, Scoring.UseUnderdogScoring);
    KV_FIELD(522, 1, Scoring.UnderdogMethod);
    KV_FIELD(523, 1, Scoring.Reserved523);
    KV_FIELD(524, 1, Scoring.UnderdogSeedSource);
    KV_FIELD(525, 12, Scoring.UnderdogRoundPoints);
    KV_FIELD(537, 200, Scoring.ReportComments);
    KV_FIELD(737, 1, Scoring.SelectTeamsFromList);
    KV_FIELD(738, 1, Scoring.NetworkEnabled);
    KV_FIELD(739, 100, Scoring.NetworkFolder);
    KV_FIELD(839, 1, Scoring.AllowSubmitEntries);
    KV_FIELD(840, 1, Scoring.PendingOnly);
}

template <class R, class V>
void Info45Fields(R& r, V&& v) {
    KV_FIELD(841, 30, Info45.PlayerInfoCaptions);
    KV_FIELD(871, 1, Info45.AllowViewReports);
}

// Bytes 872-2347 of versions 5 and 6.
template <class R, class V>
void WebFields(R& r, V&& v) {
    KV_FIELD(872, 50, ContactEmail);
    KV_FIELD(922, 8, Routing);
    KV_FIELD(930, 1, Reserved930);
    KV_FIELD(931, 200, Web.EntryCommentsBefore);
    KV_FIELD(1131, 5, Web.IncludePlayerInfo);
    KV_FIELD(1136, 5, Web.RequirePlayerInfo);
    KV_FIELD(1141, 1, Web.WebDeployMethod);
    KV_FIELD(1142, 1, Web.ScriptType);
    KV_FIELD(1143, 50, Web.PerlBase);
    KV_FIELD(1193, 25, Web.ScriptFile);
    KV_FIELD(1218, 25, Web.DataFile);
    KV_FIELD(1243, 100, Web.ScriptPath);
    KV_FIELD(1343, 100, Web.DataPath);
    KV_FIELD(1443, 1, Web.SaveWebSettings);
    KV_FIELD(1444, 255, Web.WebFolder);
    // 128 bytes are 64 16-bit picks.
    KV_FIELD(1699, 128, Web.DefaultPicks);
    KV_FIELD(1827, 255, Web.DestinationFolder);
    KV_FIELD(2082, 1, Web.TourneyKind);
    KV_FIELD(2083, 200, Web.EntryCommentsAfter);
    KV_FIELD(2283, 50, Web.SendToEmail);
    KV_FIELD(2333, 15, Web.PlayerIDCaption);
}

// Bytes that no field names, here 468-1000, are read by no KV_FIELD line.
template <class R, class V>
void V2Table(R& r, V&& v) {
    HeadFields(r, v);
    KV_FIELD(74, 2, Reserved74);
    KV_FIELD(398, 30, Reserved398);
    KV_FIELD(428, 20, Reserved428);
    KV_FIELD(448, 10, Reserved448);
    KV_FIELD(458, 10, Reserved458);
    // 468-1000: filler.
}

template <class R, class V>
void V3Table(R& r, V&& v) {
    HeadFields(r, v);
    KV_FIELD(74, 2, Reserved74);
    ScoringFields(r, v);
    // 841-1000: filler.
}

template <class R, class V>
void V4Table(R& r, V&& v) {
    HeadFields(r, v);
    TeamSelectionFields(r, v);
    ScoringFields(r, v);
    Info45Fields(r, v);
    // Version 4's contact e-mail is 30 bytes, not 50. That puts Routing at 902 rather than the 922
    // of WebFields.
    KV_FIELD(872, 30, ContactEmail);
    KV_FIELD(902, 8, Routing);
    KV_FIELD(910, 1, Reserved910);
    // 911-2000: filler.
}

template <class R, class V>
void V5Table(R& r, V&& v) {
    HeadFields(r, v);
    TeamSelectionFields(r, v);
    ScoringFields(r, v);
    Info45Fields(r, v);
    WebFields(r, v);
    // 2348-5000: filler.
}

template <class R, class V>
void V6Table(R& r, V&& v) {
    // Version 6 is version 5 plus the rounds group, so any change to V5Table or its groups also
    // moves version 6.
    V5Table(r, v);
    KV_FIELD(2348, 105, Rounds.RoundNames);
    KV_FIELD(2453, 1, Rounds.LockPlayers);
    KV_FIELD(2454, 1, Rounds.LockDefaultPicks);
    KV_FIELD(2455, 1, Rounds.LockResults);
    KV_FIELD(2456, 1, Rounds.PlayInRegion);
    KV_FIELD(2457, 12, Rounds.LoadPairChoices);
    KV_FIELD(2469, 8, Rounds.LoadPairRegionMap);
    // 2477-10000: filler.
}

// Generic lambdas wrap each table template so that one object can be handed to ReadRecord,
// ListRecord or a Writer, whatever the record type and visitor.
const auto kV2 = [](auto& r, auto&& v) { V2Table(r, v); };
const auto kV3 = [](auto& r, auto&& v) { V3Table(r, v); };
const auto kV4 = [](auto& r, auto&& v) { V4Table(r, v); };
const auto kV5 = [](auto& r, auto&& v) { V5Table(r, v); };
const auto kV6 = [](auto& r, auto&& v) { V6Table(r, v); };

}  // namespace

// Each Read hands the bytes and its own version's table to the shared field reader and returns
// that reader's result.
bool SetupRecordV2::Read(QByteArrayView bytes) { return field::ReadRecord(*this, bytes, kV2); }
bool SetupRecordV3::Read(QByteArrayView bytes) { return field::ReadRecord(*this, bytes, kV3); }
bool SetupRecordV4::Read(QByteArrayView bytes) { return field::ReadRecord(*this, bytes, kV4); }
bool SetupRecordV5::Read(QByteArrayView bytes) { return field::ReadRecord(*this, bytes, kV5); }
bool SetupRecordV6::Read(QByteArrayView bytes) { return field::ReadRecord(*this, bytes, kV6); }

std::vector<FieldInfo> SetupRecordV2::Layout() { return field::ListRecord<SetupRecordV2>(kV2); }
std::vector<FieldInfo> SetupRecordV3::Layout() { return field::ListRecord<SetupRecordV3>(kV3); }
std::vector<FieldInfo> SetupRecordV4::Layout() { return field::ListRecord<SetupRecordV4>(kV4); }
std::vector<FieldInfo> SetupRecordV5::Layout() { return field::ListRecord<SetupRecordV5>(kV5); }
std::vector<FieldInfo> SetupRecordV6::Layout() { return field::ListRecord<SetupRecordV6>(kV6); }

// Runs the same version 6 table with a Writer anchored at kFirstByte. Fields are therefore written
// back at exactly the bytes Read takes them from.
void SetupRecordV6::WriteFields(char* out) const {
    kV6(*this, field::Writer{out, kFirstByte});
}

}  // namespace kv::upgrade
