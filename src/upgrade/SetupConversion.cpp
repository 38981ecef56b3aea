/*
 * Upgrades a pool file's setup section one version at a time. AsV6 down to AsV3 recurse until they
 * reach the file's own version, read the section with that version's record type, and then apply
 * each StepN on the way back up. Step7 finally turns a version-6 record into the current
 * SetupRecord. Each step copies the groups both versions share and gives new fields their first
 * values; Step5 also needs the program folder. Example: a version-4 file is read as SetupRecordV4,
 * then passes through Step5, Step6 and Step7.
 */
#include "upgrade/SetupConversion.h"

#include <algorithm>

#include "core/FolderNames.h"
#include "upgrade/OldSetupRecords.h"

namespace kv::upgrade {

namespace {

template <class Rec>
Rec ReadAs(QByteArrayView section) {
    Rec rec;
    rec.Read(section);
    return rec;
}

// Version 2 to 3: the scoring fields appear. The bytes this step does not set start blank, and
// the two flags among them "N": a version-2 file never had them set.
SetupRecordV3 Step3(const SetupRecordV2& v2) {
    SetupRecordV3 v3;
    const OldSetupHead& from = v2.Head;
    OldSetupHead& h = v3.Head;
    h.RoundPoints = from.RoundPoints;
    h.TourneyYear = from.TourneyYear;
    h.ContactName = from.ContactName;
    h.TieBreakersOff = from.TieBreakersOff;
    h.PoolSignature = from.PoolSignature;
    h.RegionLocations = from.RegionLocations;
    h.RegionDates = from.RegionDates;
    h.UseTeamRecords = from.UseTeamRecords;
    h.RegionNames = from.RegionNames;
    h.TourneyName = from.TourneyName;

    OldSetupScoring& s = v3.Scoring;
    h.DataVersion.Set("3.0");
    // A pool with tie breakers switched on (TieBreakersOff 0) gets the first tie breaker set to 1;
    // otherwise all three are 0.
    s.TieBreakers = from.TieBreakersOff == 0 ? std::array<int16_t, 3>{1, 0, 0} : std::array<int16_t, 3>{0, 0, 0};
    s.PlayerInfoCaptions[0].Set("Phone Number");
    s.PlayerInfoCaptions[1].Set("Fax Number");
    s.PlayerInfoCaptions[2].Set("(Not used)");
    h.Reserved1.Clear();
    s.UseStandardScoring.Set("Y");
    s.UseSeedScoring.Set("N");
    h.SeedScoringMethod = 0;
    s.UseUnderdogScoring.Set("N");
    s.UnderdogMethod.Set("R");
    s.UnderdogSeedSource.Set("P");
    s.UnderdogRoundPoints = {1, 2, 3, 4, 5, 6};
    s.ReportComments.Clear();
    s.NetworkEnabled.Set("N");
    s.NetworkFolder.Clear();
    s.AllowSubmitEntries.Set("Y");
    s.SelectTeamsFromList.Set("N");
    s.PendingOnly.Set("N");
    return v3;
}

// Version 3 to 4: the two-character field at byte 74 splits, the fifth player field and the
// routing settings appear.
SetupRecordV4 Step4(const SetupRecordV3& v3) {
    SetupRecordV4 v4;
    v4.Head = v3.Head;
    v4.Scoring = v3.Scoring;
    // Only the first of the two bytes at 74 is carried over, into Reserved75.
    v4.Reserved75.SetBytes(QByteArrayView(v3.Reserved74.Data(), 1));
    v4.Head.DataVersion.Set("4.0");
    v4.Scoring.Reserved523.Set("Y");
    v4.Info45.PlayerInfoCaptions[0].Set("(Not used)");
    v4.Info45.PlayerInfoCaptions[1].Set("(Not used)");
    // Step5 later adds 1 to the first entry. A file upgraded from version 3 therefore ends with 4
    // there, and a version-4 file's own first entry also rises by 1.
    v4.Routing = {3, 0, 0, 0};
    v4.Info45.AllowViewReports.Set("Y");
    v4.ContactEmail.Clear();
    v4.Reserved910.Set("Y");
    return v4;
}

// Version 4 to 5: the contact e-mail widens, the web deployment settings, default picks and the
// report folder appear.
SetupRecordV5 Step5(const SetupRecordV4& v4, const QString& programFolder) {
    SetupRecordV5 v5;
    v5.Head = v4.Head;
    v5.TeamSelection = v4.TeamSelection;
    v5.Reserved75 = v4.Reserved75;
    v5.Scoring = v4.Scoring;
    v5.Info45 = v4.Info45;
    CopyText(v5.ContactEmail, v4.ContactEmail);
    OldSetupWeb& w = v5.Web;
    // The old contact e-mail fills both the widened contact field and the web send-to address.
    CopyText(w.SendToEmail, v4.ContactEmail);
    v5.Routing = v4.Routing;
    v5.Reserved930 = v4.Reserved910;
    v5.Head.DataVersion.Set("5.0");
    v5.Scoring.Reserved523.Clear();

    w.EntryCommentsBefore.Clear();
    w.EntryCommentsAfter.Clear();
    for (auto& f : w.IncludePlayerInfo) f.Set("N");
    for (auto& f : w.RequirePlayerInfo) f.Set("N");
    w.ScriptType.Set("P");
    w.WebDeployMethod.Set("B");
    w.PerlBase.Clear();
    w.ScriptFile.Clear();
    w.DataFile.Clear();
    w.ScriptPath.Clear();
    w.DataPath.Clear();
    w.SaveWebSettings.Set("Y");
    w.WebFolder.Set(programFolder.trimmed());
    // Games 1 to 60 default to 16, games 61 to 63 to 2, and the tie-breaker entry to 0.
    for (int g = 0; g < 60; ++g) w.DefaultPicks[g] = 16;
    for (int g = 60; g < 63; ++g) w.DefaultPicks[g] = 2;
    w.DefaultPicks[63] = 0;
    // The name comes from the file: the folder helper keeps it inside the program folder.
    w.DestinationFolder.Set(TournamentReportFolder(programFolder, v5.Head.TourneyName.Trimmed()));
    w.TourneyKind.Set("M");
    w.PlayerIDCaption.Set("Name Last,First");
    v5.Routing[0] = static_cast<int16_t>(v5.Routing[0] + 1);
    return v5;
}

// Version 5 to 6: round names, locks, the play-in region and the Load Pairings choices appear;
// older pools were always 64 teams.
SetupRecordV6 Step6(const SetupRecordV5& v5) {
    SetupRecordV6 v6;
    v6.Head = v5.Head;
    v6.Reserved75 = v5.Reserved75;
    v6.Scoring = v5.Scoring;
    v6.Info45 = v5.Info45;
    v6.ContactEmail = v5.ContactEmail;
    v6.Routing = v5.Routing;
    v6.Reserved930 = v5.Reserved930;
    v6.Web = v5.Web;
    v6.Head.DataVersion.Set("6.0");
    OldSetupRounds& r = v6.Rounds;
    const char* names[7] = {"1st Round", "2nd Round", "Regionals", "Semifinals", "Finals", "Final", "Champion"};
    for (int i = 0; i < 7; ++i) r.RoundNames[i].Set(names[i]);
    r.LockDefaultPicks.Set("N");
    r.LockPlayers.Set("N");
    r.LockResults.Set("N");
    r.PlayInRegion.Set("0");
    r.LoadPairChoices.fill(1);
    r.LoadPairRegionMap = {1, 2, 3, 4};
    v6.Head.PoolSize = 64;
    v6.TeamSelection.Set("D");
    return v6;
}

int TemplateIdFor(int poolSize, bool mensKind) {
    // Example: a 16-team pool gives 1 + 2 = 3 when mensKind is true and 51 + 2 = 53 when it is
    // false. Any size other than 64, 32, 16, 8 or 4 gives 0.
    const int base = mensKind ? 1 : 51;
    switch (poolSize) {
        case 64:
            return base;
        case 32:
            return base + 1;
        case 16:
            return base + 2;
        case 8:
            return base + 3;
        case 4:
            return base + 4;
        default:
            return 0;
    }
}

// Version 6 to the current record: bytes 1-2476 are the same fields at the same bytes, so they
// are carried as bytes; everything after them gets its first value.
SetupRecord Step7(const SetupRecordV6& v6) {
    // The buffer starts as blanks of the current size, so the bytes past the version-6 fields read
    // as blanks until the assignments below give them values.
    QByteArray bytes(SetupRecord::kSize, ' ');
    v6.WriteFields(bytes.data());
    SetupRecord s;
    s.Read(bytes);
    s.DataVersion.Set(kCurrentDataVersion);
    s.Reserved2082.Clear();

    // TourneySize here and SetupPoolSize below both copy PoolSize, which is 64 for any file that
    // came through Step6.
    s.TourneySize = s.PoolSize;
    s.LoadPairChoices[6] = 1;
    s.SeedPliers = {1, 2, 3, 4, 5, 6};
    FtpSettingsFields& f = s.FtpSettings;
    f.Host.Clear();
    f.User.Clear();
    f.Password.Clear();
    f.RemoteDirectory.Clear();
    f.RemoteScriptDirectory.Clear();
    f.UploadMode.Set("C");
    f.ChunkSize = 2048;
    f.Action = 0;
    f.ApplyWebReports.Set("N");
    f.ApplyWebSite.Set("N");
    f.ApplyPdf.Set("N");
    f.ApplyExport.Set("N");
    f.ApplyDeployViaWeb.Set("N");
    f.RelatedUrl.Clear();
    f.Launch.Set("N");

    s.EntryStyle.Set("N");
    s.AutoReseed.Set("N");
    s.RoundsAtATime = 0;
    s.DuplicatePlayerAction = 0;
    s.NoDuplicatePlayerAction = 2;
    s.IncludeTies.Set("N");
    s.PairingsLoaded.Set("Y");
    s.AllowComments.Set("Y");
    s.LoadEntryComments.Set("Y");

    TournamentTextsFields& t = s.TournamentTexts;
    t.RulesText.Clear();
    t.PrizesText.Clear();
    t.RulesSource.Set("T");
    t.PrizesSource.Set("T");
    t.RulesFile.Clear();
    t.PrizesFile.Clear();

    s.PoolID = 0;
    s.ReceiptMode.Set("F");
    s.PlayerCopy.Set("N");
    // This zeroes the tie breakers of every pool that has them switched off, including files of
    // versions 3 to 6 that were read directly.
    if (s.TieBreakersOff == 1) s.TieBreakers = {0, 0, 0};
    s.TieBreakTiming = 0;
    s.ServicePassword.Clear();
    s.EntryPageInPackage.Set("N");
    s.WebSiteHome = 0;
    s.WebSiteUsage = 75;
    for (auto& p : s.WebSiteParts) p.Set("Y");
    t.NewsText.Clear();
    t.NewsSource.Set("T");
    t.NewsFile.Clear();

    s.EmailDeployMethod.Set("A");
    s.GamesPlayedBefore = 0;
    s.SetupPoolSize = s.PoolSize;
    // TourneyKind "M" selects base 1; Step5 sets "M" for files before version 5, so such a 64-team
    // pool gets template 1.
    s.TemplateID = static_cast<int16_t>(TemplateIdFor(s.PoolSize, v6.Web.TourneyKind.Is("M")));
    return s;
}

SetupRecordV3 AsV3(QByteArrayView section, int version) {
    // Any version below 3 reaches this point and is read with the version-2 layout.
    return version == 3 ? ReadAs<SetupRecordV3>(section) : Step3(ReadAs<SetupRecordV2>(section));
}

SetupRecordV4 AsV4(QByteArrayView section, int version) {
    return version == 4 ? ReadAs<SetupRecordV4>(section) : Step4(AsV3(section, version));
}

SetupRecordV5 AsV5(QByteArrayView section, int version, const QString& folder) {
    return version == 5 ? ReadAs<SetupRecordV5>(section) : Step5(AsV4(section, version), folder);
}

SetupRecordV6 AsV6(QByteArrayView section, int version, const QString& folder) {
    return version == 6 ? ReadAs<SetupRecordV6>(section) : Step6(AsV5(section, version, folder));
}

}  // namespace

SetupRecord ConvertSetupRecord(QByteArrayView section, int inputVersion, const QString& programFolder) {
    // Version 7 or later is read directly as the current record, with no steps applied.
    if (inputVersion >= 7) return ReadAs<SetupRecord>(section);
    return Step7(AsV6(section, inputVersion, programFolder));
}

}  // namespace kv::upgrade
