/*
 * Handles the Tournament Setup window: the size its box shows, the message that locks it, and what
 * its Ok does. TournamentSetupOk parses and checks the size. It closes without writing when the
 * window is locked or nothing changed, and otherwise asks the reset and entry-method questions. It
 * then writes the new template and sizes into the SetupRecord and rebuilds the pool through a
 * fixed run of steps, calling whichever SetupBoardHooks the caller filled in. The pointer is an
 * hourglass while it works and is back to default before every question, message and return.
 */
#include "setup/TournamentSetup.h"

#include <algorithm>
#include <cmath>

#include "core/AppContext.h"
#include "core/BracketState.h"
#include "core/Byes.h"
#include "core/LineEnds.h"
#include "core/NumericText.h"
#include "core/PoolDefaults.h"
#include "core/PoolFile.h"
#include "core/ReportLayoutEdits.h"
#include "core/ScoringServices.h"
#include "setup/ByeSlots.h"
#include "setup/ServicePassword.h"
#include "setup/TemplateList.h"

namespace kv {

namespace {

// Asks with the default pointer; only Yes puts the hourglass back, so a refusal leaves the pointer
// ready for the window.
bool AskToReset(Interface& iface, const QString& firstSentence) {
    iface.SetMousePointer(PointerDefault);
    const int answer = iface.Ask(firstSentence + " so the existing pairings information will be reset to accomodate the "
                                                 "new format.\n\nDo you wish to continue and reset the pairings?",
                                 BoxButtons::YesNo, BoxIcon::Question, QStringLiteral("Reset Pairings"));
    if (answer != MsgYes) return false;
    iface.SetMousePointer(PointerHourglass);
    return true;
}

}  // namespace

// Examples: 12 gives 16, 33 gives 64, 3 or 4 give 4, and 2, 0 or a negative size give 2.
int CustomPoolSize(int tourneySize) {
    if (tourneySize > 32) return 64;
    if (tourneySize > 16) return 32;
    if (tourneySize >= 9) return 16;
    if (tourneySize >= 5) return 8;
    if (tourneySize < 3) return 2;
    return 4;
}

int ShownTourneySize(const TemplateListEntry& entry, const Pool& pool) {
    const SetupRecord& s = pool.Setup;
    // The custom template's box never shows more than 64, the largest size Ok accepts for it.
    if (entry.TemplateID == kCustomTemplateID) return std::min<int>(s.TourneySize, 64);
    return entry.TemplateID == s.TemplateID ? s.TourneySize : entry.TemplateTourneySize;
}

QString SetupLockMessage(const Pool& pool) {
    // Recorded picks or results are checked first, so their message wins when both apply.
    if (PicksOrResultsRecorded(pool)) {
        return QStringLiteral(
            "You have already recorded game results and/or have player/default picks into the pool so you will not be "
            "able to modify the tournament setup.");
    }
    if (pool.Setup.GamesPlayedBefore > 0) {
        return QStringLiteral(
            "This is part of a Round by Round tournament so you will not be able to modify the tournament setup.");
    }
    return {};
}

SetupOkResult TournamentSetupOk(AppContext& ctx, const SetupOkInput& input, const SetupBoardHooks& hooks) {
    Interface& iface = ctx.iface;
    Pool& pool = ctx.pool;
    SetupRecord& setup = pool.Setup;
    iface.SetMousePointer(PointerHourglass);
    // refuse and close both restore the default pointer before leaving, undoing the hourglass set
    // above.
    const auto refuse = [&](const QString& text, SetupOkResult result) {
        iface.SetMousePointer(PointerDefault);
        iface.ShowMessage(text);
        return result;
    };
    const auto close = [&] {
        iface.SetMousePointer(PointerDefault);
        return SetupOkResult::Close;
    };

    if (!input.entry) return refuse(QStringLiteral("You must select a tournament not a folder."), SetupOkResult::Refused);
    const TemplateListEntry& entry = *input.entry;
    const bool custom = entry.TemplateID == kCustomTemplateID;

    double number = 0;
    if (!ParseNumericText(input.sizeText, &number)) {
        return refuse(QStringLiteral("The tourney size is invalid.  It must be numeric."), SetupOkResult::BadSize);
    }
    // Whole numbers as the size is stored; halves go to the even neighbour.
    const double rounded = std::nearbyint(number);
    // The rounded value is held inside the int16 range the size is stored in before the cast, so
    // an entry of 1e9 becomes 32767 and is then refused for a custom template.
    const int size = rounded < -32768 ? -32768 : rounded > 32767 ? 32767 : static_cast<int>(rounded);
    if (custom) {
        if (size < 2)
            return refuse("The tourney size is invalid.  It must be at least 2 teams/players.", SetupOkResult::SizeText);
        if (size > 64)
            return refuse("The tourney size is invalid.  It must be no more than 64 teams/players.",
                          SetupOkResult::SizeText);
        // Three is refused on its own because CustomPoolSize would give it a 4 team bracket with a
        // bye.
        if (size == 3)
            return refuse("The tourney size is invalid.  Byes are not allowed on 4 team tournaments.",
                          SetupOkResult::SizeText);
    }

    // A locked window, or the pool's own template at its own size, changes nothing.
    const bool templateChanged = entry.TemplateID != setup.TemplateID;
    // A size change counts only for the custom template with the template unchanged; any template
    // change already forces the reset.
    const bool sizeChanged = !templateChanged && custom && size != setup.TourneySize;
    if (input.locked || (!templateChanged && !sizeChanged)) return close();

    // The reset question is asked only when some or all teams were entered; declining returns
    // Refused with the pool untouched.
    if (input.teamEntryStatus == "ALL" || input.teamEntryStatus == "SOME") {
        if (!AskToReset(iface, templateChanged ? QStringLiteral("You have selected a new template type")
                                               : QStringLiteral("You have modified the tournament size"))) {
            return SetupOkResult::Refused;
        }
    }

    // Moving a pool whose entry style is N to a template whose entry style is Y needs consent; on
    // Yes the entry report options are reset before anything else is written.
    if (setup.EntryStyle.Is("N") && entry.TemplateEntryStyle == "Y") {
        iface.SetMousePointer(PointerDefault);
        iface.Ui().Beep();
        const int answer = iface.Ask(
            "You have selected to switch your tournament to a Round-By-Round Repick Pool.  By doing this, certain "
            "features will not be available such as:" +
                CRLF + CRLF + "Champions Summary" + CRLF + "Tournament Scenarios" + CRLF + "Player Scenarios" + CRLF +
                CRLF + "Continue and switch the entry method anyway?",
            BoxButtons::YesNo, BoxIcon::Question, QStringLiteral("Entry Settings"));
        if (answer != MsgYes) return SetupOkResult::Refused;
        iface.SetMousePointer(PointerHourglass);
        ResetEntryReportOptions(pool.Report);
    }

    // The old pool size and template are kept for ResetBracketForSize and the password drop, which
    // need the values from before this overwrite.
    const int oldPoolSize = setup.PoolSize;
    const qint16 oldTemplateID = setup.TemplateID;
    setup.TourneySize = static_cast<int16_t>(size);
    setup.TemplateID = entry.TemplateID;
    // Example: custom size 12 stores pool size 16; any other template takes its own pool size, and
    // SetupPoolSize follows PoolSize.
    setup.PoolSize = static_cast<int16_t>(custom ? CustomPoolSize(size) : entry.TemplatePoolSize);
    setup.SetupPoolSize = setup.PoolSize;

    // The reset runs in this order: pairings emptied, template read and applied, SetDefaultScoring
    // reading pool.Template.DefaultTieBreaker after both, the bracket resized, then the BYEs
    // filled in before they are advanced.
    ClearPairings(pool);
    ReadTemplate(ctx, setup.TemplateID);
    ApplyTemplate(pool);
    if (hooks.showHistoryMenus) hooks.showHistoryMenus();
    SetDefaultScoring(setup, pool.Template.DefaultTieBreaker);
    ResetBracketForSize(pool, setup.PoolSize, oldPoolSize, 0, setup.SetupPoolSize);
    PreFillByes(pool);
    AdvanceByes(pool, 1, 0);
    // Each hook may be empty and is then skipped.
    if (hooks.setupGrid) hooks.setupGrid(setup.PoolSize);
    if (hooks.showPairingsView) hooks.showPairingsView();
    if (hooks.selectTournamentNode) hooks.selectTournamentNode();
    pool.PoolChanged = true;

    // The old template's service password is dropped last, after the pool is marked changed.
    DropServicePasswordOfOldTemplate(setup, oldTemplateID, iface);
    return close();
}

}  // namespace kv
