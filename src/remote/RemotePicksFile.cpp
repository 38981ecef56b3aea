/*
 * Writes a finished entry's bytes to disk and tells the player the outcome. SavePicks chooses
 * between two paths by mode. Network mode gives the entry a free pick number in the program folder
 * through NoReplaceFile; every other mode writes the chosen save file through SafeFileWriter's
 * open, write and commit. Each failure shows one message naming the path and returns nothing, and
 * success shows the submitted or saved text and returns the path. PickFileIo carries the fault
 * settings into both writers and takes the numbered name, so a test can replace both.
 */
#include "remote/RemotePicksFile.h"

#include <QFileInfo>

#include "core/FileErrors.h"
#include "core/Interface.h"
#include "core/LineEnds.h"
#include "remote/RemotePool.h"
#include "remote/RemoteState.h"

namespace kv::remote {

namespace {

QString OpenFailed(const QString& path, const QString& tail) {
    return "Error trying to open " + path + "." + tail;
}
QString WriteFailed(const QString& path, const QString& tail) {
    return "Error trying to write data to " + path + "." + tail;
}
QString CloseFailed(const QString& path, const QString& tail) {
    return "Error trying to close " + path + "." + tail;
}

// Shown whenever no free pick number is left.
QString LimitText() {
    return "Then number of pick sheets on the network has exceed the 10,000 limit.  Please contact your pool "
           "administrator." +
           LF + LF +
           "Every number is taken by a file or other name in the network folder.  No entry can be submitted until "
           "the pool administrator clears the folder of the entries that are no longer needed.";
}

std::optional<QString> SubmitNumbered(Interface& iface, const SavePicksRequest& request, PickFileIo& io) {
    const QString folder = request.programFolder.trimmed();
    // An entry goes only into a folder nobody but the organiser, root or the player controls.
    if (!PoolFolderUsable(iface, folder)) return std::nullopt;
    // A folder that is missing, is no directory or cannot be listed is reported as access denied.
    // PoolFolderUsable lets a missing folder through to here.
    const std::optional<std::vector<FolderEntry>> entries =
        QFileInfo(folder).isDir() ? ListFolderEntries(folder) : std::nullopt;
    if (!entries) {
        iface.ShowError("Error trying to determine next filename." + FileErrorTail(FileFailure::AccessDenied));
        return std::nullopt;
    }
    // The folder is listed once; a name another player takes meanwhile shows when naming. Every
    // name counts, whatever stands there: the organiser's entry list shows each of them.
    QStringList names;
    for (const FolderEntry& entry : *entries) names << entry.name;
    const std::bitset<kPickNumberLimit> taken = TakenPickNumbers(names);
    // NextFreePickNumber returns 0 when every number is taken.
    int number = NextFreePickNumber(taken);
    if (number == 0) {
        iface.ShowMessage(LimitText());
        return std::nullopt;
    }
    QString path = folder + PickFileName(number);

    // The bytes go into a file in the folder before the numbered name is known. The name is given
    // only in the loop below.
    NoReplaceFile file(folder, io.fault);
    if (!file.Write(request.bytes)) {
        const QString tail = FileErrorTail(file);
        // Open and permission errors are reported as failing to open; every other error is
        // reported as failing to write.
        const bool opening = file.Error() == QFileDevice::OpenError || file.Error() == QFileDevice::PermissionsError;
        iface.ShowError(opening ? OpenFailed(path, tail) : WriteFailed(path, tail));
        return std::nullopt;
    }
    // taken is never refreshed. A number claimed since the listing is found only when Name reports
    // it, and then the search goes on from the next number.
    for (;;) {
        const NameResult named = io.Name(file, path);
        if (named == NameResult::Named) return path;
        if (named == NameResult::Failed) {
            iface.ShowError(WriteFailed(path, FileErrorTail(file)));
            return std::nullopt;
        }
        // Another player took this number since the folder was listed: the next free one.
        number = NextFreePickNumber(taken, number + 1);
        if (number == 0) {
            iface.ShowMessage(LimitText());
            return std::nullopt;
        }
        path = folder + PickFileName(number);
    }
}

std::optional<QString> SaveChosen(Interface& iface, const SavePicksRequest& request, PickFileIo& io) {
    const QString path = request.saveFile.trimmed();
    // Each of the three steps has its own message: open gives "open", write gives "write", and
    // commit gives "close".
    SafeFileWriter file(path, io.fault);
    if (!file.Open()) {
        iface.ShowError(OpenFailed(path, FileErrorTail(file)));
        return std::nullopt;
    }
    if (!file.Write(request.bytes)) {
        iface.ShowError(WriteFailed(path, FileErrorTail(file)));
        return std::nullopt;
    }
    if (!file.Commit()) {
        iface.ShowError(CloseFailed(path, FileErrorTail(file)));
        return std::nullopt;
    }
    return path;
}

}  // namespace

// The default defers to NoReplaceFile. A test overrides it to play another player taking the
// number first.
NameResult PickFileIo::Name(NoReplaceFile& file, const QString& path) {
    return file.Name(path);
}

std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request, PickFileIo& io) {
    const std::optional<QString> path =
        request.mode == kModeNetwork ? SubmitNumbered(iface, request, io) : SaveChosen(iface, request, io);
    // The network message names no path, because the player has no use for the numbered file's
    // name. The saved text names the file to send.
    if (path) iface.ShowMessage(request.mode == kModeNetwork ? SubmittedText() : SavedText(*path));
    return path;
}

std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request) {
    PickFileIo io;
    return SavePicks(iface, request, io);
}

QString SubmittedText() { return "Your entry has been submitted." + LF + LF + "Your pick sheet will now be displayed."; }

QString SavedText(const QString& path) {
    return "Your pick sheet has been saved as: " + LF + LF + path + LF + LF +
           "DON'T FORGET TO SEND THIS FILE TO YOUR POOL ADMINISTRATOR!" + LF + LF +
           "Your pick sheet will now be displayed.  Your pick sheet is a visual copy of your picks that you can view.";
}

}  // namespace kv::remote
