#pragma once

#include <QString>

namespace kv {

struct Pool;

// The rules of making a Repick or 2nd Chance pool from the open pool, apart from the wizard's
// pages: when one may be made, what the pages show of it and the file it is proposed under.

// "Repick" or "2nd Chance".
QString MiniPoolKind(bool isRepickPool);

// Whether the pool's progress allows a mini pool now. roundOffset is the number of absolute rounds
// complete (1 to 5), which is also the mini pool's offset; refusal the message when it is not
// allowed (a round under way or none played, the champion decided, or the completed round lies
// before the pool's own first round).
struct MiniPoolStart {
    int roundOffset = 0;
    QString refusal;
    bool Allowed() const { return refusal.isEmpty(); }
};
MiniPoolStart CheckMiniPoolStart(const Pool& pool, bool isRepickPool);

// The mini pool's size for its offset: 32, 16, 8, 4 or 2 for 1 to 5; 0 otherwise.
int MiniPoolSize(int roundOffset);
// "32 Team Pool" ... "2 Team Pool"; "##" for any other offset.
QString MiniPoolTeamsText(int roundOffset);

// The tournament family a template identifier belongs to ("Custom Tournament" outside the known
// ranges), and whether a mini pool of it becomes a custom tournament with the notice that says so
// (identifiers below 1000 outside the known ranges).
QString TournamentFamilyText(int templateID);
bool NeedsCustomTournamentNotice(int templateID);
QString CustomTournamentNotice(const QString& kind);

// The template of a mini pool of newPoolSize made from a pool of templateID.
int MiniPoolTemplateID(int templateID, int newPoolSize);

// The file a mini pool is proposed under: the pool's file name with the size suffix ("_32" ...
// "_2") in place of its extension, in the pool's folder; for an untitled pool <kind>pool.kv in
// documentsFolder. A name without an extension gets the suffix and ".kv" added.
QString DefaultMiniPoolFile(const QString& poolPath, const QString& kind, int roundOffset,
                            const QString& documentsFolder);

}  // namespace kv
