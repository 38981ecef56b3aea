#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace kv {

// What the pool-file commands keep between calls, beside the pool itself.
struct PoolFileState {
    // The pool file named on the command line, or empty.
    QString CommandLineFile;
    // Result of opening the start-up file: "N" opened or none asked for, "Y" not found, "X" not a
    // valid file name; StartFileName keeps the name that failed.
    QString StartFileStatus = QStringLiteral("N");
    QString StartFileName;
    // Players added since the last save.
    int PlayersAddedSinceSave = 0;
    // The Save As chooser was cancelled or failed; the pending command stops.
    bool SaveCancelled = false;
    // Working copies of RoundPoints that the tournament settings windows edit.
    std::array<int16_t, 6> RoundPointsEdit{};
    // The recent-files list of the File menu, most recent first ("" = no entry). The shell shows
    // it and keeps it in the preferences RecentFile1 to RecentFile4.
    std::array<QString, 4> RecentFiles;
    // True while a Repick pool is being made (the mini-pool save carries the players' points).
    bool IsRepickPool = false;
    // The template file to read; empty means the shipped TEMPLATE.DAT.
    QString TemplateFile;
};

}  // namespace kv
