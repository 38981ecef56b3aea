#include "Season.h"

namespace kv::test {

void PlayersEnterPicksOverTheNetwork(Season& season) { (void)season; }

}  // namespace kv::test
