/*
 * Decides when a Repick or 2nd Chance pool may be made from the open pool, and derives that pool's
 * size, captions, template and proposed file. CheckMiniPoolStart turns the pool's tournament
 * progress into a round offset or a refusal message. The offset then feeds MiniPoolSize,
 * MiniPoolTeamsText and DefaultMiniPoolFile. A table of template identifier ranges supplies the
 * family caption, the custom-tournament decision and the mini template for each size.
 */
#include "setup/MiniPool.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/Interface.h"
#include "core/LineEnds.h"
#include "core/Pool.h"
#include "core/TournamentStatus.h"

namespace kv {

namespace {

// One family of template identifiers: first and last are both inclusive, and templates is indexed
// by the column whose size 32 >> column equals the new pool's size.
struct Family {
    int first;
    int last;
    const char* caption;
    // Mini templates for 32, 16, 8, 4 and 2 teams; 0 keeps the identifier.
    int templates[5];
};

// Identifiers that fall in the gaps between these ranges, such as 120 or 560, belong to no family.
// The first range starts at -32768, so every identifier up to 49, negative ones included, counts
// as the men's tournament.
constexpr Family kFamilies[] = {
    {-32768, 49, "NCAA Men's Basketball Championship", {2, 3, 4, 5, 6}},
    {50, 99, "NCAA Women's Basketball Championship", {52, 53, 54, 55, 56}},
    {500, 550, "NFL Playoffs", {0, 0, 501, 502, 503}},
    {600, 650, "NHL Playoffs", {0, 0, 601, 602, 603}},
    {700, 750, "NBA Playoffs", {0, 0, 701, 702, 703}},
    {800, 850, "Major League Baseball Playoffs", {0, 0, 0, 801, 802}},
    {900, 950, "World Match Play Championship", {901, 902, 903, 904, 905}},
};

// Scans the ranges in table order and returns the first that contains the identifier, or nullptr
// when none does.
const Family* FamilyOf(int templateID) {
    for (const Family& f : kFamilies) {
        if (templateID >= f.first && templateID <= f.last) return &f;
    }
    return nullptr;
}

}  // namespace

QString MiniPoolKind(bool isRepickPool) {
    return isRepickPool ? QStringLiteral("Repick") : QStringLiteral("2nd Chance");
}

MiniPoolStart CheckMiniPoolStart(const Pool& pool, bool isRepickPool) {
    const QString kind = MiniPoolKind(isRepickPool);
    // Progress is fractional while a round is under way. For example, 2.5 gives whole 2, and the
    // message then names round 3, RoundNames[2]. A progress of 0 gives round 1. The clamp keeps
    // the index within the six round names.
    const double progress = TournamentProgress(pool);
    const int whole = static_cast<int>(std::floor(progress));
    MiniPoolStart start;
    if (progress == 0 || progress != whole) {
        const int round = std::clamp(whole + 1, 1, 6);
        start.refusal =
            "A " + kind + " Pool is only available after the completion of a full round." + LF + LF + "Currently, " +
            RightTrimmed(pool.Setup.RoundNames[static_cast<std::size_t>(round - 1)].Text()) + " is in-progress.";
        return start;
    }
    // Only a whole progress from 1 to 5 reaches this point, and 6 means the final has been played.
    if (whole >= 6) {
        start.refusal =
            "A " + kind + " Pool is no longer available because a tournament champion has already been selected.";
        return start;
    }
    // The bracket that played round x holds 64 >> (x - 1) teams; a smaller pool had that round
    // decided for it.
    if (pool.Setup.PoolSize < (64 >> (whole - 1))) {
        // In a 16-team pool with two rounds complete, 64 >> 1 = 32 exceeds 16, so the pool is
        // refused. After three rounds, 64 >> 2 = 16 and the pool passes.
        start.refusal = "You can create another " + kind + " Pool after the completion of the next round.";
        return start;
    }
    start.roundOffset = whole;
    return start;
}

int MiniPoolSize(int roundOffset) {
    // Offset 1 gives 32 and offset 5 gives 2. Any offset outside 1 to 5 gives 0, which callers
    // treat as "no size".
    return roundOffset >= 1 && roundOffset <= 5 ? 64 >> roundOffset : 0;
}

QString MiniPoolTeamsText(int roundOffset) {
    const int size = MiniPoolSize(roundOffset);
    return size ? QString::number(size) + " Team Pool" : QStringLiteral("##");
}

QString TournamentFamilyText(int templateID) {
    const Family* f = FamilyOf(templateID);
    return f ? QString::fromUtf8(f->caption) : QStringLiteral("Custom Tournament");
}

bool NeedsCustomTournamentNotice(int templateID) {
    // Identifiers of 1000 and above never get the notice, because they already stay as they are in
    // MiniPoolTemplateID.
    return !FamilyOf(templateID) && templateID < 1000;
}

QString CustomTournamentNotice(const QString& kind) {
    return "The " + kind +
           " Pool you are about to create will be generated as a Custom Tournament and some of the automated features "
           "(downloading results, the hosted entry service, etc.) will not be available.  Everything else will "
           "operate as usual.\r\n\r\nThis is because we only provide these automated features on the full bracket, "
           "not on 2nd Chance or Repick Pools.";
}

int MiniPoolTemplateID(int templateID, int newPoolSize) {
    // Identifiers of 1000 or more are kept unchanged, while identifiers below 1000 outside every
    // family become 1000.
    if (templateID >= 1000) return templateID;
    const Family* f = FamilyOf(templateID);
    if (!f) return 1000;
    int column = -1;
    // For a newPoolSize of 8, the column is 2. An NFL pool (500) then maps to 501. A 32-team NFL
    // mini pool finds 0 in its column and keeps 500. A size that is not 32, 16, 8, 4 or 2 finds no
    // column and keeps the identifier.
    for (int c = 0; c < 5; ++c) {
        if ((32 >> c) == newPoolSize) column = c;
    }
    if (column < 0) return templateID;
    const int id = f->templates[column];
    return id ? id : templateID;
}

QString DefaultMiniPoolFile(const QString& poolPath, const QString& kind, int roundOffset,
                            const QString& documentsFolder) {
    const QString path = poolPath.trimmed();
    // An empty or untitled path goes to the documents folder, for example "Repickpool.kv".
    if (path.isEmpty() || path.compare(kUntitledPool, Qt::CaseInsensitive) == 0)
        return QDir(documentsFolder).filePath(kind + "pool.kv");
    const int size = MiniPoolSize(roundOffset);
    const QString suffix = size ? "_" + QString::number(size) : QString();
    // Only the file name loses its extension; a dot in a folder's name stays where it is.
    const QFileInfo info(path);
    QString name = info.fileName();
    // lastIndexOf drops only the final extension. For example, "C:/pools/my.pool.kv" with offset 2
    // becomes "C:/pools/my.pool_16.kv", and an offset outside 1 to 5 adds no suffix.
    const int dot = name.lastIndexOf('.');
    if (dot >= 0) name.truncate(dot);
    // The folder is taken as the raw text before the file name, so the path's own separators stay
    // as written.
    const QString folder = path.left(path.size() - info.fileName().size());
    return folder + name + suffix + ".kv";
}

}  // namespace kv
