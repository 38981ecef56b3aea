#pragma once

#include <QString>

namespace kv {

// How giving a finished file a second name ended.
enum class LinkResult {
    Linked,       // the new name now names the file
    Exists,       // something already has the new name; nothing changed
    Unsupported,  // the file system keeps no second names (the caller creates the file itself)
    Failed,       // any other failure; error says why
};

// Gives the file `existing` the name `newName` as well, never replacing a file of that name:
// two programs that do so at the same moment cannot both get one name.
LinkResult LinkWithoutReplacing(const QString& existing, const QString& newName, QString* error = nullptr);

}  // namespace kv
