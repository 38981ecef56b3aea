#include "core/PathRefusals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPair>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/ShellWord.h"
#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// Who the writers are, as words after "may write to <folder>".
QString WritersText(const PathCheck& check) {
    using Route = OtherWriters::Route;
    const OtherWriters& w = check.writers;
    const auto inGroup = [&](const QString& group) {
        if (w.member.isEmpty() && w.membersUnlisted) {
            // The account lists show everyone, but the program stopped asking about the names in
            // the group list before the last.
            const QString unasked =
                group + ", which may hold other accounts (the program stopped asking the computer about the names in "
                        "its group list ";
            switch (w.namesAsked) {
                case NamesAsked::TooMany:
                    return unasked + "after " + QString::number(kMostNamesAsked) + " names that no account bears)";
                case NamesAsked::TooLong:
                    return unasked + "after " + QString::number(kLongestAskingSeconds) + " seconds)";
                case NamesAsked::All:
                    break;
            }
            return group + ", which may hold accounts the computer's account lists do not show";
        }
        if (w.member.isEmpty()) return group + ", which the computer's account lists do not name";
        if (w.memberIsNoAccount) return group + ", which lists " + w.member + ", no account on this computer";
        if (w.memberSharesWithUser)
            return group + ", which you and " + w.member + ", the owner of the pool's folder, belong to";
        return group + ", which " + w.member + " belongs to";
    };
    switch (w.route) {
        case Route::OthersRight:
            return "other users may write to " + check.where;
        case Route::Group:
            return "other users may write to " + check.where + " through its group " + inGroup(w.name) + ",";
        case Route::ListedUser:
            return "an access control list lets " + w.name + " write to " + check.where;
        case Route::ListedGroup:
            return "an access control list lets the group " + inGroup(w.name) + ", write to " + check.where;
        case Route::UnreadableList:
            return "other users may write to " + check.where + " through an access control list that cannot be read";
    }
    return {};
}

QString UnreachableText(const PathCheck& check) {
    switch (check.error) {
        case EACCES:
            return "you may not look into " + check.where;
        case ENAMETOOLONG:
            return "the path " + check.where + " is longer than the system allows";
        case ENOTDIR:
            return check.where + " is not a folder";
        case ELOOP:
            return check.where + " leads through too many symbolic links";
        case EILSEQ:
            return "the name of " + check.where +
                   " is not UTF-8 text, which the programs cannot use (a link to it with a name in UTF-8 can be used)";
        default:
            break;
    }
    return check.where + " cannot be looked at (" + QString::fromLocal8Bit(std::strerror(check.error)) + ")";
}

}  // namespace

QString PathFaultText(const PathCheck& check) {
    const QString owner = check.ownerName.isEmpty() ? UserNameOf(check.owner) : check.ownerName;
    switch (check.fault) {
        case PathFault::None:
            return {};
        case PathFault::Missing:
            return check.where + " does not exist";
        case PathFault::Unreachable:
            return UnreachableText(check);
        case PathFault::LinkOfOther:
            return check.where + " is a symbolic link that " + owner + " made, who chose where it leads";
        case PathFault::OwnerOfOther:
            return check.where + " belongs to " + owner;
        case PathFault::WritableByOthers: {
            QString text = WritersText(check);
            if (check.stickyWouldDo) return text + " and it lacks the sticky bit";
            return text.endsWith(',') ? text.chopped(1) : text;
        }
    }
    return {};
}

PathRefusal ExplainPathRefusal(const QString& folder, const PathCheck& check, std::optional<uint> organiser) {
    PathRefusal refusal{PathFaultText(check)};
    if (!check.Unsafe()) return refusal;
    const uint user = static_cast<uint>(::geteuid());
    if (check.fault == PathFault::WritableByOthers) {
        // Who can mend it: the user, of a folder that lacks only the sticky bit; else its owner.
        if (check.owner == user && check.stickyWouldDo)
            refusal.clause += " (give it the sticky bit: chmod +t " + ShellPath(check.native) + ")";
        else if (check.owner != user)
            refusal.clause += " (it belongs to " + UserNameOf(check.owner) + ")";
    }
    // A link of another user's leads where its maker chose: what stands there says nothing.
    if (check.fault == PathFault::LinkOfOther) return refusal;
    // The folder the path reaches, where it really lies, when the fault lies above it.
    const QString given = FolderWithoutSeparator(folder);
    const std::optional<QByteArray> resolved = RealPathOf(QFile::encodeName(given));
    if (!resolved) return refusal;
    const QByteArray& reached = *resolved;
    struct stat end {};
    struct stat fault {};
    if (::stat(reached.constData(), &end) != 0 || ::stat(check.native.constData(), &fault) != 0 ||
        SameFileOrFolder(end, fault))
        return refusal;
    const QString named =
        reached == QFile::encodeName(given) ? given : ShownName(reached) + " (where " + given + " leads)";
    if (check.fault == PathFault::OwnerOfOther) {
        // A folder on the way that the folder reached does not lie in holds a link to it.
        bool liesIn = false;
        for (QByteArray above = ParentFolderOf(reached); !liesIn; above = ParentFolderOf(above)) {
            struct stat st {};
            liesIn = ::stat(above.constData(), &st) == 0 && SameFileOrFolder(st, fault);
            if (above == "/" || above.isEmpty()) break;
        }
        const QString lies = (liesIn ? " but lies in " : ", but the way to it passes through ") + check.where +
                             ", which belongs to " + check.ownerName;
        refusal.ownFolderInOthers = liesIn && end.st_uid == user;
        refusal.clause = named +
                         (refusal.ownFolderInOthers ? QStringLiteral(" is your own folder")
                                                    : " belongs to " + UserNameOf(end.st_uid)) +
                         lies;
        return refusal;
    }
    // Another user could have put a folder of theirs in the pool's place: whose it is now.
    if (end.st_uid != organiser.value_or(end.st_uid))
        refusal.clause += "; " + named + " belongs to " + UserNameOf(end.st_uid) + " now";
    return refusal;
}

}  // namespace kv

namespace kv {

QString UnnamedPathText(const PathText& path, const QString& what, const QString& advice) {
    QString text = "The " + what + " " + path.shown + " cannot be used: ";
    if (path.flaw == PathFlaw::ReplacedBytes)
        text +=
            "its name holds the character U+FFFD (\\xEF\\xBF\\xBD), which stands where decoding lost the bytes "
            "of a name that is not UTF-8 text, so it could be another " +
            what + " than the one meant.";
    else
        text +=
            "its name is not UTF-8 text (each \\xNN is a byte that is not), and a name decoding made up for it "
            "could be another " +
            what + "'s.";
    return text + "\n\n" +
           (advice.isEmpty() ? "Please rename the folder or file whose name is not UTF-8 text, or reach it through "
                               "a link whose name is UTF-8 text, and give that name."
                             : advice);
}

QString PathTooLongMessage(const QString& path, int maxChars, bool folder) {
    const QString what = folder ? QStringLiteral("folder") : QStringLiteral("file");
    return "The " + what + "\n\n" + path + "\n\nwas not taken: its path is " + QString::number(path.size()) +
           " characters long, and at most " + QString::number(maxChars) +
           " are taken here.  Move or rename it, or a folder it is in, so that its path is shorter, and then give "
           "it again.";
}

namespace {

QString BitsText(quint16 bits) {
    QString text;
    if (bits & kAclRead) text += 'r';
    if (bits & kAclWrite) text += 'w';
    if (bits & kAclSearch) text += 'x';
    return text;
}

// Who may run a change, as words before "can run"; "" for the user.
QString MenderWords(const Mender& who) {
    const uint user = who.user;
    if (user == 0) return {};
    switch (who.ownerMay) {
        case Mender::Owner::May:
            if (who.owner == user) return {};
            if (who.owner == 0) return QStringLiteral("root");
            return "its owner, " + who.ownerName + ", or root";
        case Mender::Owner::MayNot:
            return QStringLiteral("root");
        case Mender::Owner::MayIfInGroup:
            if (who.owner == user) return QStringLiteral("root, or you if you are a member of the players' group,");
            return QStringLiteral("root");
    }
    return QStringLiteral("root");
}

// A group no check could name is a shell variable the reader sets: pasted unset, the shell stops
// the command with its own words before it touches anything.
const QString kGroupVariable = QStringLiteral("PLAYERS_GROUP");
const QString kCheckedGroup = "\"${" + kGroupVariable + ":?set it to the players group}\"";

// checked: the variable was checked before, at the start of the commands it is part of.
QString GroupVariable(bool checked) {
    return checked ? "\"$" + kGroupVariable + "\"" : kCheckedGroup;
}

bool NamesNoGroup(const FolderChange& change) {
    return change.kind == FolderChange::Kind::GiveGroup && !change.group;
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool AllOf(QByteArrayView bytes, const char* set) {
    return !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [set](char c) { return std::strchr(set, c); });
}

// Whether setfacl takes a group's name in "g:NAME:" as that name: it reads a number first, as C
// reads one (a sign, then 0x and hex digits, 0 and octal ones, or decimal ones, blanks around
// them), and only then looks the name up; it trims blanks at the ends, ends the name at "," and
// ":", reads "\ooo" and "\\" as escapes, and a "#" that starts the name is no group.
bool SetfaclTakesName(const QByteArray& name) {
    if (name.isEmpty() || name.front() == ' ' || name.back() == ' ' || name.front() == '#') return false;
    for (const char c : name)
        if ((Blank(c) && c != ' ') || c == ',' || c == ':' || c == '\\') return false;
    QByteArrayView digits = name;
    if (digits.front() == '+' || digits.front() == '-') digits = digits.sliced(1);
    if (digits.startsWith("0x") || digits.startsWith("0X")) return !AllOf(digits.sliced(2), "0123456789abcdefABCDEF");
    if (digits.startsWith('0')) return !(digits.size() == 1 || AllOf(digits.sliced(1), "01234567"));
    return !AllOf(digits, "0123456789");
}

// Whether chgrp takes a group's name as that name: it looks the name up first (the name given
// here leads back to the group), then, where the lookup finds none (a directory service that does
// not answer, say), reads a decimal number with blanks and a "+" before it.
bool ChgrpTakesName(const QByteArray& name) {
    qsizetype start = 0;
    while (start < name.size() && Blank(name[start])) ++start;
    if (start < name.size() && name[start] == '+') ++start;
    return !name.isEmpty() && !AllOf(QByteArrayView(name).sliced(start), "0123456789");
}

// The group's name where a tool that reads a name as takesName says takes it as that group.
std::optional<QByteArray> NameFor(const NamedGroup& group, bool (*takesName)(const QByteArray&)) {
    if (group.name && group.nameLeadsBack && takesName(*group.name)) return group.name;
    return std::nullopt;
}

const QString kProduct = QString::fromLatin1(kProgramNamePro);

const QString kWhileEntries = QStringLiteral(" while players may submit entries: ");

// A player who may not, by name; "" for a member of the group the machine does not show.
QString PlayerWords(const QString& player, const QString& group) {
    if (player.isEmpty()) return "a member of the players' group " + group;
    return player + ", of the players' group " + group + ",";
}

}  // namespace

namespace {

// The command of a change; groupChecked: as GroupWord.
QString CommandOf(const FolderChange& change, bool groupChecked) {
    using Kind = FolderChange::Kind;
    const QString path = ShellPath(change.folder);
    switch (change.kind) {
        case Kind::Make:
            // No failure where an earlier run of the same commands made it and then stopped; the
            // folder it is made in is there (a folder to be made is judged only where it is).
            return "mkdir -p " + path;
        case Kind::DropAccessList:
            return "setfacl -b " + path;
        case Kind::GiveGroup: {
            if (!change.group) return "chgrp " + GroupVariable(groupChecked) + " " + path;
            const std::optional<QByteArray> name = NameFor(*change.group, ChgrpTakesName);
            // chgrp looks every group word up as a name first, a number too; chown takes a number
            // after "+" without a lookup.
            if (!name) return "chown :+" + QString::number(change.group->gid) + " " + path;
            // A name that starts with "-" would be taken for an option.
            return QStringLiteral("chgrp ") + (name->startsWith('-') ? "-- " : "") + ShellWord(*name) + " " + path;
        }
        case Kind::GuidesMode:
            return "chmod 3775 " + path;
        case Kind::GroupRight:
            return "chmod g+" + BitsText(change.bits) + " " + path;
        case Kind::OthersRight:
            return "chmod o+" + BitsText(change.bits) + " " + path;
        case Kind::ListGroup: {
            const std::optional<QByteArray> name =
                change.group ? NameFor(*change.group, SetfaclTakesName) : std::nullopt;
            const QByteArray group = name ? *name : change.group ? QByteArray::number(change.group->gid) : QByteArray();
            return "setfacl -m " + ShellWord("g:" + group + ":" + BitsText(change.bits).toLatin1()) + " " + path;
        }
        case Kind::ListOwningGroup:
            return "setfacl -m g::" + BitsText(change.bits) + " " + path;
    }
    return {};
}

// A group with a name that the change's command gives by its number.
std::optional<NamedGroup> NamedByNumber(const FolderChange& change) {
    using Kind = FolderChange::Kind;
    if (!change.group || !change.group->name) return std::nullopt;
    if ((change.kind == Kind::GiveGroup && !NameFor(*change.group, ChgrpTakesName)) ||
        (change.kind == Kind::ListGroup && !NameFor(*change.group, SetfaclTakesName)))
        return change.group;
    return std::nullopt;
}

}  // namespace

QString ShellCommand(const FolderChange& change) {
    return CommandOf(change, false);
}

QString MendWords(const QList<FolderChange>& changes) {
    // The changes each account runs, in turn: one command line each, whose commands run while the
    // one before succeeds. Where the players' group is to be set by the reader, every line checks
    // it is set before its first change, so that any line pasted unset changes nothing (the folder
    // is not even made).
    const bool check = std::any_of(changes.begin(), changes.end(), NamesNoGroup);
    QList<QPair<QString, QList<FolderChange>>> runs;
    for (const FolderChange& change : changes) {
        const QString who = MenderWords(change.who);
        if (runs.isEmpty() || runs.last().first != who) runs.append({who, {}});
        runs.last().second.append(change);
    }
    QString words;
    for (const auto& [who, run] : runs) {
        if (!words.isEmpty()) words += ", then ";
        words += who.isEmpty() ? QStringLiteral("run ") : who + " can run ";
        QStringList commands;
        if (check) commands << ": " + kCheckedGroup;
        for (const FolderChange& change : run) commands << CommandOf(change, check);
        words += commands.join(QStringLiteral(" && "));
    }
    if (check) words += " (with " + kGroupVariable + " set to the name of the players' group first)";
    // A number where the reader knows the group by its name says whose it is.
    QList<NamedGroup> numbered;
    for (const FolderChange& change : changes)
        if (const std::optional<NamedGroup> group = NamedByNumber(change); group && !numbered.contains(*group))
            numbered.append(*group);
    for (const NamedGroup& group : numbered)
        words += " (" + QString::number(group.gid) + " is the number of the group " + VisibleName(*group.name) +
                 ", whose name would not be read as that group here)";
    return words;
}

std::optional<QString> PlayersUnreachedText(const QString& folder, const PlayersReach& reach) {
    if (reach.Ok()) return std::nullopt;
    const QString who = reach.everyone ? QStringLiteral("other users") : PlayerWords(reach.player, reach.group);
    const QString also =
        reach.alsoMend ? " (or " + ShellCommand(*reach.alsoMend) + ", which lets every user pass it)" : QString();
    return folder + " cannot be used to deploy " + kProduct + " Remote: " + who + " may not look into " +
           ShownName(reach.closed) + ", so the players could not start kvremote or load the pool there." + LF + LF +
           "To let them through, " + MendWords(reach.mend) + also + ", or choose another folder.";
}

std::optional<QString> EntriesRefusedText(const QString& folder, const PlayersEntries& entries, bool toBeMade) {
    using Fault = PlayersEntries::Fault;
    if (entries.Ok()) return std::nullopt;
    const QString start = folder + (toBeMade ? " cannot be made to deploy " : " cannot be used to deploy ") + kProduct +
                          " Remote" + kWhileEntries;
    if (entries.fault == Fault::NoPlayersGroup)
        return start + "its group, " + entries.group +
               (entries.ownGroup       ? ", is your own, so no player could add an entry to it."
                : entries.rootGroup    ? ", is the superuser's, never the players' group, so no player could add an "
                                         "entry to it."
                : entries.groupUnknown ? ", is not known to this computer, so no player was found who could add an "
                                         "entry to it."
                                       : ", holds no player, so no player could add an entry to it.") +
               LF + LF + "To give it to the players' group as the deployment guide does, " + MendWords(entries.mend) +
               ", or choose another folder.";
    return start + PlayerWords(entries.player, entries.group) +
           " may not add files to it, so the players could not submit entries there." + LF + LF + "To let them, " +
           MendWords(entries.mend) + ", or choose another folder.";
}

QString NewFolderRefusedText(const QString& folder, const NewFolderGroup& group) {
    const QString start = folder + " cannot be made to deploy " + kProduct + " Remote" + kWhileEntries;
    const PlayersEntries& refusal = group.refusal;
    const QString takes = group.takenOwn ? "your own group, " + group.takenName : "the group " + group.takenName;
    if (refusal.fault == PlayersEntries::Fault::NoPlayersGroup)
        return start + "a folder made in " + ParentFolderOf(folder) + " takes " + takes +
               (refusal.ownGroup       ? ", so no player could add an entry to it."
                : refusal.rootGroup    ? ", the superuser's, never the players' group, so no player could add an entry "
                                         "to it."
                : refusal.groupUnknown ? ", which is not known to this computer, so no player was found who could add "
                                         "an entry to it."
                                       : ", which holds no player, so no player could add an entry to it.") +
               LF + LF + "To make it for the players' group as the deployment guide does, " + MendWords(refusal.mend) +
               ", or choose another folder.";
    return start + "the access control list that " + ParentFolderOf(folder) + " hands down would let its group, " +
           refusal.group + ", only read a folder made there, so the players could not submit entries in it." + LF + LF +
           "To make it for them, " + MendWords(refusal.mend) + ", or choose another folder.";
}

}  // namespace kv
