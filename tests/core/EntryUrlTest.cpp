/*
 * Tests how `BuildEntryUrl` builds the hosted entry address. The entry style chooses the page: "Y"
 * gives the round page and "N" the whole page. The email and pool id are trimmed but not
 * percent-encoded, and a blank pool id becomes 0. The copy flag becomes PlayerCopy=Y or N, and
 * byFile selects ReceiptMode F rather than M.
 */
#include <gtest/gtest.h>

#include "core/EntryUrl.h"
#include "core/Pool.h"

namespace kv {
namespace {

TEST(EntryUrlTest, AddressOfTheHostedEntryPage) {
    Pool pool;
    pool.Template.EntryPageWhole = "https://entries.example.net/whole.asp";
    pool.Template.EntryPageRound = "https://entries.example.net/round.asp";
    const struct {
        const char* entryStyle;
        const char* email;
        const char* poolId;
        bool copy;
        bool byFile;
        const char* url;
    } cases[] = {
        {"N", "boss@example.org", "12", true, true,
         "https://entries.example.net/whole.asp?AdminEmail=boss@example.org&PoolID=12&PlayerCopy=Y&ReceiptMode=F"},
        {"N", "boss@example.org", "  ", false, false,
         "https://entries.example.net/whole.asp?AdminEmail=boss@example.org&PoolID=0&PlayerCopy=N&ReceiptMode=M"},
        {"Y", "boss@example.org", "7", false, true,
         "https://entries.example.net/round.asp?AdminEmail=boss@example.org&PoolID=7&PlayerCopy=N&ReceiptMode=F"},
        // Trimmed, not encoded: the service reads the address as typed.
        {"N", "  a&b?c@example.org  ", " 3 ", true, false,
         "https://entries.example.net/whole.asp?AdminEmail=a&b?c@example.org&PoolID=3&PlayerCopy=Y&ReceiptMode=M"},
    };
    // One pool is reused for every case, and only its EntryStyle changes between them.
    for (const auto& c : cases) {
        pool.Setup.EntryStyle.Set(c.entryStyle);
        EXPECT_EQ(BuildEntryUrl(pool, c.email, c.poolId, c.copy, c.byFile), QString(c.url)) << c.url;
    }
}

}  // namespace
}  // namespace kv
