// The pool file upgrade wizard.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "core/PathRefusals.h"
#include "core/ui/Icons.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/DataFolders.h"
#include "platform/ProgramFolder.h"
#include "platform/ToolkitPaths.h"
#include "upgrade/ui/frmWizard.h"

int main(int argc, char** argv) {
    kv::UseSystemToolkitOnly();
    QApplication app(argc, argv);
    kv::UseSuiteIconForEveryWindow();
    kv::GuardEveryTextBox();
    QApplication::setOrganizationName("Korvalt");
    QApplication::setApplicationName("kvfileup");
    // Closing the results window ends the program; the wizard hides itself before that.
    QApplication::setQuitOnLastWindowClosed(false);
    kv::QtUserInterface ui;
    kv::upgrade::frmWizard::Options options;
    // The command line after the program's name, as one text, from the bytes it was given; a
    // relative name counts from the current folder's own name.
    const kv::ProgramStart start = kv::StartOf(argc, argv);
    options.commandLine = start.commandLine.name;
    if (!start.commandLine.Ok()) options.refusedCommandLine = kv::UnnamedPathText(start.commandLine);
    options.startFolder = start.currentFolder;
    options.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (options.documentsFolder.isEmpty()) options.documentsFolder = QDir::homePath();
    options.programFolder = kv::UserDataDir();
    kv::upgrade::frmWizard wizard(ui, options);
    wizard.onExit = [] { QApplication::quit(); };
    wizard.show();
    // For the smoke tests only: KV_EXIT_AFTER_START_MS=n prints "kvfileup: " and the wizard's
    // caption and ends the program n ms after the wizard is shown.
    bool exitSoon = false;
    const int ms = qEnvironmentVariableIntValue("KV_EXIT_AFTER_START_MS", &exitSoon);
    if (exitSoon) {
        QTimer::singleShot(ms, &wizard, [&wizard] {
            std::printf("kvfileup: %s\n", qPrintable(wizard.windowTitle()));
            std::fflush(stdout);
            // Not quit(): that closes the wizard, which first asks whether to cancel.
            QApplication::exit(0);
        });
    }
    return QApplication::exec();
}
