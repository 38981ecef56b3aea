#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "web/ServiceReply.h"

// Any bytes as a server's reply: a code is one the reply can carry, records and fields come
// from inside it, and encoding keeps only safe bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool allowed : {false, true}) {
        const int code = kv::ParseReplyCode(reply, allowed);
        if (code < 0 || code > 999999999) std::abort();
        if (!allowed && !reply.contains("<") && code != kv::kReplyNoTag) std::abort();
    }
    qsizetype total = 0;
    for (const QByteArray& record : kv::SplitReplyRecords(reply)) {
        total += record.size();
        for (int n = 1; n <= 4; ++n)
            if (kv::GetReplyField(record, n).size() > record.size()) std::abort();
    }
    if (total > reply.size() + 3) std::abort();  // "EOF" for a reply without records
    for (char c : kv::UrlEncode(reply)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u > 0x7E || c == '&' || c == '=' || c == '+') std::abort();
    }
    return 0;
}
