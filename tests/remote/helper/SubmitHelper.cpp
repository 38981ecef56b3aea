// Submits entries into a network folder as one player's copy of the program would, for the test
// of players saving at the same moment: submit_helper <folder> <id prefix> <count>.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "SilentUserInterface.h"
#include "core/Interface.h"
#include "core/PlayerRecord.h"
#include "core/ProgramSettings.h"
#include "core/SetupRecord.h"
#include "remote/RemotePicksFile.h"
#include "remote/RemoteState.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    kv::bench::SilentUserInterface ui;
    kv::ProgramSettings settings;
    kv::Interface iface(ui, settings, kv::kProgramNameRemote);
    kv::SetupRecord setup;
    setup.PoolSize = 64;
    setup.TourneySize = 64;
    for (int i = 1; i <= args[3].toInt(); ++i) {
        kv::PlayerRecord entry;
        entry.PlayerID.Set(args[2] + QString::number(i));
        kv::remote::SavePicksRequest request;
        request.mode = kv::remote::kModeNetwork;
        request.programFolder = args[1];
        request.bytes = kv::RemotePicksFileBytes(entry, setup, QDateTime::currentDateTime());
        // Every save ends with one box: the submitted message, or the failure.
        if (!kv::remote::SavePicks(iface, request)) return 1;
    }
    return 0;
}
