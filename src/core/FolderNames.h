#pragma once

#include <QString>

namespace kv {

// A tournament name made into one folder name: separators ("/", "\") and control characters
// become "_", runs of dots become one dot, leading dots and the blanks around the name go.
// A name with nothing left gives "Tournament". The result never leaves the folder it is joined to.
QString SafeFolderName(const QString& name);

// The report folder of a pool: the tournament's safe folder name under programFolder.
QString TournamentReportFolder(const QString& programFolder, const QString& tournamentName);

}  // namespace kv
