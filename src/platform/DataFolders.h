#pragma once

#include <QString>

namespace kv {

// The folder of the data shipped with the programs (templates, tips, history, help, sounds),
// ending with a separator. KV_DATA_DIR overrides it; otherwise the first of share/kvpool beside
// the installed program, the source tree's data folder for a build that was not installed, and
// the installation's share/kvpool (for a copy of a program elsewhere) that holds the data and
// passes IsTrustedDataFolder; failing all, a folder that does not exist.
QString ShippedDataDir();

// Whether a folder of shipped data may be used: it and every folder above it belong to the
// superuser, the user running the program or the owner of the program's file (whose code the
// user runs already), and no other user may write them, but for a folder above it with the
// sticky bit; a link on the way counts only when one of them made it (CheckFolderPath, rule
// Private). A program copied into a folder players write so never takes data that a player put
// beside it.
bool IsTrustedDataFolder(const QString& folder);

// The per-user folder the programs write their own files to, ending with a separator. It is
// created when missing. Tests point it elsewhere through XDG_DATA_HOME or KV_USER_DATA_DIR.
QString UserDataDir();

// The user's documents folder (the desktop's own, else "Documents" in the home folder), without a
// trailing separator. It is not created here.
QString UserDocumentsDir();

// A file the program may have edited: the user's copy when there is one, else the shipped one.
QString UserOrShippedFile(const QString& relativePath);

// Copies the shipped file into the user data folder unless a copy is already there; returns
// the user copy's path, or "" when neither could be had.
QString SeedUserFile(const QString& relativePath);

// True when path (a file or folder, existing or not) lies in the shipped data folder, links
// followed. That folder is the program's own and is never written to.
bool IsInShippedDataDir(const QString& path);

}  // namespace kv
