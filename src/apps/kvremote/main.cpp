// The players' program.
#include <QApplication>

#include "core/ui/Icons.h"
#include "core/ui/TextBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/ToolkitPaths.h"
#include "remote/ui/RemoteProgram.h"
#include "remote/ui/RemoteUserInterface.h"

int main(int argc, char** argv) {
    kv::UseSystemToolkitOnly();
    QApplication app(argc, argv);
    kv::UseSuiteIconForEveryWindow();
    kv::GuardEveryTextBox();
    QApplication::setOrganizationName("Korvalt");
    QApplication::setApplicationName("kvremote");
    kv::remote::RemoteUserInterface ui;
    kv::remote::RemoteProgram::Options options;
    // The folder that holds the program's file, by what it is: one whose name is not UTF-8 is
    // reached through a name it was started by that reaches that very folder, or said to be out of
    // reach.
    options.executableFolder = kv::RunningProgramFolder(&options.unnamableFolder);
    kv::remote::RemoteProgram program(ui, options);
    // The command line after the program's name, as one text, from the bytes it was given.
    program.StartFrom(kv::StartOf(argc, argv));
    program.InstallTestExit();
    return QApplication::exec();
}
