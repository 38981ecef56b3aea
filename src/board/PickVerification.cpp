/*
 * Checks each player's picks round by round and records one row for every game still undecided,
 * and for a missing tie-breaker total when a tie breaker needs it. Rows collect in a VerifyRun
 * that Add alone appends to; once the list reaches maxRows, Add sets Stopped, which ends both the
 * current player and the loop over players. Each row's code is the round digit followed by the
 * game number within that round. GameOfVerifyCode turns that code back into a pick slot, so the
 * two must keep the same format.
 */
#include "board/PickVerification.h"

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"

namespace kv {

namespace {

// A call that would pass maxRows appends nothing, sets Stopped and returns false, and every later
// call returns false at once. Example: with maxRows 3 and three rows already stored, the fourth
// call stops the run.
bool Add(VerifyRun& run, int maxRows, int row, const QString& code, const QString& text) {
    if (run.Stopped) return false;
    if (run.Errors.size() >= maxRows) {
        run.Stopped = true;
        return false;
    }
    run.Errors.append({row, code, text});
    return true;
}

}  // namespace

// Example: a 25-character ID becomes its first 17 characters plus "...", 20 in all; an ID of
// exactly 20 characters stays whole.
QString VerifyPlayerLabel(const QString& playerId) {
    const QString id = RightTrimmed(playerId);
    return id.size() > 20 ? id.left(17) + "..." : id;
}

void VerifyPlayer(const Pool& pool, int row, VerifyRun& run, int maxRows) {
    const SetupRecord& setup = pool.Setup;
    const auto& picks = pool.Players.Picks[row];
    const QString label = VerifyPlayerLabel(pool.Players.PlayerID[row].Text());
    const int lastRound = LastPickRound(setup);
    for (int round = 1; round <= 6; ++round) {
        // Round 1 is always checked, even when LastPickRound is below 1; later rounds are checked
        // only up to lastRound.
        if (round > 1 && round > lastRound) break;
        if (round <= 4) {
            const int first = FirstGameOfBoardRound(round);
            // Regional games are numbered 1 up through the round, region by region. Example: in a
            // round of 16 games perRegion is 4, so region 3, k = 1 gives number 10 and game first
            // + 9.
            const int perRegion = GamesInBoardRound(round) / 4;
            for (int region = 1; region <= 4; ++region) {
                for (int k = 0; k < perRegion; ++k) {
                    const int number = (region - 1) * perRegion + k + 1;
                    const int game = first + number - 1;
                    // Game numbers are 1-based and picks are 0-based, hence game - 1. Regional
                    // games mark a missing pick with kRegionalUndecided; the semifinals and final
                    // use kSideUndecided.
                    if (picks[static_cast<std::size_t>(game - 1)] != kRegionalUndecided) continue;
                    // Example: round 2, number 10 gives the code "210".
                    const QString code = QString::number(round) + QString::number(number);
                    if (!Add(run, maxRows, row, code,
                             label + "-No pick Round" + QString::number(round) + "/Game" + QString::number(number) +
                                 "/" + setup.RegionNames[static_cast<std::size_t>(region - 1)].Trimmed()))
                        return;
                }
            }
        } else if (round == 5) {
            // RoundNames is 0-based, so index 4 names the fifth round and index 5 the sixth.
            const QString name = RightTrimmed(setup.RoundNames[4].Text());
            if (picks[kSemifinal1 - 1] == kSideUndecided &&
                !Add(run, maxRows, row, "51", label + "-No " + name + "/Game1 pick)"))
                return;
            if (picks[kSemifinal2 - 1] == kSideUndecided &&
                !Add(run, maxRows, row, "52", label + "-No " + name + "/Game2 pick "))
                return;
        } else {
            const QString name = RightTrimmed(setup.RoundNames[5].Text());
            if (picks[kFinalGame - 1] == kSideUndecided && !Add(run, maxRows, row, "61", label + "-No " + name + " pick"))
                return;
            // The total is required only when one of the three tie breakers is set to 1, and a
            // stored total of 0 counts as missing.
            const bool usesFinalTotal =
                setup.TieBreakers[0] == 1 || setup.TieBreakers[1] == 1 || setup.TieBreakers[2] == 1;
            if (usesFinalTotal && picks[kTieBreakerEntry - 1] == 0 &&
                !Add(run, maxRows, row, "62", label + "-No Tie Breaker pts."))
                return;
        }
    }
}

VerifyRun VerifyAllPlayers(const Pool& pool, int maxRows) {
    VerifyRun run;
    for (int row = 1; row <= pool.Players.PlayerCount && !run.Stopped; ++row) VerifyPlayer(pool, row, run, maxRows);
    return run;
}

QString VerifyListFullMessage(int rowsLoaded) {
    return "Korvalt was only able to load " + QString::number(rowsLoaded) +
           " errors into the error window.\n\nFix the errors displayed and then try again.";
}

// The first character is the round and the rest is the number. Example: "210" gives round 2,
// number 10, and so FirstGameOfBoardRound(2) + 9. A code shorter than two characters, or one that
// is not numeric, gives 0.
int GameOfVerifyCode(const QString& rawCode) {
    const QString code = rawCode.trimmed();
    if (code.size() < 2) return 0;
    const int round = code.left(1).toInt();
    bool ok = false;
    const int number = code.mid(1).toInt(&ok);
    if (!ok || round < 1 || round > 6 || number < 1) return 0;
    // "62" is checked before the range test because it names the tie-breaker entry, not a game of
    // round 6.
    if (round == 6 && number == 2) return kTieBreakerEntry;
    if (number > GamesInBoardRound(round)) return 0;
    return FirstGameOfBoardRound(round) + number - 1;
}

}  // namespace kv
