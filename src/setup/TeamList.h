#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

class Interface;
struct ProgramSettings;

// The folder of the shipped team lists ("teams" in the shipped data folder), with a separator.
QString TeamListFolder();

// Reads the template's team list file from folder: every line that is not blank becomes one
// name, trimmed on both sides. A name that is not a plain file name counts as missing. A
// missing or unreadable file shows its message and gives no list.
std::optional<QStringList> LoadTeamList(Interface& iface, const QString& folder, const QString& fileName);

// SelectListEntry's rule: the first entry that, upper-cased and right-trimmed, does not sort
// before the typed text (likewise taken); the last entry when none qualifies; -1 for an empty
// list.
int SelectListEntry(const QStringList& entries, const QString& text);

// Whether typing `boxText` into a team box enters the favourite team of the preferences: the
// favourite is set, its messages are not switched off and it equals the text exactly.
bool EntersFavoriteTeam(const ProgramSettings& settings, const QString& boxText);

// The favourite team's sound and message.
void AnnounceFavoriteTeam(Interface& iface, const QString& favoriteTeam);

}  // namespace kv
