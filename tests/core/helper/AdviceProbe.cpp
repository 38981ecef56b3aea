// Says what Deploy via Network would advise for a pool's folder, as the user running it, for the
// test that runs it under account lists of its own: one line for each question "<question>
// <folder>" given, in order: "ok" where the check passes, else the changes as a message words them.
//   reach    CheckPlayersReach: the players may look into the folder
//   entries  CheckPlayersEntries: the players may add their entries to it
#include <QCoreApplication>
#include <cstdio>

#include "core/PathRefusals.h"
#include "platform/FolderTrust.h"
#include "platform/PlayersReach.h"

namespace {

QString Answer(const QString& question, const QString& folder) {
    const kv::FolderTrust trust = kv::FolderTrust::Of(kv::FolderRule::PoolFolder);
    if (question == "reach") {
        const kv::PlayersReach reach = kv::CheckPlayersReach(folder, trust);
        return reach.Ok() ? QStringLiteral("ok") : kv::MendWords(reach.mend);
    }
    if (question == "entries") {
        const kv::PlayersEntries entries = kv::CheckPlayersEntries(folder, trust);
        return entries.Ok() ? QStringLiteral("ok") : kv::MendWords(entries.mend);
    }
    return "no such question: " + question;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString answer = Answer(QString::fromUtf8(argv[i]), QString::fromUtf8(argv[i + 1]));
        std::printf("%s\n", answer.toUtf8().constData());
    }
    return 0;
}
