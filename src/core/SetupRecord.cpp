/*
 * Reads, writes and lists the 10,000-byte setup section through one field table, so all three
 * operations agree on where each field lies. SetupTable is handed a record and a visitor, and
 * calls the visitor once per field with the field's first pool-file byte, its width, its name and
 * the member itself. Read, Write, ToBytes and Layout each pass the same kSetupFields object to the
 * shared field helpers. Bytes the table never names (the gaps and everything from 6806 on) are not
 * visited.
 */
#include "core/SetupRecord.h"

namespace kv {

namespace {

// Field table of the setup section. Bytes are pool-file bytes (1-based); every field is placed
// at its own byte, so out-of-order fields (region locations, captions 4 and 5) land right.
template <class R, class V>
void SetupTable(R& r, V&& v) {
    // Each field starts where the one before it ends: RoundPoints starts at 2 and is 12 bytes wide
    // (six 2-byte integers), so the next field starts at 2 + 12 = 14.
    KV_FIELD(1, 1, Reserved1);
    KV_FIELD(2, 12, RoundPoints);
    KV_FIELD(14, 4, TournamentYear);
    KV_FIELD(18, 30, ContactName);
    KV_FIELD(48, 2, SeedScoringMethod);
    KV_FIELD(50, 2, TieBreakersOff);
    KV_FIELD(52, 20, Reserved52);
    KV_FIELD(72, 2, PoolSignature);
    KV_FIELD(74, 1, TeamSelection);
    KV_FIELD(75, 1, Reserved75);
    KV_FIELD(76, 3, DataVersion);
    KV_FIELD(79, 2, PoolSize);
    // The locations are visited in disk order but stored by region index: [0] at 81, [2] at 106,
    // [3] at 131 and [1] at 156, so region 2's text is read from and written to bytes 156 to 180.
    KV_FIELD(81, 25, RegionLocations[0]);
    KV_FIELD(106, 25, RegionLocations[2]);
    KV_FIELD(131, 25, RegionLocations[3]);
    KV_FIELD(156, 25, RegionLocations[1]);
    KV_FIELD(181, 25, RegionLocations[4]);
    // Five 20-byte dates take 100 bytes. Likewise RegionNames below is four 15-byte names in 60
    // bytes.
    KV_FIELD(206, 100, RegionDates);
    KV_FIELD(306, 1, UseTeamRecords);
    KV_FIELD(307, 60, RegionNames);
    KV_FIELD(367, 1, Reserved367);
    KV_FIELD(368, 30, TourneyName);
    KV_FIELD(398, 70, Reserved398);
    // Three 2-byte integers, so 6 bytes, ending at 473.
    KV_FIELD(468, 6, TieBreakers);
    // Only captions [0] to [2] lie here. [3] and [4] follow PendingOnly at 841 and 856.
    KV_FIELD(474, 15, PlayerInfoCaptions[0]);
    KV_FIELD(489, 15, PlayerInfoCaptions[1]);
    KV_FIELD(504, 15, PlayerInfoCaptions[2]);
    KV_FIELD(519, 1, UseStandardScoring);
    KV_FIELD(520, 1, UseSeedScoring);
    KV_FIELD(521, 1, UseUnderdogScoring);
    KV_FIELD(522, 1, UnderdogMethod);
    KV_FIELD(523, 1, Reserved523);
    KV_FIELD(524, 1, UnderdogSeedSource);
    KV_FIELD(525, 12, UnderdogRoundPoints);
    KV_FIELD(537, 200, ReportComments);
    KV_FIELD(737, 1, SelectTeamsFromList);
    KV_FIELD(738, 1, NetworkEnabled);
    KV_FIELD(739, 100, NetworkFolder);
    KV_FIELD(839, 1, AllowSubmitEntries);
    KV_FIELD(840, 1, PendingOnly);
    KV_FIELD(841, 15, PlayerInfoCaptions[3]);
    KV_FIELD(856, 15, PlayerInfoCaptions[4]);
    KV_FIELD(871, 1, AllowViewReports);
    KV_FIELD(872, 50, ContactEmail);
    KV_FIELD(922, 2, RouteUsing);
    KV_FIELD(924, 2, RouteMailDefault);
    KV_FIELD(926, 2, PlayerInfo4Default);
    KV_FIELD(928, 2, PlayerInfo5Default);
    KV_FIELD(930, 1, Reserved930);
    KV_FIELD(931, 200, EntryCommentsBefore);
    KV_FIELD(1131, 5, IncludePlayerInfo);
    KV_FIELD(1136, 5, RequirePlayerInfo);
    KV_FIELD(1141, 1, WebDeployMethod);
    KV_FIELD(1142, 1, ScriptType);
    KV_FIELD(1143, 50, PerlBase);
    KV_FIELD(1193, 25, ScriptFile);
    KV_FIELD(1218, 25, DataFile);
    KV_FIELD(1243, 100, ScriptPath);
    KV_FIELD(1343, 100, DataPath);
    KV_FIELD(1443, 1, SaveWebSettings);
    KV_FIELD(1444, 255, WebFolder);
    // 64 two-byte picks take 128 bytes, so ReportFolder starts at 1699 + 128 = 1827.
    KV_FIELD(1699, 128, DefaultPicks);
    KV_FIELD(1827, 255, ReportFolder);
    KV_FIELD(2082, 1, Reserved2082);
    KV_FIELD(2083, 200, EntryCommentsAfter);
    KV_FIELD(2283, 50, SendToEmail);
    KV_FIELD(2333, 15, PlayerIDCaption);
    KV_FIELD(2348, 105, RoundNames);
    KV_FIELD(2453, 1, LockPlayers);
    KV_FIELD(2454, 1, LockDefaultPicks);
    KV_FIELD(2455, 1, LockResults);
    KV_FIELD(2456, 1, PlayInRegion);
    // Writes out the six 2-byte slots 2457, 2459, ..., 2467 one at a time, each under the same
    // name, and stops before LoadPairRegionMap at 2469. Element [6] is placed separately at 2481.
    for (int i = 0; i < 6; ++i) v(2457 + 2 * i, 2, "LoadPairChoices", r.LoadPairChoices[i]);
    KV_FIELD(2469, 8, LoadPairRegionMap);
    KV_FIELD(2477, 2, TourneySize);
    KV_FIELD(2479, 2, TemplateID);
    KV_FIELD(2481, 2, LoadPairChoices[6]);
    KV_FIELD(2483, 12, SeedPliers);
    // The FTP members are contiguous from 2495 to 2906 except ApplyWebSite, which sits far away at
    // 6804.
    KV_FIELD(2495, 100, FtpSettings.Host);
    KV_FIELD(2595, 50, FtpSettings.User);
    KV_FIELD(2645, 50, FtpSettings.Password);
    KV_FIELD(2695, 100, FtpSettings.RemoteDirectory);
    KV_FIELD(2795, 1, FtpSettings.UploadMode);
    // The one 4-byte integer in the table.
    KV_FIELD(2796, 4, FtpSettings.ChunkSize);
    KV_FIELD(2800, 2, FtpSettings.Action);
    KV_FIELD(2802, 1, FtpSettings.ApplyWebReports);
    KV_FIELD(2803, 1, FtpSettings.ApplyPdf);
    KV_FIELD(2804, 1, FtpSettings.ApplyExport);
    KV_FIELD(2805, 100, FtpSettings.RelatedUrl);
    KV_FIELD(2905, 1, FtpSettings.Launch);
    KV_FIELD(2906, 1, FtpSettings.ApplyDeployViaWeb);
    KV_FIELD(2907, 100, FtpSettings.RemoteScriptDirectory);
    KV_FIELD(3007, 1, EntryStyle);
    KV_FIELD(3008, 1, AutoReseed);
    KV_FIELD(3009, 2, GamesPlayedBefore);
    KV_FIELD(3011, 2, SetupPoolSize);
    KV_FIELD(3013, 2, RoundsAtATime);
    KV_FIELD(3015, 2, DuplicatePlayerAction);
    KV_FIELD(3017, 2, NoDuplicatePlayerAction);
    KV_FIELD(3019, 1, IncludeTies);
    KV_FIELD(3020, 1, PairingsLoaded);
    KV_FIELD(3021, 1, AllowComments);
    KV_FIELD(3022, 1, LoadEntryComments);
    // Each text block is 1000 + 1 + 250 = 1251 bytes, so Prizes starts at 3023 + 1251 = 4274. News
    // lies apart, at 5553.
    KV_FIELD(3023, 1000, TournamentTexts.RulesText);
    KV_FIELD(4023, 1, TournamentTexts.RulesSource);
    KV_FIELD(4024, 250, TournamentTexts.RulesFile);
    KV_FIELD(4274, 1000, TournamentTexts.PrizesText);
    KV_FIELD(5274, 1, TournamentTexts.PrizesSource);
    KV_FIELD(5275, 250, TournamentTexts.PrizesFile);
    KV_FIELD(5525, 2, PoolID);
    KV_FIELD(5527, 1, ReceiptMode);
    KV_FIELD(5528, 1, PlayerCopy);
    KV_FIELD(5529, 2, TieBreakTiming);
    KV_FIELD(5531, 10, ServicePassword);
    KV_FIELD(5541, 1, EntryPageInPackage);
    KV_FIELD(5542, 2, WebSiteHome);
    KV_FIELD(5544, 2, WebSiteUsage);
    KV_FIELD(5546, 7, WebSiteParts);
    KV_FIELD(5553, 1000, TournamentTexts.NewsText);
    KV_FIELD(6553, 1, TournamentTexts.NewsSource);
    KV_FIELD(6554, 250, TournamentTexts.NewsFile);
    KV_FIELD(6804, 1, FtpSettings.ApplyWebSite);
    // The last named byte. The table covers bytes 1 to 6805.
    KV_FIELD(6805, 1, EmailDeployMethod);
    // 6806 to 10000: filler, kept in Raw.
}

// A generic lambda lets the function template travel as one object. Its auto parameters let the
// same table run over a mutable record when reading and a const one when writing or listing.
const auto kSetupFields = [](auto& r, auto&& v) { SetupTable(r, v); };

}  // namespace

bool SetupRecord::Read(QByteArrayView bytes) {
    return field::ReadRecord(*this, bytes, kSetupFields);
}

void SetupRecord::Write(char* out) const {
    field::WriteRecord(*this, out, kSetupFields);
}

// Starts from kSize blanks and lets Write fill them, so the result is the section's on-disk image
// at its exact size.
QByteArray SetupRecord::ToBytes() const {
    QByteArray out(kSize, ' ');
    Write(out.data());
    return out;
}

// Built from the same table as Read and Write, so the offsets and widths it lists are the ones
// actually used.
std::vector<FieldInfo> SetupRecord::Layout() {
    return field::ListRecord<SetupRecord>(kSetupFields);
}

}  // namespace kv
