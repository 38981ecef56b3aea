#include "Season.h"

namespace kv::test {

void ResultsAndReports(Season& season) { (void)season; }

}  // namespace kv::test
