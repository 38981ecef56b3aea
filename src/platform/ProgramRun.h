#pragma once

#include <QString>
#include <QStringList>

namespace kv {

// How a program started by RunProgramAndWait went.
struct ProgramRun {
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QString errorOutput;  // what it wrote to standard error, at most a few KB
};

// Starts a program with an argument list (never through a shell) and waits up to waitMs for it
// to end. A program still running then is left to run on (it is not killed) and counts as not
// finished.
ProgramRun RunProgramAndWait(const QString& program, const QStringList& arguments, int waitMs);

}  // namespace kv
