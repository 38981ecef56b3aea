#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Cp1252.h"

// Any bytes decode, and encode back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (kv::ToCp1252(kv::FromCp1252(bytes)) != bytes) std::abort();
    return 0;
}
