/*
 * Runs a program with input and output tied to the null device and waits a bounded time; the
 * process object is deleted at once when it fails to start or ends in time, else it deletes itself
 * once it finishes.
 */
#include "platform/ProgramRun.h"

#include <QCoreApplication>
#include <QProcess>

namespace kv {

ProgramRun RunProgramAndWait(const QString& program, const QStringList& arguments, int waitMs) {
    ProgramRun outcome;
    // A blank name returns the defaults: not started, exit code -1, no error text.
    if (program.trimmed().isEmpty()) return outcome;
    // Owned by the application while it may still run; it goes once it has ended.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        outcome.errorOutput = process->errorString();
        delete process;
        return outcome;
    }
    outcome.started = true;
    if (!process->waitForFinished(waitMs)) {
        // Deleting the QProcess now would kill the program, so it goes only when finished.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return outcome;
    }
    outcome.finished = true;
    // A crash reports -1.
    outcome.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    outcome.errorOutput = QString::fromLocal8Bit(process->readAllStandardError().left(4096)).trimmed();
    delete process;
    return outcome;
}

}  // namespace kv
