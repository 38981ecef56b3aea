#include "core/NetworkFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "core/LineEnds.h"
#include "core/SetupRecord.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

QString WithSeparator(const QString& folder) {
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

}  // namespace

QString NetworkFolderAccess::Cause() const {
    if (state != State::Changed) return {};
    QString text = PathFaultText(check);
    // A folder others may write is named with its owner too: whose it is now.
    if (check.fault == PathFault::WritableByOthers) text += " (it belongs to " + UserNameOf(check.owner) + ")";
    // A fault above the folder let someone put another folder in its place: whose that is now.
    const QString end = FolderWithoutSeparator(folder);
    struct stat atEnd {};
    struct stat atFault {};
    if (::lstat(QFile::encodeName(end).constData(), &atEnd) == 0 && atEnd.st_uid != ::geteuid() &&
        !(::lstat(QFile::encodeName(check.where).constData(), &atFault) == 0 && atFault.st_dev == atEnd.st_dev &&
          atFault.st_ino == atEnd.st_ino))
        text += "; " + end + " belongs to " + UserNameOf(atEnd.st_uid) + " now";
    return text + ".";
}

QString NetworkFolderAccess::Refusal() const {
    switch (state) {
        case State::Usable:
            return {};
        case State::NotSet:
        case State::NotFound:
            return "The connection to network path could not be made." + LF + LF + folder + " was not found.";
        case State::Changed:
            break;
    }
    return "The network folder " + folder + " can no longer be used: " + Cause() + LF + LF +
           "Another user could put files of their own there, so nothing is read from it, written to it or deleted "
           "in it until you deploy again (Remote > Deploy via Network).";
}

NetworkFolderAccess CheckNetworkFolderAt(const QString& folder) {
    NetworkFolderAccess access;
    access.folder = WithSeparator(folder.trimmed());
    if (access.folder.isEmpty()) return access;
    access.check = CheckFolderPath(FolderWithoutSeparator(access.folder), FolderTrust::Of(FolderRule::UsersShared));
    if (access.check.Ok())
        access.state = NetworkFolderAccess::State::Usable;
    else if (access.check.fault == PathFault::Missing)
        access.state = NetworkFolderAccess::State::NotFound;
    else
        access.state = NetworkFolderAccess::State::Changed;
    return access;
}

NetworkFolderAccess CheckPoolNetworkFolder(const SetupRecord& setup) {
    return CheckNetworkFolderAt(setup.NetworkFolder.Trimmed());
}

QString ShownNetworkFolder(const SetupRecord& setup) {
    return setup.NetworkFolder.Trimmed();
}

}  // namespace kv
