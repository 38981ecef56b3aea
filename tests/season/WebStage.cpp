#include "Season.h"

namespace kv::test {

void PlayersEnterPicksOnTheWeb(Season& season) { (void)season; }

}  // namespace kv::test
