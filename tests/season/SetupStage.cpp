#include "Season.h"

namespace kv::test {

void OrganiserSetsUpThePool(Season& season) { (void)season; }

}  // namespace kv::test
