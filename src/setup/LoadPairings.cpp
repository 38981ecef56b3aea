/*
 * Loads pairings information or game results from a saved bracket file into the open pool. Run
 * gets the path from an open dialog or a downloaded file, LoadPairingsFile reads it, and
 * CheckPairingsFile validates it and keeps its image in file_. The showLoadPair hook then offers
 * the choices and calls StartLoading with the selection, which checks it, maps file regions onto
 * pool regions and fills a copy of the pool stored only at the end. PairingsLoadDone and
 * LoadedPart carry the outcome back to Run.
 */
#include "setup/LoadPairings.h"

#include <QFile>
#include <exception>

#include "core/AppContext.h"
#include "core/BracketLookups.h"
#include "core/BracketState.h"
#include "core/FileErrors.h"
#include "core/LineEnds.h"
#include "core/TournamentStatus.h"
#include "platform/SafeFile.h"
#include "setup/PlayIn.h"

namespace kv {

namespace {

// Pairs of description and pattern separated by bars, handed to the open dialog.
const char* const kFileFilter = "Tourney Brackets (*.kvb)|*.kvb|Pool Files (*.kv)|*.kv|All Files (*.*)|*.*";

// The stored box values: team names, short names, records, locations, matchups, play-in (bytes
// 2457 to 2467), then seeds (byte 2481).
LoadPairParts PartsFrom(const std::array<int16_t, 7>& v) {
    // The seven values are in the order StoredValues writes them; any nonzero value counts as
    // chosen.
    LoadPairParts p;
    p.teams = v[0] != 0;
    p.shortTeams = v[1] != 0;
    p.records = v[2] != 0;
    p.locations = v[3] != 0;
    p.regions = v[4] != 0;
    p.playIn = v[5] != 0;
    p.seeds = v[6] != 0;
    return p;
}

std::array<int16_t, 7> StoredValues(const LoadPairParts& p) {
    auto v = [](bool b) { return static_cast<int16_t>(b ? 1 : 0); };
    return {v(p.teams), v(p.shortTeams), v(p.records), v(p.locations), v(p.regions), v(p.playIn), v(p.seeds)};
}

// The first grid a lock protects that `next` changes, as a message names it; "" when none.
QString ChangedLockedGrid(const Pool& pool, const Pool& next) {
    // Results, default picks, then players: when several locked grids change, the message names
    // the first.
    const SetupRecord& s = pool.Setup;
    if (s.LockResults.IsY() && next.Pairings.GameResults != pool.Pairings.GameResults) return "Lock Results";
    if (s.LockDefaultPicks.IsY() && next.Setup.DefaultPicks != s.DefaultPicks) return "Lock Default Picks";
    if (s.LockPlayers.IsY() && !(next.Players.Picks == pool.Players.Picks)) return "Lock Players";
    return {};
}

}  // namespace

LoadPairingsCommand::LoadPairingsCommand(AppContext& ctx, LoadPairingsMode mode, LoadPairingsHooks hooks,
                                         QString downloadedFile)
    : ctx_(ctx), mode_(mode), hooks_(std::move(hooks)), downloadedFile_(std::move(downloadedFile)) {}

QString LoadPairingsCommand::RegionWord() const {
    return kv::RegionWord(ctx_.pool.Setup.TemplateID);
}

bool LoadPairingsCommand::TemplatePlayIn() const {
    // Blanks around the flag are ignored; any value but Y means no play-in.
    return ctx_.pool.Template.TemplatePlayIn.trimmed() == "Y";
}
bool LoadPairingsCommand::PairingsAllowed() const {
    // A local file may always supply pairings, and results below; a downloaded one only when the
    // template allows it.
    return mode_ == LoadPairingsMode::Local || ctx_.pool.Template.PairingsDownload.trimmed() == "Y";
}
bool LoadPairingsCommand::ResultsAllowed() const {
    return mode_ == LoadPairingsMode::Local || ctx_.pool.Template.ResultsDownload.trimmed() == "Y";
}

std::array<QString, 4> LoadPairingsCommand::FileRegionNames() const {
    std::array<QString, 4> names;
    for (int r = 0; r < 4; ++r) names[r] = file_.setup.RegionNames[r].Text();
    return names;
}

LoadPairParts LoadPairingsCommand::StoredParts() const {
    LoadPairParts p = PartsFrom(ctx_.pool.Setup.LoadPairChoices);
    // A stored play-in choice is dropped when the template has no play-in game.
    if (!TemplatePlayIn()) p.playIn = false;
    return p;
}

FileRegionMap LoadPairingsCommand::StoredRegionMapping() const {
    FileRegionMap map;
    for (int k = 0; k < 4; ++k) {
        const int v = ctx_.pool.Setup.LoadPairRegionMap[k];
        // Stored values outside 1 to 4 fall back to the same region, e.g. a 0 at index 2 maps pool
        // region 3 to file region 3.
        map[k] = v >= 1 && v <= 4 ? v : k + 1;
    }
    return map;
}

bool LoadPairingsCommand::FileHasTeamRecords() const {
    // Any value but N, blank included, counts as having records.
    return !file_.setup.UseTeamRecords.Is("N");
}

FileRegionMap LoadPairingsCommand::GetRegionMapping(const LoadPairSelection& selection) const {
    FileRegionMap map;
    // Drop-downs hold 0-based file regions; they are clamped to 0-3 and made 1-based.
    for (int k = 0; k < 4; ++k) map[k] = std::clamp(selection.dropDowns[k], 0, 3) + 1;
    // When results are loaded or matchups are not, the drop-downs alone decide the map.
    if (selection.results || !selection.parts.regions) return map;
    // With the matchups the diagram's captions name the file regions (the last of equal names).
    const std::array<QString, 4> names = FileRegionNames();
    for (int k = 0; k < 4; ++k) {
        // In a pool of 2 only indices 0 and 2 take a caption's region; the others, and any caption
        // matching no file region, keep the drop-down value.
        if (ctx_.pool.Setup.PoolSize == 2 && (k == 1 || k == 3)) continue;
        for (int r = 0; r < 4; ++r)
            if (names[r] == selection.regionTeams[k]) map[k] = r + 1;
    }
    return map;
}

bool LoadPairingsCommand::RegionsPaired(const LoadPairSelection& selection) const {
    const std::array<QString, 4> names = FileRegionNames();
    for (int a = 0; a < 3; ++a) {
        // A region paired with a file region named N/A may share it; otherwise any later equal
        // drop-down fails, e.g. {0,1,1,3} fails unless the second file region is N/A.
        if (names[std::clamp(selection.dropDowns[a], 0, 3)].trimmed() == "N/A") continue;
        for (int b = a + 1; b < 4; ++b)
            if (selection.dropDowns[a] == selection.dropDowns[b]) return false;
    }
    return true;
}

QString LoadPairingsCommand::AssignmentLines(const LoadPairSelection& selection) const {
    const std::array<QString, 4> names = FileRegionNames();
    QString lines;
    // One line per pool region, e.g. "East <===> West", each ended by LF.
    for (int k = 0; k < 4; ++k)
        lines += ctx_.pool.Setup.RegionNames[k].Trimmed() + " <===> " +
                 names[std::clamp(selection.dropDowns[k], 0, 3)].trimmed() + LF;
    return lines;
}

bool LoadPairingsCommand::ResultsAssignmentAccepted(const LoadPairSelection& selection, const FileRegionMap& map) {
    Interface& iface = ctx_.iface;
    const QString w = RegionWord().toLower();
    const QString advice = "If the " + w +
                           "s are not correctly matched up you will end up with invalid game "
                           "results.  Each " +
                           w + " should be matched with the same " + w +
                           " from the bracket file (eg. West <===> West, South <===> South, etc.)";
    // A map IsResultsRegionMap rejects is refused without a question.
    if (!IsResultsRegionMap(map)) {
        iface.ShowMessage("You have made invalid " + w + " assignments because you have mixed " + w +
                          "s that do not meet in the finals.  You have matched the following " + w + "s: " + LF + LF +
                          AssignmentLines(selection) + LF + advice);
        return false;
    }
    const std::array<QString, 4> names = FileRegionNames();
    bool matched = true;
    // Names compare trimmed and case-insensitive; one mismatched region is enough to ask.
    for (int k = 0; k < 4; ++k)
        if (ctx_.pool.Setup.RegionNames[k].Trimmed().toUpper() !=
            names[std::clamp(selection.dropDowns[k], 0, 3)].trimmed().toUpper())
            matched = false;
    if (!matched &&
        iface.Ask("It appears that you have not made the correct " + w +
                      " assignments.  You have matched the following " + w + ": " + LF + LF +
                      AssignmentLines(selection) + LF + advice + LF + LF + "Are you sure you want proceed to anyway?",
                  BoxButtons::YesNo, BoxIcon::Warning, "Load Results") != MsgYes)
        return false;
    // Even fully matched, the overlay is confirmed; only Yes returns true.
    return iface.Ask(
               "This option will overlay any game results you currently have entered with the game results "
               "from the pool you have selected." +
                   LF + LF + "Continue anyway?",
               BoxButtons::YesNo, BoxIcon::Warning, "Load Results") == MsgYes;
}

bool LoadPairingsCommand::StartLoading(const LoadPairSelection& selection) {
    Interface& iface = ctx_.iface;
    const bool results = selection.results;
    const LoadPairParts& parts = selection.parts;
    const QString W = RegionWord();
    const QString w = W.toLower();

    // Each check below returns false before the pool or the pointer is touched, in this order;
    // Lock Results blocks results before any question.
    if (results && ctx_.pool.Setup.LockResults.IsY()) {
        iface.ShowMessage("Lock Results is on, so the game results cannot be loaded." + LF + LF +
                          "Turn Lock Results off on the Tournament menu first.");
        return false;
    }
    // The hook is only a notice; loading goes on after it.
    if (results && mode_ == LoadPairingsMode::Local && hooks_.warnPairingsNotFromTemplate)
        hooks_.warnPairingsNotFromTemplate();
    if (!results && !parts.Any()) {
        iface.ShowMessage("You have not selected any information to be loaded.");
        return false;
    }
    // New team names are refused once picks or results exist, before the replace question.
    if (!results && parts.teams && PicksOrResultsRecorded(ctx_.pool)) {
        iface.ShowMessage(
            "You have already recorded game results and/or player/default picks into the pool so you "
            "cannot load new pairings information.");
        return false;
    }
    if (!results && parts.teams) {
        const QString status = GetTeamEntryStatus(ctx_.pool);
        // Asked only when some or all team names are present; NONE loads without asking.
        if ((status == "SOME" || status == "ALL") &&
            iface.Ask("Team names have been found in your pool's pairings information.  If you load the pairings file "
                      "these team names will be replaced with the team names in the pairings file." +
                          LF + LF + "Continue anyway?",
                      BoxButtons::YesNo, BoxIcon::Warning, "Load Pairings") != MsgYes)
            return false;
    }
    // Unique pairing matters only when the drop-downs decide the map; with matchups the captions
    // choose it.
    if ((results || !parts.regions) && !RegionsPaired(selection)) {
        iface.ShowMessage(W + "s must be paired up to a unique " + w + " from the pairings file.");
        return false;
    }
    const FileRegionMap map = GetRegionMapping(selection);
    if (results && !ResultsAssignmentAccepted(selection, map)) return false;

    // From here every early return resets the pointer itself.
    iface.SetMousePointer(PointerHourglass);
    if (results) {
        const QStringList mismatches = CompareMatchups(file_, map, ctx_.pool);
        // A mismatch needs verifyMatchups to approve; with no hook set the load is refused.
        if (!mismatches.isEmpty() && !(hooks_.verifyMatchups && hooks_.verifyMatchups(mismatches))) {
            iface.SetMousePointer(PointerDefault);
            return false;
        }
    }

    // The parts go into a copy that replaces the pool's only when every one of them was read.
    Pool next = ctx_.pool;
    if (results) {
        LoadResultsFromFile(file_, map, next);
    } else {
        // Seeds are read before team names; each part reads file_ through the same map into next.
        if (parts.seeds) LoadSeedsFromFile(file_, map, next);
        if (parts.teams) LoadTeamNamesFromFile(file_, map, next);
        if (parts.shortTeams) LoadShortNamesFromFile(file_, map, next);
        if (parts.records) LoadTeamRecordsFromFile(file_, map, next);
        if (parts.locations) LoadLocationsFromFile(file_, map, next);
        if (parts.playIn) LoadPlayInFromFile(file_, map, next);
        if (parts.regions) LoadRegionNamesFromFile(file_, map, next);
        // The file's number of teams and its play-in game may come apart (one loaded without the
        // other, or a file that has them out of step): the pool counts the game it now has.
        MatchTeamCountToPlayIn(next.Setup);
        // Advancing the BYE games of new team names may not reach into a locked grid.
        if (const QString lock = ChangedLockedGrid(ctx_.pool, next); !lock.isEmpty()) {
            iface.SetMousePointer(PointerDefault);
            iface.ShowMessage("The BYE games of these team names would change a grid that " + lock + " protects." + LF +
                              LF + "Turn " + lock + " off on the Tournament menu first.");
            return false;
        }
    }

    // Choices and map are stored for results too, since StoredParts and StoredRegionMapping read
    // them back on the next load.
    next.Setup.LoadPairChoices = StoredValues(parts);
    for (int k = 0; k < 4; ++k) next.Setup.LoadPairRegionMap[k] = static_cast<int16_t>(map[k]);
    // PairingsLoaded marks only a pairings load.
    if (!results) next.Setup.PairingsLoaded.Set("Y");
    // Only Setup, Pairings and Players.Picks are taken from the copy; other changes to next are
    // dropped.
    ctx_.pool.Setup = next.Setup;
    ctx_.pool.Pairings = next.Pairings;
    ctx_.pool.Players.Picks = next.Players.Picks;
    PairingsLoadDone = true;
    ctx_.pool.PoolChanged = true;
    if (hooks_.clearPasteBuffer) hooks_.clearPasteBuffer();
    // Run reads this: R for results, P for pairings; the hourglass stays until Run resets it.
    LoadedPart = results ? "R" : "P";
    return true;
}

bool LoadPairingsCommand::CheckPairingsFile(QByteArrayView bytes) {
    Interface& iface = ctx_.iface;
    const Pool& pool = ctx_.pool;
    const PairingsFileCheck check = ReadPairingsFile(bytes, pool.Setup.PoolSize);
    // Each failing status shows its own message and returns false; only Ok reaches the size check.
    switch (check.status) {
        case PairingsFileStatus::TextMessage:
            iface.ShowMessage(check.text);
            return false;
        case PairingsFileStatus::NotPoolFormat:
            iface.ShowMessage("Pairings file is not in " + iface.ProgramName() + " format.");
            return false;
        case PairingsFileStatus::OtherVersion: {
            // Versions compare as numbers ("10" is newer than "7"); text that is no number is not older.
            bool numeric = false;
            const double version = check.version.toDouble(&numeric);
            const QString word = numeric && version < QString(kCurrentDataVersion).toDouble() ? "older" : "newer";
            iface.ShowMessage(path_ + " was created with a " + word + " version of " + iface.ProgramName() + "." + LF +
                              LF + "Pairings File Version: " + NormalizeVersion(check.version) + LF +
                              "Program Version:  " + "2002" + LF + LF + "This file cannot be loaded.");
            return false;
        }
        case PairingsFileStatus::OtherPoolSize:
            iface.ShowMessage(path_ + " is intended for a " + QString::number(check.filePoolSize) +
                              " team pool so it cannot be used for this pool.");
            return false;
        case PairingsFileStatus::Unreadable:
            // Unreadable is reported as a read past the end of the data.
            iface.ShowError("Error trying to read pairings data from " + path_ + "." +
                            FileErrorTail(FileFailure::PastEnd));
            return false;
        case PairingsFileStatus::OutOfRange:
            iface.ShowMessage(path_ + " cannot be loaded because " + check.text + "." + LF + LF +
                              "It does not appear to be a valid pairings file.");
            return false;
        case PairingsFileStatus::Ok:
            break;
    }
    // Kept before the size question, so file_ holds this file even when the organiser declines.
    file_ = check.image;
    // A matching tournament size needs no question; otherwise only Yes goes on.
    if (check.fileTourneySize == pool.Setup.TourneySize) return true;
    const int answer =
        iface.Ask("The tournament size in the pairings file does not match the tournament size of your pool." + LF +
                      LF + "Pairings File Pool Size: " + QString::number(check.fileTourneySize) + LF +
                      "Your Pool Size:  " + QString::number(pool.Setup.TourneySize) + LF + LF +
                      "If you continue, your pool size will be changed to reflect the size of pairings file." + LF +
                      LF + "Continue anyway?",
                  BoxButtons::YesNo, BoxIcon::Warning, "Load Pairings");
    return answer == MsgYes;
}

bool LoadPairingsCommand::LoadPairingsFile() {
    // Cleared first and set again on any failure, opening or checking.
    ctx_.pool.FileError = false;
    // Only a regular file is read (a FIFO or device would hang the program or never end).
    const FileRead read = ReadRegularFile(path_, kPairingsFileBytes, Excess::Cut);
    if (!read.Ok()) {
        ctx_.iface.ShowError("Error trying to open " + path_ + "." + FileErrorTail(read));
        ctx_.pool.FileError = true;
        return false;
    }
    const QByteArray& bytes = read.bytes;
    if (!CheckPairingsFile(bytes)) {
        ctx_.pool.FileError = true;
        return false;
    }
    return true;
}

bool LoadPairingsCommand::Run() {
    Interface& iface = ctx_.iface;
    iface.SetMousePointer(PointerHourglass);
    if (mode_ == LoadPairingsMode::Local) {
        iface.SetMousePointer(PointerDefault);
        path_ = iface.ShowOpenDialog(hooks_.owner, kFileFilter, "Load Pairings/Results", QString());
        // An empty path means the dialog was cancelled; FileError is left as it was.
        if (path_.isEmpty()) return false;
        iface.SetMousePointer(PointerHourglass);
    } else {
        // A downloaded file is read without a dialog.
        path_ = downloadedFile_;
    }
    try {
        if (!LoadPairingsFile()) {
            iface.SetMousePointer(PointerDefault);
            return false;
        }
        // Cleared before the hook so a dialog closed without loading leaves it empty and skips the
        // warning.
        LoadedPart.clear();
        if (hooks_.showLoadPair) hooks_.showLoadPair(*this);
        if (LoadedPart == "R" && ctx_.pool.Setup.EntryStyle.Is("Y")) WarnRoundByRound(ctx_);
        if (hooks_.movePairingsToScreen) hooks_.movePairingsToScreen();
    } catch (const std::exception& e) {
        iface.ShowMessage("An error has been encountered trying to load the pairings file." +
                          ErrorTail(kErrInvalidArgument, QString::fromLocal8Bit(e.what())));
    }
    iface.SetMousePointer(PointerDefault);
    return PairingsLoadDone;
}

void WarnRoundByRound(AppContext& ctx) {
    const SetupRecord& s = ctx.pool.Setup;
    int offset = 1;
    // offset starts at 1 and grows once per halving from 64 down to PoolSize, stopping at 2: 1 for
    // 64, 3 for 16, 6 for a pool of 2.
    for (int size = 64; size > s.PoolSize && size > 2; size /= 2) ++offset;
    // E.g. a 64 pool with RoundsAtATime 1 (two rounds at a time, as the message shows) has
    // lastRound 2.
    const int lastRound = s.RoundsAtATime + offset;
    const double progress = TournamentProgress(ctx.pool);
    const QString rounds =
        "You have selected Round-By-Round entry (" + QString::number(s.RoundsAtATime + 1) + " rounds at a time)";
    // Exactly lastRound asks for the RePick Pool, except in a pool of 2; beyond it asks to remove
    // the selection; below it nothing is shown.
    if (progress == lastRound && s.PoolSize != 2) {
        ctx.iface.ShowMessage(rounds + " so it is now time to create the Repick Pool to move on to the next round." +
                              CRLF + CRLF + "This option (Create RePick Pool) can be found under the Tools menu.");
    } else if (progress > lastRound) {
        ctx.iface.ShowMessage(
            rounds + " but you have made a selection beyond this number of rounds." + CRLF + CRLF +
            "You should either remove this selection or change your entry settings to accomodate entering more than "
            "the number of rounds you currently have defined." +
            CRLF + CRLF +
            "If you are trying to move on the next round, you should do so using the Repick Pool option found under "
            "the Tools menu.");
    }
}

}  // namespace kv
