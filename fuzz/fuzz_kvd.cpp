#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PaperDocument.h"

// Any bytes as a report document: refused, or read into a document whose every index is in
// range and which writes back the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kv::PaperDocument doc;
    if (!doc.FromBytes(bytes)) {
        if (doc.ErrorNumber() == 0 || doc.HasDocument()) std::abort();
        return 0;
    }
    for (int p = 0; p < doc.PageCount(); ++p) {
        for (const kv::PaperOp& op : doc.Pages()[static_cast<std::size_t>(p)].ops) {
            const kv::PaperStyle& style = doc.Style(op.style);
            (void)doc.Font(style.font);
            if (op.kind == kv::PaperOp::TextBox) {
                const qsizetype length = doc.String(op.text).size();
                for (const kv::PaperTextLine& line : doc.Layout(op.layout))
                    if (line.start + static_cast<qsizetype>(line.length) > length) std::abort();
            }
        }
    }
    const QByteArray again = doc.ToBytes();
    kv::PaperDocument back;
    if (!back.FromBytes(again) || back.ToBytes() != again || back.Pages() != doc.Pages()) std::abort();
    return 0;
}
