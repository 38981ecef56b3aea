#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <vector>

#include "core/FixedText.h"

namespace kv {

// One row of the ordered standings: a copy of the player's fields and scores at the time of
// the calculation; later edits of players do not reach it.
struct StandingsRow {
    FixedText<50> PlayerID;
    FixedText<50> PlayerInfo1;
    FixedText<50> PlayerInfo2;
    FixedText<50> PlayerInfo3;
    FixedText<1> PlayerInfo4;
    FixedText<1> PlayerInfo5;
    qint32 SeedPoints = 0;
    qint32 UnderdogPoints = 0;
    qint32 StandardPoints = 0;
    qint32 TotalPoints = 0;
    qint16 Prediction = 0;
    std::array<float, 4> TieBreakValue{};  // entries 1..3
    QByteArray Place;                      // " 12   " or " 3t   "; empty until placed
    FixedText<20> PickedChampion;          // the champion's team name or "none"
    std::array<qint16, 7> RoundPicks{};    // entries 1..6
    qint32 PossibleStandardPoints = 0;
    qint32 PossibleSeedPoints = 0;
    qint32 PossibleUnderdogPoints = 0;
    qint32 PossiblePoints = 0;
    float PickPercentage = 0.0f;
    int PlayerIndex = 0;  // 1-based index in the player table
};

// One entry of the web site's home page list.
struct TopPlayer {
    QByteArray Place;
    FixedText<50> PlayerID;
    qint32 TotalPoints = 0;
    QByteArray PageSuffix;  // "" for player 1, else the player's index
};

// The place text of row n: a blank, the digits and, when tied, "t"; padded to 6 characters.
// A tied place above 9999 keeps its "t" (the text grows to 7 characters).
QByteArray PlaceText(int row, bool tied);
// The same text, shared: a view of texts built once for every row a pool can have, so that
// filling the rows of a large pool allocates nothing.
QByteArray SharedPlaceText(int row, bool tied);
// The place number of a place text: blanks trimmed and a trailing "t" dropped.
int PlaceNumber(const QByteArray& place);

}  // namespace kv
