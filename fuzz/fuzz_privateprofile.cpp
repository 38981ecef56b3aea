#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PrivateProfile.h"

// Any bytes as an INI file: written back unchanged; a key set in any section reads back as set,
// and no other key of the file changes its value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    kv::PrivateProfile profile = kv::PrivateProfile::Parse(bytes);
    if (profile.ToBytes() != bytes) std::abort();

    // The first section and its last key are set to the input's first bytes.
    const QList<QByteArray> sections = profile.SectionNames();
    const QByteArray section = sections.isEmpty() ? QByteArray("Korvalt Remote") : sections.front();
    const QList<QByteArray> keys = profile.KeyNames(section);
    const QByteArray key = keys.isEmpty() ? QByteArray("Report Directory") : keys.back();
    const QByteArray value = bytes.left(40);

    struct Seen {
        QByteArray section, key;
        std::optional<QByteArray> value;
    };
    std::vector<Seen> before;
    for (const QByteArray& s : sections)
        for (const QByteArray& k : profile.KeyNames(s)) before.push_back({s, k, profile.Value(s, k)});

    if (!profile.SetString(section, key, value)) return 0;
    const kv::PrivateProfile reread = kv::PrivateProfile::Parse(profile.ToBytes());
    QByteArray expected = value.trimmed();
    if (expected.size() >= 2 && (expected.front() == '"' || expected.front() == '\'') && expected.back() == expected.front())
        expected = expected.sliced(1, expected.size() - 2);
    if (reread.Value(section, key) != expected || profile.Value(section, key) != expected) std::abort();
    for (const Seen& s : before) {
        if (qstrnicmp(s.section.data(), s.section.size(), section.trimmed().data(), section.trimmed().size()) == 0 &&
            qstrnicmp(s.key.data(), s.key.size(), key.trimmed().data(), key.trimmed().size()) == 0)
            continue;
        if (reread.Value(s.section, s.key) != s.value) std::abort();
    }
    return 0;
}
