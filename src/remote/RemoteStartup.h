#pragma once

#include <QByteArray>
#include <QString>

#include "platform/PathText.h"
#include "remote/RemoteState.h"

namespace kv::remote {

// A folder as the program keeps it: absolute, with one "/" at its end.
QString ProgramFolderPath(const QString& folder);

// The path of the file called `name` in `folder`, matched without regard to case (the exact
// spelling first); empty when there is none. Players' folders come from Windows machines, where
// NETWORK.DAT and network.dat are one file. Whatever has the name is found, a link, folder or
// FIFO too, so that its reader refuses it with a message rather than passing it over.
QString FindFileNoCase(const QString& folder, const QString& name);

// True when a folder exists and this user may create files in it.
bool IsWritableFolder(const QString& folder);

// Makes a folder and each missing folder above it as the desktop's own programs make a user's
// folders: readable by all and written by the user alone, whatever the umask allows (it may take
// rights away, never give write rights to others). True when a folder stands there now.
bool MakeOwnFolder(const QString& folder);

// The player's documents folder (ending with "/"), made when missing; the home folder when it
// cannot be made. Where the program proposes that the player's own files go, and where its
// choosers start: never the current folder, which is the shared folder when the players'
// program is started from there.
QString DocumentsOrHome(const RemoteState& state);

// The folder a player's own files (a saved entry) go to: the pool copy's folder when this user
// may write there, else DocumentsOrHome. Never the program's folder as such: an installed
// program's folder is not the player's.
QString PlayerFilesFolder(const RemoteState& state);

// Where a copy opened from a file (a mailed copy) writes its report folders: the copy's folder
// when it is the player's own and no other user may write there (the pages' folder takes the
// same name for every player), else DocumentsOrHome.
QString MailedCopyReportDirectory(const RemoteState& state);

// What a player is told to do about a folder whose name the program cannot use.
QString UnnamedFolderAdvice();

// The refusal of a command line that names no remote pool copy.
QString RefusedArgumentText();

// Why the program does not look for its pool in its own folder, whose name (its bytes) is not
// UTF-8 text: no file in it can be named.
QString UnnamableFolderText(const QByteArray& folder);

// What the command line asks for. The program's folder is the executable's, or a folder given
// as the only argument; a pool copy is an argument whose last three letters are "kvr" in any
// case (one pair of quotation marks around it is dropped), else network.dat, else tourney.dat
// of the program's folder. An executable's folder that cannot be named (empty, with its bytes in
// unnamableFolder) is not looked in.
struct StartupPlan {
    QString programFolder;
    QString poolPath;      // empty: no pool copy to load
    bool refused = false;  // the argument was refused; show RefusedArgumentText
    // Why no pool is looked for: an argument that cannot be reached (said as the load says it of
    // a folder mid-session) or a folder that cannot be named; "" when there is nothing to say.
    QString unusable;
};
// A command line whose name cannot be used (PathTextOf) is not looked at: unusable says so, naming
// it once with its bytes shown; so is one longer than the system opens (PathTooLongMessage). A relative argument counts from currentFolder, the current
// folder's own name (CurrentFolderName); the text version takes the current folder's.
StartupPlan PlanStartup(const QString& executableFolder, const PathText& commandLine, const QByteArray& unnamableFolder,
                        const QString& currentFolder);
StartupPlan PlanStartup(const QString& executableFolder, const QString& commandLine,
                        const QByteArray& unnamableFolder = {});

}  // namespace kv::remote
