#include "remote/RemotePicksFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <unistd.h>

#include "core/FileErrors.h"
#include "core/Interface.h"
#include "remote/RemoteState.h"

namespace kv::remote {

namespace {

const QString LF = QStringLiteral("\n");

QString OpenFailed(const QString& path, const QFileDevice& file) {
    return "Error trying to open " + path + "." + FileErrorTail(file);
}
QString WriteFailed(const QString& path, const QString& tail) { return "Error trying to write data to " + path + "." + tail; }
QString CloseFailed(const QString& path, const QString& tail) { return "Error trying to close " + path + "." + tail; }

QString LimitText() {
    return QStringLiteral(
        "Then number of pick sheets on the network has exceed the 10,000 limit.  Please contact your pool "
        "administrator.");
}

// A file of the network folder that no reader of PICK*.KVP files takes for an entry.
std::optional<QString> CreateTemporaryFile(const QString& folder, QFile& file) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name =
            folder + ".kvremote-" + QString::number(QRandomGenerator::global()->generate64(), 16) + ".tmp";
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
        if (!QFileInfo::exists(name)) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> SubmitNumbered(Interface& iface, const SavePicksRequest& request, PickFileIo& io) {
    const QString folder = request.programFolder.trimmed();
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir() || !QFileInfo(folder).isReadable()) {
        iface.ShowError("Error trying to determine next filename." + ErrorTail(kErrPathAccess, "Path/File access error"));
        return std::nullopt;
    }
    // The folder is listed once; a name another player takes meanwhile shows when linking.
    const std::bitset<kPickNumberLimit> taken = TakenPickNumbers(dir.entryList(QDir::Files | QDir::Hidden | QDir::System));
    int number = NextFreePickNumber(taken);
    if (number == 0) {
        iface.ShowMessage(LimitText());
        return std::nullopt;
    }
    QString path = folder + PickFileName(number);

    QFile temporary;
    const std::optional<QString> temporaryPath = CreateTemporaryFile(folder, temporary);
    if (!temporaryPath) {
        iface.ShowError(OpenFailed(path, temporary));
        return std::nullopt;
    }
    const auto dropTemporary = [&] {
        temporary.close();
        QFile::remove(*temporaryPath);
    };
    if (!io.Write(temporary, request.bytes)) {
        iface.ShowError(WriteFailed(path, FileErrorTail(temporary)));
        dropTemporary();
        return std::nullopt;
    }
    if (!io.Finish(temporary)) {
        iface.ShowError(CloseFailed(path, FileErrorTail(temporary)));
        dropTemporary();
        return std::nullopt;
    }
    temporary.close();

    bool linking = true;
    while (true) {
        if (linking) {
            QString error;
            const LinkResult link = io.Link(*temporaryPath, path, &error);
            if (link == LinkResult::Linked) break;
            if (link == LinkResult::Failed) {
                iface.ShowError(WriteFailed(path, ErrorTail(kErrPathAccess, error)));
                dropTemporary();
                return std::nullopt;
            }
            linking = link != LinkResult::Unsupported;
        }
        if (!linking) {
            // Without second names, the entry is created under its number, never over a file.
            QFile target(path);
            if (target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                if (!io.Write(target, request.bytes)) {
                    iface.ShowError(WriteFailed(path, FileErrorTail(target)));
                    target.close();
                    target.remove();
                    dropTemporary();
                    return std::nullopt;
                }
                if (!io.Finish(target)) {
                    iface.ShowError(CloseFailed(path, FileErrorTail(target)));
                    target.close();
                    target.remove();
                    dropTemporary();
                    return std::nullopt;
                }
                break;
            }
            if (!QFileInfo::exists(path)) {
                iface.ShowError(OpenFailed(path, target));
                dropTemporary();
                return std::nullopt;
            }
        }
        // Another player took this number since the folder was listed: the next free one.
        number = NextFreePickNumber(taken, number + 1);
        if (number == 0) {
            iface.ShowMessage(LimitText());
            dropTemporary();
            return std::nullopt;
        }
        path = folder + PickFileName(number);
    }
    QFile::remove(*temporaryPath);
    return path;
}

std::optional<QString> SaveChosen(Interface& iface, const SavePicksRequest& request, PickFileIo& io) {
    const QString path = request.saveFile.trimmed();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        iface.ShowError(OpenFailed(path, file));
        return std::nullopt;
    }
    if (!io.Write(file, request.bytes)) {
        iface.ShowError(WriteFailed(path, FileErrorTail(file)));
        file.cancelWriting();
        return std::nullopt;
    }
    if (!io.Commit(file)) {
        iface.ShowError(CloseFailed(path, FileErrorTail(file)));
        file.cancelWriting();
        return std::nullopt;
    }
    return path;
}

}  // namespace

bool PickFileIo::Write(QFileDevice& file, QByteArrayView bytes) {
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

bool PickFileIo::Commit(QSaveFile& file) { return file.commit(); }

bool PickFileIo::Finish(QFileDevice& file) {
    // The entry is on the disk before any reader can find it under its number.
    return file.flush() && ::fsync(file.handle()) == 0;
}

LinkResult PickFileIo::Link(const QString& existing, const QString& newName, QString* error) {
    return LinkWithoutReplacing(existing, newName, error);
}

std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request, PickFileIo& io) {
    const std::optional<QString> path =
        request.mode == kModeNetwork ? SubmitNumbered(iface, request, io) : SaveChosen(iface, request, io);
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
