#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/Templates.h"
#include "setup/TemplateList.h"

// Any bytes as a template file: the look-up ends in one of its outcomes, and a found template
// carries the identifier asked for; the setup window's list is never empty and every entry's
// folder exists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const qint16 id : {qint16(1), qint16(51), qint16(500)}) {
        const kv::TemplateFileResult r = kv::FindTemplate(bytes, id);
        if (r.status == kv::TemplateLookup::Found && r.record.TemplateID != id) std::abort();
        if (r.status == kv::TemplateLookup::ReadFailure && r.errorNumber == 0) std::abort();
    }
    int messages = 0;
    const kv::TemplateList list = kv::ListTemplates(bytes, [&messages](const QString&) { ++messages; });
    if (list.FallBack && (messages == 0 || list.Entries.size() != 1)) std::abort();
    for (const kv::TemplateListEntry& e : list.Entries) {
        if (e.Folder < -1 || e.Folder >= static_cast<int>(list.Folders.size())) std::abort();
    }
    return 0;
}
