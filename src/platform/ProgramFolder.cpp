#include "platform/ProgramFolder.h"

#include <limits.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include "platform/PathNames.h"
#include "platform/PathText.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// The program's name as it was started (argv[0], as the kernel keeps it).
QByteArray StartedAs() {
    const FileRead read = ReadRegularFile(QStringLiteral("/proc/self/cmdline"), PATH_MAX + 1, Excess::Cut);
    if (!read.Ok()) return {};
    return read.bytes.left(read.bytes.indexOf('\0'));
}

// The current folder as the shell reached it (PWD, links kept) when that is still this folder.
QByteArray CurrentFolderAsReached() {
    const QByteArray pwd = qgetenv("PWD");
    struct stat here {};
    if (pwd.startsWith('/') && ::stat(".", &here) == 0 && SameFileOrFolder(pwd, here)) return pwd;
    return CurrentFolderBytes();
}

}  // namespace

QByteArray CurrentFolderBytes() {
    QByteArray cwd(PATH_MAX, '\0');
    if (!::getcwd(cwd.data(), cwd.size())) return {};
    return QByteArray(cwd.constData());
}

QString CurrentFolderName(QByteArray* unnamable) {
    if (unnamable) unnamable->clear();
    const QByteArray real = CurrentFolderBytes();
    struct stat here {};
    if (::stat(".", &here) == 0)
        if (const QString name = NameReaching({real, qgetenv("PWD")}, here); !name.isEmpty()) return name;
    if (unnamable) *unnamable = real;
    return {};
}

ProgramStart StartOf(int argc, char** argv) {
    ProgramStart start{CommandLineOf(argc, argv), {}};
    QByteArray here;
    start.currentFolder = CurrentFolderName(&here);
    if (!start.currentFolder.isEmpty() || here.isEmpty() || !start.commandLine.Ok()) return start;
    QByteArray line = QFile::encodeName(start.commandLine.name).trimmed();
    if (line.startsWith('"')) line.remove(0, 1);
    if (!line.isEmpty() && !line.startsWith('/')) start.commandLine = PathTextOf(here + '/' + line);
    return start;
}

std::optional<ProgramFile> RunningProgramFile() {
    ProgramFile program{QByteArray(PATH_MAX, '\0'), {}};
    const ssize_t size = ::readlink("/proc/self/exe", program.path.data(), program.path.size());
    if (::stat("/proc/self/exe", &program.st) != 0 || size <= 0 || size >= program.path.size()) return std::nullopt;
    program.path.truncate(size);
    return program;
}

// The owner of the program running, when its file lies in the folder given (the players' program
// started from the copy deployed in the pool's folder); none otherwise.
std::optional<uint> OwnerOfProgramIn(const struct stat& folder) {
    const std::optional<ProgramFile> program = RunningProgramFile();
    if (!program || !SameFileOrFolder(ParentFolderOf(program->path), folder)) return std::nullopt;
    return program->st.st_uid;
}

QString RunningProgramFolder(QByteArray* unnamable) {
    if (unnamable) unnamable->clear();
    const std::optional<ProgramFile> program = RunningProgramFile();
    if (!program) return PathTextOf(QCoreApplication::applicationDirPath()).name;
    // The folder that holds the program's file, known by what it is.
    const QByteArray folder = ParentFolderOf(program->path);
    struct stat held {};
    const bool known = ::stat(folder.constData(), &held) == 0;
    // Its own name, then the names it was started through: the folder of the path it was started
    // by, or of the name PATH found. Each counts only where it is text and reaches that very
    // folder: a folder holding a link to the program file is another folder.
    QList<QByteArray> candidates{folder};
    const QByteArray started = StartedAs();
    if (started.startsWith('/')) {
        candidates << ParentFolderOf(started);
    } else if (started.contains('/')) {
        candidates << ParentFolderOf(CurrentFolderAsReached() + "/" + started);
    } else if (!started.isEmpty()) {
        for (const QByteArray& entry : qgetenv("PATH").split(':'))
            if (entry.startsWith('/')) candidates << entry;
    }
    if (known)
        if (const QString name = NameReaching(candidates, held); !name.isEmpty()) return name;
    if (unnamable) *unnamable = folder;
    return {};
}

}  // namespace kv
