/*
 * Builds the list of field captions each report offers for export, with its export object name
 * and, for bracket reports, the game number behind each game field. LoadExportFields picks the
 * list by the two-letter report code. The helpers build standings, information and bracket game
 * lists from the pool's size, round names, captions and pairings. The games list runs parallel to
 * the fields list: AddGameField pads it with zeros to the current field count before each append,
 * and LoadExportFields pads its tail once all fields are in.
 */
#include "reports/ExportFieldList.h"

#include "core/BracketCodes.h"
#include "core/BracketLookups.h"
#include "core/Interface.h"
#include "core/Pool.h"
#include "scoring/ScenarioReports.h"

namespace kv {

namespace {

// Rounds are 1-based here; the caller's round number minus one indexes RoundNames.
QString RoundName(const Pool& pool, int round) {
    return RightTrimmed(pool.Setup.RoundNames[static_cast<std::size_t>(round - 1)].Text());
}

// k runs 1 to 5 over the player information captions.
QString InfoCaption(const Pool& pool, int k) {
    return pool.Setup.PlayerInfoCaptions[static_cast<std::size_t>(k - 1)].Trimmed();
}

QStringList StandingsFields(const Pool& pool) {
    const int size = pool.Setup.PoolSize;
    QStringList f = {"Place",
                     pool.Setup.PlayerIDCaption.Trimmed(),
                     "Total Points",
                     "Possible Points",
                     "Predicted " + RoundName(pool, 7),
                     "Pick Percentage",
                     "Tie Breaker"};
    // Round r's picks column appears only when the pool has enough teams to play it. For a 16-team
    // pool, 64 and 32 fail and the rest pass, so only rounds 3, 4 and 5 get a "Picks" field.
    const bool roundShown[] = {size == 64, size >= 32, size > 15, size > 7, size > 3};
    for (int round = 1; round <= 5; ++round)
        if (roundShown[round - 1]) f << RoundName(pool, round) + " Picks";
    f << "Picked " + RoundName(pool, 7);
    f << "Standard Points" << "Seed Points" << "Underdog Points" << "Possible Standard Points"
      << "Possible Seed Points" << "Possible Underdog Points";
    // All five information captions are offered, whether or not a caption is empty.
    for (int k = 1; k <= 5; ++k) f << InfoCaption(pool, k);
    return f;
}

// Appended after the standings fields only when StandingsFieldsSelected reports that the chosen
// standings layout uses one.
const QStringList kScenarioFields = {"Best Finish Place", "Best Finish Points", "Worst Finish Place",
                                     "Worst Finish Points", "Root For"};

QStringList InfoFields(const Pool& pool) {
    QStringList f;
    // Each caption is prefixed with its number, as "Info3: " followed by the third caption.
    for (int k = 1; k <= 5; ++k) f << QStringLiteral("Info%1: ").arg(k) + InfoCaption(pool, k);
    return f;
}

QString SlotName(const Pool& pool, int slot) {
    // Slots are 1-based here, while TeamNameOfSlot takes a 0-based slot.
    return TeamNameOfSlot(pool.Pairings, slot - 1);
}

// The area of a layout game 33-63: its region for the regional games, 5, 6, 7 for 61, 62, 63.
int GameArea(int g) {
    // Second-round games come four to a region: game 41 gives (41 - 33) / 4 + 1 = 3.
    if (g <= 48) return (g - 33) / 4 + 1;
    // Third-round games come two to a region: game 53 gives (53 - 49) / 2 + 1 = 3.
    if (g <= 56) return (g - 49) / 2 + 1;
    return g - 56;  // 57-60 -> regions 1-4; 61, 62, 63 -> 5, 6, 7
}

// Appends a field that names game g (1..63 in the 64-team numbering).
void AddGameField(ExportOffer& offer, const QString& caption, int g) {
    // Padding first gives every earlier field without a game a 0, so the game appended next sits
    // at the same index as its caption.
    offer.games.resize(offer.fields.size(), 0);
    offer.fields << caption;
    offer.games << g;
}

// The game fields of the results bracket: the first-round games by their two teams (pools of 8 or
// more), then every later game by the winners of its two feeding games.
void AddResultFields(ExportOffer& offer, const Pool& pool) {
    const int size = pool.Setup.PoolSize;
    // s is the spacing of a pool's teams among the 64 slots, and its opening games are numbered
    // from 65 - size. For 16 teams s = 4, so game k = 1 pairs slots 1 and 5 and is game 49.
    const int s = 64 / size;
    int firstLater = 1;
    // Pools under 8 teams list no opening-game captions; every one of their games is captioned
    // from its feeding games' results.
    if (size >= 8) {
        for (int k = 1; k <= size / 2; ++k) {
            const int a = 2 * s * (k - 1) + 1;
            AddGameField(offer, ResultCaption(k, SlotName(pool, a), SlotName(pool, a + s)), k + 64 - size);
        }
        firstLater = size / 2 + 1;
    }
    const auto& results = pool.Pairings.GameResults;
    for (int k = firstLater; k <= size - 1; ++k) {
        const int g = k + 64 - size;
        // Each later game is fed by two consecutive games, the first numbered 2(g - 33) + 1. Game
        // 33 is fed by games 1 and 2 (results[0], results[1]); game 63 by 61 and 62. GameResults
        // is indexed by game number minus one.
        const int feeder1 = 2 * (g - 33) + 1;
        AddGameField(offer,
                     PickedGameCaption(pool, k, GameArea(g), results[static_cast<std::size_t>(feeder1 - 1)],
                                       results[static_cast<std::size_t>(feeder1)]),
                     g);
    }
}

// The opening games of the pool by their two teams.
void AddPickSheetFields(ExportOffer& offer, const Pool& pool) {
    const int size = pool.Setup.PoolSize;
    const int s = 64 / size;
    // Unlike AddResultFields, every pool size gets its opening games here, pools under 8 included.
    for (int k = 1; k <= size / 2; ++k) {
        const int a = 2 * s * (k - 1) + 1;
        AddGameField(offer, GameCaption(k, SlotName(pool, a), SlotName(pool, a + s)), k + 64 - size);
    }
}

}  // namespace

ExportOffer LoadExportFields(const Pool& pool, const QString& code, const QString& standingsType) {
    ExportOffer offer;
    const int size = pool.Setup.PoolSize;
    // Without a valid bracket size the bracket reports still offer their fixed fields, but no game
    // fields.
    const bool bracketSize = IsValidPoolSize(size);
    const QString id = pool.Setup.PlayerIDCaption.Trimmed();
    if (code == "ST") {
        const QString type = standingsType.trimmed();
        int report = 0;
        if (type == "C") {
            report = kCurrentStandingsReport;
            offer.objectName = "Current Standings Report";
        } else if (type == "P") {
            report = kProjectedStandingsReport;
            offer.objectName = "Projected Standings Report";
        } else if (type == "A") {
            report = kConfigurableStandingsReport;
            offer.objectName = "Configurable Standings Report";
        } else {
            offer.message = "Invalid type of standings found trying to load fields.";
            return offer;
        }
        offer.fields = StandingsFields(pool);
        // This scenario block belongs to the standings codes only; F4 builds its list from
        // StandingsFields without it.
        if (StandingsFieldsSelected(pool.Report, report)) offer.fields += kScenarioFields;
    } else if (code == "PS") {
        offer.objectName = "Tournament Pick Sheet Report";
        if (bracketSize) AddPickSheetFields(offer, pool);
    } else if (code == "PP" || code == "PX") {
        // PP and PX offer the same fields and differ only in object name.
        offer.objectName = code == "PP" ? "Player Picks Report" : "Player Summary";
        offer.fields << id;
        if (bracketSize) AddResultFields(offer, pool);
        offer.fields << "Tie Breaker";
    } else if (code == "TR") {
        offer.objectName = "Tournament Results Report";
        if (bracketSize) AddResultFields(offer, pool);
        offer.fields << "Points in " + RoundName(pool, 6) + " Game";
    } else if (code == "BF") {
        offer.objectName = "Player Scenarios Report";
        offer.fields << id << "Best Finish Place" << "Best Finish Points" << "Worst Finish Place"
                     << "Worst Finish Points" << "Current Place" << "Current Points" << "Root For";
        offer.fields += InfoFields(pool);
    } else if (code == "PL") {
        offer.objectName = "Player Listing Report";
        offer.fields << id;
        offer.fields += InfoFields(pool);
        offer.fields << "Route Mail?";
    } else if (code == "SU") {
        offer.objectName = "Champions Summary Report";
        offer.fields = {"Team Name", "# Times Picked"};
    } else if (code == "F4") {
        offer.objectName = "Tournament Scenarios Report";
        offer.fields << "Scenario";
        offer.fields += StandingsFields(pool);
    } else if (code == "TH") {
        offer.objectName = "Tournament History Report";
        offer.fields = {"Year", "Champion", "Coach", "Score", "RunnerUp", "MVP, Team"};
    } else if (code == "TS") {
        offer.objectName = "Tournament Summary";
        offer.fields << "Team Name";
        // A round appears only when the pool is large enough to play it, and round 6 always does.
        // A 16-team pool lists rounds 3 to 6.
        const bool played[] = {size > 32, size > 16, size > 8, size > 4, size > 2, true};
        for (int round = 1; round <= 6; ++round)
            if (played[round - 1]) offer.fields << RoundName(pool, round);
    } else if (code == "RU") {
        offer.objectName = "Tournament Rules Report";
        offer.fields = {"Rules"};
    } else if (code == "PZ") {
        offer.objectName = "Tournament Prizes Report";
        offer.fields = {"Prizes"};
    } else if (code == "NW") {
        offer.objectName = "Tournament News Report";
        offer.fields = {"News"};
    }
    // Trailing fields without a game, such as "Tie Breaker", get 0 so both lists end at the same
    // length. Offers with no game fields keep games empty.
    if (!offer.games.isEmpty()) offer.games.resize(offer.fields.size(), 0);
    return offer;
}

}  // namespace kv
