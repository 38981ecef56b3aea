#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace kv {

class Interface;
struct Pool;
struct SetupRecord;

// The player information fields of a pool (the player ID and five further fields: three texts
// and two Yes/No flags), the mail routing field and the defaults of a new player's flags, as the
// Options players tab and the wizard's player information page edit them.

inline const QString kNotUsed = QStringLiteral("(Not used)");
inline const QString kPlayerIdRequired = QStringLiteral("Player ID is required.");
inline const QStringList kRouteUsingEntries{QStringLiteral("PlayerID"), QStringLiteral("PlayerInfo1"),
                                            QStringLiteral("PlayerInfo2"), QStringLiteral("PlayerInfo3"),
                                            QStringLiteral("No Routing")};
inline const QStringList kNoYesEntries{QStringLiteral("No"), QStringLiteral("Yes")};

struct PlayerFieldsForm {
    QString playerId;
    std::array<QString, 5> info;  // captions of information fields 1 to 5
    int routeUsing = 0;           // index in kRouteUsingEntries
    int routeMailDefault = 0;     // 0 "No", 1 "Yes"
    int info4Default = 0;
    int info5Default = 0;
};

// The captions trimmed on both sides and the stored list indexes.
PlayerFieldsForm LoadPlayerFieldsForm(const SetupRecord& setup);
// "Name Last,First"; "Phone Number", "Fax Number", "E-Mail Address", "(Not used)", "(Not used)";
// routing by information field 3; the three defaults "No".
PlayerFieldsForm DefaultPlayerFieldsForm();
// The player ID caption is required.
bool PlayerIdMissing(const PlayerFieldsForm& form);

// Stores the captions and choices. A field whose box is blank or holds "(Not used)" is taken
// out of use: caption "(Not used)", its header flags on the pick sheet and the player picks page
// off, its shown report columns removed; when it was in use, `messages` shows the removal
// message. A field that comes into use from "(Not used)" gets the addition message. `messages`
// null stores silently. Returns true when a list index differs from the stored one.
bool SavePlayerFields(Pool& pool, const PlayerFieldsForm& form, Interface* messages);

}  // namespace kv
