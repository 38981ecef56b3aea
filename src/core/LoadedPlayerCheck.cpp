#include "core/LoadedPlayerCheck.h"

#include "core/BracketCodes.h"
#include "core/Cp1252.h"
#include "core/Pool.h"

namespace kv {

namespace {

// A byte a text field may hold: no control character and none of the five bytes the code page
// leaves undefined.
bool PrintableByte(unsigned char b) {
    return b >= 0x20 && b != 0x7F && !IsUndefinedCp1252Byte(b);
}

template <std::size_t N>
bool Printable(const FixedText<N>& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (!PrintableByte(static_cast<unsigned char>(text.Data()[i]))) return false;
    return true;
}

bool YesNoOrBlank(const FixedText<1>& flag) {
    const char c = flag.Data()[0];
    return c == 'Y' || c == 'N' || c == ' ';
}

// Whether pick `code` of game g names a team that the picks of its feeding games bring there.
bool PickAgrees(const std::array<int16_t, 64>& picks, int game, int code) {
    if (code == UndecidedCode(game)) return true;
    if (!IsDecidedCode(game, code)) return false;
    if (IsRegionalGame(game)) {
        if (!PositionsOfGame(game).Contains(code)) return false;
        if (BoardRoundOfGame(game) == 1) return true;
        const int feeder = FeederOfPosition(game, code);
        return feeder != 0 && picks[static_cast<std::size_t>(feeder - 1)] == code;
    }
    // A semifinal's or the final's side is the winner of that side's feeding game.
    const int feeder = FeedingGame(game, code + 1);
    return feeder != 0 && IsDecidedCode(feeder, picks[static_cast<std::size_t>(feeder - 1)]);
}

}  // namespace

LoadedPlayerCheck CheckLoadedPlayer(const Pool& pool, PlayerRecord& record) {
    const int poolSize = pool.Setup.PoolSize;
    const int firstGame = IsValidPoolSize(poolSize) ? PoolFirstGame(poolSize) : 1;
    auto& picks = record.Picks;
    for (int g = 1; g < firstGame; ++g)
        picks[static_cast<std::size_t>(g - 1)] = pool.Pairings.GameResults[static_cast<std::size_t>(g - 1)];

    if (record.PlayerID.IsBlank()) return {LoadedPlayerFault::BlankPlayerID};
    if (!Printable(record.PlayerID) || !Printable(record.PlayerInfo1) || !Printable(record.PlayerInfo2) ||
        !Printable(record.PlayerInfo3))
        return {LoadedPlayerFault::UnprintableText};
    if (!YesNoOrBlank(record.PlayerInfo4) || !YesNoOrBlank(record.PlayerInfo5) || !YesNoOrBlank(record.RouteMail))
        return {LoadedPlayerFault::BadFlag};
    if (picks[kTieBreakerEntry - 1] < 0) return {LoadedPlayerFault::BadTieBreaker};
    for (int g = firstGame; g <= kGameCount; ++g)
        if (!PickAgrees(picks, g, picks[static_cast<std::size_t>(g - 1)])) return {LoadedPlayerFault::BadPick, g};
    return {};
}

}  // namespace kv
