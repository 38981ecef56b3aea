#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/RemotePicksFile.h"
#include "platform/NoReplaceFile.h"

class QFileDevice;
class QSaveFile;

namespace kv {
class Interface;
}  // namespace kv

namespace kv::remote {

// The file operations of a save, so that a test can make one fail. The defaults do the work.
class PickFileIo {
public:
    virtual ~PickFileIo() = default;
    virtual bool Write(QFileDevice& file, QByteArrayView bytes);
    // Makes a written file final: QSaveFile's rename, or a plain file's flush to the disk.
    virtual bool Commit(QSaveFile& file);
    virtual bool Finish(QFileDevice& file);
    virtual LinkResult Link(const QString& existing, const QString& newName, QString* error);
};

struct SavePicksRequest {
    QString mode;           // "N" submits a numbered entry into programFolder; else saveFile
    QString programFolder;  // ends with "/"
    QString saveFile;       // the save-file box's text (modes other than "N")
    QByteArray bytes;       // the whole file (RemotePicksFileBytes)
};

// Writes the entry. In network mode the entry gets the first free number: it is written whole
// to a temporary file first and only then takes its numbered name, which never replaces a file,
// so players saving at the same moment get numbers of their own and the pool manager never
// finds half an entry. In the other modes the chosen file is replaced atomically by exactly 700
// bytes. Every failure shows its message and leaves no file behind; the success message is
// shown too. Returns the path written.
std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request, PickFileIo& io);
std::optional<QString> SavePicks(Interface& iface, const SavePicksRequest& request);

// The success messages.
QString SubmittedText();
QString SavedText(const QString& path);

}  // namespace kv::remote
