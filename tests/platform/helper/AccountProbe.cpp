// Says what the path checks make of a folder, as the user running it, for the test that runs it
// under account lists and a directory service of its own: one line for each question
// "<question> <folder>" given, in order.
//   trust    CheckFolderPath under the rule of a user's own folder: "ok" or why it fails
//   entries  CheckPlayersEntries: "ok", "no players' group <group>" or "<who> may not add"
//   reach    CheckPlayersReach: "ok" or "<who> may not look into <folder>"
//   reach-advice, entries-advice
//            what Deploy via Network advises where CheckPlayersReach or CheckPlayersEntries
//            fails: "ok", else the changes as a message words them
//   new      GroupOfNewFolder: "group <gid>" or "no players' group <group>" or "may not add <group>"
//   lists    whether the machine's account lists show everyone its name services answer for:
//            "everyone" or "not everyone" (the folder is not looked at)
// and, given a group's id or "<name>:<gid>" in the folder's place:
//   members  who the program finds in the group (MembersOf): "unknown group", or "complete" or
//            "incomplete" and the ids of the other accounts in it, in order
//   other    the member the trust rule names (OtherMember): "none", "unknown group", "unknown
//            members" (with ": too many names to ask" or ": asked too long" where the program
//            stopped asking), "<name>", or "<name> (no account)"
//   login    the system's own answer, not the program's: the groups getgrouplist gives an account
//            of that name and primary group at login, in its order
#include <grp.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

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
    if (question == "reach-advice") {
        const kv::PlayersReach reach = kv::CheckPlayersReach(folder, trust);
        return reach.Ok() ? QStringLiteral("ok") : kv::MendWords(reach.mend);
    }
    if (question == "entries-advice") {
        const kv::PlayersEntries entries = kv::CheckPlayersEntries(folder, trust);
        return entries.Ok() ? QStringLiteral("ok") : kv::MendWords(entries.mend);
    }
    if (question == "lists")
        return kv::NameServicesListEveryone(kv::MachinesNameServices()) ? QStringLiteral("everyone")
                                                                        : QStringLiteral("not everyone");
    if (question == "members") {
        kv::Accounts accounts(trust);
        const kv::Accounts::GroupMembers members = accounts.MembersOf(folder.toUInt());
        if (!members.known) return QStringLiteral("unknown group");
        std::vector<uint> ids;
        for (const kv::Accounts::Account& a : members.others) ids.push_back(a.uid);
        std::sort(ids.begin(), ids.end());
        QString answer = members.complete ? QStringLiteral("complete") : QStringLiteral("incomplete");
        for (const uint id : ids) answer += " " + QString::number(id);
        return answer;
    }
    if (question == "other") {
        kv::Accounts accounts(trust);
        const kv::Accounts::Member member = accounts.OtherMember(folder.toUInt());
        if (!member.name.isEmpty()) return member.name + (member.noAccount ? " (no account)" : "");
        switch (member.unknown) {
            case kv::Accounts::Member::Unknown::None:
                return QStringLiteral("none");
            case kv::Accounts::Member::Unknown::Group:
                return QStringLiteral("unknown group");
            case kv::Accounts::Member::Unknown::Members:
                switch (member.asked) {
                    case kv::NamesAsked::All:
                        return QStringLiteral("unknown members");
                    case kv::NamesAsked::TooMany:
                        return QStringLiteral("unknown members: too many names to ask");
                    case kv::NamesAsked::TooLong:
                        return QStringLiteral("unknown members: asked too long");
                }
        }
    }
    if (question == "login") {
        const qsizetype colon = folder.lastIndexOf(':');
        const QByteArray name = folder.left(colon).toUtf8();
        std::vector<gid_t> groups(65536);
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(name.constData(), static_cast<gid_t>(folder.mid(colon + 1).toUInt()), groups.data(),
                           &count) < 0)
            return QStringLiteral("too many groups");
        QStringList ids;
        for (int i = 0; i < count; ++i) ids << QString::number(groups[static_cast<std::size_t>(i)]);
        return ids.join(' ');
    }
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
