// Says what the path checks make of a folder, as the user running it, for the test that runs it
// under account lists and a directory service of its own: one line for each question
// "<question> <folder>" given, in order.
//   trust    CheckFolderPath under the rule of a user's own folder: "ok" or why it fails
//   entries  CheckPlayersEntries: "ok", "no players' group <group>" or "<who> may not add"
//   reach    CheckPlayersReach: "ok" or "<who> may not look into <folder>"
//   new      GroupOfNewFolder: "group <gid>" or "no players' group <group>" or "may not add <group>"
//   lists    whether the machine's account lists show everyone its name services answer for:
//            "everyone" or "not everyone" (the folder is not looked at)
#include <QCoreApplication>
#include <cstdio>

#include "core/PathRefusals.h"
#include "platform/AccountLists.h"
#include "platform/FolderWalk.h"
#include "platform/PathNames.h"
#include "platform/PlayersReach.h"

namespace {

// Who of the players' group may not, as the messages name them.
QString Who(const QString& player, const QString& group) {
    return player.isEmpty() ? "a member of the players' group " + group
                            : player + ", of the players' group " + group + ",";
}

QString EntriesText(const kv::PlayersEntries& entries) {
    using Fault = kv::PlayersEntries::Fault;
    switch (entries.fault) {
        case Fault::None:
            return QStringLiteral("ok");
        case Fault::NoPlayersGroup:
            return "no players' group " + entries.group;
        case Fault::MayNotAdd:
            return Who(entries.player, entries.group) + " may not add";
    }
    return {};
}

QString Answer(const QString& question, const QString& folder) {
    const kv::FolderTrust trust = kv::FolderTrust::Of(kv::FolderRule::PoolFolder);
    if (question == "trust") {
        const kv::PathCheck check = kv::CheckFolderPath(folder, kv::FolderTrust::Of(kv::FolderRule::UsersPrivate));
        return check.Ok() ? QStringLiteral("ok") : kv::PathFaultText(check);
    }
    if (question == "entries") return EntriesText(kv::CheckPlayersEntries(folder, trust));
    if (question == "reach") {
        const kv::PlayersReach reach = kv::CheckPlayersReach(folder, trust);
        if (reach.Ok()) return QStringLiteral("ok");
        return (reach.everyone ? QStringLiteral("other users") : Who(reach.player, reach.group)) +
               " may not look into " + kv::ShownName(reach.closed);
    }
    if (question == "lists")
        return kv::NameServicesListEveryone(kv::MachinesNameServices()) ? QStringLiteral("everyone")
                                                                        : QStringLiteral("not everyone");
    if (question == "new") {
        const kv::NewFolderGroup group = kv::GroupOfNewFolder(folder, trust);
        return group.gid ? "group " + QString::number(*group.gid) : EntriesText(group.refusal);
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
