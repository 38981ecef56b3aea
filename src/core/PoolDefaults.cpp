/*
 * Fills a pool's setup and report sections with starting values, works out report column layouts
 * from the setup, sizes the summary and paper layouts to a pool size, resolves report and web
 * folder paths, and empties the pairings. SetPoolDefaults is the entry point: both kinds get the
 * shared defaults, and a new pool then runs the setup, report, column layout and custom colour
 * defaults in that order. ReportFolderPath puts a relative or empty report folder under
 * DefaultProgramFolder, and the web and rename helpers read the stored folder through it.
 */
#include "core/PoolDefaults.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/BracketCodes.h"
#include "core/FolderNames.h"
#include "core/Pool.h"
#include "platform/DataFolders.h"

namespace kv {

namespace {

void SetDefaultsForBothKinds(SetupRecord& s) {
    for (auto& l : s.RegionLocations) l.Clear();
    for (auto& d : s.RegionDates) d.Clear();
    for (int r = 0; r < 4; ++r) s.RegionNames[r].Set("Region" + QString::number(r + 1));
    s.NetworkEnabled.Set("N");
    s.NetworkFolder.Clear();
    // These are the same starting values ClearPairings gives GameResults: slots 0 to 59 get 16,
    // slots 60 to 62 get 2, and slot 63 gets 0.
    for (int g = 0; g < 60; ++g) s.DefaultPicks[g] = 16;
    for (int g = 60; g < 63; ++g) s.DefaultPicks[g] = 2;
    s.DefaultPicks[63] = 0;
    s.LockDefaultPicks.Set("N");
    s.LockPlayers.Set("N");
    s.LockResults.Set("N");
    auto& t = s.TournamentTexts;
    t.RulesText.Clear();
    t.PrizesText.Clear();
    t.NewsText.Clear();
    t.RulesSource.Set("T");
    t.PrizesSource.Set("T");
    t.NewsSource.Set("T");
    t.RulesFile.Clear();
    t.PrizesFile.Clear();
    t.NewsFile.Clear();
    for (auto& p : s.WebSiteParts) p.Set("Y");
}

void SetSetupDefaults(SetupRecord& s, const QString& programFolder) {
    // Padded to at least four digits; the same text also starts TourneyName below.
    const QString year = QString::number(QDate::currentDate().year()).rightJustified(4, '0');
    s.PoolSignature = kPoolSignature;
    s.TournamentYear.Set(year);
    s.ContactName.Clear();
    s.SeedScoringMethod = 0;
    s.DataVersion.Set(kCurrentDataVersion);
    s.PoolSize = 64;
    s.TourneyName.Set(year + " Tournament");
    s.PlayerInfoCaptions[0].Set("Phone Number");
    s.PlayerInfoCaptions[1].Set("Fax Number");
    s.PlayerInfoCaptions[2].Set("E-Mail Address");
    s.PlayerInfoCaptions[3].Set("(Not used)");
    s.PlayerInfoCaptions[4].Set("(Not used)");
    s.UseStandardScoring.Set("Y");
    s.UseSeedScoring.Set("N");
    s.UseUnderdogScoring.Set("N");
    s.UnderdogMethod.Set("R");
    s.UnderdogSeedSource.Set("P");
    s.ReportComments.Clear();
    s.SelectTeamsFromList.Set("Y");
    s.AllowSubmitEntries.Set("Y");
    s.AllowViewReports.Set("Y");
    s.ContactEmail.Clear();
    s.RouteUsing = 3;
    s.RouteMailDefault = 0;
    s.PlayerInfo4Default = 0;
    s.PlayerInfo5Default = 0;
    s.EntryCommentsBefore.Clear();
    for (auto& f : s.IncludePlayerInfo) f.Set("N");
    for (auto& f : s.RequirePlayerInfo) f.Set("N");
    s.WebDeployMethod.Set("B");
    s.ScriptType.Set("P");
    s.PerlBase.Clear();
    s.ScriptFile.Clear();
    s.DataFile.Clear();
    s.ScriptPath.Clear();
    s.DataPath.Clear();
    s.SaveWebSettings.Set("Y");
    // When programFolder equals DefaultProgramFolder(), ShownWebFolder treats this value as no
    // choice and shows the "entrypage" folder under the report folder instead.
    s.WebFolder.Set(programFolder);
    s.EntryCommentsAfter.Clear();
    s.SendToEmail.Clear();
    s.PlayerIDCaption.Set("Name Last,First");
    s.PlayInRegion.Set("0");
    s.LoadPairChoices.fill(1);
    s.LoadPairRegionMap = {1, 2, 3, 4};
    auto& f = s.FtpSettings;
    f.Host.Clear();
    f.User.Clear();
    f.Password.Clear();
    f.RemoteDirectory.Clear();
    f.UploadMode.Set("C");
    f.ChunkSize = 2048;
    f.Action = 0;
    f.ApplyWebReports.Set("N");
    f.ApplyPdf.Set("N");
    f.ApplyExport.Set("N");
    f.RelatedUrl.Clear();
    f.Launch.Set("N");
    f.ApplyDeployViaWeb.Set("N");
    f.RemoteScriptDirectory.Clear();
    f.ApplyWebSite.Set("N");
    s.GamesPlayedBefore = 0;
    s.RoundsAtATime = 0;
    s.DuplicatePlayerAction = 0;
    s.NoDuplicatePlayerAction = 2;
    s.PairingsLoaded.Set("N");
    s.AllowComments.Set("Y");
    s.LoadEntryComments.Set("Y");
    s.PoolID = 0;
    s.ReceiptMode.Set("F");
    s.PlayerCopy.Set("N");
    s.ServicePassword.Clear();
    s.EntryPageInPackage.Set("N");
    s.WebSiteHome = 0;
    s.WebSiteUsage = 75;
    s.EmailDeployMethod.Set("A");
    // Must stay after the PoolSize assignment, since it copies that value.
    s.SetupPoolSize = s.PoolSize;
}

// Color is left alone, so callers set it afterwards wherever it should change.
void Style(ReportFontStyle& st, bool bold, bool italic, int size) {
    st.Font.Set("Arial");
    st.Bold.SetFlag(bold);
    st.Italic.SetFlag(italic);
    st.Size = static_cast<int16_t>(size);
}

void SetReportDefaults(ReportRecord& r) {
    r.CondenseTeams.Set("N");
    r.Reserved20334.Set("N");
    r.Reserved20335 = 10;
    r.TableBorder = 1;
    for (auto& f : r.SortFields) f.Set("0");
    for (auto& f : r.SortAscending) f.Set("Y");
    // Slots 7 to 9 hold 0 only until SetReportTabDefaults, called at the end, gives them the pick
    // colours.
    r.ReportColors = {9, 15, 1, 13, 1, 15, 9, 0, 0, 0};  // the pick colours follow below
    r.CellPadding = 0;
    r.CellSpacing = 0;
    r.ReportBackgroundImage.Clear();

    auto& s = r.ReportStyle;
    Style(s.Title, true, true, 18);
    Style(s.SubTitle, true, false, 12);
    s.SubTitle.Color = 1;
    Style(s.AsOfTitle, false, true, 10);
    s.AsOfTitle.Color = 1;
    Style(s.ColumnHeading, false, false, 8);
    s.ColumnHeadingAlignment = 2;
    Style(s.DataRows, false, false, 8);
    s.BodyBackgroundColor = 19;
    r.FooterMode.Set("D");
    r.FooterText.Clear();
    Style(s.Footer, false, true, 10);
    s.Footer.Color = 9;
    r.CustomHeaderFile.Clear();
    r.CustomFooterFile.Clear();
    r.LineColor = 1;
    r.LineSize = 2;
    r.LineOn.Set("Y");
    for (ReportFontStyle* st : {&s.TieBreakerRules, &s.ScoringRules, &s.Comments, &s.Hyperlink}) {
        Style(*st, false, false, 8);
        st->Color = 1;
    }
    for (ReportFontStyle* st : {&s.PlayerInfoHeading, &s.PlayerInfoData}) {
        Style(*st, false, false, 10);
        st->Color = 1;
    }

    // Called before the three orientation lines below, so those lines override what its letter
    // table put in those slots.
    SetPaperLayoutDefaults(r);
    r.PageOrientations[kOrientRules].Set("P");
    r.PageOrientations[kOrientPrizes].Set("P");
    r.PageOrientations[kOrientNews].Set("P");
    r.HyperlinkLocation = 0;
    r.HyperlinkStyle = 1;
    r.ReportPackageFlags.Set(QString(16, 'Y'));
    r.CustomBracket.Set("N");
    SetReportTabDefaults(r);
}

// Row i of the list gets position i + 1 and its width from the list. Its alignment comes from
// letter aligns[i]: L gives Left, R gives Right, and anything else gives Center. A null aligns
// leaves alignments as they are; otherwise aligns needs one letter per width. E.g. widths {6, 22,
// 8} with "LLC" give row 2 position 3, width 8, Center.
void SetPositional(ColumnLayoutFields& g, const std::initializer_list<int>& widths, const char* aligns) {
    int row = 0;
    for (int w : widths) {
        g.Position[row] = static_cast<int16_t>(row + 1);
        g.Width[row] = static_cast<int16_t>(w);
        if (aligns) {
            const char a = aligns[row];
            g.Alignment[row].Set(a == 'L' ? "Left" : a == 'R' ? "Right" : "Center");
        }
        ++row;
    }
}

}  // namespace

void SetReportTabDefaults(ReportRecord& r) {
    const struct {
        int report;
        const char* title;
    } titles[] = {{1, "Tournament Pick Sheet"},
                  {2, "Current Standings"},
                  {3, "Projected Standings"},
                  {4, "Configurable Standings"},
                  {5, "Player Listing"},
                  {6, "Player Picks"},
                  {7, "Tournament Results"},
                  {8, "Champions Summary"},
                  {9, "Tournament Scenarios"},
                  {10, "Tournament History"},
                  {11, "Tournament Summary"},
                  {12, "Player Summary"},
                  {13, "Player Scenarios"},
                  {14, "Tournament Rules"},
                  {15, "Tournament Prizes"},
                  {16, "Tournament News"},
                  {kReportPackage, "Report Package"}};
    // Titles are stored by report number, so slot 0 and any number not listed keep their text.
    for (const auto& t : titles) r.ReportTitles[t.report].Set(t.title);

    for (int n : {2, 3, 4, 5, 13}) r.PageBreak[n].Set("N");
    r.PageBreak[12].Set("Y");
    for (int n : {2, 3, 9, 13}) {
        r.PlayerRows[n].Set("C");
        r.PlaceCount[n] = 10;
    }
    for (int n : {2, 3, 4, 5, 13}) r.BreakEvery[n] = 100;
    r.BreakEvery[12] = 20;
    r.PlayerFilter.Set("A");
    r.PlayerFilterInfo4 = 0;
    r.PlayerFilterInfo5 = 0;
    r.SummarySortCode = 1;
    // Correct, wrong and not-played picks: black, red, blue.
    r.ReportColors[7] = 1;
    r.ReportColors[8] = 12;
    r.ReportColors[9] = 2;
    r.StrikeWrongPicks.Set("N");
    for (int n : {2, 3, 4, 5, 9, 10, 11, 13}) r.PageUsage[n] = 100;
    r.PageUsage[8] = 40;
    r.PageUsage[kReportPackage] = 40;
    for (int n : {14, 15, 16}) r.PageUsage[n] = 75;
    r.PickSheetInstructions[0].Set("Return to me when done");
    r.PickSheetInstructions[1].Set("before the tourney begins");
    Style(r.ReportStyle.Instructions, false, true, 10);
    r.ReportStyle.Instructions.Color = 1;
}

void SetPaperLayoutDefaults(ReportRecord& r) {
    PaperLayoutFields& p = r.PaperLayout;
    p.Areas = {0, 0, 0, 0};
    p.SingleSidedWidths = {1500, 1000, 1000, 1000, 1000, 1000, 1000};
    p.SingleSidedPlayerInfoPosition = 2000;
    p.SingleSidedSpacing = {250, 25, 50};
    p.DualSidedWidths = {1500, 1000, 1000, 1000, 1000, 1000};
    p.DualSidedPlayerInfoPosition = 2000;
    p.DualSidedSpacing = {250, 25, 50};
    r.UsePhysicalPage.Set("Y");
    r.ShowGuides.Set("Y");
    r.PageOrientationsMode.Set("R");
    const char* orientations = "LPLLLLPLPPP";
    // The first 11 orientation slots each take one letter of the string, in order; the two named
    // slots below are set separately.
    for (int i = 0; i < 11; ++i) r.PageOrientations[i].SetBytes(QByteArrayView(orientations + i, 1));
    r.PageOrientations[kOrientReportPackage].Set("P");
    r.PageOrientations[kOrientPlayerScenarios].Set("L");
    r.HtmlExtension.Set(".html");
}

void SetDefaultColumnLayouts(Pool& pool) { SetDefaultColumnLayouts(pool.Report, pool.Setup); }

void SetDefaultColumnLayouts(ReportRecord& report, const SetupRecord& setup) {
    auto& grids = report.ColumnLayout;
    // Every layout starts with no positions and centred alignments. Only layouts 0, 5 and 6 have
    // their first 40 Include rows cleared, layout 11 includes every row, and the other Include
    // lists keep their values.
    for (int k = 0; k < 13; ++k) {
        grids[k].Position.fill(0);
        for (auto& a : grids[k].Alignment) a.Set("Center");
    }
    for (int k : {0, 5, 6}) std::fill(grids[k].Include.begin(), grids[k].Include.begin() + 40, 0);
    grids[11].Include.fill(1);

    for (int row : {1, 7, 8, 9, 10}) grids[0].Include[row - 1] = 1;
    grids[5].Include[0] = 1;
    for (int k : {2, 3, 4}) grids[k].Position[0] = 1;
    bool infoUsed[5];
    for (int n = 0; n < 5; ++n) {
        // An information field counts as used unless its caption trims to "(Not used)". Used field
        // n takes row n + 1, because row 0 is the player ID.
        infoUsed[n] = setup.PlayerInfoCaptions[n].Trimmed() != "(Not used)";
        if (!infoUsed[n]) continue;
        grids[0].Include[n + 1] = 1;
        grids[4].Position[n + 1] = 1;
        grids[5].Include[n + 1] = 1;
    }

    for (int k : {1, 2, 3, 8}) SetPositional(grids[k], {6, 22, 8, 8, 16, 8, 8, 16, 8}, "LLCCLCCCL");
    // Row 24 is outside SetPositional's reach, which only covers rows 0 to 8 here.
    for (int k : {1, 2, 3}) grids[k].Alignment[24].Set("Left");
    grids[7].Position[0] = 1;
    grids[7].Width[0] = 75;
    grids[7].Alignment[0].Set("Left");
    grids[7].Position[1] = 2;
    grids[7].Width[1] = 25;
    SetPositional(grids[9], {5, 16, 20, 7, 16, 36}, "LLLCLL");
    grids[10].Alignment[0].Set("Left");  // positions and widths: SetSummaryLayoutsForSize
    SetPositional(grids[12], {20, 5, 5, 5, 5, 5, 5, 50}, "LCCCCCCL");
    // Row 6 lies outside the information rows 1 to 5, so this never undoes the caption loop above.
    grids[5].Include[6] = 0;
    for (int row = 8; row <= 11; ++row) grids[5].Include[row - 1] = 1;
    for (int row = 1; row <= 3; ++row) grids[6].Include[row - 1] = 0;
    grids[6].Include[3] = 1;
    grids[6].Include[4] = 1;

    // Player listing: the player ID first, the used information fields after it, and the ID
    // column takes whatever width the others leave.
    static constexpr int kInfoWidths[5] = {12, 12, 26, 12, 12};
    auto& listing = grids[4];
    listing.Position[0] = 1;
    int position = 2;
    int used = 0;
    for (int n = 0; n < 5; ++n) {
        if (!infoUsed[n]) continue;
        listing.Position[n + 1] = static_cast<int16_t>(position++);
        listing.Width[n + 1] = static_cast<int16_t>(kInfoWidths[n]);
        used += kInfoWidths[n];
    }
    // The ID column takes what is left of 100. With the default captions, fields 1 to 3 are used
    // at positions 2 to 4, with widths 12 + 12 + 26 = 50, so the ID column gets 50.
    listing.Width[0] = static_cast<int16_t>(100 - used);
    for (int row = 0; row < 6; ++row) listing.Alignment[row].Set("Left");

    // Player summary: the tie-breaker column only when a tie breaker compares the guess.
    const auto& tb = setup.TieBreakers;
    grids[11].Include[63] = (tb[0] == 1 || tb[1] == 1 || tb[2] == 1) ? 1 : 0;

    // Layouts start sized for 64 teams whatever PoolSize holds; a smaller pool needs a later call
    // with its own size.
    SetSummaryLayoutsForSize(report, 64);
}

void SetSummaryLayoutsForSize(ReportRecord& report, int poolSize) {
    const int b = PoolFirstBoardRound(poolSize);
    // b is 0 for a size that is not a bracket size, and then nothing changes.
    if (b == 0) return;
    // Tournament summary: the team name, then the rounds the pool plays.
    auto& summary = report.ColumnLayout[10];
    summary.Position[0] = 1;
    // The widths always add up to 100: the team column takes 16 + 12b, and rounds b to 6 take 12
    // each. E.g. b = 3 gives the team column 52, and rounds 3 to 6 sit at positions 2 to 5 with 48
    // together.
    summary.Width[0] = static_cast<int16_t>(16 + 12 * b);
    for (int r = 1; r <= 6; ++r) {
        summary.Position[r] = static_cast<int16_t>(r >= b ? r - b + 2 : 0);
        summary.Width[r] = static_cast<int16_t>(r >= b ? 12 : 0);
    }
    // Player summary: the games of the pool; the final and the tie breaker are not by size.
    auto& include = report.ColumnLayout[11].Include;
    // Game g is included when g >= 65 - poolSize: 64 teams include games 1 to 62, and 32 teams
    // include games 33 to 62. Include slots 62 and 63 are not touched.
    for (int g = 1; g <= 62; ++g) include[g - 1] = g >= 65 - poolSize ? 1 : 0;
}

void SetPaperRoundWidthsForSize(PaperLayoutFields& paper, int poolSize) {
    const int b = PoolFirstBoardRound(poolSize);
    if (b == 0) return;
    for (auto* widths : {paper.SingleSidedWidths.data(), paper.DualSidedWidths.data()}) {
        // Only the first six slots of each array are set, so SingleSidedWidths keeps its seventh
        // slot. E.g. b = 2 gives 0, 1500, 1000, 1000, 1000, 1000.
        for (int r = 1; r <= 6; ++r) widths[r - 1] = static_cast<int16_t>(r < b ? 0 : r == b ? 1500 : 1000);
    }
}

namespace {

void SetCustomColors(ReportRecord& r, const ColorTables& colors) {
    // A list index outside 0 to 19 gives 0 instead of reading past the table.
    const auto paper = [&](int index) { return index >= 0 && index < 20 ? colors.PaperColorTable[index] : 0; };
    const auto& s = r.ReportStyle;
    // The paper colours are taken once from the indexes as they stand now; a later change of an
    // index does not change these.
    for (int i = 0; i < 10; ++i) r.CustomColors[i] = paper(r.ReportColors[i]);
    r.CustomColors[10] = paper(s.SubTitle.Color);
    r.CustomColors[11] = paper(s.AsOfTitle.Color);
    // The body background starts white on paper whatever its list index.
    r.CustomColors[12] = paper(15);
    r.CustomColors[13] = paper(s.Footer.Color);
    r.CustomColors[14] = paper(r.LineColor);
    r.CustomColors[15] = paper(s.Instructions.Color);
    r.CustomColors[16] = paper(s.TieBreakerRules.Color);
    r.CustomColors[17] = paper(s.ScoringRules.Color);
    r.CustomColors[18] = paper(s.Comments.Color);
    r.CustomColors[19] = paper(s.PlayerInfoHeading.Color);
    r.CustomColors[20] = paper(s.PlayerInfoData.Color);
    r.CustomColors[21] = paper(s.Hyperlink.Color);
}

}  // namespace

QString DefaultProgramFolder() {
    QString dir = UserDataDir();
    while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
    return dir;
}

QString DefaultReportFolder(const QString& tournamentName) {
    return TournamentReportFolder(UserDocumentsDir(), tournamentName);
}

void ReportFolderFollowsName(SetupRecord& setup, const QString& oldName) {
    const QString newName = setup.TourneyName.Trimmed();
    const QString old = oldName.trimmed();
    // Names are compared trimmed, so a change in surrounding spaces alone moves nothing.
    if (newName == old) return;
    const QString folder = ReportFolderPath(setup.ReportFolder.Text());
    // Both default forms are cleaned, like ReportFolderPath's result, so normalised paths are
    // compared; any other folder stays as set.
    if (folder != QDir::cleanPath(DefaultReportFolder(old)) &&
        folder != QDir::cleanPath(TournamentReportFolder(DefaultProgramFolder(), old)))
        return;
    setup.ReportFolder.Set(DefaultReportFolder(newName));
}

QString ReportFolderPath(const QString& configured) {
    QString folder = configured.trimmed();
    folder.replace('\\', '/');
    // An empty setting counts as relative too: it becomes the program folder plus "/", which
    // cleanPath trims back to the program folder. E.g. "Reports\Pool" becomes the program folder's
    // Reports/Pool.
    if (QDir::isRelativePath(folder)) folder = DefaultProgramFolder() + '/' + folder;
    return QDir::cleanPath(folder);
}

QString DefaultWebFolder(const SetupRecord& setup) {
    return QDir(ReportFolderPath(setup.ReportFolder.Text())).filePath(QStringLiteral("entrypage"));
}

QString ShownWebFolder(const SetupRecord& setup) {
    const QString kept = QDir::cleanPath(setup.WebFolder.Trimmed());
    // A blank value, or one still equal to the program folder, means no folder of the organiser's,
    // so the "entrypage" folder is shown. Any other value is returned trimmed but not cleaned.
    if (setup.WebFolder.Trimmed().isEmpty() || kept == QDir::cleanPath(DefaultProgramFolder()))
        return DefaultWebFolder(setup);
    return setup.WebFolder.Trimmed();
}

FolderMade MakeReportFolder(const QString& path) {
    const QFileInfo info(path);
    // Only one level is made: an existing folder gives Ok, and an existing file gives NotAFolder.
    if (info.isDir()) return FolderMade::Ok;
    if (info.exists()) return FolderMade::NotAFolder;
    const QString parent = info.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        // A missing parent is made with mkpath only when it is the documents folder itself; any
        // other missing parent gives ParentMissing.
        if (QDir::cleanPath(parent) != UserDocumentsDir() || !QDir().mkpath(parent)) return FolderMade::ParentMissing;
    }
    return QDir().mkdir(path) ? FolderMade::Ok : FolderMade::Failed;
}

void SetPoolDefaults(Pool& pool, PoolDefaultsKind kind, const QString& programFolder, const ColorTables& colors) {
    SetDefaultsForBothKinds(pool.Setup);
    // Order matters in this branch: the column layouts read the setup's captions and tie breakers,
    // and the custom colours read the report's colour indexes and styles, so each step follows the
    // section it reads.
    if (kind == PoolDefaultsKind::KV) {
        SetSetupDefaults(pool.Setup, programFolder);
        SetReportDefaults(pool.Report);
        SetDefaultColumnLayouts(pool);
        SetCustomColors(pool.Report, colors);
        // Here the name comes from SetSetupDefaults; in the upgrade branch it is the name the pool
        // already holds, since that branch never sets it.
        pool.Setup.ReportFolder.Set(DefaultReportFolder(pool.Setup.TourneyName.Trimmed()));
    } else {
        // An upgraded file's reports stay beside the program's files, as the upgrade wizard says.
        pool.Setup.ReportFolder.Set(TournamentReportFolder(programFolder, pool.Setup.TourneyName.Trimmed()));
    }
}

void ClearPairings(Pool& pool) {
    auto& p = pool.Pairings;
    for (int k = 0; k < 64; ++k) {
        p.TeamNames[k].Clear();
        p.TeamWins[k].Clear();
        p.TeamLosses[k].Clear();
        p.TeamTies[k].Clear();
        p.TeamAbbreviations[k].Clear();
        p.TeamSeeds[k] = 0;
    }
    // These are the same values SetDefaultsForBothKinds gives DefaultPicks.
    for (int g = 0; g < 60; ++g) p.GameResults[g] = 16;
    for (int g = 60; g < 63; ++g) p.GameResults[g] = 2;
    p.GameResults[63] = 0;
    for (auto& side : p.GameScores) {
        for (auto& score : side) score.Clear();
    }
    for (auto& t : p.PlayInTeams) t = PlayInTeamFields{};
    p.PlayInWinner = 0;
    // Goes back to "0", the value SetSetupDefaults starts with, now that the play-in teams are
    // cleared.
    pool.Setup.PlayInRegion.Set("0");
}

}  // namespace kv
