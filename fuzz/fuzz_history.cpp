#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "core/History.h"

// Any bytes as a history file: every entry has its fixed widths, and writing the entries and
// reading them back gives the same entries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<kv::HistoryEntry> entries = kv::ParseHistory(bytes);
    for (const auto& e : entries) {
        if (e.HistoryYear.size() != 4 || e.HistoryChampion.size() != 20 || e.HistoryRunnerUpScore.size() != 3) {
            std::abort();
        }
    }
    // What was read from a file can always be written back.
    const std::optional<QByteArray> written = kv::FormatHistory(entries);
    if (!written || kv::ParseHistory(*written) != entries) std::abort();
    return 0;
}
