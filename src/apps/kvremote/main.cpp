// The players' program.
#include <QApplication>

#include "core/ui/Icons.h"
#include "core/ui/TextBoxes.h"
#include "platform/Paths.h"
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
    // By the bytes of its name: a folder whose name is not UTF-8 is reached through the link it
    // was started by, or said to be out of reach.
    options.executableFolder = kv::RunningProgramFolder(&options.unnamableFolder);
    kv::remote::RemoteProgram program(ui, options);
    // The platform's command line after the program's name, as one text.
    program.Start(QApplication::arguments().mid(1).join(' '));
    program.InstallTestExit();
    return QApplication::exec();
}
