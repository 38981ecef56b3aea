/*
 * Turns presses, clicks and drags on the bracket board into picks. A click on a team label
 * advances the team to the next round's label, or takes it back when it is already there, and
 * Store writes the matching code to the current grid. Click first recurses into the next round
 * when a later round holds a team of the same game. DropTeam replays a drag as a chain of such
 * clicks, guided by the path from BeginTeamDrag and the DropRound it records. PressTeam leaves
 * GridLocked for the click that follows, and Store tests the lock again before each write.
 */
#include "board/PickEntry.h"

#include "board/Board.h"
#include "board/GridAccess.h"
#include "board/TieBreaker.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"
#include "core/TournamentStatus.h"

namespace kv {

namespace {

// Marks rounds the dragged team's path does not cross; it lies outside every label index.
constexpr int kNotOnPath = 99;

}  // namespace

PickEntry::PickEntry(Board& board, AppContext& ctx) : board_(board), ctx_(ctx) {
    // The board reaches CheckRoundByRoundLimit only through this hook.
    board_.checkRoundByRoundLimit = [this](int gameRound) { CheckRoundByRoundLimit(gameRound); };
}

// The board may outlive the entry (a test, a rebuilt window): it must not call back into it.
PickEntry::~PickEntry() {
    board_.checkRoundByRoundLimit = nullptr;
}

// Round 1 has 64 labels and each later round half as many, down to the one champion label of round
// 7; any other round has none, so range tests against it fail.
int PickEntry::LabelCount(int round) {
    switch (round) {
        case 1:
            return 64;
        case 2:
            return 32;
        case 3:
            return 16;
        case 4:
            return 8;
        case 5:
            return 4;
        case 6:
            return 2;
        case 7:
            return 1;
        default:
            return 0;
    }
}

// Labels 2n and 2n + 1 meet in one game whose winner goes to label n: label 5 of round 2 feeds
// label 2 of round 3. Out-of-range input gives 0, so callers test ranges first.
int PickEntry::NextRoundSlot(int round, int index) {
    if (round < 1 || round > 6 || index < 0 || index >= LabelCount(round)) return 0;
    return index / 2;
}

int PickEntry::OpponentSlot(int index) {
    return (index % 2 != 0) ? index - 1 : index + 1;
}

// Rounds before the pool size's first board round hold nothing to click; a first round of 0 hides
// every round.
bool PickEntry::IsHiddenRound(int round) const {
    const int first = PoolFirstBoardRound(ctx_.pool.Setup.PoolSize);
    return first == 0 || round < first;
}

QString PickEntry::LabelText(int round, int index) const {
    if (!board_.model.HasPanel(round, index)) return {};
    return RightTrimmed(board_.model.TeamText(round, index));
}

bool PickEntry::InByeGame(int round, int index) const {
    static const QString bye = QStringLiteral("BYE");
    return LabelText(round, index) == bye || LabelText(round, OpponentSlot(index)) == bye;
}

bool PickEntry::IsEditableGrid() const {
    return IsEditableGridShown(ctx_.pool, ctx_) && board_.CanvasEnabled;
}

bool PickEntry::IsCurrentGridLocked() const {
    return IsGridLocked(ctx_.pool, ctx_);
}

// Any other grid name gives an empty message.
QString PickEntry::LockMessage(const QString& grid) {
    QString first;
    QString second;
    if (grid == QLatin1String("Results")) {
        first = "The Results grid is locked.  To modify the results, you must unlock the grid first.";
        second = "You can do this by going to the Tournament menu and unselect the Lock Results option.";
    } else if (grid == QLatin1String("Picks")) {
        first = "The Players grid is locked.  To modify player picks, you must unlock the grid first.";
        second = "You can do this by going to the Tournament menu and unselect the Lock Players option.";
    } else if (grid == QLatin1String("Default")) {
        first = "The Default Picks grid is locked.  To modify the default picks, you must unlock the grid first.";
        second = "You can do this by going to the Tournament menu and unselect the Lock Default Picks option.";
    } else {
        return {};
    }
    return first + "\n\n" + second;
}

// GridLocked is reset on each call, so it reflects only the latest test.
bool PickEntry::CheckGridLocked() {
    GridLocked = false;
    if (IsCurrentGridLocked()) {
        GridLocked = true;
        ctx_.iface.ShowMessage(LockMessage(ctx_.CurrentGrid));
    }
    return GridLocked;
}

bool PickEntry::DragStyle() const {
    return ctx_.settings.PickStyle == QLatin1String("1");
}

// reach is the team two rounds on. When it is either team of label p's game, it went past the next
// round, and replacing this winner must first click the next-round label (false). An empty reach,
// or one from another game, needs no cascade.
bool PickEntry::ReplaceNoCascade(int round, int p) const {
    if (round < 1 || round > 5 || p < 0 || p >= LabelCount(round)) return true;
    const QString reach = LabelText(round + 2, p / 4);
    if (reach.isEmpty()) return true;
    const int first = 2 * (p / 2);
    if (reach == LabelText(round, first) || reach == LabelText(round, first + 1)) return false;
    return true;
}

// A take-back cascades only when the team being removed also stands two rounds on.
bool PickEntry::UnpickNoCascade(int round, int p) const {
    if (round < 1 || round > 5 || p < 0 || p >= LabelCount(round)) return true;
    return LabelText(round + 2, p / 4) != LabelText(round, p);
}

bool PickEntry::Store(int round, int label, int code, int clickedIndex) {
    // The lock is tested again here, whatever the mouse handlers did before: a locked grid is
    // never written by a click or a drop.
    if (!IsEditableGrid() || IsCurrentGridLocked()) return false;
    int value = code;
    // Rounds 5 and 6 store a side, not a team. In round 5 labels 1 and 3 are side 1 of their
    // semifinal and 0 and 2 side 0; in round 6 label 1 is side 1. An undecided code becomes
    // kSideUndecided.
    if (round == 5) {
        value = (code == kRegionalUndecided) ? kSideUndecided : ((clickedIndex == 1 || clickedIndex == 3) ? 1 : 0);
    } else if (round == 6) {
        value = (code == kRegionalUndecided) ? kSideUndecided : (clickedIndex == 1 ? 1 : 0);
        // The final's side is also shown on the champion label.
        board_.SetShownCode(7, 0, value);
        if (label != 0) return true;
    }
    if (round != 6) board_.SetShownCode(round + 1, label, value);
    // The grid game is FirstGameOfBoardRound(round) plus the target label; the caller sees whether
    // the grid accepted it.
    return SetGridEntry(ctx_.pool, ctx_, FirstGameOfBoardRound(round) + label, value);
}

void PickEntry::ResetTieBreaker() {
    // The box turns to "0"; while it is shown, its change stores 0 as the grid's tie-breaker.
    if (board_.model.tieBreaker.text == QLatin1String("0")) return;
    board_.model.tieBreaker.text = QStringLiteral("0");
    // Only a visible box passes the change on to the grid.
    if (board_.model.tieBreaker.visible) TieBreakerChanged(board_, ctx_, QStringLiteral("0"));
}

// Runs on the mouse press: out-of-range, hidden, empty and BYE labels are refused silently, while
// a locked grid is refused with its message and leaves GridLocked set.
bool PickEntry::PressTeam(int round, int index) {
    if (round < 1 || round > 6 || index < 0 || index >= LabelCount(round)) return false;
    if (IsHiddenRound(round) || !IsEditableGrid()) return false;
    if (LabelText(round, index).isEmpty() || InByeGame(round, index)) return false;
    return !CheckGridLocked();
}

void PickEntry::Click(int round, int i) {
    PickMade = false;
    if (round < 1 || round > 6 || i < 0 || i >= LabelCount(round)) return;
    if (IsHiddenRound(round) || !IsEditableGrid()) return;
    const QString text = LabelText(round, i);
    if (text.isEmpty()) return;
    if (InByeGame(round, i)) return;
    // A lock already found at the press refuses the click without a second message.
    if (GridLocked) return;
    if (IsCurrentGridLocked()) {
        // Reached without the press's lock test (a replayed click): refuse with the message.
        CheckGridLocked();
        return;
    }

    // Picks the team when it is not in the next label yet, takes it back when it is.
    const int j = NextRoundSlot(round, i);
    if (text != LabelText(round + 1, j)) {
        // The cascade runs before this round's store and applies the same Click rules to the
        // next-round label, so later rounds holding a team of this game are dealt with first.
        if (round <= 5 && !ReplaceNoCascade(round, i)) Click(round + 1, j);
        PickMade = true;
        // Round 1 passes the team's slot, i modulo kSlotsPerRegion; later rounds pass the code the
        // clicked label already shows.
        const int code = (round == 1) ? i % kSlotsPerRegion : board_.ShownCode(round, i);
        // The label text changes only when Store reports success.
        if (Store(round, j, code, i)) board_.SetTeamText(round + 1, j, text);
    } else {
        if (round <= 5 && !UnpickNoCascade(round, i)) Click(round + 1, j);
        // In drag style a take-back happens only in rounds at or after the drop round. A forward
        // drag replays clicks through rounds where the team may already stand; without this test,
        // those clicks would remove it.
        if (!DragStyle() || DropRound <= round) {
            if (Store(round, j, kRegionalUndecided, i)) {
                board_.SetTeamText(round + 1, j, QString());
                // Removing the champion also zeroes the tie-breaker.
                if (round == 6) ResetTieBreaker();
            }
        }
    }

    // Reached on every click that passed the checks; it returns at once unless this click made a
    // pick.
    FavouriteTeamMessage(round, i);
}

void PickEntry::FavouriteTeamMessage(int round, int clickedIndex) {
    if (!PickMade || ctx_.CurrentGrid != QLatin1String("Results")) return;
    if (ctx_.settings.FavoriteTeamMessages == QLatin1String("N")) return;
    const QString team = LabelText(round, clickedIndex);
    // Blanks around the preference never count, whichever round the team won.
    const QString favourite = ctx_.settings.FavoriteTeam.trimmed();
    // The comparison ignores case, and an empty preference never matches.
    if (favourite.isEmpty() || team.compare(favourite, Qt::CaseInsensitive) != 0) return;
    ctx_.iface.PlaySound(QStringLiteral("DING"));
    // The round named is that of the clicked label, the round the team just won.
    const QString roundName = RightTrimmed(ctx_.pool.Setup.RoundNames[static_cast<size_t>(round - 1)].Text());
    ctx_.iface.Ask(team + " won their " + roundName + " game!!", BoxButtons::Ok, BoxIcon::Warning,
                   QStringLiteral("Hooray!!"));
}

// Only warns; nothing is undone. limit is the first board round plus RoundsAtATime: a first round
// of 2 with RoundsAtATime 2 gives 4, and the message reads "3 rounds at a time". A first round of
// 0 gives limit 0.
void PickEntry::CheckRoundByRoundLimit(int gameRound) {
    const Pool& pool = ctx_.pool;
    const int first = PoolFirstBoardRound(pool.Setup.PoolSize);
    const int limit = first == 0 ? 0 : pool.Setup.RoundsAtATime + first;
    const QString n = QString::number(pool.Setup.RoundsAtATime + 1);
    // When the results progress equals the limit exactly, the repick message replaces the limit
    // warning; 2-team pools skip this test.
    if (ctx_.CurrentGrid == QLatin1String("Results") && pool.Setup.PoolSize != 2) {
        const double progress = TournamentProgress(pool);
        if (progress == static_cast<double>(limit)) {
            ctx_.iface.ShowMessage("You have selected Round-By-Round entry (" + n +
                                   " rounds at a time) so it is now time to create the Repick Pool to move on to "
                                   "the next round.\r\n\r\nThis option (Create RePick Pool) can be found under the "
                                   "Tools menu.");
            return;
        }
    }
    // A game round beyond the limit draws the warning on any grid.
    if (gameRound > limit) {
        ctx_.iface.ShowMessage(
            "You have selected Round-By-Round entry (" + n +
            " rounds at a time) but you have made a selection beyond this number of rounds.\r\n\r\nYou should "
            "either remove this selection or change your entry settings to accomodate entering more than the "
            "number of rounds you currently have defined.\r\n\r\nIf you are trying to move on the next round, you "
            "should do so using the Repick Pool option found under the Tools menu.");
    }
}

void PickEntry::BeginTeamDrag(int round, int index) {
    if (round < 1 || round > 7) return;
    DragSourceIndex = index;
    DragSourceRound = round;
    // Rounds before the source stay off the path; the team's label in each round from the source
    // to 6 is recorded. Round 2, label 5 gives 5, 2, 1, 0, 0 for rounds 2 to 6. A drag from round
    // 7 has no path.
    DragPath.fill(kNotOnPath);
    if (round <= 6) {
        int k = index;
        for (int r = round; r <= 6; ++r) {
            DragPath[static_cast<size_t>(r - 1)] = k;
            k = NextRoundSlot(r, k);
        }
    }
    // Kept for drops in off-path rounds, which match by team name.
    DragTeamName = LabelText(round, index);
}

// Allowed on the champion label, on the team's own path label, or in an off-path round on a label
// showing the same team, which is a take-back.
bool PickEntry::DropAllowed(int round, int index) const {
    if (round == 7) return true;
    if (round < 1 || round > 6) return false;
    const int onPath = DragPath[static_cast<size_t>(round - 1)];
    if (onPath == index) return true;
    return onPath == kNotOnPath && LabelText(round, index) == DragTeamName;
}

void PickEntry::DropTeam(int round, int index) {
    if (round < 1 || round > 7) return;
    // Recorded first because Click reads DropRound to decide whether take-backs happen.
    DropRound = round;
    if (round == DragSourceRound) return;
    // A drag from the champion label starts without the press's lock test, so the drop makes
    // its own: a locked grid is refused with its message, an unlocked one is not held back by
    // the result of an older press.
    if (IsCurrentGridLocked()) {
        // A lock already reported is not reported again.
        if (!GridLocked) CheckGridLocked();
        return;
    }
    GridLocked = false;
    // Forward: clicks the team's path label in each round from the source up to the round before
    // the drop, so the team advances one game at a time.
    if (DragSourceRound < round) {
        int k = DragSourceIndex;
        for (int s = DragSourceRound; s <= round - 1; ++s) {
            Click(s, k);
            k = NextRoundSlot(s, k);
        }
    } else {
        // Backward: one click on the drop label, whose team stands in the next label, takes it
        // back with whatever cascade follows.
        Click(round, index);
    }
}

// Returns the game for a right-click as the round of its two teams and the winner label's index,
// or nothing, after a message where one applies. The champion label maps to the final between
// round-6 labels 0 and 1.
std::optional<PickEntry::GameSummaryTarget> PickEntry::GameSummaryFromLabel(int round, int index,
                                                                          bool rightButton) const {
    static const QString hint = QStringLiteral("To see the game summary, right click on the winner of this game.");
    static const QString notDetermined = QStringLiteral(
        "The teams for this game have not yet been determined.\n\nOnce the two teams that play have been entered, this "
        "option will be available.");
    if (index < 0 || index >= LabelCount(round)) return std::nullopt;
    if (round == 7) {
        if (!rightButton) return std::nullopt;
        if (LabelText(6, 0).isEmpty() || LabelText(6, 1).isEmpty()) {
            ctx_.iface.ShowMessage(notDetermined);
            return std::nullopt;
        }
        return GameSummaryTarget{6, 0};
    }
    if (IsHiddenRound(round)) return std::nullopt;
    if (round == 1) {
        const bool otherGrid = ctx_.CurrentGrid == QLatin1String("Picks") || ctx_.CurrentGrid == QLatin1String("Default");
        ctx_.iface.ShowMessage(otherGrid ? QStringLiteral("You must be in the results screen for this option") : hint);
        return std::nullopt;
    }
    // Labels of the first board round hold starting teams, not winners of a shown game.
    if (round == PoolFirstBoardRound(ctx_.pool.Setup.PoolSize)) {
        ctx_.iface.ShowMessage(hint);
        return std::nullopt;
    }
    // GameStatus: "N" when a team is not known yet, then "B" when one is a BYE.
    const QString team1 = LabelText(round - 1, 2 * index);
    const QString team2 = LabelText(round - 1, 2 * index + 1);
    static const QString bye = QStringLiteral("BYE");
    if (team1 == bye || team2 == bye) {
        ctx_.iface.ShowMessage(QStringLiteral("This game is a BYE game.\n\nThis option is not applicable for BYE games."));
        return std::nullopt;
    }
    if (team1.isEmpty() || team2.isEmpty()) {
        ctx_.iface.ShowMessage(notDetermined);
        return std::nullopt;
    }
    // Label index of this round holds the winner of labels 2 * index and 2 * index + 1 of the
    // round before.
    return GameSummaryTarget{round - 1, index};
}

}  // namespace kv
