#include "core/PathRefusals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// Who the writers are, as words after "may write to <folder>".
QString WritersText(const PathCheck& check) {
    using Route = OtherWriters::Route;
    const OtherWriters& w = check.writers;
    const auto inGroup = [&](const QString& group) {
        if (w.member.isEmpty() && w.membersUnlisted)
            return group + ", which may hold accounts the computer's account lists do not show";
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
            refusal.clause += " (give it the sticky bit: chmod +t " + check.where + ")";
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

}  // namespace kv
