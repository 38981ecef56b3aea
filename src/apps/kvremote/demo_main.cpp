// Fills a folder with a demo network installation for `make run-remote`: kvremote-demo <folder>.
#include <QApplication>
#include <cstdio>

#include "apps/kvremote/DemoFolder.h"
#include "core/AppContext.h"
#include "core/ui/Icons.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/PathText.h"
#include "platform/ToolkitPaths.h"

int main(int argc, char** argv) {
    kv::UseSystemToolkitOnly();
    QApplication app(argc, argv);
    kv::UseSuiteIconForEveryWindow();
    kv::GuardEveryTextBox();
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvremote-demo <folder>\n");
        return 2;
    }
    // The folder as the bytes given name it: one that is no text the programs may use is refused.
    const kv::PathText folder = kv::PathTextOf(QByteArray(argv[1]));
    if (!folder.Ok()) {
        std::fprintf(stderr, "kvremote-demo: %s: the name is not UTF-8 text\n", qPrintable(folder.shown));
        return 1;
    }
    kv::QtUserInterface ui;
    kv::AppContext ctx(ui, kv::kProgramNameRemote);
    QString error;
    if (!kv::remote::WriteDemoFolder(ctx, folder.name, &error)) {
        std::fprintf(stderr, "kvremote-demo: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
