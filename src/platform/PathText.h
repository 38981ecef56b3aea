#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct stat;

namespace kv {

// A path as the file system holds it, as the text the programs name it by: its bytes decoded
// where they are UTF-8 text that stands for those very bytes; none where they are not, as no name
// made up by decoding may stand for them (it may be another file's).
std::optional<QString> PathTextOf(const QByteArray& bytes);

// The first of the candidate names (as the file system holds them) that is UTF-8 text and, cleaned
// ("a/./b" is "a/b"), still reaches that very folder; "" when none does.
QString NameReaching(const QList<QByteArray>& candidates, const struct stat& folder);

}  // namespace kv
