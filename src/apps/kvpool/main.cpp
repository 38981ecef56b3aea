// The pool manager.
#include <QApplication>

#include "core/ui/Icons.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/ToolkitPaths.h"
#include "shell/ui/Program.h"

int main(int argc, char** argv) {
    kv::UseSystemToolkitOnly();
    QApplication app(argc, argv);
    kv::UseSuiteIconForEveryWindow();
    kv::GuardEveryTextBox();
    QApplication::setOrganizationName("Korvalt");
    QApplication::setApplicationName("kvpool");
    kv::QtUserInterface ui;
    kv::Program program(ui, {});
    program.InstallWindows(ui);
    program.InstallTestExit();
    // The command line after the program's name, as one text, from the bytes it was given.
    if (!program.Main(kv::StartOf(argc, argv))) return 1;
    return QApplication::exec();
}
