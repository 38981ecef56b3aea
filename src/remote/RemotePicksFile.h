#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/RemotePicksFile.h"
#include "platform/SafeFile.h"

namespace kv {
class Interface;
}  // namespace kv

namespace kv::remote {

// What a test changes of a save: the writes fail as a full disk would, or another player or
// another file system is played while the entry takes its number. The defaults do the work.
class PickFileIo {
public:
    virtual ~PickFileIo() = default;
    SafeFileWriter::Fault fault;
    virtual NameResult Name(NoReplaceFile& file, const QString& path);
};

struct SavePicksRequest {
    QString mode;           // "N" submits a numbered entry into programFolder; else saveFile
    QString programFolder;  // ends with "/"
    QString saveFile;       // the save-file box's text (modes other than "N")
    QByteArray bytes;       // the whole file (RemotePicksFileBytes)
};

// Writes the entry. In network mode the folder is checked first (PoolFolderUsable) and gets
// nothing when it fails; the entry gets the first free number: it is written whole
// to a temporary file first and only then takes its numbered name, which never replaces a file,
// so players saving at the same moment get numbers of their own and the pool manager never
// finds half an entry. In the other modes the chosen file is replaced by exactly 700 bytes
// through the safe writer: a full disk leaves the file that was there whole. Every failure shows
// its message and leaves no file behind; the success message is shown only after the entry is on
// the disk. Returns the path written.
std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request, PickFileIo& io);
std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request);

// The success messages.
QString SubmittedText();
QString SavedText(const QString& path);

}  // namespace kv::remote
