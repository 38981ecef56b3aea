/*
 * Works out where BYE slots sit in a 64-slot bracket of four 16-slot regions and checks the BYEs
 * typed into the pairings. FirstRoundRowPairs gives a region's first-round pairs as rows,
 * FirstRoundSlotPairs lifts them into 1-based slots of all four regions, and ByeOrder takes the
 * second slot of each pair in region-interleaved order for PreFillByes. ValidateByeGames runs its
 * checks in a fixed order and stops at the first that shows a message.
 */
#include "setup/ByeSlots.h"

#include "core/AppContext.h"
#include "core/Interface.h"
#include "core/Pool.h"

namespace kv {

namespace {

const QString kBlankLine = QStringLiteral("\n\n");

// Only these sizes have pairs and a BYE order; any other size, 4 and 2 included, yields empty
// lists.
bool IsBracketSize(int poolSize) {
    return poolSize == 64 || poolSize == 32 || poolSize == 16 || poolSize == 8;
}

void ShowBothByesMessage(Interface& iface, const char* firstSentence) {
    iface.ShowMessage(QString::fromLatin1(firstSentence) + kBlankLine +
                      "Please go back and correct this game accordingly.");
}

}  // namespace

bool IsByeText(const QString& text) {
    return RightTrimmed(text).toUpper() == QLatin1String("BYE");
}

std::vector<std::pair<int, int>> FirstRoundRowPairs(int poolSize) {
    std::vector<std::pair<int, int>> pairs;
    if (!IsBracketSize(poolSize)) return pairs;
    // The two rows of a game lie d apart and games lie 2d apart: for 32, d is 2, giving (0,2),
    // (4,6), (8,10), (12,14); for 8, d is 8 and only (0,8) fits below row 16.
    const int d = 64 / poolSize;
    for (int row = 0; row + d < 16; row += 2 * d) pairs.emplace_back(row, row + d);
    return pairs;
}

std::vector<std::pair<int, int>> FirstRoundSlotPairs(int poolSize) {
    std::vector<std::pair<int, int>> pairs;
    // Regions start 16 slots apart, so for 64 the pairs run (1,2), (3,4) up to (63,64).
    for (int first : {1, 17, 33, 49}) {
        for (const auto& [a, b] : FirstRoundRowPairs(poolSize)) pairs.emplace_back(first + a, first + b);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

int ExpectedByes(int poolSize, int tourneySize) {
    // E.g. a 64-slot bracket with 60 teams needs 4 BYEs.
    return tourneySize >= poolSize ? 0 : poolSize - tourneySize;
}

std::vector<int> ByeOrder(int poolSize) {
    std::vector<int> order;
    if (!IsBracketSize(poolSize)) return order;
    const int s = 64 / poolSize;
    const int gamesPerRegion = poolSize / 8;
    for (int g = 1; g <= gamesPerRegion; ++g) {
        for (int r = 1; r <= 4; ++r) {
            // s is the row gap inside a game, so this is game g's second slot: for 64, game 1 of
            // region 2 gives 16 + 1 + 1 = 18, paired with 17.
            const int slot = 16 * (r - 1) + (2 * g - 1) * s + 1;
            // The last game's second team of region 4 is never a BYE: a bracket keeps one team a game.
            if (static_cast<int>(order.size()) < poolSize / 2 - 1) order.push_back(slot);
        }
    }
    return order;
}

void PreFillByes(Pool& pool) {
    const int p = pool.Setup.PoolSize;
    const int byes = ExpectedByes(p, pool.Setup.TourneySize);
    if (byes == 0 || !IsBracketSize(p)) return;
    const std::vector<int> order = ByeOrder(p);
    // Also bounded by the order, so at most poolSize/2 - 1 slots get a BYE; order holds 1-based
    // slots and TeamNames is 0-based.
    for (int k = 0; k < byes && k < static_cast<int>(order.size()); ++k) {
        pool.Pairings.TeamNames[order[k] - 1].Set(QStringLiteral("BYE"));
    }
}

void CheckByePairs(Interface& iface, const std::array<QString, 18>& rowTeams, int poolSize) {
    // Unlike IsByeText, this also ignores leading blanks.
    const auto bye = [](const QString& t) { return t.trimmed().toUpper() == QLatin1String("BYE"); };
    std::vector<std::pair<int, int>> pairs = FirstRoundRowPairs(poolSize);
    pairs.emplace_back(16, 17);
    for (const auto& [a, b] : pairs) {
        // Each offending pair shows its own message; the caller gets no result.
        if (bye(rowTeams[a]) && bye(rowTeams[b])) {
            ShowBothByesMessage(iface,
                                "A game with both teams labeled as a bye was found but only one bye per game is allowed.");
        }
    }
}

ByeValidation ValidateByeGames(AppContext& ctx, const std::array<QString, 64>& teamNames, bool byesMayChange) {
    Interface& iface = ctx.iface;
    const SetupRecord& setup = ctx.pool.Setup;
    const int poolSize = setup.PoolSize;
    const int tourneySize = setup.TourneySize;
    const int expected = ExpectedByes(poolSize, tourneySize);
    ByeValidation v;
    // Every failed check shows its message and returns through here.
    const auto stay = [&v] {
        v.result = ByeCheck::StayOpen;
        return v;
    };

    // Only the first pair of two BYEs is reported, before anything is counted.
    for (const auto& [a, b] : FirstRoundSlotPairs(poolSize)) {
        if (IsByeText(teamNames[a - 1]) && IsByeText(teamNames[b - 1])) {
            ShowBothByesMessage(iface,
                                "A game with both teams labeled as a bye was found but only bye one per game is allowed.");
            return stay();
        }
    }

    int n = 0;
    for (const QString& name : teamNames) n += IsByeText(name) ? 1 : 0;
    const QString setupText = QString::number(tourneySize) + " teams, you need to specify exactly " +
                              QString::number(expected) + " 'BYE' games. Instead, " + QString::number(n) +
                              " 'BYE' games were found";

    // A BYE in half of the slots is refused even when that equals the expected count.
    if (n == poolSize / 2) {
        iface.ShowMessage("Based on your current pool setup of " + setupText + " resulting in an invalid bracket." +
                          kBlankLine + "Please go back and correct the pairings information.");
        return stay();
    }

    // A slot counts as changed when its BYE state differs between the stored names and the working
    // copy; renaming a team that is not a BYE does not count.
    if (!byesMayChange) {
        int changed = 0;
        for (int k = 0; k < 64; ++k) {
            const bool stored = IsByeText(ctx.pool.Pairings.TeamNames[k].Text());
            if (stored != IsByeText(teamNames[k])) ++changed;
        }
        if (changed > 0) {
            iface.ShowMessage("You have modified the settings of " + QString::number(changed) +
                              " BYE games which is not allowed at this point in the tournament." + kBlankLine +
                              "Please go back and correct these games or cancel out of the Pairings window without "
                              "saving your changes.");
            return stay();
        }
    }

    if (n == expected) return v;

    // Only the custom template above 4 slots offers to adjust: e.g. 64 slots with 6 BYEs offers 58
    // teams. Yes keeps Accepted with newTourneySize set, No stays open, any other answer leaves
    // without storing.
    if (setup.TemplateID == kCustomTemplateID && poolSize > 4) {
        const int answer =
            iface.Ask("Based on your current pool setup of " + setupText + "." + kBlankLine +
                          "Select YES to automatically adjust your pool size to " + QString::number(poolSize - n) +
                          " teams.\nSelect NO to continue modifying your Pairings information.\nSelect CANCEL to exit "
                          "the Pairings window without making any changes.",
                      BoxButtons::YesNoCancel, BoxIcon::None, QStringLiteral("Pairings Error"), MsgNo);
        if (answer == MsgYes) {
            v.newTourneySize = poolSize - n;
            return v;
        }
        if (answer == MsgNo) return stay();
        v.result = ByeCheck::LeaveWithoutStore;
        return v;
    }

    iface.ShowMessage("Based on your pool setup of " + setupText + "." + kBlankLine +
                      "Please go back and correct your settings.");
    return stay();
}

}  // namespace kv
