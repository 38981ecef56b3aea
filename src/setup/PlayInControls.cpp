/*
 * Decides the play-in controls of the Pairings window as plain values: which boxes of rows 1, 16
 * and 17 open or close, whether Use65Teams is ticked or enabled, and what row 1 shows. Result-list
 * indices and PlayInWinner values map one to one through a pair of helpers. SetupPlayInControls
 * seeds the window's copy of the play-in region from the record. After that, each page state and
 * click works from that copy, and ClickUse65Teams returns the new value for the window to keep.
 */
#include "setup/PlayInControls.h"

#include "core/Interface.h"
#include "core/Pool.h"
#include "setup/PairingsCopy.h"

namespace kv {

namespace {

// Position of the ties box among a row's five boxes.
constexpr int kTies = 4;

RowBoxesEnabled AllBoxes(bool enabled) {
    RowBoxesEnabled r;
    r.boxes.fill(enabled);
    return r;
}

PlayInTeamTexts TrimmedTexts(const PlayInTeamFields& team) {
    return {RightTrimmed(team.Name.Text()), RightTrimmed(team.Abbreviation.Text()), RightTrimmed(team.Wins.Text()),
            RightTrimmed(team.Losses.Text()), RightTrimmed(team.Ties.Text())};
}

}  // namespace

PlayInRowState EnablePlayInRow(bool useTies) {
    PlayInRowState s;
    s.playInRows = AllBoxes(true);
    s.slotRow = AllBoxes(false);
    if (!useTies) {
        // Setting the entry to nullopt leaves the ties boxes as they are rather than opening them,
        // so boxes closed because ties are off stay closed.
        s.playInRows.boxes[kTies].reset();
        s.slotRow.boxes[kTies].reset();
    }
    s.results = true;
    return s;
}

PlayInRowState DisablePlayInRow(bool slotRowIsBye) {
    PlayInRowState s;
    s.playInRows = AllBoxes(false);
    s.results = false;
    s.slotRow = AllBoxes(true);
    // Index 0 is the team box, which stays closed while row 1 holds a BYE.
    if (slotRowIsBye) s.slotRow.boxes[0] = false;
    return s;
}

// Any value other than 64 or 65 maps to 0 ("Not Played Yet"), and so does any index other than 1
// or 2.
int PlayInResultIndex(int playInWinner) { return playInWinner == 64 ? 1 : playInWinner == 65 ? 2 : 0; }

int PlayInWinnerOfResult(int resultIndex) { return resultIndex == 1 ? 64 : resultIndex == 2 ? 65 : 0; }

bool PageHoldsPlayIn(const QString& playInRegion, int page) {
    // Page 3 matches region "3"; region "0" matches no page, because pages run from 1 to 4.
    return page >= 1 && page <= 4 && playInRegion == QString::number(page);
}

PlayInSetup SetupPlayInControls(const Pool& pool, bool useTies, bool slotRowIsBye) {
    PlayInSetup s;
    s.playInRegion = pool.Setup.PlayInRegion.Trimmed();
    if (s.playInRegion.isEmpty()) s.playInRegion = QStringLiteral("0");
    // For a region other than 1, rows stays nullopt here, and PlayInPageStateOf opens the rows
    // once that region's page is shown.
    if (s.playInRegion != QLatin1String("0")) {
        s.use65Ticked = true;
        // Region 1's page is shown first.
        if (s.playInRegion == QLatin1String("1")) s.rows = EnablePlayInRow(useTies);
    } else {
        s.rows = DisablePlayInRow(slotRowIsBye);
    }
    s.resultIndex = PlayInResultIndex(pool.Pairings.PlayInWinner);
    s.team64 = TrimmedTexts(pool.Pairings.PlayInTeams[0]);
    s.team65 = TrimmedTexts(pool.Pairings.PlayInTeams[1]);
    // A template without the play-in game closes the rows whatever the record holds, overriding
    // the choice above.
    if (pool.Template.TemplatePlayIn.trimmed() != QLatin1String("Y")) {
        s.sectionShown = false;
        s.rows = DisablePlayInRow(slotRowIsBye);
    } else {
        s.heading = QStringLiteral("64/65");
    }
    return s;
}

PlayInPageState PlayInPageStateOf(const QString& playInRegion, int page, bool useTies, bool slotRowIsBye) {
    PlayInPageState s;
    if (PageHoldsPlayIn(playInRegion, page)) {
        s.rows = EnablePlayInRow(useTies);
        s.slotRowShowsWinner = true;
    } else if (playInRegion != QLatin1String("0")) {
        // The play-in game belongs to another region: it can be changed only on its own page.
        s.use65Enabled = false;
        s.rows = DisablePlayInRow(slotRowIsBye);
    } else {
        // With no play-in game, the tick is cleared and the rows are left as they are.
        s.use65Ticked = false;
    }
    return s;
}

Use65Click ClickUse65Teams(const QString& playInRegion, int page, bool useTies, bool slotRowIsBye,
                           const PairingsWorkingCopy& copy, int resultIndex, const PlayInTeamTexts& row64,
                           const PlayInTeamTexts& row65) {
    Use65Click c;
    c.playInRegion = playInRegion;
    // A page outside 1 to 4 returns the region unchanged, with nothing to apply.
    if (page < 1 || page > 4) return c;
    // Ticking the box on any page moves the play-in game there, and row 1 then shows the winner
    // for the current result choice.
    if (playInRegion == QLatin1String("0")) {
        c.playInRegion = QString::number(page);
        c.rows = EnablePlayInRow(useTies);
        c.slotRow = ShowPlayInWinner(resultIndex, row64, row65);
    } else if (PageHoldsPlayIn(playInRegion, page)) {
        c.playInRegion = QStringLiteral("0");
        c.rows = DisablePlayInRow(slotRowIsBye);
        c.slotRow = copy.SlotTexts(RegionFirstSlot(page) + kPlayInSlotRow);
    }
    return c;
}

PlayInTeamTexts ShowPlayInWinner(int resultIndex, const PlayInTeamTexts& row64, const PlayInTeamTexts& row65) {
    // The list index is turned into a winner (0, 64 or 65) so that the same rule as the stored
    // game decides row 1.
    return PlayInWinnerRow(PlayInWinnerOfResult(resultIndex), row64, row65);
}

}  // namespace kv
