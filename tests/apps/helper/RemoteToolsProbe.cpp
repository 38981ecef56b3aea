// Runs Deploy via Network's check that the players' program is at hand, as the pool manager runs
// it from the folder this copy of the probe lies in: each box it shows on a line ("box: " and the
// text, line feeds as \n), then "ok" or "failed".
#include <QCoreApplication>
#include <cstdio>

#include "SilentUserInterface.h"
#include "core/AppContext.h"
#include "web/Deployment.h"

namespace {

class PrintingUserInterface : public kv::bench::SilentUserInterface {
public:
    int MessageBox(kv::BoxIcon, const QString&, const QString& text, kv::BoxButtons, int) override {
        std::printf("box: %s\n", qPrintable(QString(text).replace('\n', "\\n")));
        return kv::MsgOk;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PrintingUserInterface ui;
    kv::AppContext ctx(ui);
    std::printf("%s\n", kv::CheckRemoteTools(ctx) ? "ok" : "failed");
    return 0;
}
