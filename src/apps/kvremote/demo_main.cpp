// Fills a folder with a demo network installation for `make run-remote`: kvremote-demo <folder>.
#include <QApplication>
#include <cstdio>

#include "apps/kvremote/DemoFolder.h"
#include "core/AppContext.h"
#include "core/ui/Icons.h"
#include "core/ui/QtUserInterface.h"
#include "core/ui/TextBoxes.h"
#include "platform/ToolkitPaths.h"

int main(int argc, char** argv) {
    kv::UseSystemToolkitOnly();
    QApplication app(argc, argv);
    kv::UseSuiteIconForEveryWindow();
    kv::GuardEveryTextBox();
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: kvremote-demo <folder>\n");
        return 2;
    }
    kv::QtUserInterface ui;
    kv::AppContext ctx(ui, kv::kProgramNameRemote);
    QString error;
    if (!kv::remote::WriteDemoFolder(ctx, app.arguments()[1], &error)) {
        std::fprintf(stderr, "kvremote-demo: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
