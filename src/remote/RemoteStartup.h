#pragma once

#include <QString>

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

// The folder a player's own files (a saved entry, the reports of a mailed copy) go to: the pool
// copy's folder when this user may write there, else the documents folder, made when missing.
// Never the program's folder as such: an installed program's folder is not the player's.
QString PlayerFilesFolder(const RemoteState& state);

// The refusal of a command line that names no remote pool copy.
QString RefusedArgumentText();

// What the command line asks for. The program's folder is the executable's, or a folder given
// as the only argument; a pool copy is an argument whose last three letters are "kvr" in any
// case (one pair of quotation marks around it is dropped), else network.dat, else tourney.dat
// of the program's folder.
struct StartupPlan {
    QString programFolder;
    QString poolPath;      // empty: no pool copy to load
    bool refused = false;  // the argument was refused; show RefusedArgumentText
};
StartupPlan PlanStartup(const QString& executableFolder, const QString& commandLine);

}  // namespace kv::remote
