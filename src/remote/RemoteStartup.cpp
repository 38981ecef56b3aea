/*
 * Turns the players' program's command line and executable folder into a StartupPlan: the folder
 * it works in, the pool copy to load, or why none is looked for. It also holds the folder helpers
 * that plan and the rest of the program share. ProgramFolderPath gives every folder one spelling,
 * FindFileNoCase finds pool files whatever their case, and IsWritableFolder and MakeOwnFolder test
 * and make folders. DocumentsOrHome, PlayerFilesFolder and MailedCopyReportDirectory build on them
 * to choose where a player's own files and reports go.
 */
#include "remote/RemoteStartup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "core/Interface.h"
#include "core/PathRefusals.h"
#include "platform/FolderTrust.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"
#include "platform/ProgramFolder.h"
#include "remote/RemotePool.h"

namespace kv::remote {

// Trimmed first, so stray spaces from a command line or settings file still name the folder.
// cleanPath drops a trailing "/", so one is added back: "/pool/x/" becomes "/pool/x" and then
// "/pool/x/". Root stays "/", since it already ends with one.
QString ProgramFolderPath(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder.trimmed()).absolutePath());
    if (!path.endsWith('/')) path += '/';
    return path;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    // The exact spelling wins when several spellings exist. isSymLink catches a dangling link, for
    // which exists() is false, so the caller still gets its path and refuses it.
    if (exact.exists() || exact.isSymLink()) return dir.filePath(name);
    // Hidden and system entries are listed too; the first case-insensitive match in the listing's
    // order is taken.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

bool IsWritableFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    // Write lets the user create entries and execute lets them reach them; a non-folder fails
    // before access is asked.
    return QFileInfo(folder).isDir() && ::access(path.constData(), W_OK | X_OK) == 0;
}

bool MakeOwnFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).absolutePath();
    // Parents are made first, by recursion; the parent == path test stops the recursion at the
    // root.
    if (parent != path && !MakeOwnFolder(parent)) return false;
    // Never more than rwxr-xr-x, whatever the umask allows (002 would let the group write); a
    // stricter umask still takes rights away.
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0 && errno != EEXIST) return false;
    // EEXIST passes because the entry may appear between the isDir test and mkdir. This final
    // isDir then refuses a file standing under that name.
    return QFileInfo(path).isDir();
}

QString DocumentsOrHome(const RemoteState& state) {
    // A blank setting, or a documents folder that cannot be made, falls back to the home folder.
    if (!state.DocumentsFolder.trimmed().isEmpty() && MakeOwnFolder(state.DocumentsFolder))
        return ProgramFolderPath(state.DocumentsFolder);
    return ProgramFolderPath(QDir::homePath());
}

namespace {

// The pool copy's folder, or "" without a copy.
QString CopyFolder(const RemoteState& state) {
    if (state.PoolPath.trimmed().isEmpty()) return {};
    return ProgramFolderPath(QFileInfo(state.PoolPath.trimmed()).absolutePath());
}

}  // namespace

QString PlayerFilesFolder(const RemoteState& state) {
    const QString copyFolder = CopyFolder(state);
    if (!copyFolder.isEmpty() && IsWritableFolder(copyFolder)) return copyFolder;
    return DocumentsOrHome(state);
}

QString MailedCopyReportDirectory(const RemoteState& state) {
    const QString copyFolder = CopyFolder(state);
    // Unlike PlayerFilesFolder, being writable is not enough: the folder must also pass the
    // users-private trust check.
    if (!copyFolder.isEmpty() && IsWritableFolder(copyFolder) &&
        CheckFolderPath(copyFolder, FolderTrust::Of(FolderRule::UsersPrivate)).Ok())
        return copyFolder;
    return DocumentsOrHome(state);
}

QString RefusedArgumentText() {
    const QString name = QString::fromLatin1(kProgramNameRemote);
    return name + " can only be passed in a remote file with a ." + "kvr" +
           " extension provided by the pool administrator." + "\n\n" +
           "Please see your pool administrator for more information.";
}

QString UnnamedFolderAdvice() {
    return "Please start " + QString::fromLatin1(kProgramNameRemote) +
           " through a link to that folder whose name is UTF-8 text, or tell the pool's organiser.";
}

QString UnnamableFolderText(const QByteArray& folder) {
    const QString name = QString::fromLatin1(kProgramNameRemote);
    return name + " cannot look for its pool in " + ShownName(folder) +
           ": the name of that folder is not UTF-8 text, so the program cannot open files in it." + "\n\n" +
           "Please start " + name +
           " through a link to that folder whose name is UTF-8 text, or tell the pool's "
           "organiser.";
}

StartupPlan PlanStartup(const QString& executableFolder, const QString& commandLine,
                        const QByteArray& unnamableFolder) {
    return PlanStartup(executableFolder, PathTextOf(commandLine), unnamableFolder, CurrentFolderName());
}

StartupPlan PlanStartup(const QString& executableFolder, const PathText& commandLine, const QByteArray& unnamableFolder,
                        const QString& currentFolder) {
    StartupPlan plan;
    // Set before any early return, so every plan carries a program folder.
    plan.programFolder = ProgramFolderPath(executableFolder);
    if (!commandLine.Ok()) {
        // Named once, as its bytes are: the folder or copy decoding would name may be another's.
        struct stat st {};
        // The name cannot be decoded, so stat is given its raw bytes; a folder gets the folder
        // wording and its advice.
        const bool folder = ::stat(commandLine.bytes.trimmed().constData(), &st) == 0 && S_ISDIR(st.st_mode);
        plan.unusable = folder ? UnnamedPathText(commandLine, QStringLiteral("folder"), UnnamedFolderAdvice())
                               : UnnamedPathText(commandLine);
        return plan;
    }
    QString argument = commandLine.name.trimmed();
    // At least two characters, so a lone quotation mark is kept as it is rather than cut.
    if (argument.size() >= 2 && argument.startsWith('"') && argument.endsWith('"'))
        argument = argument.mid(1, argument.size() - 2);
    // A relative name counts from the current folder's own name: Qt's is decoded text.
    if (!argument.isEmpty() && QDir::isRelativePath(argument) && !currentFolder.isEmpty())
        argument = QDir(currentFolder).filePath(argument);
    // A path longer than the system opens is said to be so, never looked for as missing.
    if (argument.size() > kLongestPathChars) {
        // The last argument is true when the name does not end in "kvr".
        plan.unusable = PathTooLongMessage(argument, kLongestPathChars, argument.right(3).toUpper() != "KVR");
        return plan;
    }

    if (!argument.isEmpty()) {
        const QFileInfo info(argument);
        if (info.isDir()) {
            // A folder replaces the executable's folder, then falls through to the network.dat and
            // tourney.dat lookup below.
            plan.programFolder = ProgramFolderPath(info.absoluteFilePath());
        } else if (argument.right(3).toUpper() == "KVR") {
            plan.poolPath = info.absoluteFilePath();
            return plan;
        } else {
            // A folder out of reach is no wrong argument: it is said as the load says it.
            const PathCheck check = CheckPoolFolder(info.absoluteFilePath());
            // A missing path whose folder fails for another reason than being missing gets the
            // load's own refusal. Anything else, such as an existing "notes.txt", is refused with
            // RefusedArgumentText.
            if (!info.exists() && !check.Ok() && check.fault != PathFault::Missing)
                plan.unusable = PoolFolderRefusal(info.absoluteFilePath(), check);
            else
                plan.refused = true;
            return plan;
        }
    } else if (executableFolder.isEmpty() && !unnamableFolder.isEmpty()) {
        plan.unusable = UnnamableFolderText(unnamableFolder);
        return plan;
    }
    // network.dat is tried first, so a folder holding both files loads network.dat.
    plan.poolPath = FindFileNoCase(plan.programFolder, "network.dat");
    if (plan.poolPath.isEmpty()) plan.poolPath = FindFileNoCase(plan.programFolder, "tourney.dat");
    return plan;
}

}  // namespace kv::remote
