#pragma once

#include <QString>

namespace kv {
struct Pool;
}

namespace kv::test {

// The four regional finals decided (the teams of slots 1, 17, 33 and 49), the first
// `semifinals` semifinals too, and `players` players "<prefix><n>" whose picks follow the
// results and send the team of slot 1 + 16 (n % 4) all the way.
void DecideFinalFour(Pool& pool, int semifinals, int players, const QString& prefix);

}  // namespace kv::test
