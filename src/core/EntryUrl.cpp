/*
 * Builds a pool's entry page address by plain concatenation: the template's whole or
 * round-by-round page, chosen by EntryStyle "Y", then AdminEmail, PoolID ("0" when blank),
 * PlayerCopy and ReceiptMode, in that order.
 */
#include "core/EntryUrl.h"

#include "core/Pool.h"

namespace kv {

QString BuildEntryUrl(const Pool& pool, const QString& email, const QString& poolId, bool playerCopy,
                      bool receiptByFile) {
    const bool roundByRound = pool.Setup.EntryStyle.Is("Y");
    QString url = roundByRound ? pool.Template.EntryPageRound : pool.Template.EntryPageWhole;
    const QString id = poolId.trimmed();
    url += "?AdminEmail=" + email.trimmed();
    url += "&PoolID=" + (id.isEmpty() ? QStringLiteral("0") : id);
    url += playerCopy ? "&PlayerCopy=Y" : "&PlayerCopy=N";
    url += receiptByFile ? "&ReceiptMode=F" : "&ReceiptMode=M";
    return url;
}

}  // namespace kv
