#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "platform/PathText.h"

namespace kv {

// The folder of the running program, as a name its files can be reached by. The folder is the one
// that holds the program's file, known by its device and inode, never by a name: its own name
// when that is UTF-8 text, else a name it was started through (the folder of the path it was
// started by, of the current folder as the shell reached it, or of PATH's entry) that is UTF-8
// text and reaches that very folder. A folder that merely holds a link to the program file is
// another folder, and a name decoding made up may be another user's. "" when there is none;
// unnamable (when given) then holds the folder's bytes.
QString RunningProgramFolder(QByteArray* unnamable = nullptr);

// The current folder as the system holds its name: bytes, whatever their encoding; "" when it
// cannot be read.
QByteArray CurrentFolderBytes();
// The current folder as a name its files can be reached by, for the names the user gives relative
// to it: its own name when that is UTF-8 text, else the name the shell reached it through (PWD)
// when that is UTF-8 text and reaches that very folder (a link to it). "" when there is none
// (Qt's own name for it would be made up by decoding); unnamable (when given) then holds its bytes.
QString CurrentFolderName(QByteArray* unnamable = nullptr);

// How the program was started: its command line as the system gave it (CommandLineOf) and the
// current folder it counts a relative name from (CurrentFolderName). Where that folder has no name,
// a relative command line is refused as the whole path it names (the folder's bytes joined with
// it), so that the refusal says which folder and the name is never made absolute by Qt, whose name
// for the folder is decoded text.
struct ProgramStart {
    PathText commandLine;
    QString currentFolder;
};
ProgramStart StartOf(int argc, char** argv);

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
