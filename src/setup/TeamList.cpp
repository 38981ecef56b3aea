#include "setup/TeamList.h"

#include <QFileInfo>

#include "core/Cp1252.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "platform/DataFolders.h"
#include "platform/PathNames.h"
#include "platform/SafeFile.h"

namespace kv {

namespace {

// A team list is a few kilobytes; anything this large is not one.
constexpr qint64 kMaxTeamListBytes = 4 * 1024 * 1024;

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\');
}

}  // namespace

QString TeamListFolder() {
    return ShippedDataDir() + QStringLiteral("teams/");
}

std::optional<QStringList> LoadTeamList(Interface& iface, const QString& folder, const QString& fileName) {
    const QString path = WithTrailingSeparator(folder) + fileName;
    const QFileInfo info(path);
    if (!IsPlainFileName(fileName) || !info.exists()) {
        iface.ShowMessage("The file of teams could not be found.\n\n" + fileName +
                          "\n\nA listing of team names will not be available but this is not required to enter the "
                          "pairings.");
        return std::nullopt;
    }
    const auto unreadable = [&](const QString& tail) {
        iface.ShowMessage("The team list file (" + fileName + ") could not be read." + tail);
        return std::nullopt;
    };
    // Anything but a regular file (a folder, a FIFO that would wait for a writer, a device) is
    // refused before a byte is read.
    const FileRead read = ReadRegularFile(path, kMaxTeamListBytes);
    if (read.status == FileRead::Status::TooLarge) return unreadable(FileErrorTail(FileFailure::OutOfMemory));
    if (!read.Ok()) return unreadable(FileErrorTail(read));
    const QByteArray& bytes = read.bytes;

    QStringList names;
    const QString text = FromTextFile(bytes);
    for (const QString& line : text.split('\n')) {
        // Blank lines (white space only, a CR of a CR LF end included) are not names.
        const QString name = line.trimmed();
        if (!name.isEmpty()) names << name;
    }
    return names;
}

int SelectListEntry(const QStringList& entries, const QString& text) {
    if (entries.isEmpty()) return -1;
    const QString key = RightTrimmed(text).toUpper();
    for (int i = 0; i < entries.size(); ++i) {
        if (RightTrimmed(entries[i]).toUpper() >= key) return i;
    }
    return static_cast<int>(entries.size()) - 1;
}

bool EntersFavoriteTeam(const ProgramSettings& settings, const QString& boxText) {
    const QString favorite = RightTrimmed(settings.FavoriteTeam);
    if (favorite.isEmpty() || settings.FavoriteTeamMessages == "N") return false;
    return favorite == boxText;
}

void AnnounceFavoriteTeam(Interface& iface, const QString& favoriteTeam) {
    iface.PlaySound("DING");
    iface.Ask(RightTrimmed(favoriteTeam) + " made the tournament!!", BoxButtons::Ok, BoxIcon::Warning, "Hooray!!");
}

}  // namespace kv
