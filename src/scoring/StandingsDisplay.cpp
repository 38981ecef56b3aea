/*
 * Turns standings rows and setup data into the texts shown by the standings list and the Player
 * Summary: column captions and widths, cell texts, pick percentages, window captions and the
 * "Teams Picked Correctly" rows. Each function stands alone and keeps no state. Any standingsType
 * other than 'C' is treated as projected, whose rows hold the two totals exchanged, so captions
 * and the total accessors swap together.
 */
#include "scoring/StandingsDisplay.h"

#include <cmath>

#include "core/Interface.h"
#include "core/SetupRecord.h"

namespace kv {

namespace {

// The percentage as a whole number, halves rounded away from zero.
long long Percent(float pickPercentage) {
    // Example: 0.05 becomes 5, and 1.0 becomes 100.
    return std::llround(static_cast<double>(pickPercentage) * 100.0);
}

QString ChampionCaption(const SetupRecord& setup) {
    return RightTrimmed(setup.RoundNames[6].Text());
}

}  // namespace

QString RightAligned(const QString& text, int width) {
    return text.rightJustified(width, QLatin1Char(' '));
}

QString PickPercentageText(float pickPercentage) {
    // Pads to at least three digits before blanking, e.g. 0.05 gives "005%", which becomes "  5%",
    // and 0.5 gives "050%", which becomes " 50%".
    QString text = QString::number(Percent(pickPercentage)).rightJustified(3, QLatin1Char('0')) + QLatin1Char('%');
    if (text.startsWith(QLatin1Char('0'))) {
        text[0] = QLatin1Char(' ');
        // The second digit is blanked only after the first was, so an inner zero such as the one
        // in "100%" stays.
        if (text[1] == QLatin1Char('0')) text[1] = QLatin1Char(' ');
    }
    // Texts already four characters or longer, such as "100%", come back unchanged.
    return RightAligned(text, 4);
}

QString PlainPercentageText(float pickPercentage) {
    return QString::number(Percent(pickPercentage)) + QLatin1Char('%');
}

std::vector<StandingsColumn> StandingsColumns(const SetupRecord& setup, char standingsType) {
    const bool current = standingsType == 'C';
    // Columns 2 and 3 always show TotalPoints and PossiblePoints, so only the captions swap for
    // projected standings, whose rows already hold the totals exchanged.
    return {
        {QStringLiteral("Place"), 600},
        {setup.PlayerIDCaption.Trimmed(), 2400},
        {current ? QStringLiteral("Total Pts") : QStringLiteral("Possible Pts"), 1100},
        {current ? QStringLiteral("Possible Pts") : QStringLiteral("Total Pts"), 1100},
        {QStringLiteral("Pick Pct."), 850},
        {QStringLiteral("Predicted ") + ChampionCaption(setup), 1600},
    };
}

QString StandingsCellText(const StandingsRow& row, int column) {
    switch (column) {
        case 0:
            return QString::fromLatin1(row.Place);
        case 1:
            return RightTrimmed(row.PlayerID.Text());
        case 2:
            return RightAligned(QString::number(row.TotalPoints), 5);
        case 3:
            return RightAligned(QString::number(row.PossiblePoints), 5);
        case 4:
            return PickPercentageText(row.PickPercentage);
        case 5:
            return RightTrimmed(row.PickedChampion.Text());
        default:
            return {};
    }
}

QString StandingsCaption(char standingsType) {
    return standingsType == 'C' ? QStringLiteral("Current Standings") : QStringLiteral("Projected Standings");
}

help::Topic StandingsHelpTopic(char standingsType) {
    return standingsType == 'C' ? help::CurrentStandings : help::ProjectedStandings;
}

// With 'C' the row's TotalPoints is the actual total; any other type reads it from PossiblePoints.
int ActualTotal(const StandingsRow& row, char standingsType) {
    return standingsType == 'C' ? row.TotalPoints : row.PossiblePoints;
}

int PossibleTotal(const StandingsRow& row, char standingsType) {
    return standingsType == 'C' ? row.PossiblePoints : row.TotalPoints;
}

QString ChampionMark(qint16 championPicks) {
    if (championPicks == 2) return QStringLiteral("??");
    if (championPicks == 1) return QStringLiteral("YES");
    // Any count other than 1 or 2, including 0, gives "No".
    return QStringLiteral("No");
}

std::array<PickedCorrectlyRow, 6> PickedCorrectlyRows(int originalPoolSize, const QString& championCaption,
                                                      const std::array<qint16, 7>& roundPicks) {
    std::array<PickedCorrectlyRow, 6> rows;
    int firstRound = 0;  // the first round whose count is shown
    // The pool size picks the first shown round, e.g. 16 gives round 3, so rows 0..2 show "Final
    // 8:" to "Final 2:" from roundPicks[3..5], row 3 shows the champion, and rows 4 and 5 keep
    // their defaults: hidden and blank.
    switch (originalPoolSize) {
        case 64:
            firstRound = 1;
            break;
        case 32:
            firstRound = 2;
            break;
        case 16:
            firstRound = 3;
            break;
        case 8:
            firstRound = 4;
            break;
        case 4:
            firstRound = 5;
            break;
        case 2:
            firstRound = 6;
            break;
        default: {
            const char* design[6] = {"First Round:", "Second Round:", "Regionals:", "Semifinals:", "Finals:", "Final:"};
            for (int i = 0; i < 6; ++i) rows[static_cast<size_t>(i)] = {design[i], i < 5 ? "0" : "??", true};
            return rows;
        }
    }
    // Round 1 maps to "Final 32:", so kCaptions is indexed by round - 1.
    static const char* kCaptions[5] = {"Final 32:", "Final 16:", "Final 8:", "Final 4:", "Final 2:"};
    size_t next = 0;
    for (int round = firstRound; round <= 5; ++round)
        rows[next++] = {kCaptions[round - 1], QString::number(roundPicks[static_cast<size_t>(round)]), true};
    rows[next] = {QStringLiteral("Picked ") + RightTrimmed(championCaption) + QLatin1Char(':'),
                  ChampionMark(roundPicks[6]), true};
    return rows;
}

bool UsesFinalTotalTieBreaker(const SetupRecord& setup) {
    // Only method code 1 counts; the three entries are checked in any position.
    for (int16_t method : setup.TieBreakers)
        if (method == 1) return true;
    return false;
}

}  // namespace kv
