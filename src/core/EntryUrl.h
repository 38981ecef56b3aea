#pragma once

#include <QString>

namespace kv {

struct Pool;

// The address of the hosted entry service's common entry page for this pool: the template's
// entry page address (its round-by-round one for a round-by-round pool) with the organiser's
// address, the pool identifier ("0" when blank), the copy-to-player and receipt choices. The
// values go in trimmed and as typed: the service reads them that way.
QString BuildEntryUrl(const Pool& pool, const QString& email, const QString& poolId, bool playerCopy,
                      bool receiptByFile);

}  // namespace kv
