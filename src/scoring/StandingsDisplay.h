#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/HelpTopics.h"
#include "scoring/StandingsRows.h"

namespace kv {

struct SetupRecord;

// What the Standings and Player Summary windows show of the standings rows, as plain texts.

// A number right-aligned in `width` characters (longer numbers are not cut).
QString RightAligned(const QString& text, int width);

// The pick percentage (0 to 1) as the standings list shows it: three digits and a per-cent
// sign with up to two leading zeros blanked ("  0%", "  5%", " 50%", "100%").
QString PickPercentageText(float pickPercentage);
// The Player Summary's: the plain percentage ("0%", "5%", "100%").
QString PlainPercentageText(float pickPercentage);

// Columns of the standings list: caption and width in twips.
struct StandingsColumn {
    QString Caption;
    int Width = 0;
};
// "Place", the player ID caption, the two totals (actual first for current standings, possible
// first for projected ones), "Pick Pct." and "Predicted " with the champion caption.
std::vector<StandingsColumn> StandingsColumns(const SetupRecord& setup, char standingsType);
// The cell texts of one row, in column order.
QString StandingsCellText(const StandingsRow& row, int column);
inline constexpr int kStandingsColumnCount = 6;

// The window caption and help topic of the standings window.
QString StandingsCaption(char standingsType);
help::Topic StandingsHelpTopic(char standingsType);

// The actual and the possible total of a row: projected standings keep them the other way round.
int ActualTotal(const StandingsRow& row, char standingsType);
int PossibleTotal(const StandingsRow& row, char standingsType);

// One row of the Player Summary's "Teams Picked Correctly" frame.
struct PickedCorrectlyRow {
    QString Caption;
    QString Value;
    bool Visible = false;
};
// The six rows top to bottom for the bracket size the pool was set up with; the rows a size does
// not need come last, hidden and without captions.
std::array<PickedCorrectlyRow, 6> PickedCorrectlyRows(int originalPoolSize, const QString& championCaption,
                                                      const std::array<qint16, 7>& roundPicks);
// "??" while the champion pick is alive (2), "YES" when it won (1), else "No".
QString ChampionMark(qint16 championPicks);

// True when one of the three tie breakers compares the total points of the final game.
bool UsesFinalTotalTieBreaker(const SetupRecord& setup);

}  // namespace kv
