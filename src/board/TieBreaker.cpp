#include "board/TieBreaker.h"

#include "board/Board.h"
#include "board/GridAccess.h"
#include "core/AppContext.h"
#include "core/BracketCodes.h"
#include "core/Pool.h"

namespace kv {

bool ChampionShown(const Board& board) {
    return !board.model.TeamText(7, 0).trimmed().isEmpty();
}

TieBreakerKey TieBreakerKeyPress(const Board& board, AppContext& ctx, QChar key) {
    const bool digitOrBackspace = (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(8);
    if (!digitOrBackspace) return TieBreakerKey::Ignored;
    if (ChampionShown(board)) return TieBreakerKey::Accepted;
    ctx.iface.ShowMessage(kNoChampionTieBreakerMessage);
    return TieBreakerKey::Refused;
}

namespace {

QString Stored(const AppContext& ctx) {
    const int current = GridEntry(ctx.pool, ctx, kTieBreakerEntry);
    return QString::number(current < 0 ? 0 : current);
}

QString Evaluate(Board& board, AppContext& ctx, const QString& text) {
    Pool& pool = ctx.pool;
    const bool editable = IsEditableGridShown(pool, ctx);

    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty()) {
        if (!editable) return Stored(ctx);
        SetGridEntry(pool, ctx, kTieBreakerEntry, 0);
        pool.PoolChanged = true;
        return QStringLiteral("0");
    }
    // Only a whole number that fits the stored 16-bit value reaches the grid; pasted text that is
    // anything else leaves the stored value as it was.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Stored(ctx);
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value > kMostTieBreakerPoints) return Stored(ctx);
    // Points pasted without a champion are refused with the words a typed digit gets, whatever
    // grid the board shows (the pairings alone have no champion either).
    if (value != 0 && !ChampionShown(board)) {
        ctx.iface.ShowMessage(kNoChampionTieBreakerMessage);
        return Stored(ctx);
    }
    if (!editable) return Stored(ctx);
    SetGridEntry(pool, ctx, kTieBreakerEntry, value);
    pool.PoolChanged = true;
    return text;
}

}  // namespace

QString TieBreakerChanged(Board& board, AppContext& ctx, const QString& text) {
    if (board.FillingBoard == QLatin1String("Y") || !board.model.tieBreaker.visible) return text;
    const QString shown = Evaluate(board, ctx, text);
    board.model.tieBreaker.text = shown;
    return shown;
}

}  // namespace kv
