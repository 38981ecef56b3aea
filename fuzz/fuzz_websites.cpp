#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "board/CustomSites.h"

// Any bytes as a WEBSITES.DAT: at most 20 sites within their widths, and writing the sites and
// reading them back gives the same sites.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<kv::CustomSite> sites = kv::ParseCustomSites(bytes);
    if (sites.size() > static_cast<std::size_t>(kv::kMaxCustomSites)) std::abort();
    for (const auto& s : sites) {
        if (s.name.size() > kv::kCustomSiteNameWidth || s.url.size() > kv::kCustomSiteUrlWidth) std::abort();
    }
    // What was read from a file can always be written back.
    const std::optional<QByteArray> written = kv::FormatCustomSites(sites);
    if (!written || kv::ParseCustomSites(*written) != sites) std::abort();
    return 0;
}
