// Prints the folder the running program takes for its own, for the test that starts it by its
// path, through links and by a name on PATH: the folder as text on the first line, and on the
// second the folder's bytes in hexadecimal where it has no name the program can use.
#include <cstdio>

#include "platform/ProgramFolder.h"

int main() {
    QByteArray unnamable;
    const QString folder = kv::RunningProgramFolder(&unnamable);
    std::printf("%s\n%s\n", folder.toUtf8().constData(), unnamable.toHex().constData());
    return 0;
}
