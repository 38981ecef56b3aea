/*
 * Turns a tournament name into a single folder name and joins it under the program folder, adding
 * a slash only when that folder does not already end in one.
 */
#include "core/FolderNames.h"

namespace kv {

QString SafeFolderName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool unsafe = c == '/' || c == '\\' || c.category() == QChar::Other_Control;
        const QChar kept = unsafe ? QChar('_') : c;
        // A run of dots is one dot: ".." never appears.
        if (kept == '.' && out.endsWith('.')) continue;
        out += kept;
    }
    out = out.trimmed();
    while (out.startsWith('.') || out.startsWith(' ')) out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Tournament") : out;
}

QString TournamentReportFolder(const QString& programFolder, const QString& tournamentName) {
    const QString folder = programFolder.trimmed();
    const QString name = SafeFolderName(tournamentName);
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

}  // namespace kv
