#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Cp1252.h"
#include "web/WebPicks.h"

// Any text as a pasted e-mail: the rebuilt text is empty or starts with "SECTION=HEADER", its
// line ends are all CR LF, it holds at most one line per header key, and it is never longer than
// the text it came from plus its separators.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = kv::FromCp1252(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    static const int sizes[] = {64, 32, 16, 8, 4, 2};
    const int poolSize = sizes[size % 6];
    const QString out = kv::UnwrapEmailPicks(text, poolSize);
    if (out.isEmpty()) return 0;
    if (!out.startsWith(QStringLiteral("SECTION=HEADER"))) std::abort();
    qsizetype lines = 0;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == '\r' && (i + 1 >= out.size() || out[i + 1] != '\n')) std::abort();
        if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r')) std::abort();
        if (out[i] == '\n') ++lines;
    }
    // SECTION=HEADER, the 26 header keys, SECTION=DATA.
    if (lines > 28) std::abort();
    // Every character of the text at most once, plus a CR LF per line and a "," per record item
    // (PLAYERID, five fields, at most 63 picks, TIEBREAKER, PLAYERCOMMENT, TIMESTAMP).
    if (out.size() > text.size() + 2 * 28 + 72) std::abort();
    return 0;
}
