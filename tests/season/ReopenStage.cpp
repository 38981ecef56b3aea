#include "Season.h"

namespace kv::test {

void ReopenAndUpgrade(Season& season) { (void)season; }

}  // namespace kv::test
