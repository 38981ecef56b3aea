#pragma once

#include <QString>
#include <functional>

#include "core/Interface.h"

namespace kv::remote {

// How the program was installed, from the name of the pool copy it loaded.
inline const QString kModeNetwork = QStringLiteral("N");   // network.dat in a shared folder
inline const QString kModePickDisk = QStringLiteral("P");  // tourney.dat beside the program
inline const QString kModeOther = QStringLiteral("W");     // a mailed .kvr or any pool file opened

// The state of the players' program that its windows and commands share for the whole run.
struct RemoteState {
    // The program's folder, ending with "/": network.dat, tourney.dat, NETWORK.MSG and submitted
    // entries are looked for and written there.
    QString ProgramFolder;
    // The pool copy the program works on; empty when none was found.
    QString PoolPath;
    bool PoolLoaded = false;
    // "N", "P" or "W" after a successful load; empty after a failed one.
    QString RemoteMode;
    // The folder under which reports are written.
    QString ReportDirectory;
    QString AdminMessage;
    QString AdminMessagePresent = QStringLiteral("N");

    // The settings file (KVREMOTE.INI) and the user's documents folder (ending with "/"), the
    // fallback for files that cannot go beside the program.
    QString IniPath;
    QString DocumentsFolder;

    // The maker's texts of the About window: its web site, the years with its name, its address.
    QString MakerWebAddress = QString::fromLatin1(kProductSiteName);
    QString MakerLine = QStringLiteral("Copyright 1998-2002 Korvalt");
    QString MakerAddress1 = QStringLiteral("PO Box 2002");
    QString MakerAddress2 = QStringLiteral("Anytown, USA 00000");
};

}  // namespace kv::remote
