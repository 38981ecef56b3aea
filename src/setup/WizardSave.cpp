/*
 * Writes the setup wizard's pages into a pool and makes mini pool files from the open pool.
 * SaveAllInfo stores each page in turn into the SetupRecord. In mode 'M' it then runs
 * SaveMiniPoolSettings, which gives the pool the mini pool's size and template and folds and
 * resets its bracket; mode 'S' instead marks the pool changed. CreateMiniPool checks the target
 * path, copies ctx.pool, scores the copy for a Repick pool, runs SaveAllInfo on the copy and
 * writes it.
 */
#include "setup/WizardSave.h"

#include <QDir>
#include <QFileInfo>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/FolderNames.h"
#include "core/MiniPoolFolding.h"
#include "core/PoolFile.h"
#include "core/SeededPairings.h"
#include "scoring/Standings.h"
#include "setup/MiniPool.h"
#include "setup/OptionsRounds.h"
#include "setup/ServicePassword.h"
#include "setup/TieBreakerLists.h"

namespace kv {

namespace {

void SaveMiniPoolSettings(Pool& pool, const WizardForm& form, const WizardRun& run, Interface& iface) {
    SetupRecord& s = pool.Setup;
    const int newSize = MiniPoolSize(run.roundOffset);
    // A mini pool size of 0 leaves size, template and bracket as they were, while the pages saved
    // before this call stay stored.
    if (newSize == 0) return;
    s.PoolSize = static_cast<int16_t>(newSize);
    // The old template ID is kept so its service password can be dropped after the switch.
    const int oldTemplate = s.TemplateID;
    s.TemplateID = static_cast<int16_t>(MiniPoolTemplateID(oldTemplate, newSize));
    DropServicePasswordOfOldTemplate(s, oldTemplate, iface);
    // A Repick pool goes on counting the parent's games and keeps its bracket size for the reports.
    if (run.isRepickPool)
        s.GamesPlayedBefore = static_cast<int16_t>(run.playedGames);
    else
        s.SetupPoolSize = s.PoolSize;
    if (form.carryOverPlayers) s.NoDuplicatePlayerAction = 0;
    // TourneySize follows the new PoolSize, while for a Repick pool SetupPoolSize keeps the
    // parent's value.
    s.TourneySize = s.PoolSize;
    if (!run.isRepickPool) s.ReportFolder.Set(TournamentReportFolder(run.reportsParent, s.TourneyName.Trimmed()));
    // The bracket is folded to the new size before ResetBracketForSize, which also gets the size
    // the pool had when the wizard opened.
    FoldBracketForMiniPool(pool.Pairings, newSize);
    ResetBracketForSize(pool, newSize, run.poolSizeAtOpen, -1, s.SetupPoolSize);
    // Re-pairing by seed runs only when AutoReseed is Y, and only after the reset.
    if (s.AutoReseed.Is("Y")) BuildSeededPairings(pool.Pairings, newSize);
}

}  // namespace

void SaveAllInfo(Pool& pool, const WizardForm& form, const WizardRun& run, Interface& iface) {
    SetupRecord& s = pool.Setup;
    // The round offset k is passed alike to the scoring, round-name and tie-breaker saves.
    const int k = run.roundOffset;
    SaveGeneralForm(s, form.general, run.currentYear);
    SaveScoringFields(s, form.scoring, form.workingPoints, k);
    // A seed source of 0 means none was chosen, and the stored source is left as it was.
    if (form.seedSource) s.UnderdogSeedSource.Set(QString(QChar(form.seedSource)));
    for (int j = 1; j <= 4; ++j) {
        const auto at = static_cast<std::size_t>(j - 1);
        // Region numbers passed on run 1 to 4 while the arrays are indexed 0 to 3.
        s.RegionNames[at].Set(RegionNameToStore(form.regions[at], run.regionWord, j));
    }
    std::array<int16_t, kRoundBoxes> multipliers{};
    for (std::size_t i = 0; i < multipliers.size(); ++i) multipliers[i] = BoxNumber(form.multipliers[i]);
    StoreRoundNameRows(s, form.roundNames, multipliers, k);
    SaveTieBreakerChoices(s, form.breakTies, form.tieBreakTiming, form.tieBreakers, k);
    for (std::size_t r = 0; r < 5; ++r) {
        s.RegionLocations[r].Set(form.locations[r]);
        s.RegionDates[r].Set(form.dates[r]);
    }
    // In mode M no Interface is passed, so the player fields change without their messages.
    SavePlayerFields(pool, form.players, run.mode == 'M' ? nullptr : &iface);
    // Mode M leaves PoolChanged alone, since the pool here is the copy that CreateMiniPool writes.
    if (run.mode == 'M')
        SaveMiniPoolSettings(pool, form, run, iface);
    else
        pool.PoolChanged = true;
}

bool CreateMiniPool(AppContext& ctx, const WizardForm& form, const WizardRun& run, const QString& typedPath) {
    Interface& iface = ctx.iface;
    const QString kind = MiniPoolKind(run.isRepickPool);
    const QString path = RightTrimmed(typedPath);
    // A path of only spaces is refused; the path kept is trimmed on the right only.
    if (path.trimmed().isEmpty()) {
        iface.ShowMessage(kFileNameRequired);
        return false;
    }
    const QFileInfo info(path);
    // An existing directory skips these checks and goes to WritePoolFile as it is.
    if (info.exists() && !info.isDir()) {
        // Read-only by its permission bits too, which hold for every user.
        const bool readOnly = !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner);
        if (readOnly || info.isHidden()) {
            iface.ShowMessage(path + " is marked as read-only, hidden, or system and cannot be saved.");
            return false;
        }
        iface.SetMousePointer(PointerDefault);
        const int answer = iface.Ask(path + " already exists.  Do you want to replace it?", BoxButtons::YesNo,
                                     BoxIcon::Question, "Save " + kind + " Pool", MsgNo);
        iface.SetMousePointer(PointerHourglass);
        if (answer != MsgYes) return false;
    }

    // The mini pool is made from a copy: the open pool is never folded, scored or pointed elsewhere.
    Pool mini = ctx.pool;
    // miniRun takes the games played so the caller's run stays as given.
    WizardRun miniRun = run;
    if (run.isRepickPool) {
        iface.SetStatusText(1, "Calculating current standings baseline");
        StandingsState standings;
        standings.CalcMode = 'G';
        standings.CalcPlayer = 0;
        standings.StandingsType = 'C';
        // With no players the standings are not calculated; a failed calculation returns false
        // before anything is written.
        if (mini.Players.PlayerCount > 0 && !CalculateStandings(mini, ctx, standings)) return false;
        miniRun.playedGames = standings.PlayedGames;
    }
    SaveAllInfo(mini, form, miniRun, iface);
    const SaveMode mode = form.carryOverPlayers ? SaveMode::MiniWithPlayers : SaveMode::MiniWithoutPlayers;
    return WritePoolFile(ctx, mini, path, mode, run.isRepickPool);
}

}  // namespace kv
