#pragma once

#include "board/RemotePicksLoad.h"

namespace kv {

class PlayerView;

// The player tree's side of a loading run: the players node collapsed and unsorted while players
// come in, then sorted, expanded and selected again with the player count.
LoadedPlayerTree PlayerTreeLoading(AppContext& ctx, PlayerView& view);

}  // namespace kv
