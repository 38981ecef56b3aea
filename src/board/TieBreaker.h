#pragma once

#include <QString>

namespace kv {

struct AppContext;
class Board;

// The tie-breaker box of the board: the total points of the final game, the 64th value of the
// grid shown (the player's guess, the actual value, or the default guess).

// The most points the box takes: the stored value is a 16-bit number.
inline constexpr int kMostTieBreakerPoints = 32767;

inline const QString kNoChampionTieBreakerMessage =
    QStringLiteral("Tie breaker points cannot be entered without a winning team.");

enum class TieBreakerKey {
    Accepted,  // a digit or backspace while a champion is shown
    Refused,   // a digit or backspace without a champion: the message was shown, select the text
    Ignored,   // any other key, discarded without a message
};

// A key typed into the box. `key` is the character typed; backspace is "\b".
TieBreakerKey TieBreakerKeyPress(const Board& board, AppContext& ctx, QChar key);

// The box's text changed. Nothing happens while the board is being filled or the box is hidden.
// Otherwise the value is stored into the grid shown and the pool marked changed. Returns the
// text the box must show, which is also put into the board's model: "0" for a box emptied, the
// stored value for text that is no number from 0 to 32767 or that needs a champion the board
// does not show (nothing stored then), else the text itself.
QString TieBreakerChanged(Board& board, AppContext& ctx, const QString& text);

// The champion label of the board holds a team.
bool ChampionShown(const Board& board);

}  // namespace kv
