// The pool file upgrade wizard.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "core/ui/QtUserInterface.h"
#include "platform/Paths.h"
#include "upgrade/ui/frmWizard.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Korvalt");
    QApplication::setApplicationName("kvfileup");
    // Closing the results window ends the program; the wizard hides itself before that.
    QApplication::setQuitOnLastWindowClosed(false);
    kv::QtUserInterface ui;
    kv::upgrade::frmWizard::Options options;
    // The platform's command line after the program's name, as one text.
    options.commandLine = QApplication::arguments().mid(1).join(' ');
    options.startFolder = QDir::currentPath();
    options.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (options.documentsFolder.isEmpty()) options.documentsFolder = QDir::homePath();
    options.programFolder = kv::UserDataDir();
    kv::upgrade::frmWizard wizard(ui, options);
    wizard.onExit = [] { QApplication::quit(); };
    wizard.show();
    return QApplication::exec();
}
