#pragma once

#include <QByteArrayView>
#include <QString>

#include "core/SetupRecord.h"

namespace kv::upgrade {

// The current setup record made from the settings section of a pool file of inputVersion (2 to
// 7). section holds the file's bytes from byte 1, at least as many as the version's layout
// takes (the caller zero-fills what the file does not hold). The chain runs one step per later
// version; a version-7 section comes back byte for byte. programFolder is where the report and
// web folders that versions 2 to 4 lacked are put.
SetupRecord ConvertSetupRecord(QByteArrayView section, int inputVersion, const QString& programFolder);

}  // namespace kv::upgrade
