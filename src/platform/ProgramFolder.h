#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kv {

// The folder of the running program, as a name its files can be reached by. The folder is the one
// that holds the program's file, known by its device and inode, never by a name: its own name
// when that is UTF-8 text, else a name it was started through (the folder of the path it was
// started by, of the current folder as the shell reached it, or of PATH's entry) that is UTF-8
// text and reaches that very folder. A folder that merely holds a link to the program file is
// another folder, and a name decoding made up may be another user's. "" when there is none;
// unnamable (when given) then holds the folder's bytes.
QString RunningProgramFolder(QByteArray* unnamable = nullptr);

// The file of the program running: where it lies (the folder's name as the file system holds it)
// and what it is.
struct ProgramFile {
    QByteArray path;
    struct stat st;
};
std::optional<ProgramFile> RunningProgramFile();

// The owner of the program running, when its file lies in the folder given (the players' program
// started from the copy deployed in the pool's folder); none otherwise.
std::optional<uint> OwnerOfProgramIn(const struct stat& folder);

}  // namespace kv
